#pragma once
// What a renderer holds: enabled, world bounds, its material (shared, or its own copy once asked
// for) and light-map placement. Nothing is drawn.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Vector4.h"

namespace engine {

class Renderer : public Component {
public:
    // Bounds of the mesh in local space (a unit cube by default); world bounds follow the transform.
    Bounds localBounds() const { return localBounds_; }
    void setLocalBounds(Bounds b) { localBounds_ = b; }
    Bounds bounds() const;

    // The material shared with other renderers.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    void setSharedMaterial(std::shared_ptr<Material> m) { shared_ = std::move(m), own_ = false; }
    // This renderer's own material: the first call copies the shared one, so changes stay here.
    Material& material();
    void setMaterial(std::shared_ptr<Material> m) { shared_ = std::move(m), own_ = true; }

    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};

private:
    Bounds localBounds_{{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    std::shared_ptr<Material> shared_;
    bool own_ = false;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

} // namespace engine
