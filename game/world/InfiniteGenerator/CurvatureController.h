#pragma once
// The world's bend. The track's shaders bend their geometry by two global vectors; this component
// owns them. It holds one fixed curve, or during a run wanders along the chain of four presets
// RightTop, RightBottom, LeftBottom, LeftTop every 25 to 35 seconds: the ends always step inward, the
// two middle presets step either way, three times each way in every six steps (two bags of signs).
// The near curve eases toward the preset with a time constant of about SPEED_FACTOR / curveSpeed
// seconds; the far curve jumps at once.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Template.h"
#include "engine/render/Vector4.h"
#include "world/InfiniteGenerator/ShuffleData.h"

enum class CurveTypes : int { RightTop = 0, RightBottom = 1, LeftBottom = 2, LeftTop = 3 };

struct CurveConfig {
    std::string name;
    engine::Vector4 nearCurve;
    engine::Vector4 farCurve;
};

void readTemplateValue(const engine::TemplateJson& j, CurveConfig& out);

class CurvatureController : public engine::Component {
public:
    static constexpr int CurveTypeCount = 4;
    static constexpr float SPEED_FACTOR = 200;

    float curveSpeed = 10;
    CurveTypes activeCurve = CurveTypes::RightTop;
    // One per curve type, in the enumeration's order.
    std::vector<CurveConfig> curveConfigs;
    float maxWaitTime = 35;
    float minWaitTime = 25;
    bool staticCurve = true;
    CurveConfig staticCurveConfig;
    int nearCurveID = -1;
    int farCurveID = -1;
    float waitTime = 0;
    float timer = 0;
    engine::Vector4 nearCurve;
    engine::Vector4 farCurve;
    ShuffleData left;
    ShuffleData right;

    void start() override;
    void update() override;

    const CurveConfig& GetActiveCurve() const;
    void UpdateCurve();
    void ChangeCurve();
    // Outside play: the active preset as it is.
    void SetCurve();

    static void defineKind(engine::ComponentKinds& kinds);

private:
    bool wanders() const;
};
