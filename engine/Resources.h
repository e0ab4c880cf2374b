#pragma once
// Text resources shipped in the data folder, looked up by name with or without an extension.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // "Localization" finds data/Localization, .txt, .xml, .json or .bytes.
    static std::optional<std::string> loadText(std::string_view name);
    static bool exists(std::string_view name);
    static std::optional<std::string> resolvePath(std::string_view name);
};

// Whole-file helpers; failures give nullopt / false and are not logged here.
std::optional<std::string> readFile(const std::string& path);

} // namespace engine
