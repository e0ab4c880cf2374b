// The social, video and legal commands; their rows come with those screens.
#include "ui/GUIClickEventReceiver.h"

bool GUIClickEventReceiver::socialAdsAndLegal() {
    notBuiltYet();
    return true;
}
