/*
 * Stops the scroll before resetting its content, tolerating an unset handle.
 */
#include "ads/Legal/LicenseAgreementSubScreen.h"

void LicenseAgreementSubScreen::ScrollToTop() {
    if (!scrollRect) return;
    scrollRect->stopMovement();
    if (scrollRect->content) scrollRect->content->setAnchoredPosition({0, 0});
}
