/*
 * Turns FacebookUserData's tables into rows of labels and pictures. Both lists share buildRows and
 * differ in the function that fills a row and in the static map that records it, through which the
 * tab listener later destroys the rows. Pictures are read once, right after the rows are built, so
 * a Show method should be called only when the list's downloads have been handled.
 */
#include "online/WeeklyChallengeLists.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Texture.h"
#include "online/FacebookUserData.h"
#include "online/SocialManager.h"

namespace {

using F = FacebookUserData;
constexpr float RowSpacing = 300;

// Gives null both for a missing child and for a child without the component, so callers treat the
// two alike.
template <class W> W* part(engine::GameObject& row, std::string_view name) {
    engine::Transform* child = row.transform().find(name);
    return child ? child->gameObject().getComponent<W>() : nullptr;
}

void setLabel(engine::GameObject& row, std::string_view name, std::string text) {
    if (auto* label = part<engine::ui::Label>(row, name))
        label->setText(std::move(text));
    else
        engine::Log::warning("WeeklyChallenge: the row has no label " + std::string(name));
}

// Rows for the first `count` entries; each list's own tables fill them.
std::vector<engine::Handle<engine::GameObject>>
buildRows(engine::Component& list, const std::shared_ptr<const engine::Template>& templ, int count,
          std::map<int, engine::Handle<engine::GameObject>>& registry,
          const std::function<void(engine::GameObject&, size_t)>& fill) {
    std::vector<engine::Handle<engine::GameObject>> rows;
    if (!templ) {
        engine::Log::error("WeeklyChallenge: " + list.gameObject().name() + " has no row template");
        return rows;
    }
    // Keeps the index inside the tables whatever the count says: -1 gives no rows, and 25 gives
    // the 20 that fit.
    const int shown = std::clamp(count, 0, F::Slots);
    engine::Transform& parent = list.transform();
    for (int i = 0; i < shown; ++i) {
        engine::GameObject& row = engine::instantiate(*templ, &parent);
        row.transform().setLocalScale(parent.localScale());
        // Rows run downward from the list's origin: the first at 0, the second at -300, the third
        // at -600.
        row.transform().setLocalPosition({0, -RowSpacing * static_cast<float>(i), 0});
        fill(row, static_cast<size_t>(i));
        // Earlier rows must be destroyed before this: storing a position again replaces the old
        // handle without removing its object.
        registry[i] = &row;
        rows.emplace_back(&row);
    }
    return rows;
}

// Row and picture belong together by index. A row destroyed in the meantime resolves to null and
// is skipped.
void showPictures(const std::vector<engine::Handle<engine::GameObject>>& rows,
                  const std::array<SocialManager::Picture, F::Slots>& pictures) {
    for (size_t i = 0; i < rows.size() && i < pictures.size(); ++i) {
        engine::GameObject* row = rows[i].get();
        auto* texture = row ? part<engine::ui::Texture>(*row, "Texture") : nullptr;
        // The widget is given the texture's name, which for a downloaded picture is its address.
        // An empty slot leaves the template's picture showing.
        if (texture && pictures[i]) texture->setMainTexture(pictures[i]->name());
    }
}

} // namespace

void WeeklyChallengePlayersList::ShowPlayersList() {
    FriendsListNum = F::playersCount_WC;
    Achievements =
        buildRows(*this, Achievement, F::playersCount_WC, players_Dic, [](engine::GameObject& row, size_t i) {
            setLabel(row, "FriendName", F::playerName_WC[i]);
            setLabel(row, "Score", std::to_string(F::playerScore_WC[i]));
            setLabel(row, "Serial Number", std::to_string(F::playerRank_WC[i]));
        });
    // Started after the assignment above, because the routine goes through Achievements.
    startRoutine(AssignProfilePics());
}

engine::Routine WeeklyChallengePlayersList::AssignProfilePics() {
    if (const SocialManager* social = SocialManager::instance.get())
        showPictures(Achievements, social->playersProfilePics_WC);
    co_await engine::nextFrame();
}

void WeeklyChallengeWinnersList::ShowWinnersList() {
    FriendsListNum = F::WinnersCount_WC;
    Achievements =
        buildRows(*this, Achievement, F::WinnersCount_WC, winners_Dic, [](engine::GameObject& row, size_t i) {
            setLabel(row, "FriendName", F::winnerName_WC[i]);
            setLabel(row, "Score", std::to_string(F::winnerScore_WC[i]));
            setLabel(row, "Serial Number", std::to_string(F::winnerRank_WC[i]));
            // Only winners have this label; "1 May" and "7 May" read "1 May - 7 May".
            setLabel(row, "Week", F::winnerStartWeek_WC[i] + " - " + F::winnerEndWeek_WC[i]);
        });
    startRoutine(AssignProfilePics());
}

engine::Routine WeeklyChallengeWinnersList::AssignProfilePics() {
    if (const SocialManager* social = SocialManager::instance.get())
        showPictures(Achievements, social->winnersProfilePics_WC);
    co_await engine::nextFrame();
}
