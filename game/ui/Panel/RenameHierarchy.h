#pragma once
// Authoring tool: appends a suffix to the names of a rig's bones, down each chain of matching names.
#include <string>

#include "engine/Component.h"

namespace engine {
class Transform;
}

class RenameHierarchy : public engine::Component {
public:
    enum class RenameMode : int { Add = 0 };

    RenameMode mode = RenameMode::Add;
    std::string toOperateOn = "Bip001";
    std::string toAdd = " 1";

    void RenameRecursively(engine::Transform& t);
};
