/*
 * Answers calls to native classes by looking up a handler under the pair of class and member name.
 * Static and instance calls both end in invoke, which records the call, runs the handler and turns
 * a missing or throwing one into an empty value; the wrappers then unwrap that value or fall back
 * to a default. Field reads follow the same pattern with their own table but share the call
 * record. The free functions at the end let handlers read their arguments without checking size or
 * type themselves.
 */
#include "platform/NativeBridge.h"

#include "engine/Log.h"
#include "platform/Services.h"

namespace platform {

namespace {

std::string describe(std::string_view className, std::string_view member) {
    return std::string(className) + "." + std::string(member);
}

template <class T> const char* typeName() {
    if constexpr (std::is_same_v<T, bool>)
        return "a flag";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "an int";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "a long";
    else if constexpr (std::is_same_v<T, std::string>)
        return "a string";
    else
        return "an object";
}

} // namespace

NativeBridge& NativeBridge::current() {
    return Services::current().bridge();
}

// Assigning through the index operator is what lets a second registration replace the first;
// emplace would keep the old handler.
void NativeBridge::registerMethod(std::string className, std::string methodName, MethodHandler handler) {
    methods_[{std::move(className), std::move(methodName)}] = std::move(handler);
}

void NativeBridge::registerField(std::string className, std::string fieldName, FieldHandler handler) {
    fields_[{std::move(className), std::move(fieldName)}] = std::move(handler);
}

void NativeBridge::unregisterMethod(std::string_view className, std::string_view methodName) {
    methods_.erase({std::string(className), std::string(methodName)});
}

bool NativeBridge::hasMethod(std::string_view className, std::string_view methodName) const {
    return methods_.count({std::string(className), std::string(methodName)}) > 0;
}

bool NativeBridge::hasField(std::string_view className, std::string_view fieldName) const {
    return fields_.count({std::string(className), std::string(fieldName)}) > 0;
}

// An empty result can mean no handler, a handler that threw, or one that answered with nothing;
// the value alone does not tell them apart.
NativeValue NativeBridge::invoke(std::string_view className, std::string_view methodName, NativeArgs&& args) {
    auto it = methods_.find({std::string(className), std::string(methodName)});
    // Recorded before the handler runs, so calls it makes itself come later in the list, and a
    // call that throws is still counted. The arguments are copied because the handler still needs
    // them; answered says only that a handler existed, not that it succeeded.
    calls_.push_back({std::string(className), std::string(methodName), args, it != methods_.end()});
    if (it == methods_.end()) {
        engine::Log::warning("NativeBridge: no handler for " + describe(className, methodName));
        return {};
    }
    // Copied: a handler may register or remove handlers while it runs.
    MethodHandler handler = it->second;
    try {
        return handler(args);
    } catch (const std::exception& e) {
        engine::Log::error("NativeBridge: " + describe(className, methodName) + " failed: " + e.what());
    } catch (...) {
        engine::Log::error("NativeBridge: " + describe(className, methodName) + " failed");
    }
    return {};
}

// Runs the call and unwraps the answer as T. With a handler that returns int32 33, a request for
// an int gives 33, a request for a long widens it to 33, and a request for a flag logs a warning
// and gives false.
template <class T>
T NativeBridge::typed(std::string_view className, std::string_view methodName, NativeArgs&& args) {
    NativeValue value = invoke(className, methodName, std::move(args));
    if (auto* v = std::get_if<T>(&value)) return *v;
    // An int handler answering a long call (or the other way) is still a number.
    if constexpr (std::is_same_v<T, int64_t>) {
        if (auto* v = std::get_if<int32_t>(&value)) return *v;
    }
    // An empty value stays silent here, since invoke has already logged a missing or failed
    // handler.
    if (!std::holds_alternative<std::monostate>(value))
        engine::Log::warning("NativeBridge: " + describe(className, methodName) + " did not answer " +
                             typeName<T>());
    return T{};
}

void NativeBridge::callStatic(std::string_view className, std::string_view methodName, NativeArgs args) {
    invoke(className, methodName, std::move(args));
}
bool NativeBridge::callStaticBool(std::string_view className, std::string_view methodName, NativeArgs args) {
    return typed<bool>(className, methodName, std::move(args));
}
int32_t NativeBridge::callStaticInt(std::string_view className, std::string_view methodName,
                                    NativeArgs args) {
    return typed<int32_t>(className, methodName, std::move(args));
}
int64_t NativeBridge::callStaticLong(std::string_view className, std::string_view methodName,
                                     NativeArgs args) {
    return typed<int64_t>(className, methodName, std::move(args));
}
std::string NativeBridge::callStaticString(std::string_view className, std::string_view methodName,
                                           NativeArgs args) {
    return typed<std::string>(className, methodName, std::move(args));
}
// Goes around typed, so an answer of another type gives no object without a warning.
std::optional<NativeObject> NativeBridge::callStaticObject(std::string_view className,
                                                           std::string_view methodName, NativeArgs args) {
    NativeValue value = invoke(className, methodName, std::move(args));
    if (auto* v = std::get_if<NativeObject>(&value)) return *v;
    return std::nullopt;
}
NativeValue NativeBridge::callStaticValue(std::string_view className, std::string_view methodName,
                                          NativeArgs args) {
    return invoke(className, methodName, std::move(args));
}

// Puts the object in front, so a handler for an instance method finds it at index 0 and the
// caller's own arguments from index 1: {key, fallback} becomes {object, key, fallback}.
static NativeArgs withTarget(const NativeObject& target, NativeArgs&& args) {
    args.insert(args.begin(), NativeValue(target));
    return std::move(args);
}

// The object's class name picks the handler; its id plays no part in the lookup and reaches the
// handler inside the first argument.
void NativeBridge::callMethod(const NativeObject& target, std::string_view methodName, NativeArgs args) {
    invoke(target.className, methodName, withTarget(target, std::move(args)));
}
bool NativeBridge::callMethodBool(const NativeObject& target, std::string_view methodName, NativeArgs args) {
    return typed<bool>(target.className, methodName, withTarget(target, std::move(args)));
}
int32_t NativeBridge::callMethodInt(const NativeObject& target, std::string_view methodName,
                                    NativeArgs args) {
    return typed<int32_t>(target.className, methodName, withTarget(target, std::move(args)));
}
std::string NativeBridge::callMethodString(const NativeObject& target, std::string_view methodName,
                                           NativeArgs args) {
    return typed<std::string>(target.className, methodName, withTarget(target, std::move(args)));
}
std::optional<NativeObject> NativeBridge::callMethodObject(const NativeObject& target,
                                                           std::string_view methodName, NativeArgs args) {
    NativeValue value = invoke(target.className, methodName, withTarget(target, std::move(args)));
    if (auto* v = std::get_if<NativeObject>(&value)) return *v;
    return std::nullopt;
}

// Works as invoke does, but the recorded argument list is empty. A field and a method of the same
// name have separate handlers, yet callCount and lastCall do not tell them apart.
NativeValue NativeBridge::getStaticField(std::string_view className, std::string_view fieldName) {
    auto it = fields_.find({std::string(className), std::string(fieldName)});
    calls_.push_back({std::string(className), std::string(fieldName), {}, it != fields_.end()});
    if (it == fields_.end()) {
        engine::Log::warning("NativeBridge: no field " + describe(className, fieldName));
        return {};
    }
    FieldHandler handler = it->second;
    try {
        return handler();
    } catch (...) {
        engine::Log::error("NativeBridge: field " + describe(className, fieldName) + " failed");
    }
    return {};
}

std::optional<NativeObject> NativeBridge::getStaticObject(std::string_view className,
                                                          std::string_view fieldName) {
    NativeValue value = getStaticField(className, fieldName);
    if (auto* v = std::get_if<NativeObject>(&value)) return *v;
    return std::nullopt;
}

size_t NativeBridge::callCount(std::string_view className, std::string_view member) const {
    size_t n = 0;
    for (const auto& c : calls_) n += c.className == className && c.member == member;
    return n;
}

// Searches from the newest entry back. The pointer aims into the call list, so the next recorded
// call or clearCalls can leave it dangling; use it before calling the bridge again.
const NativeBridge::Call* NativeBridge::lastCall(std::string_view className, std::string_view member) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->className == className && it->member == member) return &*it;
    return nullptr;
}

// An index past the end and a value of another type both give the fallback, so a handler can read
// optional arguments directly.
std::string nativeArgString(const NativeArgs& args, size_t index, std::string fallback) {
    if (index < args.size())
        if (auto* v = std::get_if<std::string>(&args[index])) return *v;
    return fallback;
}

bool nativeArgBool(const NativeArgs& args, size_t index, bool fallback) {
    if (index < args.size())
        if (auto* v = std::get_if<bool>(&args[index])) return *v;
    return fallback;
}

// Takes either integer width, so a handler need not know whether the caller passed an int32 or an
// int64.
int64_t nativeArgInt(const NativeArgs& args, size_t index, int64_t fallback) {
    if (index < args.size()) {
        if (auto* v = std::get_if<int32_t>(&args[index])) return *v;
        if (auto* v = std::get_if<int64_t>(&args[index])) return *v;
    }
    return fallback;
}

} // namespace platform
