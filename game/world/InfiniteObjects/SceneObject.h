/*
 * Declares scenery that holds one list of decoration objects per look and switches them from a
 * routine started in onEnable.
 */
#pragma once
// Roadside scenery laid with each platform; it shows the decorations of the running festival.
#include <vector>

#include "world/InfiniteObjects/InfiniteObject.h"

class SceneObject : public InfiniteObject {
public:
    engine::Vector3 overrideSize{};
    bool independenceDayOn = false;
    bool janmashtamiOn = false;
    bool sectionTransition = false;
    // Shared by two festivals, Independence Day and Republic Day; the other two lists serve one
    // each.
    std::vector<engine::Handle<engine::GameObject>> flags;
    std::vector<engine::Handle<engine::GameObject>> janmashtamiDecorations;
    std::vector<engine::Handle<engine::GameObject>> diwaliDecorations;
    engine::Vector3 centerOffset{};

    void init() override;
    void awake() override;
    void onEnable() override;

    static void defineKind(engine::ComponentKinds& kinds);

private:
    engine::Routine showFestivalDecorations();
};
