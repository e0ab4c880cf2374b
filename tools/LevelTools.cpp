// The level designers' tools over the data folder:
//   compile   the canvas file into LevelDesign.txt
//   bake      runs the bake runner through every node of the level: the playability check
//   platform  prints one platform design as the platform configurator lays it
//   organise  lists a kind's templates in the organiser's order, or a new order for them
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "world/InfiniteGenerator/WorldTemplates.h"
#include "world/LevelDesignSystem/LayoutBakeCheck.h"
#include "world/LevelDesignSystem/LevelCompiler.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: level-tools COMMAND [options]\n"
    "  compile [--canvas FILE] [--out FILE]   the canvas file (data/LevelDesign/LevelCanvas.json)\n"
    "                                         into the level document (the shipped LevelDesign.txt)\n"
    "  bake [--node N]                        runs the bake runner through every node of the level (or\n"
    "                                         one); fails when a node is blocked\n"
    "  common option: --data DIR              the data folder (default: the one next to the tool)\n";

struct Options {
    std::string command;
    std::map<std::string, std::string> values;
    std::vector<std::string> words;
};

std::optional<Options> parse(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    Options o;
    o.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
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
    for (const std::string& name : skipped) list += (list.empty() ? "" : ", ") + name;
    std::printf("%d passed, %d blocked, %zu skipped%s%s\n", passed, blocked, skipped.size(),
                skipped.empty() ? "" : ": ", list.c_str());
    return blocked == 0 && !results.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options || options->command == "--help" || options->command == "-h") {
        std::fputs(kUsage, options ? stdout : stderr);
        return options ? 0 : 2;
    }
    engine::RuntimeSettings settings;
    settings.dataFolder = option(*options, "--data", "");
    // The save folder stays empty: a throw-away one, removed with the runtime, so nothing a tool does
    // reaches a player's progress.
    engine::Runtime runtime(settings);
    if (options->command == "compile") return compile(*options);
    if (options->command == "bake") {
        // Each node runs in a runtime of its own; this one only found the data folder.
        engine::RuntimeSettings nodes;
        nodes.dataFolder = engine::Application::dataPath();
        return bake(*options, nodes);
    }
    std::fprintf(stderr, "level-tools: no command %s\n%s", options->command.c_str(), kUsage);
    return 2;
}
