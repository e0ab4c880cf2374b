/*
 * Bends the world by writing two global shader vectors, and decides which preset they follow.
 * start resolves the shader property ids, draws the first waiting time and fills the two sign
 * bags, so it has to run before the in-play branch of update. From then on each wandering frame
 * eases the near curve, sends both vectors, and advances a timer that moves activeCurve on when it
 * runs out. Outside play the active curve is sent unchanged. The template readers here refuse
 * malformed curves before a component can hold them.
 */
#include "world/InfiniteGenerator/CurvatureController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/Shader.h"
#include "runner/Player/PlayerController.h"

namespace {

// Takes exactly four numbers, in the order x, y, z, w; a shorter or longer list throws instead of
// being padded or cut.
engine::Vector4 readVector4(const engine::TemplateJson& j) {
    std::vector<float> v;
    engine::readTemplateValue(j, v);
    if (v.size() != 4) throw engine::TemplateError("a curve is four numbers");
    return {v[0], v[1], v[2], v[3]};
}

void makeBag(ShuffleData& bag) {
    bag.collection = {-1, 1, -1, 1, -1, 1};
    bag.lastIndex = -1;
}

} // namespace

// A curve whose key is absent keeps the value that out came with.
void readTemplateValue(const engine::TemplateJson& j, CurveConfig& out) {
    engine::requireOnlyKeys(j, {"name", "nearCurve", "farCurve"});
    engine::readTemplateMember(j, "name", out.name);
    for (const auto& [key, target] :
         {std::pair{"nearCurve", &out.nearCurve}, std::pair{"farCurve", &out.farCurve}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        try {
            *target = readVector4(*it);
        } catch (const engine::TemplateError& e) {
            // The key is put in front of the message, so that the error tells which of the two
            // curves is malformed.
            throw engine::TemplateError(std::string(key) + ": " + e.what());
        }
    }
}

void CurvatureController::start() {
    nearCurveID = engine::Shader::propertyToID("_NearCurve");
    farCurveID = engine::Shader::propertyToID("_FarCurve");
    waitTime = engine::Random::range(minWaitTime, maxWaitTime);
    makeBag(left);
    makeBag(right);
    const CurveConfig& active = GetActiveCurve();
    // Copying x and y first leaves UpdateCurve no gap to ease over, so the first frame shows the
    // active curve at once instead of sweeping in from zero.
    nearCurve.x = active.nearCurve.x;
    nearCurve.y = active.nearCurve.y;
    UpdateCurve();
}

bool CurvatureController::wanders() const {
    const GameManager* game = GameManager::instance.get();
    if (!game || game->_gamePaused || !game->shouldPlayerRun || !game->gameActive) return false;
    const PlayerController* hero = PlayerController::instance.get();
    if (!hero || !hero->enabled()) return false;
    return !staticCurve;
}

void CurvatureController::update() {
    if (!engine::Application::isPlaying()) {
        SetCurve();
        return;
    }
    // While wandering is off the timer stands still and the shaders keep the vectors sent last.
    // For a static curve those are the ones from start.
    if (!wanders()) return;
    UpdateCurve();
    timer += engine::Time::deltaTime();
    if (timer >= waitTime) {
        waitTime = engine::Random::range(minWaitTime, maxWaitTime);
        timer = 0;
        ChangeCurve();
    }
}

const CurveConfig& CurvatureController::GetActiveCurve() const {
    if (staticCurve) return staticCurveConfig;
    // A negative activeCurve becomes a huge size_t, so it takes the fallback as well.
    const auto index = static_cast<size_t>(activeCurve);
    // A scene without the four presets bends by the fixed curve rather than reading past its list.
    return index < curveConfigs.size() ? curveConfigs[index] : staticCurveConfig;
}

void CurvatureController::UpdateCurve() {
    // The share of the remaining gap covered in this frame: at curveSpeed 10, a frame of 0.02 s
    // gives 0.02 * 10 / 200 = 0.001. The upper clamp stops a very long frame from overshooting the
    // preset.
    const float k = std::clamp(engine::Time::deltaTime() * curveSpeed / SPEED_FACTOR, 0.0f, 1.0f);
    const CurveConfig& active = GetActiveCurve();
    nearCurve.x += (active.nearCurve.x - nearCurve.x) * k;
    nearCurve.y += (active.nearCurve.y - nearCurve.y) * k;
    farCurve = active.farCurve;
    engine::Shader::setGlobalVector(nearCurveID, nearCurve);
    engine::Shader::setGlobalVector(farCurveID, farCurve);
}

// Looks the ids up by name, because outside play start may not have run and the stored ids would
// still be -1.
void CurvatureController::SetCurve() {
    const CurveConfig& active = GetActiveCurve();
    engine::Shader::setGlobalVector(engine::Shader::propertyToID("_NearCurve"), active.nearCurve);
    engine::Shader::setGlobalVector(engine::Shader::propertyToID("_FarCurve"), active.farCurve);
}

// Moves one step along the chain and stays within 0 to 3: the ends have a single neighbour, while
// RightBottom (1) goes to 0 or 2 and LeftBottom (2) to 1 or 3. Each middle preset draws from its
// own bag, so visits to one don't use up the signs of the other.
void CurvatureController::ChangeCurve() {
    int next = static_cast<int>(activeCurve);
    switch (activeCurve) {
    case CurveTypes::RightTop:
        next = static_cast<int>(CurveTypes::RightBottom);
        break;
    case CurveTypes::LeftTop:
        next = static_cast<int>(CurveTypes::LeftBottom);
        break;
    case CurveTypes::RightBottom:
        next += right.GetNextShuffledValue();
        break;
    case CurveTypes::LeftBottom:
        next += left.GetNextShuffledValue();
        break;
    }
    activeCurve = static_cast<CurveTypes>(next);
}

void CurvatureController::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<CurvatureController>("CurvatureController")
        .field("curveSpeed", &CurvatureController::curveSpeed)
        .custom("activeCurve",
                [](const engine::TemplateJson& j)
                    -> std::function<void(CurvatureController&, const engine::TemplateCopy&)> {
                    int curve = 0;
                    engine::readTemplateValue(j, curve);
                    // Checked before the cast, since ChangeCurve has no case for a value outside
                    // the enumeration.
                    if (curve < 0 || curve >= CurveTypeCount)
                        throw engine::TemplateError("no such curve type");
                    return [curve](CurvatureController& c, const engine::TemplateCopy&) {
                        c.activeCurve = static_cast<CurveTypes>(curve);
                    };
                })
        .custom("curveConfigs",
                [](const engine::TemplateJson& j)
                    -> std::function<void(CurvatureController&, const engine::TemplateCopy&)> {
                    std::vector<CurveConfig> configs;
                    engine::readTemplateValue(j, configs);
                    // The count must match exactly because GetActiveCurve uses the curve type as
                    // the index into this list.
                    if (configs.size() != CurveTypeCount)
                        throw engine::TemplateError(
                            "one preset per curve type: RightTop, RightBottom, LeftBottom, LeftTop");
                    return [configs](CurvatureController& c, const engine::TemplateCopy&) {
                        c.curveConfigs = configs;
                    };
                })
        .field("maxWaitTime", &CurvatureController::maxWaitTime)
        .field("minWaitTime", &CurvatureController::minWaitTime)
        .field("staticCurve", &CurvatureController::staticCurve)
        .field("staticCurveConfig", &CurvatureController::staticCurveConfig);
}
