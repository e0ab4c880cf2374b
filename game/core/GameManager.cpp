#include "core/GameManager.h"

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"

void GameManager::awake() {
    instance = this;
    festivalsConfig.ReadDataFromPlugin();
    CheckForActiveFestival();
    EnableJets();
}

void GameManager::start() {}

void GameManager::onDisable() {}

void GameManager::onDestroy() {
    if (instance == this) instance.reset();
}

std::string GameManager::GetDailyChallengeWord() const {
    const DataManager* data = DataManager::instance.get();
    return data ? data->GetActiveDailyChallengeWord_En() : std::string();
}

int GameManager::maktiCollected() {
    if (dovuvCollectionCount == -1) dovuvCollectionCount = engine::Prefs::getInt("maktiCollected", 0);
    return dovuvCollectionCount;
}

void GameManager::CheckForActiveFestival() {
    activeFestival = festivalsConfig.data.festival;
}

void GameManager::EnableJets() {
    if (engine::GameObject* jets = flyingJets.get())
        jets->setActive(activeFestival == Festival::IndependenceDay ||
                        activeFestival == Festival::RepublicDay);
}

const std::array<std::string, 30> GameManager::fixedArabicLetters = {
    "ى", "ة", "ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س", "ش",
    "ص", "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "ك", "ل", "م", "ن", "ه", "و", "ي"};
