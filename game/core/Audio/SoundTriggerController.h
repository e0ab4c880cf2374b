#pragma once
// A point of the track that starts the festival drums as the hero passes it. Fires once per
// enabling: a recycled piece fires again.
#include "engine/Component.h"

class SoundTriggerController : public engine::Component {
public:
    // Fired since the object was enabled.
    bool once = false;

    void update() override;
    void onDisable() override { once = false; }
};
