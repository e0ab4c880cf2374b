/*
 * Runs the hero's timed power-ups in two slots, an ordinary and a special one, each with its own
 * timer routine. activatePowerUp fills the ordinary slot and starts runPowerUp, which waits and
 * then ends through deactivatePowerUp. ActivateSpecialPowerUp first ends the ordinary power-up,
 * then fills the special slot and usually puts a matching ordinary kind beside it. The routines
 * read kind and duration from the shared slot fields, so these must be set before a routine
 * starts. A pause stops the ordinary timer and keeps the time left, while the special timer counts
 * frames itself and skips the paused ones.
 */
#include "runner/PowerUps/PowerUpManager.h"

#include <cmath>

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "core/Data/PowerUpDataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Shader.h"
#include "runner/Boss/AIBrain.h"
#include "runner/LittleSolvaniManager.h"
#include "runner/Player/PlayerController.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "store/UpgradeData.h"
#include "ui/GUIManager.h"
#include "ui/InGameRightPanel.h"
#include "ui/Panel/TopLeftPanel.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

namespace {

// Routines are started and stopped by these names, so the start and the stop of one timer must use
// the same constant. The closing blink has its own name so that stopping a timer does not cut it
// short.
constexpr const char* TimerRoutine = "runPowerUp";
constexpr const char* SpecialTimerRoutine = "RunSpecialPowerUp";
constexpr const char* BlinkOutRoutine = "PowerupOverAction";
// After a flight's duration the hero glides down this long before the closing blink.
constexpr float LandingTime = 2.5f;
constexpr float HoverBoardDuration = 12;
constexpr float MegaCoinDuration = 1;

TopLeftPanel* display() {
    return TopLeftPanel::instance.get();
}

void showIcon(const char* sprite, float duration) {
    if (TopLeftPanel* d = display()) d->Active_Powerup(sprite, duration);
}

void clearIcon() {
    if (TopLeftPanel* d = display()) d->ispowerupActive = false;
}

// The consumable buttons come back on the screen manager's panel, shown or not.
void showButtons() {
    if (InGameRightPanel* right = InGameRightPanel::OfScreenManager()) right->enablePowerUps();
}

void hideButtons() {
    if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->DisableAll();
}

// The icon of an ordinary power-up on the top-left display; none for the revive and the mega coin.
const char* iconOf(PowerUpTypes type) {
    switch (type) {
    case PowerUpTypes::DoubleCoin:
        return "shop_double coin";
    case PowerUpTypes::CoinMagnet:
        return "shop_coinmagnet";
    case PowerUpTypes::Invincibility:
        return "shop_shield";
    case PowerUpTypes::SpeedIncrease:
        return "shop_speedboost";
    case PowerUpTypes::HeadStart:
        return "shop_headstart";
    case PowerUpTypes::MegaHeadStart:
        return "shop_megaheadstart";
    case PowerUpTypes::Revive:
    case PowerUpTypes::MegaCoin:
        return nullptr;
    case PowerUpTypes::JetPack:
        return "Shop_Jepack";
    case PowerUpTypes::HoverBoard:
        return "Hoverboard";
    default:
        return "shop_headstart";
    }
}

// Forward power-ups lengthen the hero's collider and send the boss far when they end.
bool isForwardPowerUp(PowerUpTypes type) {
    return type == PowerUpTypes::Invincibility || type == PowerUpTypes::SpeedIncrease ||
           type == PowerUpTypes::HeadStart || type == PowerUpTypes::MegaHeadStart;
}

// Seconds of an upgradable power-up at its cached level; 0 without the table.
float upgradeDuration(int row, bool rereadLevel) {
    UpgradeData* table = UpgradeData::instance.get();
    // A missing table or a row outside it gives 0 seconds, which leaves only the character bonus,
    // if the kind has one.
    if (!table || row < 0 || row >= static_cast<int>(table->upgradeDataItem.size())) return 0;
    UpgradeDataItem& item = table->upgradeDataItem[static_cast<size_t>(row)];
    // The level has to be read again before getDuration, because the duration follows from the
    // level the item holds.
    if (rereadLevel) item.SetCurrentUpgradeLevel();
    return static_cast<float>(item.getDuration());
}

} // namespace

void PowerUpManager::awake() {
    instance = this;
}

void PowerUpManager::start() {
    gameManager = GameManager::instance;
    dataManager = DataManager::instance;
    if (GameManager* gm = gameManager.get()) {
        pauseToken_ = gm->onPauseGame.Add([this](bool paused) { gamePaused(paused); });
        pauseOwner_ = gm;
    }
    activePowerUp = PowerUpTypes::None;
    m_pauseCheck = true;
    activePowerUpData = CoroutineData(0, 0);
    activeSpecialPowerUpData = CoroutineData(0, 0);
    // Seconds before the end of a special head start at which the obstacles return. A sqrHorizon
    // of 40000 gives a horizon of 200, so 200 / 100 - 0.1 = 1.9 s.
    if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
        respawnOriginalOffset = std::sqrt(generator->sqrHorizon) / 100 - 0.1f;
}

void PowerUpManager::onDestroy() {
    // The token belongs to the list of the manager it was added to, so the removal goes through
    // pauseOwner_ and not through whichever manager is current now.
    if (GameManager* gm = pauseOwner_.get()) gm->onPauseGame.Remove(pauseToken_);
    if (instance == this) instance.reset();
}

PlayerController* PowerUpManager::hero() const {
    return PlayerController::instance.get();
}

// Falls back to the current instance when the handle taken in start is empty, for example when the
// manager did not exist yet at that time.
GameManager* PowerUpManager::game() const {
    if (GameManager* gm = gameManager.get()) return gm;
    return GameManager::instance.get();
}

DataManager* PowerUpManager::data() const {
    if (DataManager* d = dataManager.get()) return d;
    return DataManager::instance.get();
}

// Without a hero the blink is taken as 2 seconds, so the timers still have a length to work with.
float PowerUpManager::blinkTime() const {
    const PlayerController* p = hero();
    return p ? p->Blink_Time : 2;
}

// ---- the ordinary slot ----------------------------------------------------------------------------

float PowerUpManager::ordinaryDuration(PowerUpTypes type) {
    // Picks the length in seconds by kind: the upgrade table, plus a character bonus for magnet,
    // shield and speed boost, or a fixed or configured value. With an upgrade duration of 10 and a
    // bonus of 2 the magnet lasts 12.
    DataManager* d = data();
    const auto bonus = [d](PowerUpDataManager::eRewardType kind) {
        // Without a data manager the bonus is 0; without a character line it is looked up for
        // SOLVANI.
        if (!d) return 0.0f;
        const LittleSolvaniManager* line = LittleSolvaniManager::Instance();
        const auto character = line ? line->currentcharacter() : LittleSolvaniManager::Character::SOLVANI;
        return static_cast<float>(d->GetExtraRewardInfo(character, kind));
    };
    switch (type) {
    case PowerUpTypes::DoubleCoin:
        return upgradeDuration(UpgradeData::UpgradeRowOf(type), false);
    case PowerUpTypes::CoinMagnet:
        return upgradeDuration(UpgradeData::UpgradeRowOf(type), false) +
               bonus(PowerUpDataManager::eRewardType::COIN_MAGNET);
    case PowerUpTypes::Invincibility:
        return upgradeDuration(UpgradeData::UpgradeRowOf(type), false) +
               bonus(PowerUpDataManager::eRewardType::SHIELD);
    case PowerUpTypes::SpeedIncrease:
        return upgradeDuration(UpgradeData::UpgradeRowOf(type), false) +
               bonus(PowerUpDataManager::eRewardType::SPEEDBOOST);
    case PowerUpTypes::HeadStart:
        return headStartDuration;
    case PowerUpTypes::MegaHeadStart:
        return megaHeadStartDuration;
    case PowerUpTypes::Revive:
        return revivePowerUpDuration;
    case PowerUpTypes::MegaCoin:
        return MegaCoinDuration;
    case PowerUpTypes::JetPack:
        // Only the jet pack has its level read again here; the other upgradable kinds use the
        // level the table already holds.
        return upgradeDuration(UpgradeData::UpgradeRowOf(type), true);
    case PowerUpTypes::HoverBoard:
        return HoverBoardDuration;
    case PowerUpTypes::Dovuv: {
        const GameManager* gm = game();
        return gm ? gm->festivalsConfig.data.dovuvData.flyDuration : DovuvPowerUpData{}.flyDuration;
    }
    // Kinds without a case of their own take their length from the save data, or 16 seconds when
    // there is no data manager.
    default:
        return d ? d->getPowerUpLength(type) : 16;
    }
}

void PowerUpManager::activatePowerUp(PowerUpTypes type) {
    // Set before anything else because runPowerUp takes the kind from this field, not from an
    // argument.
    activePowerUp = type;
    m_pauseCheck = true;
    PlayerController* p = hero();
    // Clears the jump and slide flags so that neither state is carried into the flight.
    const auto takeOff = [p] {
        if (!p) return;
        p->isJumping = false;
        p->isSliding = false;
    };
    // The flights behave the same whether or not a special power-up runs.
    if (type == PowerUpTypes::JetPack) {
        activePowerUpData.duration = ordinaryDuration(type);
        showIcon(iconOf(type), activePowerUpData.duration);
        AudioManager::PlayEffect(SoundEffects::NanMagnet);
        if (p) p->ActivateSolvaniWings(true);
        takeOff();
    } else if (type == PowerUpTypes::Dovuv) {
        activePowerUpData.duration = ordinaryDuration(type);
        if (TopLeftPanel* d = display()) d->ActivateDovuvPowerup();
        AudioManager::PlayEffect(SoundEffects::NanMagnet);
        if (p) {
            p->ShowTransition();
            p->EnableDisablePlayer(false);
            p->ActivateSolvaniFlightMode(true);
        }
        takeOff();
        const DataManager* d = data();
        AudioManager* audio = AudioManager::instance.get();
        if (audio && d && d->getMusicState())
            audio->playBackgroundMusic(true, audio->solvaniFlightMode, AudioManager::MusicVolume);
    } else {
        const bool underSpecial = activeSpecialPowerUp != SpecialPowerUpTypes::None;
        // Under a special power-up the ordinary one lasts as long as the special one, a revive aside.
        activePowerUpData.duration = !underSpecial                  ? ordinaryDuration(type)
                                     : type == PowerUpTypes::Revive ? revivePowerUpDuration
                                                                    : activeSpecialPowerUpData.duration;
        // The top-left display is left alone while a special power-up runs, and kinds without an
        // icon leave it unchanged too.
        if (!underSpecial)
            if (const char* icon = iconOf(type)) showIcon(icon, activePowerUpData.duration);
        switch (type) {
        case PowerUpTypes::DoubleCoin:
            AudioManager::PlayEffect(SoundEffects::DoubleNan);
            break;
        case PowerUpTypes::MegaCoin:
            if (!underSpecial) AudioManager::PlayEffect(SoundEffects::NanMagnet);
            break;
        case PowerUpTypes::CoinMagnet:
            AudioManager::PlayEffect(SoundEffects::NanMagnet);
            break;
        case PowerUpTypes::Invincibility:
            AudioManager::PlayEffect(SoundEffects::Shield);
            break;
        case PowerUpTypes::SpeedIncrease:
        case PowerUpTypes::HeadStart:
        case PowerUpTypes::MegaHeadStart:
            AudioManager::PlayEffect(SoundEffects::SpeedBoost);
            break;
        case PowerUpTypes::Revive:
            AudioManager::PlayEffect(SoundEffects::ReviveUsed);
            break;
        case PowerUpTypes::HoverBoard:
            if (!underSpecial && p) p->ActivateHoverBoard(true);
            break;
        default:
            break;
        }
    }
    // Comes last because the routine copies duration and kind as it begins. For an ordinary kind
    // under a special power-up it returns at once, and the special power-up's end clears the slot.
    startRoutine(TimerRoutine, runPowerUp());
}

// Fills the slot by distance instead of time: the target distance and the hero's total so far are
// stored and no timer is started, so the slot stays taken until another call ends it.
void PowerUpManager::activatePowerUpHeadStart(PowerUpTypes type, int distance) {
    activePowerUp = type;
    activePowerUpData_distance = distance;
    PlayerController* p = hero();
    startDistance = p ? p->totalMoveDistance : 0;
    if (p) p->UpdateColliderWhenPowerupActivated();
}

// Counterpart of activatePowerUpHeadStart. It has no timer to stop and, unlike endPowerUp, starts
// no blink and does not send the boss away.
void PowerUpManager::deactivatePowerUpHeadStart() {
    if (activePowerUp == PowerUpTypes::None) return;
    const PowerUpTypes type = activePowerUp;
    if (GameManager* gm = game()) gm->activatePowerUp(type, false);
    activePowerUp = PowerUpTypes::None;
    activePowerUpData.duration = 0;
    if (PlayerController* p = hero()) p->ResetColliderWhenPowerupDeactivated();
}

engine::Routine PowerUpManager::runPowerUp() {
    // Kind, duration and blink are copied before the first wait, so later changes to the fields do
    // not alter a run already under way.
    const float duration = activePowerUpData.duration;
    const float blink = blinkTime();
    const PowerUpTypes type = activePowerUp;
    const bool underSpecial = activeSpecialPowerUp != SpecialPowerUpTypes::None;
    // Under a special power-up only the flights keep a timer of their own.
    if (underSpecial && type != PowerUpTypes::JetPack && type != PowerUpTypes::Dovuv) co_return;
    m_pauseCheck = true;
    // A pause works out the time left from this moment, so each restart has to stamp it again.
    activePowerUpData.startTime = engine::Time::time();

    switch (type) {
    case PowerUpTypes::Invincibility:
    case PowerUpTypes::SpeedIncrease:
    case PowerUpTypes::HeadStart:
    case PowerUpTypes::MegaHeadStart:
    case PowerUpTypes::Revive:
        // The blink falls inside the duration. With 10 s and a blink of 2 s the first wait is 8.1
        // s, the second 2 s, and the power-up ends at about 10.1 s.
        co_await engine::waitSeconds(duration - blink + 0.1f);
        if (PlayerController* p = hero(); p && !p->blinkPlayer) p->ActivatePlayerBlink();
        co_await engine::waitSeconds(blink);
        // emptySlot stops this very routine by name, so the call has to be the last step; work
        // placed after it could be lost.
        deactivatePowerUp();
        co_return;
    // Both flights leave the switch with break and go on to the closing phase, which adds to the
    // duration: 10 s of flight, 2.5 s of landing and a 2 s blink make 14.5 s.
    case PowerUpTypes::JetPack:
        co_await engine::waitSeconds(duration);
        if (GameManager* gm = game()) gm->ClearFrontObstacles();
        if (PlayerController* p = hero()) p->ActivateSolvaniWings(false);
        break;
    case PowerUpTypes::HoverBoard:
        co_await engine::waitSeconds(duration);
        if (PlayerController* p = hero()) p->ActivateHoverBoard(false);
        deactivatePowerUp();
        co_return;
    case PowerUpTypes::Dovuv:
        co_await engine::waitSeconds(duration);
        // The way ahead is cleared before the hero comes down, so that the landing does not end in
        // an obstacle.
        if (GameManager* gm = game()) gm->ClearFrontObstacles();
        if (!underSpecial)
            if (PlayerController* p = hero()) p->ShowTransition();
        landingSteps();
        break;
    default:
        co_await engine::waitSeconds(duration);
        deactivatePowerUp();
        co_return;
    }

    // The flights' closing phase.
    co_await engine::waitSeconds(LandingTime);
    // The hero may already be blinking for another reason, and the blink is not started a second
    // time.
    if (PlayerController* p = hero(); p && !p->blinkPlayer) p->ActivatePlayerBlink();
    clearIcon();
    co_await engine::waitSeconds(blink);
    if (engine::Shader::globalMaximumLOD() > 300)
        if (PlayerController* p = hero()) p->ActivateBlobShadow(true);
    showButtons();
    deactivatePowerUp();
}

// Undoes what activatePowerUp did for the Dovuv flight: the hero is shown again, the display
// returns to normal and flight mode goes off. Both the timer and endOrdinaryForSpecial use it, so
// an early end lands the same way.
void PowerUpManager::landingSteps() {
    PlayerController* p = hero();
    if (p) p->EnableDisablePlayer(true);
    if (TopLeftPanel* d = display()) {
        d->ResetToTarget();
        if (engine::GameObject* holder = d->fillHolder.get()) holder->setActive(true);
    }
    if (p) p->ActivateSolvaniFlightMode(false);
}

// Closing blink after a power-up has ended. It runs as a separate routine because the slot is
// emptied, and its timer stopped, while the blink is still going on.
engine::Routine PowerUpManager::PowerupOverAction() {
    const float blink = blinkTime();
    if (PlayerController* p = hero()) p->ActivatePlayerBlink();
    showButtons();
    co_await engine::waitSeconds(blink);
    if (PlayerController* p = hero()) p->DeActivatePlayerBlink(1);
}

// The end steps every way out of the ordinary slot shares: the magnet's extras off, the timer
// stopped, the controller told, the slot emptied.
void PowerUpManager::emptySlot(PowerUpTypes type) {
    GameManager* gm = game();
    // The magnet also has a flag and a bird object on the game manager; without this step both
    // would outlast the power-up.
    if (type == PowerUpTypes::CoinMagnet && gm) {
        gm->isCoinMagnetActivated = false;
        if (engine::GameObject* bird = gm->movingPigeon.get()) bird->setActive(false);
    }
    clearIcon();
    stopRoutine(TimerRoutine);
    if (gm) gm->activatePowerUp(type, false);
    activePowerUp = PowerUpTypes::None;
    activePowerUpData.duration = 0;
}

void PowerUpManager::deactivatePowerUp() {
    endPowerUp(true);
}

// Common end for a timer that has run out and for a special power-up taking over. blinkOut chooses
// between a closing blink, which also brings the buttons back, and switching the blink off at
// once.
void PowerUpManager::endPowerUp(bool blinkOut) {
    const PowerUpTypes type = activePowerUp;
    // An empty slot makes the call do nothing, so ending twice does not tell the boss or the
    // controller again.
    if (type == PowerUpTypes::None) return;
    GameManager* gm = game();
    PlayerController* p = hero();
    if (isForwardPowerUp(type)) {
        if (gm)
            if (AIBrain* enemy = gm->enemy.get()) enemy->RunFar();
        if (blinkOut)
            startRoutine(BlinkOutRoutine, PowerupOverAction());
        else if (p)
            p->DeActivatePlayerBlink(1);
        if (p) p->ResetColliderWhenPowerupDeactivated();
    } else if (p) {
        p->DeActivatePlayerBlink(1);
    }
    // The magnet brings the buttons back even in a boss fight; revive and double coin do so only
    // outside one. Forward kinds are not listed because PowerupOverAction handles their buttons.
    const bool bossFight = gm && gm->isBossFightActive;
    if (type == PowerUpTypes::CoinMagnet ||
        (!bossFight && (type == PowerUpTypes::Revive || type == PowerUpTypes::DoubleCoin)))
        showButtons();
    emptySlot(type);
}

// Abrupt end: the blink is switched off at once, the boss is not sent away and the buttons are
// hidden instead of brought back. The buttons are hidden even when the slot is empty.
void PowerUpManager::StopPowerUps() {
    const PowerUpTypes type = activePowerUp;
    hideButtons();
    PlayerController* p = hero();
    if (isForwardPowerUp(type) && p) p->ResetColliderWhenPowerupDeactivated();
    if (type == PowerUpTypes::None) return;
    if (p) p->DeActivatePlayerBlink(1);
    emptySlot(type);
}

// Each slot is stopped only if it is taken, while the right panel's items are switched off in
// either case.
void PowerUpManager::reset() {
    if (activePowerUp != PowerUpTypes::None) {
        stopRoutine(TimerRoutine);
        StopPowerUps();
    }
    if (activeSpecialPowerUp != SpecialPowerUpTypes::None) {
        stopRoutine(SpecialTimerRoutine);
        StopSpecialPowerUps();
    }
    if (GUIManager* gui = GUIManager::instance.get()) gui->DisableInGameRightPanelItems();
}

// m_pauseCheck is true while the timer may run and false while it is held. A 10 s power-up paused
// after 4 s keeps 6 s, and resuming starts runPowerUp afresh with those 6.
void PowerUpManager::gamePaused(bool paused) {
    if (activePowerUp == PowerUpTypes::None) return;
    if (paused) {
        // A second pause in a row must not take the elapsed time off again.
        if (!m_pauseCheck) return;
        stopRoutine(TimerRoutine);
        activePowerUpData.calcuateNewDuration();
        m_pauseCheck = false;
    } else if (!m_pauseCheck) {
        // The routine begins from its top with the shortened duration and sets m_pauseCheck back
        // to true when it gets to its timer.
        startRoutine(TimerRoutine, runPowerUp());
    }
}

// ---- the special slot -----------------------------------------------------------------------------

bool PowerUpManager::holdsSpecialHeadStart() const {
    // Both slots have to agree, since ActivateSpecialPowerUp sets a special head start and its
    // ordinary counterpart as a pair.
    return (activeSpecialPowerUp == SpecialPowerUpTypes::HeadStart &&
            activePowerUp == PowerUpTypes::HeadStart) ||
           (activeSpecialPowerUp == SpecialPowerUpTypes::MegaHeadStart &&
            activePowerUp == PowerUpTypes::MegaHeadStart);
}

void PowerUpManager::endOrdinaryForSpecial() {
    const PowerUpTypes type = activePowerUp;
    if (type == PowerUpTypes::None) return;
    // A flight lands before the special power-up takes over: its landing otherwise lives in the
    // timer that is about to stop.
    if (type == PowerUpTypes::JetPack || type == PowerUpTypes::Dovuv) {
        if (GameManager* gm = game()) gm->ClearFrontObstacles();
        if (PlayerController* p = hero()) {
            if (type == PowerUpTypes::JetPack)
                p->ActivateSolvaniWings(false);
            else
                landingSteps();
            if (engine::Shader::globalMaximumLOD() > 300) p->ActivateBlobShadow(true);
        }
    }
    // No closing blink here: PowerupOverAction would bring back the buttons that the special
    // power-up is about to hide.
    endPowerUp(false);
}

void PowerUpManager::ActivateSpecialPowerUp(SpecialPowerUpTypes type) {
    // None starts no new power-up but runs the timer routine on the one in the slot. A hover board
    // has no wait there and so ends straight away; an empty slot is left as it is.
    if (type == SpecialPowerUpTypes::None) {
        startRoutine(SpecialTimerRoutine, RunSpecialPowerUp());
        return;
    }
    // Must come before the slots are written: the end steps read the old kind from activePowerUp,
    // which is overwritten further down.
    endOrdinaryForSpecial();
    activeSpecialPowerUp = type;
    m_pauseCheck = true;

    SpecialPowerUpManager* catalogue = SpecialPowerUpManager::instance.get();
    const SpecialPowerUps* item = catalogue ? catalogue->GetSelectedItem(type) : nullptr;
    selection = catalogue ? catalogue->GetSelectedIndex(type) : -1;
    currentLevel = item ? item->GetLevelInCatalogue() : 0;
    // Without a catalogue item the duration is 0, so a head start's counting loops are passed over
    // and it ends as soon as its routine runs.
    activeSpecialPowerUpData.duration = item ? item->GetDuration() : 0;
    if (!item) engine::Log::warning("PowerUpManager: no model of the special power-up to run");

    PlayerController* p = hero();
    if (type == SpecialPowerUpTypes::HoverBoard) {
        if (p) p->ActivateSpecialPowerUp(type, true, true);
        const PowerUpTypes linked = item ? item->linkedPowerUp : PowerUpTypes::None;
        // The linked ordinary kind is started on the hero directly and noted in the slot without a
        // timer; DeactivateSpecialPowerUp later switches it off together with the board.
        if (linked != PowerUpTypes::None) {
            if (p) p->activatePowerUp(linked, true);
            activePowerUp = linked;
        }
        if (InGameRightPanel* right = InGameRightPanel::instance.get()) right->AnimateHoverBoardFill();
        hideButtons();
        AudioManager::PlayEffect(SoundEffects::NanMagnet);
        // The hover board starts no timer here and stays on until another call ends it.
        return;
    }

    const bool mega = type == SpecialPowerUpTypes::MegaHeadStart;
    const PowerUpTypes ordinary = mega ? PowerUpTypes::MegaHeadStart : PowerUpTypes::HeadStart;
    showIcon(mega ? "Megaheadstart" : "Headstart", activeSpecialPowerUpData.duration);
    // The head start's boost has always been started twice.
    AudioManager::PlayEffect(SoundEffects::SpeedBoost);
    AudioManager::PlayEffect(SoundEffects::SpeedBoost);
    activePowerUp = ordinary;
    if (p) {
        p->ActivateSpecialPowerUp(type, true, true);
        p->activatePowerUp(ordinary, true);
    }
    // The obstacles are off for most of the head start; RunSpecialPowerUp turns them on again
    // shortly before its end.
    if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
        generator->EnableAllObstacles(false);
    hideButtons();
    startRoutine(SpecialTimerRoutine, RunSpecialPowerUp());
}

engine::Routine PowerUpManager::RunSpecialPowerUp() {
    m_pauseCheck = true;
    activeSpecialPowerUpData.startTime = engine::Time::time();
    const SpecialPowerUpTypes type = activeSpecialPowerUp;
    if (type == SpecialPowerUpTypes::HeadStart || type == SpecialPowerUpTypes::MegaHeadStart) {
        const float duration = activeSpecialPowerUpData.duration;
        // Time is added up frame by frame instead of in one long wait, so frames spent in a pause
        // add nothing and the head start resumes where it was.
        float counter = 0;
        const auto count = [this, &counter] {
            const GameManager* gm = game();
            if (!gm || !gm->_gamePaused) counter += engine::Time::deltaTime();
        };
        // With 10 s and an offset of 1.9 s the obstacles return after 8.1 s, which gives them the
        // last 1.9 s to be in place before the head start ends.
        while (counter < duration - respawnOriginalOffset) {
            count();
            co_await engine::nextFrame();
        }
        if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
            generator->EnableAllObstacles(true);
        while (counter < duration) {
            count();
            co_await engine::nextFrame();
        }
    }
    DeactivateSpecialPowerUp();
}

// Regular end of the special slot, which also clears the ordinary kind stored beside it. Only the
// hover board gets the closing blink here, and an empty slot makes the call do nothing.
void PowerUpManager::DeactivateSpecialPowerUp() {
    const SpecialPowerUpTypes type = activeSpecialPowerUp;
    if (type == SpecialPowerUpTypes::None) return;
    if (type == SpecialPowerUpTypes::HoverBoard) startRoutine(BlinkOutRoutine, PowerupOverAction());
    PlayerController* p = hero();
    if (p) p->ResetColliderWhenPowerupDeactivated();
    showButtons();
    clearIcon();
    stopRoutine(SpecialTimerRoutine);
    // The hero is told before the slots are cleared, because the ordinary kind to switch off is
    // read from activePowerUp.
    if (p) {
        p->ActivateSpecialPowerUp(type, false, true);
        p->activatePowerUp(activePowerUp, false);
    }
    activeSpecialPowerUp = SpecialPowerUpTypes::None;
    activePowerUp = PowerUpTypes::None;
    activeSpecialPowerUpData.duration = 0;
    activePowerUpData.duration = 0;
    // Needed when the end comes before the routine has reached its own switch-on; after that it
    // only repeats it.
    if (InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get())
        generator->EnableAllObstacles(true);
}

// Abrupt counterpart of DeactivateSpecialPowerUp, used by reset: no closing blink is started, the
// buttons are not brought back, and the hero gets false as the last argument.
void PowerUpManager::StopSpecialPowerUps() {
    const SpecialPowerUpTypes type = activeSpecialPowerUp;
    PlayerController* p = hero();
    if (p) p->DeActivatePlayerBlink(1);
    clearIcon();
    stopRoutine(SpecialTimerRoutine);
    if (p) {
        p->ActivateSpecialPowerUp(type, false, false);
        p->activatePowerUp(activePowerUp, false);
    }
    activeSpecialPowerUp = SpecialPowerUpTypes::None;
    activePowerUp = PowerUpTypes::None;
    activeSpecialPowerUpData.duration = 0;
    activePowerUpData.duration = 0;
}
