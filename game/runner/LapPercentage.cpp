/*
 * Shows the progress through the current lap of a run and announces finished laps. Each update
 * derives the lap count and the display from the distance, then compares the count with the
 * lifetime laps and the last recorded lap before it notifies and saves.
 */
#include "runner/LapPercentage.h"

#include <string>
#include <utility>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/Localization/LanguageSelectionType.h"
#include "ui/Localization/PopupTexts.h"

void LapPercentage::update() {
    DataManager* data = DataManager::instance.get();
    const GUIManager* gui = GUIManager::instance.get();
    if (!data || !gui) return;
    const int d = data->GetRunOnlyDistance() + data->getScore(false);
    const int lap = gui->distanceforlap;
    // Set before CheckLapComplete and ShowNotification, which both read this field.
    NoOfLaps_InGame = LapsIn(d, lap);
    // This is the distance into the lap, not a percentage: 2350 with laps of 1000 gives 350. The
    // test keeps a zero lap length out of the remainder.
    _LapPercentage = lap > 0 ? static_cast<float>(d % lap) : 0;
    if (engine::ui::Label* label = Percentage.get()) label->setText(std::to_string(PercentIn(d, lap)) + "%");
    if (engine::ui::Sprite* fill = Filler_Sprite.get()) fill->setFillAmount(FillIn(d, lap));
    if (engine::ui::Label* label = Lapcount.get()) label->setText(std::to_string(NoOfLaps_InGame));
    // The recorded lap differs only until SetLapcount below, which keeps one lap from being
    // announced on every frame.
    if (CheckLapComplete() && NoOfLaps_InGame > 0 && data->GetLapcount() != NoOfLaps_InGame) {
        engine::Log::info("LapPercentage: lap " + std::to_string(NoOfLaps_InGame) + " completed");
        ShowNotification();
        data->SetLapcount(NoOfLaps_InGame);
        data->SetLapCountForMission(data->GetLapCountForMission() + 1);
    }
}

bool LapPercentage::CheckLapComplete() {
    const DataManager* data = DataManager::instance.get();
    // Integer division counts whole lifetime laps. The run must have more laps than that to pass,
    // so an equal count is not announced.
    TotalLaps = data ? data->GetTotalDistanceCovered() / LifetimeDistancePerLap : 0;
    return TotalLaps < NoOfLaps_InGame;
}

void LapPercentage::ShowNotification() {
    const GUIManager* gui = GUIManager::instance.get();
    engine::ui::Label* label = gui ? gui->missionNotificationText.get() : nullptr;
    if (!label) return;
    const PopupTexts* texts = PopupTexts::instance.get();
    std::string first = texts ? texts->FinishedText() : std::string();
    std::string last = texts ? texts->LapCompleteNotificationText() : std::string();
    // Arabic takes the two phrases in the opposite order around the number.
    if (Language::SavedName() == "Arabic") std::swap(first, last);
    const std::string message =
        first + " " + Fix3dTextCS::Arabic(std::to_string(NoOfLaps_InGame)) + " " + last;
    // A localiser on the label would put its own text back the next time the label is shown.
    if (auto* localiser = label->gameObject().getComponent<Fix3dTextCS>()) localiser->text = message;
    label->setText(message);
}
