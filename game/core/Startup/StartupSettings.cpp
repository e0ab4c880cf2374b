/*
 * Holds one shared, changeable settings object, created on first use.
 */
#include "core/Startup/StartupSettings.h"

StartupSettings& StartupSettings::Get() {
    static StartupSettings settings;
    return settings;
}
