/*
 * Rates the device by its graphics chip's name: the family word selects a pair of tables and the
 * first number in the name selects a row. Initialize runs this chain, lets memory, screen height
 * and the force flag override the result, then stores it and passes it to the engine. The name
 * lookup also sets the Mali and Tegra flags that the memory rules read, so it has to come before
 * them.
 */
#include "core/Graphics/QualityLevel.h"

#include "engine/Application.h"

#include <cctype>
#include <charconv>
#include <string>

#include "engine/Runtime.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/render/Shader.h"

namespace {

struct QualityState : engine::RuntimeModule {
    explicit QualityState(engine::Runtime&) {}
    bool forceHighQuality = false;
    bool isMali = false;
    bool isTegra = false;
    int qualityLevel = 5;
    int shaderLODLevel = 500;
    bool checked = false;
};

QualityState& state() {
    return engine::Runtime::current().module<QualityState>();
}

} // namespace

bool& QualityLevel::ForceHighQuality() {
    return state().forceHighQuality;
}
bool& QualityLevel::m_bIsMali() {
    return state().isMali;
}
bool& QualityLevel::m_bIsTegra() {
    return state().isTegra;
}
int& QualityLevel::m_iQualityLevel() {
    return state().qualityLevel;
}
int& QualityLevel::m_iShaderLODLevel() {
    return state().shaderLODLevel;
}

void QualityLevel::Initialize() {
    engine::Application::setTargetFrameRate(60);
    std::string name = engine::SystemInfo::graphicsDeviceName();
    // The family words are matched in lower case; the unsigned cast keeps tolower defined for
    // negative chars.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int level = GetQualityLevel(name);

    if (engine::SystemInfo::supportsStencil()) {
        engine::Shader::enableKeyword("STENCIL_SUPPORTED");
    } else {
        engine::Shader::disableKeyword("STENCIL_SUPPORTED");
        engine::QualitySettings::setSoftVegetation(false);
    }
    const int memory = engine::SystemInfo::systemMemorySize();
    // Later rules win: a Mali chip with memory 3000 rises to 5, but a screen height of 600 still
    // brings it down to 0. Only the force flag outranks that.
    if (m_bIsTegra() && memory > 1500) level = 5;
    if (m_bIsMali() && memory > 2000) level = 5;
    if (engine::Screen::height() < 700) level = 0;

    m_iQualityLevel() = ForceHighQuality() ? 5 : level;
    state().checked = true;
    AdjustQualitySettings();
}

bool QualityLevel::IsChecked() {
    return state().checked;
}

int QualityLevel::GetQualityLevel(std::string_view a_name) {
    // Both flags are cleared first, so a repeated call keeps nothing from an earlier name.
    m_bIsMali() = false;
    m_bIsTegra() = false;
    if (a_name.find("adreno") != std::string_view::npos)
        return GetQualityLevel(a_name, m_adrenoID, m_adrenoQuality);
    if (a_name.find("sgx") != std::string_view::npos)
        return GetQualityLevel(a_name, m_powerVRID, m_powerVRQuality);
    if (a_name.find("mali") != std::string_view::npos) {
        m_bIsMali() = true;
        return GetQualityLevel(a_name, m_maliID, m_maliQuality);
    }
    if (a_name.find("tegra") != std::string_view::npos) {
        m_bIsTegra() = true;
        return GetQualityLevel(a_name, m_tegraVRID, m_tegraQuality);
    }
    return a_name.find("intel") != std::string_view::npos ? 4 : 0;
}

int QualityLevel::GetQualityLevel(std::string_view a_name, std::span<const int> a_id,
                                  std::span<const int> a_rate) {
    const int index = GetIndex(a_name, a_id);
    // A rating table shorter than its id table gives 0 instead of a read past the end.
    return index >= 0 && static_cast<size_t>(index) < a_rate.size() ? a_rate[static_cast<size_t>(index)] : 0;
}

// Returns the first row whose id is not below the model number, so ids must ascend. With ids 300,
// 400 and 500, model 430 gives index 2; 600 exceeds them all and also takes the last row, 2. A
// name without digits gets row 0.
int QualityLevel::GetIndex(std::string_view a_name, std::span<const int> a_id) {
    if (a_id.empty()) return 0;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t begin = 0;
    while (begin < a_name.size() && !isDigit(a_name[begin])) ++begin;
    if (begin == a_name.size()) return 0;
    size_t end = begin;
    while (end < a_name.size() && isDigit(a_name[end])) ++end;

    int model = 0;
    const auto [ptr, error] = std::from_chars(a_name.data() + begin, a_name.data() + end, model);
    // A number too big for int becomes -1, which matches the first id that is not below it.
    if (error != std::errc() || ptr != a_name.data() + end) model = -1;
    for (size_t i = 0; i < a_id.size(); ++i)
        if (a_id[i] >= model) return static_cast<int>(i);
    return static_cast<int>(a_id.size()) - 1;
}

void QualityLevel::AdjustQualitySettings() {
    const int level = m_iQualityLevel();
    m_iShaderLODLevel() = (level == 4 || level == 5) ? m_iShaderHighLOD : m_iShaderLowLOD;
    // The engine's preset follows the device's class; the main scene's choice by memory is only for
    // a launch that skipped this check.
    engine::QualitySettings::setQualityLevel(level);
}
