// The generator's dressing of a new platform: the obstacles and coin groups its design places, and at
// most one letter, festival item, power-up and collectible each, when their distance window is due.
#include <algorithm>
#include <cctype>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/render/MeshFilter.h"
#include "progression/Festival.h"
#include "runner/Player/PlayerController.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/CollidableObject.h"
#include "world/InfiniteObjects/InfiniteRunnerStarterPackUtility.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/PowerUpObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Compared with the index drawn from the power-up bag in SpawnCollidable. A match switches on the
// flying setup at the end of the loop pass.
constexpr int JetPackPowerUp = 4;
constexpr int PotFestivalItem = 0;

// An empty part is found in every text, so callers that may pass an empty name have to rule it out
// first.
bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The unsigned char parameters matter: isspace is undefined for negative char values, which bytes
// above 127 can be. For a text of nothing but spaces, first is the end and last.base() is the
// beginning, so the comparison fails and an empty string comes back instead of a reversed range.
std::string trimmed(const std::string& text) {
    const auto first =
        std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    const auto last =
        std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); });
    return first < last.base() ? std::string(first, last.base()) : std::string();
}

} // namespace

// ---- windows -----------------------------------------------------------------------------------------

bool InfiniteObjectGenerator::CalculateDistanceLogic(RangedSpawnData& data, Vector3) {
    // Swapped bounds collapse to the smaller one, and the change stays in data. With min 300 and
    // max 200, min becomes 200 and the spacing is a fixed 200.
    if (data.max < data.min) data.min = data.max;
    // A target of -1 means no distance is pending. The draw happens once and is kept, so later
    // calls measure against the same target. At distance 1000 with a drawn spacing of 250 the
    // target is 1250, and the window is due from the first call where the distance exceeds 1250.
    if (data.target == -1) {
        const int spacing = data.min == data.max ? data.min : engine::Random::range(data.min, data.max);
        data.target = CurrentMovingDistance + static_cast<float>(spacing);
    }
    return CurrentMovingDistance > data.target;
}

bool InfiniteObjectGenerator::PortalDistanceCheck() const {
    // False while no portal distance is pending, and also once the portal target is passed, since
    // the difference is then negative. With a target of 2000, a distance of 1700 leaves 300 and
    // passes, while 1720 leaves exactly 280 and does not.
    return portalRange.target != -1 && portalRange.target - CurrentMovingDistance > PortalPowerUpGap;
}

// Unlike CalculateDistanceLogic, this draws a new spacing on each call and measures to the place
// of the piece, not to the hero. With the milestone at 500, the hero at 450 and the piece at z
// 200, the gap is 650 - 500 = 150, which must exceed the spacing drawn. A milestone of 0 means
// none was set yet, so that call succeeds whatever the spacing.
bool InfiniteObjectGenerator::CalculateDistanceLogicForPowerUps(int maxdistance, int mindistance, float,
                                                                Vector3 pos) {
    const int spacing =
        engine::Random::range(std::min(mindistance, maxdistance), std::max(mindistance, maxdistance));
    if (prevposmilestone == 0 ||
        pos.z - prevposmilestone + CurrentMovingDistance > static_cast<float>(spacing)) {
        prevposmilestone = pos.z + CurrentMovingDistance;
        return true;
    }
    return false;
}

int InfiniteObjectGenerator::GetLetterIndex() const {
    for (int i = 0; i < LetterBoxes; ++i)
        if (!isLetterBoxFilled[i]) return i;
    return 0;
}

// The result is a pool index for festival items. Without a game manager or an active festival
// family it is -1, which SpawnCollidable skips.
int InfiniteObjectGenerator::festivalItemIndex() const {
    const GameManager* game = GameManager::instance.get();
    switch (FamilyOf(game ? game->activeFestival : Festival::None)) {
    case FestivalFamily::Pots:
        return PotFestivalItem;
    case FestivalFamily::Sweets:
        return 1;
    case FestivalFamily::None:
        break;
    }
    return -1;
}

// ---- dressing a platform ---------------------------------------------------------------------------

void InfiniteObjectGenerator::SpawnCollidable(ObjectType objectType, Vector3 position, Vector3 direction,
                                              ObjectLocation, PlatformObject& platform, int,
                                              bool activateImmediately) {
    InfiniteObjectManager* manager = infiniteObjectManager.get();
    if (!manager) return;
    // A reference, not a copy: spots erased below are gone from the platform's own data, so later
    // calls for the same platform see what is left.
    PlatformData& design = platform.platformData;
    // The kinds governed by a distance window keep this count and make one pass, so returning from
    // inside their cases abandons nothing else. Obstacles and coins loop over their design lists
    // instead.
    size_t count = 1;
    switch (objectType) {
    case ObjectType::Obstacle:
        count = design.obstacles.size();
        break;
    case ObjectType::Coin:
        count = design.coinGroups.size();
        break;
    case ObjectType::PowerUp:
    case ObjectType::Word:
    case ObjectType::Collectible:
    case ObjectType::FestivalItem:
        break;
    default:
        return;
    }
    // Taken once before the loop, which is enough because the kinds that use up a spot make one
    // pass. It also keeps the random spot draw below from running on an empty list.
    const bool spotFree = !design.spawnablePositionsAvailable.empty();
    GameManager* game = GameManager::instance.get();

    for (size_t i = 0; i < count; ++i) {
        int v = -1;
        switch (objectType) {
        case ObjectType::Obstacle: {
            v = design.obstacles[i];
            const LevelDesignHelper* level = levelEditorHelper.get();
            // A design value can be a group number instead of a pool index. If 105 names a group
            // holding 3, 7 and 9, one of those three is laid; a value matching no group is used as
            // it stands. An empty group yields -1, so nothing is laid for this entry. The break is
            // needed so that the member just drawn is not itself looked up as a group number.
            if (level)
                for (const ObstacleGroupData& group : level->levelDesign.obstacleGroupData)
                    if (group.groupIndex == v) {
                        v = group.obstacles.empty() ? -1
                                                    : group.obstacles[engine::Random::range(
                                                          0, static_cast<int>(group.obstacles.size()))];
                        break;
                    }
            break;
        }
        case ObjectType::Coin:
            v = design.coinGroups[i];
            break;
        case ObjectType::PowerUp:
            // Without a power-up in the bag there is nothing to lay.
            if (manager->powerUpsIndices.collection.empty()) return;
            // The window is evaluated first, so its target gets drawn even when the platform has
            // no free spot. The milestone is updated after all three conditions hold, so a due
            // power-up blocked by a full platform or a near portal stays due for a later platform.
            if (!(CalculateDistanceLogic(powerUpsRange, position) && spotFree && PortalDistanceCheck()))
                return;
            powerUpsRange.UpdateMilestone();
            v = manager->powerUpsIndices.GetNextShuffledValue();
            break;
        case ObjectType::Word: {
            if (!(CalculateDistanceLogic(wordsRange, position) && spotFree)) return;
            // Updated before the checks below, so the milestone moves on even when the word, the
            // network or the letters already picked up prevent a letter from being laid.
            wordsRange.UpdateMilestone();
            const std::string word = game ? game->GetDailyChallengeWord() : std::string();
            if (!game || game->DailyChallengeWordGO.empty()) return;
            if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
                return;
            const DataManager* data = dataManager ? dataManager.get() : DataManager::instance.get();
            const std::string picked = data ? data->GetActiveDailyChallengePickedUpWord() : std::string();
            // The word is complete once as many letters are picked up as it has. An empty word
            // also ends here, since 0 >= 0.
            if (picked.size() >= word.size()) return;
            // The letter boxes hold one letter each; a longer word was refused when they were built.
            if (word.size() > static_cast<size_t>(LetterBoxes)) return;
            v = 0;
            break;
        }
        case ObjectType::Collectible:
            if (manager->collectibleIndices.collection.empty()) return;
            if (!(CalculateDistanceLogic(collectibleRange, position) && spotFree)) return;
            collectibleRange.UpdateMilestone();
            v = manager->collectibleIndices.GetNextShuffledValue();
            break;
        case ObjectType::FestivalItem: {
            if (!(CalculateDistanceLogic(festivalItemRange, position) && spotFree)) return;
            festivalItemRange.UpdateMilestone();
            v = festivalItemIndex();
            // A positive target is also what the remainder in the last-pot test below relies on,
            // as it divides by this number.
            if (v == PotFestivalItem && game && game->festivalsConfig.data.dovuvData.collectionTarget <= 0) {
                // The pots fill a bar of collectionTarget; without one there is no bar to fill.
                engine::Log::error("InfiniteObjectGenerator: the festival's collection target is " +
                                   std::to_string(game->festivalsConfig.data.dovuvData.collectionTarget) +
                                   "; no festival item is laid");
                return;
            }
            break;
        }
        default:
            return;
        }
        // Skips this entry alone; the remaining obstacles or coin groups of the design are still
        // laid.
        if (v == -1) continue;

        InfiniteObject* copy = manager->objectFromPool(v, objectType);
        // The cast gives null both for a missing copy and for one of another type. The second kind
        // has already been taken from the pool, so it is deactivated before moving on.
        auto* collidable = dynamic_cast<CollidableObject*>(copy);
        if (!collidable) {
            if (copy) {
                engine::Log::error("InfiniteObjectGenerator: " + copy->gameObject().name() +
                                   " is not a collidable");
                copy->deactivate();
            }
            continue;
        }
        // Must come before the local placement below, which overwrites the position set here. An
        // obstacle or coin group without an authored position keeps the one from this call.
        collidable->orient(platform, position, Quaternion::lookRotation(direction, Vector3::up()));
        engine::Transform& t = collidable->transform();
        InfiniteRunnerStarterPackUtility::ActiveRecursively(&t, true);

        switch (objectType) {
        case ObjectType::Obstacle:
            if (i < design.obstaclePositions.size()) t.setLocalPosition(design.obstaclePositions[i]);
            break;
        case ObjectType::Coin:
            if (i < design.coinGroupPositions.size()) t.setLocalPosition(design.coinGroupPositions[i]);
            break;
        default: {
            if (objectType == ObjectType::Word) {
                t.setLocalRotation(Quaternion::euler(0, 180, 0));
                // One letter object serves the whole alphabet: its mesh is replaced by that of the
                // first letter still missing. When that letter has no shape or mesh, the copy
                // keeps the mesh it has.
                if (contains(collidable->gameObject().name(), "21_Letter")) {
                    const int letter = GetLetterIndex();
                    // The game manager needs no check here, because the Word case above returned
                    // if it was null.
                    const auto& letters = game->DailyChallengeWordGO;
                    const engine::GameObject* shape =
                        letter < static_cast<int>(letters.size()) ? letters[letter].get() : nullptr;
                    const engine::MeshFilter* mesh =
                        shape ? shape->getComponentInChildren<engine::MeshFilter>(true) : nullptr;
                    if (mesh) {
                        if (!contains(mesh->mesh, "QEV_PU_alphabets_A")) t.setLocalScale(Vector3::one());
                        if (auto* own =
                                collidable->gameObject().getComponentInChildren<engine::MeshFilter>(true))
                            own->mesh = mesh->mesh;
                    }
                }
            }
            auto& spots = design.spawnablePositionsAvailable;
            const int spot = engine::Random::range(0, static_cast<int>(spots.size()));
            t.setLocalPosition(spots[spot]);
            // Removing the spot keeps a later pickup on this platform from landing in the same
            // place.
            spots.erase(spots.begin() + spot);
            break;
        }
        }

        // Obstacles are not activated here, even when immediate activation is asked for.
        if (objectType != ObjectType::Obstacle && activateImmediately) collidable->activate();
        const bool jetPack = objectType == ObjectType::PowerUp && v == JetPackPowerUp;
        bool lastPot = false;
        if (objectType == ObjectType::FestivalItem && v == PotFestivalItem && game) {
            const int target = game->festivalsConfig.data.dovuvData.collectionTarget;
            // True when this pot would complete the bar. With a target of 10 and 19 collected, 19
            // % 10 is 9, which equals 10 - 1.
            lastPot = game->maktiCollected() % target == target - 1;
        }
        if (jetPack || lastPot) {
            JetpackFound = true;
            PlayerController* hero =
                playerController ? playerController.get() : PlayerController::instance.get();
            // The flying speed is set when the piece is laid, before the hero reaches it.
            if (hero) hero->currentFlyingSpeed = hero->flyingSpeed;
        }
    }
}

// ---- switching every collidable ----------------------------------------------------------------------

void InfiniteObjectGenerator::EnableAllObstacles(bool activate) {
    _SpawnEmptyPlatform = !activate;
    // Switching back on affects platforms laid from now on; collidables already deactivated are
    // not brought back.
    if (activate) return;
    // Handles whose object no longer exists give null and are passed over.
    for (size_t i = 0; i < collidableList.size(); ++i)
        if (CollidableObject* c = collidableList[i].get()) c->collidableDeactivation();
}

// ---- look-ups -------------------------------------------------------------------------------------------

Vector3 InfiniteObjectGenerator::GetPosition(int heightIndex, int positionIndex, bool isThisCoin, bool,
                                             bool bDailyChallengeObstable, const std::string&) const {
    // A position outside 1 to 9 keeps this centre point. Position 6 gives column 2 and row 1, so x
    // is one slotDistance to the positive side and z is 0; position 1 gives x of minus one
    // slotDistance and z 6.2.
    Vector3 p{0, bDailyChallengeObstable ? 1.5f : 0.02f, 0};
    if (positionIndex >= 1 && positionIndex <= 9) {
        const int column = (positionIndex - 1) % 3;
        const int row = (positionIndex - 1) / 3;
        p.x = static_cast<float>(column - 1) * slotDistance;
        p.z = row == 0 ? 6.2f : row == 1 ? 0.0f : -6.2f;
    }
    if (isThisCoin) {
        if (heightIndex == 1) p.y = CoinHeight_Lower;
        if (heightIndex == 2) p.y = CoinHeight_Intermediate;
        // The top height replaces the z of whichever row was chosen, while the lane x stays. Coin
        // height indices other than 1 to 3 leave the base height.
        if (heightIndex == 3) {
            p.y = CoinHeight_Top;
            p.z = 4.31f;
        }
    }
    return p;
}

// Matches by part of the name and returns the first hit in list order, so a short name can select
// a longer-named obstacle that comes earlier. The result is the manager's own entry, not a copy
// taken from the pool.
ObstacleObject* InfiniteObjectGenerator::GetObstacle(const std::string& objName) const {
    const std::string name = trimmed(objName);
    if (const InfiniteObjectManager* manager = infiniteObjectManager.get())
        for (const auto& o : manager->obstacles)
            if (o && contains(o->gameObject().name(), name)) return o.get();
    engine::Log::error("finding :" + objName + "error");
    return nullptr;
}

CollidableObject* InfiniteObjectGenerator::GetCoin(const std::string& objName) const {
    // An empty text would match the first coin in the list, so it is turned away here. Unlike
    // GetObstacle, a miss is not logged and the name is not trimmed, so stray spaces prevent a
    // match.
    if (objName.empty()) return nullptr;
    if (const InfiniteObjectManager* manager = infiniteObjectManager.get())
        for (const auto& c : manager->coins)
            if (c && contains(c->gameObject().name(), objName)) return c.get();
    return nullptr;
}

// Follows the same rules as GetCoin, over the power-up list; callers must handle null.
PowerUpObject* InfiniteObjectGenerator::GetPowerUp(const std::string& objName) const {
    if (objName.empty()) return nullptr;
    if (const InfiniteObjectManager* manager = infiniteObjectManager.get())
        for (const auto& p : manager->powerUps)
            if (p && contains(p->gameObject().name(), objName)) return p.get();
    return nullptr;
}
