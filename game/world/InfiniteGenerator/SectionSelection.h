#pragma once
// Chooses the track section of each platform as it is laid. Sections are themes that change with
// distance; here they are recorded and tested by the appearance rules, while the level-design graph
// decides what is laid.
#include "engine/Component.h"
#include "engine/Template.h"
#include "world/InfiniteGenerator/DistanceValueList.h"

class InfiniteObjectHistory;

enum class SectionSelectionType : int { ProbabilityRandom = 0, ProbabilityLoop = 1, Linear = 2, None = 3 };

class SectionSelection : public engine::Component {
public:
    static inline engine::Handle<SectionSelection> instance;

    SectionSelectionType sectionSelectionType = SectionSelectionType::None;
    bool useSectionTransitions = false;
    int startSection = 0;
    int endSection = 0;
    // Probability modes: the chance per distance that the section changes. Linear: the section number.
    DistanceValueList sectionList;
    DistanceValueList platformSectionList;
    DistanceValueList sceneSectionList;
    int activePlatformSection = 0;
    int activeSceneSection = 0;
    InfiniteObjectHistory* infiniteObjectHistory = nullptr;

    void awake() override;
    void start() override;
    void onDestroy() override;

    int getSection(float distance, bool isSceneObject);
    int getActiveSection(bool isSceneObject) const {
        return isSceneObject ? activeSceneSection : activePlatformSection;
    }
    void reset();

    static void defineKind(engine::ComponentKinds& kinds);
};
