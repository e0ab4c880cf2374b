#pragma once
// What a follower is: its name, its animator and the template it is built from.
#include <memory>
#include <string>

#include "engine/Handle.h"

namespace engine {
class Animator;
class Template;
} // namespace engine

struct FlyFollowerProfile {
    std::string name;
    engine::Handle<engine::Animator> animator;
    std::shared_ptr<const engine::Template> prefab;
};
