#pragma once
// The shapes of the daily word's letters: one template per letter A to Z, "Letter_A" to "Letter_Z",
// read from one catalogue in data/ and checked there. The track takes each letter's mesh from a copy,
// so every template must carry a mesh. A catalogue that fails its check is not used (logged): no
// letter then has a shape, and the track lays none.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Template.h"

class LetterTemplates {
public:
    static constexpr std::string_view FileName = "English/Letters.json";

    // The template of an upper-case letter A to Z; null for any other character.
    const engine::Template* Find(char letter) const;

    static std::optional<LetterTemplates> FromText(std::string_view text, std::string_view source);

    // The catalogue of the current runtime: the shipped file, read on first use; an empty catalogue
    // (logged) when it is missing or bad.
    static std::shared_ptr<const LetterTemplates> Current();
    // Replaces the current runtime's catalogue (tests).
    static void Use(std::shared_ptr<const LetterTemplates> catalogue);

private:
    std::array<std::optional<engine::Template>, 26> letters_;
};
