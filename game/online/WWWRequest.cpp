#include "online/WWWRequest.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

void WWWRequest::awake() {
    // Keeping a child alive would keep its whole root, here the entire interface, across loads.
    if (transform().parent()) {
        engine::Log::warning("WWWRequest: " + gameObject().name() +
                             " is not a root object; it goes with its scene");
        return;
    }
    gameObject().dontDestroyOnLoad();
}
