/*
 * Forwards the float, int and string shortcuts to the matching VXPlayerPref setters, passing key
 * and value on as given.
 */
#include "services/Utils/Util.h"
#include "services/Utils/VXPlayerPref.h"

void Util::putFloatInPref(std::string_view key, float value) {
    VXPlayerPref::SetFloat(key, value);
}
void Util::putIntInPref(std::string_view key, int value) {
    VXPlayerPref::SetInt(key, value);
}
void Util::putStringInPref(std::string_view key, std::optional<std::string_view> value) {
    VXPlayerPref::SetString(key, value);
}
