/*
 * Refreshes the price list and answers lookups from it. RefreshPricingItems posts the cached
 * list's version to the server, and the answer starts Work on its own thread, which decrypts,
 * unpacks and parses the reply. MergerPricingDataCollections then picks a list, preferring the
 * reply, then the cache, then the shipped default, and Publish swaps it in. Finish closes the
 * refresh: it hands out the waiting callbacks, drops the loaded cache and default, and clears the
 * flag that blocks the next refresh.
 */
#include "store/Pricing/Pricing.h"

#include "engine/Log.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Network/NetworkUtil.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/CryptoUtil.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/VXHostManager.h"
#include "store/Pricing/ServerRequest.h"

std::unique_ptr<Pricing> Pricing::instance;
std::mutex Pricing::instanceLock;

namespace {

constexpr const char* kDefaultFolder = "MorvantaGamesData/pricing_tool_data/";

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A null list, or one without an item map, counts as 0, so the log lines can pass either.
size_t ItemCount(const std::shared_ptr<PricingItemCollection>& list) {
    return list && list->items ? list->items->size() : 0;
}

} // namespace

Pricing::Pricing() = default;

Pricing::~Pricing() {
    // The worker uses this object's members, so it has to end before they are destroyed.
    // Destroying a std::thread that is still joinable would also terminate the program.
    if (worker.joinable()) worker.join();
}

Pricing* Pricing::Instance() {
    std::lock_guard lock(instanceLock);
    if (!instance) instance.reset(new Pricing());
    return instance.get();
}

void Pricing::ResetForNewLaunch() {
    // Declared outside the locked block so that the old instance is destroyed after the lock is
    // released. Its destructor may wait for the worker, and callers of Instance() should not be
    // held up meanwhile.
    std::unique_ptr<Pricing> old;
    {
        std::lock_guard lock(instanceLock);
        old = std::move(instance);
    }
}

// Android, for example, gives the file name pricing_data_android_v2.txt inside the default folder.
std::optional<std::string> Pricing::DefaultPricingDataPath(Plateform platform) {
    std::string word;
    switch (platform) {
    case Plateform::None:
        return std::nullopt;
    case Plateform::Android:
        word = "android";
        break;
    case Plateform::IOS:
        word = "ios";
        break;
    case Plateform::Amazon:
        word = "amazon";
        break;
    case Plateform::TVOS_IOS:
        word = "tvos";
        break;
    case Plateform::TIZEN:
        word = "tizen";
        break;
    default:
        return std::string(kDefaultFolder) + "_v2.txt";
    }
    return std::string(kDefaultFolder) + "pricing_data_" + word + "_v2.txt";
}

void Pricing::RefreshPricingItems(Callback callback, int timeoutInSec) {
    {
        std::lock_guard lock(refreshLock);
        // Queued before the running check, so the callback is kept whether this call starts a
        // refresh or joins one. Finish empties the queue and clears the flag under the same lock,
        // so a callback cannot slip in between and be forgotten.
        if (callback) callbacks.push_back(std::move(callback));
        if (refreshing) {
            Debug::Log(
                "VXPricingPlugins->>RefreshPricingItems->>A refresh is running; its end answers this one");
            return;
        }
        refreshing = true;
    }
    // The previous refresh's worker has finished its work; only its thread is left to join.
    if (worker.joinable()) worker.join();
    const Clock::time_point start = Clock::now();

    ProjectManager* project = ProjectManager::GetInstance();
    const std::optional<std::string> path =
        DefaultPricingDataPath(project ? project->platform : Plateform::None);
    if (!path) {
        // Every refresh ends with its callback, so a waiting caller is never left hanging.
        Debug::Log("VXPricingPlugins->>RefreshPricingItems->>Exception: Please assign Plateform in "
                   "VXPluginManager Script");
        engine::Log::info("Price list: current format, no list taken (no platform configured)");
        Finish();
        return;
    }
    defaultPath = *path;
    pathForLocalPricingData = VXHostManager::GetVXPluginsDataFolderPath() + CacheFileName;
    // Read before the request goes out, so the worker only has to parse the text. Finish drops it,
    // and the next refresh reads it again.
    if (!defaultPricingData) defaultPricingData = Util::ReadFileFromResourceFolder(defaultPath);

    // Called for its side effect: it fills localPricingDataCollection, which the request's version
    // is taken from. The cache path must be set before this.
    GetLocalPricingDataCollection();
    ServerRequest request;
    request.gameId = project->GameId();
    // Tells the server which list is already here: a valid cache with serverItemVersion 12 sends
    // 12, while no usable cache sends -1.
    request.localPricingDataVersion = localPricingDataCollection && localPricingDataCollection->IsValid()
                                          ? localPricingDataCollection->serverItemVersion
                                          : -1;
    request.deviceId = DeviceInfoManager::GetDeviceUniqueIdentifier();
    std::optional<std::string> url;
    // RequestPath is appended as it is, so any slash between the two must already be at the end of
    // pricingToolUrl_v2.
    if (!project->pricingToolUrl_v2.empty()) url = project->pricingToolUrl_v2 + RequestPath;

    std::weak_ptr<bool> stillHere = alive;
    NetworkUtil::WebRequest_Post_With_Bytes(
        url, request.ToString(), timeoutInSec,
        [this, stillHere, start](const std::optional<Bytes>& body, const ResponseHeader&) {
            // The weak pointer expires when this Pricing is destroyed, for instance by
            // ResetForNewLaunch. Without this test a late answer would use a dangling this.
            if (stillHere.expired()) return;
            // std::thread copies its arguments, so the worker owns its body after this callback
            // returns. The earlier join matters here too, because assigning over a joinable thread
            // terminates the program.
            worker = std::thread(&Pricing::Work, this, body, start);
        },
        "VXPricingPlugins->>RefreshPricingItems->>", "application/json",
        // Nothing waits for the price list in game time.
        false);
}

void Pricing::Work(std::optional<Bytes> reply, Clock::time_point start) {
    const Clock::time_point decodeStart = Clock::now();
    // Stays unset when the reply is missing or cannot be decrypted. The steps below still run, so
    // the cache or the shipped default can be chosen instead.
    std::optional<std::string> text;
    if (!reply || reply->empty()) {
        Debug::Log("VXPricingPlugins->>RefreshPricingItems->>Server response is null");
    } else if (auto plain = CryptoUtil::DecryptBytes(reply); !plain) {
        Debug::Log("VXPricingPlugins->>RefreshPricingItems->>unable to decrypted server data");
    } else {
        text = Util::DecompressToString(plain);
    }
    if (text && !text->empty()) Debug::SaveServerResponse("Pricing_Server_Response", *text);

    const auto server = PricingItemCollection::ParseFromJsonString(text);
    Publish(MergerPricingDataCollections(server));
    Debug::Log("VXPricingPlugins->>RefreshPricingItems->>Time taken after the response: " +
               VXFormat::ToText(SecondsSince(decodeStart)) +
               ", in total: " + VXFormat::ToText(SecondsSince(start)));
    // Must come last: it lets the main thread start another refresh, which reuses the state this
    // worker has been using. Callbacks handed out here also find the result already published.
    Finish();
}

std::shared_ptr<PricingItemCollection>
Pricing::MergerPricingDataCollections(const std::shared_ptr<PricingItemCollection>& serverCollection) {
    if (!serverCollection) {
        Debug::Log("VXPricingPlugins->>MergerPricingDataCollections->>ServerItemCollection is null");
    } else if (serverCollection->isError) {
        Debug::Log("VXPricingPlugins->>MergerPricingDataCollections->>ServerItemCollection has error");
    } else {
        const bool merging = serverCollection->shouldMergeWithLocalData;
        // When merging, the candidate is the updated cache, or the reply itself if there was no
        // valid cache to merge into. The pointer comparison below tells these two apart for the
        // log.
        auto candidate = merging ? MergeServerDataWithLocalData(serverCollection) : serverCollection;
        // A null or invalid candidate is harmless here because the save refuses it. A failed save
        // does not stop the list from being used for this run.
        SavePricingDataToLocalStorage(candidate);
        if (candidate && candidate->IsValid()) {
            source =
                merging && candidate != serverCollection ? "the reply merged into the cache" : "the reply";
            return candidate;
        }
    }
    Debug::Log("VXPricingPlugins->>ParseJsonToPricingItems->>Now parsing local pricing data");
    if (auto local = GetLocalPricingDataCollection(); local && local->IsValid()) {
        source = "the cache";
        return local;
    }
    Debug::Log(
        "VXPricingPlugins->>ParseJsonToPricingItems->>Unable to Parse Lcoal Pricing Data, now try to parse "
        "default pricing data");
    if (defaultPricingData && !defaultPricingData->empty()) {
        // Only a failed parse is rejected here. Validity is checked in Publish, which keeps a
        // valid published list over an invalid default.
        if (auto shipped = PricingItemCollection::ParseFromJsonString(*defaultPricingData)) {
            source = "the shipped default";
            return shipped;
        }
    }
    Debug::Log("VXPricingPlugins->>ParseJsonToPricingItems->>No default data found for pricing at path: " +
               defaultPath);
    source = "none";
    return nullptr;
}

std::shared_ptr<PricingItemCollection>
Pricing::MergeServerDataWithLocalData(const std::shared_ptr<PricingItemCollection>& serverCollection) {
    auto local = GetLocalPricingDataCollection();
    if (!local || !local->IsValid()) {
        Debug::Log("VXPricingPlugins->>MergeServerDataWithLocalData->>Unable to Parse Local Pricing Data");
        return serverCollection;
    }
    // Changes the held cache object in place, and that same object goes on to be saved and
    // published. Finish then lets go of the held pointer, so the next refresh loads a fresh copy
    // from the file instead of altering the published list.
    local->Merge(*serverCollection);
    return local;
}

bool Pricing::SavePricingDataToLocalStorage(const std::shared_ptr<PricingItemCollection>& collection) {
    // Refusing an invalid list keeps it from overwriting a good cache file.
    if (!collection || !collection->IsValid()) {
        Debug::Log(
            "VXPricingPlugins->>SavePricingDataToLocalStorage->>Unable to update local pricing data as "
            "pricingItemCollection is null or not valid");
        return false;
    }
    const std::string json = collection->ToString();
    Debug::SaveServerResponse("Pricing_Local_Data", json);
    const auto cipher = CryptoUtil::EncryptData(VXEncoding::Trim(json));
    const bool saved = cipher && !cipher->empty() &&
                       Util::WriteFile(pathForLocalPricingData, *cipher, false,
                                       "VXPricingPlugins->>SavePricingDataToLocalStorage->>");
    Debug::Log(std::string("VXPricingPlugins->>SavePricingDataToLocalStorage->>Status: ") +
               (saved ? "True" : "False"));
    return saved;
}

std::shared_ptr<PricingItemCollection> Pricing::GetLocalPricingDataCollection() {
    // Only a list that was valid when parsed is held, so later calls in the same refresh skip the
    // file. After a failed load nothing is held, and the next call reads the file again.
    if (localPricingDataCollection) return localPricingDataCollection;
    const auto text = CryptoUtil::DecryptDataFromFile(pathForLocalPricingData,
                                                      "VXPricingPlugins->>GetLocalPricingDataCollection->>");
    if (!text || text->empty()) {
        Debug::Log("VXPricingPlugins->>GetLocalPricingDataCollection->>Local Pricing Data Not Found");
        return nullptr;
    }
    auto parsed = PricingItemCollection::ParseFromJsonString(*text);
    if (parsed && parsed->IsValid())
        localPricingDataCollection = std::move(parsed);
    else
        Debug::Log(
            "VXPricingPlugins->>GetLocalPricingDataCollection->>Problem in Parsing Local Pricing Data: " +
            *text);
    return localPricingDataCollection;
}

void Pricing::Publish(std::shared_ptr<PricingItemCollection> result) {
    const auto current = pricingItemCollection.load();
    // With no valid list published yet, even a null or invalid result passes this test and is
    // stored; IsInitialized then still gives false.
    if ((!result || !result->IsValid()) && current && current->IsValid()) {
        // A refresh that found nothing usable must not take away a list the store already shows.
        Debug::Log("VXPricingPlugins->>RefreshPricingItems->>No valid list found; the published list stays");
        engine::Log::info("Price list: current format, kept the published list (" +
                          std::to_string(ItemCount(current)) + " items)");
        return;
    }
    // Logged before the store, because the move leaves result empty.
    engine::Log::info("Price list: current format, took " + source + " (" +
                      std::to_string(ItemCount(result)) + " items)");
    pricingItemCollection.store(std::move(result));
}

void Pricing::Finish() {
    // Held until the flag is cleared, so a concurrent RefreshPricingItems either gets its callback
    // into this round or finds no refresh running and starts its own.
    std::lock_guard lock(refreshLock);
    for (Callback& callback : callbacks) VXMainThreadHelper::ExecuteActionOnMainThread(std::move(callback));
    callbacks.clear();
    localPricingDataCollection.reset();
    defaultPricingData.reset();
    refreshing = false;
}

std::shared_ptr<PricingItem> Pricing::GetItem(std::optional<std::string_view> itemName) {
    // The local pointer keeps this list alive through the lookup, even if the worker publishes
    // another one meanwhile.
    const auto current = pricingItemCollection.load();
    if (!current) {
        Debug::Log("VXPricingPlugins.GetItem->>PricingPlugin is not initialized");
        return nullptr;
    }
    return current->GetItem(itemName);
}

bool Pricing::IsInitialized() const {
    const auto current = pricingItemCollection.load();
    return current && current->IsValid();
}
