/*
 * Derives a reduced render size from the screen size and switches the screen between the two. Both
 * switches run Init first, which captures the full size on its first call in a launch and
 * recomputes the reduced one from the current quality level, so they need no earlier setup call.
 * The values live in a module of the running launch, reached through state().
 */
#include "core/Graphics/ResolutionManager.h"

#include "core/Graphics/QualityLevel.h"
#include "engine/Runtime.h"
#include "engine/render/GraphicsSettings.h"

namespace {

struct ResolutionState : engine::RuntimeModule {
    explicit ResolutionState(engine::Runtime&) {}
    ResolutionManager::State values;
};

// Both ends are excluded: 1 would reduce nothing and 0 would leave no pixels. NaN fails the
// comparisons and is refused too.
bool inUnitRange(float value) {
    return value > 0.0f && value < 1.0f;
}

// Once only, so a resolution already reduced is never taken for the screen's.
void captureScreen(ResolutionManager::State& s) {
    if (s.bInit) return;
    s.HighResolutionWidth = engine::Screen::width();
    s.HighResolutionHeight = engine::Screen::height();
    s.bInit = true;
}

// Float arithmetic as the factors are floats: 1080 x 0.7f gives 756, not 755.
int scaled(int pixels, float factor) {
    return static_cast<int>(static_cast<float>(pixels) * factor);
}

} // namespace

ResolutionManager::State& ResolutionManager::state() {
    return engine::Runtime::current().module<ResolutionState>().values;
}

void ResolutionManager::Init() {
    State& s = state();
    captureScreen(s);
    // Read again on each call, so a quality level set after the first Init takes effect at the
    // next one.
    const bool bloom = QualityLevel::m_iQualityLevel() >= 2;
    s.LowResolutionWidth =
        scaled(s.HighResolutionWidth, bloom ? s.xScaleFactorAndroid : s.xScaleFactorAndroidNoPP);
    s.LowResolutionHeight =
        scaled(s.HighResolutionHeight, bloom ? s.xScaleFactorAndroid : s.xScaleFactorAndroidNoPP);
}

void ResolutionManager::Init(float xScale, float yScale) {
    State& s = state();
    if (inUnitRange(xScale) && inUnitRange(yScale)) {
        s.xScaleFactor = xScale;
        s.yScaleFactor = yScale;
    }
    captureScreen(s);
    s.LowResolutionWidth = scaled(s.HighResolutionWidth, s.xScaleFactorAndroid);
    s.LowResolutionHeight = scaled(s.HighResolutionHeight, s.yScaleFactorAndroid);
}

void ResolutionManager::SetScaleFactor(float xScale, float yScale) {
    // Both factors must pass or neither is stored.
    if (!inUnitRange(xScale) || !inUnitRange(yScale)) return;
    State& s = state();
    s.xScaleFactor = xScale;
    s.yScaleFactor = yScale;
    Init();
}

void ResolutionManager::SetLowResolution() {
    Init();
    const State& s = state();
    engine::Screen::setResolution(s.LowResolutionWidth, s.LowResolutionHeight, true);
}

void ResolutionManager::SetHighResolution() {
    Init();
    const State& s = state();
    engine::Screen::setResolution(s.HighResolutionWidth, s.HighResolutionHeight, true);
}
