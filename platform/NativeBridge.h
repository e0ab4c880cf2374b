#pragma once
// The phone OS call bridge: the game calls static methods and reads static fields of native classes
// by name. On the desktop there is no OS to call, so each (class, method) is answered by a handler
// that whoever needs it registers; a call nobody answers is logged and gives the type's default
// (nothing / false / 0 / "" / no object). Every call is recorded for tests.
//
//   auto& bridge = platform::NativeBridge::current();
//   bridge.registerMethod("DeviceUtility", "getDeviceAPILevel", [](const platform::NativeArgs&) {
//       return platform::NativeValue(int32_t{33});
//   });
//   int level = bridge.callStaticInt("DeviceUtility", "getDeviceAPILevel", {});
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// An opaque native object (an activity, an intent, a preferences store...): its class and an id.
struct NativeObject {
    std::string className;
    std::string id;
    bool operator==(const NativeObject&) const = default;
};

using NativeBytes = std::vector<uint8_t>;
// Arguments and results: nothing, an object, text, flag, int32, int64 or bytes.
using NativeValue =
    std::variant<std::monostate, NativeObject, std::string, bool, int32_t, int64_t, NativeBytes>;
using NativeArgs = std::vector<NativeValue>;

class NativeBridge {
public:
    using MethodHandler = std::function<NativeValue(const NativeArgs&)>;
    using FieldHandler = std::function<NativeValue()>;

    struct Call {
        std::string className;
        std::string member; // method or field name
        NativeArgs args;
        bool answered = false;
    };

    // The bridge of the current runtime's platform services.
    static NativeBridge& current();

    // A later registration for the same name replaces the earlier one.
    void registerMethod(std::string className, std::string methodName, MethodHandler handler);
    void registerField(std::string className, std::string fieldName, FieldHandler handler);
    void unregisterMethod(std::string_view className, std::string_view methodName);
    bool hasMethod(std::string_view className, std::string_view methodName) const;
    bool hasField(std::string_view className, std::string_view fieldName) const;

    // Static calls. A handler whose result has another type than asked is logged and gives the default.
    void callStatic(std::string_view className, std::string_view methodName, NativeArgs args);
    bool callStaticBool(std::string_view className, std::string_view methodName, NativeArgs args);
    int32_t callStaticInt(std::string_view className, std::string_view methodName, NativeArgs args);
    int64_t callStaticLong(std::string_view className, std::string_view methodName, NativeArgs args);
    std::string callStaticString(std::string_view className, std::string_view methodName, NativeArgs args);
    std::optional<NativeObject> callStaticObject(std::string_view className, std::string_view methodName,
                                                 NativeArgs args);
    // Any result type, as the handler gave it (monostate when unanswered).
    NativeValue callStaticValue(std::string_view className, std::string_view methodName, NativeArgs args);

    // Instance methods of a native object (a preferences store's "getString", an intent's "putExtra"):
    // answered by the handler registered for the object's class and the method, which receives the
    // object as its first argument.
    void callMethod(const NativeObject& target, std::string_view methodName, NativeArgs args);
    bool callMethodBool(const NativeObject& target, std::string_view methodName, NativeArgs args);
    int32_t callMethodInt(const NativeObject& target, std::string_view methodName, NativeArgs args);
    std::string callMethodString(const NativeObject& target, std::string_view methodName, NativeArgs args);
    std::optional<NativeObject> callMethodObject(const NativeObject& target, std::string_view methodName,
                                                 NativeArgs args);

    NativeValue getStaticField(std::string_view className, std::string_view fieldName);
    std::optional<NativeObject> getStaticObject(std::string_view className, std::string_view fieldName);

    // What was called, in order (fields too).
    const std::vector<Call>& calls() const { return calls_; }
    size_t callCount(std::string_view className, std::string_view member) const;
    // The arguments of the last call of a member, or none.
    const Call* lastCall(std::string_view className, std::string_view member) const;
    void clearCalls() { calls_.clear(); }

private:
    using Key = std::pair<std::string, std::string>;
    NativeValue invoke(std::string_view className, std::string_view methodName, NativeArgs&& args);
    template <class T> T typed(std::string_view className, std::string_view methodName, NativeArgs&& args);

    std::map<Key, MethodHandler> methods_;
    std::map<Key, FieldHandler> fields_;
    std::vector<Call> calls_;
};

// Readers for handler arguments: the value at index as the type, or the fallback.
std::string nativeArgString(const NativeArgs& args, size_t index, std::string fallback = {});
bool nativeArgBool(const NativeArgs& args, size_t index, bool fallback = false);
int64_t nativeArgInt(const NativeArgs& args, size_t index, int64_t fallback = 0);

} // namespace platform
