#pragma once
// Texture and particle effects of the scenery: a sprite-sheet animation, a scrolling texture and a
// drifting particle object. They run on the frame step only; the sheet and the scroll follow game
// time, the drift a fixed step per frame.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Template.h"

namespace engine {
class Material;
}

class TileAnimation : public engine::Component {
public:
    int colCount = 4;
    int rowCount = 4;
    int rowNumber = 0;
    int colNumber = 0;
    int totalCells = 4;
    int fps = 10;
    engine::Vector2 offset{};

    void awake() override;
    void update() override;
    void SetSpriteAnimation(int colCount, int rowCount, int rowNumber, int colNumber, int totalCells,
                            int fps);

    static void defineKind(engine::ComponentKinds& kinds);
};

class ScrollTexture : public engine::Component {
public:
    bool smoothTrans = false;
    float snapTime = 1;
    // Texture units per second.
    engine::Vector2 scrollDir{};
    float tempTime = 0;
    engine::Vector2 offsetvector{};

    void awake() override;
    void start() override;
    void update() override;

    static void defineKind(engine::ComponentKinds& kinds);
};

class ParticleMove : public engine::Component {
public:
    float speed = 0.1f;

    void update() override;

    static void defineKind(engine::ComponentKinds& kinds);
};

// The material a texture effect drives: its own renderer's, or none.
engine::Material* EffectMaterial(engine::Component& effect);
