/*
 * Checks device classing, render resolution and a few scene components by writing made-up hardware
 * values into engine::GraphicsSettings, so no real device is needed. Each test creates an
 * engine::Runtime first, sets the inputs, then calls the code and reads the result back from the
 * settings, the shader state or the component. The order matters, because the quality values start
 * from their defaults with each new Runtime. The component test also steps the Runtime, since part
 * of its results appear only once a frame has run.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"

#include <string>

#include "core/Graphics/CorruptionDestroyer.h"
#include "core/Graphics/QualityLevel.h"
#include "core/Graphics/ResolutionManager.h"
#include "core/Graphics/SetLightmapsManually.h"
#include "core/Graphics/ShadowPos.h"
#include "core/Graphics/iPhoneXLayout.h"
#include "engine/Runtime.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace {

struct Device {
    const char* gpu;
    int memory;
    int height;
    int level;
};

int classify(const Device& d) {
    // A Runtime for each call keeps one device's level and settings from reaching the next row.
    engine::Runtime rt;
    auto& g = rt.module<engine::GraphicsSettings>();
    g.graphicsDeviceName = d.gpu;
    g.systemMemorySize = d.memory;
    g.screenHeight = d.height;
    QualityLevel::Initialize();
    return QualityLevel::m_iQualityLevel();
}

} // namespace

TEST(QualityLevel, ClassesDevicesByProcessorMemoryAndScreen) {
    // Neighbouring rows pin the limits. Mali-G76 MC4 gets level 0 with a memory of 2000 and level
    // 5 with 2001, and the Tegra 3 goes from 0 at 1024 to 5 at 1501. A screen height of 699 gives
    // level 0 even to the Adreno 540 and Mali-T760, which reach 5 at 1920.
    const Device devices[] = {
        {"Adreno (TM) 330", 1024, 1920, 4},
        {"Adreno (TM) 540", 1024, 1920, 5}, // above every model number
        {"Adreno (TM) 200", 8192, 1920, 0},
        {"Adreno (TM) 304", 1024, 1920, 1}, // the next model up: 305
        {"Mali-G76 MC4", 2000, 1920, 0},    // reads 76
        {"Mali-G76 MC4", 2001, 1920, 5},
        {"Mali-T760", 1024, 1920, 5},
        {"PowerVR SGX 544", 1024, 1920, 3},
        {"PowerVR Rogue GE8320", 4096, 1920, 0},
        {"NVIDIA Tegra 3", 1024, 1920, 0},
        {"NVIDIA Tegra 4", 1024, 1920, 1},
        {"NVIDIA Tegra 3", 1501, 1920, 5},
        {"Adreno", 1024, 1920, 0}, // no digits: the family's first level
        {"Mali", 1024, 1920, 0},
        {"Intel HD Graphics", 1024, 1920, 4},
        {"Headless Renderer", 8192, 1920, 0},
        {"Adreno 99999999999", 1024, 1920, 0}, // does not parse: -1, the first entry
        {"Adreno (TM) 540", 8192, 699, 0},     // a small screen wins
        {"Mali-T760", 8192, 699, 0},
    };
    for (const Device& d : devices)
        EXPECT_EQ(classify(d), d.level) << d.gpu << ' ' << d.memory << ' ' << d.height;
}

TEST(QualityLevel, AppliesStencilLevelOfDetailAndLeavesThePreset) {
    {
        engine::Runtime rt;
        auto& g = rt.module<engine::GraphicsSettings>();
        g.graphicsDeviceName = "Adreno (TM) 420";
        // Read before Initialize, so the later comparison shows that the engine's own preset was
        // not touched.
        const int preset = g.qualityLevel;
        QualityLevel::Initialize();
        EXPECT_EQ(QualityLevel::m_iShaderLODLevel(), 300);
        EXPECT_EQ(engine::Application::targetFrameRate(), 60);
        EXPECT_TRUE(engine::Shader::isKeywordEnabled("STENCIL_SUPPORTED"));
        EXPECT_TRUE(g.softVegetation);
        EXPECT_EQ(g.qualityLevel, preset);
    }
    {
        engine::Runtime rt;
        auto& g = rt.module<engine::GraphicsSettings>();
        g.graphicsDeviceName = "Adreno (TM) 420";
        g.supportsStencil = false;
        // Switched on beforehand, so Initialize has to turn the keyword off and not merely leave
        // it alone.
        engine::Shader::enableKeyword("STENCIL_SUPPORTED");
        // The accessor returns a reference, so this assignment changes the stored flag. It has to
        // be set before Initialize reads it.
        QualityLevel::ForceHighQuality() = true;
        g.screenHeight = 480;
        QualityLevel::Initialize();
        EXPECT_EQ(QualityLevel::m_iQualityLevel(), 5) << "forced high quality wins over the screen";
        EXPECT_FALSE(engine::Shader::isKeywordEnabled("STENCIL_SUPPORTED"));
        EXPECT_FALSE(g.softVegetation);
    }
    engine::Runtime fresh;
    EXPECT_FALSE(QualityLevel::ForceHighQuality()) << "each launch starts from the defaults";
    EXPECT_EQ(QualityLevel::m_iQualityLevel(), 5);
    EXPECT_EQ(QualityLevel::m_iShaderLODLevel(), 500);
    // Includes values on both sides of the valid range: -1 and 6 get 200 like the low levels, and
    // only 4 and 5 get 300.
    for (int level : {-1, 0, 1, 2, 3, 4, 5, 6}) {
        QualityLevel::m_iQualityLevel() = level;
        QualityLevel::AdjustQualitySettings();
        EXPECT_EQ(QualityLevel::m_iShaderLODLevel(), level == 4 || level == 5 ? 300 : 200) << level;
    }
}

TEST(ResolutionManager, RendersAtSeventyPercentAndCapturesTheScreenOnce) {
    engine::Runtime rt;
    auto& g = rt.module<engine::GraphicsSettings>();
    g.screenWidth = 1080;
    g.screenHeight = 1920;
    g.fullScreen = false;
    ResolutionManager::SetLowResolution();
    // 70 percent of the 1080 by 1920 screen: 1080 * 0.7 = 756 and 1920 * 0.7 = 1344.
    EXPECT_EQ(g.screenWidth, 756);
    EXPECT_EQ(g.screenHeight, 1344);
    EXPECT_TRUE(g.fullScreen);

    // Later calls reuse the captured screen, never the reduced one.
    ResolutionManager::SetLowResolution();
    // Scaling the reduced width again would give about 529 instead of 756.
    EXPECT_EQ(g.screenWidth, 756);
    ResolutionManager::SetHighResolution();
    EXPECT_EQ(g.screenWidth, 1080);
    EXPECT_EQ(g.screenHeight, 1920);

    // Factors outside (0, 1) are ignored; valid ones are stored but do not change the result.
    ResolutionManager::SetScaleFactor(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(ResolutionManager::state().xScaleFactor, 0.8f);
    ResolutionManager::Init(0.5f, 0.6f);
    EXPECT_FLOAT_EQ(ResolutionManager::state().xScaleFactor, 0.5f);
    EXPECT_FLOAT_EQ(ResolutionManager::state().yScaleFactor, 0.6f);
    // The stored factor of 0.5 would give 540, so the width still comes from the fixed 70 percent.
    EXPECT_EQ(ResolutionManager::state().LowResolutionWidth, 756);

    // The no-bloom factor applies below level 2.
    ResolutionManager::state().xScaleFactorAndroidNoPP = 0.5f;
    QualityLevel::m_iQualityLevel() = 1;
    ResolutionManager::Init();
    // This one factor scales both sides: 1080 * 0.5 = 540 and 1920 * 0.5 = 960. The y factor of
    // 0.6 stored earlier would have given a height of 1152.
    EXPECT_EQ(ResolutionManager::state().LowResolutionWidth, 540);
    EXPECT_EQ(ResolutionManager::state().LowResolutionHeight, 960);
}

TEST(GraphicsComponents, ShadowLightMapsCamerasAndPersistence) {
    engine::Runtime rt;
    rt.registerScene("Next", [](engine::Scene&) {});

    auto& shadow = engine::GameObject::create("shadow").addComponent<ShadowPos>();
    shadow.m_fShadowHeight = 0.25f;

    auto& lit = engine::GameObject::create("lit");
    auto& renderer = lit.addComponent<engine::MeshRenderer>();
    auto& lightmaps = lit.addComponent<SetLightmapsManually>();
    lightmaps.m_bSetOnStart = true;
    lightmaps.m_lightmapIndex = 3;
    lightmaps.m_lightmapTilingX = 0.5f;
    lightmaps.m_lightmapOffsetY = 0.25f;

    engine::GameObject& cameras = engine::GameObject::create("cameras");
    auto& ui = cameras.addComponent<engine::Camera>();
    auto& main = cameras.addComponent<engine::Camera>();
    {
        // Holds back the waking of new components until the block ends, so CorruptionDestroyer has
        // both cameras when it wakes. Its effect is checked right after the block, before a step.
        engine::Runtime::WakeBatch batch(rt);
        auto& destroyer = engine::GameObject::create("destroyer").addComponent<CorruptionDestroyer>();
        destroyer.uiCam = &ui;
        destroyer.mainCam = &main;
    }
    EXPECT_EQ(ui.clearFlags, engine::CameraClearFlags::Depth);
    EXPECT_EQ(main.clearFlags, engine::CameraClearFlags::Depth);

    engine::GameObject::create("layout").addComponent<iPhoneXLayout>();

    rt.step(0.1);
    EXPECT_FLOAT_EQ(engine::Shader::getGlobalFloat("fPlaneLocY"), 0.25f);
    EXPECT_EQ(renderer.lightmapIndex, 3);
    // The vector holds tiling x, tiling y, offset x and offset y; the two fields not set above
    // keep 1 and 0.
    EXPECT_EQ(renderer.lightmapScaleOffset, (engine::Vector4{0.5f, 1, 0, 0.25f}));
    EXPECT_FALSE(lightmaps.m_setLightmapValues);

    // Now the other direction: GetLightmapValues copies from the renderer into the component.
    renderer.lightmapIndex = 7;
    lightmaps.GetLightmapValues();
    EXPECT_EQ(lightmaps.m_lightmapIndex, 7);

    rt.loadScene("Next");
    // Several steps let the scene change finish. The layout object outlives it, while the shadow
    // object goes with the old scene.
    for (int i = 0; i < 6; ++i) rt.step(0.1);
    EXPECT_NE(engine::GameObject::find("layout"), nullptr);
    EXPECT_EQ(engine::GameObject::find("shadow"), nullptr);
}
