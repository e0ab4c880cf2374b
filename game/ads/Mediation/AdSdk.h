#pragma once
// The enumerations shared by the whole ad mediation. The configuration writes them by member name.
#include <string>
#include <string_view>
#include <utility>

#include "services/Utils/Util.h"

enum class AdSdk { NONE = 0, FYBER = 1, IRONSOURCE = 2, UPSIGHT = 3, GREEDYGAME = 4, KELM = 5, POKKT = 6 };
enum class AdType { NONE = 0, AD_REWARD_VIDEO = 1, AD_INTERSTITIAL = 2, AD_OFFERWALL = 3 };
enum class RequestType { NONE = 0, AD_PRELOAD = 1, AD_SHOW = 2 };

template <> struct VXEnumInfo<AdSdk> {
    static constexpr std::pair<std::string_view, AdSdk> members[] = {
        {"NONE", AdSdk::NONE},       {"FYBER", AdSdk::FYBER},           {"IRONSOURCE", AdSdk::IRONSOURCE},
        {"UPSIGHT", AdSdk::UPSIGHT}, {"GREEDYGAME", AdSdk::GREEDYGAME}, {"KELM", AdSdk::KELM},
        {"POKKT", AdSdk::POKKT}};
};
template <> struct VXEnumInfo<AdType> {
    static constexpr std::pair<std::string_view, AdType> members[] = {
        {"NONE", AdType::NONE},
        {"AD_REWARD_VIDEO", AdType::AD_REWARD_VIDEO},
        {"AD_INTERSTITIAL", AdType::AD_INTERSTITIAL},
        {"AD_OFFERWALL", AdType::AD_OFFERWALL}};
};
template <> struct VXEnumInfo<RequestType> {
    static constexpr std::pair<std::string_view, RequestType> members[] = {
        {"NONE", RequestType::NONE},
        {"AD_PRELOAD", RequestType::AD_PRELOAD},
        {"AD_SHOW", RequestType::AD_SHOW}};
};

// The member's name as the configuration and the log lines write it ("" for a value out of range).
template <class E> std::string EnumName(E value) {
    for (const auto& [name, member] : VXEnumInfo<E>::members)
        if (member == value) return std::string(name);
    return {};
}
