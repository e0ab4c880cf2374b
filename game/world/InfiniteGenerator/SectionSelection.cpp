/*
 * Answers which section the track is in at a given distance. In linear mode the distance list
 * yields the section number itself; in the probability modes it yields the chance of a change,
 * platforms make the draw and scenery follows the first platform section in the history. start has
 * to run before getSection, because it readies the lists and looks up the history.
 */
#include "world/InfiniteGenerator/SectionSelection.h"

#include <cmath>

#include "engine/Random.h"
#include "world/InfiniteGenerator/InfiniteObjectHistory.h"

void SectionSelection::awake() {
    instance = this;
}

void SectionSelection::onDestroy() {
    // Another instance may have published itself since, and that one must stay.
    if (instance.get() == this) instance.reset();
}

void SectionSelection::start() {
    infiniteObjectHistory = InfiniteObjectHistory::instance.get();
    if (sectionSelectionType == SectionSelectionType::Linear) {
        // Platforms and scenery ask at distances of their own, so each gets its own reader filled
        // from the one authored list.
        for (DistanceValueList* reader : {&platformSectionList, &sceneSectionList}) {
            reader->values = sectionList.values;
            reader->loop = sectionList.loop;
            reader->loopBackToValue = sectionList.loopBackToValue;
            reader->init();
        }
    } else {
        sectionList.init();
    }
}

int SectionSelection::getSection(float distance, bool isSceneObject) {
    switch (sectionSelectionType) {
    case SectionSelectionType::None:
        return 0;
    case SectionSelectionType::Linear: {
        const float value = (isSceneObject ? sceneSectionList : platformSectionList).getValue(distance);
        const int section = static_cast<int>(std::trunc(value));
        (isSceneObject ? activeSceneSection : activePlatformSection) = section;
        return section;
    }
    case SectionSelectionType::ProbabilityRandom:
    case SectionSelectionType::ProbabilityLoop:
        if (isSceneObject) {
            // Scenery makes no draw; without a history its section is -1.
            activeSceneSection =
                infiniteObjectHistory ? infiniteObjectHistory->getFirstPlatformSection() : -1;
            return activeSceneSection;
        }
        // A list value of 0.25 changes the section on about one platform call in four. The random
        // mode may draw the current section again; its upper bound is exclusive, hence the + 1.
        // With sections 1 to 3 the loop mode goes from the initial 0 to 1, 2, 3 and back to 1.
        if (engine::Random::value() < sectionList.getValue(distance)) {
            if (sectionSelectionType == SectionSelectionType::ProbabilityRandom)
                activePlatformSection = engine::Random::range(startSection, endSection + 1);
            else
                // One section on, back to the first after the last.
                activePlatformSection =
                    activePlatformSection < startSection || activePlatformSection >= endSection
                        ? startSection
                        : activePlatformSection + 1;
        }
        return activePlatformSection;
    }
    return 0;
}

void SectionSelection::reset() {
    activePlatformSection = 0;
    activeSceneSection = 0;
    if (sectionSelectionType == SectionSelectionType::Linear) {
        platformSectionList.reset();
        sceneSectionList.reset();
    } else {
        sectionList.reset();
    }
}

void SectionSelection::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<SectionSelection>("SectionSelection")
        .field("sectionSelectionType", &SectionSelection::sectionSelectionType)
        .field("useSectionTransitions", &SectionSelection::useSectionTransitions)
        .field("startSection", &SectionSelection::startSection)
        .field("endSection", &SectionSelection::endSection)
        .field("sectionList", &SectionSelection::sectionList);
}
