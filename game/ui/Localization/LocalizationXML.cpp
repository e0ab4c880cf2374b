/*
 * Loads the Localization resource into two dictionaries, English and second language, that share
 * the same ids. ReadXMLData has to run before lookups can find anything; the accessors return the
 * live dictionaries of the current runtime.
 */
#include "ui/Localization/LocalizationXML.h"

#include <pugixml.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

namespace {

// Kept as a runtime module, so the texts belong to one Runtime and not to the whole process.
struct LocalizationState : engine::RuntimeModule {
    explicit LocalizationState(engine::Runtime&) {}
    LocalizationXML::Dictionary english;
    LocalizationXML::Dictionary arabic;
    bool done = false;
};

// All text below the element, as the platform's XML reader gives it.
std::string innerText(pugi::xml_node element) {
    std::string out;
    struct Collect : pugi::xml_tree_walker {
        std::string* out;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) *out += node.value();
            // Returning true keeps the walk going; false would end it at the first node.
            return true;
        }
    } walker;
    walker.out = &out;
    element.traverse(walker);
    return out;
}

LocalizationState& state() {
    return engine::Runtime::current().module<LocalizationState>();
}

} // namespace

LocalizationXML::Dictionary& LocalizationXML::English_Dic() {
    return state().english;
}
LocalizationXML::Dictionary& LocalizationXML::Arabic_Dic() {
    return state().arabic;
}
bool LocalizationXML::isXMLDone() {
    return state().done;
}

void LocalizationXML::ReadXMLData() {
    const auto text = engine::Resources::loadText("Localization");
    if (!text) {
        engine::Log::error("LocalizationXML->>ReadXMLData->>the resource Localization is missing");
        return;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text->data(), text->size());
    if (!parsed) {
        engine::Log::error(std::string("LocalizationXML->>ReadXMLData->>") + parsed.description());
        return;
    }
    LocalizationState& dictionaries = state();
    // Matches Localization elements at any depth of the document.
    for (const pugi::xpath_node& node : document.select_nodes("//Localization")) {
        const pugi::xml_node entry = node.node();
        const pugi::xml_node id = entry.child("ID");
        const pugi::xml_node english = entry.child("EnglishID");
        const pugi::xml_node arabic = entry.child("ArabicID");
        // An entry without its three parts gives no text to anyone.
        if (!id || !english || !arabic) continue;
        const std::string key = innerText(id);
        // The first entry with an id wins in both languages, and later ones are only logged.
        // Reading the file a second time therefore changes no text and logs each id.
        if (dictionaries.english.count(key)) {
            engine::Log::error(key);
            continue;
        }
        dictionaries.english.emplace(key, innerText(english));
        dictionaries.arabic.emplace(key, innerText(arabic));
    }
    // Reached only after a successful parse, even if no entry was found.
    dictionaries.done = true;
}
