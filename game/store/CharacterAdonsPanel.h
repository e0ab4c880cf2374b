#pragma once
// The add-on progress of one variant on the carousel: seven slots in a fixed order, each with a lock
// cover while the add-on is incomplete and a label and bar of the pieces collected.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "progression/AddOnsType.h"
#include "runner/CharacterData.h"

namespace engine::ui {
class Label;
class ProgressBar;
class Sprite;
} // namespace engine::ui

class CharacterAdonsPanel : public engine::Component {
public:
    static constexpr int SlotCount = 7;
    static constexpr std::array<AddOnsType, SlotCount> SlotOrder = {
        AddOnsType::CROWN, AddOnsType::BOOTS,        AddOnsType::CHEST_PIECE, AddOnsType::BRACELET,
        AddOnsType::BELTS, AddOnsType::BOTTOM_PIECE, AddOnsType::ANKLET};

    struct Progress {
        engine::Handle<engine::ui::ProgressBar> m_Progressbar;
        engine::Handle<engine::ui::Label> m_Label;
    };

    // Set in the scene, in slot order. A slot's child 1 is its lock cover, child 2 its progress
    // group holding a label (child 0) and a bar (child 1).
    std::vector<engine::Handle<engine::ui::Sprite>> m_adoncollectionSprite;
    std::vector<Progress> m_Progress;
    std::array<int, SlotCount> totalcountArray{};
    std::string thischaracter;

    // The slot of an add-on; -1 for NONE.
    static int SlotOf(AddOnsType addOn);
    // The pieces a variant needs of an add-on, from the milestone reward table; 0 (logged) when the
    // table has no such entry.
    static int GetCountOfAdonsRequire(CharacterData::eCharacter character, AddOnsType addOn);

    void awake() override { FillProgressData(); }
    // What was set while the panel was still hidden is shown one frame after it shows.
    void onEnable() override;

    void FillProgressData();
    // Every slot back to none of its pieces, with what it needs.
    void SetDefaultValue(const std::string& name);
    void Unlock(int slot);
    void SetNumberOfAddon(int slot, int pieces);

private:
    engine::Routine EmptyFillsNextFrame();
    engine::Routine ShowPiecesNextFrame(int slot, int pieces);
    const Progress* progressOf(int slot) const;
    void startOrKeep(engine::Routine routine, bool emptyFills, int slot = -1, int pieces = 0);

    bool pendingEmptyFills_ = false;
    std::vector<std::pair<int, int>> pendingPieces_;
};
