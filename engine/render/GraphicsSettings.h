#pragma once
// Per-runtime display and device state behind the QualitySettings, Screen, SystemInfo and Shader
// statics. Tests set the device facts here (rt.module<GraphicsSettings>().systemMemorySize = 1024).
#include <climits>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/Runtime.h"
#include "engine/render/Vector4.h"

namespace engine {

enum class SleepTimeout : int { NeverSleep = -1, SystemSetting = -2 };

class GraphicsSettings : public RuntimeModule {
public:
    explicit GraphicsSettings(Runtime&) {}

    // Quality
    int qualityLevelCount = 8;
    int qualityLevel = 5;
    int antiAliasing = 0;
    bool softVegetation = true;

    // Screen (pixels)
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool fullScreen = true;
    int sleepTimeout = static_cast<int>(SleepTimeout::SystemSetting);

    // Device
    std::string graphicsDeviceName = "Headless Renderer";
    int systemMemorySize = 4096; // MB
    bool supportsStencil = true;
    bool supportsHalfFloatRenderTextures = true;

    // Shader globals, by property id
    std::map<int, float> globalFloats;
    std::map<int, Vector4> globalVectors;
    std::set<std::string, std::less<>> keywords;
    int globalMaximumLOD = INT_MAX;
};

class QualitySettings {
public:
    static int getQualityLevel();
    // Clamped to the levels there are.
    static void setQualityLevel(int level, bool applyExpensiveChanges = true);
    static int antiAliasing();
    static void setAntiAliasing(int samples);
    static bool softVegetation();
    static void setSoftVegetation(bool on);
};

class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    static void setResolution(int width, int height, bool fullScreen);
    static int sleepTimeout();
    static void setSleepTimeout(int timeout);
};

class SystemInfo {
public:
    static const std::string& graphicsDeviceName();
    static int systemMemorySize();
    static bool supportsStencil();
    static bool supportsHalfFloatRenderTextures();
};

} // namespace engine
