#pragma once
// One upgrade row's level boxes: a duration label and a tick sprite per box.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

class UpgradeLevelUI : public engine::Component {
public:
    // Set in the scene, one per level box.
    std::vector<engine::Handle<engine::ui::Label>> levelLabels;
    std::vector<engine::Handle<engine::ui::Sprite>> checkmarkSprites;
};
