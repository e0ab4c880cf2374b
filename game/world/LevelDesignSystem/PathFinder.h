#pragma once
// A component of the bake scene without behaviour of its own.
#include "engine/Component.h"

class PathFinder : public engine::Component {
public:
    void start() override {}
    void update() override {}
};
