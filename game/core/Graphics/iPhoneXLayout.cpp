/*
 * Exempts its own object from scene unloading when it wakes.
 */
#include "core/Graphics/iPhoneXLayout.h"

#include "engine/GameObject.h"

void iPhoneXLayout::awake() {
    gameObject().dontDestroyOnLoad();
}
