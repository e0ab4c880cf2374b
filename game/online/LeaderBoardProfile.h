#pragma once
// One leaderboard row: name, score, rank, picture, a background tinted by position, a medal for the
// first three and a frame for the player's own row.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {
class Texture2D;
}
namespace engine::ui {
class Label;
class Sprite;
class Texture;
} // namespace engine::ui
class FBUserData;

class LeaderBoardProfile : public engine::Component {
public:
    engine::Handle<engine::ui::Label> nameLabel, scoreLabel, rankLabel;
    engine::Handle<engine::ui::Texture> pic;
    engine::Handle<engine::ui::Sprite> baseImage;
    engine::Handle<engine::GameObject> highlightedImage;
    engine::Handle<engine::ui::Sprite> medalImage;
    std::vector<engine::Color> baseColorStlyes;
    std::vector<std::string> medalSpriteName;
    bool dontShowMedal = false;
    // The downloaded picture the row shows, kept alive with the row.
    std::shared_ptr<engine::Texture2D> shownPicture;

    void awake() override;

    void InitializeProfile(const FBUserData& data);
    // The minor's own row.
    void InitializeProfile();
    void SetStyle(int index);
    void EnableHighlightedImage();

private:
    bool styled_ = false;
    bool highlighted_ = false;
};
