/*
 * Fills and styles one row of a board. The panel first calls an InitializeProfile overload for the
 * texts and picture, then SetStyle for the background and medal, and last EnableHighlightedImage
 * on the player's own row. Two private flags keep a late awake or a later SetStyle from undoing
 * that work.
 */
#include "online/LeaderBoardProfile.h"

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "online/FBUserData.h"

void LeaderBoardProfile::awake() {
    // A row made while its screen is being shown wakes after it was styled; the style stands.
    if (styled_) return;
    if (engine::GameObject* frame = highlightedImage.get()) frame->setActive(false);
    if (engine::ui::Sprite* medal = medalImage.get()) medal->gameObject().setActive(false);
}

void LeaderBoardProfile::InitializeProfile(const FBUserData& data) {
    if (engine::ui::Label* l = nameLabel.get()) l->setText(data.name);
    if (engine::ui::Label* l = scoreLabel.get())
        l->setText(data.score == 0 ? "-" : std::to_string(data.score));
    // A row whose picture did not arrive keeps the template's.
    if (engine::ui::Texture* t = pic.get(); t && data.profile_pic && !data.IsMinor()) {
        shownPicture = data.profile_pic;
        // The texture is handed over by name, so a picture without one is named after the player's
        // id first.
        if (shownPicture->name().empty()) shownPicture->setName("profile_pic_" + data.id);
        t->setMainTexture(shownPicture->name());
    }
    // Rank -1 means unranked: the row shows "-" and gets no medal, even among the first three.
    if (data.rank == -1) dontShowMedal = true;
    if (engine::ui::Label* l = rankLabel.get()) l->setText(data.rank == -1 ? "-" : std::to_string(data.rank));
}

void LeaderBoardProfile::InitializeProfile() {
    const DataManager* data = DataManager::instance.get();
    if (engine::ui::Label* l = nameLabel.get()) l->setText("ME");
    // Unlike the other overload, a score of 0 is shown here as "0", also when there is no
    // DataManager.
    if (engine::ui::Label* l = scoreLabel.get()) l->setText(std::to_string(data ? data->getHighScore() : 0));
    if (engine::ui::Label* l = rankLabel.get()) l->setText("1");
}

void LeaderBoardProfile::SetStyle(int index) {
    styled_ = true;
    if (engine::GameObject* frame = highlightedImage.get(); frame && !highlighted_) frame->setActive(false);
    engine::ui::Sprite* base = baseImage.get();
    engine::ui::Sprite* medal = medalImage.get();
    const auto colour = [this, base](size_t i) {
        if (base && i < baseColorStlyes.size()) base->setColor(baseColorStlyes[i]);
    };
    const auto showMedal = [medal](bool on) {
        if (medal) medal->gameObject().setActive(on);
    };
    // A negative index leaves the background and medal as they are.
    if (index < 0) return;
    // Rows 0 to 4 alternate between colours 0 and 1, and later rows all take colour 2. Index 2
    // gets colour 0 and the third medal sprite if the list has one; index 3 gets colour 1 and no
    // medal.
    if (index <= 4) {
        colour(static_cast<size_t>(index % 2));
        const bool medalled =
            index <= 2 && !dontShowMedal && static_cast<size_t>(index) < medalSpriteName.size();
        if (medalled && medal) medal->setSpriteName(medalSpriteName[static_cast<size_t>(index)]);
        showMedal(medalled);
    } else {
        colour(2);
        showMedal(false);
    }
}

void LeaderBoardProfile::EnableHighlightedImage() {
    styled_ = highlighted_ = true;
    if (engine::GameObject* frame = highlightedImage.get()) frame->setActive(true);
}
