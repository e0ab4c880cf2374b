#include "store/SpecialPowerUpPanel.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "store/CharactersUI.h"

void SpecialPowerUpPanel::DeleteYelnaCharacterUI() {
    if (charactersUI.size() != HeroineCards) return;
    if (CharactersUI* card = charactersUI.back().get()) {
        if (engine::GameObject* grid = card->gridObject.get()) grid->destroy();
        card->destroy();
    } else {
        engine::Log::warning("SpecialPowerUpPanel: the fifth character card is already gone");
    }
    charactersUI.pop_back();
}
