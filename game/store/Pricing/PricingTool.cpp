/*
 * Fetches the older-format price list, keeps an encrypted copy on disk and publishes a table for
 * the store to read. RefreshPricingData starts the Refresh routine, which asks the server for its
 * version and requests the table only when that differs from the saved one. Deliver then starts a
 * worker thread, where Work parses the reply or falls back to the saved file and then the shipped
 * default, publishes the result and answers the queued callbacks. Requests made during a run share
 * its end. A new run joins the old worker before it touches the fields that worker uses.
 */
#include "store/Pricing/PricingTool.h"

#include <stdexcept>

#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "services/DeviceInfo/DeviceInfoManager.h"
#include "services/MainThread/VXMainThreadHelper.h"
#include "services/Network/NetworkUtil.h"
#include "services/ProjectConfig/ProjectManager.h"
#include "services/Utils/CryptoUtil.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXJsonHelper.h"
#include "services/Utils/VXPlayerPref.h"
#include "services/VXHostManager.h"

std::unique_ptr<PricingTool> PricingTool::instance;
std::mutex PricingTool::instanceLock;

namespace {

using Json = nlohmann::ordered_json;

// This ends in the start of a file name, which the platform's word completes, as in
// "pricing_data_tvos"; no extension is added.
constexpr const char* kDefaultFolder = "MorvantaGamesData/pricing_tool_data/pricing_data_";

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t ItemCount(const PricingTool::Table& table) {
    return table ? table->Count() : 0;
}

// A JSON value as text: a string's content, null as empty text, anything else as written.
std::string TextOf(const Json& value) {
    // A string is taken without its quotes, which dump() would keep, so a version sent as "12" and
    // one sent as 12 both give the text 12 and compare equal to the saved version.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump();
}

// The service's own un-escaping: every backslash-quote pair becomes a quote, and quotes at both ends
// are cut.
std::string Unescape(std::string_view text) {
    // The text "{\"a\":1}" with its outer quotes first becomes "{"a":1}" and, once the ends are
    // cut, {"a":1}. A whole run of quotes is cut at each end, and a text of nothing but quotes
    // gives an empty one.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
            out += '"';
            ++i;
        } else {
            out += text[i];
        }
    }
    const size_t first = out.find_first_not_of('"');
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of('"') - first + 1);
}

// The reply's object. A reply is read as JSON first (an object as it is, a string for the object it
// carries), since the service's un-escaping corrupts a text holding an escaped quote; only a reply
// that is neither is un-escaped the service's way.
Json ReadReplyObject(const std::string& text) {
    std::string error;
    const Json tree = engine::parseJson<Json>(text, &error);
    if (!tree.is_discarded() && tree.is_object()) return tree;
    if (!tree.is_discarded() && tree.is_string()) {
        Json inner = engine::parseJson<Json>(tree.get<std::string>(), &error);
        if (inner.is_discarded()) throw std::invalid_argument("the text the reply carries: " + error);
        if (!inner.is_object())
            throw std::invalid_argument(std::string("the reply carries a ") + inner.type_name() +
                                        ", not an object");
        return inner;
    }
    // An object whose quotes are all escaped, such as {\"Items\":[]}, is not JSON and is recovered
    // here as {"Items":[]}. Valid JSON of another kind, such as an array, also comes this way and
    // is turned down by the object check below.
    Json unescaped = engine::parseJson<Json>(Unescape(text), &error);
    if (unescaped.is_discarded()) throw std::invalid_argument(error);
    if (!unescaped.is_object())
        throw std::invalid_argument(std::string("the reply is a ") + unescaped.type_name() +
                                    ", not an object");
    return unescaped;
}

} // namespace

PricingTool::PricingTool() = default;

PricingTool::~PricingTool() {
    // The worker runs on this object's members, and destroying a std::thread that is still
    // joinable ends the process, so destruction waits for the work to finish.
    if (worker.joinable()) worker.join();
}

PricingTool* PricingTool::Instance() {
    std::lock_guard lock(instanceLock);
    if (!instance) instance.reset(new PricingTool());
    return instance.get();
}

void PricingTool::ResetForNewLaunch() {
    // The instance is moved out under the lock but destroyed after it is released. Its destructor
    // may wait for the worker, and a callback there that calls Instance() would otherwise block on
    // the lock and neither thread could go on.
    std::unique_ptr<PricingTool> old;
    {
        std::lock_guard lock(instanceLock);
        old = std::move(instance);
    }
}

std::optional<std::string> PricingTool::DefaultPricingDataPath(Plateform platform) {
    switch (platform) {
    case Plateform::Android:
        return std::string(kDefaultFolder) + "android";
    case Plateform::IOS:
        return std::string(kDefaultFolder) + "ios";
    case Plateform::Amazon:
        return std::string(kDefaultFolder) + "amazon";
    case Plateform::TVOS_IOS:
        return std::string(kDefaultFolder) + "tvos";
    case Plateform::TIZEN:
        return std::string(kDefaultFolder) + "tizen";
    // Other platforms have no shipped list, so for them the saved file is the last fallback.
    default:
        return std::nullopt;
    }
}

std::string PricingTool::RequestBody(std::string_view action, const std::optional<std::string>& gameId,
                                     const std::optional<std::string>& uniqueIdentifier,
                                     std::string_view gameVersion) {
    Json body = Json::object();
    body["Action"] = action;
    body["GameId"] = gameId ? Json(*gameId) : Json(nullptr);
    body["UniqueIdentifier"] = uniqueIdentifier ? Json(*uniqueIdentifier) : Json(nullptr);
    body["GameVersion"] = gameVersion;
    // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8; the default
    // handler would throw. A missing id is sent as null, not left out.
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void PricingTool::Initialize(Callback callback) {
    // Finish usually runs on the worker, so the callback is wrapped to be posted to the main
    // thread. Without a callback post stays empty, and Finish skips it.
    Callback post;
    if (callback)
        post = [callback = std::move(callback)](Table table) {
            VXMainThreadHelper::ExecuteActionOnMainThread(
                [callback, table = std::move(table)] { callback(table); });
        };
    RefreshPricingData(std::move(post));
}

void PricingTool::RefreshPricingData(Callback finalCallback) {
    {
        // Queueing the callback and testing the flag under one lock means that a request either
        // joins the running refresh before Finish empties the queue, or starts a refresh of its
        // own.
        std::lock_guard lock(refreshLock);
        callbacks.push_back(std::move(finalCallback));
        if (refreshing) {
            Debug::Log("PricingTool.RefreshPricingData()->>A refresh is running; its end answers this one");
            return;
        }
        refreshing = true;
    }
    // The previous refresh's worker has finished its work; only its thread is left to join.
    if (worker.joinable()) worker.join();
    const Clock::time_point start = Clock::now();
    // Set only after the join, because the worker reads this path when it saves and loads.
    pathUpdatedPricingData = VXHostManager::GetVXPluginsDataFolderPath() + CacheFileName;

    ProjectManager* project = ProjectManager::GetInstance();
    if (!project || project->platform == Plateform::None) {
        // Every refresh ends with its callback, so a waiting caller is never left hanging.
        Debug::Log(project ? "PricingTool.RefreshPricingData()->>Exception: Please assign Plateform in "
                             "VXPluginManager Script"
                           : "PricingTool.RefreshPricingData()->>No project configuration");
        engine::Log::info("Price list: older format, no list taken (no platform configured)");
        // No worker was started, so the callbacks run on the calling thread, with the table
        // published earlier or null.
        Finish();
        return;
    }
    engine::Component* host = VXHostManager::GetRoutineHost();
    if (!host) {
        Debug::Log("PricingTool.RefreshPricingData()->>No routine host; the saved table is read");
        Deliver(std::nullopt, start);
        return;
    }
    host->startRoutine(Refresh(alive, this, project->GameId(), project->pricingToolUrl, start));
}

// The parameters are taken by value because the routine outlives the call that starts it. The tool
// may be destroyed during a wait, so after each co_await alive must be checked before tool is used
// again.
engine::Routine PricingTool::Refresh(std::weak_ptr<bool> alive, PricingTool* tool,
                                     std::optional<std::string> gameId, std::string baseUrl,
                                     Clock::time_point start) {
    const std::string localVersion = VXPlayerPref::GetString(LocalVersionKey, DefaultLocalVersion);
    const std::optional<std::string> deviceId = DeviceInfoManager::GetDeviceUniqueIdentifier();

    // The reply handler and the waiting routine share ownership of the exchange, so a reply that
    // comes after the wait has ended still has somewhere to write.
    auto version = std::make_shared<Exchange>();
    std::weak_ptr<bool> versionAlive = alive;
    Send(baseUrl, VersionPath, RequestBody("GetVersion", gameId, deviceId, localVersion), version,
         "PricingTool.GetServerPricingVersion()->>",
         // A reply later than the wait still sets the server version.
         [versionAlive, tool](const std::optional<std::string>& text) {
             if (!versionAlive.expired()) tool->OnVersionReply(text);
         });
    if (engine::Component* host = VXHostManager::GetRoutineHost()) {
        const engine::RoutineRef waiting = host->startRoutine(
            WaitForReply(version, "PricingTool.GetServerPricingVersion()->>Timeout Occur: "));
        co_await engine::waitFor(waiting);
    }
    if (alive.expired()) co_return;

    Debug::Log("PricingTool.RefreshPricingData()->>ServerVersion: " +
               tool->serverPricingVersion.value_or("") + ", LocalPricingVersion: " + localVersion);
    // An unknown server version, an empty optional, never equals the text, so the table is then
    // requested. After a timeout the version from an earlier reply, if there was one, is compared
    // instead. On a match nothing is downloaded and Work reads the saved file.
    if (tool->serverPricingVersion == localVersion) {
        tool->Deliver(std::nullopt, start);
        co_return;
    }
    auto table = std::make_shared<Exchange>();
    Send(baseUrl, TablePath, RequestBody("GetAllItems", gameId, deviceId, localVersion), table,
         "PricingTool.GetPricingItems()->>", nullptr);
    if (engine::Component* host = VXHostManager::GetRoutineHost()) {
        const engine::RoutineRef waiting =
            host->startRoutine(WaitForReply(table, "PricingTool.GetPricingItems()->>Timeout Occur: "));
        co_await engine::waitFor(waiting);
    }
    if (alive.expired()) co_return;
    // This stays empty after a timeout, which the wait has already logged, and after an empty
    // reply, which is logged here; both send Work to the local data.
    std::optional<std::string> reply;
    if (table->arrived && table->text && !table->text->empty())
        reply = table->text;
    else if (table->arrived)
        Debug::Log("PricingTool.GetPricingItems()->>server response is null");
    tool->Deliver(std::move(reply), start);
}

// The budget is tested before it is reduced, so the wait can run one step past it: a budget of 2
// with steps of 1 would wait at 2, 1 and 0 and give up at -1. Giving up does not cancel the
// request.
engine::Routine PricingTool::WaitForReply(std::shared_ptr<Exchange> exchange, std::string timeoutLog) {
    float budget = WaitBudgetSeconds;
    while (!exchange->arrived) {
        if (budget < 0) {
            Debug::Log(timeoutLog + VXFormat::ToText(budget));
            co_return;
        }
        budget -= WaitStepSeconds;
        co_await engine::waitRealSeconds(WaitStepSeconds);
    }
}

void PricingTool::Send(const std::string& baseUrl, const char* path, const std::string& body,
                       const std::shared_ptr<Exchange>& exchange, std::string logPrefix,
                       std::function<void(const std::optional<std::string>&)> onReply) {
    std::optional<std::string> url;
    // The two parts are joined as they stand, so any slash between them must already be in one of
    // them.
    if (!baseUrl.empty()) url = baseUrl + path;
    // The request holds a pacing token (the default): its wait counts real time.
    NetworkUtil::WebRequest_Post(
        std::move(url), body, RequestTimeoutSeconds,
        [exchange, onReply = std::move(onReply)](const std::optional<std::string>& text,
                                                 const ResponseHeader&) {
            // Arrival is recorded even when the text is null, so a reply without text ends the
            // wait at once instead of using up the budget.
            exchange->arrived = true;
            exchange->text = text;
            if (onReply) onReply(text);
        },
        std::move(logPrefix), "application/json");
}

void PricingTool::OnVersionReply(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        Debug::Log("PricingTool.GetServerPricingVersion()->>Server Response is Null or Garbage: " +
                   text.value_or("Null"));
        return;
    }
    const std::optional<std::string> plain = CryptoUtil::DecryptData(*text);
    // A reply that does not decrypt is treated as unreadable JSON, so both failures reach the log
    // below and leave the known server version unchanged.
    Json tree = plain ? engine::parseJson<Json>(*plain) : Json(Json::value_t::discarded);
    if (!tree.is_discarded() && tree.is_object()) {
        if (const auto it = tree.find("Version"); it != tree.end()) {
            // A null Version is stored as empty text, which Work refuses to record as the local
            // version.
            serverPricingVersion = TextOf(*it);
            return;
        }
    }
    Debug::Log("PricingTool.GetServerPricingVersion()->>VersionData dict is null, dictData: " +
               plain.value_or("Null"));
}

void PricingTool::Deliver(std::optional<std::string> reply, Clock::time_point start) {
    const std::optional<std::string> path = DefaultPricingDataPath(DeviceInfoManager::GetPlatform());
    // The shipped text must be in place before the thread starts, since Work may read it at once.
    // The assignment to worker relies on the join in RefreshPricingData: assigning over a joinable
    // std::thread ends the process.
    defaultPricingData = path ? Util::ReadFileFromResourceFolder(*path) : std::nullopt;
    // The worker gets its own copy: a late version reply may change the field meanwhile.
    worker = std::thread(&PricingTool::Work, this, std::move(reply), serverPricingVersion, start);
}

void PricingTool::Work(std::optional<std::string> reply, std::optional<std::string> serverVersion,
                       Clock::time_point start) {
    // Parsed here rather than in the table routine, so the main thread never reads a whole table.
    Table result = reply ? ParseServerResponse(*reply, "Server_Pricing_Data", true) : nullptr;
    // A reply that parses but lists no items still counts as a result: the local data is not
    // tried, nothing is saved, and Publish decides whether the empty table may be shown.
    if (result) {
        source = "the reply";
        // The version is recorded only once the file is written. Recorded after a failed save, it
        // would match the server's next time, and the refresh would skip the download and read an
        // older file or none.
        if (result->Count() > 0 && SaveServerPricingDataToStorage(result) && serverVersion &&
            !serverVersion->empty()) {
            // The key-value store is the main thread's; this lands before the callback's own post.
            VXMainThreadHelper::ExecuteActionOnMainThread(
                [version = *serverVersion] { VXPlayerPref::SetString(LocalVersionKey, version); });
        }
    } else {
        result = GetLocalPricingData();
    }
    // This must come before Finish, which hands the published table to the callbacks.
    Publish(std::move(result));
    Debug::Log("PricingTool.RefreshPricingData()->>Total time taken: " +
               VXFormat::ToText(SecondsSince(start)));
    Finish();
    // Finish has already allowed a new refresh, but that one joins this thread before Deliver
    // fills the field again, so the reset cannot wipe the new text.
    defaultPricingData.reset();
    Debug::Log("PricingTool.GetServerPricingVersion()->>Process Finished");
}

// Reading is all or nothing: one element with a wrong type or no ItemName rejects the whole text
// and returns null, so the caller falls back instead of taking a partial list.
PricingTool::Table PricingTool::ParseServerResponse(std::optional<std::string_view> text,
                                                    std::string_view dumpName, bool shouldDecrypt) {
    if (!text || text->empty()) return nullptr;
    const Clock::time_point start = Clock::now();
    // The throws below are the way out for each failure. The catch also keeps exceptions inside
    // the worker, where one that escaped would end the process.
    try {
        std::string plain(*text);
        if (shouldDecrypt) {
            const auto decrypted = CryptoUtil::DecryptData(plain);
            if (!decrypted) throw std::invalid_argument("the reply does not decrypt");
            plain = *decrypted;
        }
        Debug::SaveServerResponse(dumpName, plain);
        const Json tree = ReadReplyObject(plain);
        const Json* items = VXJsonReader::FindMember(tree, "Items", VXJsonNames::IgnoreCase);
        if (!items) throw std::invalid_argument("the reply has no Items");
        if (!items->is_array())
            throw std::invalid_argument(std::string("Items must be an array, not ") + items->type_name());
        ItemCollection::Map table;
        size_t index = 0;
        for (const Json& element : *items) {
            Item item;
            try {
                VXJsonReader::Read(element, item, VXJsonNames::IgnoreCase);
            } catch (const std::exception& e) {
                // The position counts from 0, so a failure in the third element is reported under
                // "Items[2].".
                throw std::invalid_argument("Items[" + std::to_string(index) + "]." + e.what());
            }
            if (!item.ItemName)
                throw std::invalid_argument("Items[" + std::to_string(index) + "] has no ItemName");
            // The name is copied first because the next line moves item, and its ItemName with it,
            // into the table.
            const std::string name = *item.ItemName;
            if (!table.try_emplace(name, std::move(item)).second)
                Debug::Log("PricingTool.ParsePricingData()->>" + name + " listed again; the first kept");
            ++index;
        }
        Debug::Log("PricingTool.ParsePricingData()->>TimeTaken: " + VXFormat::ToText(SecondsSince(start)));
        return std::make_shared<const ItemCollection>(std::move(table));
    } catch (const std::exception& e) {
        Debug::Log(std::string("PricingTool.ParsePricingData()->>Exception: ") + e.what());
        return nullptr;
    }
}

bool PricingTool::SaveServerPricingDataToStorage(const Table& table) {
    if (!table) return false;
    // The saved text is the name-to-item map, not the server's Items array, so GetLocalPricingData
    // reads it back as a map and does not pass it through ParseServerResponse. A change to this
    // form must be made in both places.
    const auto json = VXJsonHelper::Serialize(table->items);
    const auto cipher = json ? CryptoUtil::EncryptData(*json) : std::nullopt;
    // A failure to serialise, encrypt or write gives false, which keeps Work from recording the
    // version.
    const bool saved = cipher && !cipher->empty() &&
                       Util::WriteFile(pathUpdatedPricingData, *cipher, false,
                                       "PricingTool.SaveServerPricingDataToStorage()->>");
    Debug::Log(std::string("PricingTool.SaveServerPricingDataToStorage()->>File Saved Result: ") +
               (saved ? "True" : "False"));
    return saved;
}

PricingTool::Table PricingTool::GetLocalPricingData() {
    try {
        Debug::Log("PricingTool.GetLocalItemCollection()->>Reading updated saved Pricing Data from Local");
        const Clock::time_point start = Clock::now();
        const auto text = CryptoUtil::DecryptDataFromFile(pathUpdatedPricingData,
                                                          "PricingTool.GetLocalItemCollection()->>");
        if (text) Debug::SaveServerResponse("Pricing_Updated_Local_Data", *text);
        auto saved = VXJsonHelper::Deserialize<ItemCollection::Map>(text);
        Debug::Log("PricingTool.GetLocalItemCollection()->>TimeTaken: " +
                   VXFormat::ToText(SecondsSince(start)));
        if (saved) {
            source = "the cache";
            return std::make_shared<const ItemCollection>(std::move(*saved));
        }
        Debug::Log(
            "PricingTool.GetLocalItemCollection()->>Unable to read local updated pricing Data, reading "
            "default pricing data");
        // The shipped file has the same Items form as a server reply but is plain text, so it goes
        // through the same parser without decryption.
        Table shipped = ParseServerResponse(defaultPricingData, "Default_Pricing_Data", false);
        // Publish names this source in its log line, so it has to be set on every way out of this
        // function.
        source = shipped ? "the shipped default" : "none";
        return shipped;
    } catch (const std::exception& e) {
        Debug::Log(std::string("PricingTool.GetLocalItemCollection()->>Error: ") + e.what());
        source = "none";
        return nullptr;
    }
}

void PricingTool::Publish(Table result) {
    const Table current = finalPricingItems.load();
    // With 120 items published, a null or empty result changes nothing. With nothing published yet
    // the result is stored even if it is null or empty.
    if (ItemCount(result) == 0 && ItemCount(current) > 0) {
        // A refresh that found nothing usable must not take away a table the store already shows.
        Debug::Log("PricingTool.RefreshPricingData()->>No table with items found; the published one stays");
        engine::Log::info("Price list: older format, kept the published list (" +
                          std::to_string(ItemCount(current)) + " items)");
        return;
    }
    engine::Log::info("Price list: older format, took " + source + " (" + std::to_string(ItemCount(result)) +
                      " items)");
    finalPricingItems.store(std::move(result));
}

void PricingTool::Finish() {
    std::vector<Callback> waiting;
    {
        std::lock_guard lock(refreshLock);
        // The callbacks are taken out and the flag cleared in one step, and the lock is released
        // before they run, so a request made meanwhile can queue itself for the next refresh.
        waiting.swap(callbacks);
        refreshing = false;
    }
    // Loaded once, so the waiting callers all get the same table, which is null if none was ever
    // published.
    const Table table = finalPricingItems.load();
    bool called = false;
    for (Callback& callback : waiting) {
        if (!callback) continue;
        callback(table);
        called = true;
    }
    if (!called) Debug::Log("PricingTool.GetServerPricingVersion()->>callback to RefreshPricingData is null");
}
