/*
 * Turns the text of a hand-written canvas file into a level design, or into one sentence saying
 * what is wrong with it. ReadCanvas parses the JSON and fills an authoring object, reading the
 * lists of designs first because the track nodes refer to them by name. Both canvases are read in
 * two passes, nodes first and links second, so a node may refer to one further down. Helpers
 * report a fault by throwing, and ReadCanvas turns that into text. Compile then converts the
 * canvas to data and runs the checks in turn, and DocumentText and Write produce the finished
 * document.
 */
#include "world/LevelDesignSystem/LevelCompiler.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "services/Utils/VXJsonHelper.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/LevelDesignSystem/LevelDesignCheck.h"

namespace {

using Json = nlohmann::ordered_json;
using Kind = BasePlatformGroupNode::Kind;

// A fault of the canvas file; caught at the top and handed back as text.
struct CanvasFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Marked as not returning so that functions like named can end in a call to it without a return
// value.
[[noreturn]] void fail(const std::string& message) {
    throw CanvasFault(message);
}

// Refuses keys that are not listed. Without this a misspelt optional key would go unnoticed,
// because member would quietly use its fallback. It also establishes that the value is an object,
// which the lookups after it count on.
void onlyKeys(const Json& object, std::initializer_list<const char*> keys, const std::string& where) {
    if (!object.is_object()) fail(where + " is not an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : keys) known = known || it.key() == key;
        if (!known) fail(where + " has an unknown key \"" + it.key() + "\"");
    }
}

// A node's name to say where it is; "?" when it has no text name (its own check says why).
std::string labelOf(const Json& node) {
    const auto it = node.find("name");
    return it != node.end() && it->is_string() ? it->get<std::string>() : "?";
}

std::string kindOf(const Json& node, const std::string& where) {
    // An entry that is no object, or has no kind, yields an empty kind. The canvas readers match
    // that to none of theirs and refuse the entry, so a stray 5 in the list is reported as node 5.
    if (!node.is_object()) return {};
    const auto it = node.find("kind");
    if (it == node.end()) return {};
    if (!it->is_string()) fail(where + ": kind: expected a text");
    return it->get<std::string>();
}

template <class T> T read(const Json& value, const std::string& where) {
    T out{};
    try {
        VXJsonReader::Read(value, out, VXJsonNames::Exact);
    } catch (const std::exception& e) {
        // The reader's own message does not say where in the canvas the value stood, so the place
        // is put in front and the error becomes a CanvasFault, the only type ReadCanvas catches.
        fail(where + ": " + e.what());
    }
    return out;
}

// Only an absent key gives the fallback. A key that is present with an unreadable value is a
// fault, never a silent default.
template <class T> T member(const Json& object, const char* key, const std::string& where, T fallback = T{}) {
    const auto it = object.find(key);
    return it == object.end() ? fallback : read<T>(*it, where + " " + key);
}

// A name from a fixed list, or its number.
int named(const Json& value, std::initializer_list<const char*> names, const std::string& where) {
    if (value.is_number_integer()) {
        const int n = value.get<int>();
        // For a list of four names the numbers 0 to 3 are accepted.
        if (n < 0 || n >= static_cast<int>(names.size()))
            fail(where + " " + value.dump() + " is not one of its kinds");
        return n;
    }
    if (value.is_string()) {
        int i = 0;
        for (const char* name : names) {
            // The position in the list is the result, and callers cast it straight to an enum.
            // Each list must therefore keep the order of its enum's values: "LargeRed" as the
            // third projectile name gives 2.
            if (value.get<std::string>() == name) return i;
            ++i;
        }
    }
    // Reached by an unknown text and by values that are neither text nor whole number, such as 1.5
    // or true. The message lists the accepted names.
    std::string list;
    for (const char* name : names) list += std::string(list.empty() ? "" : ", ") + name;
    fail(where + " " + value.dump() + " is none of " + list);
}

// Entries named or numbered; a number stands for itself (-1 included, which the checks then refuse).
std::vector<int> references(const Json& object, const char* key, const std::vector<std::string>& names,
                            const std::string& what, const std::string& where) {
    std::vector<int> out;
    const auto it = object.find(key);
    // A missing key means no references, not a fault.
    if (it == object.end()) return out;
    if (!it->is_array()) fail(where + " " + key + " is not a list");
    for (const Json& entry : *it) {
        if (entry.is_number_integer()) {
            out.push_back(entry.get<int>());
            continue;
        }
        if (!entry.is_string())
            fail(where + " " + key + " holds " + entry.dump() + ", neither a name nor a number");
        // The scan goes on after a match to catch a second one. With the names A, B, A, the entry
        // "B" gives 1, while "A" is refused because it could mean 0 or 2. Such an entry can still
        // be referred to by number.
        int found = -1;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == entry.get<std::string>()) {
                if (found != -1)
                    fail(where + " names " + what + " " + entry.dump() + ", and two have that name");
                found = static_cast<int>(i);
            }
        if (found == -1) fail(where + " names " + what + " " + entry.dump() + ", which does not exist");
        out.push_back(found);
    }
    return out;
}

// Keeps the order of the templates, so a position in the result is also the position of the
// template.
std::vector<std::string> namesOf(const std::vector<engine::Template>& templates) {
    std::vector<std::string> out;
    for (const engine::Template& t : templates) out.push_back(t.name());
    return out;
}

template <class Node> std::vector<std::string> nodeNames(const std::vector<Node>& nodes) {
    std::vector<std::string> out;
    for (const Node& n : nodes) out.push_back(n.name);
    return out;
}

// The node of that name; nodes are unique by name within their canvas.
int nodeAt(const Json& value, const std::vector<std::string>& names, const std::string& where) {
    // Wraps the single value in a list under a made-up key so that references can resolve it by
    // the same rules. One entry yields exactly one number or a fault, so front() has something to
    // return.
    const std::vector<int> found = references(Json{{"n", Json::array({value})}}, "n", names, "node", where);
    return found.front();
}

RezudazaAttackPattern readPattern(const Json& p, const std::string& where) {
    onlyKeys(p, {"left", "mid", "right", "distance", "duration"}, where);
    RezudazaAttackPattern out;
    // A lane that is left out keeps the value the pattern was constructed with; distance and
    // duration do the same through their fallbacks.
    const auto projectile = [&](const char* lane, EnemyAttackTypes& into) {
        if (const auto it = p.find(lane); it != p.end())
            into = static_cast<EnemyAttackTypes>(
                named(*it, {"None", "SmallRed", "LargeRed", "Green"}, where + " " + lane));
    };
    projectile("left", out.left);
    projectile("mid", out.mid);
    projectile("right", out.right);
    out.distance = member<std::vector<float>>(p, "distance", where, out.distance);
    out.duration = member<float>(p, "duration", where, out.duration);
    return out;
}

// A load directive put aside until all nodes are read. It keeps the node's position and the source
// as written, since the name can be resolved only once every node is known.
struct PendingLoad {
    size_t node;
    const char* directive;
    Json source;
};

// The first pass creates the nodes and resolves platforms and scenes, the second resolves the
// links between nodes, and the last step carries out the load directives. Each entry adds exactly
// one node or ends the reading, so nodes[i] and canvas[i] stay the same node throughout.
void readTrackCanvas(const Json& nodes, const LevelDesign& design, const WorldTemplates& catalogue,
                     LevelDesignAuthoring& out) {
    if (!nodes.is_array()) fail("the platform group canvas (platformGroupCanvas) is not a list of nodes");
    std::vector<std::string> designNames;
    for (const PlatformData& p : design.platformDatas) designNames.push_back(p.name);
    const std::vector<std::string> sceneNames =
        namesOf(catalogue.templates[static_cast<int>(ObjectType::Scene)]);

    std::vector<BasePlatformGroupNode>& canvas = out.platformGroupCanvas.nodes;
    std::set<std::string> seen;
    for (const Json& n : nodes) {
        const std::string where = "node " + (n.is_object() ? labelOf(n) : n.dump());
        const std::string kind = kindOf(n, where);
        BasePlatformGroupNode node;
        // The kind decides which keys are allowed: a start node has no toPrevious, an end node has
        // neither toNext nor nodeType, and a middle node has no history. A key on the wrong kind
        // is thus refused as unknown.
        if (kind == "PlatformGroupStart") {
            node.kind = Kind::PlatformGroupStart;
            onlyKeys(n,
                     {"kind", "name", "nodeType", "history", "options", "platforms", "scenes", "toNext",
                      "loadDataFrom", "loadPlatformsFrom", "loadScenesFrom"},
                     where);
        } else if (kind == "PlatformGroupNode") {
            node.kind = Kind::PlatformGroupNode;
            onlyKeys(n,
                     {"kind", "name", "nodeType", "options", "platforms", "scenes", "toNext", "toPrevious",
                      "loadDataFrom", "loadPlatformsFrom", "loadScenesFrom"},
                     where);
        } else if (kind == "PlatformGroupEnd") {
            node.kind = Kind::PlatformGroupEnd;
            onlyKeys(n,
                     {"kind", "name", "history", "options", "platforms", "scenes", "toPrevious",
                      "loadDataFrom", "loadPlatformsFrom", "loadScenesFrom"},
                     where);
        } else {
            // Any other node would shift every later node's number away from its exits.
            fail("the platform group canvas has no node kind \"" + kind + "\" (" + where +
                 " of platformGroupCanvas)");
        }
        node.name = member<std::string>(n, "name", where);
        if (node.name.empty()) fail("a node of the platform group canvas has no name");
        // insert reports false when the name is already in the set. Links go by name, so a second
        // node of that name would make them ambiguous.
        if (!seen.insert(node.name).second)
            fail("two nodes of the platform group canvas are named " + node.name);
        if (const auto it = n.find("nodeType"); it != n.end()) {
            // The same key has different values for start and middle nodes. End nodes never get
            // here, as their key list has refused nodeType already.
            if (node.kind == Kind::PlatformGroupStart)
                node.startNodeType = static_cast<StartNodeType>(
                    named(*it, {"Regular", "PortalEntry", "PortalExit", "FTUE"}, where + " nodeType"));
            else
                node.transitionNodeType =
                    static_cast<TransitionNodeType>(named(*it, {"Solo", "Combined"}, where + " nodeType"));
        }
        // Stays 0 for a middle node, whose key list does not allow it.
        node.history = member<int>(n, "history", where);
        node.options = member<std::vector<std::string>>(n, "options", where);
        node.platforms = references(n, "platforms", designNames, "platform design", where);
        node.scenes = references(n, "scenes", sceneNames, "scenery", where);
        canvas.push_back(std::move(node));
    }

    // Taken only now that the canvas is complete, so links may point forwards as well as
    // backwards. Positions in this list are the node numbers stored as exits.
    const std::vector<std::string> names = nodeNames(canvas);
    std::vector<PendingLoad> loads;
    for (size_t i = 0; i < canvas.size(); ++i) {
        const Json& n = nodes[i];
        BasePlatformGroupNode& node = canvas[i];
        const std::string where = "node " + node.name;
        for (const int target : references(n, "toNext", names, "node", where)) {
            if (!canvas[target].HasFromPrevious())
                fail(where + " leads to " + canvas[target].name +
                     ", a start node, which has no From Previous knob");
            node.toNextOUT.push_back(target);
        }
        for (const int target : references(n, "toPrevious", names, "node", where)) {
            if (!canvas[target].HasFromNext())
                fail(where + " leads back to " + canvas[target].name +
                     ", an end node, which has no From Next knob");
            node.toPreviousOut.push_back(target);
        }
        // The directives are queued in this fixed order, whatever their order in the file, so
        // within one node the platform and scene loads are applied after the data load.
        for (const char* directive : {"loadDataFrom", "loadPlatformsFrom", "loadScenesFrom"})
            if (const auto it = n.find(directive); it != n.end()) loads.push_back({i, directive, *it});
    }
    // In canvas order: a node loads what its source holds at that point.
    for (const PendingLoad& load : loads) {
        BasePlatformGroupNode& node = canvas[load.node];
        // The source is copied, so a node that names itself is not read while it is being changed.
        // If A loads from B and B from C, and A stands first, A gets B's content from before B's
        // own load.
        const BasePlatformGroupNode source = canvas[nodeAt(load.source, names, "node " + node.name)];
        // The directive is a plain character pointer; the string view makes this a comparison of
        // text instead of addresses.
        if (std::string_view(load.directive) == "loadDataFrom")
            node.OnLoadDataSelection(source);
        else if (std::string_view(load.directive) == "loadPlatformsFrom")
            node.OnLoadPlatformSelection(source);
        else
            node.OnLoadSceneSelection(source);
    }
}

// Works in the same two passes as the track canvas: all attack nodes first, then their links and
// pattern loads.
void readAttackCanvas(const Json& c, LevelDesignAuthoring& out) {
    onlyKeys(c, {"rezudazaHealth", "reward", "battleTimeLimit", "nodes"},
             "the attack pattern canvas (rezudazaAttackPatternCanvas)");
    // A reference into the result. Each of the three values serves as its own fallback, so a key
    // left out keeps the default that the design came with.
    RezudazaCanvasData& defaults = out.levelDesign.rezudazaCanvasData;
    defaults.rezudazaHealth =
        member<int>(c, "rezudazaHealth", "the attack pattern canvas", defaults.rezudazaHealth);
    defaults.reward = member<int>(c, "reward", "the attack pattern canvas", defaults.reward);
    defaults.battleTimeLimit =
        member<float>(c, "battleTimeLimit", "the attack pattern canvas", defaults.battleTimeLimit);
    const auto list = c.find("nodes");
    // Unlike the three values above, the list has to be there, though it may be empty.
    if (list == c.end() || !list->is_array()) fail("the attack pattern canvas has no list of nodes");

    std::vector<RezudazaAttackPatternNode>& canvas = out.rezudazaCanvas.nodes;
    std::set<std::string> seen;
    for (const Json& n : *list) {
        const std::string where = "attack node " + (n.is_object() ? labelOf(n) : n.dump());
        const std::string kind = kindOf(n, where);
        if (kind != "RezudazaAttackPatternNode")
            fail("the attack pattern canvas has no node kind \"" + kind + "\" (" + where + " of nodes)");
        onlyKeys(n,
                 {"kind", "name", "isStartNode", "enemyType", "patterns", "toNext", "toPrevious",
                  "loadPatternsFrom"},
                 where);
        RezudazaAttackPatternNode node;
        node.name = member<std::string>(n, "name", where);
        if (node.name.empty()) fail("a node of the attack pattern canvas has no name");
        if (!seen.insert(node.name).second)
            fail("two nodes of the attack pattern canvas are named " + node.name);
        node.isStartNode = member<bool>(n, "isStartNode", where);
        if (const auto it = n.find("enemyType"); it != n.end())
            node.enemyType = static_cast<EnemyAIType>(
                named(*it, {"Rezudaza", "Rurid", "Puppy", "Putana"}, where + " enemyType"));
        if (const auto it = n.find("patterns"); it != n.end()) {
            if (!it->is_array()) fail(where + " patterns is not a list");
            // Patterns are counted from 0 in messages, so the first one is reported as
            // patterns[0].
            for (size_t p = 0; p < it->size(); ++p)
                node.patterns.push_back(
                    readPattern((*it)[p], where + " patterns[" + std::to_string(p) + "]"));
        }
        canvas.push_back(std::move(node));
    }
    const std::vector<std::string> names = nodeNames(canvas);
    // Loads wait until every node has its links, then run in canvas order as they do for the
    // track.
    std::vector<std::pair<size_t, Json>> loads;
    for (size_t i = 0; i < canvas.size(); ++i) {
        const Json& n = (*list)[i];
        const std::string where = "attack node " + canvas[i].name;
        canvas[i].toNextOUT = references(n, "toNext", names, "attack node", where);
        canvas[i].toPreviousOut = references(n, "toPrevious", names, "attack node", where);
        if (const auto it = n.find("loadPatternsFrom"); it != n.end()) loads.emplace_back(i, *it);
    }
    for (const auto& [i, source] : loads) {
        // Copied for the same reason as in the track canvas: the source may be the node itself.
        const RezudazaAttackPatternNode other =
            canvas[nodeAt(source, names, "attack node " + canvas[i].name)];
        canvas[i].OnLoadDataSelection(other);
    }
}

// Floats become doubles on their way into the tree; written back with a float's shortest digits
// they read as the same float and stay legible (1.1, not 1.100000023841858).
void tidyNumbers(Json& j) {
    if (j.is_structured()) {
        // Iterating over an object visits its values, so one loop serves both lists and objects
        // and reaches numbers at any depth.
        for (Json& child : j) tidyNumbers(child);
        return;
    }
    // Whole numbers are left as they are. Passing them through a float would damage those beyond
    // 16777216, above which a float cannot hold every integer.
    if (!j.is_number_float()) return;
    char text[32];
    // to_chars writes no terminator, so one is set at the end before strtod reads the text. The
    // shortest form of a float takes far fewer than 32 characters, which leaves room for it.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<float>(j.get<double>()));
    if (ec != std::errc()) return;
    *end = '\0';
    j = std::strtod(text, nullptr);
}

} // namespace

// Gives the filled authoring object, or nothing and the reason in fault. On success fault is not
// touched. No checks of the level as a whole happen here; those belong to Compile.
std::optional<LevelDesignAuthoring>
LevelCompiler::ReadCanvas(std::string_view text, const WorldTemplates& catalogue, std::string& fault) {
    std::string error;
    // A parse error comes back as a discarded value with its message in error, so it is handled
    // before the try block.
    const Json tree = engine::parseJson<Json>(text, &error);
    if (tree.is_discarded()) {
        fault = "the canvas file is not JSON (" + error + ")";
        return std::nullopt;
    }
    try {
        onlyKeys(tree,
                 {"platformDatas", "rangedSpawnDatas", "obstacleGroupData", "platformGroupCanvas",
                  "rezudazaAttackPatternCanvas"},
                 "the canvas file");
        // Built inside the try block, so a fault halfway through drops everything read so far and
        // no partly filled design gets out.
        LevelDesignAuthoring out;
        out.levelDesign.platformDatas =
            member<std::vector<PlatformData>>(tree, "platformDatas", "the canvas file");
        out.levelDesign.rangedSpawnDatas =
            member<std::vector<RangedSpawnData>>(tree, "rangedSpawnDatas", "the canvas file");
        out.levelDesign.obstacleGroupData =
            member<std::vector<ObstacleGroupData>>(tree, "obstacleGroupData", "the canvas file");
        readTrackCanvas(tree.value("platformGroupCanvas", Json::array()), out.levelDesign, catalogue, out);
        // If this section is missing, the empty object is refused for having no list of nodes, so
        // the section is in effect required. A missing platformGroupCanvas just reads as a canvas
        // without nodes.
        readAttackCanvas(tree.value("rezudazaAttackPatternCanvas", Json::object()), out);
        return out;
    } catch (const CanvasFault& e) {
        fault = e.what();
        return std::nullopt;
    }
}

// Either fault is set or design is, and the first failing stage decides the message. The design is
// assigned only after the last check.
LevelCompiler::Result LevelCompiler::Compile(std::string_view canvasText, const WorldTemplates& catalogue) {
    Result result;
    std::optional<LevelDesignAuthoring> authoring = ReadCanvas(canvasText, catalogue, result.fault);
    if (!authoring) return result;
    // Has to come before the checks: the loop and the document check below look at the converted
    // data, which design refers to.
    authoring->LoadCanvasToData();
    const LevelDesign& design = authoring->levelDesign;

    if (!authoring->SanityCheck()) {
        result.fault = authoring->SanityFault();
        return result;
    }
    // Mind the opposite sense of the two calls: SanityCheck returns true when all is well,
    // BlockerNodeCheck returns true when it has found something to refuse.
    if (authoring->BlockerNodeCheck()) {
        result.fault = authoring->BlockerFault();
        return result;
    }
    // The walk would find nothing to lay at the node's end and stand still there.
    for (const PlatformGroupNodeData& node : design.platformCanvasData.nodes) {
        // Only the last platform matters here. A design with platformObject -1 earlier in the node
        // is let through by this loop, and so is a number outside the design list.
        const int last = node.platforms.back();
        if (last >= 0 && last < static_cast<int>(design.platformDatas.size()) &&
            design.platformDatas[last].platformObject == -1) {
            result.fault = "node " + node.name + " ends with platform design " +
                           design.platformDatas[last].name + ", which lays nothing";
            return result;
        }
    }
    // Check answers with a text, and an empty one means it has no objection.
    if (const std::string fault = LevelDesignCheck::Check(design, catalogue); !fault.empty()) {
        result.fault = "the game would not use the document: " + fault;
        return result;
    }
    // A copy, since the authoring object ends with this function.
    result.design = design;
    return result;
}

std::string LevelCompiler::DocumentText(const LevelDesign& design) {
    // The tree keeps its keys in the order they were added, so the text follows the order in which
    // the design is converted. The numbers must be tidied before the dump, which would otherwise
    // print the long double digits.
    Json tree = design;
    tidyNumbers(tree);
    // Indents by one space for each level and ends the file with a newline.
    return tree.dump(1) + "\n";
}

bool LevelCompiler::Write(const LevelDesign& design, const std::string& path) {
    // The whole text is built before the file is touched. A failed write is logged with its path
    // and reported as false, not thrown, so the caller has to look at the result.
    if (engine::writeFileAtomically(path, DocumentText(design))) return true;
    engine::Log::error("LevelCompiler: cannot write " + path);
    return false;
}
