#pragma once
// The reduced render resolution: the screen's resolution, captured once per launch, times a factor
// chosen by the quality level. The state belongs to the running launch.
class ResolutionManager {
public:
    struct State {
        int LowResolutionWidth = 0;
        int LowResolutionHeight = 0;
        int HighResolutionWidth = 0;
        int HighResolutionHeight = 0;
        float xScaleFactor = 0.8f;
        float yScaleFactor = 0.8f;
        float xScaleFactorIpad3 = 0.7f;
        float yScaleFactorIpad3 = 0.7f;
        float xScaleFactorIpad1NoPP = 0.9f;
        float yScaleFactorIpad1NoPP = 0.9f;
        // Quality levels 2 to 5.
        float xScaleFactorAndroid = 0.7f;
        float yScaleFactorAndroid = 0.7f;
        // Quality levels 0 and 1 (no bloom).
        float xScaleFactorAndroidNoPP = 0.7f;
        float yScaleFactorAndroidNoPP = 0.7f;
        bool bInit = false;
    };
    static State& state();

    static void Init();
    static void Init(float xScale, float yScale);
    static void SetScaleFactor(float xScale, float yScale);
    static void SetLowResolution();
    static void SetHighResolution();
};
