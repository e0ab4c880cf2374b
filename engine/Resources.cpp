/*
 * Turns a resource name into a file under the current runtime's data folder and reads it whole.
 * resolvePath does the checks and the search; loadText and exists both go through it, so they
 * accept the same names.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Runtime.h"

namespace engine {

namespace fs = std::filesystem;

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

std::optional<std::string> Resources::resolvePath(std::string_view name) {
    // Resource names are relative: nothing may climb out of the data folder.
    fs::path relative(name);
    if (name.empty() || relative.is_absolute()) return std::nullopt;
    // Whole path parts are compared, so "a..b" passes while "a/../b" is refused even though it
    // would stay inside.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    fs::path base = fs::path(Runtime::current().settings().dataFolder) / relative;
    std::error_code ec;
    if (fs::is_regular_file(base, ec)) return base.string();
    // The exact name wins, then the first of these that exists. The extension is appended, not
    // swapped: "map.v2" tries "map.v2.txt".
    for (const char* ext : {".txt", ".xml", ".json", ".bytes"}) {
        fs::path candidate = base;
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(std::string_view name) {
    auto path = resolvePath(name);
    if (!path) return std::nullopt;
    return readFile(*path);
}

bool Resources::exists(std::string_view name) { return resolvePath(name).has_value(); }

} // namespace engine
