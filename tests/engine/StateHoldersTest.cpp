/*
 * Checks components and settings that mostly hold state: audio sources, particle systems,
 * renderers, shader globals, cameras, and screen and quality values. Each test creates a Runtime,
 * changes state through a component or a static class, and reads it back, stepping frames where
 * the state depends on time. The static settings belong to the current Runtime, so a new one
 * starts from the defaults. The long tests reuse their objects, so later checks depend on the
 * values set before them.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

using namespace engine;

TEST(AudioSource, AClipThatDoesNotLoopStopsAfterItsLengthInRealTime) {
    Runtime rt;
    auto& source = GameObject::create("sfx").addComponent<AudioSource>();
    source.setClip(AudioClip::create("jump", 0.5f));
    source.play();
    EXPECT_TRUE(source.isPlaying());
    Time::setTimeScale(0); // a paused game still hears its sounds end
    // Four steps make 0.4 s of the 0.5 s clip, so it still plays; the fifth step reaches the end.
    // With the time scale at 0, only unscaled time can have moved it.
    for (int i = 0; i < 4; ++i) rt.step(0.1);
    EXPECT_TRUE(source.isPlaying());
    rt.step(0.1);
    EXPECT_FALSE(source.isPlaying());

    // pause holds the position; a faster pitch ends sooner; loop never ends.
    Time::setTimeScale(1);
    source.play();
    rt.step(0.2);
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    // A whole second passes while paused, twice the clip's length, and the position must still be
    // 0.2 afterwards.
    rt.step(1.0);
    source.unPause();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2f, 1e-5f);
    source.pitch = 2;
    // From 0.2 the clip has 0.3 s left, and at pitch 2 a step of 0.15 s covers exactly that.
    rt.step(0.15);
    EXPECT_FALSE(source.isPlaying());
    source.loop = true;
    source.play();
    // The pitch is still 2, so one second of steps plays 2 s, four times round the 0.5 s clip.
    for (int i = 0; i < 10; ++i) rt.step(0.1);
    EXPECT_TRUE(source.isPlaying());
    AudioListener::setPause(true);
    float at = source.time();
    rt.step(0.1);
    EXPECT_FLOAT_EQ(source.time(), at);
    AudioListener::setPause(false);

    // A disabled source stops and will not play.
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_FALSE(source.isPlaying());
}

TEST(StateHolders, ParticlesRenderersCamerasAndDeviceSettings) {
    Runtime rt;
    auto& effect = GameObject::create("effect");
    auto& parent = effect.addComponent<ParticleSystem>();
    auto& spark = GameObject::create("spark");
    spark.transform().setParent(&effect.transform());
    auto& child = spark.addComponent<ParticleSystem>();
    EXPECT_TRUE(parent.isPlaying()) << "plays when shown";
    // Pausing, playing and clearing the parent reach the child system as well. Passing false, as
    // in stop(false), leaves the child as it was, so it is still playing after its parent stops.
    parent.pause();
    EXPECT_TRUE(child.isPaused());
    EXPECT_FALSE(child.isPlaying());
    parent.play();
    parent.stop(false);
    EXPECT_TRUE(parent.isStopped());
    EXPECT_TRUE(child.isPlaying());
    parent.clear();
    EXPECT_FALSE(child.hasParticles());
    parent.loop = false;
    parent.duration = 0.3f;
    parent.play(false);
    // With looping off, three steps of 0.1 s use up the duration of 0.3 s and the system ends by
    // itself.
    for (int i = 0; i < 3; ++i) rt.step(0.1);
    EXPECT_FALSE(parent.isPlaying());

    auto& coin = GameObject::create("coin");
    coin.transform().setPosition({1, 2, 3});
    coin.transform().setLocalScale({2, 1, 1});
    auto& renderer = coin.addComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>("Curved", "coinMat");
    renderer.setSharedMaterial(shared);
    auto& other = GameObject::create("coin2").addComponent<MeshRenderer>();
    other.setSharedMaterial(shared);
    // Extents are half sizes: the scale (2, 1, 1) on a mesh of unit size gives (1, 0.5, 0.5).
    EXPECT_EQ(renderer.bounds().extents, Vector3(1, 0.5f, 0.5f));
    EXPECT_EQ(renderer.bounds().center, Vector3(1, 2, 3));
    // Calling material() gives this renderer a copy of its own, and the second call must return
    // that same copy or the offset would be lost. The other renderer keeps the shared material and
    // sees the later change to it.
    renderer.material().setMainTextureOffset({0.25f, 0});
    EXPECT_EQ(renderer.material().mainTextureOffset(), Vector2(0.25f, 0));
    EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0))
        << "the renderer's own copy changed, not the shared one";
    shared->setFloat("_Dist", -0.6f);
    EXPECT_FLOAT_EQ(other.sharedMaterial()->getFloat("_Dist"), -0.6f);

    Shader::setGlobalVector("_NearCurve", {0, 1, 0, 0});
    // A global set by name is read here by its id, so both must lead to the same entry.
    EXPECT_EQ(Shader::getGlobalVector(Shader::propertyToID("_NearCurve")), Vector4(0, 1, 0, 0));
    Shader::setGlobalFloat("fPlaneLocY", 0.05f);
    EXPECT_FLOAT_EQ(Shader::getGlobalFloat("fPlaneLocY"), 0.05f);
    Shader::enableKeyword("STENCIL_SUPPORTED");
    EXPECT_TRUE(Shader::isKeywordEnabled("STENCIL_SUPPORTED"));
    Shader::disableKeyword("STENCIL_SUPPORTED");
    EXPECT_FALSE(Shader::isKeywordEnabled("STENCIL_SUPPORTED"));
    Shader::setGlobalMaximumLOD(200);
    EXPECT_EQ(Shader::globalMaximumLOD(), 200);

    // A main camera is found only while an enabled Camera sits on an object tagged MainCamera;
    // before that and after disabling it, the answer is null.
    EXPECT_EQ(Camera::main(), nullptr);
    auto& camObject = GameObject::create("Main Camera");
    camObject.setTag("MainCamera");
    auto& cam = camObject.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &cam);
    // Aspect is width over height, so a fresh Runtime has a portrait screen of 1080 by 1920.
    EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 1920.0f);
    cam.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);

    rt.module<GraphicsSettings>().systemMemorySize = 1024;
    EXPECT_EQ(SystemInfo::systemMemorySize(), 1024);
    QualitySettings::setQualityLevel(300);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 7) << "clamped to the last level";
    QualitySettings::setAntiAliasing(3);
    // A sample count of 3 is not kept; the setting reads 0.
    EXPECT_EQ(QualitySettings::antiAliasing(), 0);
    Screen::setResolution(756, 1344, true);
    EXPECT_EQ(Screen::width(), 756);
    Screen::setSleepTimeout(static_cast<int>(SleepTimeout::NeverSleep));
    EXPECT_EQ(Screen::sleepTimeout(), -1);
    Application::setTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST(StateHolders, EachRuntimeHasItsOwnSettings) {
    {
        // The first Runtime must end before the second begins, so the block closes around it. Its
        // LOD limit of 200 and muted volume must not carry over.
        Runtime rt;
        Shader::setGlobalMaximumLOD(200);
        AudioListener::setVolume(0);
    }
    Runtime rt;
    EXPECT_GT(Shader::globalMaximumLOD(), 300);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}
