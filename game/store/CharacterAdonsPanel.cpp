/*
 * Shows how many pieces of each add-on one variant has against how many it needs. Slot indices tie
 * the parts together: the scene's sprites, the label and bar pairs found under them and the
 * required totals all follow SlotOrder. SetDefaultValue loads the totals from the milestone table
 * by character name and resets the display, and has to come before SetNumberOfAddon, whose result
 * is shown against those totals. Piece counts reach the label and bar one frame late, through
 * routines; while the panel is hidden they are kept as plain values and started by onEnable.
 */
#include "store/CharacterAdonsPanel.h"

#include <algorithm>
#include <optional>

#include "core/Data/DataHandler.h"
#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"

namespace {

constexpr size_t LockCoverChild = 1;
constexpr size_t ProgressGroupChild = 2;

// A null parent gives null, so lookups can be chained: a slot without a progress group yields no
// label and no bar instead of a crash.
engine::GameObject* childOf(const engine::GameObject* parent, size_t index) {
    if (!parent) return nullptr;
    engine::Transform* child = parent->transform().getChild(index);
    return child ? &child->gameObject() : nullptr;
}

// Matches by name because the table and the catalogue number their characters with different
// enums. The result points into the handler's own list and is not owned.
const MileStoneRewards* milestoneRecord(std::string_view name) {
    const DataManager* data = DataManager::instance.get();
    if (!data || !data->m_datahandler) return nullptr;
    for (const MileStoneRewards& record : data->m_datahandler->m_MileStoneReward)
        if (LittleSolvaniManager::Name(record.m_Character) == name) return &record;
    return nullptr;
}

// The pieces the record's groups give the add-on; nothing when no group holds it.
std::optional<int> piecesNeeded(const MileStoneRewards& record, AddOnsType addOn) {
    // The first entry for the add-on wins; counts of later duplicates are not added.
    for (const MileStoneRewards::AdonsData& group : record.m_AdonsDataList)
        for (const MileStoneRewards::UnlockAdonsData& entry : group.m_UnlockAdonsDatalist)
            if (entry.m_adons == addOn) return entry.count;
    return std::nullopt;
}

} // namespace

int CharacterAdonsPanel::SlotOf(AddOnsType addOn) {
    const auto it = std::find(SlotOrder.begin(), SlotOrder.end(), addOn);
    // CROWN gives 0 and BELTS 4, their positions in SlotOrder.
    return it == SlotOrder.end() ? -1 : static_cast<int>(it - SlotOrder.begin());
}

int CharacterAdonsPanel::GetCountOfAdonsRequire(CharacterData::eCharacter character, AddOnsType addOn) {
    const std::string_view name = CharacterData::Name(character);
    const MileStoneRewards* record = milestoneRecord(name);
    // A missing record and a missing entry both end as an empty count, so one log line covers the
    // two cases.
    const std::optional<int> count = record ? piecesNeeded(*record, addOn) : std::nullopt;
    if (!count) {
        engine::Log::error("CharacterAdonsPanel: the milestone rewards give " + std::string(name) +
                           " no add-on " + std::to_string(static_cast<int>(addOn)));
        return 0;
    }
    return *count;
}

void CharacterAdonsPanel::FillProgressData() {
    // Built once: awake and SetDefaultValue both call this, and whichever comes first fills the
    // list.
    if (!m_Progress.empty()) return;
    for (const auto& slot : m_adoncollectionSprite) {
        Progress progress;
        engine::GameObject* group = childOf(slot ? &slot->gameObject() : nullptr, ProgressGroupChild);
        if (engine::GameObject* label = childOf(group, 0))
            progress.m_Label = label->getComponent<engine::ui::Label>();
        if (engine::GameObject* bar = childOf(group, 1))
            progress.m_Progressbar = bar->getComponent<engine::ui::ProgressBar>();
        // An incomplete slot is still pushed, with an empty handle, because skipping it would
        // shift the indices of the slots after it.
        if (!progress.m_Label || !progress.m_Progressbar)
            engine::Log::error("CharacterAdonsPanel: add-on slot " + std::to_string(m_Progress.size()) +
                               " has no progress label and bar");
        if (engine::ui::ProgressBar* bar = progress.m_Progressbar.get()) bar->setValue(0);
        if (engine::ui::Label* label = progress.m_Label.get()) label->setText("");
        m_Progress.push_back(progress);
    }
}

const CharacterAdonsPanel::Progress* CharacterAdonsPanel::progressOf(int slot) const {
    // SlotCount also bounds totalcountArray, so a slot accepted here is a valid index there too.
    if (slot < 0 || slot >= SlotCount || slot >= static_cast<int>(m_Progress.size())) return nullptr;
    return &m_Progress[static_cast<size_t>(slot)];
}

void CharacterAdonsPanel::SetDefaultValue(const std::string& name) {
    FillProgressData();
    thischaracter = name;
    const MileStoneRewards* record = milestoneRecord(name);
    if (!record) {
        engine::Log::error("CharacterAdonsPanel: no milestone rewards of " + name);
        return;
    }
    for (int i = 0; i < SlotCount; ++i) {
        // A slot with no entry gets a total of 0 and reads 0/0, rather than keeping the total of
        // the variant shown before.
        const std::optional<int> count = piecesNeeded(*record, SlotOrder[static_cast<size_t>(i)]);
        if (!count)
            engine::Log::error("CharacterAdonsPanel: the milestone rewards give " + name +
                               " nothing for slot " + std::to_string(i));
        totalcountArray[static_cast<size_t>(i)] = count.value_or(0);
        const Progress* progress = progressOf(i);
        if (!progress) continue;
        if (engine::ui::Label* label = progress->m_Label.get())
            label->setText("0/" + std::to_string(count.value_or(0)));
        if (engine::ui::ProgressBar* bar = progress->m_Progressbar.get()) {
            bar->setValue(0);
            if (auto* fill = bar->gameObject().getComponent<engine::ui::Sprite>()) fill->setEnabled(true);
        }
    }
    startOrKeep(EmptyFillsNextFrame(), true);
}

engine::Routine CharacterAdonsPanel::EmptyFillsNextFrame() {
    co_await engine::nextFrame();
    for (const Progress& progress : m_Progress)
        if (engine::ui::ProgressBar* bar = progress.m_Progressbar.get())
            if (auto* fill = bar->gameObject().getComponent<engine::ui::Sprite>()) fill->setFillAmount(0);
}

void CharacterAdonsPanel::Unlock(int slot) {
    const bool known = slot >= 0 && slot < static_cast<int>(m_adoncollectionSprite.size());
    const engine::ui::Sprite* sprite =
        known ? m_adoncollectionSprite[static_cast<size_t>(slot)].get() : nullptr;
    if (engine::GameObject* cover = childOf(sprite ? &sprite->gameObject() : nullptr, LockCoverChild))
        cover->setActive(false);
    else
        engine::Log::error("CharacterAdonsPanel: add-on slot " + std::to_string(slot) + " has no lock cover");
}

void CharacterAdonsPanel::SetNumberOfAddon(int slot, int pieces) {
    if (!progressOf(slot)) {
        engine::Log::error("CharacterAdonsPanel: no add-on slot " + std::to_string(slot));
        return;
    }
    startOrKeep(ShowPiecesNextFrame(slot, pieces), false, slot, pieces);
}

// The screen opening sets its panels before they are shown themselves, and a hidden object runs no
// routine.
void CharacterAdonsPanel::startOrKeep(engine::Routine routine, bool emptyFills, int slot, int pieces) {
    // On a hidden object the routine passed in is dropped; only its slot and piece count are kept,
    // and onEnable builds a new routine from them.
    if (gameObject().activeInHierarchy()) {
        startRoutine(std::move(routine));
        return;
    }
    if (emptyFills) {
        // A new start over: what was kept for the last one is set again after it.
        pendingEmptyFills_ = true;
        pendingPieces_.clear();
    } else
        pendingPieces_.emplace_back(slot, pieces);
}

void CharacterAdonsPanel::onEnable() {
    // The emptying is started before the piece counts, the order in which they were asked for, so
    // that the counts are what remains on show.
    if (pendingEmptyFills_) startRoutine(EmptyFillsNextFrame());
    pendingEmptyFills_ = false;
    for (const auto& [slot, pieces] : pendingPieces_) startRoutine(ShowPiecesNextFrame(slot, pieces));
    pendingPieces_.clear();
}

engine::Routine CharacterAdonsPanel::ShowPiecesNextFrame(int slot, int pieces) {
    co_await engine::nextFrame();
    const Progress* progress = progressOf(slot);
    if (!progress) co_return;
    // Read after the wait, so the total is the one from the latest SetDefaultValue. With 3 pieces
    // of 12 the label reads 3/12 and the bar gets 0.25.
    const int needed = totalcountArray[static_cast<size_t>(slot)];
    if (engine::ui::Label* label = progress->m_Label.get())
        label->setText(std::to_string(pieces) + "/" + std::to_string(needed));
    // An add-on that needs no pieces shows an empty bar rather than a division by zero.
    if (engine::ui::ProgressBar* bar = progress->m_Progressbar.get())
        bar->setValue(needed > 0 ? static_cast<float>(pieces) / static_cast<float>(needed) : 0.0f);
}
