#pragma once
// A stand-in of one character for the cut-scene; the real hero takes over when the cut-scene ends.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "runner/Characters/CharacterType.h"

namespace engine {
class Animator;
}

class PlayerDummy : public engine::Component {
public:
    // May be empty: the cut-scene then drives only its own animator.
    engine::Handle<engine::Animator> animator;
    CharacterType characterType = CharacterType::CHARACTER_1;
};
