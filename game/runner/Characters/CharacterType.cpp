/*
 * Converts character types to their names and back by searching one table, so both directions
 * agree.
 */
#include "runner/Characters/CharacterType.h"

#include <array>
#include <utility>

namespace {

// A new enumerator needs a row here and a larger array size; without its row, neither lookup finds
// it.
constexpr std::array<std::pair<CharacterType, std::string_view>, 7> Names{{
    {CharacterType::NONE, "NONE"},
    {CharacterType::CHARACTER_1, "CHARACTER_1"},
    {CharacterType::CHARACTER_2, "CHARACTER_2"},
    {CharacterType::CHARACTER_3, "CHARACTER_3"},
    {CharacterType::CHARACTER_4, "CHARACTER_4"},
    {CharacterType::CHARACTER_5, "CHARACTER_5"},
    {CharacterType::MAX, "MAX"},
}};

} // namespace

std::string_view CharacterTypeName(CharacterType type) {
    for (const auto& [value, name] : Names)
        if (value == type) return name;
    return {};
}

std::optional<CharacterType> ParseCharacterType(std::string_view name) {
    for (const auto& [value, text] : Names)
        if (text == name) return value;
    return std::nullopt;
}
