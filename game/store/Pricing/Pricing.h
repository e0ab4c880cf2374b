#pragma once
// The current price-list format: one refresh at a time, whose worker thread decodes the reply,
// merges and caches it, chooses the list and publishes it whole by one atomic replacement. The main
// thread only starts refreshes and looks items up; held refresh state belongs to the running worker.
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

#include "services/Plateform.h"
#include "services/Utils/VXEncoding.h"
#include "store/Pricing/PricingItemCollection.h"

class Pricing {
public:
    using Callback = std::function<void()>;

    static constexpr const char* CacheFileName = "/items_data_v2.bin";
    static constexpr const char* RequestPath = "getItemData2.0";

    // Created on first use.
    static Pricing* Instance();
    // Waits for a running worker and forgets the instance, as a new launch does.
    static void ResetForNewLaunch();

    ~Pricing();

    std::string pathForLocalPricingData;
    std::optional<std::string> defaultPricingData;
    std::shared_ptr<PricingItemCollection> localPricingDataCollection;

    // Main thread. A refresh asked for while one runs starts nothing; its callback runs when the
    // running one ends. The time-out is in whole seconds (0 or less: the network helper's default).
    void RefreshPricingItems(Callback callback, int timeoutInSec);
    std::shared_ptr<PricingItem> GetItem(std::optional<std::string_view> itemName);
    bool IsInitialized() const;
    // The published list, whole (may be null).
    std::shared_ptr<PricingItemCollection> Current() const { return pricingItemCollection.load(); }
    bool IsRefreshing() const { return refreshing.load(); }

    // The shipped default's resource path for a platform; nothing for platform None.
    static std::optional<std::string> DefaultPricingDataPath(Plateform platform);

private:
    using Clock = std::chrono::steady_clock;

    Pricing();

    void Work(std::optional<Bytes> reply, Clock::time_point start);
    std::shared_ptr<PricingItemCollection>
    MergerPricingDataCollections(const std::shared_ptr<PricingItemCollection>& serverCollection);
    std::shared_ptr<PricingItemCollection>
    MergeServerDataWithLocalData(const std::shared_ptr<PricingItemCollection>& serverCollection);
    bool SavePricingDataToLocalStorage(const std::shared_ptr<PricingItemCollection>& collection);
    std::shared_ptr<PricingItemCollection> GetLocalPricingDataCollection();
    void Publish(std::shared_ptr<PricingItemCollection> result);
    void Finish();

    std::atomic<std::shared_ptr<PricingItemCollection>> pricingItemCollection;
    std::string defaultPath;
    // Where the chosen list came from, for the run log.
    std::string source;
    std::atomic<bool> refreshing{false};
    // Guards the callbacks waiting on the running refresh and the refreshing flag's changes.
    std::mutex refreshLock;
    std::vector<Callback> callbacks;
    std::thread worker;
    // Lets a request answering after a new launch find that its refresh is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    static std::unique_ptr<Pricing> instance;
    static std::mutex instanceLock;
};
