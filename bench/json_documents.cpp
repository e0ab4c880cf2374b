// Cost of reading, copying and dumping a large flat JSON document, in both member orders, and of the
// game-variable cache the remote configuration reads again at every launch.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "services/GameVariables/GameVariableAPI.h"
#include "services/Utils/CryptoUtil.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/VXHostManager.h"

namespace {

namespace fs = std::filesystem;
using VXPlugins::GameVariables::GameVariableAPI;

// {"key00000":"value 0", ...}: about 1 MB at 100,000 keys, in an order no sort would give back.
std::string flatDocument(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        // The product modulo keys visits each number below keys once, so long as keys is not a
        // multiple of the prime 7919. With 1000 keys the names start key0, key919, key838. The
        // cached-variables benchmark counts on this, as a repeated name would leave fewer members
        // than it asks for. At 100,000 keys the largest product is about 792 million, which still
        // fits an int.
        const int n = (i * 7919) % keys;
        if (i) text += ',';
        text += "\"key" + std::to_string(n) + "\":\"value " + std::to_string(i) + "\"";
    }
    return text + "}";
}

template <class J> void BM_Read(benchmark::State& state) {
    const std::string text = flatDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The document is also destroyed inside the loop, so the time covers building it and
        // freeing it.
        J doc = engine::parseJson<J>(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
// ordered_json keeps its members in a vector in insertion order and finds a key by scanning, while
// json uses a sorted map. The step from 1000 to 100,000 keys shows whether the reading time grows
// faster than the text.
BENCHMARK_TEMPLATE(BM_Read, nlohmann::ordered_json)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Read, nlohmann::json)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CopyOrdered(benchmark::State& state) {
    const auto doc =
        engine::parseJson<nlohmann::ordered_json>(flatDocument(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        nlohmann::ordered_json copy = doc;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyOrdered)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DumpOrdered(benchmark::State& state) {
    const auto doc =
        engine::parseJson<nlohmann::ordered_json>(flatDocument(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::string text = doc.dump();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_DumpOrdered)->Arg(100000)->Unit(benchmark::kMillisecond);

// An offline launch: the cached server document, decrypted, read and turned into the variables.
void BM_CachedGameVariables(benchmark::State& state) {
    // The process id keeps two benchmark processes running at once out of each other's folder.
    const fs::path root =
        fs::temp_directory_path() / ("runner-bench-gamevariables-" + std::to_string(::getpid()));
    fs::create_directories(root / "save");
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    {
        // This block ends the runtime's life before its save folder is deleted below.
        engine::RuntimeSettings settings;
        settings.saveFolder = (root / "save").string();
        engine::Runtime rt(settings);
        VXHostManager::ResetDataFolder();
        VXPlayerPref::CreateInstance();

        const auto count = static_cast<std::size_t>(state.range(0));
        const std::string document =
            R"({"status":"ok","gameVariableVersion":3,"cohortId":2,"gameVariables":)" +
            flatDocument(static_cast<int>(count)) + "}";
        const std::string cache =
            VXHostManager::GetVXPluginsDataFolderPath() + GameVariableAPI::CacheFileName;
        fs::create_directories(fs::path(cache).parent_path());
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the first read.
        std::ofstream(cache, std::ios::binary) << CryptoUtil::EncryptData(document).value_or("");

        for (auto _ : state) {
            // Drops the document kept in memory, so that each round starts again from the cache
            // file.
            GameVariableAPI::state().localJsonData.reset();
            const auto cached = GameVariableAPI::GetLocalUpdatedData();
            if (!cached) {
                state.SkipWithError("the cached document was not read");
                break;
            }
            const auto schema = GameVariableAPI::ParseJSONData(*cached, false);
            // The count proves that all the variables came through, so a partial parse can't pass
            // for a fast one.
            if (!schema || !schema->gameVariables || schema->gameVariables->size() != count) {
                state.SkipWithError("the variables were not read");
                break;
            }
        }
        VXPlayerPref::ReleaseInstance();
        VXHostManager::ResetDataFolder();
    }
    // With an error code, a failed removal throws nothing and the finished measurement stands.
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_CachedGameVariables)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
