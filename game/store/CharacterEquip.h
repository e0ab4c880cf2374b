#pragma once
// One card of the variant-character carousel.
#include <string_view>

#include "engine/Component.h"

class CharacterEquip : public engine::Component {
public:
    // A variant's add-on stage, saved by its name under the character's name followed by "state".
    enum class CharacterState { NONE = 0, STAGE1 = 1, STAGE2 = 2 };

    static std::string_view Name(CharacterState state) {
        switch (state) {
        case CharacterState::STAGE1:
            return "STAGE1";
        case CharacterState::STAGE2:
            return "STAGE2";
        case CharacterState::NONE:
            break;
        }
        return "NONE";
    }
};
