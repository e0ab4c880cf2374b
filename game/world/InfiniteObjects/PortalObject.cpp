/*
 * Runs the two ends of a boss fight from portals on the track. update measures how far the hero
 * and the boss are past the portal along the road and calls one of four handlers, chosen by who
 * passed and by the portal type. Two flags make each passing count once per enable, and onEnable
 * clears them for the next use. The hero's passing switches the fight state, camera and music,
 * while the boss's passing clears the side obstacles. The hero's flag also decides whether
 * deactivate has any effect.
 */
#include "world/InfiniteObjects/PortalObject.h"

#include "ads/Analytics/FirebaseAnalyticsManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/ui/ProgressBar.h"
#include "runner/Boss/AIBrain.h"
#include "runner/Boss/BossTrack.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "ui/InGameRightPanel.h"
#include "ui/Panel/TopLeftPanel.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"

namespace {

constexpr float MusicVolume = 0.3f;

bool musicOn() {
    const DataManager* data = DataManager::instance.get();
    // Music counts as on when there is no DataManager to ask.
    return data ? data->getMusicState() : true;
}

void showSideObstacles(engine::GameObject* side, bool show) {
    if (side) InfiniteRunnerStarterPackUtility::ActiveRecursively(&side->transform(), show);
}

} // namespace

// Replaces the base version without calling it, so the plane switch of ObstacleObject does not run
// for portals. Without the two resets a pooled portal would ignore everyone on its next use.
void PortalObject::onEnable() {
    showSideObstacles(sideObstacles.get(), true);
    playerEntered = false;
    rezudazaEntered = false;
}

void PortalObject::deactivate() {
    // A call made before the hero has passed is dropped, not postponed, so the caller has to ask
    // again later.
    if (playerEntered) ObstacleObject::deactivate();
}

void PortalObject::update() {
    GameManager* game = GameManager::instance.get();
    if (!game || !game->shouldPlayerRun) return;
    // Regular and FTUE portals start and end nothing.
    if (portalType != StartNodeType::PortalEntry && portalType != StartNodeType::PortalExit) return;
    const PlayerController* hero = PlayerController::instance.get();
    const AIBrain* boss = game->enemy.get();
    // "Passed" is along the road the hero runs, which after a junction is no longer the world's z.
    const engine::Vector3 forward = BossTrack::Heading();
    const engine::Vector3 at = transform().position();
    const auto ahead = [&](const engine::Transform& t) {
        // The sign tells the side: heading along z with the portal at 50, a hero at 52 gives 2 and
        // has passed. After a turn onto x only the x difference counts. Exactly level gives 0 and
        // is not yet past.
        return engine::Vector3::dot(t.position() - at, forward);
    };
    const bool heroPassed = hero && ahead(hero->transform()) > 0;
    const bool bossPassed = boss && ahead(boss->transform()) > 0;
    if (heroPassed && !playerEntered) {
        // Set before the handler runs, so later frames cannot call it again. If both pass in the
        // same frame, the hero's handler runs first.
        playerEntered = true;
        if (portalType == StartNodeType::PortalEntry)
            heroEntersFight();
        else
            heroLeavesFight();
    }
    if (bossPassed && !rezudazaEntered) {
        rezudazaEntered = true;
        if (portalType == StartNodeType::PortalEntry)
            bossEntersFight();
        else
            bossLeavesFight();
    }
}

// Uses the GameManager without a test because update, its caller, has just found one. The boss may
// be missing, and the fight is still marked active and counted.
void PortalObject::heroEntersFight() {
    GameManager* game = GameManager::instance.get();
    game->isBossFightActive = true;
    if (PlayerController* hero = PlayerController::instance.get()) hero->ShowTransition();
    if (CameraController* camera = CameraController::instance.get()) camera->SwitchMagicCamera(true);
    AudioManager* audio = AudioManager::instance.get();
    if (audio && musicOn()) audio->playBackgroundMusic(true, audio->bossFightBG, MusicVolume);
    AIBrain* boss = game->enemy.get();
    // The laugh is for this enemy type only, while the portal sound below plays for all. Neither
    // depends on the music setting.
    if (boss && boss->enemyType == EnemyAIType::Putana)
        AudioManager::PlayEffect(SoundEffects::RezudazaLaughterSfx);
    AudioManager::PlayEffect(SoundEffects::PortalEntrySfx);
    if (boss) boss->BattleModeOn();
    ++game->bossFightCount;
    // Without a generator the distance from the previous entry stays.
    if (const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
        game->bossFightEntryDistance = generator->CurrentMovingDistance;
    if (TopLeftPanel* display = TopLeftPanel::instance.get()) display->EnableBossfightExclusions(false);
    FirebaseAnalyticsManager::SendAnalyticsEvent_Boss_Fight_Start();
}

// Power-ups end when the boss passes, not when the hero does, so the hero keeps them between the
// two passings.
void PortalObject::bossEntersFight() {
    if (InGameRightPanel* panel = InGameRightPanel::instance.get()) panel->ForceDisableHoverBoard();
    if (PowerUpManager* powerUps = PowerUpManager::instance.get()) {
        powerUps->StopPowerUps();
        powerUps->StopSpecialPowerUps();
    }
    if (GameManager* game = GameManager::instance.get())
        if (AIBrain* boss = game->enemy.get()) boss->GoToCenterLane();
    showSideObstacles(sideObstacles.get(), false);
}

// Undoes what heroEntersFight switched: the fight flag, the panel exclusions, the camera and the
// music.
void PortalObject::heroLeavesFight() {
    if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
        generator->setPortalOpen(false);
    GameManager::instance->isBossFightActive = false;
    // The finishing attack is over: the next fight's bar fills again.
    if (TopLeftPanel* display = TopLeftPanel::instance.get()) {
        display->isRurarAttackActive = false;
        display->EnableBossfightExclusions(true);
    }
    if (PlayerController* hero = PlayerController::instance.get()) hero->ShowTransition();
    if (CameraController* camera = CameraController::instance.get()) camera->SwitchMagicCamera(false);
    if (InGameRightPanel* panel = InGameRightPanel::instance.get()) panel->enablePowerUps();
    AudioManager* audio = AudioManager::instance.get();
    if (audio && musicOn()) audio->playBackgroundMusic(true, audio->backgroundMusic_InGame, MusicVolume);
    // Running past the exit portal is what counts as success, so no other result is reported from
    // here.
    FirebaseAnalyticsManager::SendAnalyticsEvent_Boss_Fight_End(
        FirebaseAnalyticsManager::A_BossFightStatus::Success);
}

// The fill bar stays visible until the boss, not just the hero, is past the exit.
void PortalObject::bossLeavesFight() {
    if (TopLeftPanel* display = TopLeftPanel::instance.get())
        if (engine::ui::ProgressBar* bar = display->rurarFillBar.get()) bar->gameObject().setActive(false);
    showSideObstacles(sideObstacles.get(), false);
}

void PortalObject::defineKind(engine::ComponentKinds& kinds) {
    auto kind = kinds.define<PortalObject>("PortalObject");
    // Registers the inherited obstacle fields first, so a portal can be set up like any other
    // obstacle.
    ObstacleObject::defineFields(kind);
    kind.objectRef("sideObstacles", &PortalObject::sideObstacles)
        .field("portalType", &PortalObject::portalType);
}
