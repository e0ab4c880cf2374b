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

constexpr int FirstLevelChild = 3;
constexpr int ChildrenPerLevel = 3;

std::string innerText(const pugi::xml_node& node) {
    if (node.type() != pugi::node_element) return node.value();
    std::string text;
    for (const pugi::xml_node& part : node.children())
        text += part.type() == pugi::node_element ? innerText(part) : std::string(part.value());
    return text;
}

// One element as a record; nothing, with the reason, when a child is missing or malformed.
std::optional<UpgradeDataItem> readUpgrade(const pugi::xml_node& element, std::string& error) {
    UpgradeDataItem item;
    for (const char* field : {"Name", "Id", "Description"})
        if (!element.child(field)) {
            error = std::string("has no ") + field;
            return std::nullopt;
        }
    item.setProductName(innerText(element.child("Name")));
    item.setProductID(innerText(element.child("Id")));
    item.setProductDescription(innerText(element.child("Description")));

    std::vector<pugi::xml_node> children;
    for (const pugi::xml_node& child : element.children()) children.push_back(child);
    for (int level = 0; level < UpgradeDataItem::UPGRADE_LEVELS; ++level) {
        const size_t price = static_cast<size_t>(FirstLevelChild + ChildrenPerLevel * level + 1);
        const size_t seconds = price + 1;
        if (seconds >= children.size()) {
            error = "has " + std::to_string(children.size()) + " child nodes; level " +
                    std::to_string(level) + " needs " + std::to_string(seconds + 1);
            return std::nullopt;
        }
        const std::string durationText = innerText(children[seconds]);
        const std::optional<int> duration = UpgradeXMLReader::ReadWholeNumber(durationText);
        if (!duration) {
            error = "level " + std::to_string(level) + " lasts \"" + durationText + "\", not a whole number";
            return std::nullopt;
        }
        item.setCost(level, innerText(children[price]));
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
    if (text.empty() || fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool UpgradeXMLReader::ReadUpgrades(std::string_view text, std::vector<UpgradeDataItem>& records,
                                    std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments);
    if (!parsed) {
        error = std::string("the document does not read: ") + parsed.description();
        return false;
    }
    size_t i = 0;
    for (const pugi::xpath_node& found : doc.select_nodes("//Upgrade")) {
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
    for (UpgradeDataItem& record : records) record.SetCurrentUpgradeLevel();
    table->upgradeDataItem = std::move(records);
}
