/*
 * Walks the hierarchy below the given transform with its own stack and renames matching children;
 * the starting transform keeps its name.
 */
#include "ui/Panel/RenameHierarchy.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Transform.h"

void RenameHierarchy::RenameRecursively(engine::Transform& t) {
    // Iterative, so a deep rig cannot run the stack out.
    std::vector<std::pair<engine::Transform*, int>> stack{{&t, 0}};
    while (!stack.empty()) {
        auto [at, depth] = stack.back();
        stack.pop_back();
        if (depth >= engine::MaxTemplateDepth) {
            engine::Log::warning("RenameHierarchy: stopped below " + at->gameObject().name() + ", too deep");
            continue;
        }
        for (engine::Transform* child : at->children()) {
            engine::GameObject& o = child->gameObject();
            // A child without the text is not put on the stack, so its whole branch is skipped: a
            // "Bip001 Hand" below a "Prop" keeps its name.
            if (o.name().find(toOperateOn) == std::string::npos) continue;
            if (mode == RenameMode::Add) o.setName(o.name() + toAdd);
            stack.emplace_back(child, depth + 1);
        }
    }
}
