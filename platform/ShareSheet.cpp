/*
 * Registers handlers on the native bridge for the intent, file, file provider and activity
 * classes, so that a share becomes plain map and vector work. The intent constructor hands out an
 * id; the setters receive it back as their first argument and fill the record under it, and
 * startActivity copies that record to the started list. The intent and activity handlers capture
 * this, so the sheet must outlive any call the bridge makes to them.
 */
#include "platform/ShareSheet.h"

#include <filesystem>
#include <utility>

#include "engine/Log.h"

namespace platform {

DesktopShareSheet::DesktopShareSheet(NativeBridge& bridge) {
    const std::pair<const char*, const char*> texts[] = {{"ACTION_SEND", ACTION_SEND},
                                                         {"EXTRA_SUBJECT", EXTRA_SUBJECT},
                                                         {"EXTRA_TITLE", EXTRA_TITLE},
                                                         {"EXTRA_TEXT", EXTRA_TEXT},
                                                         {"EXTRA_STREAM", EXTRA_STREAM}};
    for (const auto& [field, text] : texts) {
        // The getter runs after this loop has ended, so it captures its own string by value.
        const std::string value = text;
        bridge.registerField(intentClass, field, [value] { return NativeValue(value); });
    }
    bridge.registerField(intentClass, "FLAG_GRANT_READ_URI_PERMISSION",
                         [] { return NativeValue(FLAG_GRANT_READ_URI_PERMISSION); });

    bridge.registerMethod(intentClass, constructor, [this](const NativeArgs&) {
        // The counter is raised first, so ids run "intent-1", "intent-2"; records are not erased,
        // so an id stays valid for the life of the sheet.
        const std::string id = "intent-" + std::to_string(++nextIntent_);
        intents_[id] = Intent();
        return NativeValue(NativeObject{intentClass, id});
    });
    bridge.registerMethod(intentClass, "setAction", [this](const NativeArgs& args) {
        if (Intent* intent = find(args)) intent->action = nativeArgString(args, 1);
        return NativeValue();
    });
    bridge.registerMethod(intentClass, "setType", [this](const NativeArgs& args) {
        if (Intent* intent = find(args)) intent->type = nativeArgString(args, 1);
        return NativeValue();
    });
    bridge.registerMethod(intentClass, "putExtra", [this](const NativeArgs& args) {
        // Keeps the value as a NativeValue, so an object such as a content address is not
        // flattened to text. A second put under the same key replaces the first.
        if (Intent* intent = find(args); intent && args.size() >= 3)
            intent->extras[nativeArgString(args, 1)] = args[2];
        return NativeValue();
    });
    bridge.registerMethod(intentClass, "addFlags", [this](const NativeArgs& args) {
        // Flags accumulate by OR: adding 1 twice still leaves 1.
        if (Intent* intent = find(args)) intent->flags |= static_cast<int32_t>(nativeArgInt(args, 1));
        return NativeValue();
    });

    // A file object is its path.
    bridge.registerMethod(fileClass, constructor, [](const NativeArgs& args) {
        // A constructor call has no target object, so the path is argument 0 here, while methods
        // find their first real argument at 1.
        return NativeValue(NativeObject{fileClass, nativeArgString(args, 0)});
    });
    bridge.registerMethod(fileClass, "exists", [](const NativeArgs& args) {
        const auto* file = args.empty() ? nullptr : std::get_if<NativeObject>(&args[0]);
        std::error_code ec;
        // The error_code overload returns false for a path that cannot be examined instead of
        // throwing. A directory also counts as not existing.
        return NativeValue(file && std::filesystem::is_regular_file(file->id, ec));
    });
    // args: the context, the provider's authority, the file.
    bridge.registerMethod(fileProviderClass, "getUriForFile", [](const NativeArgs& args) {
        const auto* file = args.size() < 3 ? nullptr : std::get_if<NativeObject>(&args[2]);
        if (!file) return NativeValue();
        const std::string name = std::filesystem::path(file->id).filename().string();
        return NativeValue(
            NativeObject{uriClass, "content://" + nativeArgString(args, 1) + "/files/" + name});
    });

    bridge.registerMethod(activityClass, "startActivity", [this](const NativeArgs& args) {
        const auto* target = args.size() < 2 ? nullptr : std::get_if<NativeObject>(&args[1]);
        auto it = target ? intents_.find(target->id) : intents_.end();
        if (it == intents_.end()) {
            engine::Log::warning("DesktopShareSheet: startActivity without a known intent");
            return NativeValue();
        }
        // Stored as a copy, so later setter calls on the same intent leave the started record
        // unchanged, and starting it twice adds two entries.
        started_.push_back(it->second);
        return NativeValue();
    });
}

DesktopShareSheet::Intent* DesktopShareSheet::find(const NativeArgs& args) {
    // Gives null for no arguments, a first argument that is not an object, or an unknown id; the
    // setters then do nothing.
    const auto* target = args.empty() ? nullptr : std::get_if<NativeObject>(&args[0]);
    if (!target) return nullptr;
    auto it = intents_.find(target->id);
    return it == intents_.end() ? nullptr : &it->second;
}

} // namespace platform
