/*
 * Listens for the end of a drag on the parent scroll view while enabled, and turns the centred
 * child's name into a character number. That number is stored as the highlighted character and
 * decides the caption.
 */
#include "ui/Panel/ScrollViewDelegate.h"

#include <string>

#include "core/Data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "store/StoreData.h"
#include "ui/Localization/PopupTexts.h"

void ScrollViewDelegate::onEnable() {
    scrollView = gameObject().getComponentInParent<engine::ui::ScrollView>();
    engine::ui::ScrollView* view = scrollView.get();
    if (!view) return;
    engine::Handle<ScrollViewDelegate> self(this);
    hookId_ = view->onDragFinished().add([self] {
        if (ScrollViewDelegate* d = self.get()) d->OnDragFinished();
    });
    // The hooked view is kept apart from the public scrollView, so onDisable() removes the id from
    // the view that issued it even if scrollView has been changed meanwhile.
    hooked_ = view;
}

void ScrollViewDelegate::onDisable() {
    if (engine::ui::ScrollView* view = hooked_.get()) view->onDragFinished().remove(hookId_);
    hooked_.reset();
}

void ScrollViewDelegate::OnDragFinished() {
    DataManager* data = DataManager::instance.get();
    const PopupTexts* texts = PopupTexts::instance.get();
    auto* centre = gameObject().getComponent<engine::ui::CenterOnChild>();
    engine::GameObject* centred = centre ? centre->centeredObject() : nullptr;
    if (!data || !texts || !centred) {
        engine::Log::warning("ScrollViewDelegate: no save data, popup texts or centred character");
        return;
    }
    const std::string& name = centred->name();
    const int selected = data->getSelectedCharacter();
    // The digit 2 is looked for first, so a name with both digits, such as "Item12", gives 2; a
    // name with neither gives 0.
    const int character = name.find('2') != std::string::npos   ? 2
                          : name.find('1') != std::string::npos ? 1
                                                                : 0;
    data->highLightedCharacter = character;
    std::string text = selected == character ? texts->Store_Selected() : texts->Store_Select();
    // Character 0 and those with a cost of -1 keep the select or selected text; the others show a
    // price, or nothing when there is no store data.
    if (character != 0 && data->getCharacterCost(character) != -1) {
        const StoreData* store = StoreData::instance.get();
        text =
            store ? std::to_string(store->customizationData[static_cast<size_t>(character)].getPrice()) : "";
    }
    if (engine::ui::Label* label = price.get()) label->setText(text);
}
