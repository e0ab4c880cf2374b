/*
 * Upper-cases the product name byte by byte; unsigned char keeps std::toupper's argument in range.
 */
#include "runner/PowerUps/PowerUpData.h"

#include <algorithm>
#include <cctype>

void PowerUpData::setProductName(const std::string& text) {
    name = text;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}
