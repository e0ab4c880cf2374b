// The mission, level and reward commands; their rows come with those screens.
#include "ui/GUIClickEventReceiver.h"

bool GUIClickEventReceiver::missionsAndRewards() {
    notBuiltYet();
    return true;
}
