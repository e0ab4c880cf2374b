#pragma once
// The request indicator the screen manager shows while the social layer is busy; it outlives scene
// loads.
#include "engine/Component.h"

class WWWRequest : public engine::Component {
public:
    void awake() override;
};
