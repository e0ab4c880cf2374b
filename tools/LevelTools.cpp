// The level designers' tools over the data folder:
//   compile   the canvas file into LevelDesign.txt
//   bake      runs the bake runner through every node of the level: the playability check
//   platform  prints one platform design as the platform configurator lays it
//   organise  lists a kind's templates in the organiser's order, or a new order for them
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/InfiniteObjects/InfiniteObject.h"
#include "world/InfiniteObjects/ObstacleObject.h"
#include "world/LevelDesignSystem/LayoutBakeCheck.h"
#include "world/LevelDesignSystem/LevelCompiler.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"
#include "world/LevelDesignSystem/Organiser.h"
#include "world/LevelDesignSystem/PlatformConfigurator.h"

namespace fs = std::filesystem;

namespace {

// Printed to stdout when help is asked for, and to stderr when the command line is wrong.
const char* kUsage =
    "usage: level-tools COMMAND [options]\n"
    "  compile [--canvas FILE] [--out FILE]   the canvas file (data/LevelDesign/LevelCanvas.json)\n"
    "                                         into the level document (the shipped LevelDesign.txt)\n"
    "  bake [--node N]                        runs the bake runner through every node of the level (or\n"
    "                                         one); fails when a node is blocked\n"
    "  platform DESIGN [--scene N]            prints one platform design (by name or number) as the\n"
    "                                         platform configurator lays it, with scenery N\n"
    "  organise KIND [--order I,J,...]        lists the templates of a kind (Platform, Scene,\n"
    "                                         Obstacle, Coin, PowerUp, ...); with an order, what moving\n"
    "                                         them into it takes, and how often the level names each\n"
    "  common option: --data DIR              the data folder (default: the one next to the tool)\n";

// values is keyed by the option with its dashes, such as "--node", and a repeated option keeps its
// last value. words holds the remaining arguments in order.
struct Options {
    std::string command;
    std::map<std::string, std::string> values;
    std::vector<std::string> words;
};

// Returns nothing when there is no command or an option lacks its value. The first argument is
// taken as the command whatever it looks like, which is how main comes to see --help there.
std::optional<Options> parse(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    Options o;
    o.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. An option takes the next argument as its value, whatever that is: "bake --node 3"
        // stores "3" under "--node".
        if (arg.rfind("--", 0) == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "level-tools: %s needs a value\n", arg.c_str());
                return std::nullopt;
            }
            o.values[arg] = argv[++i];
        } else {
            o.words.push_back(arg);
        }
    }
    return o;
}

std::string option(const Options& o, const std::string& name, const std::string& fallback) {
    const auto it = o.values.find(name);
    return it == o.values.end() ? fallback : it->second;
}

// Needs the runtime that main has started, for the data folder and the current catalogue. It
// returns the exit code of the tool: 1 when reading, compiling or writing fails.
int compile(const Options& o) {
    const fs::path data = engine::Application::dataPath();
    const std::string canvasPath = option(o, "--canvas", (data / LevelCompiler::CanvasFile).string());
    const std::string outPath = option(o, "--out", (data / LevelCompiler::DocumentFile).string());
    const auto text = engine::readFile(canvasPath);
    if (!text) {
        std::fprintf(stderr, "level-tools compile: cannot read %s\n", canvasPath.c_str());
        return 1;
    }
    const auto catalogue = WorldTemplates::Current();
    const LevelCompiler::Result result = LevelCompiler::Compile(*text, *catalogue);
    // A missing design is how Compile reports failure, with the reason in fault. Nothing has been
    // written by then, so the earlier document stays as it was.
    if (!result.design) {
        std::fprintf(stderr, "level-tools compile: %s: %s\n", canvasPath.c_str(), result.fault.c_str());
        return 1;
    }
    if (!LevelCompiler::Write(*result.design, outPath)) return 1;
    std::printf("wrote %s: %zu platform designs, %zu track nodes, %zu attack nodes\n", outPath.c_str(),
                result.design->platformDatas.size(), result.design->platformCanvasData.nodes.size(),
                result.design->rezudazaCanvasData.nodes.size());
    return 0;
}

// Runs one node or all of them, prints a line for each result and then the totals. The settings
// are handed on to the check, which does not use the runtime of main.
int bake(const Options& o, const engine::RuntimeSettings& settings) {
    std::vector<LayoutBakeCheck::NodeResult> results;
    if (const auto it = o.values.find("--node"); it != o.values.end())
        results.push_back(LayoutBakeCheck::RunNode(settings, std::atoi(it->second.c_str())));
    else
        results = LayoutBakeCheck::Run(settings);
    int blocked = 0, passed = 0;
    std::vector<std::string> skipped;
    for (const auto& r : results) {
        std::printf("%s\n", LayoutBakeCheck::Describe(r).c_str());
        if (r.outcome == LayoutBakeCheck::Outcome::Blocked) ++blocked;
        if (r.outcome == LayoutBakeCheck::Outcome::Passed) ++passed;
        if (r.outcome == LayoutBakeCheck::Outcome::Skipped) skipped.push_back(r.name);
    }
    std::string list;
    // Puts a comma before each name but the first, giving "A, B".
    for (const std::string& name : skipped) list += (list.empty() ? "" : ", ") + name;
    std::printf("%d passed, %d blocked, %zu skipped%s%s\n", passed, blocked, skipped.size(),
                skipped.empty() ? "" : ": ", list.c_str());
    // A skipped node does not fail the run, but a run without any result does: 3 passed and 2
    // skipped returns 0, while an empty list returns 1 although nothing was blocked.
    return blocked == 0 && !results.empty() ? 0 : 1;
}

std::string vec(engine::Vector3 v) {
    char text[64];
    // %g drops trailing zeros, so the text reads like (0, 0.5, -1). Three floats in this form fit
    // well within the 64 characters.
    std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
    return text;
}

// The world's objects a tool needs: the templates and the level.
LevelDesignHelper& worldForTools() {
    // The manager is created before the level helper, and platform later reaches it through
    // InfiniteObjectManager::instance. The returned helper belongs to its game object, so the
    // reference must not outlive the runtime.
    engine::GameObject::create("InfiniteObjectManager").addComponent<InfiniteObjectManager>();
    return engine::GameObject::create("LevelDesignHelper").addComponent<LevelDesignHelper>();
}

// Lays the design out with the real configurator and then prints what it finds under the holders.
// Returns 2 for a wrong command line and 1 for a design the level does not have.
int platform(const Options& o) {
    if (o.words.size() != 1) {
        std::fprintf(stderr, "level-tools platform: name one platform design\n%s", kUsage);
        return 2;
    }
    const LevelDesign& level = worldForTools().levelDesign;
    const std::string& wanted = o.words.front();
    int index = -1;
    // A design matches by its exact name or by its position written in decimal. The loop does not
    // stop at a match, so the last one counts: with a design named "3" at position 7, asking for 3
    // gives 7.
    for (size_t i = 0; i < level.platformDatas.size(); ++i)
        if (level.platformDatas[i].name == wanted || std::to_string(i) == wanted) index = static_cast<int>(i);
    if (index < 0) {
        std::fprintf(stderr, "level-tools platform: the level has no platform design %s\n", wanted.c_str());
        return 1;
    }
    const PlatformData& design = level.platformDatas[index];
    engine::GameObject& object = engine::GameObject::create("PlatformConfigurator");
    // The order is shared by three places: these names, the holder assignments below and the
    // printing at the end. Change them together.
    const char* holderNames[] = {"obstacles", "coin groups", "spawnables", "scenery", "platform"};
    std::vector<engine::GameObject*> holders;
    for (const char* name : holderNames) {
        holders.push_back(&engine::GameObject::create(name));
        holders.back()->transform().setParent(&object.transform(), false);
    }
    auto& configurator = object.addComponent<PlatformConfigurator>();
    configurator.obstaclesHolder = holders[0];
    configurator.coinGroupHolder = holders[1];
    configurator.spawnableHolder = holders[2];
    configurator.sceneHolder = holders[3];
    configurator.platformHolder = holders[4];
    // Filled by position, so the entries must follow the member order of the type; the last member
    // is left empty.
    configurator.platformData = {design.platformObject,
                                 design.obstaclePositions,
                                 design.obstacles,
                                 design.coinGroupPositions,
                                 design.coinGroups,
                                 design.spawnablePositions,
                                 {}};
    configurator.platformDataIndex = index;
    // Without --scene the index is -1.
    configurator.sceneIndex = std::atoi(option(o, "--scene", "-1").c_str());
    // Reads the fields set above and puts its pieces under the holders, so the holders, the data
    // and both indices have to be in place first.
    configurator.SpawnToShow();

    std::printf("platform design %d: %s\n", index, design.name.c_str());
    // A design stores group numbers, not positions in the group list, so each is looked up by
    // groupIndex. This prints every obstacle a group may supply, while the holder listing below
    // shows what was laid this time.
    for (size_t i = 0; i < design.obstacles.size(); ++i)
        for (const ObstacleGroupData& group : level.obstacleGroupData)
            if (group.groupIndex == design.obstacles[i]) {
                std::string members;
                // Without a manager the member list stays empty, and an index that gives no
                // template is left out of it.
                if (const auto* manager = InfiniteObjectManager::instance.get())
                    for (int m : group.obstacles)
                        if (const InfiniteObject* t =
                                manager->localIndexToInfiniteObject(m, ObjectType::Obstacle))
                            members += (members.empty() ? "" : ", ") + t->gameObject().name();
                std::printf("  obstacle %zu is group %d, laid as one of: %s\n", i, group.groupIndex,
                            members.c_str());
            }
    // Lists the children of each holder in turn, with "none" after the name of an empty one.
    for (size_t h = 0; h < holders.size(); ++h) {
        engine::Transform& holder = holders[h]->transform();
        std::printf("%s:%s\n", holderNames[h], holder.childCount() == 0 ? " none" : "");
        for (size_t c = 0; c < holder.childCount(); ++c) {
            engine::Transform* child = holder.getChild(c);
            // The position is relative to the holder, not to the world.
            std::string line = "  " + child->gameObject().name() + " at " + vec(child->localPosition());
            if (const auto* obstacle = child->gameObject().getComponent<ObstacleObject>())
                line += " (type " + std::to_string(static_cast<int>(obstacle->m_obstacletype)) + ")";
            std::printf("%s\n", line.c_str());
        }
    }
    return 0;
}

// Lists the templates of a kind, or prints what a new order would change. It only reports and does
// not write the level itself.
int organise(const Options& o) {
    // The position of a name is cast to ObjectType below, so this order must match the enum, and
    // the 9 in the loop must match the number of names.
    const char* kinds[] = {"Platform", "Scene",       "Obstacle",     "PowerUp",        "Coin",
                           "Word",     "Collectible", "FestivalItem", "specialObstacle"};
    int kind = -1;
    // The name has to match exactly, including upper and lower case. With no word or more than
    // one, kind stays -1 and the usage is shown.
    for (int k = 0; k < 9; ++k)
        if (o.words.size() == 1 && o.words.front() == kinds[k]) kind = k;
    if (kind < 0) {
        std::fprintf(stderr, "level-tools organise: name one kind\n%s", kUsage);
        return 2;
    }
    LevelDesignHelper& level = worldForTools();
    auto& organiser = engine::GameObject::create("Organiser").addComponent<Organiser>();
    organiser.levelDesign = &level;
    // Fills organiserList for the kind, so it comes before both the listing and Plan, and after
    // the level has been set.
    organiser.OrganiserType(static_cast<ObjectType>(kind));
    const auto it = o.values.find("--order");
    if (it == o.values.end()) {
        // An empty entry is printed as "?" and not passed over, so the numbers shown remain the
        // positions in the list.
        for (size_t i = 0; i < organiser.organiserList.size(); ++i)
            std::printf("%zu %s\n", i,
                        organiser.organiserList[i] ? organiser.organiserList[i]->name().c_str() : "?");
        return 0;
    }
    std::vector<int> order;
    // Splits the text at its commas: "2,0,1" gives 2, 0 and 1. The comparison is <= so that an
    // empty piece after a trailing comma is read too, and atoi turns that into 0.
    for (size_t start = 0; start <= it->second.size();) {
        // When no comma is left, find returns npos and min cuts it to the length of the text. The
        // last piece then ends there, and start moves past the end to stop the loop.
        const size_t comma = std::min(it->second.find(',', start), it->second.size());
        order.push_back(std::atoi(it->second.substr(start, comma - start).c_str()));
        start = comma + 1;
    }
    // Plan gives nothing when the numbers are not an order of the listed templates, which ends the
    // command with 1.
    const auto plan = organiser.Plan(order);
    if (!plan) {
        std::fprintf(stderr, "level-tools organise: %s is not an order of the %zu %s templates\n",
                     it->second.c_str(), organiser.organiserList.size(), kinds[kind]);
        return 1;
    }
    for (const OrganisableStructure& entry : *plan)
        std::printf("%s: %d -> %d, named by %d entries of the level\n", entry.name.c_str(), entry.olderIndex,
                    entry.newerIndex, entry.count);
    return 0;
}

} // namespace

// Parses first, so that help and a wrong command line are answered without starting a runtime.
// Exit code 2 stands for a wrong command line; otherwise the command's own code is returned.
int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options || options->command == "--help" || options->command == "-h") {
        std::fputs(kUsage, options ? stdout : stderr);
        return options ? 0 : 2;
    }
    // The settings must be complete before the runtime is built from them, and the runtime must
    // exist before any command, since the commands create game objects and ask for the data path.
    engine::RuntimeSettings settings;
    settings.dataFolder = option(*options, "--data", "");
    // The save folder stays empty: a throw-away one, removed with the runtime, so nothing a tool does
    // reaches a player's progress.
    engine::Runtime runtime(settings);
    if (options->command == "compile") return compile(*options);
    if (options->command == "platform") return platform(*options);
    if (options->command == "organise") return organise(*options);
    if (options->command == "bake") {
        // Each node runs in a runtime of its own; this one only found the data folder.
        engine::RuntimeSettings nodes;
        // Takes the folder the runtime settled on, not the --data option, which is empty when it
        // was not given.
        nodes.dataFolder = engine::Application::dataPath();
        return bake(*options, nodes);
    }
    // Reached only when no command matched, because each branch above returns.
    std::fprintf(stderr, "level-tools: no command %s\n%s", options->command.c_str(), kUsage);
    return 2;
}
