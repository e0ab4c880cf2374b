#include "core/Startup/MainScene.h"

#include "core/Audio/AudioClipTable.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "core/Data/StaticData.h"
#include "core/GameManager.h"
#include "core/Narrative/NarrativeScene.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "online/FacebookSDKManager.h"
#include "online/LeaderBoardManager.h"
#include "online/LeaderBoardPanel.h"
#include "online/SocialManager.h"
#include "progression/AchievementManager.h"
#include "progression/FreeSpinPanel.h"
#include "progression/LevelUpManager.h"
#include "progression/MissionManager.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Boss/AIManager.h"
#include "runner/Boss/BossScene.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/Characters/CharacterTemplates.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/ControlTemplates.h"
#include "runner/Player/FlyFollowerTemplates.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "runner/VillainAI/VillainScene.h"
#include "store/StoreData.h"
#include "store/UpgradeData.h"
#include "ui/GUIManager.h"
#include "ui/InterfaceLayout.h"
#include "ui/Localization/LocalizationXML.h"
#include "ui/Localization/PopupTexts.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/WorldScene.h"

namespace MainScene {

namespace {

// The camera rig: the follow camera, the scene's ear and the audio manager's seven sources (music,
// four one-shot effects, the looping effect, the ambience zone).
void mainCamera() {
    engine::GameObject& rig = CameraController::CreateRig();
    for (int i = 0; i < AudioManager::SourceCount; ++i) rig.addComponent<engine::AudioSource>();
}

// The resume countdown's images and the blocker behind it are the interface's.
void resumeCountdown(GameManager& game, engine::GameObject* ui) {
    if (!ui) return;
    const auto find = [ui](std::string_view path) -> engine::GameObject* {
        engine::Transform* t = ui->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    };
    game.countdown3 = find("Countdown/3");
    game.countdown2 = find("Countdown/2");
    game.countdown1 = find("Countdown/1");
    game.postPauseBlocker = find("PostPauseBlocker");
}

// The tutorial's arrow is drawn by the interface and turned by the track's generator.
void tutorialArrow(engine::GameObject* ui) {
    // The scene's objects wake after it is built, so the generator is not published yet.
    engine::GameObject* world = engine::GameObject::find("InfiniteObjectGenerator");
    InfiniteObjectGenerator* generator = world ? world->getComponent<InfiniteObjectGenerator>() : nullptr;
    if (!ui || !generator) return;
    engine::Transform* arrow = ui->transform().find("TutorialArrow");
    if (!arrow) {
        engine::Log::warning("MainScene: the interface has no TutorialArrow; the tutorial shows no arrow");
        return;
    }
    generator->TutorialArrow = &arrow->gameObject();
}

} // namespace

void Build() {
    engine::GameObject& data = engine::GameObject::create("DataManager");
    data.addComponent<DataManager>().m_datahandler = DataTables::LoadDataHandler();
    data.addComponent<CharacterManager>();
    engine::GameObject::create("StaticData")
        .addComponent<StaticData>()
        .setTables(DataTables::LoadStaticData());
    // One for the whole run of the application: it survives scene loads.
    if (!FacebookSDKManager::instance)
        engine::GameObject::create("FacebookSDKManager").addComponent<FacebookSDKManager>();
    GameManager& game = engine::GameObject::create("GameManager").addComponent<GameManager>();
    LeaderBoardManager& leaderBoards = game.gameObject().addComponent<LeaderBoardManager>();
    if (const auto& pursuer = CharacterTemplates::Current()->pursuer) game.prefabs.push_back(pursuer);
    // The token pickups' pictures, by character.
    for (int i = 1; i <= 5; ++i)
        game.characterTokenTextures.push_back(
            std::make_shared<engine::Texture>("CharacterToken_" + std::to_string(i), 256, 256));
    mainCamera();
    AudioClipTable::Load().applyTo(engine::GameObject::create("AudioManager").addComponent<AudioManager>());

    // Without its file the game still runs, with nothing on screen.
    engine::GameObject* ui = InterfaceLayout::Load();
    if (!ui) engine::GameObject::create("GUIManager").addComponent<GUIManager>();
    resumeCountdown(game, ui);
    if (engine::Transform* spin = ui ? ui->transform().find("FreeSpin") : nullptr)
        data.getComponent<CharacterManager>()->freeSpinPanel =
            spin->gameObject().getComponent<FreeSpinPanel>();
    if (ui) leaderBoards.leaderBoardPanel = ui->getComponentInChildren<LeaderBoardPanel>(true);
    engine::GameObject& texts = engine::GameObject::create("Localization");
    texts.addComponent<LocalizationXML>();
    texts.addComponent<PopupTexts>().LoadTexts();

    engine::GameObject::create("PowerUpManager").addComponent<PowerUpManager>();
    ControlTemplates::BuildScene(&game);
    FlyFollowerTemplates::BuildScene();
    // Missions are tested up to the 50th set.
    engine::GameObject::create("MissionManager").addComponent<MissionManager>().maxLevel = 51;
    engine::GameObject::create("LevelUpManager").addComponent<LevelUpManager>();
    engine::GameObject::create("AchievementManager").addComponent<AchievementManager>();
    // The interface carries the upgrade table with its rows; without it the table stands alone.
    if (!ui || !ui->getComponent<UpgradeData>())
        engine::GameObject::create("UpgradeData").addComponent<UpgradeData>();
    engine::GameObject::create("SpecialPowerUpManager")
        .addComponent<SpecialPowerUpManager>()
        .specialPowerUpData = std::make_shared<SpecialPowerUpData>();
    // After the special power-up catalogue: the store prices its head starts from it.
    engine::GameObject::create("StoreData").addComponent<StoreData>();
    engine::GameObject::create("SocialManager").addComponent<SocialManager>().defaultProfilePic =
        std::make_shared<engine::Texture>("default_profile_pic", 128, 128);
    WorldScene::Build();
    tutorialArrow(ui);
    AIBrain& boss = BossScene::Build();
    game.enemy = &boss;
    AIManager& opponents = engine::GameObject::create("AIManager").addComponent<AIManager>();
    opponents.opponents.push_back(&boss);
    NarrativeScene::Build(CameraController::instance.get(), &opponents);
    VillainScene::BuildScene(&game);
}

} // namespace MainScene
