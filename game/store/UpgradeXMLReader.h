#pragma once
// The reader of the upgrades document: every "Upgrade" element, in document order, is one record.
// Name, Id and Description are the first child elements of those names; the prices and durations
// stand by position among the element's child nodes (comments count, whitespace does not): for
// level k, child 4 + 3k is the price text and child 5 + 3k the duration in whole seconds.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/UpgradeDataItem.h"

class UpgradeXMLReader {
public:
    static constexpr const char* ResourceName = "Store/GD_Upgrades";
    static constexpr const char* ArabicResourceName = "Store/GD_Upgrades_Arabic";

    // Fills UpgradeData::instance's records from the document of the saved language.
    static void ReadUpgradesXML();

    // Replaces record i with the document's i-th element. Stops at the first element that does not
    // read, which leaves that record as it was; false with the reason in `error` then, and also when
    // the document holds more elements than there are records.
    static bool ReadUpgrades(std::string_view text, std::vector<UpgradeDataItem>& records,
                             std::string& error);

    // A whole number written as decimal text, blanks around it allowed.
    static std::optional<int> ReadWholeNumber(std::string_view text);
};
