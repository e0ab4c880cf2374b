/*
 * Gives the screens a simple way to show ads by placement name. A show first asks the mediation
 * whether an ad is available, then pauses the music and passes the request on with either the
 * caller's callback or the default one. The default handler resumes the music after a successful
 * request and passes any due reward to a step that only logs it. The delayed variant runs the same
 * path from a routine after a wait.
 */
#include "ads/VXAdSupportManager.h"

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "engine/Routine.h"
#include "services/Utils/Debug.h"
#include "services/Utils/VXFormat.h"
#include "services/VXHostManager.h"

namespace {

// The parameters are taken by value because a coroutine keeps its own copies in its frame; a
// reference to the caller's string could dangle during the wait.
engine::Routine DelayedInterstitial(std::string placement, float delay,
                                    AdMediationManager::OnAdRequestResult callback) {
    co_await engine::waitSeconds(delay);
    // Availability is asked after the wait, since it may have changed meanwhile. Without an ad the
    // routine ends and the callback is not called.
    if (VXAdSupportManager::IsInterstitialAvailable(placement))
        VXAdSupportManager::ShowInterstitialAd(placement, std::move(callback));
}

} // namespace

bool VXAdSupportManager::IsVideoAvailable(const std::string& placement) {
    const bool available = AdMediationManager::IsVideoAdAvailable(placement);
    Debug::Log("VXAdSupportManagerIsVideoAvailable()->>Video for placement: " + placement +
               " Availablity:- " + VXFormat::ToText(available));
    return available;
}

bool VXAdSupportManager::IsInterstitialAvailable(const std::string& placement) {
    const bool available = AdMediationManager::IsInterstitialAdAvailable(placement);
    Debug::Log("VXAdSupportManagerIsInterstitialAvailable()->>Interstitial for placement: " + placement +
               " Availablity :- " + VXFormat::ToText(available));
    return available;
}

void VXAdSupportManager::ShowVideoRewardAd(const std::string& placement,
                                           AdMediationManager::OnAdRequestResult callback) {
    // This check must come before PauseAudio, or the music would stop with no ad to follow.
    if (!IsVideoAvailable(placement)) return;
    PauseAudio();
    Debug::Log("VXAdSupportManager.ShowVideoRewardAd placement :-" + placement);
    // A caller's callback replaces OnAdResult completely, so the resuming of music done there does
    // not run by itself.
    AdMediationManager::ShowVideoAd(placement, callback ? std::move(callback) : OnAdResult);
}

void VXAdSupportManager::ShowInterstitialAd(const std::string& placement,
                                            AdMediationManager::OnAdRequestResult callback) {
    if (!IsInterstitialAvailable(placement)) return;
    PauseAudio();
    Debug::Log("VXAdSupportManager.ShowInterstitialAd placement :-" + placement);
    AdMediationManager::ShowInterstitialAd(placement, callback ? std::move(callback) : OnAdResult);
}

void VXAdSupportManager::ShowInterstitialAd_Delay(const std::string& placement, float delay,
                                                  AdMediationManager::OnAdRequestResult callback) {
    engine::Component* host = VXHostManager::GetRoutineHost();
    if (!host) {
        Debug::Log("VXAdSupportManager.ShowInterstitialAd_Delay()->>No routine host, placement: " +
                   placement);
        return;
    }
    // The default is chosen here, so the routine carries a callback that is set.
    host->startRoutine(DelayedInterstitial(placement, delay, callback ? std::move(callback) : OnAdResult));
}

void VXAdSupportManager::OnAdResult(const AdRequestInfo& info) {
    Debug::Log("VXAdSupportManagerOnAdResult()->>" + info.ToString());
    if (!info.IsRequestSuccessfull()) return;
    ResumeAudio();
    if (info.ShouldReleaseReward()) ReleaseReward(info);
}

void VXAdSupportManager::ReleaseReward(const AdRequestInfo& info) {
    Debug::Log("VXAdSupportManagerReleaseReward()->>" + info.ToString());
}

void VXAdSupportManager::PauseAudio() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->PauseMusic();
}

void VXAdSupportManager::ResumeAudio() {
    const DataManager* data = DataManager::instance.get();
    // Only an existing DataManager with music switched off keeps the music paused; without a
    // DataManager the setting counts as on.
    if (data && !data->getMusicState()) return;
    if (AudioManager* audio = AudioManager::instance.get()) audio->ResumeMusic();
}
