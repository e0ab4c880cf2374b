#include "progression/MissionCompletePanel.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "ads/Analytics/VXAnalyticsManager.h"
#include "ads/VXAdmobManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "progression/LevelUpManager.h"
#include "progression/MissionManager.h"
#include "ui/GUIClickEventReceiver.h"

namespace {

const engine::Vector3 EdgeOn{0, 90, 0};

void setText(const engine::Handle<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* l = label.get()) l->setText(text);
}

engine::Transform* transformOf(const engine::Handle<GUIClickEventReceiver>& button) {
    GUIClickEventReceiver* b = button.get();
    return b ? &b->gameObject().transform() : nullptr;
}

void setRotation(const engine::Handle<GUIClickEventReceiver>& button, engine::Vector3 euler) {
    if (engine::Transform* t = transformOf(button)) t->setLocalEulerAngles(euler);
}

template <class W> void setScale(const engine::Handle<W>& widget, float s) {
    if (W* w = widget.get()) w->gameObject().transform().setLocalScale(engine::Vector3(s, s, s));
}

bool adsRemoved() {
    const DataManager* data = DataManager::instance.get();
    return data && data->getAdRemoval() != 0;
}

std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

} // namespace

int MissionCompletePanel::Multiplier(int progressionLevel) {
    return std::clamp(progressionLevel + 2, 0, 30);
}

float MissionCompletePanel::Progress(int current, int goal) {
    return goal == 0 ? 0.0f : static_cast<float>(current) / static_cast<float>(goal);
}

int MissionCompletePanel::CoinStep(int shown, int total) {
    const long long difference = static_cast<long long>(total) - shown;
    if (difference >= 10 || difference <= -10) return static_cast<int>(difference / 10);
    // A short way down counts by one too, or the label would keep a number above the total.
    return difference < 0 ? -1 : 1;
}

void MissionCompletePanel::onEnable() {
    instance = this;
    if (auto* animation = gameObject().getComponent<engine::Animation>()) animation->setEnabled(false);
    startRoutine("EnableAnimation", EnableAnimation());

    const std::pair<engine::Handle<GUIClickEventReceiver>*, ClickType> wiring[] = {
        {&NextLevel, ClickType::MissionCompletionNextButton},
        {&BackBtn, ClickType::BackFromMissionCompletePanel},
        {&SkipMission1, ClickType::BuyMission1},
        {&SkipMission2, ClickType::BuyMission2},
        {&SkipMission3, ClickType::BuyMission3}};
    for (const auto& [button, type] : wiring)
        if (GUIClickEventReceiver* b = button->get()) b->clickType = type;

    MissionManager::LoadMissionCompletePanel = false;
    DataManager* data = DataManager::instance.get();
    const MissionManager* missions = MissionManager::instance.get();
    if (!data || !missions) {
        engine::Log::error("MissionCompletePanel: no save data or missions to show");
        return;
    }
    const int p = data->GetProgressionLevel();
    if (p + 2 < missions->maxLevel) {
        // The label itself, not its object: showing the panel again switches every object back on.
        if (engine::ui::Label* over = MissionOverLabel.get()) over->setEnabled(false);
        UpdateData();
        EnableSkipButtons(_Source == eSourceType::MAINMENU);
        GoToLevelUp();
    } else {
        ShowAfterLevelLimitPanel();
    }
    setText(_MultiplierText, "x " + std::to_string(Multiplier(p)));
    const LevelUpManager* levels = LevelUpManager::instance.get();
    setText(_RewardAmount, std::to_string(levels ? levels->GetBonusCoinsForCurrentLevel() : 0));
    setText(m_CurrentCoinsText, std::to_string(data->GetTotalCoins()));
    VXAnalyticsManager::SendEvent_LittleDuravek("Mission", std::to_string(p + 1), "", "", "", "", "", "", "",
                                                "", "", "", "", "", "");
    if (const engine::Transform* next = transformOf(NextLevel)) {
        const engine::Vector3 d = next->localEulerAngles() - EdgeOn;
        if (d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f) popped = true;
    }
    if (!adsRemoved()) {
        if (GameManager* game = GameManager::instance.get()) game->BannerAdPlacement = BannerPlacement;
        VXAdmobManager::Instance().ShowAdMobBanner(BannerPlacement, platform::BannerPosition::Bottom);
    }
}

void MissionCompletePanel::onDisable() {
    if (VXAdmobManager* banners = VXAdmobManager::Existing(); banners && !adsRemoved())
        banners->DestroyBannerAd();
}

engine::Routine MissionCompletePanel::EnableAnimation() {
    co_await engine::waitRealSeconds(0.1f);
    if (auto* animation = gameObject().getComponent<engine::Animation>()) animation->setEnabled(true);
}

void MissionCompletePanel::UpdateData() {
    DataManager* data = DataManager::instance.get();
    const MissionManager* missions = MissionManager::instance.get();
    if (!data || !missions) return;
    const int p = data->GetProgressionLevel();
    setText(_MultiplierText, "X" + std::to_string(Multiplier(p)));
    const LevelUpManager* levels = LevelUpManager::instance.get();
    setText(_RewardAmount, std::to_string(levels ? levels->GetBonusCoinsForCurrentLevel() : 0));
    CoinUpdate();

    const auto& list = missions->MissionProgressionList;
    const size_t count = !list.empty() && list.front() ? list.front()->size() : 0;
    float sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const Mission* active = missions->activeMissions ? (*missions->activeMissions)[i].get() : nullptr;
        engine::ui::ProgressBar* bar = i < Mission_Progress.size() ? Mission_Progress[i].get() : nullptr;
        engine::ui::Label* info = i < Mission_Info.size() ? Mission_Info[i].get() : nullptr;
        const int slot = static_cast<int>(i);
        const int goal = missions->GetActiveMissionGoal(slot);
        if (active && active->IsCompleted()) {
            if (bar) bar->setValue(1);
            if (info) info->setText(std::to_string(goal) + "/" + std::to_string(goal));
        } else {
            const int current = missions->GetActiveMissionCurrentProgess(slot);
            if (bar) bar->setValue(Progress(current, goal));
            if (info) info->setText(std::to_string(std::max(current, 0)) + "/" + std::to_string(goal));
        }
        if (list.back())
            if (const Mission* last = (*list.back())[i].get()) sum += last->Progress();
    }
    const float value = sum / 3;
    if (engine::ui::Slider* bar = _ProgressBar.get()) bar->setValue(value);
    for (size_t i = 0; i < Progress_badges.size() && i < std::size(BadgeThresholds); ++i)
        if (value >= BadgeThresholds[i])
            if (engine::ui::Sprite* badge = Progress_badges[i].get()) badge->setSpriteName(LitBadgeSprite);
}

void MissionCompletePanel::GoToLevelUp() {
    const MissionManager* missions = MissionManager::instance.get();
    if (missions && missions->IsLevelUp()) {
        FirebaseAnalyticsManager::SendAnalyticsEvent_LevelUp();
        popped = true;
        if (GUIClickEventReceiver* next = NextLevel.get()) next->gameObject().setActive(true);
        setRotation(NextLevel, engine::Vector3(0, 0, 0));
        setScale(blacktexture, 1);
        setScale(m_infolabel, 0);
    } else {
        popped = false;
        setRotation(BackBtn, engine::Vector3(0, 0, 0));
        setRotation(NextLevel, EdgeOn);
        setScale(blacktexture, 0);
        setScale(m_infolabel, 1);
    }
}

void MissionCompletePanel::ClosePoppedUpState() {
    popped = false;
    setRotation(BackBtn, engine::Vector3(0, 0, 0));
    setScale(BackBtn, 1);
    setRotation(NextLevel, EdgeOn);
    setScale(blacktexture, 0);
    setScale(m_infolabel, 1);
}

void MissionCompletePanel::EnableSkipButtons(bool activate) {
    for (const engine::Handle<GUIClickEventReceiver>* skip : {&SkipMission1, &SkipMission2, &SkipMission3})
        if (GUIClickEventReceiver* b = skip->get()) b->gameObject().setActive(activate);
    setScale(BackBtn, activate ? 1.0f : 0.0f);
}

void MissionCompletePanel::ShowAfterLevelLimitPanel() {
    for (const auto& object : DisableObjects)
        if (engine::GameObject* o = object.get()) o->transform().setLocalScale(engine::Vector3(0, 0, 0));
    if (engine::ui::Label* over = MissionOverLabel.get()) {
        over->gameObject().setActive(true);
        over->setEnabled(true);
    }
}

void MissionCompletePanel::CoinUpdate() {
    stopRoutine("CoinUpdateAnimation");
    startRoutine("CoinUpdateAnimation", CoinUpdateAnimation());
}

engine::Routine MissionCompletePanel::CoinUpdateAnimation() {
    engine::ui::Label* label = m_CurrentCoinsText.get();
    const DataManager* data = DataManager::instance.get();
    if (!label || !data) co_return;
    const std::optional<int> start = wholeNumber(label->text());
    if (!start) co_return;
    int shown = *start;
    const int total = data->GetTotalCoins();
    const int step = CoinStep(shown, total);
    while (shown != total) {
        co_await engine::waitSeconds(0.1f);
        shown = step > 0 ? std::min(shown + step, total) : std::max(shown + step, total);
        if (engine::ui::Label* l = m_CurrentCoinsText.get()) l->setText(std::to_string(shown));
    }
}
