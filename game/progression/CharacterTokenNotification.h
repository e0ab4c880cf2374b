#pragma once
// The toast of a character token picked up in a run: the screen manager records which character it
// names before showing it.
#include "runner/Characters/CharacterType.h"

class CharacterTokenNotification {
public:
    static inline CharacterType CollectedCharToken = CharacterType::NONE;
};
