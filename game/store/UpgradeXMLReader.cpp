/*
 * Reads the upgrades document into UpgradeData's records, matching elements to records by
 * position. ReadUpgradesXML works on a copy of the table: ReadUpgrades fills it through
 * readUpgrade, the saved levels are then looked up, and the copy replaces the table even after a
 * fault, so records before the faulty one are new and the rest as they were. Within an element the
 * name, id and description are found by tag, but prices and durations by their place among the
 * child nodes, which makes the parse options matter.
 */
#include "store/UpgradeXMLReader.h"

#include <charconv>
#include <optional>

#include <pugixml.hpp>

#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "store/UpgradeData.h"
#include "ui/Localization/LanguageSelectionType.h"

namespace {

// Level k has the three nodes from 3 + 3k, of which the second is its price and the third its
// duration: nodes 4 and 5 for level 0, 19 and 20 for level 5. An element therefore needs at least
// 21 child nodes.
constexpr int FirstLevelChild = 3;
constexpr int ChildrenPerLevel = 3;

// Deepest nesting of elements inside one value: the text below it is gathered by recursion.
constexpr int MaxTextDepth = 16;

// All text below the node, in document order; false when elements nest deeper than MaxTextDepth.
bool collectText(const pugi::xml_node& node, std::string& text, int depth) {
    // A leaf gives its own text; comments are kept by the parse, so theirs counts too.
    if (node.type() != pugi::node_element) {
        text += node.value();
        return true;
    }
    // The value's own element is depth 1, so an element at depth 16 is still read and one at 17 is
    // not.
    if (depth > MaxTextDepth) return false;
    for (const pugi::xml_node& part : node.children())
        if (!collectText(part, text, depth + 1)) return false;
    return true;
}

std::optional<std::string> innerText(const pugi::xml_node& node, std::string& error) {
    std::string text;
    if (collectText(node, text, 1)) return text;
    error = std::string("<") + node.name() + "> nests elements deeper than " + std::to_string(MaxTextDepth);
    return std::nullopt;
}

// One element as a record; nothing, with the reason, when a child is missing or malformed.
std::optional<UpgradeDataItem> readUpgrade(const pugi::xml_node& element, std::string& error) {
    UpgradeDataItem item;
    // Checked beforehand because innerText of an absent node would succeed with an empty text.
    for (const char* field : {"Name", "Id", "Description"})
        if (!element.child(field)) {
            error = std::string("has no ") + field;
            return std::nullopt;
        }
    const auto name = innerText(element.child("Name"), error);
    const auto id = innerText(element.child("Id"), error);
    const auto description = innerText(element.child("Description"), error);
    if (!name || !id || !description) return std::nullopt;
    item.setProductName(*name);
    item.setProductID(*id);
    item.setProductDescription(*description);

    std::vector<pugi::xml_node> children;
    // Comments count as nodes here, while blank text between elements does not, as parse_default
    // drops it.
    for (const pugi::xml_node& child : element.children()) children.push_back(child);
    for (int level = 0; level < UpgradeDataItem::UPGRADE_LEVELS; ++level) {
        const size_t price = static_cast<size_t>(FirstLevelChild + ChildrenPerLevel * level + 1);
        const size_t seconds = price + 1;
        if (seconds >= children.size()) {
            error = "has " + std::to_string(children.size()) + " child nodes; level " +
                    std::to_string(level) + " needs " + std::to_string(seconds + 1);
            return std::nullopt;
        }
        const auto durationText = innerText(children[seconds], error);
        const auto cost = innerText(children[price], error);
        if (!durationText || !cost) return std::nullopt;
        const std::optional<int> duration = UpgradeXMLReader::ReadWholeNumber(*durationText);
        if (!duration) {
            error = "level " + std::to_string(level) + " lasts \"" + *durationText + "\", not a whole number";
            return std::nullopt;
        }
        // Unlike the duration, the price is stored as found, without a check that it is a number.
        item.setCost(level, *cost);
        item.setDuration(level, *duration);
    }
    return item;
}

} // namespace

std::optional<int> UpgradeXMLReader::ReadWholeNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Nothing may be left over: "30 s" is refused, as are an empty text and a number too large for
    // int. A negative number such as "-5" passes.
    if (text.empty() || fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool UpgradeXMLReader::ReadUpgrades(std::string_view text, std::vector<UpgradeDataItem>& records,
                                    std::string& error) {
    pugi::xml_document doc;
    // Without parse_comments a comment among the children would vanish and shift the places of the
    // nodes after it.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments);
    if (!parsed) {
        error = std::string("the document does not read: ") + parsed.description();
        return false;
    }
    size_t i = 0;
    for (const pugi::xpath_node& found : doc.select_nodes("//Upgrade")) {
        // Fewer upgrades than records are accepted, more are not; by then the records have already
        // been filled.
        if (i >= records.size()) {
            error = "the document holds more upgrades than the " + std::to_string(records.size()) + " rows";
            return false;
        }
        std::string fault;
        std::optional<UpgradeDataItem> item = readUpgrade(found.node(), fault);
        if (!item) {
            error = "upgrade " + std::to_string(i) + " " + fault;
            return false;
        }
        records[i++] = std::move(*item);
    }
    return true;
}

void UpgradeXMLReader::ReadUpgradesXML() {
    UpgradeData* table = UpgradeData::instance.get();
    if (!table) {
        engine::Log::error("UpgradeXMLReader: no upgrade table to fill");
        return;
    }
    const DataManager* data = DataManager::instance.get();
    const bool arabic = data && data->getLanguage() == static_cast<int>(LanguageSelectionType::Arabic);
    const char* name = arabic ? ArabicResourceName : ResourceName;
    const std::optional<std::string> text = engine::Resources::loadText(name);
    if (!text) {
        engine::Log::error(std::string("UpgradeXMLReader: ") + name +
                           " is missing; the upgrades stay as they were");
        return;
    }
    std::vector<UpgradeDataItem> records = table->upgradeDataItem;
    std::string error;
    const bool whole = ReadUpgrades(*text, records, error);
    if (!whole) engine::Log::error(std::string("UpgradeXMLReader: ") + name + ": " + error);
    // Has to follow the reading: the lookup uses the ids just read, and a new record starts with a
    // cached level of 0.
    for (UpgradeDataItem& record : records) record.SetCurrentUpgradeLevel();
    table->upgradeDataItem = std::move(records);
}
