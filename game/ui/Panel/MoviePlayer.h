#pragma once
// The storyboard screen: loads the main scene behind a short picture story and lets the player on
// with a tap once the story has played.
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {
class AsyncOperation;
}
namespace engine::ui {
class Sprite;
}

class MoviePlayer : public engine::Component {
public:
    static constexpr const char* SceneName = "MainScene_UI_No_Turns";

    engine::Handle<engine::ui::Sprite> bg;
    engine::Handle<engine::ui::Sprite> loadingPanelNaan;
    engine::Handle<engine::ui::Sprite> nextButton;
    std::shared_ptr<engine::AsyncOperation> async;
    bool bStoryBoardFinished = false;

    void start() override;
    void update() override;
    engine::Routine StoryBoard(float seconds);
    engine::Routine TurnCoin();
    engine::Routine Leave();
};
