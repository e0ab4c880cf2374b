#pragma once
// The store catalogue's holder in the main scene.
#include <array>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "store/CustomizationData.h"

namespace engine::ui {
class Label;
} // namespace engine::ui

class StoreData : public engine::Component {
public:
    static constexpr int CUSTOMIZATION_COUNT = 24;

    static inline engine::Handle<StoreData> instance;

    // The costume prices in document order; the first entries double as the older characters' prices.
    std::array<CustomizationData, CUSTOMIZATION_COUNT> customizationData{};
    // The store's coin balance, set in the scene.
    engine::Handle<engine::ui::Label> currentCoins;

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }
};
