#pragma once
// An object kept across scene loads.
#include "engine/Component.h"

class iPhoneXLayout : public engine::Component {
public:
    bool bIsIphoneX = false;

    void awake() override;
};
