/*
 * Makes the catalogue ready when the scene wakes and answers which model of each kind is selected.
 * Each selection lives in a field backed by a Prefs key: the setters write both at once, and the
 * getters read Prefs while the field is still -1. GetSelectedIndex fits that raw number to the
 * catalogue, and GetSelectedItem builds on it.
 */
#include "runner/PowerUps/SpecialPowerUpManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Prefs.h"

using engine::Prefs;

namespace {

constexpr const char* HoverBoardKey = "activeHoverBoard";
constexpr const char* HeadStartKey = "activeHeadStart";
constexpr const char* MegaHeadStartKey = "activeMegaHeadStart";

} // namespace

void SpecialPowerUpManager::awake() {
    instance = this;
    if (!specialPowerUpData) {
        engine::Log::warning("SpecialPowerUpManager: no catalogue asset in the scene; an empty one is used");
        specialPowerUpData = std::make_shared<SpecialPowerUpData>();
    }
    // This comes before the two loads below because it may replace the models, and with them any
    // level or state already filled in.
    specialPowerUpData->ReadDataFromPlugin();
    LoadAllSelections();
    specialPowerUpData->LoadAllCurrentLevels();
    specialPowerUpData->LoadAllStatus();
}

void SpecialPowerUpManager::onDestroy() {
    // A manager that woke later may have taken over instance; destroying this one must not clear
    // that.
    if (instance == this) instance.reset();
}

int SpecialPowerUpManager::selection(int& field, const char* key) {
    if (field == -1) field = Prefs::getInt(key, 0);
    return field;
}

void SpecialPowerUpManager::selection(int& field, const char* key, int index) {
    field = index;
    Prefs::setInt(key, index);
}

int SpecialPowerUpManager::activeHoverBoard() {
    return selection(m_activeHoverBoard, HoverBoardKey);
}
void SpecialPowerUpManager::activeHoverBoard(int index) {
    selection(m_activeHoverBoard, HoverBoardKey, index);
}
int SpecialPowerUpManager::activeHeadStart() {
    return selection(m_activeHeadStart, HeadStartKey);
}
void SpecialPowerUpManager::activeHeadStart(int index) {
    selection(m_activeHeadStart, HeadStartKey, index);
}
int SpecialPowerUpManager::activeMegaHeadStart() {
    return selection(m_activeMegaHeadStart, MegaHeadStartKey);
}
void SpecialPowerUpManager::activeMegaHeadStart(int index) {
    selection(m_activeMegaHeadStart, MegaHeadStartKey, index);
}

// Each value goes through its setter, so it is also written back to Prefs, and a key never saved
// ends up stored as 0.
void SpecialPowerUpManager::LoadAllSelections() {
    activeHoverBoard(Prefs::getInt(HoverBoardKey, 0));
    activeHeadStart(Prefs::getInt(HeadStartKey, 0));
    activeMegaHeadStart(Prefs::getInt(MegaHeadStartKey, 0));
}

// Writes the fields as they stand, so the selections must have been loaded first, which awake
// does.
void SpecialPowerUpManager::SaveAllSelections() {
    Prefs::setInt(HoverBoardKey, m_activeHoverBoard);
    Prefs::setInt(HeadStartKey, m_activeHeadStart);
    Prefs::setInt(MegaHeadStartKey, m_activeMegaHeadStart);
}

int SpecialPowerUpManager::GetSelectedIndex(SpecialPowerUpTypes kind) {
    const std::vector<SpecialPowerUps>* items =
        specialPowerUpData ? specialPowerUpData->data.ItemsOf(kind) : nullptr;
    // ItemsOf gives null for None, so that kind leaves here and the default below is reached for
    // MegaHeadStart.
    if (!items || items->empty()) return -1;
    int selected = 0;
    switch (kind) {
    case SpecialPowerUpTypes::HoverBoard:
        selected = activeHoverBoard();
        break;
    case SpecialPowerUpTypes::HeadStart:
        selected = activeHeadStart();
        break;
    default:
        selected = activeMegaHeadStart();
        break;
    }
    // A saved 4 with three models gives 2, and a negative index gives 0. The list is not empty
    // here, so the upper bound is at least 0, as clamp requires.
    return std::clamp(selected, 0, static_cast<int>(items->size()) - 1);
}

// The pointer leads into the catalogue's own vector, so changes to the item change the catalogue.
// Do not keep it across a reload, which replaces the vector.
SpecialPowerUps* SpecialPowerUpManager::GetSelectedItem(SpecialPowerUpTypes kind) {
    const int index = GetSelectedIndex(kind);
    if (index < 0) return nullptr;
    return &(*specialPowerUpData->data.ItemsOf(kind))[static_cast<size_t>(index)];
}
