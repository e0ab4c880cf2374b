#pragma once
// The message channel of the native side: an answer arrives as one text delivered to a named
// operation of a component on a named object ("VXPermissionPluginObject".OnAllRequiredPermission...).
// A component that receives such answers derives from NativeMessageReceiver and fills its table.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"

class NativeMessageReceiver : public engine::Component {
public:
    using Handler = std::function<void(const std::string&)>;

    // Main thread. Every receiver on the first active object of that name that knows the operation
    // runs it, in the order of the object's components. A missing object or operation is logged;
    // false when nothing ran.
    static bool SendMessage(std::string_view objectName, std::string_view operation, const std::string& message);
    // Any thread: the delivery runs on the main thread through the main-thread queue.
    static void SendMessageFromAnyThread(std::string objectName, std::string operation, std::string message);

    bool HasOperation(std::string_view operation) const { return handlers_.count(operation) > 0; }

protected:
    // A later handler for the same operation replaces the earlier one.
    void RegisterOperation(std::string operation, Handler handler);

private:
    bool Receive(std::string_view operation, const std::string& message);
    std::map<std::string, Handler, std::less<>> handlers_;
};
