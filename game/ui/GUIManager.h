#pragma once
// The screen manager of the main scene; here the in-run labels that the save data keeps current.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Label.h"

class GUIManager : public engine::Component {
public:
    static inline engine::Handle<GUIManager> instance;

    // Set in the scene. The coin and token labels each carry a scale tween that pulses on a change.
    engine::Handle<engine::ui::Label> inGameScore;
    engine::Handle<engine::ui::Label> inGameCoins;
    engine::Handle<engine::ui::Label> inGameCurrency;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void setInGameScore(int score);
    void setInGameCoinCount(int coins);
    void setInGameCurrencyCount(int currency);
};
