#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/ui/Label.h"
#include "progression/MissionCompletePanel.h"
#include "progression/MissionManager.h"
#include "progression/MysteryBox.h"
#include "runner/Boss/EnemyProjectile.h"
#include "runner/Characters/Character.h"
#include "runner/Characters/CharacterManager.h"
#include "runner/Player/PlayerController.h"
#include "runner/Triggers/TrackTriggers.h"
#include "store/GameCostume.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteObjects/CoinObject.h"
#include "world/InfiniteObjects/Collectible.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/PortalObject.h"
#include "world/InfiniteObjects/PowerUpObject.h"

using autopilot::Kind;
using autopilot::Move;
using autopilot::Thing;

namespace {

int collectedCharacterTokens() {
    const CharacterManager* roster = CharacterManager::instance.get();
    int total = 0;
    if (roster)
        for (const Character& c : roster->CharacterInfo.CharacterInfoList) total += c.CollectedTokens();
    return total;
}
// Seconds the menu or the result screen is shown before the next run, and the revive offer before
// it is answered.
constexpr double MenuWait = 1.0;
constexpr double ReviveWait = 0.8;
// One revive offer in this many that the tokens would pay for is still declined.
constexpr int DeclineOneIn = 3;

const char* endingOf(GameOverType type) {
    switch (type) {
    case GameOverType::Wall:
        return "hit a wall";
    case GameOverType::JumpObstacle:
        return "hit an obstacle to jump";
    case GameOverType::DuckObstacle:
        return "hit an obstacle to slide under";
    case GameOverType::Pit:
        return "fell into a pit";
    case GameOverType::Quit:
        return "quit";
    }
    return "ended";
}

// What the hero has to do about an object, or false when it is nothing to him.
bool kindOf(engine::Component& object, Kind& kind) {
    if (auto* obstacle = dynamic_cast<ObstacleObject*>(&object)) {
        if (dynamic_cast<PortalObject*>(obstacle)) return false;
        // The boss's green projectiles are met, not dodged: the hero kicks them back at it.
        if (auto* projectile = dynamic_cast<EnemyProjectile*>(obstacle);
            projectile && projectile->projectileType == EnemyAttackTypes::Green) {
            kind = Kind::Pickup;
            return true;
        }
        const std::string& name = obstacle->gameObject().name();
        if (ObstacleObject::IsLetterObject(name)) {
            kind = Kind::Pickup;
            return true;
        }
        // The ramp is run up and the box breaks; neither stops the hero.
        if (!obstacle->collidesWithPlayer() || name == "TruckSlantedPlatform") return false;
        switch (obstacle->m_obstacletype) {
        case ObstacleType::MUST_AVOID:
            kind = Kind::Wall;
            return true;
        case ObstacleType::JUMP_ONLY:
            kind = Kind::Low;
            return true;
        case ObstacleType::SLIDE_ONLY:
            kind = Kind::High;
            return true;
        case ObstacleType::JUMP_SLIDE:
            kind = Kind::LowOrHigh;
            return true;
        case ObstacleType::NONE:
            return false;
        }
        return false;
    }
    if (dynamic_cast<CoinObject*>(&object)) {
        kind = Kind::Coin;
        return true;
    }
    if (dynamic_cast<PowerUpObject*>(&object)) {
        kind = Kind::PowerUp;
        return true;
    }
    if (dynamic_cast<Collectible*>(&object) || dynamic_cast<FestivalItem*>(&object) ||
        dynamic_cast<DailyChallengeLetter*>(&object)) {
        kind = Kind::Pickup;
        return true;
    }
    return false;
}

engine::Vector3 flat(engine::Vector3 v) {
    v.y = 0;
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    return length > 1e-5f ? engine::Vector3{v.x / length, 0, v.z / length} : engine::Vector3{0, 0, 1};
}

float dot(engine::Vector3 a, engine::Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Components of a kind on an active object and its active children, depth-first, as the engine's
// own search goes, without building a list.
template <class T, class Visit> void forEachInChildren(const engine::GameObject& object, Visit&& visit) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components())
        if (auto* t = dynamic_cast<T*>(component.get()); t && !component->isBeingDestroyed()) visit(*t);
    for (const engine::Transform* child : object.transform().children())
        forEachInChildren<T>(child->gameObject(), visit);
}

// The stretch along `forward` that the object's colliders cover, from `origin`; its position alone
// when it has none.
void depthOf(const engine::GameObject& object, engine::Vector3 origin, engine::Vector3 forward, float& nearZ,
             float& farZ) {
    nearZ = farZ = dot(object.transform().position() - origin, forward);
    bool first = true;
    forEachInChildren<engine::Collider>(object, [&](const engine::Collider& collider) {
        if (!collider.isLive()) return;
        const engine::Bounds b = collider.bounds();
        const float centre = dot(b.center - origin, forward);
        const float half = std::fabs(forward.x) * b.extents.x + std::fabs(forward.z) * b.extents.z;
        if (first || centre - half < nearZ) nearZ = centre - half;
        if (first || centre + half > farZ) farZ = centre + half;
        first = false;
    });
}
} // namespace

void SwipeSource::swipe(engine::Vector2 from, engine::Vector2 to, int frames) {
    from_ = last_ = from;
    to_ = to;
    frames_ = std::max(frames, 2);
    next_ = 0;
}

void SwipeSource::poll(engine::InputFrame& frame) {
    if (empty()) return;
    const int i = next_++;
    const float t = static_cast<float>(i) / static_cast<float>(frames_ - 1);
    const engine::Vector2 at = from_ + (to_ - from_) * t;
    const engine::TouchPhase phase = i == 0             ? engine::TouchPhase::Began
                                     : i == frames_ - 1 ? engine::TouchPhase::Ended
                                                        : engine::TouchPhase::Moved;
    frame.touches.push_back(engine::Touch{0, phase, at, at - last_});
    last_ = at;
}

Autopilot::Autopilot(engine::Runtime& rt, uint64_t seed, FILE* out)
    : rt_(rt), out_(out), touches_(std::make_shared<SwipeSource>()), random_(seed) {
    rt_.input().setSource(touches_);
}

autopilot::Hero Autopilot::heroView() const {
    autopilot::Hero view;
    const PlayerController* hero = PlayerController::instance.get();
    if (!hero) return view;
    view.lane = static_cast<int>(hero->currentSlotPosition);
    // The hero keeps the frame's distance; the speed is that over the frame time.
    const float frame = engine::Time::deltaTime();
    view.speed = frame > 0 ? hero->forwardSpeed / frame : 0;
    view.inAir = hero->inAir();
    view.sliding = hero->isSlideGoingOn();
    return view;
}

void Autopilot::readTrack(std::vector<Thing>& things) const {
    things.clear();
    const PlayerController* hero = PlayerController::instance.get();
    const InfiniteObjectGenerator* generator = InfiniteObjectGenerator::instance.get();
    if (!hero || !generator) return;
    const engine::Vector3 origin = hero->transform().position();
    const engine::Vector3 forward = flat(hero->transform().forward());
    const engine::Vector3 right{forward.z, 0, -forward.x};
    const float slot = generator->slotDistance > 0 ? generator->slotDistance : 2.5f;
    const PlatformObject* heroPlatform = hero->platformObject.get();
    // Lanes are measured from the centre line of the platform the object stands on.
    auto add = [&](const engine::GameObject& shown, Kind kind, const PlatformObject* platform) {
        Thing thing;
        thing.kind = kind;
        depthOf(shown, origin, forward, thing.nearZ, thing.farZ);
        if (thing.farZ < -5 || thing.nearZ > 80) return;
        const engine::Vector3 at = shown.transform().position();
        const float across =
            platform ? dot(at - platform->transform().position(), right)
                     : dot(at - origin, right) + static_cast<float>(hero->currentSlotPosition) * slot;
        const float lane = std::round(across / slot);
        if (lane < -1 || lane > 1) return;
        thing.lane = static_cast<int>(lane);
        thing.id = &shown;
        things.push_back(thing);
    };
    for (const engine::Handle<CollidableObject>& handle : generator->collidableList) {
        CollidableObject* object = handle.get();
        if (!object || !object->isActive() || !object->gameObject().activeInHierarchy()) continue;
        const PlatformObject* platform = object->platformParent ? object->platformParent.get() : heroPlatform;
        Kind kind{};
        if (kindOf(*object, kind)) {
            add(object->gameObject(), kind, platform);
            continue;
        }
        // A coin group: each coin still there counts where it stands.
        if (object->getObjectType() == ObjectType::Coin)
            forEachInChildren<CoinObject>(object->gameObject(), [&](const CoinObject& coin) {
                add(coin.gameObject(), Kind::Coin, platform);
            });
    }
    // The boss's throws come from their own pool, not the track's list.
    for (EnemyProjectile* projectile : EnemyProjectile::All()) {
        if (projectile->isBeingDestroyed() || !projectile->gameObject().activeInHierarchy() ||
            !projectile->isActive())
            continue;
        Kind kind{};
        if (kindOf(*projectile, kind)) add(projectile->gameObject(), kind, nullptr);
    }
    for (DeathTrigger* pit : DeathTrigger::All()) {
        if (pit->isBeingDestroyed() || !pit->gameObject().activeInHierarchy()) continue;
        Thing thing;
        thing.kind = Kind::Pit;
        depthOf(pit->gameObject(), origin, forward, thing.nearZ, thing.farZ);
        if (thing.farZ < -5 || thing.nearZ > 80) continue;
        thing.id = pit;
        things.push_back(thing);
    }
}

void Autopilot::swipe(Move move) {
    const float w = static_cast<float>(engine::Screen::width() > 0 ? engine::Screen::width() : 1080);
    const float h = static_cast<float>(engine::Screen::height() > 0 ? engine::Screen::height() : 1920);
    const engine::Vector2 centre{w / 2, h / 2};
    engine::Vector2 delta{};
    switch (move) {
    case Move::Left:
        delta = {-0.2f * w, 0};
        break;
    case Move::Right:
        delta = {0.2f * w, 0};
        break;
    case Move::Jump:
        delta = {0, 0.15f * h};
        break;
    case Move::Slide:
        delta = {0, -0.15f * h};
        break;
    case Move::None:
        return;
    }
    touches_->swipe(centre, centre + delta, 3);
}

const GameCostume* Autopilot::heroCostume() {
    const GameManager* game = GameManager::instance.get();
    const engine::GameObject* hero = game ? game->character.get() : nullptr;
    return hero ? hero->getComponent<GameCostume>() : nullptr;
}

void Autopilot::startRun(double seconds) {
    GameManager* game = GameManager::instance.get();
    GUIManager* gui = GUIManager::instance.get();
    ++runs_;
    current_ = RunRecord{};
    current_.number = runs_;
    current_.tokensAtStart = collectedCharacterTokens();
    inRun_ = true;
    const GameCostume* costume = heroCostume();
    dressingsAtStart_ = costume ? costume->timesDressed : 0;
    outfitLogged_ = false;
    overlooked_.clear();
    // From the menu Play (the button of click type 12) is pressed and the cut-scene plays; from the
    // result screen its Restart is pressed as a player would. Without the button it waits, as a
    // player would, and tries again later.
    const bool fromMenu = gui->guiState == GUIState::MainMenu;
    std::fprintf(out_, "t=%6.2fs run %d starts%s%s\n", seconds, runs_,
                 fromMenu ? " through the cut-scene" : "", game->showTutorial ? " (tutorial)" : "");
    const engine::ui::PressResult pressed =
        GUIClickEventReceiver::Press(fromMenu ? ClickType::PlaceholderTutorial : ClickType::Restart);
    if (pressed != engine::ui::PressResult::Pressed) {
        std::fprintf(out_, "t=%6.2fs cannot press %s (%s): waits\n", seconds, fromMenu ? "Play" : "Restart",
                     engine::ui::toString(pressed));
        --runs_;
        inRun_ = false;
        return;
    }
    if (!fromMenu) ++resultScreensLeft_;
    nextDecision_ = seconds;
}

void Autopilot::watchFight(double seconds) {
    const GameManager* game = GameManager::instance.get();
    const AIBrain* boss = game ? game->enemy.get() : nullptr;
    if (!game || !boss) return;
    if (!inFight_ && game->isBossFightActive) {
        inFight_ = true;
        fightHits_ = 0;
        fightWon_ = false;
        fightHealth_ = boss->currentHealth;
        std::fprintf(out_, "t=%6.2fs boss fight %d starts\n", seconds,
                     static_cast<int>(current_.fights.size()) + 1);
        return;
    }
    if (!inFight_) return;
    if (boss->currentHealth < fightHealth_) {
        fightHits_ += fightHealth_ - boss->currentHealth;
        std::fprintf(out_, "t=%6.2fs the boss is hit (%d left)\n", seconds, boss->currentHealth);
    }
    fightHealth_ = boss->currentHealth;
    if (fightHealth_ <= 0) fightWon_ = true;
    if (game->isBossFightActive) return;
    // A beaten boss is back on its feet by the time the hero leaves through the exit portal.
    endFight(seconds, (fightWon_ ? "boss beaten with " : "left through the exit portal after ") +
                          std::to_string(fightHits_) + " hits");
}

void Autopilot::endFight(double seconds, const std::string& how) {
    inFight_ = false;
    current_.fights.push_back(how);
    std::fprintf(out_, "t=%6.2fs boss fight %d over: %s\n", seconds, static_cast<int>(current_.fights.size()),
                 how.c_str());
}

void Autopilot::endRun(double seconds, const std::string& ending) {
    if (inFight_) endFight(seconds, "the run ended in it after " + std::to_string(fightHits_) + " hits");
    inRun_ = false;
    current_.ending = ending;
    std::fprintf(out_,
                 "t=%6.2fs run %d over: distance=%.1f score=%d coins=%d character tokens=%d revives=%d, %s\n",
                 seconds, current_.number, static_cast<double>(current_.distance), current_.score,
                 current_.coins, current_.characterTokens, current_.revives, ending.c_str());
    finished_.push_back(current_);
}

void Autopilot::answerRevive(double seconds) {
    GameManager* game = GameManager::instance.get();
    DataManager* data = DataManager::instance.get();
    // Answered once; the offer closes at the press or when its countdown, cut short, runs out.
    if (reviveAnswered_) return;
    if (reviveSince_ < 0) reviveSince_ = seconds;
    if (seconds - reviveSince_ < ReviveWait) return;
    reviveSince_ = -1;
    reviveAnswered_ = true;
    // The revive button takes tokens, so it is pressed only when the balance covers the price;
    // otherwise the offer's "no thanks" cuts its countdown short.
    const int tokens = data ? data->GetReviveCount() : 0;
    const bool affordable = tokens >= game->ReviveNeedCount;
    const bool take = affordable && std::uniform_int_distribution<int>(0, DeclineOneIn - 1)(random_) != 0;
    const engine::ui::PressResult pressed =
        GUIClickEventReceiver::Press(take ? ClickType::Revive : ClickType::ClearReviveTimer);
    std::fprintf(out_, "t=%6.2fs revive offer for %d tokens (has %d): %s%s%s\n", seconds,
                 game->ReviveNeedCount, tokens,
                 take         ? "revives"
                 : affordable ? "declines"
                              : "cannot pay, declines",
                 pressed == engine::ui::PressResult::Pressed ? "" : ", the button is not there: ",
                 pressed == engine::ui::PressResult::Pressed ? "" : engine::ui::toString(pressed));
    if (take && pressed == engine::ui::PressResult::Pressed && !game->IsReviveOfferOpen()) ++current_.revives;
}

void Autopilot::afterFrame(double seconds) {
    if (answerLegal(seconds)) return;
    GameManager* game = GameManager::instance.get();
    GUIManager* gui = GUIManager::instance.get();
    if (!game || !gui) return;

    // The free power-up offer's buttons have no commands yet: a player could not close it either.
    if (GUIManager::ispopupOn && gui->FreePowerUpPopUp && gui->FreePowerUpPopUp->activeSelf()) {
        if (!atFreePowerUpOffer_)
            std::fprintf(out_, "t=%6.2fs waits at the free power-up offer, whose buttons do nothing yet\n",
                         seconds);
        atFreePowerUpOffer_ = true;
        return;
    }
    atFreePowerUpOffer_ = false;

    if (const GameCostume* costume = heroCostume();
        inRun_ && !outfitLogged_ && costume && costume->timesDressed > dressingsAtStart_) {
        std::fprintf(out_, "t=%6.2fs run %d wears %s\n", seconds, runs_, GameCostume::Describe().c_str());
        outfitLogged_ = true;
    }

    if (game->IsReviveOfferOpen()) {
        answerRevive(seconds);
        return;
    }
    reviveSince_ = -1;
    reviveAnswered_ = false;

    if (!game->gameActive) {
        if (inRun_ && game->IsRunOver()) endRun(seconds, endingOf(game->Revive_GameoverType));
        if (openBoxes(seconds) || takeFreeBox(seconds) || atSpinWheel(seconds) || takeFreeSpin(seconds))
            return;
        // The result screen and the box screen (both in state EndGame) are left the way Restart does.
        // Once Play is pressed the menu stays until the cut-scene hands over.
        // A mission completed or a level gained in the run shows its panel before the result; its
        // button leads on, through a badge screen and the rate-us offer where they come up.
        const bool rating = GUIManager::ispopupOn && GUIManager::PopupObject &&
                            GUIManager::PopupObject.get() == gui->RateusPanel.get();
        // The login gift that greets a return to the menu: a player without a login closes it.
        const bool gift = GUIManager::ispopupOn && GUIManager::PopupObject &&
                          GUIManager::PopupObject.get() == gui->FaceBookLoginGiftPopUp.get();
        const bool badge = gui->guiState == GUIState::BadgeUnlock;
        const bool panel = gui->guiState == GUIState::MissionComplete || gui->guiState == GUIState::LevelUp;
        const bool waiting = (gui->guiState == GUIState::MainMenu && !gui->GameStarted) ||
                             gui->guiState == GUIState::EndGame || panel || badge || rating || gift;
        if (!waiting || game->gamePaused) {
            menuSince_ = -1;
            return;
        }
        if (menuSince_ < 0) menuSince_ = seconds;
        if (seconds - menuSince_ < MenuWait) return;
        menuSince_ = -1;
        // The day's reward paid at the end of the run: its button goes on to the result.
        if (gui->DailyChallengeRewardPanel && gui->DailyChallengeRewardPanel->activeInHierarchy()) {
            const engine::ui::PressResult pressed =
                GUIClickEventReceiver::Press(ClickType::OnDailyChallengeRewardClick);
            std::fprintf(out_, "t=%6.2fs presses the daily reward's Continue: %s\n", seconds,
                         engine::ui::toString(pressed));
            return;
        }
        if (rating || badge || panel || gift) {
            ClickType button = ClickType::LevelUpCollect;
            const char* what = "Collect";
            if (gift) {
                button = ClickType::FreeFaceBookRewardClose_btn;
                what = "the login gift's Close";
            } else if (rating) {
                button = ClickType::DisablePopup;
                what = "the rate-us popup's Later";
            } else if (badge) {
                button = ClickType::BadgeUnlockNext;
                what = "the badge screen's Next";
            } else if (gui->guiState == GUIState::MissionComplete) {
                // Opened from the menu with no level-up due, Next only shows the screen again: the
                // way home is its back button.
                const MissionManager* missions = MissionManager::instance.get();
                DataManager* data = DataManager::instance.get();
                const bool home =
                    missions && data &&
                    MissionCompletePanel::_Source != MissionCompletePanel::eSourceType::INGAME &&
                    !missions->IsLevelUp() && data->GetProgressionLevel() + 2 < missions->maxLevel;
                button =
                    home ? ClickType::BackFromMissionCompletePanel : ClickType::MissionCompletionNextButton;
                what = home ? "the mission panel's Back" : "the mission panel's Next";
            }
            const engine::ui::PressResult pressed = GUIClickEventReceiver::Press(button);
            std::fprintf(out_, "t=%6.2fs presses %s: %s\n", seconds, what, engine::ui::toString(pressed));
            return;
        }
        if (gui->guiState == GUIState::EndGame && resultScreensLeft_ % 3 == 2) {
            const engine::ui::PressResult pressed = GUIClickEventReceiver::Press(ClickType::MainMenu);
            std::fprintf(out_, "t=%6.2fs leaves the result screen by Home: %s\n", seconds,
                         engine::ui::toString(pressed));
            if (pressed == engine::ui::PressResult::Pressed) ++resultScreensLeft_;
            return;
        }
        startRun(seconds);
        return;
    }
    play(seconds);
}

bool Autopilot::openBoxes(double seconds) {
    GUIManager* gui = GUIManager::instance.get();
    engine::GameObject* screen = gui ? gui->MysteryBoxPanel.get() : nullptr;
    MysteryBox* box = MysteryBox::instance.get();
    if (!screen || !screen->activeInHierarchy() || !box) {
        boxTapAt_ = -1;
        return false;
    }
    // A player taps once the chest is ready again, as the screen asks.
    if (!box->rescue || !box->m_showSuperMysteryBox) return true;
    if (boxTapAt_ < 0) boxTapAt_ = seconds + MenuWait;
    if (seconds < boxTapAt_) return true;
    boxTapAt_ = -1;
    if (engine::ui::Label* reward = box->poweruplabel.get(); reward && reward->gameObject().activeSelf())
        std::fprintf(out_, "t=%6.2fs box reward: %s\n", seconds, reward->text().c_str());
    const engine::ui::PressResult pressed = GUIClickEventReceiver::Press(ClickType::OnClickMysteryBox_btn);
    std::fprintf(out_, "t=%6.2fs taps the box screen (%d left): %s\n", seconds,
                 DataManager::instance ? DataManager::instance->GetNumOfMysteryBoxCollected() : 0,
                 engine::ui::toString(pressed));
    return true;
}

bool Autopilot::takeFreeBox(double seconds) {
    GUIManager* gui = GUIManager::instance.get();
    if (!gui || gui->guiState != GUIState::MainMenu || gui->GameStarted || GameManager::GachaLock ||
        GUIManager::ispopupOn)
        return false;
    if (seconds - menuSince_ < MenuWait || menuSince_ < 0) return false;
    const engine::ui::PressResult pressed = GUIClickEventReceiver::Press(ClickType::OnClickTimerMysteryBox);
    std::fprintf(out_, "t=%6.2fs takes the free box: %s\n", seconds, engine::ui::toString(pressed));
    menuSince_ = -1;
    return pressed == engine::ui::PressResult::Pressed;
}

void Autopilot::play(double seconds) {
    GameManager* game = GameManager::instance.get();
    PlayerController* hero = PlayerController::instance.get();
    if (!hero || game->gamePaused) return;
    if (const DataManager* data = DataManager::instance.get()) {
        current_.distance = hero->totalMoveDistance;
        current_.score = data->getScore(false);
        current_.coins = data->getLevelCoins();
    }
    current_.characterTokens = collectedCharacterTokens() - current_.tokensAtStart;
    watchFight(seconds);
    // A swipe under way is finished before the next.
    if (!touches_->empty()) return;

    // At a junction it swipes the way the road goes, once per junction, as a player would.
    const PlatformObject* platform = hero->platformObject.get();
    if (!platform || !(platform->leftTurn || platform->rightTurn))
        turnedAt_ = nullptr;
    else if (platform != turnedAt_ && hero->abovePlatform(true)) {
        turnedAt_ = platform;
        const bool right = platform->rightTurn && !platform->leftTurn   ? true
                           : platform->leftTurn && !platform->rightTurn ? false
                                                                        : (random_() % 2 == 0);
        swipe(right ? Move::Right : Move::Left);
        std::fprintf(out_, "t=%6.2fs turns %s\n", seconds, right ? "right" : "left");
        return;
    }
    if (seconds < nextDecision_) return;

    // The lists are kept from decision to decision, so that a steady frame allocates nothing.
    readTrack(things_);
    // A miss is drawn once per obstacle, the first time it is seen, and kept while it is ahead.
    seen_.clear();
    for (Thing& thing : things_) {
        if (!autopilot::IsDanger(thing.kind)) continue;
        const auto known = std::find_if(overlooked_.begin(), overlooked_.end(),
                                        [&](const Miss& miss) { return miss.first == thing.id; });
        // The tutorial is played through without a miss: a hit there only winds it back.
        const bool miss = known != overlooked_.end() ? known->second
                          : game->showTutorial
                              ? false
                              : std::uniform_int_distribution<int>(0, MissOneIn - 1)(random_) == 0;
        thing.overlooked = miss;
        const auto again = std::find_if(seen_.begin(), seen_.end(),
                                        [&](const Miss& seen) { return seen.first == thing.id; });
        if (again == seen_.end())
            seen_.emplace_back(thing.id, miss);
        else
            again->second = miss;
    }
    overlooked_.swap(seen_);

    const Move move = autopilot::Choose(heroView(), things_);
    if (move == Move::None) return;
    swipe(move);
    // A lane change takes a moment; deciding again at once would read the hero's old lane.
    nextDecision_ = seconds + (move == Move::Left || move == Move::Right ? 0.3 : 0.1);
}

bool Autopilot::report(double seconds) const {
    const GameManager* game = GameManager::instance.get();
    const PlayerController* hero = PlayerController::instance.get();
    const DataManager* data = DataManager::instance.get();
    if (!game || !game->gameActive || !hero || !data) return false;
    const autopilot::Hero view = heroView();
    std::fprintf(out_, "t=%3.0fs run %d distance=%.1f speed=%.1f/s score=%d coins=%d lane=%d%s%s%s%s\n",
                 seconds, runs_, static_cast<double>(hero->totalMoveDistance),
                 static_cast<double>(view.speed), data->getScore(false), data->getLevelCoins(), view.lane,
                 view.inAir ? " in the air" : "", view.sliding ? " sliding" : "",
                 game->showTutorial ? " tutorial" : "", game->isBossFightActive ? " boss fight" : "");
    return true;
}

std::string Autopilot::view() const {
    const GameManager* game = GameManager::instance.get();
    if (!game || !game->gameActive || !PlayerController::instance) return {};
    std::vector<Thing> things;
    readTrack(things);
    return autopilot::DrawLanes(heroView(), things);
}

void Autopilot::printTotals() const {
    const auto print = [this](const RunRecord& run, const std::string& ending) {
        std::fprintf(out_, "run %d: distance=%.1f score=%d coins=%d character tokens=%d revives=%d, %s\n",
                     run.number, static_cast<double>(run.distance), run.score, run.coins, run.characterTokens,
                     run.revives, ending.c_str());
        for (size_t i = 0; i < run.fights.size(); ++i)
            std::fprintf(out_, "  boss fight %zu: %s\n", i + 1, run.fights[i].c_str());
    };
    for (const RunRecord& run : finished_) print(run, run.ending);
    if (inRun_) {
        RunRecord running = current_;
        if (inFight_)
            running.fights.push_back("still fighting after " + std::to_string(fightHits_) + " hits");
        print(running, "still running");
    }
}
