#pragma once
// Physics layers by name. The table is the project's layer setting: the engine's built-in layers 0-5
// and the game's own from 8 up. Layer 9 is "Platform": the obstacle clearer empties the platforms.
#include <initializer_list>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int LayerCount = 32;
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 2;
    // What a query hits when given no mask: everything but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    int value = 0;

    // -1 for a name that is not in the table.
    static int nameToLayer(std::string_view name);
    // Empty for a layer without a name (or out of range).
    static std::string_view layerToName(int layer);
    // One bit per known name; unknown names add nothing.
    static int getMask(std::initializer_list<std::string_view> names);
    template <class... Names> static int getMask(std::string_view first, Names... rest) {
        return getMask({first, std::string_view(rest)...});
    }
    static constexpr bool contains(int mask, int layer) {
        return layer >= 0 && layer < LayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }
};

} // namespace engine
