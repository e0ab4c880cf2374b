#pragma once
// The older price-list format: a version query, then the whole table only when the version changed,
// both as routines on the service layer's host; one worker thread per refresh then parses the reply,
// saves it, falls back to the cache or the shipped default and publishes the table whole by one
// atomic replacement. The service layer's key-value store is written on the main thread only.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Routine.h"
#include "services/Plateform.h"
#include "store/Pricing/ItemCollection.h"

class PricingTool {
public:
    using Table = std::shared_ptr<const ItemCollection>;
    using Callback = std::function<void(Table)>;

    static constexpr const char* CacheFileName = "/item_data.bin";
    static constexpr const char* LocalVersionKey = "VX_PRICING_DATA_VERSION";
    static constexpr const char* DefaultLocalVersion = "0.0.0";
    static constexpr const char* VersionPath = "getVersion";
    static constexpr const char* TablePath = "getItemData";
    static constexpr int RequestTimeoutSeconds = 20;
    // Each reply is waited for this long in real time, in steps of WaitStepSeconds.
    static constexpr float WaitBudgetSeconds = 10.0f;
    static constexpr float WaitStepSeconds = 0.3f;

    // Created on first use.
    static PricingTool* Instance();
    // Waits for a running worker and forgets the instance, as a new launch does.
    static void ResetForNewLaunch();

    ~PricingTool();

    // Main thread. Kept for the process; a later refresh whose query fails compares it again.
    std::optional<std::string> serverPricingVersion;
    std::string pathUpdatedPricingData;
    // Held by the running refresh's worker.
    std::optional<std::string> defaultPricingData;

    // Main thread. Refreshes, then posts the callback with the table to the main thread.
    void Initialize(Callback callback);
    // Main thread. The final callback runs on the worker thread. A refresh asked for while one runs
    // starts nothing; its callback runs when the running one ends.
    void RefreshPricingData(Callback finalCallback);
    // The published table, whole (may be null). Any thread.
    Table Current() const { return finalPricingItems.load(); }
    bool IsRefreshing() const { return refreshing.load(); }

    // A table reply or the shipped default: nothing for empty text, a reply that does not read, no
    // "Items" or an item without "ItemName" (logged). Any thread.
    static Table ParseServerResponse(std::optional<std::string_view> text, std::string_view dumpName,
                                     bool shouldDecrypt);
    // Both requests' body: "Action", "GameId", "UniqueIdentifier", "GameVersion", in that order.
    static std::string RequestBody(std::string_view action, const std::optional<std::string>& gameId,
                                   const std::optional<std::string>& uniqueIdentifier,
                                   std::string_view gameVersion);
    // The shipped default's resource path; nothing for platforms without one.
    static std::optional<std::string> DefaultPricingDataPath(Plateform platform);

private:
    using Clock = std::chrono::steady_clock;

    // What a request routine leaves for the routine waiting on it.
    struct Exchange {
        bool arrived = false;
        std::optional<std::string> text;
    };

    PricingTool();

    static engine::Routine Refresh(std::weak_ptr<bool> alive, PricingTool* tool,
                                   std::optional<std::string> gameId, std::string baseUrl,
                                   Clock::time_point start);
    static engine::Routine WaitForReply(std::shared_ptr<Exchange> exchange, std::string timeoutLog);
    static void Send(const std::string& baseUrl, const char* path, const std::string& body,
                     const std::shared_ptr<Exchange>& exchange, std::string logPrefix,
                     std::function<void(const std::optional<std::string>&)> onReply);
    void OnVersionReply(const std::optional<std::string>& text);
    void Deliver(std::optional<std::string> reply, Clock::time_point start);
    void Work(std::optional<std::string> reply, std::optional<std::string> serverVersion,
              Clock::time_point start);
    bool SaveServerPricingDataToStorage(const Table& table);
    Table GetLocalPricingData();
    void Publish(Table result);
    void Finish();

    std::atomic<Table> finalPricingItems;
    // Where the chosen table came from, for the run log (the running worker's).
    std::string source;
    std::atomic<bool> refreshing{false};
    // Guards the waiting callbacks and the refreshing flag's changes.
    std::mutex refreshLock;
    std::vector<Callback> callbacks;
    std::thread worker;
    // Lets routines and replies that outlive a new launch find that their refresh is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    static std::unique_ptr<PricingTool> instance;
    static std::mutex instanceLock;
};
