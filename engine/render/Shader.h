#pragma once
// Shader globals: values every material sees, keywords and the global level of detail.
#include <string_view>

#include "engine/render/Vector4.h"

namespace engine {

class Shader {
public:
    // Stable across runtimes (a hash of the name), so ids may be kept in statics.
    static int propertyToID(std::string_view name);

    static void setGlobalFloat(std::string_view name, float value) {
        setGlobalFloat(propertyToID(name), value);
    }
    static void setGlobalFloat(int id, float value);
    static float getGlobalFloat(std::string_view name) { return getGlobalFloat(propertyToID(name)); }
    static float getGlobalFloat(int id);
    static void setGlobalVector(std::string_view name, Vector4 value) {
        setGlobalVector(propertyToID(name), value);
    }
    static void setGlobalVector(int id, Vector4 value);
    static Vector4 getGlobalVector(std::string_view name) { return getGlobalVector(propertyToID(name)); }
    static Vector4 getGlobalVector(int id);

    static void enableKeyword(std::string_view keyword);
    static void disableKeyword(std::string_view keyword);
    static bool isKeywordEnabled(std::string_view keyword);

    static int globalMaximumLOD();
    static void setGlobalMaximumLOD(int lod);
};

} // namespace engine
