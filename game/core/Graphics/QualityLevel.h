#pragma once
// Classes the device once per launch by its graphics processor, memory and screen height into a
// level from 0 (weakest) to 5, and derives the shader level of detail from it. The state belongs to
// the running launch (each Runtime is one).
#include <span>
#include <string_view>

class QualityLevel {
public:
    static constexpr int m_iShaderLowestLOD = 200;
    static constexpr int m_iShaderLowLOD = 200;
    static constexpr int m_iShaderMedLOD = 200;
    static constexpr int m_iShaderHighLOD = 300;

    static constexpr int m_adrenoID[] = {200, 205, 220, 225, 302, 305, 306, 320, 330, 405, 420};
    static constexpr int m_adrenoQuality[] = {0, 0, 3, 3, 0, 1, 1, 1, 4, 1, 5};
    static constexpr int m_maliID[] = {400, 450, 610, 628, 720, 760};
    static constexpr int m_maliQuality[] = {0, 1, 2, 4, 1, 5};
    static constexpr int m_powerVRID[] = {520, 530, 531, 535, 540, 543, 544, 545, 554, 600};
    static constexpr int m_powerVRQuality[] = {0, 0, 0, 0, 1, 3, 3, 4, 4, 5};
    static constexpr int m_tegraVRID[] = {2, 3, 4};
    static constexpr int m_tegraQuality[] = {0, 0, 1};

    // Launch state.
    static bool& ForceHighQuality();
    static bool& m_bIsMali();
    static bool& m_bIsTegra();
    static int& m_iQualityLevel();
    static int& m_iShaderLODLevel();

    static void Initialize();
    // The device has been classed in this launch.
    static bool IsChecked();
    // a_name: the processor name in lower case.
    static int GetQualityLevel(std::string_view a_name);
    static int GetQualityLevel(std::string_view a_name, std::span<const int> a_id,
                               std::span<const int> a_rate);
    static int GetIndex(std::string_view a_name, std::span<const int> a_id);
    static void AdjustQualitySettings();
};
