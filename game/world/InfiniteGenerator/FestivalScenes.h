#pragma once
// The scenery and start-up track of one festival, as a record; no part of the world holds one yet.
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Template.h"

class SceneObject;

struct FestivalScenes {
    std::string name;
    std::vector<engine::Handle<SceneObject>> scenes;
    engine::Template startupObjects;
};
