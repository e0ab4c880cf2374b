/*
 * Serves both ages from a per-runtime cache in front of the preference store, with -1 meaning not
 * read yet. The setters update cache and store together, and IsMinor compares the two ages after
 * resolving a legal age of -1.
 */
#include "ads/AgeGate/AgeGateManager.h"

#include <climits>

#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "services/Network/NetworkUtil.h"
#include "services/PluginsManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"
#include "services/Utils/VXFormat.h"

namespace AgeGate {

namespace {

struct AgeCache : engine::RuntimeModule {
    explicit AgeCache(engine::Runtime&) {}
    float age = -1;
    float legalAge = -1;
};
AgeCache& cache() {
    return engine::Runtime::current().module<AgeCache>();
}

} // namespace

float AgeGateManager::Age() {
    AgeCache& c = cache();
    // While no age is stored the cache stays at -1, so each call checks the store again.
    if (c.age == -1 && engine::Prefs::hasKey(USER_AGE_KEY)) c.age = engine::Prefs::getFloat(USER_AGE_KEY, -1);
    return c.age;
}

void AgeGateManager::Age(float value) {
    cache().age = value;
    engine::Prefs::setFloat(USER_AGE_KEY, value);
}

float AgeGateManager::LegalAge() {
    AgeCache& c = cache();
    // The default is cached but not written to the store.
    if (c.legalAge == -1) c.legalAge = engine::Prefs::getFloat(LEGAL_AGE_KEY, DEFAULT_LEGAL_AGE);
    return c.legalAge;
}

void AgeGateManager::LegalAge(float value) {
    cache().legalAge = value;
    engine::Prefs::setFloat(LEGAL_AGE_KEY, value);
}

// Leaves legalAge untouched whenever it returns false. INT_MIN serves as the mark of a failed
// conversion, so that number itself is refused too.
bool AgeGateManager::TryReadRemoteLegalAge(int& legalAge) {
    if (!NetworkUtil::IsNetworkAvailable()) return false;
    const auto text = PluginsManager::GetVariableValue(REMOTE_LEGAL_AGE_KEY);
    if (!text || text->empty()) return false;
    const int value = Util::ConvertStringTo<int>(*text, INT_MIN);
    if (value == INT_MIN) return false;
    legalAge = value;
    return true;
}

bool AgeGateManager::IsMinor() {
    Debug::Log("Age: " + VXFormat::ToText(Age()) + ", LegalAge: " + VXFormat::ToText(LegalAge()));
    // Only a stored -1 gets here: the default of 13, or the remote value when online.
    if (LegalAge() == -1) {
        // Sets only the cache, so the default is not saved; a remote value goes through the setter
        // and is.
        cache().legalAge = DEFAULT_LEGAL_AGE;
        int remote = 0;
        if (TryReadRemoteLegalAge(remote)) LegalAge(static_cast<float>(remote));
    }
    return Age() < LegalAge();
}

} // namespace AgeGate
