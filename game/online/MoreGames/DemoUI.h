#pragma once
// The package's sample screen: a button that wears the featured game's icon and opens the
// cross-promotion screen. Nothing in the game uses it.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "services/EventList.h"

namespace VXMoreGames {

class DemoUI : public engine::Component {
public:
    // Set in the scene.
    engine::Handle<engine::ui::Button> m_btnMoreGames;
    engine::Handle<engine::ui::RawImage> m_btnImage;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void OnInitilise();
    void OnMoreGameClose();
    void OnShowMoreGames();

private:
    void RefreshButtonPicture();
    EventList<>::Token initToken_ = 0, closeToken_ = 0;
};

} // namespace VXMoreGames
