/*
 * Parses JSON text into an ordered tree and writes a tree back as text. Parsed trees have their
 * unsigned numbers converted before they are returned, so callers meet signed integers and
 * doubles.
 */
#include "services/Utils/Json.h"

#include <limits>
#include <vector>

#include "engine/Json.h"
#include "services/Utils/Debug.h"

namespace {
// The parser keeps non-negative integers unsigned; the tree holds signed integers, and doubles beyond.
void normaliseNumbers(nlohmann::ordered_json& root) {
    // A list of open nodes replaces recursion, so deep nesting costs no call stack. The pointers
    // stay valid because numbers are replaced in place.
    std::vector<nlohmann::ordered_json*> pending{&root};
    while (!pending.empty()) {
        nlohmann::ordered_json* node = pending.back();
        pending.pop_back();
        if (node->is_number_unsigned()) {
            const auto u = node->get<std::uint64_t>();
            // 9223372036854775807 stays an integer; 9223372036854775808 becomes a double and may
            // lose precision.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                *node = static_cast<std::int64_t>(u);
            else
                *node = static_cast<double>(u);
        } else if (node->is_structured()) {
            for (auto& child : *node) pending.push_back(&child);
        }
    }
}
} // namespace

std::optional<nlohmann::ordered_json> Json::Deserialize(std::optional<std::string_view> json) {
    if (!json) return std::nullopt;
    std::string error;
    auto tree = engine::parseJson<nlohmann::ordered_json>(*json, &error);
    if (tree.is_discarded()) {
        Debug::Log("Json.Deserialize->>Exception: " + error);
        return std::nullopt;
    }
    normaliseNumbers(tree);
    return tree;
}

std::string Json::Serialize(const nlohmann::ordered_json& obj) {
    // Invalid UTF-8 would make dump throw under its default handler.
    return obj.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
