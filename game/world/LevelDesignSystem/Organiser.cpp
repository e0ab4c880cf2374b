/*
 * Lists the templates of one kind and turns a proposed order into a plan without moving anything.
 * OrganiserType fills three parallel lists, and Plan checks the order against indexList and pairs
 * each old position with its new one. The count in an entry tells how many level-design values
 * name that template.
 */
#include "world/LevelDesignSystem/Organiser.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/InfiniteObject.h"
#include "world/LevelDesignSystem/LevelDesignHelper.h"

namespace {

// Entries of the level that name template index of kind.
int referencesTo(const LevelDesign& level, ObjectType kind, int index) {
    int n = 0;
    const auto count = [&](const std::vector<int>& list) {
        n += static_cast<int>(std::count(list.begin(), list.end(), index));
    };
    for (const PlatformData& design : level.platformDatas) {
        if (kind == ObjectType::Platform) n += design.platformObject == index;
        if (kind == ObjectType::Coin) count(design.coinGroups);
        if (kind == ObjectType::Obstacle)
            for (int entry : design.obstacles) {
                // An obstacle entry that equals some groupIndex means that group, not a template:
                // with a group 7 in the level, entry 7 adds nothing to template 7.
                bool group = false;
                for (const ObstacleGroupData& g : level.obstacleGroupData)
                    group = group || g.groupIndex == entry;
                n += !group && entry == index;
            }
    }
    // Group members count once per listing in the group, however many platforms use that group.
    if (kind == ObjectType::Obstacle)
        for (const ObstacleGroupData& g : level.obstacleGroupData) count(g.obstacles);
    if (kind == ObjectType::Scene)
        for (const PlatformGroupNodeData& node : level.platformCanvasData.nodes) count(node.scenes);
    return n;
}

} // namespace

void Organiser::OrganiserType(ObjectType type) {
    // Setting the present kind again keeps the lists as they were first gathered.
    if (type == _organiserType) return;
    organiserList.clear();
    if (const InfiniteObjectManager* manager = InfiniteObjectManager::instance.get())
        for (int i = 0;; ++i) {
            InfiniteObject* prototype = manager->localIndexToInfiniteObject(i, type);
            // The first index without a template ends the list.
            if (!prototype) break;
            organiserList.emplace_back(&prototype->gameObject());
        }
    cacheList.clear();
    for (const auto& object : organiserList)
        cacheList.emplace_back(object ? object->getComponent<InfiniteObject>() : nullptr);
    indexList.clear();
    for (size_t i = 0; i < organiserList.size(); ++i) indexList.push_back(static_cast<int>(i));
    _organiserType = type;
}

std::optional<std::vector<OrganisableStructure>> Organiser::Plan(const std::vector<int>& newOrder) const {
    std::vector<int> sorted = newOrder;
    std::sort(sorted.begin(), sorted.end());
    // indexList is 0 to n-1, so equality proves a permutation and keeps organiserList[older] in
    // range. For three templates {2,0,1} passes and gives template 2 the newerIndex 0; {0,0,1} is
    // refused.
    if (sorted != indexList) return std::nullopt;
    const LevelDesignHelper* level = levelDesign.get();
    std::vector<OrganisableStructure> plan;
    for (size_t newer = 0; newer < newOrder.size(); ++newer) {
        const int older = newOrder[newer];
        OrganisableStructure entry;
        const engine::GameObject* object = organiserList[older].get();
        entry.name = object ? object->name() : std::string();
        entry.olderIndex = older;
        entry.newerIndex = static_cast<int>(newer);
        entry.count = level ? referencesTo(level->levelDesign, _organiserType, older) : 0;
        plan.push_back(entry);
    }
    return plan;
}
