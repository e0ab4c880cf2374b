/*
 * Sets each assigned camera once, at awake, skipping empty handles.
 */
#include "core/Graphics/CorruptionDestroyer.h"

void CorruptionDestroyer::awake() {
    for (const auto& camera : {uiCam, mainCam})
        if (camera) camera->clearFlags = engine::CameraClearFlags::Depth;
}
