#include "world/InfiniteGenerator/InfiniteObjectGenerator.h"

#include "world/InfiniteGenerator/InfiniteObjectHistory.h"
#include "world/InfiniteGenerator/SectionSelection.h"

void InfiniteObjectGenerator::awake() {
    instance = this;
}

void InfiniteObjectGenerator::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void InfiniteObjectGenerator::setupSection(ObjectLocation location, bool isSceneObject) {
    if (!infiniteObjectHistory) infiniteObjectHistory = InfiniteObjectHistory::instance;
    if (!sectionSelection) sectionSelection = SectionSelection::instance;
    InfiniteObjectHistory* history = infiniteObjectHistory.get();
    SectionSelection* sections = sectionSelection.get();
    if (!history || !sections) return;
    const int previous = history->getPreviousSection(location, isSceneObject);
    const int section =
        sections->getSection(static_cast<float>(history->getTotalDistance(isSceneObject)), isSceneObject);
    spawnData.section = section;
    if (!sections->useSectionTransitions) return;
    if (section == previous) {
        spawnData.sectionTransition = false;
    } else if (history->hasSpawnedSectionTransition(location, isSceneObject)) {
        spawnData.sectionTransition = false;
        history->setPreviousSection(location, isSceneObject, section);
    } else {
        spawnData.sectionTransition = true;
        spawnData.prevSection = previous;
    }
}
