#pragma once
// The JSON form of the engine's vectors: {"x", "y", "z"} as the engine's JSON utility writes them.
// Reading also takes a three-number array, the short form the template files use; missing members
// read as 0.
#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {

template <class J, nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
void to_json(J& j, const Vector3& v) {
    j = J{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

template <class J, nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
void from_json(const J& j, Vector3& v) {
    if (j.is_array()) {
        if (j.size() != 3)
            throw nlohmann::detail::other_error::create(501, "a vector needs three numbers", &j);
        v = {j[0].template get<float>(), j[1].template get<float>(), j[2].template get<float>()};
        return;
    }
    if (!j.is_object())
        throw nlohmann::detail::type_error::create(302, "a vector is an object or an array", &j);
    v = {j.value("x", 0.0f), j.value("y", 0.0f), j.value("z", 0.0f)};
}

} // namespace engine
