#pragma once
// One page of the cross-promotion screen: the game's banner and a download button in its colours;
// the banner and the button open the game's store page.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "online/MoreGames/StructGameInfo.h"

namespace VXMoreGames {

class MoreGameUIItem : public engine::Component {
public:
    // Set in the page template.
    engine::Handle<engine::ui::RawImage> _image;
    engine::Handle<engine::ui::Button> _openURLBtn;
    engine::Handle<engine::ui::Button> _downloadBtn;

    StructGameInfo m_GameInfo;

    void start() override;

    void Init(const StructGameInfo& game, engine::ui::RectTransform* viewPort);
    void SetData(engine::ui::RectTransform* viewPort);
    void OnOpenURLClick();
};

} // namespace VXMoreGames
