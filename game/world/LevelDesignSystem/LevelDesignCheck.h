#pragma once
// What the world relies on in a level-design document, checked before the document is used: the
// document is outside input (it may be downloaded), and a walk over a bad graph would read past its
// lists or stall.
#include <string>

struct LevelDesign;
class WorldTemplates;

class LevelDesignCheck {
public:
    // An empty text when the document holds; else the first fault found. A node without exits is not
    // a fault: the walk reports it as a blocker and goes on at node 0.
    static std::string Check(const LevelDesign& design, const WorldTemplates& templates);
};
