#pragma once
// Text forms of values and "{0}"-style composite formatting, as the service layer's log lines and
// stored values spell them (booleans "True"/"False", shortest round-trip decimals).
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class VXFormat {
public:
    static std::string ToText(std::string_view text) { return std::string(text); }
    static std::string ToText(const char* text) { return text ? std::string(text) : std::string(); }
    static std::string ToText(const std::string& text) { return text; }
    static std::string ToText(bool value) { return value ? "True" : "False"; }
    static std::string ToText(char value) { return std::string(1, value); }
    static std::string ToText(float value);
    static std::string ToText(double value);
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) static std::string ToText(T value) {
        return std::to_string(value);
    }
    template <class T>
    requires std::is_enum_v<T>
    static std::string ToText(T value) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    }
    template <class T> static std::string ToText(const std::optional<T>& value) {
        return value ? ToText(*value) : std::string();
    }

    // Replaces {index[,alignment][:format]} with the arguments ("{{" and "}}" are literal braces).
    // A placeholder without an argument or a malformed format gives nothing, with the reason in *error.
    static std::optional<std::string> Format(std::string_view format, std::span<const std::string> args,
                                             std::string* error = nullptr);
};
