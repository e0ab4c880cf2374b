#pragma once
// One festival's fill indicator in the in-run display: its bar, background, picture and count label,
// the holder they sit in, and the margins and heights the display lays it out with.
#include <string>

#include "engine/Handle.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "progression/Festival.h"

struct FestFillObject {
    std::string name;
    Festival festival = Festival::None;
    engine::Handle<engine::ui::Sprite> fillBar;
    engine::Handle<engine::ui::Sprite> fillBG;
    engine::Handle<engine::ui::Sprite> festImage;
    engine::Handle<engine::ui::Label> collectionLabel;
    engine::Handle<engine::GameObject> fillObjectHolder;
    int marginMax = 0;
    int marginMin = 0;
    int heightMax = 0;
    int heightMin = 0;
};
