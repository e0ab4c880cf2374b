#pragma once
// The special power-ups' holder in the main scene: the catalogue asset, with every model's saved
// level and lock state, and the model of each kind the player has selected. A saved selection that
// lies outside the catalogue (a newer one with fewer models) is kept as saved and held inside the
// catalogue by GetSelectedIndex and GetSelectedItem, which is what the run and the in-run panel use.
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "runner/PowerUps/SpecialPowerUpData.h"

class SpecialPowerUpManager : public engine::Component {
public:
    static inline engine::Handle<SpecialPowerUpManager> instance;

    // Set in the scene; an empty asset is made when none is.
    std::shared_ptr<SpecialPowerUpData> specialPowerUpData;

    void awake() override;
    void onDestroy() override;

    void LoadAllSelections();
    void SaveAllSelections();

    // The selected model's saved index; reading loads it first when it has not been yet, writing
    // saves it.
    int activeHoverBoard();
    void activeHoverBoard(int index);
    int activeHeadStart();
    void activeHeadStart(int index);
    int activeMegaHeadStart();
    void activeMegaHeadStart(int index);

    // The selection of a kind held to its models; -1 when the kind has none.
    int GetSelectedIndex(SpecialPowerUpTypes kind);
    // The selected model of a kind; nothing when the kind has none.
    SpecialPowerUps* GetSelectedItem(SpecialPowerUpTypes kind);

private:
    int selection(int& field, const char* key);
    void selection(int& field, const char* key, int index);

    // -1: not loaded yet.
    int m_activeHoverBoard = -1;
    int m_activeHeadStart = -1;
    int m_activeMegaHeadStart = -1;
};
