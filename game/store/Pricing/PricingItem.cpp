/*
 * Answers price and extra lookups for one item, whose currencies and extras each arrive as a text
 * holding a JSON object. The first successful lookup parses the text into a map, and later ones
 * reuse that map. Data that cannot be read is logged and gives 0 or empty text, so exceptions from
 * parsing do not reach the caller.
 */
#include "store/Pricing/PricingItem.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "engine/Json.h"
#include "services/Utils/Debug.h"

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The object carried in the text; nothing for an empty text, throws for one that is not an object.
std::optional<nlohmann::ordered_json> ParseObject(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::string error;
    auto tree = engine::parseJson<nlohmann::ordered_json>(*text, &error);
    // A parse failure shows up as a discarded tree; throwing here brings it to the same catch
    // blocks as a wrong type.
    if (tree.is_discarded()) throw std::invalid_argument(error);
    if (!tree.is_object())
        throw std::invalid_argument(std::string("expected an object, not ") + tree.type_name());
    return tree;
}

// Tries the name as given, then in lower case, then in upper case. Asking for "Coins" finds
// "Coins", "coins" or "COINS", but asking for "coins" does not find "Coins". The returned pointer
// refers into the map.
template <class Map> const typename Map::mapped_type* Find(const Map& map, std::string_view name) {
    if (auto it = map.find(std::string(name)); it != map.end()) return &it->second;
    if (auto it = map.find(Lower(name)); it != map.end()) return &it->second;
    if (auto it = map.find(Upper(name)); it != map.end()) return &it->second;
    return nullptr;
}

} // namespace

double PricingItem::GetPrice(std::string_view currencyName) {
    try {
        if (!currencyMap) {
            const auto tree = ParseObject(currencies);
            if (!tree) return 0;
            // Filled separately so that a throw halfway leaves currencyMap unset. One bad amount
            // therefore spoils all of them: with {"coins":5,"gems":"x"}, coins also reads as 0.
            std::map<std::string, double> parsed;
            for (auto it = tree->begin(); it != tree->end(); ++it) {
                if (!it->is_number())
                    throw std::invalid_argument("the amount of " + it.key() + " is not a number");
                parsed.insert_or_assign(it.key(), it->get<double>());
            }
            currencyMap = std::move(parsed);
        }
        const double* amount = Find(*currencyMap, currencyName);
        return amount ? *amount : 0;
    } catch (const std::exception& e) {
        Debug::Log(std::string("PricingItem->>GetExtra->>GetPrice: ") + e.what());
        return 0;
    }
}

int PricingItem::GetPrice_Int(Globals::CurrencyPricingTool currency) {
    const double amount = GetPrice(Globals::CurrencyPricingToolName(currency));
    // Out-of-range amounts would make the conversion undefined.
    if (!std::isfinite(amount) || amount >= 2147483648.0 || amount <= -2147483649.0) {
        Debug::Log("PricingItem->>GetPrice_Int->>amount out of range: " + std::to_string(amount));
        return 0;
    }
    return static_cast<int>(amount);
}

std::string PricingItem::GetExtra(std::string_view name) {
    try {
        if (!extrasMap) {
            const auto tree = ParseObject(extras);
            if (!tree) return "";
            std::map<std::string, std::optional<std::string>> parsed;
            for (auto it = tree->begin(); it != tree->end(); ++it) {
                // A null extra is kept as an entry without a value and reads as empty text, while
                // a number or other type rejects the whole object.
                if (it->is_null())
                    parsed.insert_or_assign(it.key(), std::nullopt);
                else if (it->is_string())
                    parsed.insert_or_assign(it.key(), it->get<std::string>());
                else
                    throw std::invalid_argument("the extra " + it.key() + " is not a text");
            }
            extrasMap = std::move(parsed);
        }
        const auto* value = Find(*extrasMap, name);
        // Two checks are needed: the pointer is null when the name is not found, and the optional
        // is empty when its value was null.
        return value && *value ? **value : std::string();
    } catch (const std::exception& e) {
        Debug::Log(std::string("PricingItem->>GetExtra->>Exception: ") + e.what());
        return "";
    }
}

std::string PricingItem::ToString() const {
    return VXJsonHelper::Serialize(*this, VXJsonHelper::ignoreNullAndDefaultSettings).value_or("");
}
