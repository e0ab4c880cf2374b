#pragma once
// Holds the two animation clips of the right-to-left menu for the scene; nothing plays them.
#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/animation/AnimationClip.h"

class Arabic_AnimControl : public engine::Component {
public:
    std::array<std::shared_ptr<engine::AnimationClip>, 2> Arabic_Anim;
};
