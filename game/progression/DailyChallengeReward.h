#pragma once
// The daily reward panel the end of a run opens when today's word is finished and not yet claimed:
// it pays the day's reward as it shows and offers to double it with a rewarded video.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace engine::ui {
class Label;
}
class GUIClickEventReceiver;
class HUDPanel;

class DailyChallengeReward : public engine::Component {
public:
    static inline engine::Handle<DailyChallengeReward> instance;

    engine::Handle<engine::GameObject> IngameCurrency, SafeBox, WatchVideo_Btn;
    engine::Handle<engine::ui::Label> mysteryBoxCount;
    engine::Handle<GUIClickEventReceiver> DailyChallengeRewardPanel;
    engine::Handle<HUDPanel> panelHUD;

    void awake() override { instance = this; }
    void onEnable() override;
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void ShowReward();
    void EnableReward(engine::GameObject* shown);
    void WatchAd();
    void DoubleReward();
    void OnDailyChallengeRewardClick();
};
