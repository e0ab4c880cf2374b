// The news feed's reply step on long lists: a deletion list as long as a third of the saved list
// costs one pass over each, so the time per saved entry stays flat as both grow.
#include <benchmark/benchmark.h>

#include "services/NewsFeed/NewsFeedManager.h"

namespace {

using VXPlugins::NewsFeedPlugin::NewsFeed;
using VXPlugins::NewsFeedPlugin::NewsFeedManager;

void BM_RemoveDeletedNewsFeeds(benchmark::State& state) {
    const int saved = static_cast<int>(state.range(0));
    NewsFeedManager::NewsFeedList list;
    for (int id = 0; id < saved; ++id) {
        NewsFeed feed;
        feed.feedId = id;
        list.push_back(feed);
    }
    std::vector<int> deleted;
    for (int id = 0; id < saved; id += 3) deleted.push_back(id);
    const std::optional<std::vector<int>> ids(deleted);
    for (auto _ : state) {
        state.PauseTiming();
        NewsFeedManager::NewsFeedList copy = list;
        state.ResumeTiming();
        NewsFeedManager::RemoveDeletedNewsFeeds(copy, ids);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * saved);
}
BENCHMARK(BM_RemoveDeletedNewsFeeds)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
