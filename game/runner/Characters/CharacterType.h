#pragma once
// The playable characters of the roster. Saved keys carry the enumerator's name.
#include <optional>
#include <string_view>

enum class CharacterType : int {
    NONE = -1,
    CHARACTER_1 = 0,
    CHARACTER_2 = 1,
    CHARACTER_3 = 2,
    CHARACTER_4 = 3,
    CHARACTER_5 = 4,
    MAX = 5,
};

// The enumerator's name; empty for a value that names none.
std::string_view CharacterTypeName(CharacterType type);
// The enumerator of that exact name, NONE and MAX included.
std::optional<CharacterType> ParseCharacterType(std::string_view name);
