// The run flow controller's share during a run: the decision on an obstacle contact, the crash, coins,
// the revive offer with its countdown, and the end of the run. Every crash or fall passes through the
// offer; only a refused or timed-out offer reaches gameOver_2.
#include <cmath>

#include "ads/Analytics/VXAnalyticsManager.h"
#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "online/FacebookSDKManager.h"
#include "online/GPGSAchievement.h"
#include "online/GPGSManager.h"
#include "online/LeaderBoardManager.h"
#include "progression/MissionCompletePanel.h"
#include "progression/MissionManager.h"
#include "progression/MysteryBox.h"
#include "runner/Boss/AIBrain.h"
#include "runner/LittleSolvaniManager.h"
#include "runner/Player/CameraController.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/InputController.h"
#include "runner/Player/PlayerAnimation.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/PowerUpManager.h"
#include "ui/CoinGUICollection.h"
#include "ui/GUIManager.h"
#include "ui/InGameRightPanel.h"
#include "ui/Panel/CoinsRollingAnimation.h"
#include "ui/Panel/ScoreAnimation.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"
#include "world/InfiniteObjects/MovingObstacleObject.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

namespace {

// Volume handed to the audio manager when gameOver_2 switches back to the menu music.
constexpr float MenuMusicVolume = 0.3f;

// The two obstacle types on which a mid-air hit may count as a graze. For the other types a
// contact that is not a side hit is hard, however high the hero is.
bool jumpable(const ObstacleObject& o) {
    return o.m_obstacletype == ObstacleType::JUMP_ONLY || o.m_obstacletype == ObstacleType::JUMP_SLIDE;
}

// Without save data the music counts as on, so the menu track still plays at the end of a run.
bool musicOn(const DataManager* data) {
    return data ? data->getMusicState() : true;
}

void hideRightPanel() {
    if (InGameRightPanel* panel = InGameRightPanel::instance.get()) panel->DisableAll();
}

} // namespace

// ---- the per-frame step: the revive countdown ------------------------------------------------------

void GameManager::update() {
    // With no offer open the panel is hidden again every frame, so showing it without first
    // setting isReviveActive would not last. With an offer open, this step drains the bar and ends
    // the run on time-out.
    GUIManager* gui = guiManager.get();
    if (!isReviveActive) {
        if (gui) gui->ToggleRevivePanel(false);
        return;
    }
    // This has to come before the time-out test, or the run could end while the player is still
    // watching the video.
    if (RetryVideoHoldsCountdown()) return;
    const float elapsed = engine::Time::time() - reviveShownTime;
    const float limit = static_cast<float>(ReviveTimer);
    // With a ReviveTimer of 3, the bar reads 0.5 after 1.5 s, and the offer times out at 3 s. A
    // timer of 0 fails this test at once, so the division below never sees a zero limit.
    if (elapsed < limit) {
        if (engine::ui::ProgressBar* bar = goRevive.get()) bar->setValue(1 - elapsed / limit);
        return;
    }
    DisablePopup();
    // isReviveActive must still be true here: RemoveRevive clears it itself and does nothing if it
    // finds it false.
    RemoveRevive(Revive_GameoverType, false, {}, false);
}

// ---- obstacle contacts ---------------------------------------------------------------------------

void GameManager::obstacleCollision(engine::Handle<ObstacleObject> obstacleHandle, engine::Vector3 position) {
    // Sorts a contact into ignored, stumble or hard. A stumble costs a sideways bump and brings
    // the pursuer closer; a hard contact normally leads to gameOver. An obstacle that is already
    // gone is ignored.
    ObstacleObject* obstacle = obstacleHandle.get();
    if (!obstacle) return;
    // Recorded before the checks below, so the name also changes on contacts that a power-up or
    // god mode then ignores.
    obstacleName = obstacle->gameObject().name();
    VXAnalyticsManager::LastCollidedObstacleName = obstacleName;

    const PowerUpManager* powerUps = powerUpManager.get();
    if (powerUps) {
        // Any one of these power-ups makes the contact harmless. Revive is among them because
        // ActivatedRevive starts it, which covers the hero just after coming back.
        for (PowerUpTypes protective :
             {PowerUpTypes::Invincibility, PowerUpTypes::SpeedIncrease, PowerUpTypes::HeadStart,
              PowerUpTypes::MegaHeadStart, PowerUpTypes::Revive})
            if (powerUps->isPowerUpActive(protective)) return;
    }
    PlayerController* hero = playerController.get();
    // gameActive is false from the moment the revive offer is requested, so further contacts
    // during the death scene cannot start a second crash.
    if (godMode || !gameActive || !hero || hero->blinkPlayer) return;

    hero->obstacleCollision(obstacle->transform(), position);

    const engine::Vector3 obstaclePosition = obstacle->transform().position();
    const engine::Vector3 d = obstaclePosition - position;
    const float length = d.magnitude();
    // Unit direction from the contact point to the obstacle. It stays zero when the two
    // practically coincide, which avoids dividing by zero; n.x is negative when the obstacle lies
    // at the smaller x.
    const engine::Vector3 n = length > 0.00001f ? d / length : engine::Vector3{};
    const float dx = std::fabs(d.x);
    const float t = engine::Time::time();
    ChaseController* pursuer = chaseController.get();
    CameraController* camera = cameraController.get();

    auto bump = [&] {
        const float heroX = hero->transform().position().x;
        // The product is negative only when lerpStrafeVector.x and the obstacle lie on opposite
        // sides of the hero. With the hero at 0 and the obstacle at 2, a vector x of 2 gives 4 and
        // bumps; -2 gives -4 and the hero is left alone. A zero product, as when the vector equals
        // the hero's x, bumps too.
        if ((hero->lerpStrafeVector.x - heroX) * (obstaclePosition.x - heroX) >= 0) {
            hero->changeSlots(n.x < 0);
            if (camera) camera->shake();
        }
    };
    // The stumble; false when the hero refused it and the contact is hard after all.
    auto stumble = [&] {
        // The sound and the pursuer's approach follow only an accepted stumble; a refusal goes
        // back to the caller, which turns the contact into a hard one.
        if (!hero->stumbleOnCollision(n, obstacleName)) return false;
        AudioManager::PlayEffect(SoundEffects::Stumble);
        if (pursuer) pursuer->approach();
        return true;
    };

    bool hard = false;
    // Only a contact outside the stumble window can be forgiven. If stumbleDuration were 1, a
    // stumble at t = 10 would make a contact at 10.5 hard, while one at 11.5 would be judged
    // afresh.
    if (t - lastCollisionTime > hero->stumbleDuration) {
        // A side hit needs both a sideways distance of at least the threshold and a failed
        // CheckXBound. With the default of 0.4, a dx of 0.3 is never a side hit.
        const bool side = dx >= minRightDistanceForStumble && !obstacle->CheckXBound(position.x);
        const bool graze =
            !side && hero->isJumping && position.y > minHeightForJumpStumble && jumpable(*obstacle);
        if (side || graze) {
            if (jumpable(*obstacle) && hero->isJumping) {
                // In the air over a jumpable obstacle the z check has the last word: when it
                // holds, even a side hit or graze is hard, and no stumble window is opened.
                if (obstacle->CheckZBound(position.z)) {
                    hard = true;
                } else {
                    lastCollisionTime = t;
                    // An almost centred contact has no clear side to be pushed towards, so the
                    // hero stumbles without changing lane.
                    if (dx > 0.1f) bump();
                    hard = !stumble();
                }
            } else {
                // Only side hits arrive here, because a graze already requires a jumping hero and
                // a jumpable obstacle. The time is stored before the stumble is tried, so the
                // window opens even if the hero refuses it.
                lastCollisionTime = t;
                bump();
                hard = !stumble();
            }
        } else {
            // Neither a side hit nor a graze, so the hero met the obstacle head-on.
            hard = true;
        }
    } else {
        // Repeated contacts within the window are hard in any case; the flag only keeps them from
        // shifting the hero sideways more than once.
        if (!pushed) {
            pushed = true;
            bump();
        }
        hard = true;
    }
    // A forgiven contact ends here. Everything below, including the save data's collision count
    // and the crash sound, belongs to hard contacts.
    if (!hard) return;

    if (GUIManager* gui = guiManager.get()) gui->DisableSingleUseItems();
    hideRightPanel();
    if (DataManager* data = dataManager.get()) data->obstacleCollision();
    // The run survives a hard contact only when maxCollisions is 0 and a pursuer exists but is not
    // visible; the pursuer then closes in instead. In every other case the crash goes to gameOver
    // with the revive offer requested.
    if (hero->maxCollisions != 0 || !pursuer || pursuer->isVisible())
        gameOver(obstacle->isJump ? GameOverType::JumpObstacle : GameOverType::DuckObstacle, true,
                 obstacleHandle, true);
    else
        pursuer->approach();
    // The crash sound is drawn only when it can be heard, so a run's draws do not hang on the setting.
    if (AudioManager::SoundEffectsOn() && audioManager)
        AudioManager::PlayEffect(engine::Random::range(0, 100) > 30 ? SoundEffects::TruckCrash
                                                                    : SoundEffects::BarrigadeCrash);
}

// ---- coins ---------------------------------------------------------------------------------------

int GameManager::coinCollected() {
    // Returns only the factor and adds no coins; the overload taking a value does the adding. The
    // power-ups do not stack: Dovuv is tested first, so its festival multiplier replaces the
    // doubling.
    int multiplier = 1;
    if (const PowerUpManager* powerUps = powerUpManager.get()) {
        if (powerUps->isPowerUpActive(PowerUpTypes::Dovuv))
            multiplier = festivalsConfig.data.dovuvData.dovuvModeCoinMultiplier;
        else if (powerUps->isPowerUpActive(PowerUpTypes::DoubleCoin))
            multiplier = 2;
    }
    AudioManager::PlayEffect(SoundEffects::NanCollected);
    return multiplier;
}

// Books one value under several headings: the hero's lane, the flight or magnet power-up, the
// run's total and the missions. A value of 2 caught in the right lane with the jet pack adds 2 to
// the right coins, 2 to the wings coins and 2 to the total, so the tallies overlap and must not be
// summed.
void GameManager::coinCollected(int coinValue) {
    DataManager* data = dataManager.get();
    if (!data) return;
    if (const PlayerController* hero = playerController.get()) {
        switch (hero->getCurrentSlotPosition()) {
        case SlotPosition::Right:
            data->SetRightCoins(data->GetRightCoins() + coinValue);
            break;
        case SlotPosition::Center:
            data->SetCentreCoins(data->GetCentreCoins() + coinValue);
            break;
        case SlotPosition::Left:
            data->SetLeftCoins(data->GetLeftCoins() + coinValue);
            break;
        }
    }
    if (const PowerUpManager* powerUps = powerUpManager.get()) {
        // The jet pack is tested first, so a coin is never booked as both a wings and a magnet
        // coin.
        if (powerUps->isPowerUpActive(PowerUpTypes::JetPack))
            data->SetWingsCoins(data->GetWingsCoins() + coinValue);
        else if (powerUps->isPowerUpActive(PowerUpTypes::CoinMagnet))
            data->SetMagnetCoins(data->GetMagnetCoins() + coinValue);
    }
    data->addToCoins(coinValue);
    data->UpdateCollectedCoinsForMission(coinValue);
}

// Counts the pickup and returns its worth of 100; the run's coins are not changed here.
int GameManager::megaCoinCollected() {
    if (DataManager* data = dataManager.get()) data->IncrementTotalMegaNaansCollected();
    AudioManager::PlayEffect(SoundEffects::DoubleNan);
    return 100;
}

// ---- the crash and the revive offer ----------------------------------------------------------------

void GameManager::gameOver(GameOverType type, bool waitForFrame, engine::Handle<ObstacleObject> obstacle,
                           bool showRevive) {
    hideRightPanel();
    ObstacleObject* hit = obstacle.get();
    if (hit) LittleSolvaniManager::GameOverObstacle = hit->gameObject().name();
    // The crash is remembered because the offer outlives this call: the time-out in update ends
    // the run with this type, and ResetToRevive and sRevivePanel_Show reopen the offer from these
    // values.
    Revive_GameoverType = type;
    Revive_WaitForFrame = waitForFrame;
    Revive_obstacle = obstacle;
    bDisableControlsAfterCollision = true;
    PlayerController* hero = playerController.get();
    if (hero && powerUpManager) hero->activatePowerUp(powerUpManager->activePowerUp, false);

    // Skipped when there is no obstacle, and also when gameActive is already false. ShowRevive
    // clears that flag, so reopening the offer for the same crash does not replay the death.
    if (hit && gameActive && hero) {
        if (PlayerAnimation* animation = hero->playerAnimation.get()) {
            // The hero drops on the spot before an obstacle that is moving at this moment; a
            // standing one, or a moving type at rest, throws him backwards.
            const auto* moving = dynamic_cast<const MovingObstacleObject*>(hit);
            if (moving && moving->moving)
                animation->PlayOnSpotDeath();
            else
                animation->PlayBackwardDeath();
        }
        hero->bDeathAnimatPlaying = true;
        if (ChaseController* pursuer = chaseController.get()) pursuer->gameOver(type, hit);
    }

    // The offer takes precedence; gameOver_2 is called directly only when no offer is wanted and
    // waitForFrame is set.
    if (showRevive)
        ShowRevive(type, waitForFrame, obstacle, showRevive);
    else if (waitForFrame)
        gameOver_2(type);
}

void GameManager::ShowRevive(GameOverType, bool, engine::Handle<ObstacleObject>, bool) {
    // Stops contacts from counting during the delay and the offer. The arguments are unused, since
    // gameOver has already stored them.
    gameActive = false;
    if (GUIManager* gui = guiManager.get())
        if (engine::GameObject* button = gui->pauseButton.get()) button->setActive(false);
    // Drops an opening still waiting out its delay, so that two requests cannot both open the
    // panel and restart the countdown.
    stopRoutine(reviveCoroutine);
    reviveCoroutine = startRoutine("ShowReviveWithDelay", ShowReviveWithDelay());
}

engine::Routine GameManager::ShowReviveWithDelay() {
    // Leaves time for the death animation. On a first opening isReviveActive is still false during
    // this wait, so update keeps the panel hidden and ActivateRevive refuses.
    co_await engine::waitSeconds(revivePanelDelay);
    GUIManager* gui = guiManager.get();
    if (gui)
        if (engine::GameObject* button = gui->pauseButton.get()) button->setActive(false);
    // The traces of the crash are cleared here, along with lastCollisionTime below, so that a
    // revived hero does not start inside the old stumble window.
    pushed = false;
    if (CameraController* camera = cameraController.get()) camera->isShaking = false;
    isReviveActive = true;
    DataManager* data = dataManager.get();
    if (engine::ui::Label* have = ReviveHave.get())
        have->setText(" " + std::to_string(data ? data->GetReviveCount() : 0));
    // The previous price is passed in because RevivePrice falls back on it once its table runs
    // out.
    ReviveNeedCount = RevivePrice(ReviveUsedCount, ReviveNeedCount);
    if (engine::ui::Label* need = ReviveNeed.get()) need->setText(std::to_string(ReviveNeedCount));
    lastCollisionTime = 0;
    if (gui)
        gui->ToggleRevivePanel(true);
    else
        isReviveActive = true;
    // The countdown starts from the panel's appearance, not from the crash. No suspension lies
    // between setting isReviveActive and this line, so update cannot measure the new offer against
    // an old start time.
    reviveShownTime = engine::Time::time();
}

bool GameManager::ActivateRevive(bool _byrewardedvideo) {
    // A video's reward can arrive after the countdown has already ended the run.
    if (!isReviveActive) {
        engine::Log::info("GameManager: a revive with no offer open is not granted");
        return false;
    }
    // Only a token revive checks the balance, and missing save data counts as too few. The tokens
    // are taken later, in ActivatedRevive.
    if (!_byrewardedvideo) {
        DataManager* data = dataManager.get();
        if (!data || data->GetReviveCount() < ReviveNeedCount) {
            engine::Log::info("GameManager: too few tokens for the revive");
            return false;
        }
    }
    // Closed at once, so that the countdown cannot also end the run before the routine's first frame.
    isReviveActive = false;
    startRoutine("ActivatedRevive", ActivatedRevive(_byrewardedvideo));
    return true;
}

// Undoes the crash: the death poses go, the run flags return and the pursuer resumes its chase.
// All of it happens before the only suspension, so no frame sees a half-restored run.
engine::Routine GameManager::ActivatedRevive(bool byVideo) {
    PlayerController* hero = playerController.get();
    PlayerAnimation* animation = hero ? hero->playerAnimation.get() : nullptr;
    if (animation) {
        animation->DisableHoldOnCatch();
        animation->DisableBackwardDeath();
    }
    pauseGame(false, false, false);
    if (GUIManager* gui = guiManager.get()) gui->ToggleRevivePanel(false);
    activatePowerUp(PowerUpTypes::Revive, true);
    // A video revive costs no tokens and leaves ReviveUsedCount alone, so it does not raise the
    // next price. The amount taken is the one ShowReviveWithDelay put on the label.
    if (!byVideo) {
        if (DataManager* data = dataManager.get()) data->UpdateReviveCount(-ReviveNeedCount);
        ++ReviveUsedCount;
        ++LittleSolvaniManager::Revive_Count;
    }
    isReviveActive = false;
    bDisableControlsAfterCollision = false;
    gameActive = true;
    ChaseController* pursuer = chaseController.get();
    if (pursuer) pursuer->bGameOver = false;
    shouldPlayerRun = true;
    if (hero) {
        hero->bDeathAnimatPlaying = false;
        hero->StartIdleAnim();
        hero->SetPlayerRunAnimation();
    }
    if (pursuer) {
        pursuer->ApplyRunAnimation();
        pursuer->ResetApproachTime();
    }
    if (GUIManager* gui = guiManager.get())
        if (engine::GameObject* button = gui->pauseButton.get()) button->setActive(true);
    if (animation) animation->setRunSpeed(1, 1);
    // In a boss fight the obstacles stay and the opponent's attack timer starts over; otherwise
    // the track ahead is cleared so that the hero does not run straight into the obstacle that
    // stopped him.
    if (isBossFightActive) {
        if (AIBrain* brain = enemy.get()) brain->ResetAttackTimer();
    } else {
        ClearFrontObstacles();
    }
    // No work follows; this suspension is what makes the function a coroutine.
    co_await engine::nextFrame();
}

void GameManager::RemoveRevive(GameOverType type, bool, engine::Handle<ObstacleObject>, bool) {
    // A second refusal or time-out in the same frame finds the offer closed and cannot end the run twice.
    if (!isReviveActive) return;
    // The offer is closed and the pause released before the run is banked, so the result screen
    // does not open over the revive panel.
    if (GUIManager* gui = guiManager.get()) gui->ToggleRevivePanel(false);
    isReviveActive = false;
    pauseGame(false, false, false);
    gameOver_2(type);
}

void GameManager::ResetToRevive() {
    // An offer that is still open keeps counting during the new opening delay. Restarting its
    // clock prevents a time-out meanwhile, as long as revivePanelDelay (1 by default) is shorter
    // than ReviveTimer (3 by default).
    reviveShownTime = engine::Time::time();
    ShowRevive(Revive_GameoverType, Revive_WaitForFrame, Revive_obstacle, true);
}

void GameManager::sRevivePanel_Show() {
    GUIManager* gui = guiManager.get();
    // Acts only while the screens have isReviveUsed set, and clears it at the end, so each setting
    // of the flag reopens the offer once.
    if (!gui || !gui->isReviveUsed) return;
    gui->TogglePauseMenu(false);
    reviveShownTime = engine::Time::time();
    gameOver(Revive_GameoverType, Revive_WaitForFrame, Revive_obstacle, true);
    gui->isReviveUsed = false;
}

void GameManager::ClearReviveTimer() {
    // Ends nothing by itself: it moves the start back by the whole limit, so the next update that
    // is not held by a video takes the time-out path. An offer shown at 20 with a limit of 3 now
    // counts from 17.
    reviveShownTime -= static_cast<float>(ReviveTimer);
}

void GameManager::DisablePopup() {
    if (engine::GameObject* popup = GUIManager::PopupObject.get())
        InfiniteRunnerStarterPackUtility::ActiveRecursively(&popup->transform(), false);
    // Cleared even when there is no popup object, so the flag cannot stay set after its popup is
    // gone.
    GUIManager::ispopupOn = false;
}

// Counts 0 to 4 cost 1, 2, 4, 8 and 10 tokens, and a negative count is treated as 0. A count of 5
// returns lastPrice, which is 10 when the previous offer showed the table's last entry.
int GameManager::RevivePrice(int paid, int lastPrice) {
    static constexpr int prices[] = {1, 2, 4, 8, 10};
    if (paid < 0) paid = 0;
    return paid < 5 ? prices[paid] : lastPrice;
}

// ---- the end of the run ----------------------------------------------------------------------------

namespace {
// Starts a label's count-up by enabling its animation component; a missing label or component is
// skipped.
template <class CountUp> void enableCountUp(const engine::Handle<engine::ui::Label>& label) {
    if (engine::ui::Label* l = label.get())
        if (CountUp* count = l->gameObject().getComponent<CountUp>()) count->setEnabled(true);
}
} // namespace

// Notifies the run's systems, chooses the closing screen, then sends the scores. Each system is
// optional and skipped when its handle is empty. It has no guard of its own against a second call;
// RemoveRevive provides one for the offer.
void GameManager::gameOver_2(GameOverType type) {
    hideRightPanel();
    if (PlayerController* hero = playerController.get()) hero->gameOver(type, {}, false);
    if (InputController* input = inputController.get()) input->gameOver();
    if (CoinGUICollection* coins = coinGUICollection.get()) coins->gameOver();

    DataManager* data = dataManager.get();
    if (data) data->gameOver();
    MissionManager* missions = missionManager.get();
    if (missions) missions->gameOver();

    if (AudioManager* audio = audioManager.get(); audio && musicOn(data))
        audio->playBackgroundMusic(true, audio->backgroundMusic_Menu, MenuMusicVolume);
    if (CameraController* camera = cameraController.get()) camera->gameOver(type);

    GUIManager* gui = guiManager.get();
    // Set before a screen is shown, so anything that opening the screen triggers already sees the
    // run as over.
    runOver = true;
    if (gui) {
        // The mission screen comes first only if a mission was completed in this run and its panel
        // is enabled; otherwise the result screen opens directly.
        if (missions && missions->bAnyMissionCompletedInThisRun && MissionManager::LoadMissionCompletePanel) {
            MissionCompletePanel::_Source = MissionCompletePanel::eSourceType::INGAME;
            gui->showGUI(GUIState::MissionComplete);
        } else {
            gui->showGUI(GUIState::EndGame);
        }
    }
    if (data && (data->GetNumOfMysteryBoxCollected() > 0 || data->numOfMilestonePowerUpCollected > 0))
        MysteryBox::m_ChestSource = MysteryBox::eChestSource::INGAME_BOX;
    // Reset only after the choice of screen above has read it.
    if (missions) missions->bAnyMissionCompletedInThisRun = false;

    if (gui) {
        // The labels' objects are switched on before their count-up components are enabled.
        for (engine::Handle<engine::ui::Label>* label :
             {&gui->endGameScore, &gui->endGameCoins, &gui->endGamePremiumCoins})
            if (engine::ui::Label* l = label->get()) l->gameObject().setActive(true);
        enableCountUp<ScoreAnimation>(gui->endGameScore);
        enableCountUp<CoinsRollingAnimation>(gui->endGameCoins);
        enableCountUp<GemsRollingAnimation>(gui->endGamePremiumCoins);
    }

    // Only a new high score is posted, and only when the games service has an instance.
    if (data && data->isHighScore)
        if (GPGSManager* games = GPGSManager::Instance())
            games->PostScore(GPGSAchievement::AchievementArray[GPGSAchievement::LEADERBOARD_SLOT],
                             data->getHighScore());

    SubmitScoreAndFetchFriends();

    if (PlayerController* hero = playerController.get())
        if (PlayerAnimation* animation = hero->playerAnimation.get()) {
            animation->DisableHoldOnCatch();
            animation->setRunSpeed(1, 1);
        }
}

// With a valid login the best unsent score goes to the leaderboard, then the friends' board is fetched.
void GameManager::SubmitScoreAndFetchFriends() {
    FacebookSDKManager* facebook = FacebookSDKManager::Instance();
    LeaderBoardManager* board = LeaderBoardManager::instance.get();
    if (!facebook || !board || !facebook->IsSessionValid() || !FacebookSDKManager::isValidLogin) return;
    // The reply can arrive after either object is gone, so the callback captures handles and
    // checks them again instead of keeping raw pointers. The friends' board is requested from
    // inside it, so that request starts only once SetFacebookData reports back.
    engine::Handle<GameManager> self(this);
    engine::Handle<LeaderBoardManager> client(board);
    startRoutine(board->SetFacebookData([self, client] {
        GameManager* game = self.get();
        LeaderBoardManager* manager = client.get();
        if (game && manager) game->startRoutine(manager->GetFacebookFriendsData());
    }));
}

// ---- boss fight hand-offs and leftovers -----------------------------------------------------------

void GameManager::PlayRurarFightSequence() {
    if (CameraController* camera = cameraController.get()) camera->PlayRurarZoom();
    PlayerController* hero = playerController.get();
    if (hero) {
        // Only switched on here; nothing in this function returns the world to normal speed.
        hero->slowDownWorld = true;
        if (PlayerAnimation* animation = hero->playerAnimation.get()) animation->TriggerRurarAttackSequence();
    }
    if (InfiniteObjectGenerator* generator = infiniteObjectGenerator.get()) {
        generator->EnableAllObstacles(true);
        generator->SpawnPortalExit();
    }
}

engine::Routine GameManager::AddBossFightReward() {
    co_await engine::waitSeconds(2);
    // Looked up after the wait, so an object destroyed during those 2 s shows up as null. The
    // reward comes from the generator's helper, then the shared helper, then the default of a
    // fresh RezudazaCanvasData.
    const InfiniteObjectGenerator* generator = infiniteObjectGenerator.get();
    const LevelDesignHelper* helper = generator ? generator->levelEditorHelper.get() : nullptr;
    if (!helper) helper = LevelDesignHelper::instance.get();
    const int reward = helper ? helper->levelDesign.rezudazaCanvasData.reward : RezudazaCanvasData{}.reward;
    DataManager* data = dataManager.get();
    if (!data) data = DataManager::instance.get();
    // Goes straight to the run's coins, bypassing the lane, power-up and mission tallies of
    // coinCollected.
    if (data) data->addToCoins(reward);
}

engine::Routine GameManager::RemoveScoreMultiplier() {
    co_await engine::waitSeconds(4);
    // Sets the multiplier to 1 whatever it holds after the 4 s; no earlier value is restored.
    if (DataManager* data = dataManager.get()) data->scoreMult = 1;
}

engine::Routine GameManager::PlayClaypot_break() {
    co_await engine::waitForEndOfFrame();
    AudioManager::PlayEffect(SoundEffects::Claypot_break);
}
