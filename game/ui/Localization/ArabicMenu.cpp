/*
 * Rearranges a menu placed right to left when it starts in any language but the second.
 * EnglishSetting exchanges parents and local positions, then records "English" so that a second
 * call changes nothing.
 */
#include "ui/Localization/ArabicMenu.h"

#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "engine/ui/Sprite.h"
#include "ui/Localization/LanguageSelectionType.h"

namespace {

// Without its anchor a button keeps its parent rather than falling to the scene's root.
void moveUnder(engine::GameObject& object, engine::GameObject* parent, engine::Vector3 localPosition) {
    // The parent is changed first, so the position set next is relative to the new one.
    if (parent) object.transform().setParent(&parent->transform(), false);
    object.transform().setLocalPosition(localPosition);
}

void unflip(engine::GameObject& object) {
    if (auto* sprite = object.getComponent<engine::ui::Sprite>()) sprite->setFlip(engine::ui::Flip::Nothing);
}

} // namespace

void ArabicMenu::start() {
    if (!Language::IsSecondLanguage()) EnglishSetting();
}

void ArabicMenu::onEnable() {
    if (DataManager* data = DataManager::instance.get()) data->ReAssignTotalCoins();
}

void ArabicMenu::EnglishSetting() {
    // An empty value also stops here, so the scene has to supply another value, such as "Arabic",
    // for the buttons to move.
    if (Prev_LanguageSelected == "English" || Prev_LanguageSelected.empty()) return;

    engine::GameObject* store = Store_GO.get();
    engine::GameObject* settings = Settings_GO.get();
    if (store && settings) {
        // Saved before the store moves, because the settings button takes this place afterwards.
        Local_Pos = store->transform().localPosition();
        moveUnder(*store, Parent_Right.get(), settings->transform().localPosition());
        moveUnder(*settings, Parent_Left.get(), Local_Pos);
    } else {
        engine::Log::warning("ArabicMenu: the store or settings button is missing; they stay where they are");
    }

    engine::GameObject* drawer = MenuDrawer_GO.get();
    if (engine::GameObject* leaderboard = LeaderBoard_GO.get(); leaderboard && drawer) {
        Global_Pos = leaderboard->transform().localPosition();
        moveUnder(*leaderboard, Parent_TopRight.get(), drawer->transform().localPosition());
        unflip(*leaderboard);
        moveUnder(*drawer, Parent_TopLeft.get(), Global_Pos);
    }
    // Runs even when there is no leaderboard button and the drawer has not moved.
    if (drawer) unflip(*drawer);

    Prev_LanguageSelected = "English";
}
