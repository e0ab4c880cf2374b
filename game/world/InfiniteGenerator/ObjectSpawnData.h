#pragma once
// The section state of the next spawn, as the appearance rules read it.
struct ObjectSpawnData {
    float largestScene = 0;
    bool useWidthBuffer = false;
    // Lane bit mask: left 1, centre 2, right 4.
    int slotPositions = 0;
    int section = 0;
    bool sectionTransition = false;
    int prevSection = 0;
};
