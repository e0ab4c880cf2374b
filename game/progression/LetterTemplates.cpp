/*
 * Turns one JSON text into a table of 26 letter shapes and keeps that table for the running
 * runtime. Current goes to the runtime's module first and only on a miss loads the file, passes it
 * through FromText and stores the result there. FromText accepts all or nothing, so one bad entry
 * discards the whole catalogue. Find then answers from the table by letter.
 */
#include "progression/LetterTemplates.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

using engine::TemplateJson;

namespace {

// Searches depth first: the node's own components, then each child's subtree, so a mesh at any
// depth counts. A missing or non-array list is treated as empty.
bool carriesMesh(const TemplateJson& node) {
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (const TemplateJson& c : *it)
            if (c.is_object() && c.value("kind", std::string()) == "MeshFilter") return true;
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const TemplateJson& child : *it)
            if (carriesMesh(child)) return true;
    return false;
}

struct LetterCatalogueModule : engine::RuntimeModule {
    explicit LetterCatalogueModule(engine::Runtime&) {}
    std::shared_ptr<const LetterTemplates> catalogue;
};

} // namespace

// The range check must precede the subtraction, which gives the array index: 'C' becomes 2. Null
// also means the slot is empty. The pointer leads into this catalogue, so a caller must keep the
// catalogue alive while using it.
const engine::Template* LetterTemplates::Find(char letter) const {
    if (letter < 'A' || letter > 'Z') return nullptr;
    const auto& t = letters_[static_cast<size_t>(letter - 'A')];
    return t ? &*t : nullptr;
}

std::optional<LetterTemplates> LetterTemplates::FromText(std::string_view text, std::string_view source) {
    const std::string what = "LetterTemplates: " + std::string(source);
    const auto fail = [&what](const std::string& why) -> std::optional<LetterTemplates> {
        engine::Log::error(what + " is not used: " + why);
        return std::nullopt;
    };
    const TemplateJson doc = engine::parseJson<TemplateJson>(text);
    if (doc.is_discarded()) return fail("it is not valid JSON");
    // doc is const, and indexing a const JSON object by an absent key is undefined, hence contains
    // before the lookup.
    if (!doc.is_object() || !doc.contains("templates") || !doc["templates"].is_array())
        return fail("it holds no list \"templates\"");
    LetterTemplates out;
    try {
        engine::requireOnlyKeys(doc, {"templates"});
        const TemplateJson& list = doc["templates"];
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_object()) return fail("templates[" + std::to_string(i) + "] is not an object");
            engine::Template t = engine::Template::fromJson(list[i]);
            const std::string& name = t.name();
            // The length is tested first so that name[7] is known to exist.
            if (name.size() != 8 || name.rfind("Letter_", 0) != 0 || name[7] < 'A' || name[7] > 'Z')
                return fail("templates[" + std::to_string(i) + "] (" + name +
                            ") must be named \"Letter_A\" to \"Letter_Z\"");
            if (!carriesMesh(list[i])) return fail(name + " carries no MeshFilter");
            auto& slot = out.letters_[static_cast<size_t>(name[7] - 'A')];
            if (slot) return fail("two templates are named " + name);
            // name may refer into t, so it is not read after this move.
            slot = std::move(t);
        }
    } catch (const engine::TemplateError& e) {
        return fail(e.what());
    }
    // With duplicates already refused, this leaves exactly one template per letter.
    for (char c = 'A'; c <= 'Z'; ++c)
        if (!out.Find(c)) return fail(std::string("there is no template Letter_") + c);
    return out;
}

std::shared_ptr<const LetterTemplates> LetterTemplates::Current() {
    auto& module = engine::Runtime::current().module<LetterCatalogueModule>();
    if (module.catalogue) return module.catalogue;
    std::optional<LetterTemplates> read;
    if (auto text = engine::Resources::loadText(FileName))
        read = FromText(*text, FileName);
    else
        engine::Log::error("LetterTemplates: " + std::string(FileName) + " is missing from the data folder");
    if (!read) engine::Log::error("LetterTemplates: the daily word's letters have no shapes");
    // A failed read is stored as an empty catalogue, so later calls return it without reading or
    // logging again.
    module.catalogue = std::make_shared<const LetterTemplates>(read ? std::move(*read) : LetterTemplates{});
    return module.catalogue;
}

// Passing null empties the cache, and the next Current reads the file again.
void LetterTemplates::Use(std::shared_ptr<const LetterTemplates> catalogue) {
    engine::Runtime::current().module<LetterCatalogueModule>().catalogue = std::move(catalogue);
}
