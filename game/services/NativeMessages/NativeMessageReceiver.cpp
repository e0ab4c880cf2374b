/*
 * Delivers text messages to named operations on named game objects. SendMessage finds the object,
 * gathers its receivers and lets those that know the operation run their handler through Receive.
 * Calls from other threads are queued by SendMessageFromAnyThread and reach SendMessage on the
 * main thread.
 */
#include "services/NativeMessages/NativeMessageReceiver.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/MainThread/VXMainThreadHelper.h"

void NativeMessageReceiver::RegisterOperation(std::string operation, Handler handler) {
    handlers_[std::move(operation)] = std::move(handler);
}

bool NativeMessageReceiver::Receive(std::string_view operation, const std::string& message) {
    // The map's transparent comparator lets the string_view be looked up without building a
    // string.
    auto it = handlers_.find(operation);
    if (it == handlers_.end()) return false;
    // Copied: the handler may destroy this receiver or replace its own entry.
    Handler handler = it->second;
    try {
        handler(message);
    } catch (const std::exception& e) {
        engine::Log::error("NativeMessage: " + name() + "." + std::string(operation) + " failed: " + e.what());
    } catch (...) {
        engine::Log::error("NativeMessage: " + name() + "." + std::string(operation) + " failed");
    }
    // Means that a handler was run, not that it succeeded: one that threw has been logged and
    // still counts as received.
    return true;
}

bool NativeMessageReceiver::SendMessage(std::string_view objectName, std::string_view operation,
                                        const std::string& message) {
    engine::GameObject* target = engine::GameObject::find(objectName);
    if (!target) {
        engine::Log::warning("NativeMessage: no object named " + std::string(objectName) + " for " +
                             std::string(operation));
        return false;
    }
    // Handles: a handler may destroy a receiver that comes later on the object.
    std::vector<engine::Handle<NativeMessageReceiver>> receivers;
    for (NativeMessageReceiver* r : target->getComponents<NativeMessageReceiver>()) receivers.emplace_back(r);
    bool received = false;
    // Receive stands on the left of the || so that it runs for later receivers even after an
    // earlier one has set received to true.
    for (auto& r : receivers)
        if (r && !r->isBeingDestroyed() && r->HasOperation(operation)) received = r->Receive(operation, message) || received;
    if (!received)
        engine::Log::warning("NativeMessage: " + std::string(objectName) + " has no receiver for " +
                             std::string(operation));
    return received;
}

// The closure owns its strings because it runs after this call has returned. The result of
// SendMessage is dropped, so the sender learns of a missing object or operation only from the log.
void NativeMessageReceiver::SendMessageFromAnyThread(std::string objectName, std::string operation,
                                                     std::string message) {
    VXMainThreadHelper::ExecuteActionOnMainThread(
        [objectName = std::move(objectName), operation = std::move(operation), message = std::move(message)] {
            SendMessage(objectName, operation, message);
        });
}
