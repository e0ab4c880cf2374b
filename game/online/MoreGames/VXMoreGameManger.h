#pragma once
// The cross-promotion's data side: the promoted games from the news feed ("MR_" entries), their
// banner and icon pictures (downloaded with the feed or shipped in the build), the featured game,
// the launch count for the automatic opening, and the screen made from the manager's template.
// One object for the process, made from the template "MoreGames/VXMoreGamesManger" on first use.
// Shipped pictures are decoded on the main thread when asked for; they are small and few.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/render/Camera.h"
#include "online/MoreGames/GameInfoSo.h"
#include "online/MoreGames/VXMoreGameConfig.h"
#include "services/EventList.h"
#include "services/NewsFeed/NewsFeed.h"

namespace VXMoreGames {

enum class MOREGAMES_ORIENTATION { LANDSCAPE = 0, POTRIATE = 1 };

class VXMoreGameManger : public engine::Component {
public:
    using NewsFeed = VXPlugins::NewsFeedPlugin::NewsFeed;

    static constexpr const char* TEMPLATE_RESOURCE = "MoreGames/VXMoreGamesManger";
    static constexpr const char* OBJECT_NAME = "VXMoreGamesManger";
    static constexpr const char* CONFIG_FILE = "MoreGames/MoreGameConfig.txt";
    static constexpr const char* CURRENT_MOREGAME_INDEX = "VX_MG_INDEX";
    static constexpr const char* MOREGAME_LAUNCH_COUNT = "VX_MG_LAUCH_CNT";
    static constexpr const char* BANNER_IMAGES_PATH = "MoreGames/banner_images/";
    static constexpr const char* ICON_IMAGES_PATH = "MoreGames/icon_images/";
    static constexpr const char* FEED_PREFIX = "MR_";

    static MOREGAMES_ORIENTATION m_MoreGamesOrientation;
    static EventList<> OnInitilise;
    static EventList<> OnMoreGameClose;

    // Set in the manager's template.
    std::shared_ptr<const engine::Template> m_objMoreGamesVPrefab;
    std::shared_ptr<const engine::Template> m_objMoreGamesHPrefab;

    engine::Handle<engine::GameObject> m_ObjMoreGames;
    engine::Handle<engine::Camera> m_ObjUICamera;
    std::shared_ptr<GameInfoSo> m_MoreGameInfo;
    VXMoreGameConfig m_MoreGameConfig;
    std::vector<NewsFeed> m_newsFeedList;
    int m_CurMoreGameIndex = 0;
    int m_MoreGameLaunchCnt = 0;
    int CurrentSelMoreGameIndex = 0;
    bool bInitMGIndexOnce = false;
    bool bInitMGLaucnCntOnce = false;
    bool bOnceOnLaunch = false;
    bool bIsMoreGamePopupOn = false;

    // The manager; the first call makes it from its template.
    static VXMoreGameManger* Instance();
    static void Initialize(MOREGAMES_ORIENTATION orientation);
    // The component kinds of the manager's template and its screens; idempotent.
    static void DefineKinds();
    // The manager's template from its text; nothing, with the reason in error, when it is refused.
    static std::optional<engine::Template> ReadTemplate(std::string_view text, std::string& error);

    void awake() override;
    void start() override;
    void onDestroy() override;

    bool bIsMoreGameInitilized();
    std::shared_ptr<engine::Texture2D> GetMoreGamePreviewImage();
    void ShowMoreGames();
    void ShowMoreGamesOnLaunch();
    void SetMoreGameShown(int index);
    void DestroyCanvas();
    void SetGUICamera(engine::Camera* camera) { m_ObjUICamera = camera; }
    bool IsBannerImageDownloaded(const StructGameInfo& game, const NewsFeed& feed) const;
    bool IsIconImageDownloaded(const StructGameInfo& game, const NewsFeed& feed) const;

    void ReadConfigFile();
    void GetNewsFeeds();
    void OnNewsFeedUpdateProcessComplete(const std::optional<std::vector<NewsFeed>>& list);
    void ReadNewsFeeds();
    std::shared_ptr<engine::Texture2D> GetBannerImage(const StructGameInfo& game, const NewsFeed& feed) const;
    std::shared_ptr<engine::Texture2D> GetIconImage(const StructGameInfo& game, const NewsFeed& feed) const;
    void Reinitialise();

    // Picture names from the feed become resource paths: only a plain file name is looked up.
    static bool IsPlainPictureName(const std::string& name);
    // Store links come from the feed: only web pages and store pages are opened.
    static bool IsOpenableStoreLink(const std::string& url);

private:
    int CurrentMoreGameIndex();
    void LoadLaunchCount();
    size_t GameCount() const { return m_MoreGameInfo ? m_MoreGameInfo->GameInfoList.size() : 0; }
    // Makes the screen object when there is none; false (logged) without a template.
    bool MakeScreen();
    void OpenScreen();

    static engine::Handle<VXMoreGameManger> instance_;
};

} // namespace VXMoreGames
