#pragma once
// What the game asks of the application as a whole: folders, platform facts, reachability, quitting.
// Each value lives in the current Runtime's settings, so every test has its own.
#include <functional>
#include <string>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsEditor };
enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

class Application {
public:
    // Writable folder for saves and caches (the save folder setting).
    static const std::string& persistentDataPath();
    // Read-only folder of the files shipped with the build (the data folder setting).
    static const std::string& dataPath();
    static RuntimePlatform platform();
    static const std::string& version();
    static const std::string& systemLanguage();
    static const std::string& identifier();
    // On in debug builds; the headless game can switch it by setting.
    static bool isDebugBuild();

    static NetworkReachability internetReachability();
    // Tests and the headless game switch the network off here; web requests then fail at once.
    static void setInternetReachability(NetworkReachability reachability);

    // Whether the application keeps running while it is in the background.
    static bool runInBackground();
    static void setRunInBackground(bool run);
    // Frames per second the app loop aims for; -1 is the platform default.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    // The URL the application was opened with (empty for a plain launch), and the links that open it
    // while it runs.
    static const std::string& absoluteURL();
    static int addDeepLinkHandler(std::function<void(const std::string&)> handler);
    static void removeDeepLinkHandler(int token);

    static void quit();
    static bool isQuitting();
    static bool isPaused();
    static bool isFocused();
    static bool isPlaying();
};

} // namespace engine
