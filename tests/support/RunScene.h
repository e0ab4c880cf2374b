#pragma once
// The main scene's run side for screen tests: the save data with the shipped tables, a one-hero
// roster, the run flow controller with its pursuer, the shipped interface, the power-up managers with
// one hover-board and the input. Each fixture adds its own camera and sound between the two halves,
// and builds the world once it has what it needs.
#include <memory>

#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "core/Data/StaticData.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/ui/UIRoot.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/InputController.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "runner/PowerUps/SpecialPowerUpData.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "support/BareTemplates.h"
#include "ui/GUIManager.h"
#include "ui/InterfaceLayout.h"

namespace testsupport {

struct RunScene {
    DataManager* data = nullptr;
    GameManager* game = nullptr;
    GUIManager* gui = nullptr;
    engine::ui::UIRoot* root = nullptr;

    // The save data, the roster and the run flow controller.
    void buildCore() {
        auto& kinds = engine::ComponentKinds::instance();
        if (!kinds.find("PlayerController")) kinds.define<PlayerController>("PlayerController");
        if (!kinds.find("ChaseController")) kinds.define<ChaseController>("ChaseController");
        engine::GameObject& dataObject = engine::GameObject::create("DataManager");
        data = &dataObject.addComponent<DataManager>();
        data->m_datahandler = DataTables::LoadDataHandler();
        // The roster defines the hero's kinds when it wakes: the template comes after it.
        auto& roster = dataObject.addComponent<CharacterManager>();
        roster.characters = {characterTemplate("Hero")};
        engine::GameObject::create("StaticData")
            .addComponent<StaticData>()
            .setTables(DataTables::LoadStaticData());
        game = &engine::GameObject::create("GameManager").addComponent<GameManager>();
        game->prefabs = {pursuerTemplate()};
    }

    // The interface, the power-up managers (a ride needs a hover-board model) and the input.
    void buildInterface() {
        engine::GameObject* ui = InterfaceLayout::Load();
        gui = ui->getComponent<GUIManager>();
        root = ui->getComponent<engine::ui::UIRoot>();
        engine::GameObject::create("PowerUpManager").addComponent<PowerUpManager>();
        auto& specials =
            engine::GameObject::create("SpecialPowerUpManager").addComponent<SpecialPowerUpManager>();
        specials.specialPowerUpData = std::make_shared<SpecialPowerUpData>();
        SpecialPowerUps board;
        board.name = "Board";
        board.upgradeDuration = {5};
        specials.specialPowerUpData->data.hoverBoards = {board};
        engine::GameObject::create("InputController").addComponent<InputController>();
    }
};

} // namespace testsupport
