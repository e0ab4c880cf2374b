#pragma once
// The free spin's 12 hours on the tamper-resistant clock. The last spin is saved as the clock's tick
// count; a saved spin later than now (the clock went back) is taken as now and saved, so the wait
// never exceeds 12 hours.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

class SpinWheelTimer : public engine::Component {
public:
    static inline engine::Handle<SpinWheelTimer> instance;
    static constexpr const char* PREV_SPIN_TIME = "PREV_SPIN_TIME";

    int FreeSpinDuration = 12;
    bool bIsFreeSpinAvail = false;
    std::string LastSpinTime;

    // Made on first use on an object of its own.
    static SpinWheelTimer& Instance();

    void onEnable() override;
    void onDestroy() override;

    // The wait left as h:mm:ss, "00:00:00" once a free spin waits; refreshes bIsFreeSpinAvail.
    std::string RemainingTime();
    void SetSpinTime();
    std::string GetLastSpinTime();
};
