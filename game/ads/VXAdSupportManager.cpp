#include "ads/VXAdSupportManager.h"

#include "core/Audio/AudioManager.h"
#include "core/Data/DataManager.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "platform/Services.h"

namespace {
std::string yesNo(bool value) {
    return value ? "True" : "False";
}
} // namespace

bool VXAdSupportManager::IsVideoAvailable(const std::string& placement) {
    platform::AdNetworkSdk& ads = platform::Services::current().ads();
    const bool available = ads.isRewardedVideoAvailable() && !ads.isPlacementCapped(placement);
    engine::Log::info("VXAdSupportManagerIsVideoAvailable()->>Video for placement: " + placement +
                      " Availablity:- " + yesNo(available));
    return available;
}

bool VXAdSupportManager::IsInterstitialAvailable(const std::string& placement) {
    platform::AdNetworkSdk& ads = platform::Services::current().ads();
    const bool available = ads.isInterstitialReady() && !ads.isPlacementCapped(placement);
    engine::Log::info("VXAdSupportManagerIsInterstitialAvailable()->>Interstitial for placement: " +
                      placement + " Availablity :- " + yesNo(available));
    return available;
}

void VXAdSupportManager::ShowInterstitialAd(const std::string& placement) {
    if (!IsInterstitialAvailable(placement)) return;
    engine::Log::info("VXAdSupportManager.ShowInterstitialAd placement :-" + placement);
    platform::Services::current().ads().showInterstitial(placement);
}

void VXAdSupportManager::ResumeAudio() {
    const DataManager* data = DataManager::instance.get();
    if (data && !data->getMusicState()) return;
    if (AudioManager* audio = AudioManager::instance.get())
        if (engine::AudioSource* music = audio->backgroundAudio.get()) music->unPause();
}
