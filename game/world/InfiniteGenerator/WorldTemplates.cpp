/*
 * Reads the world's catalogue from JSON and decides whether it can be used. FromText builds the
 * templates kind by kind and refuses the whole catalogue on the first fault among them, whereas
 * faulty start-up records cost only the start-up track. What the game expects at fixed indexes or
 * under fixed names is tested as well, but FromText just stores that result and Current acts on
 * it. Current loads once per runtime and keeps the outcome, and Use puts another catalogue in its
 * place.
 */
#include "world/InfiniteGenerator/WorldTemplates.h"

#include <set>

#include "core/Audio/EnvironmentAudioController.h"
#include "core/Audio/SoundTriggerController.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "runner/Boss/EnemyProjectile.h"
#include "runner/Boss/SafeBoxVFXController.h"
#include "runner/Grunts/GruntController.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "runner/Triggers/TrackTriggers.h"
#include "runner/Triggers/TutorialTrigger.h"
#include "world/InfiniteGenerator/AppearanceRules.h"
#include "world/InfiniteGenerator/CurvatureController.h"
#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"
#include "world/InfiniteGenerator/InfiniteObjectPersistence.h"
#include "world/InfiniteGenerator/SectionSelection.h"
#include "world/InfiniteObjects/CoinObject.h"
#include "world/InfiniteObjects/Collectible.h"
#include "world/InfiniteObjects/CollidableObject.h"
#include "world/InfiniteObjects/JumpCoinGroup.h"
#include "world/InfiniteObjects/MovingObstacleObject.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/InfiniteObjects/ObstaclesClearTrigger.h"
#include "world/InfiniteObjects/PlatformObject.h"
#include "world/InfiniteObjects/PortalObject.h"
#include "world/InfiniteObjects/PowerUpObject.h"
#include "world/InfiniteObjects/SceneObject.h"
#include "world/Props/FillObjectController.h"
#include "world/Props/FlyCoinsManager.h"
#include "world/Props/MovingObjectController.h"
#include "world/Props/SkyCoinScroller.h"
#include "world/Props/StaticObjectController.h"
#include "world/Props/TextureEffects.h"
#include "world/WorldJson.h"

using engine::TemplateJson;

namespace {

// Indexed by the ObjectType value and also the keys of the file's "templates" object, so the order
// must follow the enum. It differs from indexOrder in InfiniteObjectManager, where coins come
// before power-ups.
constexpr std::array<const char*, WorldTemplates::Kinds> kindNames = {
    "Platform", "Scene",       "Obstacle",     "PowerUp",        "Coin",
    "Word",     "Collectible", "FestivalItem", "specialObstacle"};

// What the root of a template of each kind must carry: its streamed class and its rule.
struct KindRule {
    // Each set lists alternatives: a root needs at least one of objects and at least one of rules.
    // When none is there, the message names the alphabetically first.
    std::set<std::string, std::less<>> objects;
    std::set<std::string, std::less<>> rules;
};

// The table is built on the first call and shared afterwards. kind is used directly as an index,
// so it must lie between 0 and Kinds - 1.
const KindRule& kindRule(int kind) {
    static const std::array<KindRule, WorldTemplates::Kinds> table = [] {
        const std::set<std::string, std::less<>> collidableRules = {"CollidableAppearanceRules",
                                                                    "AppearanceRules"};
        const std::set<std::string, std::less<>> obstacles = {"ObstacleObject", "PortalObject"};
        // The positions are those of kindNames: t[3] holds the power-ups, t[4] the coins, t[5] the
        // letters.
        std::array<KindRule, WorldTemplates::Kinds> t;
        t[0] = {{"PlatformObject"}, {"PlatformAppearanceRules"}};
        t[1] = {{"SceneObject"}, {"SceneAppearanceRules"}};
        t[2] = {obstacles, collidableRules};
        t[3] = {{"PowerUpObject"}, {"PowerUpAppearanceRules"}};
        t[4] = {{"CoinObject", "CollidableObject"}, collidableRules};
        t[5] = {obstacles, collidableRules};
        t[6] = {{"PowerUpObject"}, {"PowerUpAppearanceRules", "CollidableAppearanceRules"}};
        t[7] = {{"PowerUpObject"}, {"PowerUpAppearanceRules", "CollidableAppearanceRules"}};
        t[8] = {{"EnemyProjectile"}, collidableRules};
        return t;
    }();
    return table[kind];
}

const TemplateJson* componentOf(const TemplateJson& node, std::string_view kind) {
    return engine::findTemplateComponent(node, kind);
}

// The first platform in a tree whose road curve is short of what the hero reads; "" when none is.
std::string curveFault(const TemplateJson& node) {
    if (const TemplateJson* platform = componentOf(node, "PlatformObject")) {
        std::vector<engine::Vector3> points;
        std::vector<float> map;
        float length = 0;
        engine::readTemplateMember(*platform, "controlPoints", points);
        engine::readTemplateMember(*platform, "curveIndexDistanceMap", map);
        engine::readTemplateMember(*platform, "curveLength", length);
        if (std::string fault = PlatformObject::CurveFault(points, map, length); !fault.empty())
            return node.value("name", std::string()) + ": " + fault;
    }
    // The node itself is tested before its children, depth first, so platforms nested in the
    // groups of the start-up track are reached too. The message carries the name of the platform
    // at fault, not that of the template around it.
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const auto& child : *it)
            if (std::string fault = curveFault(child); !fault.empty()) return fault;
    return {};
}

bool rootHasAny(const TemplateJson& node, const std::set<std::string, std::less<>>& kinds) {
    for (const std::string& k : kinds)
        if (componentOf(node, k)) return true;
    return false;
}

// A missing key or a value that is no list counts as 0, so it goes through the same size tests as
// an empty list.
size_t listSize(const TemplateJson& component, const char* key) {
    auto it = component.find(key);
    return it != component.end() && it->is_array() ? it->size() : 0;
}

// The object a path names below a template's root, as a copy would find it.
const engine::TemplateNode* nodeAt(const engine::TemplateNode& root, std::string_view path) {
    // Goes down one name per slash. For "Platforms/A" the first pass finds the child "Platforms"
    // and cuts the path to "A"; the second finds "A" and stops, as no slash is left.
    const engine::TemplateNode* current = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const engine::TemplateNode* next = nullptr;
        for (const auto& child : current->children)
            if (child.name == name) {
                // Among siblings of the same name the first one counts.
                next = &child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves the root and gives null, because the root itself is not a piece
    // below it.
    return current == &root ? nullptr : current;
}

// Compares the kind's exact name, so a component of a derived class under another name does not
// count. A component without a kind is passed over.
bool carries(const engine::TemplateNode& node, std::string_view kind) {
    for (const auto& part : node.components)
        if (part.kind && part.kind->name() == kind) return true;
    return false;
}

// What keeps the start-up track's records from loading whole; "" when they hold. The history takes
// every list as it is, and a chain end that names nothing would leave the track's pieces unmoved and
// the walk laying a second track over them.
std::string startupFault(const engine::Template& track, const TemplateJson& persistence, size_t templates) {
    // One chain for each of the centre, left and right of ObjectLocation. The faults returned here
    // complete a sentence that begins "the start-up track's records", which is why each starts
    // with a verb.
    constexpr size_t chains = 3;
    const auto count = [&persistence](const char* key, size_t wanted) -> std::string {
        const size_t n = listSize(persistence, key);
        if (n == wanted) return {};
        return "hold " + std::to_string(n) + " entries of " + key + ", not " + std::to_string(wanted);
    };
    // These lists are flat, with one run of all templates per chain, so another number of
    // templates would shift every run after the first. With 40 templates 120 entries are needed;
    // 117 are reported as written for 39. Adding or removing a template therefore also calls for
    // new start-up records.
    for (const char* key : {"objectSpawnIndex", "lastObjectSpawnDistance"})
        if (listSize(persistence, key) != chains * templates)
            return "were written for " + std::to_string(listSize(persistence, key) / chains) +
                   " templates, not " + std::to_string(templates);
    // Per-kind tables hold nine kinds for each of three chains, 27 entries in all.
    for (const char* key : {"objectTypeSpawnIndex", "lastLocalIndex", "latestObjectTypeSpawnDistance"})
        if (auto fault = count(key, chains * WorldTemplates::Kinds); !fault.empty()) return fault;
    for (const char* key :
         {"totalDistance", "totalSceneDistance", "objectLocationAngle", "topPlatformObjectSpawned",
          "bottomPlatformObjectSpawned", "topSceneObjectSpawned", "bottomSceneObjectSpawned",
          "previousPlatformSection", "previousSceneSection", "spawnedPlatformSectionTransition",
          "spawnedSceneSectionTransition"})
        if (auto fault = count(key, chains); !fault.empty()) return fault;
    const struct {
        const char* top;
        const char* bottom;
        const char* group;
        const char* kind;
    } ends[] = {{"topPlatformObjectSpawned", "bottomPlatformObjectSpawned", "Platforms", "PlatformObject"},
                {"topSceneObjectSpawned", "bottomSceneObjectSpawned", "Scene", "SceneObject"}};
    for (const auto& end : ends) {
        std::vector<std::string> tops, bottoms;
        engine::readTemplateMember(persistence, end.top, tops);
        engine::readTemplateMember(persistence, end.bottom, bottoms);
        // The indexing stays in range because both lists were found above to hold one entry per
        // chain.
        for (size_t l = 0; l < chains; ++l) {
            // Top and bottom are the two ends of one chain, so a chain has both or, when it is
            // empty, neither.
            if (tops[l].empty() != bottoms[l].empty())
                return "give chain " + std::to_string(l) + " only one of its " + end.top + " and " +
                       end.bottom;
            for (const std::string* path : {&tops[l], &bottoms[l]}) {
                if (path->empty()) continue;
                // It is not enough that the piece exists and has the right kind: its path must
                // also begin with its group, so a platform placed under "Scene" is refused.
                const engine::TemplateNode* piece = nodeAt(track.root(), *path);
                if (!piece || !carries(*piece, end.kind) || path->rfind(std::string(end.group) + "/", 0) != 0)
                    return "name " + *path + ", which is no " + end.kind + " under \"" + end.group + "\"";
            }
        }
    }
    // Only chain 0 has to hold a platform; the side chains may be empty. Testing the top end is
    // enough, since the ends were already found to come in pairs.
    std::vector<std::string> centre;
    engine::readTemplateMember(persistence, "topPlatformObjectSpawned", centre);
    if (centre.front().empty()) return "leave the centre road without a platform";
    return {};
}

// Template names that the appearance rules of a template refer to.
void namedByRules(const TemplateJson& node, std::vector<std::string>& out) {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return;
    // Names are stored under "targetObject" in the maps and under "platform" in the platform
    // rules. Entries without a name string are skipped and repeated names are kept, which does no
    // harm to the lookup in FromText.
    for (const auto& c : *it) {
        for (const char* maps : {"avoidObjectRuleMaps", "probabilityAdjustmentMaps"})
            if (auto m = c.find(maps); m != c.end() && m->is_array())
                for (const auto& map : *m)
                    if (map.is_object() && map.contains("targetObject") && map["targetObject"].is_string())
                        out.push_back(map["targetObject"].get<std::string>());
        for (const char* rules : {"avoidPlatforms", "linkedPlatforms"})
            if (auto r = c.find(rules); r != c.end() && r->is_array())
                for (const auto& rule : *r)
                    if (rule.is_object() && rule.contains("platform") && rule["platform"].is_string())
                        out.push_back(rule["platform"].get<std::string>());
    }
}

// A null component, a missing key and a value that is no integer all give the fallback; 2.0 counts
// as no integer. Callers can thus pass the result of componentOf straight in and pick a fallback
// that suits their test.
int intOf(const TemplateJson* component, const char* key, int fallback) {
    if (!component) return fallback;
    auto it = component->find(key);
    return it != component->end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// Accepts whole numbers as well, so 23 and 23.0 read alike.
float floatOf(const TemplateJson* component, const char* key, float fallback) {
    if (!component) return fallback;
    auto it = component->find(key);
    return it != component->end() && it->is_number() ? it->get<float>() : fallback;
}

// The portal type is looked at before the tutorial name, so a template with both components keeps
// its portal role.
WorldTemplates::ObstacleRole obstacleRole(const TemplateJson& t) {
    using Role = WorldTemplates::ObstacleRole;
    switch (static_cast<StartNodeType>(intOf(componentOf(t, "PortalObject"), "portalType", 0))) {
    case StartNodeType::PortalEntry:
        return Role::EntryPortal;
    case StartNodeType::PortalExit:
        return Role::ExitPortal;
    default:
        break;
    }
    // The trigger that ends the tutorial is known by its name.
    if (componentOf(t, "TutorialTrigger") &&
        t.value("name", std::string()).find("TutorialTriggerEnd") != std::string::npos)
        return Role::TutorialEnd;
    return Role::Plain;
}

// Returns the first broken expectation, or "" when all hold. Each template may be valid on its own
// and the catalogue still fail here, because these tests concern positions and names: inserting an
// entry near the front of a list moves all that follow. The size tests come before the at calls
// they cover, since at does not check its index.
std::string conventions(const std::array<TemplateJson, WorldTemplates::Kinds>& kinds,
                        const std::vector<std::string>& letterMeshes) {
    const auto size = [&kinds](ObjectType t) { return kinds[static_cast<int>(t)].size(); };
    const auto at = [&kinds](ObjectType t, size_t i) -> const TemplateJson& {
        return kinds[static_cast<int>(t)][i];
    };
    const auto name = [](const TemplateJson& t) { return t.value("name", std::string()); };

    const PowerUpTypes order[] = {PowerUpTypes::CoinMagnet, PowerUpTypes::DoubleCoin,
                                  PowerUpTypes::SpeedIncrease, PowerUpTypes::Invincibility,
                                  PowerUpTypes::JetPack};
    if (size(ObjectType::PowerUp) < 5) return "there must be five power-ups";
    // Only the first five are compared, so more power-ups may follow them. A template that gives
    // no type reads as -1.
    for (size_t i = 0; i < 5; ++i)
        if (intOf(componentOf(at(ObjectType::PowerUp, i), "PowerUpObject"), "powerUpType", -1) !=
            static_cast<int>(order[i]))
            return "power-up " + std::to_string(i) +
                   " is out of the order CoinMagnet, DoubleCoin, SpeedIncrease, "
                   "Invincibility, JetPack";
    if (size(ObjectType::Collectible) < 2 ||
        intOf(componentOf(at(ObjectType::Collectible, 1), "PowerUpObject"), "powerUpType", -1) !=
            static_cast<int>(PowerUpTypes::MysteryBox))
        return "collectible 1 must be the mystery box";
    int caps = 0;
    // The character token has no fixed place, so the whole list is counted; none and two are both
    // refused.
    for (size_t i = 0; i < size(ObjectType::Collectible); ++i)
        if (intOf(componentOf(at(ObjectType::Collectible, i), "PowerUpObject"), "powerUpType", -1) ==
            static_cast<int>(PowerUpTypes::Cap))
            ++caps;
    if (caps != 1) return "exactly one collectible must be the character token";
    // The boss throws projectile 0 (small red), 1 (large red) and 2 (the green one he can be hit with).
    if (size(ObjectType::specialObstacle) < 3) return "special obstacles 0 to 2 must be the boss projectiles";
    for (size_t i = 0; i < 3; ++i) {
        // Templates 0, 1 and 2 must have projectileType 1, 2 and 3. Missing values read as the
        // fallbacks: MUST_AVOID satisfies the red ones but not the green one, and type 1 satisfies
        // only the first.
        const TemplateJson* obstacle = componentOf(at(ObjectType::specialObstacle, i), "EnemyProjectile");
        const int hurts = static_cast<int>(i < 2 ? ObstacleType::MUST_AVOID : ObstacleType::NONE);
        if (!obstacle ||
            intOf(obstacle, "m_obstacletype", static_cast<int>(ObstacleType::MUST_AVOID)) != hurts ||
            intOf(obstacle, "projectileType", 1) != static_cast<int>(i) + 1)
            return "special obstacle " + std::to_string(i) +
                   (i < 2 ? " must be a red projectile that hurts"
                          : " must be the green projectile that does not hurt");
        // A kicked projectile damages the boss at maxZBound and its flight ends at the boss's battle
        // point (24), starting 2 short of it: a bound outside (22, 24] is never reached.
        const float bound = floatOf(obstacle, "maxZBound", 25);
        // A missing bound reads as 25 and is refused like any other value above 24.
        if (bound <= 22 || bound > 24)
            return "special obstacle " + std::to_string(i) + " must have maxZBound above 22 and at most 24";
    }
    // Index 14 exists only from 15 coins on. The mere presence of a "children" key is refused,
    // even with an empty list.
    if (size(ObjectType::Coin) <= 14 || at(ObjectType::Coin, 14).contains("children") ||
        !componentOf(at(ObjectType::Coin, 14), "CoinObject"))
        return "coin 14 must be the single coin";
    // The letter's contact knows it by these names only.
    if (size(ObjectType::Word) < 1) return "there must be a letter template";
    for (size_t i = 0; i < size(ObjectType::Word); ++i) {
        // A valid name is the nine characters of "21_Letter" and one digit, so "21_Letter7" and
        // "21_Letter12" both fail. The length is tested first so that letter[9] exists.
        const std::string letter = name(at(ObjectType::Word, i));
        if (letter.size() != 10 || letter.rfind("21_Letter", 0) != 0 || letter[9] < '1' || letter[9] > '6')
            return "letter template " + letter + " must be named \"21_Letter1\" to \"21_Letter6\"";
    }
    if (letterMeshes.size() != 26) return "there must be one letter mesh per letter";
    // The list must be in alphabetical order: counting from 0, the character at position 17 is A
    // for mesh 0, C for mesh 2 and Z for mesh 25. Shorter names are refused before that character
    // is read.
    for (size_t i = 0; i < letterMeshes.size(); ++i)
        if (letterMeshes[i].size() <= 17 || letterMeshes[i][17] != static_cast<char>('A' + i))
            return "letter mesh " + letterMeshes[i] + " must show its letter at position 17";
    // Obstacles may stand in any order, so one pass notes what is there and the tests follow. The
    // ramp and the tutorial triggers need their exact names, while "17_Box" may be part of a
    // longer one. A trigger's name counts only if the template also carries the TutorialTrigger
    // component.
    bool ramp = false, box = false, entry = false, exit = false;
    std::set<std::string> triggers;
    for (size_t i = 0; i < size(ObjectType::Obstacle); ++i) {
        const TemplateJson& t = at(ObjectType::Obstacle, i);
        ramp = ramp || name(t) == "TruckSlantedPlatform";
        box = box || name(t).find("17_Box") != std::string::npos;
        const int portal = intOf(componentOf(t, "PortalObject"), "portalType", 0);
        entry = entry || portal == 1;
        exit = exit || portal == 2;
        if (componentOf(t, "TutorialTrigger")) triggers.insert(name(t));
    }
    if (!ramp) return "the ramp \"TruckSlantedPlatform\" is missing";
    if (!box) return "the breakable \"17_Box\" is missing";
    if (!entry || !exit) return "the entry and exit portals are missing";
    for (const char* t : {"TutorialTriggerUp", "TutorialTriggerDown", "TutorialTriggerLeft",
                          "TutorialTriggerRight", "TutorialTriggerEnd"})
        if (!triggers.count(t)) return std::string("the tutorial trigger ") + t + " is missing";
    bool full = false;
    for (size_t i = 0; i < size(ObjectType::Coin); ++i)
        full = full || name(at(ObjectType::Coin, i)).find("CoinGroupFull") != std::string::npos;
    if (!full) return "no \"CoinGroupFull\" coin group";
    return {};
}

// A template of the file; a fault names the list entry it is in.
engine::Template readTemplate(const TemplateJson& json, const std::string& where) {
    try {
        return engine::Template::fromJson(json);
    } catch (const engine::TemplateError& e) {
        throw engine::TemplateError(where + ": " + e.what());
    }
}

// Keeps the catalogue with the runtime instead of in a static, so another runtime starts without
// one. Null means nothing has been loaded yet; a failed load leaves an empty catalogue instead.
struct CatalogueModule : engine::RuntimeModule {
    explicit CatalogueModule(engine::Runtime&) {}
    std::shared_ptr<const WorldTemplates> catalogue;
};

} // namespace

const char* WorldTemplates::KindName(ObjectType type) {
    const int k = static_cast<int>(type);
    return k >= 0 && k < Kinds ? kindNames[k] : "";
}

int WorldTemplates::count(ObjectType type) const {
    const int k = static_cast<int>(type);
    return k >= 0 && k < Kinds ? static_cast<int>(templates[k].size()) : 0;
}

// The per-template lists of the start-up records are measured against this sum over all kinds.
int WorldTemplates::totalCount() const {
    int n = 0;
    for (const auto& list : templates) n += static_cast<int>(list.size());
    return n;
}

// The pointer leads into this catalogue's own list, so it is valid only while the catalogue lives.
// An unknown kind or an index out of range gives null.
const engine::Template* WorldTemplates::find(ObjectType type, int localIndex) const {
    const int k = static_cast<int>(type);
    if (k < 0 || k >= Kinds || localIndex < 0 || localIndex >= static_cast<int>(templates[k].size()))
        return nullptr;
    return &templates[k][localIndex];
}

// Names of scene objects are not tested for duplicates when the file is read; the first match is
// returned.
const engine::Template* WorldTemplates::sceneObject(std::string_view name) const {
    for (const auto& t : sceneObjects)
        if (t.name() == name) return &t;
    return nullptr;
}

// FromText calls this before it parses anything, so that the kinds are known when templates are
// built. The flag makes repeated calls harmless for the registry. A new component class that
// templates are to carry needs its own entry here.
void WorldTemplates::DefineKinds() {
    static bool defined = false;
    if (defined) return;
    defined = true;
    auto& kinds = engine::ComponentKinds::instance();
    PlatformObject::defineKind(kinds);
    SceneObject::defineKind(kinds);
    CollidableObject::defineKind(kinds);
    ObstacleObject::defineKind(kinds);
    EnemyProjectile::defineKind(kinds);
    SafeBoxVFXController::defineKind(kinds);
    PortalObject::defineKind(kinds);
    MovingObstacleObject::defineKind(kinds);
    JumpCoinGroup::defineKind(kinds);
    Collectible::defineKind(kinds);
    FestivalItem::defineKind(kinds);
    DailyChallengeLetter::defineKind(kinds);
    ObstaclesClearTrigger::defineKind(kinds);
    MovingObstacleTrigger::defineKind(kinds);
    CoinObject::defineKind(kinds);
    PowerUpObject::defineKind(kinds);
    AppearanceProbability::defineKind(kinds);
    AppearanceRules::defineKind(kinds);
    CollidableAppearanceRules::defineKind(kinds);
    PlatformAppearanceRules::defineKind(kinds);
    PowerUpAppearanceRules::defineKind(kinds);
    SceneAppearanceRules::defineKind(kinds);
    InfiniteObjectPersistence::defineKind(kinds);
    SectionSelection::defineKind(kinds);
    InfiniteObjectGenerator::defineKind(kinds);
    FlyCoinsManager::defineKind(kinds);
    CurvatureController::defineKind(kinds);
    StaticObjectController::defineKind(kinds);
    GruntController::defineKind(kinds);
    MovingObjectController::defineKind(kinds);
    TileAnimation::defineKind(kinds);
    ScrollTexture::defineKind(kinds);
    ParticleMove::defineKind(kinds);
    // Kinds defined directly in this function are registered by name alone, with no field bound to
    // the file.
    kinds.define<SkyCoinScroller>("SkyCoinScroller");
    kinds.define<FillObjectController>("FillObjectController");
    TrackTriggers::DefineKinds(kinds);
    kinds.define<SoundTriggerController>("SoundTriggerController");
    kinds.define<EnvironmentAudioController>("EnvironmentAudioController");
}

// An empty result means the text was refused. A TemplateError thrown while reading is caught at
// the end and logged as a refusal in the same way as the faults found here.
std::optional<WorldTemplates> WorldTemplates::FromText(std::string_view text, std::string_view source) {
    DefineKinds();
    const std::string what = "WorldTemplates: " + std::string(source);
    const auto json = WorldJson::Parse(text, what);
    if (!json) return std::nullopt;
    const auto fail = [&what](const std::string& why) -> std::optional<WorldTemplates> {
        engine::Log::error(what + " is not used: " + why);
        return std::nullopt;
    };
    WorldTemplates out;
    try {
        engine::requireOnlyKeys(*json,
                                {"templates", "FlyCoins", "startupObjects", "sceneObjects", "letterMeshes"});
        if (!json->contains("templates")) return fail("it has no templates");
        const TemplateJson& lists = (*json)["templates"];
        if (!lists.is_object()) return fail("templates must be an object of kinds");
        // A kind that is absent is read below as an empty list, so without this test a misspelt
        // key would silently drop all its templates.
        for (const auto& [key, value] : lists.items()) {
            bool known = false;
            for (const char* k : kindNames) known = known || key == k;
            if (!known) return fail("unknown kind \"" + key + "\"");
        }
        // The JSON is kept beside the built templates because the role and convention tests
        // further down read it rather than the templates.
        std::array<TemplateJson, Kinds> raw;
        // One set spans all kinds: rules refer to a template by name alone, so a coin and an
        // obstacle may not share a name.
        std::set<std::string> names;
        std::vector<std::string> referenced;
        for (int k = 0; k < Kinds; ++k) {
            raw[k] = lists.contains(kindNames[k]) ? lists[kindNames[k]] : TemplateJson::array();
            if (!raw[k].is_array()) return fail(std::string(kindNames[k]) + " must be a list");
            for (size_t i = 0; i < raw[k].size(); ++i) {
                const std::string where = std::string(kindNames[k]) + "[" + std::to_string(i) + "]";
                engine::Template t = readTemplate(raw[k][i], "templates." + where);
                const KindRule& rule = kindRule(k);
                if (!rootHasAny(raw[k][i], rule.objects))
                    return fail(where + " (" + t.name() + ") has no " + *rule.objects.begin());
                if (!rootHasAny(raw[k][i], rule.rules))
                    return fail(where + " (" + t.name() + ") has no " + *rule.rules.begin());
                if (!componentOf(raw[k][i], "AppearanceProbability"))
                    return fail(where + " (" + t.name() + ") has no AppearanceProbability");
                // A plain collidable takes its kind from the file; only a coin object knows it is one.
                if (k == static_cast<int>(ObjectType::Coin) && !componentOf(raw[k][i], "CoinObject") &&
                    intOf(componentOf(raw[k][i], "CollidableObject"), "objectType", 0) !=
                        static_cast<int>(ObjectType::Coin))
                    return fail(where + " (" + t.name() + ") does not say it is a coin (objectType 4)");
                if (!names.insert(t.name()).second) return fail("two templates are named " + t.name());
                if (const std::string fault = curveFault(raw[k][i]); !fault.empty())
                    return fail(where + " " + fault);
                namedByRules(raw[k][i], referenced);
                // File order becomes the local index, so templates[k][i] and raw[k][i] are the
                // same entry. The move comes last because the messages above still need the
                // template's name.
                out.templates[k].push_back(std::move(t));
            }
        }
        // This waits until all kinds are read, since a rule may name a template that stands later
        // in the file.
        for (const std::string& name : referenced)
            if (!names.count(name)) return fail("a rule names " + name + ", which is not a template");
        // One role per obstacle in list order, so the obstacle's local index also finds its role.
        for (const TemplateJson& t : raw[static_cast<int>(ObjectType::Obstacle)])
            out.obstacleRoles.push_back(obstacleRole(t));
        engine::readTemplateMember(*json, "letterMeshes", out.letterMeshes);
        // Fly coins and scene objects are optional. They are only parsed: the demands on streamed
        // classes, rules and unique names are not made of them, and they do not count towards
        // totalCount.
        if (json->contains("FlyCoins")) {
            const TemplateJson& fly = (*json)["FlyCoins"];
            if (!fly.is_array()) return fail("FlyCoins must be a list");
            for (size_t i = 0; i < fly.size(); ++i)
                out.flyCoins.push_back(readTemplate(fly[i], "FlyCoins[" + std::to_string(i) + "]"));
        }
        if (json->contains("sceneObjects")) {
            const TemplateJson& scene = (*json)["sceneObjects"];
            if (!scene.is_array()) return fail("sceneObjects must be a list");
            for (size_t i = 0; i < scene.size(); ++i)
                out.sceneObjects.push_back(readTemplate(scene[i], "sceneObjects[" + std::to_string(i) + "]"));
        }
        if (json->contains("startupObjects")) {
            const TemplateJson& startup = (*json)["startupObjects"];
            // A track that cannot be parsed, or whose road curve has a fault, still refuses the
            // whole catalogue. Only the faults in its groups and records found below leave the
            // catalogue usable without the track.
            engine::Template track = readTemplate(startup, "startupObjects");
            if (const std::string fault = curveFault(startup); !fault.empty())
                return fail("the start-up track's " + fault);
            // The generator looks for the records on the track's root.
            const TemplateJson* persistence = componentOf(startup, "InfiniteObjectPersistence");
            // "Platforms" must be a direct child of the root. The record test after it uses
            // totalCount, so this block has to come after the kinds have been filled.
            bool holds = false;
            for (const auto& child : track.root().children) holds = holds || child.name == "Platforms";
            if (!persistence)
                engine::Log::error(what + ": the start-up track has no persistence records; it is not used");
            else if (!holds)
                engine::Log::error(what + ": the start-up track has no \"Platforms\"; it is not used");
            else if (const std::string fault =
                         startupFault(track, *persistence, static_cast<size_t>(out.totalCount()));
                     !fault.empty())
                engine::Log::error(what + ": the start-up track's records " + fault +
                                   "; the track is laid from the origin instead");
            else
                out.startupObjects = std::move(track);
        }
        // Broken conventions do not refuse the catalogue here, so a caller can read a partial one
        // and ask CheckConventions itself. The text is worked out now because the JSON it is drawn
        // from is gone once this function returns.
        out.conventions_ = conventions(raw, out.letterMeshes);
    } catch (const engine::TemplateError& e) {
        return fail(e.what());
    }
    return out;
}

std::string WorldTemplates::CheckConventions() const {
    return conventions_;
}

std::shared_ptr<const WorldTemplates> WorldTemplates::Current() {
    auto& module = engine::Runtime::current().module<CatalogueModule>();
    // A failed load is stored too, so later calls neither read the file nor log its faults again.
    if (module.catalogue) return module.catalogue;
    std::optional<WorldTemplates> read;
    if (auto text = engine::Resources::loadText(FileName))
        read = FromText(*text, FileName);
    else
        engine::Log::error("WorldTemplates: " + std::string(FileName) + " is missing from the data folder");
    if (read) {
        // Dropping the catalogue here leads to the same empty one as a missing or refused file.
        if (const std::string broken = read->CheckConventions(); !broken.empty()) {
            engine::Log::error("WorldTemplates: " + std::string(FileName) + " is not used: " + broken);
            read.reset();
        }
    }
    if (!read) engine::Log::error("WorldTemplates: the world has no templates and lays nothing");
    // The result is never null, so callers may use it at once; after a failure its lists are
    // simply empty.
    module.catalogue = std::make_shared<const WorldTemplates>(read ? std::move(*read) : WorldTemplates{});
    return module.catalogue;
}

// Takes the catalogue as it is, without testing its conventions. It affects later calls of
// Current; a component that already holds the former pointer, as InfiniteObjectManager can, keeps
// that one. Passing null makes the next call of Current load the file again.
void WorldTemplates::Use(std::shared_ptr<const WorldTemplates> catalogue) {
    engine::Runtime::current().module<CatalogueModule>().catalogue = std::move(catalogue);
}
