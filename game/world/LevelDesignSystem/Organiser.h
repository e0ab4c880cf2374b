#pragma once
// Prepares the templates of one object kind for reordering: the templates in their present order,
// their world-object components and their positions. Setting a new kind lists that kind's
// templates. The reordering itself is planned as OrganisableStructure entries, one per template.
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "services/Utils/VXJsonHelper.h"
#include "world/InfiniteObjects/ObjectType.h"

class InfiniteObject;
class LevelDesignHelper;

struct OrganisableStructure {
    std::string name;
    int olderIndex = -1;
    int newerIndex = -1;
    // How many entries of the level name the template.
    int count = 0;
};
VX_JSON_RECORD(OrganisableStructure, name, olderIndex, newerIndex, count)

class Organiser : public engine::Component {
public:
    engine::Handle<LevelDesignHelper> levelDesign;
    std::vector<int> indexList;
    std::vector<engine::Handle<InfiniteObject>> cacheList;
    std::vector<engine::Handle<engine::GameObject>> organiserList;

    ObjectType OrganiserType() const { return _organiserType; }
    // A kind other than the present one lists that kind's templates afresh.
    void OrganiserType(ObjectType type);

    // A copy that shares nothing with other, made through the value's JSON form.
    template <class T> static std::optional<T> DeepCopy(const T& other) {
        const std::optional<std::string> text = VXJsonHelper::Serialize(other);
        if (!text) return std::nullopt;
        return VXJsonHelper::DeserializeExactNames<T>(std::string_view(*text));
    }

    // The entries of moving the listed templates into newOrder (positions in the present list);
    // nothing when newOrder is not an order of all of them.
    std::optional<std::vector<OrganisableStructure>> Plan(const std::vector<int>& newOrder) const;

private:
    ObjectType _organiserType = ObjectType::Last;
};
