#pragma once
// The timed free box of the main menu's box button: the wait on the tamper-resistant clock, its
// saved end moment and the button's lock and ready displays. An end moment further ahead than one
// wait (the clock went back) is brought back to one wait from now.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
class Sprite;
class TweenScale;
} // namespace ui
} // namespace engine

class MysteryBoxTimer : public engine::Component {
public:
    enum class MysteryBoxSource { NONE = 0, DAILYTIMER = 1, DIWALIGIFT = 2 };
    static constexpr int NotificationId = 1001;

    static inline MysteryBoxSource m_mysteryboxSource = MysteryBoxSource::NONE;
    static inline engine::Handle<MysteryBoxTimer> instance;
    static inline std::string TotalTimeRemaining = "0:00:00";
    static inline float DifferenceInTime = 0;

    float Hours = 0, Min = 0, Sec = 0;
    // Set in the scene; each optional.
    engine::Handle<engine::ui::TweenScale> box;
    engine::Handle<engine::GameObject> boxVFX;
    engine::Handle<engine::GameObject> safeBoxMesh;
    engine::Handle<engine::ui::Label> _Timer;
    engine::Handle<engine::ui::Label> _label;
    engine::Handle<engine::ui::Sprite> _LockBG;
    engine::Handle<engine::ui::Sprite> _Notification;
    engine::Handle<engine::ui::Label> _NotificationLabel;
    float _scrollSpeed = 40;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;

    void OnClickTimerMysteryBox();
    static int64_t ReadTimestamp(const std::string& key, int64_t defaultTicks);
    static void WriteTimestamp(const std::string& key, int64_t ticks);
    static void SpeedUpMysteryBox(int seconds);
    // The remaining wait as hours, minutes and seconds, the hours taken modulo a day.
    static std::string FormatRemaining(double seconds);

    void OnRewardReceived(const std::string& data);
    void OnRemoteNotificationReceived(const std::string& data);
    void OnLocalNotificationReceived(const std::string& data);

private:
    void lockDisplay();
    void readyDisplay();
    void showLock(bool locked);
};
