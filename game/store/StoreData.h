#pragma once
// The store catalogue's holder in the main scene: the four single-use boosters, the costume prices
// and the boosters tab's display rows. Every read builds the rows anew from the shipped documents,
// so opening the store always shows what the documents and the save data say.
#include <array>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "runner/PowerUps/PowerUpData.h"
#include "store/CustomizationData.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
class ScrollView;
} // namespace ui
} // namespace engine

class StoreData : public engine::Component {
public:
    static constexpr int CUSTOMIZATION_COUNT = 24;
    static constexpr int POWERUP_COUNT = 4;
    // The booster rows, by position.
    enum Row { HeadStart = 0, MegaHeadStart = 1, ScoreBooster = 2, HoverBoard = 3 };

    // One booster's labels on the boosters tab, set in the scene.
    struct PowerUpDisplay {
        // Optional; its localiser, when it has one, is given the booster's name.
        engine::Handle<engine::ui::Label> Title;
        engine::Handle<engine::ui::Label> Price;
        // The owned count.
        engine::Handle<engine::ui::Label> Status;
        engine::Handle<engine::ui::Label> YouHave;
    };

    static inline engine::Handle<StoreData> instance;

    std::array<PowerUpData, POWERUP_COUNT> powerUpData{};
    // The costume prices in document order; the first entries double as the older characters' prices.
    std::array<CustomizationData, CUSTOMIZATION_COUNT> customizationData{};
    // One per booster row, same index.
    std::array<PowerUpDisplay, POWERUP_COUNT> powerUpDisplay{};
    // The store's coin balance, set in the scene.
    engine::Handle<engine::ui::Label> currentCoins;
    engine::Handle<engine::ui::ScrollView> clothesScrollView;
    engine::Handle<engine::ui::Label> clothesPriceLabel;

    void awake() override;
    void onEnable() override { UpdateDate(); }
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    // Re-reads both documents, reloads the cached coin balance and redraws the display rows.
    void UpdateDate();
    void ResetScrollView() {}
    void SetClothesScrollView() {}

private:
    void RefreshDisplay();
};
