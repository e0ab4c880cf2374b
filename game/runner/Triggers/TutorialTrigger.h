#pragma once
// A trigger of the first-run tutorial on the tutorial platforms: passing one shows the arrow for the
// next move, counts the step for the analytics and, at the last one, ends the tutorial. Each trigger
// knows its step by its object's name. It does anything only while the tutorial runs.
#include <string>

#include "engine/Component.h"
#include "engine/Template.h"

class TutorialTrigger : public engine::Component {
public:
    // How far ahead of its platform's centre the trigger sits.
    float _TriggerDistance = 25;
    bool triggeredEvent = false;
    // The object name of the last tutorial trigger the hero passed.
    static inline std::string TriggerName;
    // Where the last trigger sits, whatever its template says.
    static constexpr float EndTriggerDistance = 7;
    static constexpr const char* CompletedText = "Tutorial Completed";

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void defineKind(engine::ComponentKinds& kinds) {
        kinds.define<TutorialTrigger>("TutorialTrigger")
            .field("_TriggerDistance", &TutorialTrigger::_TriggerDistance);
    }

private:
    void removeClipPlayer();
    void passUp();
    void passDown();
    void passLeft();
    void passRight();
    void passEnd();
};
