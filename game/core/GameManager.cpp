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
