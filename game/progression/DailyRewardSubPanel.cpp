/*
 * Draws one reward tile by switching widgets on and off. Enabling it fills the texts and the
 * reward picture from DayNumber, while the status setter, called separately, picks glow,
 * background, fade and tick. Both setters store the value first and redraw from the stored field,
 * and a widget whose handle is empty is skipped.
 */
#include "progression/DailyRewardSubPanel.h"

#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/ClickType.h"
#include "ui/GUIClickEventReceiver.h"

namespace {

template <class T> void show(const engine::Handle<T>& widget, bool on) {
    if (T* w = widget.get()) w->gameObject().setActive(on);
}

void show(const engine::Handle<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

void setText(const engine::Handle<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* l = label.get()) l->setText(text);
}

} // namespace

void DailyRewardSubPanel::m_PanelStatus(PanelStatus status) {
    m_PanelStatus_Obj = status;
    UpdatePanelStatus();
}

void DailyRewardSubPanel::m_Rewards(Rewards reward) {
    m_Rewards_Obj = reward;
    UpdateRewardVisual();
}

void DailyRewardSubPanel::onEnable() {
    struct Day {
        const char* value;
        Rewards reward;
    };
    static constexpr Day days[] = {{"Safe Box", Rewards::MYSTERY_BOX},
                                   {"X500", Rewards::COINS},
                                   {"X1000", Rewards::COINS},
                                   {"X1500", Rewards::COINS},
                                   {"", Rewards::SUPER_MYSTERY_BOX}};
    // A number outside 0 to 4 leaves the value and picture as they were, though the day label is
    // still written. DayNumber 2 gives "X1000", the coin look and "DAY 3".
    if (DayNumber >= 0 && DayNumber < 5) {
        setText(m_RewardValue, days[DayNumber].value);
        m_Rewards(days[DayNumber].reward);
    }
    setText(m_DayName, "DAY " + std::to_string(DayNumber + 1));
    if (GUIClickEventReceiver* claim = ClaimButton.get()) claim->clickType = ClickType::ClaimDailyBonus;
}

void DailyRewardSubPanel::UpdatePanelStatus() {
    // Both start hidden for every status, and CLAIMED alone brings the tick back. NONE changes
    // nothing further.
    show(m_Tick, false);
    show(ClaimButton, false);
    switch (m_PanelStatus_Obj) {
    case PanelStatus::LOCKED:
        show(m_OuterGlow, false);
        show(m_BlackBg, false);
        show(m_fadeImage, true);
        break;
    case PanelStatus::UNLOCKED:
        show(m_OuterGlow, true);
        show(m_BlackBg, false);
        show(m_fadeImage, false);
        break;
    case PanelStatus::FINISHED:
        show(m_OuterGlow, true);
        show(m_BlackBg, true);
        show(m_fadeImage, false);
        break;
    case PanelStatus::CLAIMED:
        show(m_OuterGlow, true);
        show(m_BlackBg, true);
        show(m_Tick, true);
        show(m_fadeImage, false);
        break;
    default:
        break;
    }
}

void DailyRewardSubPanel::UpdateRewardVisual() {
    // The sprite and the box object exclude each other; NONE counts as no box and shows the
    // sprite.
    const bool box = m_Rewards_Obj == Rewards::MYSTERY_BOX || m_Rewards_Obj == Rewards::SUPER_MYSTERY_BOX;
    show(m_RewardSprite, !box);
    show(MysteryBox, box);
}
