#pragma once
// Mirrors a list of objects between the left-to-right layout they were placed in and the
// right-to-left one: sprites and textures flipped, labels aligned to the other side, and each
// object's local position mirrored about its parent's vertical axis. The layout applied last is
// remembered, so the same layout is never applied twice. An object carrying a sprite and a label
// (or any two of the three) is still moved once, and an object listed twice is handled once.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class arabicBackBtn : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> Game_Objects;
    // "" (as placed, left to right), "Arabic" or "English".
    std::string Prv_Lang;
    engine::Vector3 pos;

    void ArabicPositionSetting();
    void EnglishPositionSetting();
    // For a scene to bind: the layout of the saved language, or a toggle when it changed.
    void Start1();
    void OnEnable1();

private:
    void apply(bool rightToLeft);
};
