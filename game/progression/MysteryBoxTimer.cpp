/*
 * Keeps the free box's wait as one end moment in ticks, held in GameManager and mirrored to the
 * preferences as text. A click sets that moment one wait ahead and raises GachaLock; while the
 * lock is up, update() recomputes the time left each frame and drops the lock once nothing is
 * left. The static TotalTimeRemaining and DifferenceInTime carry the result to other code, such as
 * the popup that polls the text. Code that moves the end moment also has to save it, because
 * resuming the app reads it back from the preferences.
 */
#include "progression/MysteryBoxTimer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/GameManager.h"
#include "core/Utils/DateTimeBinary.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "platform/Services.h"
#include "services/Notifications/VXPushNotification.h"

namespace {

constexpr const char* EndKey = "unbiasedTimerGacha";
constexpr int64_t TicksPerSecond = platform::TamperResistantClock::TicksPerSecond;

platform::TamperResistantClock& tamperClock() {
    return platform::Services::current().clock();
}

int64_t now() {
    return tamperClock().nowTicks();
}

int64_t waitTicks() {
    // WaitingTime is in seconds; widening it first makes the product 64-bit, since a few minutes
    // in ticks already overflow an int.
    return int64_t{GameManager::WaitingTime} * TicksPerSecond;
}

// After the clock has gone back, the end can lie further ahead than one wait: it is brought back.
void boundEnd() {
    // With a wait of 3600 s, an end 5000 s ahead becomes 3600 s ahead, while one 3000 s ahead is
    // left alone. The new end is saved too, or the next resume would load the old one again.
    const int64_t latest = now() + waitTicks();
    if (GameManager::GACHAUnbiasedTimerEndTimeStamp <= latest) return;
    engine::Log::warning("MysteryBoxTimer: the free box's end lay more than one wait ahead; brought back");
    GameManager::GACHAUnbiasedTimerEndTimeStamp = latest;
    MysteryBoxTimer::WriteTimestamp(EndKey, latest);
}

double remainingSeconds() {
    // The ticks are subtracted as integers, so the double only has to hold the short difference.
    // The result is negative once the end has passed.
    return static_cast<double>(GameManager::GACHAUnbiasedTimerEndTimeStamp - now()) / TicksPerSecond;
}

template <class W> void enable(const engine::Handle<W>& widget, bool on) {
    if (W* w = widget.get()) w->setEnabled(on);
}

} // namespace

void MysteryBoxTimer::awake() {
    instance = this;
    // These are statics and outlive the component, so a new scene must clear what the last one
    // left.
    TotalTimeRemaining = "0:00:00";
    DifferenceInTime = 0;
}

void MysteryBoxTimer::onEnable() {
    if (engine::GameObject* vfx = boxVFX.get()) vfx->setActive(false);
}

void MysteryBoxTimer::start() {
    // Without this flag no end moment is loaded, and the zero set in awake() leaves the first
    // update() to choose the display.
    if (engine::Prefs::getInt("FirstTimeGacha", 0) != 1) return;
    GameManager::GACHAUnbiasedTimerEndTimeStamp = ReadTimestamp(EndKey, now() + waitTicks());
    boundEnd();
    DifferenceInTime = static_cast<float>(remainingSeconds());
    if (DifferenceInTime > 0) {
        GameManager::GachaLock = true;
        lockDisplay();
    } else {
        readyDisplay();
        GameManager::GachaLock = false;
    }
}

std::string MysteryBoxTimer::FormatRemaining(double seconds) {
    // Fractions are cut and negative times count as zero: 3725.9 s gives "1:02:05", and 90000 s,
    // being 25 hours, gives "1:00:00".
    const int64_t whole = seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(whole / 3600 % 24),
                  static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60));
    return text;
}

void MysteryBoxTimer::update() {
    if (GameManager::GachaLock) {
        // Checked each frame, because the clock can go back while the game runs as well as between
        // runs.
        boundEnd();
        if (engine::GameObject* mesh = safeBoxMesh.get()) mesh->setActive(false);
        enable(box, false);
        if (engine::GameObject* vfx = boxVFX.get()) vfx->setActive(false);
        const double left = remainingSeconds();
        DifferenceInTime = static_cast<float>(left);
        const int64_t whole = left > 0 ? static_cast<int64_t>(left) : 0;
        Hours = static_cast<float>(whole / 3600 % 24);
        Min = static_cast<float>(whole / 60 % 60);
        Sec = static_cast<float>(whole % 60);
        TotalTimeRemaining = FormatRemaining(left);
        if (engine::ui::Label* timer = _Timer.get()) {
            timer->setEnabled(true);
            timer->setText("FREE");
        }
        enable(_Notification, false);
        enable(_NotificationLabel, false);
    } else {
        TotalTimeRemaining = "0:00:00";
        enable(box, true);
        if (engine::GameObject* vfx = boxVFX.get()) vfx->setActive(true);
        if (engine::GameObject* mesh = safeBoxMesh.get()) mesh->setActive(true);
    }
    // Runs after both branches. When the lock is up, DifferenceInTime was refreshed just above, so
    // a fresh click is not undone by the old zero; when the wait runs out, the lock falls here and
    // the box itself is enabled in the next frame.
    if (DifferenceInTime <= 0) {
        GameManager::GachaLock = false;
        readyDisplay();
    }
    engine::ui::Label* badge = _NotificationLabel.get();
    // The badge scrolls only while it is enabled, which showLock() allows only when the box is
    // ready.
    if (!badge || !badge->enabled()) return;
    engine::Transform& t = badge->gameObject().transform();
    engine::Vector3 p = t.localPosition();
    if (p.x > -184 && p.x <= 134) {
        // Moves left at _scrollSpeed units a second and stops at -185, just past the range tested
        // above, so the next frame starts again at 134. At 40 units a second one pass takes about
        // eight seconds.
        p.x = std::max(-185.f, p.x - _scrollSpeed * engine::Time::deltaTime());
    } else {
        p.x = 134;
    }
    t.setLocalPosition(p);
}

void MysteryBoxTimer::showLock(bool locked) {
    enable(_label, locked);
    enable(_Timer, locked);
    enable(_LockBG, locked);
    enable(_Notification, !locked);
    enable(_NotificationLabel, !locked);
}

void MysteryBoxTimer::lockDisplay() {
    showLock(true);
}

void MysteryBoxTimer::readyDisplay() {
    showLock(false);
}

int64_t MysteryBoxTimer::ReadTimestamp(const std::string& key, int64_t defaultTicks) {
    // A key never saved reads as "0", which parses and so takes the default without a warning.
    const std::string text = engine::Prefs::getString(key, "0");
    char* end = nullptr;
    errno = 0;
    const long long binary = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be one number within 64-bit range: empty text, trailing characters and
    // overflow all count as unreadable.
    const bool parsed = end != text.c_str() && *end == '\0' && errno == 0;
    if (!parsed) engine::Log::warning("MysteryBoxTimer: the saved " + key + " does not read; none is kept");
    if (parsed && binary != 0) return DateTimeBinary::DecodeTicks(binary, tamperClock().utcOffsetSeconds());
    // Reached for a zero or unreadable value. The default is returned but not written, so saving
    // it is left to the caller.
    engine::Prefs::setInt("GameFirstStart", 1);
    return defaultTicks;
}

void MysteryBoxTimer::WriteTimestamp(const std::string& key, int64_t ticks) {
    engine::Prefs::setString(
        key, std::to_string(DateTimeBinary::EncodeLocal(ticks, tamperClock().utcOffsetSeconds())));
}

void MysteryBoxTimer::onApplicationPause(bool paused) {
    if (paused) {
        WriteTimestamp(EndKey, GameManager::GACHAUnbiasedTimerEndTimeStamp);
    } else {
        // The saved end replaces the one in memory; any change made without WriteTimestamp() would
        // be lost here.
        GameManager::GACHAUnbiasedTimerEndTimeStamp = ReadTimestamp(EndKey, now() + waitTicks());
    }
}

void MysteryBoxTimer::OnClickTimerMysteryBox() {
    lockDisplay();
    GameManager::GACHAUnbiasedTimerEndTimeStamp = now() + waitTicks();
    // Saved at once and not left to the next pause, so the wait survives the process ending
    // abruptly.
    WriteTimestamp(EndKey, GameManager::GACHAUnbiasedTimerEndTimeStamp);
    GameManager::GachaLock = true;
    // The old reminder is cancelled before one is scheduled under the same id. The delay below is
    // in milliseconds, hence the factor of 1000.
    VXPushNotification::CancelLocalNotification(NotificationId);
    PushNotificationData data;
    data.pnid = NotificationId;
    data.message = "Power-Ups, Boosters and Freebies! Claim your Free Mystery Box NOW!";
    data.pushData = "Data For Developer Message";
    VXPushNotification::ScheduleLocalNotification(std::move(data), int64_t{GameManager::WaitingTime} * 1000);
}

void MysteryBoxTimer::SpeedUpMysteryBox(int seconds) {
    // Only the end moves; the lock stays until update() finds no time left. With 500 s to go, a
    // cut of 600 puts the end 100 s in the past and the next update() opens the box.
    GameManager::GACHAUnbiasedTimerEndTimeStamp -= int64_t{seconds} * TicksPerSecond;
    WriteTimestamp(EndKey, GameManager::GACHAUnbiasedTimerEndTimeStamp);
}

void MysteryBoxTimer::OnRewardReceived(const std::string& data) {
    engine::Log::info("Reward: " + data);
}
void MysteryBoxTimer::OnRemoteNotificationReceived(const std::string& data) {
    engine::Log::info("Remote data: " + data);
}
void MysteryBoxTimer::OnLocalNotificationReceived(const std::string& data) {
    engine::Log::info("Local data: " + data);
}
