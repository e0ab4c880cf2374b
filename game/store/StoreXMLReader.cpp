/*
 * Turns the store's XML documents into booster rows and costume prices on StoreData::instance,
 * which has to exist beforehand. ReadPowerUpXML and ReadCustomizationXML load a resource and pass
 * its text to ReadPowerUps or ReadCustomizations. A reason for failure grows on its way up: the
 * child reader names the field, the row loop adds the index counted from 0, and the outer step
 * adds the document's name and logs it. Boosters then get a second layer from the save data and
 * the special power-up catalogue, either of which may be absent.
 */
#include "store/StoreXMLReader.h"

#include <charconv>
#include <cmath>

#include <pugixml.hpp>

#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "runner/PowerUps/SpecialPowerUpManager.h"
#include "store/UpgradeXMLReader.h"
#include "ui/Localization/LanguageSelectionType.h"

namespace {

bool parse(std::string_view text, pugi::xml_document& doc, std::string& error) {
    // load_buffer works on its own copy of the text, so the nodes stay valid for as long as `doc`
    // lives, whatever becomes of `text`.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) error = std::string("the document does not read: ") + parsed.description();
    return static_cast<bool>(parsed);
}

// The first child element of that name; nothing, with the reason, when there is none.
const char* childText(const pugi::xml_node& element, const char* name, std::string& error) {
    const pugi::xml_node child = element.child(name);
    if (!child) {
        error = std::string("has no ") + name;
        return nullptr;
    }
    // The pointer belongs to the document. An element without text gives "" here, not null: a name
    // may be empty, while the number readers refuse it.
    return child.child_value();
}

std::optional<int> wholeChild(const pugi::xml_node& element, const char* name, std::string& error) {
    const char* text = childText(element, name, error);
    if (!text) return std::nullopt;
    // Shares the upgrade reader's number rule: " +250 " gives 250, while "2.5" is refused because
    // the reading stops at the point.
    const std::optional<int> value = UpgradeXMLReader::ReadWholeNumber(text);
    if (!value) error = std::string(name) + " \"" + text + "\" is not a whole number";
    return value;
}

std::optional<PowerUpData> readPower(const pugi::xml_node& element, std::string& error) {
    PowerUpData row;
    // Each lookup runs only when the one before it succeeded, so `error` names the first missing
    // child and a non-null description proves that all three are there.
    const char* name = childText(element, "Name", error);
    const char* id = name ? childText(element, "Id", error) : nullptr;
    const char* description = id ? childText(element, "Description", error) : nullptr;
    if (!description) return std::nullopt;
    const std::optional<int> cost = wholeChild(element, "Cost", error);
    if (!cost) return std::nullopt;
    const char* dropText = childText(element, "Drop", error);
    if (!dropText) return std::nullopt;
    const std::optional<float> drop = StoreXMLReader::ReadDecimal(dropText);
    if (!drop) {
        error = std::string("Drop \"") + dropText + "\" is not a number";
        return std::nullopt;
    }
    const std::optional<int> goal = wholeChild(element, "Goal", error);
    if (!goal) return std::nullopt;
    row.setProductName(name);
    row.setProductID(id);
    row.setProductDescription(description);
    row.setCost(*cost);
    row.setDrop(*drop);
    row.setGoal(*goal);
    return row;
}

} // namespace

std::optional<float> StoreXMLReader::ReadDecimal(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so a leading plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "0.5x" is refused. A value beyond float's range fails
    // through `fault`, and "inf" or "nan", which from_chars accepts, through isfinite.
    if (text.empty() || fault != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool StoreXMLReader::ReadPowerUps(std::string_view text,
                                  std::array<PowerUpData, StoreData::POWERUP_COUNT>& rows,
                                  std::string& error) {
    pugi::xml_document doc;
    if (!parse(text, doc, error)) return false;
    size_t i = 0;
    for (const pugi::xpath_node& found : doc.select_nodes("//Power")) {
        // Elements past the last row are left unread, so a fault in one of them does not fail the
        // document.
        if (i == rows.size()) break;
        std::string fault;
        std::optional<PowerUpData> row = readPower(found.node(), fault);
        if (!row) {
            error = "power-up " + std::to_string(i) + " " + fault;
            return false;
        }
        rows[i++] = std::move(*row);
    }
    if (i < rows.size()) {
        error = "the document holds " + std::to_string(i) + " power-ups, not " + std::to_string(rows.size());
        return false;
    }
    return true;
}

bool StoreXMLReader::ReadCustomizations(std::string_view text,
                                        std::array<CustomizationData, StoreData::CUSTOMIZATION_COUNT>& rows,
                                        std::string& error) {
    pugi::xml_document doc;
    if (!parse(text, doc, error)) return false;
    size_t i = 0;
    for (const pugi::xpath_node& found : doc.select_nodes("//Cloths")) {
        if (i == rows.size()) break;
        std::string fault;
        const std::optional<int> price = wholeChild(found.node(), "ClothCost", fault);
        if (!price) {
            error = "costume " + std::to_string(i) + " " + fault;
            return false;
        }
        // Starts from a default record, so that nothing of an earlier reading stays beside the new
        // price.
        rows[i] = CustomizationData();
        rows[i++].setPrice(*price);
    }
    if (i < rows.size()) {
        error = "the document holds " + std::to_string(i) + " prices, not " + std::to_string(rows.size());
        return false;
    }
    return true;
}

bool StoreXMLReader::ReadPowerUpXML() {
    StoreData* store = StoreData::instance.get();
    if (!store) {
        engine::Log::error("StoreXMLReader: no store catalogue to fill");
        return false;
    }
    DataManager* data = DataManager::instance.get();
    const bool arabic = data && data->getLanguage() == static_cast<int>(LanguageSelectionType::Arabic);
    const char* name = arabic ? ArabicPowerUpResource : PowerUpResource;
    const std::optional<std::string> text = engine::Resources::loadText(name);
    // This stands as the reason when loadText finds nothing, since ReadPowerUps is then not
    // called; a failed reading replaces it.
    std::string error = "is missing";
    if (!text || !ReadPowerUps(*text, store->powerUpData, error)) {
        engine::Log::error(std::string("StoreXMLReader: ") + name + ": " + error);
        return false;
    }
    auto& rows = store->powerUpData;
    // Has to follow the reading, which replaces whole rows and would wipe the counts. The two
    // distances go the other way, from the document's goals into the save data.
    if (data) {
        rows[StoreData::HeadStart].setCurrentStatus(data->GetHeadStartCount());
        rows[StoreData::MegaHeadStart].setCurrentStatus(data->GetMegaHeadStartCount());
        rows[StoreData::ScoreBooster].setCurrentStatus(data->GetScoreBoosterCount());
        rows[StoreData::HoverBoard].setCurrentStatus(data->GetHoverBoardCount());
        data->SetMegaHeadStartPowerupDistance(rows[StoreData::MegaHeadStart].getGoal());
        data->SetHeadStartPowerupDistance(rows[StoreData::HeadStart].getGoal());
    } else {
        engine::Log::error("StoreXMLReader: no save data; the owned counts and distances are not set");
    }
    const SpecialPowerUpManager* special = SpecialPowerUpManager::instance.get();
    if (special && special->specialPowerUpData) {
        const SpecialPowerUpSaveData& catalogue = special->specialPowerUpData->data;
        // Overwrites the Cost just read from the document, so for these two rows the catalogue's
        // price wins when there is a catalogue.
        rows[StoreData::HeadStart].setCost(catalogue.headStartPrice);
        rows[StoreData::MegaHeadStart].setCost(catalogue.megaHeadStartPrice);
    } else {
        engine::Log::error(
            "StoreXMLReader: no special power-up catalogue; the head starts keep the document's prices");
    }
    // True speaks for the document alone: absent save data or an absent catalogue has been logged
    // but does not count as failure.
    return true;
}

bool StoreXMLReader::ReadCustomizationXML() {
    StoreData* store = StoreData::instance.get();
    if (!store) {
        engine::Log::error("StoreXMLReader: no store catalogue to fill");
        return false;
    }
    const std::optional<std::string> text = engine::Resources::loadText(CustomizationResource);
    std::string error = "is missing";
    if (!text || !ReadCustomizations(*text, store->customizationData, error)) {
        engine::Log::error(std::string("StoreXMLReader: ") + CustomizationResource + ": " + error);
        return false;
    }
    return true;
}
