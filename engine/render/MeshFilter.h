#pragma once
// Which mesh an object shows, by name; there is no geometry behind it.
#include <string>

#include "engine/Component.h"

namespace engine {

class MeshFilter : public Component {
public:
    std::string mesh;
};

} // namespace engine
