/*
 * Creates a single ad-quality object per engine runtime and uses it to start the platform's
 * ad-quality service. The static Initialize stores the object and calls the member Initialize,
 * which builds the configuration and passes two callbacks that only log the outcome.
 */
#include "ads/AdNetwork/VXIronsourceAdQuality.h"

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "platform/Services.h"
#include "services/Utils/Debug.h"

namespace {

struct AdQualityState : engine::RuntimeModule {
    explicit AdQualityState(engine::Runtime&) {}
    // The module owns the object; instance() lends a plain pointer that callers must not delete.
    std::unique_ptr<VXIronsourceAdQuality> instance;
};

} // namespace

VXIronsourceAdQuality::VXIronsourceAdQuality(std::string appKey, std::string userId, bool testMode)
    : appKey(std::move(appKey)), userId(std::move(userId)), testMode(testMode) {}

VXIronsourceAdQuality* VXIronsourceAdQuality::instance() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    return rt ? rt->module<AdQualityState>().instance.get() : nullptr;
}

void VXIronsourceAdQuality::Initialize(const std::string& appKey, const std::string& userId, bool testMode) {
    auto& state = engine::Runtime::current().module<AdQualityState>();
    if (state.instance) {
        Log("VXIronsourceAdQuality is already initialized");
        return;
    }
    // Stored before it is started, because the service's callbacks capture this and need an object
    // that stays alive after the call returns.
    state.instance = std::make_unique<VXIronsourceAdQuality>(appKey, userId, testMode);
    state.instance->Initialize();
}

void VXIronsourceAdQuality::Initialize() {
    platform::AdQualityConfig config;
    config.testMode = testMode;
    config.logLevel = engine::Application::isDebugBuild() ? 5 : 0;
    // An empty id leaves the configuration's own default untouched instead of overwriting it.
    if (!userId.empty()) config.userId = userId;
    platform::Services::current().adQuality().init(
        appKey, config, [this] { adQualitySdkInitSuccess(); },
        [this](int code, const std::string& message) { adQualitySdkInitFailed(code, message); });
}

void VXIronsourceAdQuality::adQualitySdkInitSuccess() {
    Log("VXIronsourceAdQuality->adQualitySdkInitSuccess");
}

void VXIronsourceAdQuality::adQualitySdkInitFailed(int adQualityInitError, const std::string& errorMessage) {
    Log("VXIronsourceAdQuality->adQualitySdkInitFailed->" + std::to_string(adQualityInitError) +
        ", message:" + errorMessage);
}

void VXIronsourceAdQuality::Log(const std::string& message) {
    // Depends on the build type, in addition to whatever Debug::Log decides.
    if (engine::Application::isDebugBuild()) Debug::Log(message);
}
