#pragma once
// The profile panel: the level, the stars toward the next level-up and the lifetime statistics,
// recomputed each time the panel is shown. It also holds the menu's picture widget and the
// logged-in player's social id. Row labels come from the statistics file (StatsXMLReader), values
// from the save data; a row without a label keeps what the panel had.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Texture.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Grid;
class Label;
class ScrollView;
} // namespace engine::ui
class GUIClickEventReceiver;

class ProfileManager : public engine::Component {
public:
    class StatsData {
    public:
        void SetDescription(std::string text) { statDescription = std::move(text); }
        const std::string& GetDescription() const { return statDescription; }
        void SetValue(std::string text) { value = std::move(text); }
        const std::string& GetValue() const { return value; }

    private:
        std::string statDescription;
        std::string value = "0";
    };
    // The two labels of one panel row.
    struct Statistics {
        engine::Handle<engine::ui::Label> statDescription;
        engine::Handle<engine::ui::Label> value;
    };

    static inline engine::Handle<ProfileManager> instance;

    engine::Handle<engine::ui::Texture> UserImage;
    // The logged-in player's social id; empty while nobody is logged in.
    std::string facebookId;

    engine::Handle<engine::ui::Label> currentLevel;
    // Two rows of five star sprites.
    engine::Handle<engine::ui::Grid> currentStarGrid;
    engine::Handle<engine::ui::Grid> BadgeGrid;
    engine::Handle<engine::ui::ScrollView> scrollView;
    engine::Handle<GUIClickEventReceiver> BackButton;
    std::vector<StatsData> statsData;
    std::vector<Statistics> statistics;

    void awake() override { instance = this; }
    void onEnable() override;
    void onDestroy() override {
        if (instance == this) instance.reset();
    }

    void updateStarsGrid(engine::ui::Grid* grid, int required, int earned);
    static void activateObject(engine::GameObject* obj, bool flag);

private:
    void fillValues();
    void fillRows();
};
