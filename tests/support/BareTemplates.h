/*
 * Builds the two templates in memory from small JSON objects, so a test needs no template files.
 * Components are given by kind name.
 */
#pragma once
// The least hero and pursuer a run needs: a controller each, and the pursuer's body.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Template.h"

namespace testsupport {

inline std::shared_ptr<const engine::Template> characterTemplate(const std::string& name) {
    using json = nlohmann::ordered_json;
    return std::make_shared<engine::Template>(engine::Template::fromJson(json{
        {"name", name}, {"layer", "Player"}, {"components", json::array({{{"kind", "PlayerController"}}})}}));
}

inline std::shared_ptr<const engine::Template> pursuerTemplate() {
    using json = nlohmann::ordered_json;
    // The extra braces matter: each inner pair of braces makes an object, and json::array wraps it
    // as a list of one.
    return std::make_shared<engine::Template>(
        engine::Template::fromJson(json{{"name", "Pursuer"},
                                        {"components", json::array({{{"kind", "ChaseController"}}})},
                                        {"children", json::array({{{"name", "Body"}}})}}));
}

} // namespace testsupport
