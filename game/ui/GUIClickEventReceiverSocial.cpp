// The social, video and legal commands; their rows come with those screens.
#include "ui/GUIClickEventReceiver.h"

bool GUIClickEventReceiver::socialAdsAndLegal() {
    if (const std::optional<bool> legal = legalAndLinks()) return *legal;
    notBuiltYet();
    return true;
}
