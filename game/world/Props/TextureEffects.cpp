/*
 * Animates scenery by changing the texture offset and scale of a renderer's material, or by moving
 * the object itself. EffectMaterial is the shared way to that material, and both texture effects
 * do nothing when it returns null. The sheet works out its cell from the global time and keeps no
 * state, so sheets with equal settings show the same cell. The scroll instead builds on the offset
 * already stored in the material, so it continues from wherever that stands.
 */
#include "world/Props/TextureEffects.h"

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace {

// Reads a list and insists on exactly two entries, so a short or long list throws instead of
// leaving a component unset or dropping a number.
engine::Vector2 readVector2(const engine::TemplateJson& j) {
    std::vector<float> v;
    engine::readTemplateValue(j, v);
    if (v.size() != 2) throw engine::TemplateError("expected two numbers");
    return {v[0], v[1]};
}

// A sheet's counts divide and take remainders: none may be below 1.
template <class C> auto atLeastOne(int C::*member) {
    return [member](const engine::TemplateJson& j) -> std::function<void(C&, const engine::TemplateCopy&)> {
        int v = 0;
        engine::readTemplateValue(j, v);
        // The check runs while the template is read, so a bad count fails there and not in a later
        // frame; the returned setter only assigns.
        if (v < 1) throw engine::TemplateError("must be 1 or more");
        return [member, v](C& c, const engine::TemplateCopy&) { c.*member = v; };
    };
}

template <class C> auto vector2(engine::Vector2 C::*member) {
    return [member](const engine::TemplateJson& j) -> std::function<void(C&, const engine::TemplateCopy&)> {
        const engine::Vector2 v = readVector2(j);
        return [member, v](C& c, const engine::TemplateCopy&) { c.*member = v; };
    };
}

} // namespace

engine::Material* EffectMaterial(engine::Component& effect) {
    engine::Renderer* renderer = effect.gameObject().getComponent<engine::Renderer>();
    return renderer ? &renderer->material() : nullptr;
}

// ---- sprite sheet ----------------------------------------------------------------------------------

// The renderer's own copy of its material, with the sheet's slot, is made with the object, not on
// its first frame on the track.
void TileAnimation::awake() {
    if (engine::Material* material = EffectMaterial(*this)) {
        material->setTextureOffset("_MainTex", material->getTextureOffset("_MainTex"));
        material->setTextureScale("_MainTex", material->getTextureScale("_MainTex"));
    }
}

void TileAnimation::update() {
    SetSpriteAnimation(colCount, rowCount, rowNumber, colNumber, totalCells, fps);
}

void TileAnimation::SetSpriteAnimation(int cols, int rows, int row, int col, int cells, int framesPerSecond) {
    // The template reader checks the counts, but the fields and this method are public, so zero or
    // negative values are stopped here before they reach the divisions and the remainder.
    if (cols < 1 || rows < 1 || cells < 1) return;
    engine::Material* material = EffectMaterial(*this);
    if (!material) return;
    // With 16 cells at 10 frames per second, time 0.65 gives 6.5, cut to 6; the remainder makes
    // the sequence start again at 0 after cell 15.
    const int index = static_cast<int>(engine::Time::time() * static_cast<float>(framesPerSecond)) % cells;
    const int u = index % cols;
    const int v = index / cols;
    const float c = static_cast<float>(cols);
    const float r = static_cast<float>(rows);
    // The y offset falls as the row rises, so row 0 is the strip at the top of texture space. Cell
    // 6 of a 4 by 4 sheet has u 2 and v 1, which gives offset (0.5, 0.5) when row and col are 0;
    // row and col shift the starting cell.
    material->setTextureOffset(
        "_MainTex", {static_cast<float>(u + col) / c, 1.0f - 1.0f / r - static_cast<float>(v + row) / r});
    material->setTextureScale("_MainTex", {1.0f / c, 1.0f / r});
}

void TileAnimation::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<TileAnimation>("TileAnimation")
        .custom("colCount", atLeastOne(&TileAnimation::colCount))
        .custom("rowCount", atLeastOne(&TileAnimation::rowCount))
        .field("rowNumber", &TileAnimation::rowNumber)
        .field("colNumber", &TileAnimation::colNumber)
        .custom("totalCells", atLeastOne(&TileAnimation::totalCells))
        .field("fps", &TileAnimation::fps)
        .custom("offset", vector2(&TileAnimation::offset));
}

// ---- scrolling texture -----------------------------------------------------------------------------

void ScrollTexture::awake() {
    // Writing back the offset just read leaves the picture unchanged, as in TileAnimation::awake.
    if (engine::Material* material = EffectMaterial(*this))
        material->setMainTextureOffset(material->mainTextureOffset());
}

void ScrollTexture::start() {
    tempTime = engine::Time::time();
}

void ScrollTexture::update() {
    if (engine::Time::timeScale() == 0) return;
    engine::Material* material = EffectMaterial(*this);
    if (!material) return;
    const engine::Vector2 moved = material->mainTextureOffset() + scrollDir * engine::Time::deltaTime();
    // Keeping only the fraction stops the offset from growing until float steps become coarse. The
    // sign survives: 1.05 becomes 0.05 and -1.05 becomes -0.05, which look the same as before on a
    // repeating texture.
    offsetvector = {std::fmod(moved.x, 1.0f), std::fmod(moved.y, 1.0f)};
    material->setMainTextureOffset(offsetvector);
}

void ScrollTexture::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<ScrollTexture>("ScrollTexture")
        .field("smoothTrans", &ScrollTexture::smoothTrans)
        .field("snapTime", &ScrollTexture::snapTime)
        .custom("scrollDir", vector2(&ScrollTexture::scrollDir));
}

// ---- drifting particles ----------------------------------------------------------------------------

void ParticleMove::update() {
    engine::Transform& t = transform();
    // The step is turned by the object's rotation, so it drifts toward its own back, not along a
    // fixed world axis.
    t.setPosition(t.position() + t.rotation() * (engine::Vector3::back() * speed));
}

void ParticleMove::defineKind(engine::ComponentKinds& kinds) {
    kinds.define<ParticleMove>("ParticleMove").field("speed", &ParticleMove::speed);
}
