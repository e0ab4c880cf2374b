#pragma once
// A trigger of the first-run tutorial on the tutorial platforms. This holds what the template files
// set; what passing it does is added with the track triggers.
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

    static void defineKind(engine::ComponentKinds& kinds) {
        kinds.define<TutorialTrigger>("TutorialTrigger")
            .field("_TriggerDistance", &TutorialTrigger::_TriggerDistance);
    }
};
