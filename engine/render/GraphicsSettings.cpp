/*
 * Implements the static settings classes as reads and writes of one GraphicsSettings module,
 * looked up from the current runtime on each call. Values set under one runtime are therefore not
 * seen under another. Quality level, anti-aliasing and resolution are checked before they are
 * stored; the other setters store what they are given.
 */
#include "engine/render/GraphicsSettings.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {
GraphicsSettings& settings() {
    return Runtime::current().module<GraphicsSettings>();
}
} // namespace

int QualitySettings::getQualityLevel() {
    return settings().qualityLevel;
}
void QualitySettings::setQualityLevel(int level, bool) {
    GraphicsSettings& g = settings();
    // With 8 levels the range is 0 to 7, so 12 becomes 7. The inner max keeps the upper bound at 0
    // when there are no levels, since std::clamp needs ordered bounds.
    g.qualityLevel = std::clamp(level, 0, std::max(0, g.qualityLevelCount - 1));
}
int QualitySettings::antiAliasing() {
    return settings().antiAliasing;
}
void QualitySettings::setAntiAliasing(int samples) {
    // An unsupported count such as 3 turns anti-aliasing off; it is not rounded to a neighbour.
    if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
        Log::warning("Anti-aliasing of " + std::to_string(samples) + " samples is not supported; it is off");
        samples = 0;
    }
    settings().antiAliasing = samples;
}
bool QualitySettings::softVegetation() {
    return settings().softVegetation;
}
void QualitySettings::setSoftVegetation(bool on) {
    settings().softVegetation = on;
}

int Screen::width() {
    return settings().screenWidth;
}
int Screen::height() {
    return settings().screenHeight;
}
bool Screen::fullScreen() {
    return settings().fullScreen;
}
void Screen::setResolution(int width, int height, bool fullScreen) {
    // A bad size drops the whole call, the full-screen flag included.
    if (width <= 0 || height <= 0) {
        Log::warning("Screen resolution " + std::to_string(width) + "x" + std::to_string(height) +
                     " ignored");
        return;
    }
    GraphicsSettings& g = settings();
    g.screenWidth = width;
    g.screenHeight = height;
    g.fullScreen = fullScreen;
}
int Screen::sleepTimeout() {
    return settings().sleepTimeout;
}
void Screen::setSleepTimeout(int timeout) {
    settings().sleepTimeout = timeout;
}

// The reference points into the current runtime's module, so it must not be kept beyond that
// module's life.
const std::string& SystemInfo::graphicsDeviceName() {
    return settings().graphicsDeviceName;
}
int SystemInfo::systemMemorySize() {
    return settings().systemMemorySize;
}
bool SystemInfo::supportsStencil() {
    return settings().supportsStencil;
}
bool SystemInfo::supportsHalfFloatRenderTextures() {
    return settings().supportsHalfFloatRenderTextures;
}

int Shader::propertyToID(std::string_view name) {
    // The multiplication is meant to wrap at 32 bits. The id may come out negative, and two names
    // with the same hash would share one value.
    uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}
void Shader::setGlobalFloat(int id, float value) {
    settings().globalFloats[id] = value;
}
float Shader::getGlobalFloat(int id) {
    auto& m = settings().globalFloats;
    auto it = m.find(id);
    // Looked up with find, as operator[] would add an entry on a mere read; an unset float reads
    // as 0.
    return it == m.end() ? 0.0f : it->second;
}
void Shader::setGlobalVector(int id, Vector4 value) {
    settings().globalVectors[id] = value;
}
Vector4 Shader::getGlobalVector(int id) {
    auto& m = settings().globalVectors;
    auto it = m.find(id);
    return it == m.end() ? Vector4{} : it->second;
}
void Shader::enableKeyword(std::string_view k) {
    // The set ignores a keyword that is already enabled, so one disable undoes any number of
    // enables.
    settings().keywords.emplace(k);
}
void Shader::disableKeyword(std::string_view k) {
    auto& s = settings().keywords;
    // Erased by iterator, so no std::string is built for the key; a keyword that is not enabled is
    // ignored.
    if (auto it = s.find(k); it != s.end()) s.erase(it);
}
bool Shader::isKeywordEnabled(std::string_view k) {
    return settings().keywords.count(k) > 0;
}
int Shader::globalMaximumLOD() {
    return settings().globalMaximumLOD;
}
void Shader::setGlobalMaximumLOD(int lod) {
    settings().globalMaximumLOD = lod;
}

} // namespace engine
