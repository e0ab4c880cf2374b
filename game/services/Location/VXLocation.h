/*
 * Declares the location record and splits the service into three classes. VXLocationManager is the
 * scene component that the game calls and that receives native messages and pause events. It
 * passes requests to VXLocationPermission, which holds the waiting callbacks, and AndroidLocation
 * makes the platform calls for both. The game-facing methods are static and need no instance;
 * requesting access or reading the location creates the component when it is missing.
 */
#pragma once
// The location service offered to the game: the location permission and service, and the last known
// location. Nothing in this game calls it; the desktop's location class reports no location.
#include <deque>
#include <functional>
#include <string>

#include "services/NativeMessages/NativeMessageReceiver.h"
#include "services/Utils/VXJsonHelper.h"

struct VXLocation {
    // Both coordinates are 0 until a location is stored, so 0, 0 alone does not prove a real
    // position.
    double longitude = 0;
    double latitude = 0;
    std::string name;
    std::string countryCode;
    std::string country;
    std::string postalAddress;
    std::string postalCode;
    std::string administrativeArea;
    std::string subAdministrativeArea;
    std::string locality;
    std::string subLocality;
    std::string throughFare;
    std::string subThroughFare;

    std::string ToString() const;
};

// A field added to the struct has to be listed here too, or ToString leaves it out.
VX_JSON_RECORD(VXLocation, longitude, latitude, name, countryCode, country, postalAddress, postalCode,
               administrativeArea, subAdministrativeArea, locality, subLocality, throughFare, subThroughFare)

struct LocationPopupParams {
    std::string permissionDisabledTitle;
    std::string permissionDisabledMsg;
    std::string serviceDisabledTitle;
    std::string serviceDisabledMsg;
    std::string appSettingsEducationalMsg;
    std::string appSettingText;
    std::string settingsText;
    std::string cancelText;
    std::string okText;
};

class VXLocationManager : public NativeMessageReceiver {
public:
    // Names the scene object, while CLASS_NAME is the label passed to the pause events. The texts
    // are equal but serve separate purposes.
    static constexpr const char* OBJECT_NAME = "VXLocationManager";
    static constexpr const char* CLASS_NAME = "VXLocationManager";

    // Takes: service enabled, permission granted.
    using Callback = std::function<void(bool isServiceEnabled, bool isPermissionGranted)>;

    // Null before the component has awakened and after it is destroyed.
    static VXLocationManager* instance();
    static VXLocation lastKnownLocation;

    // Can be called repeatedly; it does nothing while a manager exists.
    static void Initialize();
    static VXLocation GetUserLocation();
    static bool IsLocationPermissionGranted();
    static bool IsLocationServiceEnabled();
    static void AskForLocationPermissionAndService(const LocationPopupParams& popupMessagesParams,
                                                   Callback callback);

    VXLocationManager();
    void awake() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    void OnIOSLocationPermissionNativeCallback(const std::string& msg);
    void OnLocationServiceNativeCallback(const std::string& msg);

    static void ResetForNewLaunch();
};

class VXLocationPermission {
public:
    // The latest request's callback; each request's own callback waits in `pending`, answered in order.
    static VXLocationManager::Callback callbackToGame;
    static LocationPopupParams popupParams;
    // True while a request has its permission but still waits for the user to turn the location
    // service on.
    static bool isLocationServiceAsked;

    static void AskForLocationPermissionAndService(const LocationPopupParams& popupParams,
                                                   VXLocationManager::Callback callback);
    static void CallGameCallback();
    // Counts queued requests including those with an empty callback, which hold a place until
    // their turn.
    static size_t PendingRequests() { return pending.size(); }

private:
    // Lets ResetForNewLaunch empty the private queue.
    friend class VXLocationManager;
    static std::deque<VXLocationManager::Callback> pending;
};

class AndroidLocation {
public:
    static constexpr const char* NATIVE_LOCATION_CLASS = "VXFuseLocationService";
    static void RequestLocationPermissionForAndroid(const std::string& educationalMsg,
                                                    const std::string& appSettingDialogMsg,
                                                    std::function<void(bool granted)> callback);
    static bool IsLocationPermissionGranted();
    static bool IsLocationServiceEnabled();
};
