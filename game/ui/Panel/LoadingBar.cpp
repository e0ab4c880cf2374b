/*
 * Shows a random tip and then starts itself again under the same routine name, so the cycle runs
 * until that name is stopped. The label is looked up once, on the component's own object, before
 * the first round begins.
 */
#include "ui/Panel/LoadingBar.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ui/Label.h"

const std::vector<std::string>& LoadingBar::Tips() {
    static const std::vector<std::string> tips = {
        "Complete missions to Level Up",
        "Keep an eye out for Mystery Boxes in game",
        "Time your jump perfectly to cross the raging bull",
        "Your Score Multiplier increases as you level up",
        "Upgrade the duration of your Power-Ups in the store",
        "One-Time-Use Boosters can be purchased from the store",
        "Complete Daily Challenges for exciting rewards!",
        "Check in every 4 hours to claim your free Mystery-Box",
        "Kick Green Orbs in the boss fight to fill your special attack bar",
        "During Boss-Fights, dodge the skulls by running past them",
        "Tev can't jump over skulls during a Boss-Fight",
        "During Boss-Fights, stay in the middle lane to swiftly dodge obstacles",
        "Compete with your Facebook friends and challenge them"};
    return tips;
}

void LoadingBar::start() {
    label = gameObject().getComponent<engine::ui::Label>();
    startRoutine("Loading", Loading());
}

void LoadingBar::onDisable() {
    // Stopping by name works in any round, since each one is started as "Loading".
    stopRoutine("Loading");
}

engine::Routine LoadingBar::Loading() {
    m_LoadingTips = Tips();
    // The draw ignores the previous tip, so the same one can come up twice running.
    const int index = engine::Random::range(0, static_cast<int>(m_LoadingTips.size()));
    if (engine::ui::Label* l = label.get()) l->setText(m_LoadingTips[static_cast<size_t>(index)]);
    co_await engine::waitSeconds(3);
    // A fresh routine replaces a loop here; without this line the first tip would stay for good.
    startRoutine("Loading", Loading());
}
