#pragma once
// A gameplay tip on the loading screen, a random one every 3 s. The tips are shown as they stand:
// the loading screen comes before the dictionaries are read.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine::ui {
class Label;
}

class LoadingBar : public engine::Component {
public:
    engine::Handle<engine::ui::Label> label;
    std::vector<std::string> m_LoadingTips;

    static const std::vector<std::string>& Tips();

    void start() override;
    void onDisable() override;
    engine::Routine Loading();
};
