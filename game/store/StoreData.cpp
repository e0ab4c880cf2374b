/*
 * Holds the booster and costume rows and keeps the boosters tab's labels in step with them. Waking
 * clears both tables and has the shipped documents read into them; each showing of the store reads
 * them again, reloads the coin balance and then redraws the labels.
 */
#include "store/StoreData.h"

#include <string>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "store/StoreXMLReader.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/Localization/PopupTexts.h"

void StoreData::awake() {
    instance = this;
    powerUpData = {};
    // The reader is given no target, so the shared instance is set and the rows are cleared before
    // it runs.
    StoreXMLReader::ReadPowerUpXML();
    customizationData = {};
    StoreXMLReader::ReadCustomizationXML();
}

void StoreData::UpdateDate() {
    // Only the booster document decides about the redraw; the coin balance is reloaded whether or
    // not that read succeeds.
    const bool read = StoreXMLReader::ReadPowerUpXML();
    StoreXMLReader::ReadCustomizationXML();
    if (DataManager* data = DataManager::instance.get()) data->ReAssignTotalCoins();
    // A document that stopped midway leaves the rows half new: the labels keep what they showed.
    if (read) RefreshDisplay();
}

void StoreData::RefreshDisplay() {
    const PopupTexts* texts = PopupTexts::instance.get();
    for (size_t i = 0; i < powerUpDisplay.size(); ++i) {
        const PowerUpDisplay& row = powerUpDisplay[i];
        const PowerUpData& booster = powerUpData[i];
        if (engine::ui::Label* title = row.Title.get())
            if (auto* localiser = title->gameObject().getComponent<Fix3dTextCS>())
                localiser->text = Fix3dTextCS::Arabic(booster.getProductName());
        if (engine::ui::Label* price = row.Price.get()) price->setText(std::to_string(booster.getCost()));
        if (engine::ui::Label* status = row.Status.get())
            status->setText(std::to_string(booster.getCurrentStatus()));
        if (engine::ui::Label* youHave = row.YouHave.get())
            if (texts) youHave->setText(texts->YouhaveText());
    }
}
