#pragma once
// Label texts in the interface language and a loose text comparison.
#include <string>
#include <string_view>

class Globals {
public:
    // The price list's currency names (tokens, coins); the numbers are the game's own.
    enum class CurrencyPricingTool { Gems = 0, Coins = 1 };
    static constexpr const char* CurrencyPricingToolName(CurrencyPricingTool currency) {
        return currency == CurrencyPricingTool::Gems    ? "Gems"
               : currency == CurrencyPricingTool::Coins ? "Coins"
                                                        : "";
    }

    // Read by the screen layout; nothing here sets it.
    static inline bool bIsIphoneX = false;

    // The text of the label id in the saved language (the second-language dictionary for Arabic, the
    // English one for every other value); empty when the dictionary lacks the id.
    static std::string GetText(std::string_view id);
    // Both texts trimmed and lower-cased, then compared.
    static bool Equals(std::string_view a, std::string_view b);
};
