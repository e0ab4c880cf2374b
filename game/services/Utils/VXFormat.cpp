/*
 * Turns floating-point numbers into text and fills numbered placeholders with ready-made strings.
 * Both ToText overloads go through decimalText, which takes the digits and exponent from
 * scientific notation and lays them out again in plain or exponent form. Format scans once from
 * left to right, copying literal characters and resolving each placeholder as it meets it. The
 * first bad placeholder ends the call without a result, so partial output never reaches the
 * caller.
 */
#include "services/Utils/VXFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Shortest digits that read back to the same value, laid out as the platform prints decimals:
// plain notation for exponents -5..14, otherwise "1.5E+20" / "1E-07".
template <class F> std::string decimalText(F value) {
    // NaN, infinity and zero leave early; the steps below expect a mantissa and an exponent.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    // With no precision given, to_chars writes the shortest digits that round-trip for F itself,
    // so a float 0.1f stays "0.1" instead of showing the digits of its double value. The
    // scientific form guarantees the 'e' searched for below.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    const size_t e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    // atoi takes the sign and leading zeros, so "e+20" gives 20 and "e-07" gives -7.
    const int exponent = std::atoi(sci.c_str() + e + 1);
    std::string sign;
    if (mantissa[0] == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    // The significant digits without the point; the first one stands for 10^exponent.
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    if (exponent >= 15 || exponent < -5) {
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        std::string ex = std::to_string(std::abs(exponent));
        if (ex.size() < 2) ex = "0" + ex;
        return out + ex;
    }
    // 0.00123 has digits "123" and exponent -3, so two zeros go between the point and the digits.
    if (exponent < 0) return sign + "0." + std::string(-exponent - 1, '0') + digits;
    // Digits before the point. 1500 has digits "15" and exponent 3, so it is filled up to four
    // with zeros; 12.5 has "125" and exponent 1, so it splits after two.
    const size_t intLen = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intLen) return sign + digits + std::string(intLen - digits.size(), '0');
    return sign + digits.substr(0, intLen) + "." + digits.substr(intLen);
}

} // namespace

// The float overload keeps the value a float, so the shortest digits are chosen for float
// precision.
std::string VXFormat::ToText(float value) {
    return decimalText(value);
}
std::string VXFormat::ToText(double value) {
    return decimalText(value);
}

std::optional<std::string> VXFormat::Format(std::string_view format, std::span<const std::string> args,
                                            std::string* error) {
    auto fail = [&](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string out;
    out.reserve(format.size() + 32);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A closing brace seen here belongs to no placeholder, so it must be doubled to count as
        // text.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return fail("Input string was not in a correct format.");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const size_t close = format.find('}', i);
        if (close == std::string_view::npos) return fail("Input string was not in a correct format.");
        std::string_view spec = format.substr(i + 1, close - i - 1);
        // Leaves i on the closing brace; the loop's own increment then steps past it.
        i = close;
        // The format part (after ':') only shapes numbers; arguments arrive as text already.
        if (const size_t colon = spec.find(':'); colon != std::string_view::npos)
            spec = spec.substr(0, colon);
        // Any ':' part is already cut off, so a comma inside it is not taken for an alignment.
        // Zero means no padding.
        int alignment = 0;
        if (const size_t comma = spec.find(','); comma != std::string_view::npos) {
            std::string_view a = spec.substr(comma + 1);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), alignment);
            // The whole rest must be a number: "5x" and "5 " both fail, while spaces before the
            // number were removed above.
            if (ec != std::errc() || p != a.data() + a.size())
                return fail("Input string was not in a correct format.");
            spec = spec.substr(0, comma);
        }
        while (!spec.empty() && spec.back() == ' ') spec.remove_suffix(1);
        size_t index = 0;
        // The index is unsigned, so "{-1}" fails as a malformed format and not as an index out of
        // range. "{}" fails the same way.
        auto [p, ec] = std::from_chars(spec.data(), spec.data() + spec.size(), index);
        if (spec.empty() || ec != std::errc() || p != spec.data() + spec.size())
            return fail("Input string was not in a correct format.");
        if (index >= args.size())
            return fail(
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument list.");
        const std::string& arg = args[index];
        // Width counts bytes. With "abc", "{0,5}" puts two spaces before the text and "{0,-5}"
        // puts them after; longer text is never cut.
        const size_t width = static_cast<size_t>(std::abs(alignment));
        if (alignment > 0 && arg.size() < width) out.append(width - arg.size(), ' ');
        out += arg;
        if (alignment < 0 && arg.size() < width) out.append(width - arg.size(), ' ');
    }
    return out;
}
