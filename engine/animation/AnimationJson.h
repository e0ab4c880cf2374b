#pragma once
// Clips and state machines as the template files write them, read by the strict template readers:
//   clip:       {"name": "Run", "length": 0.8, "wrap": "Loop",
//                "events": [{"function": "Land", "time": 0.5, "int": 1, "float": 0, "string": ""}]}
//   controller: {"parameters": [{"name": "Speed", "type": "Float", "default": 0}],  (Float, Int, Bool,
//   Trigger)
//                "states": [{clip..., "speed": 1}, ...],  (the first is the default unless "default" names
//                one) "default": "Idle", "transitions": [{"from": "Run", "to": "Jump", "when": ["Jump"],
//                "whenNot": [],
//                                 "greater": {"Speed": 0.1}, "less": {}, "equals": {"BikeMode": 1},
//                                 "notEqual": {}, "exitTime": 1.0, "offset": 0,
//                                 "canTransitionToSelf": false}]}              ("from": "Any" for any state)
// "when"/"whenNot" test bools and triggers, "greater"/"less" numbers, "equals"/"notEqual" whole
// numbers. Wrap modes by name: Default, Once, Loop, PingPong, ClampForever. A fault is a TemplateError.
#include <memory>

#include "engine/Template.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

AnimationClip readAnimationClip(const TemplateJson& j);
std::shared_ptr<const AnimatorController> readAnimatorController(const TemplateJson& j);

} // namespace engine
