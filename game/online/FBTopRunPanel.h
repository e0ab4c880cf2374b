#pragma once
// The in-run Facebook panel: shown only with a live login while the device is online. It hides
// itself and stays hidden until its parent shows it again.
#include "engine/Component.h"

class FBTopRunPanel : public engine::Component {
public:
    void update() override;
};
