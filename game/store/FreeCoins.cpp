/*
 * On each enable, reads the saved like flag and, when it is 1, gives the like button its disabled
 * sprite and hides its first child; with any other value the button stays untouched.
 */
#include "store/FreeCoins.h"

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/ui/Sprite.h"
#include "ui/GUIManager.h"

void FreeCoins::onEnable() {
    if (engine::Prefs::getInt("IsFacebookLiked", 0) != 1) return;
    const GUIManager* gui = GUIManager::instance.get();
    engine::GameObject* like = gui ? gui->facebookLikeUsButton.get() : nullptr;
    if (!like) return;
    if (auto* sprite = like->getComponent<engine::ui::Sprite>())
        sprite->setSpriteName("button_facebook_disable");
    const auto& children = like->transform().children();
    if (!children.empty()) children.front()->gameObject().setActive(false);
}
