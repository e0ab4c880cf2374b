/*
 * Lays the track ahead of the hero and retires it behind him. Platforms and scenery form chains
 * for the centre, left and right, whose newest and oldest pieces are kept by the history.
 * moveObjects shifts the chains against the direction of movement, retires old pieces, then calls
 * spawnObjectRun, whose refill lays platforms up to the horizon or a junction. start must run
 * first, as it binds the manager and history and reads the template sizes that placement needs.
 * Between runs, reset clears the state and readyFromReset swaps the saved pieces for the new ones.
 */
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

#include <algorithm>
#include <cmath>

#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Grid.h"
#include "runner/Player/ChaseController.h"
#include "runner/Player/PlayerController.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteGenerator/InfiniteObjectPersistence.h"
#include "world/InfiniteGenerator/SectionSelection.h"
#include "world/InfiniteObjects/CoinObject.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/SceneObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"
#include "world/LevelDesignSystem/ObstaclesXMLReader.h"

using engine::Vector3;

namespace {

constexpr ObjectLocation Chains[] = {ObjectLocation::Center, ObjectLocation::Left, ObjectLocation::Right};

// |p| squared, each component weighed by the direction's: the distance along the chain.
float alongSqr(Vector3 p, Vector3 d) {
    // Components across the direction drop out: p = (3, 0, 100) along d = (0, 0, 1) gives 10000.
    // The result is a square, to be compared with sqrHorizon without taking a root, and it is the
    // same ahead of the origin as behind it.
    return p.x * p.x * d.x * d.x + p.y * p.y * d.y * d.y + p.z * p.z * d.z * d.z;
}

// An index outside the list, such as -1, gives a zero vector, so a placement without a known
// template gets no offset.
Vector3 entry(const std::vector<Vector3>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : Vector3::zero();
}

} // namespace

// ---- life --------------------------------------------------------------------------------------

void InfiniteObjectGenerator::awake() {
    instance = this;
    if (engine::GameObject* arrow = TutorialArrow.get()) arrow->setActive(false);
    // A squared distance: track is laid until its newest piece is about 187 units out along the
    // chain.
    sqrHorizon = 35000;
    // Has to come before buildLetterBoxes, which turns the challenge off again when the word is
    // already complete.
    GameManager::isDailyChallengeOn = true;
    if (!bakerOverride) buildLetterBoxes();
}

void InfiniteObjectGenerator::onDestroy() {
    // Another generator may have taken over as the instance; its registration must survive the end
    // of this one.
    if (instance.get() == this) instance.reset();
}

// Marks the letters of the daily word that the player already holds. Without data or a word, all
// boxes stay unfilled.
void InfiniteObjectGenerator::buildLetterBoxes() {
    isLetterBoxFilled.fill(false);
    const DataManager* data = DataManager::instance.get();
    if (!data) return;
    const std::string word = data->GetActiveDailyChallengeWord_En();
    const std::string picked = data->GetActiveDailyChallengePickedUpWord();
    if (word.empty()) return;
    if (word.size() > LetterBoxes) {
        // One box per letter: a longer word would write past them, so its letters are not laid.
        engine::Log::error("InfiniteObjectGenerator: the daily word " + word + " has " +
                           std::to_string(word.size()) + " letters, more than the " +
                           std::to_string(LetterBoxes) + " letter boxes; its letters are not laid");
        return;
    }
    // As many letters picked up as the word has means the challenge is done, so no box needs
    // filling.
    if (picked.size() >= word.size()) {
        GameManager::isDailyChallengeOn = false;
        return;
    }
    // Each picked letter fills the first free box with that letter and then stops, so doubled
    // letters are counted one by one: for HELLO, one L fills box 2 and a second L fills box 3.
    for (char letter : picked)
        for (size_t i = 0; i < word.size(); ++i)
            if (!isLetterBoxFilled[i] && word[i] == letter) {
                isLetterBoxFilled[i] = true;
                break;
            }
}

// Binds the world's parts and lays the first stretch. The order matters: level design, manager,
// history, template sizes, start-up track, and only then the streamed track that continues from
// it.
void InfiniteObjectGenerator::start() {
    if (!levelEditorHelper) levelEditorHelper = LevelDesignHelper::instance;
    if (LevelDesignHelper* level = levelEditorHelper.get()) {
        const auto& ranges = level->levelDesign.rangedSpawnDatas;
        // Matched to the level's list by position alone, so this order must stay that of the level
        // data. A shorter list leaves the remaining ranges as they were.
        RangedSpawnData* own[] = {&powerUpsRange, &wordsRange, &collectibleRange, &festivalItemRange,
                                  &portalRange};
        for (size_t i = 0; i < std::size(own) && i < ranges.size(); ++i) own[i]->Copy(ranges[i]);
    } else {
        engine::Log::error("InfiniteObjectGenerator: there is no level design; the world lays nothing");
    }

    levelDesignXmlReader = std::make_shared<ObstaclesXMLReader>();
    levelDesignXmlReader->ReadXML();

    dataManager = DataManager::instance;
    infiniteObjectManager = InfiniteObjectManager::instance;
    infiniteObjectHistory = InfiniteObjectHistory::instance;
    InfiniteObjectManager* manager = infiniteObjectManager.get();
    InfiniteObjectHistory* history = infiniteObjectHistory.get();
    if (!manager || !history) {
        engine::Log::error(
            "InfiniteObjectGenerator: the world has no object manager or history; it lays nothing");
        return;
    }
    // The history is sized by the manager's object count, so the manager is initialised first.
    manager->init();
    history->init(manager->getTotalObjectCount());
    sectionSelection = SectionSelection::instance;
    chaseController = ChaseController::instance;

    moveDirection = spawnDirection = Vector3::forward();
    for (auto& slot : turnPlatform) slot.reset();
    // Must come before the first placement and before spawnData is built: referencePosition reads
    // the sizes and start positions, and spawnData takes the largest scene length.
    manager->getObjectSizes(platformSizes, sceneSizes, largestSceneLength);
    manager->getObjectStartPositions(platformStartPosition, sceneStartPosition);

    stopObjectSpawns = false;
    spawnData = ObjectSpawnData{largestSceneLength, true, 0, 0, false, 0};
    noCollidableProbability.init();

    const bool tutorial = dataManager && dataManager->getTutorialState();
    if (GameManager* game = GameManager::instance.get()) game->showTutorial = tutorial;
    // Goes before spawnObjectRun, so that refill finds the start-up track's newest piece and
    // carries on from there; without one it begins at the origin.
    const bool startUp = showStartupObjects(tutorial);
    spawnObjectRun(true);
    engine::Log::info(
        startUp ? "InfiniteObjectGenerator: the start-up track is laid"
                : "InfiniteObjectGenerator: there is no start-up track; the track starts at the origin");
}

void InfiniteObjectGenerator::startGame() {
    playerController = PlayerController::instance;
    PlayerController* hero = playerController.get();
    playerTransform = hero ? &hero->gameObject() : nullptr;
}

// ---- placing the next platform ------------------------------------------------------------------

Vector3 InfiniteObjectGenerator::getPrevPlatformStartPosition(const InfiniteObject& platform,
                                                              int platformIndex, Vector3 direction) const {
    // Turns the template's start offset to the platform's heading: x runs along the platform's
    // right, y along the world's up and z along the chain's direction.
    const Vector3 start = entry(platformStartPosition, platformIndex);
    return platform.transform().right() * start.x + Vector3::up() * start.y + direction * start.z;
}

Vector3 InfiniteObjectGenerator::referencePosition(const InfiniteObject* top, int templateIndex,
                                                   Vector3 direction) const {
    // Finds the point from which the next platform is placed. The start offset is taken off the
    // newest piece's position, then half its length and its full height are added. A piece at z =
    // 100 with no offset, length 20 and height 0 gives z = 110. An empty chain starts at the
    // origin.
    if (!top) return Vector3::zero();
    const Vector3 size = entry(platformSizes, templateIndex);
    return top->transform().position() - getPrevPlatformStartPosition(*top, templateIndex, direction) +
           direction * (size.z / 2) + Vector3::up() * size.y;
}

void InfiniteObjectGenerator::spawnObjectRun(bool activateImmediately) {
    // refill may leave a side chain as the active location, so the centre is restored whether or
    // not it succeeded.
    refill(activateImmediately);
    if (InfiniteObjectHistory* history = infiniteObjectHistory.get())
        history->setActiveLocation(ObjectLocation::Center);
}

// Lays centre platforms until the newest is past the horizon, then extends the open sides of a
// junction. False means that something could not be laid or that the manager or history is gone.
bool InfiniteObjectGenerator::refill(bool activateImmediately) {
    InfiniteObjectHistory* history = infiniteObjectHistory.get();
    if (!history || !infiniteObjectManager) return false;

    InfiniteObject* top = history->getTopInfiniteObject(ObjectLocation::Center, false);
    // A turn platform in slot 0 ends the centre chain: nothing is laid straight on behind a
    // junction.
    while ((!top || sqrHorizon > alongSqr(top->transform().position(), spawnDirection)) && !turnPlatform[0]) {
        const Vector3 position = referencePosition(
            top, history->getLastLocalIndex(ObjectLocation::Center, ObjectType::Platform), spawnDirection);
        PlatformObject* platform =
            spawnObjects(ObjectLocation::Center, position, spawnDirection, activateImmediately);
        // Giving up is needed here: without a new piece the top would stay where it is and the
        // loop would never end.
        if (!platform) return false;
        platformSpawned(*platform, ObjectLocation::Center, spawnDirection, activateImmediately);
        top = history->getTopInfiniteObject(ObjectLocation::Center, false);
        // The nested call also goes through the side chains below, so with spawnFullLength each
        // centre platform laid can bring another piece on each open side.
        if (spawnFullLength && !refill(activateImmediately)) return false;
    }

    PlatformObject* junction = turnPlatform[0].get();
    if (!junction) return true;
    // Slot 0 holds the centre's junction, slot 1 the left chain's and slot 2 the right chain's. A
    // side is open if the junction turns that way and the side has not reached a junction of its
    // own.
    const Vector3 r = junction->transform().right();
    const struct {
        ObjectLocation location;
        Vector3 direction;
        bool open;
    } sides[] = {{ObjectLocation::Right, r, junction->rightTurn && !turnPlatform[2]},
                 {ObjectLocation::Left, r * -1.0f, junction->leftTurn && !turnPlatform[1]}};
    for (const auto& side : sides) {
        if (!side.open) continue;
        InfiniteObject* sideTop = history->getTopInfiniteObject(side.location, false);
        // This side already reaches the horizon. Otherwise it gets one platform in this pass, not
        // a whole stretch.
        if (sideTop && !(sqrHorizon > alongSqr(sideTop->transform().position(), side.direction))) continue;
        // Set before spawnObjects, so that the history works on the side chain while its piece is
        // chosen and laid.
        history->setActiveLocation(side.location);
        Vector3 position;
        if (sideTop) {
            position = referencePosition(
                sideTop, history->getLastLocalIndex(side.location, ObjectType::Platform), side.direction);
        } else {
            // The side's first piece has no predecessor, so it is placed from the junction, which
            // is still the centre's last platform and so gives the template index. With no start
            // offset, a junction at (0, 0, 100), centerOffset (4, 0, 6) and a heading along z, the
            // right side starts at (4, 0, 106) and the left at (-4, 0, 106).
            const Vector3 start =
                entry(platformStartPosition,
                      history->getLastLocalIndex(ObjectLocation::Center, ObjectType::Platform));
            position = junction->transform().position() - side.direction * start.x - Vector3::up() * start.y -
                       spawnDirection * start.z + side.direction * junction->centerOffset.x +
                       spawnDirection * junction->centerOffset.z;
        }
        PlatformObject* platform = spawnObjects(side.location, position, side.direction, activateImmediately);
        if (!platform) return false;
        platformSpawned(*platform, side.location, side.direction, activateImmediately);
    }
    return true;
}

// ---- the frame step -------------------------------------------------------------------------------

float InfiniteObjectGenerator::localZ(const InfiniteObject& piece) const {
    const Vector3 position = piece.transform().position();
    // Before a hero is bound the world's own frame stands in for his.
    const engine::GameObject* hero = playerTransform.get();
    // Measured in the hero's own frame, so behind him is negative whichever way he has turned.
    return hero ? hero->transform().inverseTransformPoint(position).z : position.z;
}

void InfiniteObjectGenerator::moveObjects(float moveDistance) {
    if (moveDistance == 0) return;
    InfiniteObjectHistory* history = infiniteObjectHistory.get();
    if (!history) return;
    // The hero keeps his place and the world comes towards him, so this step is subtracted from
    // the positions below.
    delta = moveDirection * moveDistance;

    for (bool scene : {true, false}) {
        for (ObjectLocation location : Chains) {
            // Moving the newest piece is enough: the older pieces of a chain hang below it in the
            // transform tree and follow.
            if (InfiniteObject* top = history->getTopInfiniteObject(location, scene))
                top->transform().setPosition(top->transform().position() - delta);
            InfiniteObject* bottom = history->getBottomInfiniteObject(location, scene);
            // Retires at most one piece per chain and step; with a horizon of -10, a piece at -12
            // goes and one at -8 stays.
            if (!bottom || localZ(*bottom) >= removeHorizon) continue;
            // A slope leaves the following track at another height. Once it is retired, the world
            // is shifted by the slope's height, so that the climbs of a long run don't add up.
            if (!scene && heightReposition)
                if (const auto* platform = dynamic_cast<const PlatformObject*>(bottom);
                    platform && platform->slope != PlatformSlope::None)
                    transitionHeight(entry(platformSizes, platform->getLocalIndex()).y);
            // The history lets go of the piece before it is deactivated, so no chain still counts
            // it when it becomes free for reuse.
            history->objectRemoved(location, scene);
            // The chain's last piece leaves it empty, not pointing at a pooled copy.
            if (history->getTopInfiniteObject(location, scene) == bottom)
                history->setTopInfiniteObject(location, scene, nullptr);
            bottom->deactivate();
        }
    }
    // The history keeps these turn pieces apart from the three chains, so the loop above misses
    // them; they must move by the same delta to stay aligned with the track.
    for (bool scene : {true, false}) {
        if (InfiniteObject* top = history->getTopTurnInfiniteObject(scene))
            top->transform().setPosition(top->transform().position() - delta);
        InfiniteObject* bottom = history->getBottomTurnInfiniteObject(scene);
        if (!bottom || localZ(*bottom) >= removeHorizon) continue;
        history->turnObjectRemoved(scene);
        bottom->deactivate();
    }

    // With spawning stopped the world still moves and old pieces still go, but score and distance
    // stand still and nothing new is laid.
    if (stopObjectSpawns) return;
    if (DataManager* data = dataManager.get()) data->addToScore(moveDistance);
    CurrentMovingDistance += moveDistance;
    // Comes last, so that the horizon is measured from the positions after this step.
    spawnObjectRun(true);
}

// Lowers the newest pieces, and with them their chains, by amount, and hands the same amount to
// the hero and the pursuer so that they stay level with the track.
void InfiniteObjectGenerator::transitionHeight(float amount) {
    const Vector3 down{0, amount, 0};
    if (InfiniteObjectHistory* history = infiniteObjectHistory.get())
        for (ObjectLocation location : Chains)
            for (bool scene : {true, false})
                if (InfiniteObject* top = history->getTopInfiniteObject(location, scene))
                    top->transform().setPosition(top->transform().position() - down);
    // The hero is bound only in startGame, so before that the current instance is asked instead.
    PlayerController* hero = playerController ? playerController.get() : PlayerController::instance.get();
    if (hero) hero->transitionHeight(amount);
    ChaseController* pursuer = chaseController ? chaseController.get() : ChaseController::instance.get();
    if (pursuer) pursuer->transitionHeight(amount);
}

// ---- the start-up track ---------------------------------------------------------------------------

bool InfiniteObjectGenerator::showStartupObjects(bool tutorial) {
    // Takes over the ready-made first stretch: its pieces go to the manager's parents, are linked
    // into chains, and are then made known to the history. Returns false, with nothing left
    // standing, if there is no such track or the history can't load it.
    InfiniteObjectManager* manager = infiniteObjectManager.get();
    InfiniteObjectHistory* history = infiniteObjectHistory.get();
    if (!manager || !history) return false;
    engine::GameObject* holder = manager->createStartupObjects(tutorial);
    if (!holder) return false;

    std::vector<InfiniteObject*> pieces;
    for (auto [name, kind] :
         {std::pair{"Scene", ObjectType::Scene}, std::pair{"Platforms", ObjectType::Platform}}) {
        engine::Transform* group = holder->transform().find(name);
        if (!group) continue;
        // Counts down so that the indices still to come stay valid if assignParent takes the child
        // out of this group.
        for (size_t i = group->childCount(); i-- > 0;) {
            engine::Transform* child = group->getChild(i);
            InfiniteObject* newest = child->gameObject().getComponent<InfiniteObject>();
            if (!newest) continue;
            manager->assignParent(*newest, kind);
            std::vector<InfiniteObject*> below;
            if (kind == ObjectType::Scene)
                for (SceneObject* s : child->gameObject().getComponentsInChildren<SceneObject>())
                    below.push_back(s);
            else
                for (PlatformObject* p : child->gameObject().getComponentsInChildren<PlatformObject>())
                    below.push_back(p);
            for (InfiniteObject* piece : below) {
                piece->enableDestroyOnDeactivation();
                // The chain links are read from the transform tree: a piece hanging directly under
                // another takes it as its chain parent.
                if (engine::Transform* parent = piece->transform().parent())
                    if (auto* chainParent = parent->gameObject().getComponent<InfiniteObject>())
                        piece->setInfiniteObjectParent(chainParent);
                if (auto* platform = dynamic_cast<PlatformObject*>(piece)) {
                    // A junction in the start-up track takes slot 0 just like a streamed one, so
                    // refill opens its sides instead of laying track straight through it.
                    if (platform->leftTurn || platform->rightTurn) turnPlatform[0] = platform;
                    for (CollidableObject* c :
                         platform->gameObject().getComponentsInChildren<CollidableObject>(true))
                        if (c->getObjectType() == ObjectType::Coin || dynamic_cast<CoinObject*>(c))
                            c->enableDestroyOnDeactivation();
                }
                pieces.push_back(piece);
            }
        }
    }
    const auto* persistence = holder->getComponent<InfiniteObjectPersistence>();
    // The persistence record is a component of the holder, so it must be loaded before the holder
    // is destroyed.
    const bool loaded = persistence && history->loadInfiniteObjectPersistence(*persistence);
    holder->destroy();
    if (loaded) return true;
    // Pieces the history does not know would never be moved or retired.
    for (InfiniteObject* piece : pieces) piece->gameObject().destroy();
    // The junction, if there was one, has just been destroyed; the centre chain must be free to
    // start from the origin.
    turnPlatform[0].reset();
    return false;
}

// ---- a new run -------------------------------------------------------------------------------------

void InfiniteObjectGenerator::reset() {
    // Puts directions, turn slots, ranges, sections and node indices back to their starting state.
    // The old pieces are not retired here: the history saves them, and readyFromReset or
    // ResetForRevive deals with them later.
    moveDirection = spawnDirection = Vector3::forward();
    for (auto& slot : turnPlatform) slot.reset();
    stopObjectSpawns = false;
    spawnData.largestScene = largestSceneLength;
    spawnData.useWidthBuffer = true;
    spawnData.section = 0;
    spawnData.sectionTransition = false;
    for (RangedSpawnData* range :
         {&collectibleRange, &powerUpsRange, &festivalItemRange, &wordsRange, &portalRange})
        range->Reset();
    if (InfiniteObjectHistory* history = infiniteObjectHistory.get()) history->saveObjectsReset();
    if (SectionSelection* sections = sectionSelection.get()) sections->reset();
    activeNodeIndex = internalIndex = dataIndex = -1;
    isPortalOpen = false;
    // Follows the Reset of portalRange in the loop above, so the milestone is worked out from the
    // cleared range.
    portalRange.UpdateMilestone();
    if (InfiniteObjectManager* manager = infiniteObjectManager.get()) manager->DisableSpecialObstacles();
    EnableAllObstacles(true);
}

void InfiniteObjectGenerator::readyFromReset() {
    InfiniteObjectHistory* history = infiniteObjectHistory.get();
    if (!history) return;
    // The pieces are gathered as handles before the first one is deactivated, because deactivating
    // can destroy a piece or change the tree being walked. Each handle is then checked again just
    // before use.
    if (InfiniteObject* holder = history->getSavedInfiniteObjects()) {
        // The holder is itself the previous run's newest platform: it goes last, after its chains.
        std::vector<engine::Handle<InfiniteObject>> pieces;
        for (SceneObject* s : holder->gameObject().getComponentsInChildren<SceneObject>(true))
            pieces.emplace_back(s);
        for (PlatformObject* p : holder->gameObject().getComponentsInChildren<PlatformObject>(true))
            if (p != holder) pieces.emplace_back(p);
        pieces.emplace_back(holder);
        for (auto& piece : pieces)
            if (InfiniteObject* p = piece.get(); p && !p->gameObject().isBeingDestroyed()) p->deactivate();
    }
    // Only after the old run is gone are the new chains switched on. Walking down from each newest
    // piece reaches the whole chain, including pieces laid without being activated.
    for (ObjectLocation location : Chains) {
        if (InfiniteObject* top = history->getTopInfiniteObject(location, true))
            for (SceneObject* s : top->gameObject().getComponentsInChildren<SceneObject>(true)) s->activate();
        if (InfiniteObject* top = history->getTopInfiniteObject(location, false))
            for (PlatformObject* p : top->gameObject().getComponentsInChildren<PlatformObject>(true))
                p->activate();
    }
}

void InfiniteObjectGenerator::ResetForRevive() {
    // Handles platforms alone: the saved ones are deactivated and the current chains activated,
    // while scenery keeps its state.
    InfiniteObjectHistory* history = infiniteObjectHistory.get();
    if (!history) return;
    if (InfiniteObject* holder = history->getSavedInfiniteObjects())
        for (PlatformObject* p : holder->gameObject().getComponentsInChildren<PlatformObject>(true))
            p->deactivate();
    for (ObjectLocation location : Chains)
        if (InfiniteObject* top = history->getTopInfiniteObject(location, false))
            for (PlatformObject* p : top->gameObject().getComponentsInChildren<PlatformObject>(true))
                p->activate();
}

// The last platform here is the oldest of the centre chain, the next to be retired, not the newest
// one laid. Null without a history, or when that piece is missing or no platform.
PlatformObject* InfiniteObjectGenerator::GetLastPlatform() const {
    const InfiniteObjectHistory* history = infiniteObjectHistory.get();
    return history ? dynamic_cast<PlatformObject*>(
                         history->getBottomInfiniteObject(ObjectLocation::Center, false))
                   : nullptr;
}

// ---- sections ------------------------------------------------------------------------------------

void InfiniteObjectGenerator::setupSection(ObjectLocation location, bool isSceneObject) {
    // Binds late if needed, so that sections can be set up even before start has run.
    if (!infiniteObjectHistory) infiniteObjectHistory = InfiniteObjectHistory::instance;
    if (!sectionSelection) sectionSelection = SectionSelection::instance;
    InfiniteObjectHistory* history = infiniteObjectHistory.get();
    SectionSelection* sections = sectionSelection.get();
    if (!history || !sections) return;
    const int previous = history->getPreviousSection(location, isSceneObject);
    const int section =
        sections->getSection(static_cast<float>(history->getTotalDistance(isSceneObject)), isSceneObject);
    // Stored even when transitions are not in use; in that case the transition flag below is left
    // as it is.
    spawnData.section = section;
    if (!sections->useSectionTransitions) return;
    // A change takes several calls. Going from section 1 to 2, the flag is raised with prevSection
    // 1 until the history reports a transition piece as laid; the next call lowers it and records
    // 2 as the previous section, after which both numbers agree and the flag stays down.
    if (section == previous) {
        spawnData.sectionTransition = false;
    } else if (history->hasSpawnedSectionTransition(location, isSceneObject)) {
        spawnData.sectionTransition = false;
        history->setPreviousSection(location, isSceneObject, section);
    } else {
        spawnData.sectionTransition = true;
        spawnData.prevSection = previous;
    }
}

// ---- template values -------------------------------------------------------------------------------

void InfiniteObjectGenerator::defineKind(engine::ComponentKinds& kinds) {
    using G = InfiniteObjectGenerator;
    // awake already reads bakerOverride, so the template values must be in place before it runs.
    // The laying horizon is not among them, since awake sets it itself.
    kinds.define<G>("InfiniteObjectGenerator")
        .field("bakerOverride", &G::bakerOverride)
        .field("removeHorizon", &G::removeHorizon)
        .field("slotDistance", &G::slotDistance)
        .field("spawnFullLength", &G::spawnFullLength)
        .field("heightReposition", &G::heightReposition)
        .field("noCollidableProbability", &G::noCollidableProbability)
        .field("_TutorialPlayerBackDistance", &G::_TutorialPlayerBackDistance)
        .field("MinDistancePowerUp", &G::MinDistancePowerUp)
        .field("MaxDistancePowerUp", &G::MaxDistancePowerUp)
        .field("PowerUpProbabilityIfInMission", &G::PowerUpProbabilityIfInMission)
        .field("MinDistanceMileStone", &G::MinDistanceMileStone)
        .field("MaxDistanceMileStone", &G::MaxDistanceMileStone)
        .field("RowOffset_1", &G::RowOffset_1)
        .field("RowOffset_2", &G::RowOffset_2)
        .field("RowOffset_3", &G::RowOffset_3)
        .field("CoinHeight_Lower", &G::CoinHeight_Lower)
        .field("CoinHeight_Intermediate", &G::CoinHeight_Intermediate)
        .field("CoinHeight_Top", &G::CoinHeight_Top);
}
