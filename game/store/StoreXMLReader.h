#pragma once
// The readers of the store's two documents. Power-up document: every "Power" element, wherever it
// stands, is one booster row; its first "Name", "Id", "Description", "Cost" (whole), "Drop"
// (decimal) and "Goal" (whole) children are read. Customization document: every "Cloths" element is
// one price, its first "ClothCost" child a whole number. Only as many elements as there are rows
// are taken. A missing child or a number that does not read stops the reading at that row: the
// rows before it keep their new values.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "store/StoreData.h"

class StoreXMLReader {
public:
    static constexpr const char* PowerUpResource = "Store/GD_PowerUp_ROW";
    static constexpr const char* ArabicPowerUpResource = "Store/GD_PowerUp_Arabic_ROW";
    static constexpr const char* CustomizationResource = "Store/GD_Customization_Full";

    // Fills StoreData::instance's booster rows from the saved language's document, then sets the
    // owned counts, saves both head-start distances and prices rows 0 and 1 from the special
    // power-up catalogue. False (logged) when the document did not read whole; the steps after the
    // reading are then skipped.
    static bool ReadPowerUpXML();
    // Fills StoreData::instance's costume prices. False (logged) when the document did not read whole.
    static bool ReadCustomizationXML();

    // The document's rows into `rows`; false with the reason in `error` at the first fault, also
    // when the document holds fewer elements than rows.
    static bool ReadPowerUps(std::string_view text, std::array<PowerUpData, StoreData::POWERUP_COUNT>& rows,
                             std::string& error);
    static bool ReadCustomizations(std::string_view text,
                                   std::array<CustomizationData, StoreData::CUSTOMIZATION_COUNT>& rows,
                                   std::string& error);

    // A decimal number, blanks around it allowed.
    static std::optional<float> ReadDecimal(std::string_view text);
};
