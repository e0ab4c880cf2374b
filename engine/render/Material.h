/*
 * Keeps one map per kind of value; setters create or overwrite an entry, while getters return a
 * default for a missing name and add nothing. A texture shares its slot with its offset and scale,
 * so the three can be set in any order. The main texture and colour shorthands go through the same
 * maps as the named calls. Copying a Material copies its maps, but both copies then point to the
 * same textures.
 */
#pragma once
// Material values by property name: floats, vectors, colours, textures with their scale and offset.
// Nothing is drawn; the values are what the game sets and reads back.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/Vector4.h"

namespace engine {

class Material {
public:
    explicit Material(std::string shaderName = "Standard", std::string name = {})
        : name_(std::move(name)), shaderName_(std::move(shaderName)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& shaderName() const { return shaderName_; }

    // The kinds are independent: a float and a vector may exist under the same name, and setting
    // one leaves the other alone.
    void setFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
    float getFloat(std::string_view property) const { return get(floats_, property, 0.0f); }
    void setVector(std::string_view property, Vector4 value) { vectors_[std::string(property)] = value; }
    Vector4 getVector(std::string_view property) const { return get(vectors_, property, Vector4{}); }
    void setColor(std::string_view property, Color value) { colors_[std::string(property)] = value; }
    // An unset colour reads as white, unlike floats and vectors, which read as zero.
    Color getColor(std::string_view property) const { return get(colors_, property, Color::white()); }
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
        // Just the pointer in the slot changes, so an offset or scale set earlier survives a
        // texture swap, even a swap to null.
        textures_[std::string(property)].texture = std::move(texture);
    }
    std::shared_ptr<Texture> getTexture(std::string_view property) const {
        auto it = textures_.find(property);
        return it == textures_.end() ? nullptr : it->second.texture;
    }
    void setTextureOffset(std::string_view property, Vector2 offset) {
        // Creates the slot when needed, with no texture and a scale of 1, 1.
        textures_[std::string(property)].offset = offset;
    }
    Vector2 getTextureOffset(std::string_view property) const {
        auto it = textures_.find(property);
        return it == textures_.end() ? Vector2{} : it->second.offset;
    }
    void setTextureScale(std::string_view property, Vector2 scale) {
        textures_[std::string(property)].scale = scale;
    }
    Vector2 getTextureScale(std::string_view property) const {
        auto it = textures_.find(property);
        // A missing slot reads as scale 1, 1, the same as a fresh TextureSlot, so callers can't
        // tell the two apart here.
        return it == textures_.end() ? Vector2{1, 1} : it->second.scale;
    }
    // True for a name in at least one map. A slot created by an offset or scale alone counts,
    // though getTexture still returns null for it.
    bool hasProperty(std::string_view property) const {
        return floats_.count(property) || vectors_.count(property) || colors_.count(property) ||
               textures_.count(property);
    }

    // The "_MainTex" and "_Color" shorthands.
    std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return getTextureOffset("_MainTex"); }
    void setMainTextureOffset(Vector2 o) { setTextureOffset("_MainTex", o); }
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }

private:
    // Returns by value, so the result stays good after the map changes.
    template <class Map, class T> static T get(const Map& map, std::string_view key, T fallback) {
        auto it = map.find(key);
        return it == map.end() ? fallback : it->second;
    }
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    std::string name_;
    std::string shaderName_;
    // The transparent comparator std::less<> lets find and count take a string_view directly; the
    // setters still build a std::string, because operator[] needs the key type.
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
};

} // namespace engine
