#pragma once
// The maker's analytics events: a name, a sub-event, ten text parameters and three money fields,
// sent through the service layer's event record. Waking starts the maker's native analytics and the
// push registration, so one object lives per launch, made once the remote configuration has answered.
#include <string>

#include "engine/Component.h"

class VXAnalyticsManager : public engine::Component {
public:
    // The last obstacle the hero ran into, for the run-end and revive events.
    static inline std::string LastCollidedObstacleName;

    static constexpr const char* OBJECT_NAME = "VXAnalyticsManager";

    // Makes the launch's object unless one exists; it lives across scene loads.
    static void CreateOnce();

    void awake() override;

    static void SendEvent_LittleDuravek(const std::string& eventName, const std::string& subEvent,
                                        const std::string& param1, const std::string& param2,
                                        const std::string& param3, const std::string& param4,
                                        const std::string& param5, const std::string& param6,
                                        const std::string& param7, const std::string& param8,
                                        const std::string& param9, const std::string& param10,
                                        const std::string& currencyName, const std::string& currencyValue,
                                        const std::string& accountBalance);
};
