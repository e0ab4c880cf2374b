/*
 * Maps layer names to numbers and back through one fixed table, and builds bit masks from names.
 * getMask() looks up each name with nameToLayer(), so a mask and a single lookup agree on what a
 * name means.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {

namespace {
// The position in this table is the layer number, so inserting or dropping an entry would renumber
// all the layers after it. "Ignore Raycast" has to stay at index 2 to match IgnoreRaycastLayer,
// and "Platform" is at 9.
constexpr std::array<std::string_view, LayerMask::LayerCount> layerNames = {"Default",
                                                                            "TransparentFX",
                                                                            "Ignore Raycast",
                                                                            "",
                                                                            "Water",
                                                                            "UI",
                                                                            "",
                                                                            "",
                                                                            "Player",
                                                                            "Platform",
                                                                            "PlatformJump",
                                                                            "Floor",
                                                                            "Wall",
                                                                            "Obstacle",
                                                                            "MovingObstacle",
                                                                            "Coin",
                                                                            "CoinMagnet",
                                                                            "MegaCoin",
                                                                            "AI",
                                                                            "",
                                                                            "",
                                                                            "",
                                                                            "",
                                                                            "",
                                                                            "",
                                                                            "",
                                                                            "",
                                                                            "",
                                                                            "",
                                                                            "",
                                                                            "",
                                                                            ""};
} // namespace

int LayerMask::nameToLayer(std::string_view name) {
    // An empty name is refused before the search, because it would compare equal to a layer that
    // has no name.
    if (name.empty()) return -1;
    // Names must match exactly, case included; if a name stood in the table twice, the lower layer
    // would win.
    for (int i = 0; i < LayerCount; ++i)
        if (layerNames[i] == name) return i;
    return -1;
}

std::string_view LayerMask::layerToName(int layer) {
    // The range is checked before the table is indexed. The returned view points at a string
    // literal, so it stays valid while the program runs.
    return layer >= 0 && layer < LayerCount ? layerNames[layer] : std::string_view{};
}

int LayerMask::getMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so that layer 31 can be shifted into the top bit. "Player" and "Platform" give 1
    // << 8 | 1 << 9 = 256 + 512 = 768.
    unsigned mask = 0;
    for (std::string_view n : names)
        if (int layer = nameToLayer(n); layer >= 0) mask |= 1u << layer;
    // With layer 31 set the result is negative, which contains() handles by casting back to
    // unsigned. If no name is known the mask is 0, and a query given that hits nothing.
    return static_cast<int>(mask);
}

} // namespace engine
