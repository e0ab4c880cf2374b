/*
 * Tells the template system how the saved spawn history of the start-up track is read. Number and
 * flag lists bind straight to their fields. The four lists of chain ends are stored as paths,
 * which can become handles only once a copy of the track exists, so their reader parses the paths
 * first and returns a closure that resolves them against the copy it is given.
 */
#include "world/InfiniteGenerator/InfiniteObjectPersistence.h"

#include "world/InfiniteObjects/InfiniteObject.h"

namespace {

using Pieces = std::vector<InfiniteObjectPersistence::Piece> InfiniteObjectPersistence::*;

std::function<void(InfiniteObjectPersistence&, const engine::TemplateCopy&)>
readPieces(const engine::TemplateJson& j, Pieces member) {
    // The paths are captured by value, so the closure needs nothing of j when it runs.
    std::vector<std::string> paths;
    engine::readTemplateValue(j, paths);
    return [member, paths](InfiniteObjectPersistence& p, const engine::TemplateCopy& copy) {
        auto& list = p.*member;
        list.clear();
        for (const std::string& path : paths) {
            // An empty path, or one that finds nothing, still adds a null entry. Skipping it would
            // shift the later entries, and entry l must stay with chain l.
            engine::GameObject* o = path.empty() ? nullptr : copy.find(path);
            list.emplace_back(o ? o->getComponent<InfiniteObject>() : nullptr);
        }
    };
}

} // namespace

void InfiniteObjectPersistence::defineKind(engine::ComponentKinds& kinds) {
    using P = InfiniteObjectPersistence;
    auto kind = kinds.define<P>("InfiniteObjectPersistence");
    kind.field("objectSpawnIndex", &P::objectSpawnIndex)
        .field("objectTypeSpawnIndex", &P::objectTypeSpawnIndex)
        .field("lastLocalIndex", &P::lastLocalIndex)
        .field("lastObjectSpawnDistance", &P::lastObjectSpawnDistance)
        .field("latestObjectTypeSpawnDistance", &P::latestObjectTypeSpawnDistance)
        .field("totalDistance", &P::totalDistance)
        .field("totalSceneDistance", &P::totalSceneDistance)
        .field("objectLocationAngle", &P::objectLocationAngle)
        .field("previousPlatformSection", &P::previousPlatformSection)
        .field("previousSceneSection", &P::previousSceneSection)
        .field("spawnedPlatformSectionTransition", &P::spawnedPlatformSectionTransition)
        .field("spawnedSceneSectionTransition", &P::spawnedSceneSectionTransition);
    // startupFault in WorldTemplates.cpp spells out the same keys when it tests the lists, so a
    // rename has to be made in both places.
    for (auto [key, member] : {std::pair{"topPlatformObjectSpawned", &P::topPlatformObjectSpawned},
                               std::pair{"bottomPlatformObjectSpawned", &P::bottomPlatformObjectSpawned},
                               std::pair{"topSceneObjectSpawned", &P::topSceneObjectSpawned},
                               std::pair{"bottomSceneObjectSpawned", &P::bottomSceneObjectSpawned}})
        kind.custom(key, [member](const engine::TemplateJson& j) { return readPieces(j, member); });
}
