/*
 * Turns news feed entries into a list of promoted games and opens the screen that shows them.
 * Instance() makes the manager, start() reads the settings and asks for the feed, and the answer
 * passes through OnNewsFeedUpdateProcessComplete to ReadNewsFeeds, which ends by raising
 * OnInitilise. From then on m_MoreGameInfo and m_newsFeedList run in parallel: game i belongs to
 * entry i, and the picture code indexes both with one number. A picture that is not there yet
 * stays null and is asked for again by bIsMoreGameInitilized or Reinitialise. The featured index
 * and the launch count are kept between runs in engine::Prefs.
 */
#include "online/MoreGames/VXMoreGameManger.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "online/MoreGames/MoreGameScreen.h"
#include "services/NewsFeed/NewsFeedManager.h"
#include "services/PluginsManager.h"
#include "services/Utils/Debug.h"
#include "services/Utils/Util.h"

namespace VXMoreGames {

// POTRIATE holds until Initialize sets another value.
MOREGAMES_ORIENTATION VXMoreGameManger::m_MoreGamesOrientation = MOREGAMES_ORIENTATION::POTRIATE;
EventList<> VXMoreGameManger::OnInitilise;
EventList<> VXMoreGameManger::OnMoreGameClose;
// Filled by awake and emptied by onDestroy; Instance only reads it.
engine::Handle<VXMoreGameManger> VXMoreGameManger::instance_;

namespace {

const std::string Tag = "VXMoreGameManger";

void Log(const std::string& text) {
    Debug::Log(Tag + text);
}

std::string ColorText(engine::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // The cast is needed because std::tolower is undefined for negative char values, which
    // non-ASCII bytes can be.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// A picture shipped in the build under folder; the name may leave out ".png" or ".jpg".
std::shared_ptr<engine::Texture2D> LoadShippedPicture(const std::string& folder, const std::string& name) {
    // The name is tried as given first: "logo" is looked up as "logo", "logo.png", then
    // "logo.jpg". A file that cannot be read or decoded does not end the search.
    for (const char* ext : {"", ".png", ".jpg"}) {
        const auto path = engine::Resources::resolvePath(folder + name + ext);
        if (!path) continue;
        const auto bytes = engine::readFile(*path);
        if (!bytes) continue;
        auto texture = Util::GetTexture(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), false, true);
        if (texture) return texture;
    }
    return nullptr;
}

// Tries the same names as LoadShippedPicture but only resolves the path, so true does not promise
// that the file decodes.
bool ShippedPictureExists(const std::string& folder, const std::string& name) {
    for (const char* ext : {"", ".png", ".jpg"})
        if (engine::Resources::resolvePath(folder + name + ext)) return true;
    return false;
}

// The picture name is appended straight to folder, so folder has to end in a slash, as both path
// constants do.
struct PictureKind {
    const char* label;  // "Banner" or "Icon"
    const char* folder; // BANNER_IMAGES_PATH or ICON_IMAGES_PATH
};

} // namespace

// An empty name is refused, and so is any name with two dots in a row. Slashes and backslashes
// fall outside the accepted set, so "icon_1.png" passes and "a/icon.png" does not.
bool VXMoreGameManger::IsPlainPictureName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.' || c == '-';
    });
}

// The scheme is matched in any letter case; an empty link or any other scheme gives false.
bool VXMoreGameManger::IsOpenableStoreLink(const std::string& url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
           StartsWithNoCase(url, "market:");
}

// The kinds must be defined before Template::fromJson meets their names, hence DefineKinds comes
// first. Parse failures and exceptions both end as nullopt, so callers need no try block of their
// own.
std::optional<engine::Template> VXMoreGameManger::ReadTemplate(std::string_view text, std::string& error) {
    DefineKinds();
    try {
        const auto tree = engine::parseJson<engine::TemplateJson>(text, &error);
        if (tree.is_discarded()) return std::nullopt;
        return engine::Template::fromJson(tree);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

VXMoreGameManger* VXMoreGameManger::Instance() {
    if (instance_) return instance_.get();
    engine::GameObject* object = nullptr;
    // Stays as the logged reason when the resource has no text, since ReadTemplate is then not
    // called.
    std::string error = "missing";
    if (const auto text = engine::Resources::loadText(TEMPLATE_RESOURCE))
        if (const auto read = ReadTemplate(*text, error))
            object = &engine::instantiate(*read, nullptr, false);
    if (!object || !object->getComponent<VXMoreGameManger>()) {
        // Without its template the manager still reads the games; it only has no screen to open.
        Log(": Error - template " + std::string(TEMPLATE_RESOURCE) + " refused: " + error);
        // An object made from a template without the manager component would otherwise be left
        // behind beside the bare replacement.
        if (object) object->destroy();
        object = &engine::GameObject::create();
        object->addComponent<VXMoreGameManger>();
    }
    object->setName(OBJECT_NAME);
    return object->getComponent<VXMoreGameManger>();
}

void VXMoreGameManger::Initialize(MOREGAMES_ORIENTATION orientation) {
    // Makes sure the manager exists; the orientation itself is static and is read when MakeScreen
    // next builds a screen, so a screen already made keeps its layout.
    Instance();
    m_MoreGamesOrientation = orientation;
}

void VXMoreGameManger::awake() {
    gameObject().dontDestroyOnLoad();
    instance_ = this;
}

void VXMoreGameManger::onDestroy() {
    // The comparison keeps a manager that has already been replaced from clearing the handle of
    // its successor.
    if (instance_.get() == this) instance_.reset();
}

void VXMoreGameManger::start() {
    ReadConfigFile();
    GetNewsFeeds();
}

void VXMoreGameManger::ReadConfigFile() {
    const auto text = PluginsManager::GetFileData(CONFIG_FILE);
    // No file is not an error: the settings held, at first the defaults, stay in force.
    if (!text) return;
    std::string error;
    if (auto config = VXMoreGameConfig::FromJson(*text, error))
        m_MoreGameConfig = *config;
    else
        Log(": Error - " + std::string(CONFIG_FILE) + " refused, keeping the settings held: " + error);
}

void VXMoreGameManger::GetNewsFeeds() {
    // The callback holds a handle, not a bare this, because the answer may come after the manager
    // is destroyed; the handle then tests false and the answer is dropped.
    engine::Handle<VXMoreGameManger> self(this);
    VXPlugins::NewsFeedPlugin::NewsFeedManager::GetUpdatedNewsFeedList(
        [self](const std::optional<std::vector<NewsFeed>>& list) {
            if (self) self->OnNewsFeedUpdateProcessComplete(list);
        });
}

void VXMoreGameManger::OnNewsFeedUpdateProcessComplete(const std::optional<std::vector<NewsFeed>>& list) {
    // A missing or empty answer leaves the games already held untouched. A list with entries but
    // none carrying the prefix does replace them, with no games at all.
    if (!list || list->empty()) return;
    m_newsFeedList.clear();
    for (const NewsFeed& feed : *list) {
        // rfind from position 0 can only match at the start, so this is a prefix test.
        if (feed.feedName.rfind(FEED_PREFIX, 0) != 0) continue;
        Debug::Log(">>>>>>>>> VXMoreGameManager NewsFeed feedName >>" + feed.feedName);
        m_newsFeedList.push_back(feed);
    }
    ReadNewsFeeds();
}

void VXMoreGameManger::ReadNewsFeeds() {
    // A new object rather than a cleared one, so anyone still holding the earlier list keeps it
    // whole.
    m_MoreGameInfo = std::make_shared<GameInfoSo>();
    std::vector<NewsFeed> kept;
    for (const NewsFeed& feed : m_newsFeedList) {
        std::string error;
        auto game = StructGameInfo::FromJson(feed.callOfAction, error);
        if (!game) {
            // Dropped with its entry, so the games and the entries stay aligned by position.
            Log(": Error - callOfAction of " + feed.feedName + " is not a game, entry dropped: " + error);
            continue;
        }
        // Index is the feed's own position and may differ from the game's place in GameInfoList,
        // which is what the other methods index by.
        game->Index = feed.position;
        // May be null here: an override picture not downloaded yet is only requested by this call.
        game->m_Image = GetBannerImage(*game, feed);
        game->m_Icon = GetIconImage(*game, feed);
        Log(": Game " + game->m_GameName + ", Index " + std::to_string(game->Index) +
            ", bOverrideBannerImage " + (game->m_bOverrideBannerImage ? "True" : "False") +
            ", bOverrideIconImage " + (game->m_bOverrideIconImage ? "True" : "False") + ", BannerImageName " +
            game->m_BannerImageName + ", IconImageName " + game->m_IconImageName + ", bShowAd " +
            (game->m_bShowAd ? "True" : "False") + ", StoreLink " + game->m_GooglePlayStoreLink +
            ", DownloadBtnColor " + ColorText(game->m_DownloadBtnColor) + ", DownloadBtnTxtColor " +
            ColorText(game->m_DownloadBtnTxtColor) + ", ArrowColor " + ColorText(game->m_ArrowColor) +
            ", DotSelectedColor " + ColorText(game->m_DotSelectedColor) + ", DotUnSelectedColor " +
            ColorText(game->m_DotUnSelectedColor) + ", CloseBtnColor " + ColorText(game->m_CloseBtnColor));
        // The two pushes belong together. Of three entries with the second refused, both lists end
        // with two, and place 1 is the third entry in each.
        m_MoreGameInfo->GameInfoList.push_back(std::move(*game));
        kept.push_back(feed);
    }
    m_newsFeedList = std::move(kept);
    // Reads the settings once more a second later; a missing or refused file then changes nothing.
    invoke(
        "ReadConfigFile", [this] { ReadConfigFile(); }, 1.0f);
    OnInitilise.Invoke();
}

namespace {

// Finds one picture from one of two sources. With the override on, only the feed's picture counts
// and the shipped one is not used as a substitute; with it off, only the shipped one is looked up.
// Null means not available now.
std::shared_ptr<engine::Texture2D> GetPicture(const PictureKind& kind, bool overridden,
                                              const std::string& name, const VXMoreGameManger::NewsFeed& feed,
                                              bool downloaded, const std::string& url, bool banner) {
    if (overridden) {
        if (downloaded) return banner ? feed.GetBannerImage(false, true) : feed.GetPreviewImage(false, true);
        if (url.empty()) {
            Log(std::string(": Override image is ON but ") + (banner ? "banner" : "icon") +
                " image is not uploaded for " + feed.feedName);
        } else {
            // Only requests the download; this call still returns null, and a later call picks the
            // picture up once the feed reports it downloaded.
            feed.DownloadImages();
            Log(std::string(": Downloading ") + kind.label + " image for " + feed.feedName);
        }
        return nullptr;
    }
    // A game without a picture name is not logged as an error, unlike a refused or missing file.
    if (name.empty()) return nullptr;
    if (!VXMoreGameManger::IsPlainPictureName(name)) {
        Log(std::string(": Error - ") + kind.label + " image name refused (only a plain file name) for " +
            feed.feedName);
        return nullptr;
    }
    auto picture = LoadShippedPicture(kind.folder, name);
    if (!picture)
        Log(std::string(": Error - ") + kind.label + " image is not present in Resource folder for " +
            feed.feedName);
    return picture;
}

} // namespace

std::shared_ptr<engine::Texture2D> VXMoreGameManger::GetBannerImage(const StructGameInfo& game,
                                                                    const NewsFeed& feed) const {
    // The feed is asked about its download only when the override is on, as GetPicture ignores the
    // flag otherwise.
    const bool downloaded = game.m_bOverrideBannerImage && feed.IsBannerImageDownloaded();
    return GetPicture({"Banner", BANNER_IMAGES_PATH}, game.m_bOverrideBannerImage, game.m_BannerImageName,
                      feed, downloaded, feed.urlBanner, true);
}

std::shared_ptr<engine::Texture2D> VXMoreGameManger::GetIconImage(const StructGameInfo& game,
                                                                  const NewsFeed& feed) const {
    const bool downloaded = game.m_bOverrideIconImage && feed.IsPreviewImageDownloaded();
    return GetPicture({"Icon", ICON_IMAGES_PATH}, game.m_bOverrideIconImage, game.m_IconImageName, feed,
                      downloaded, feed.urlPreview, false);
}

// Not a pure query: with the override on and no picture yet, it also requests the download.
// Shipped pictures are only looked for, not decoded.
bool VXMoreGameManger::IsBannerImageDownloaded(const StructGameInfo& game, const NewsFeed& feed) const {
    if (game.m_bOverrideBannerImage) {
        if (feed.IsBannerImageDownloaded()) return true;
        feed.DownloadImages();
        return false;
    }
    return IsPlainPictureName(game.m_BannerImageName) &&
           ShippedPictureExists(BANNER_IMAGES_PATH, game.m_BannerImageName);
}

bool VXMoreGameManger::IsIconImageDownloaded(const StructGameInfo& game, const NewsFeed& feed) const {
    if (game.m_bOverrideIconImage) {
        if (feed.IsPreviewImageDownloaded()) return true;
        feed.DownloadImages();
        return false;
    }
    return IsPlainPictureName(game.m_IconImageName) &&
           ShippedPictureExists(ICON_IMAGES_PATH, game.m_IconImageName);
}

// True only when every game has both pictures. It fills gaps as it goes and stops at the first one
// it cannot fill, so later games are not tried in that call. Calling it repeatedly is how finished
// downloads reach the games.
bool VXMoreGameManger::bIsMoreGameInitilized() {
    if (GameCount() == 0) return false;
    auto& games = m_MoreGameInfo->GameInfoList;
    for (size_t i = 0; i < games.size(); ++i) {
        StructGameInfo& game = games[i];
        const NewsFeed& feed = m_newsFeedList[i];
        if (!game.m_Image) game.m_Image = GetBannerImage(game, feed);
        if (!game.m_Image) {
            Log(": Error - Does not found Banner Image for " + feed.feedName);
            return false;
        }
        if (!game.m_Icon) game.m_Icon = GetIconImage(game, feed);
        if (!game.m_Icon) {
            Log(": Error - Does not found Icon Image for " + feed.feedName);
            return false;
        }
    }
    Log(": Newsfeed images are downloaded.....!");
    return true;
}

// Reads the stored index once, then serves it from memory. A value outside the list counts as 0:
// with 3 games, a stored 3 features game 0.
int VXMoreGameManger::CurrentMoreGameIndex() {
    if (!bInitMGIndexOnce) {
        m_CurMoreGameIndex = engine::Prefs::getInt(CURRENT_MOREGAME_INDEX, 0);
        bInitMGIndexOnce = true;
    }
    return m_CurMoreGameIndex >= 0 && static_cast<size_t>(m_CurMoreGameIndex) < GameCount()
               ? m_CurMoreGameIndex
               : 0;
}

// Also picks the game: CurrentSelMoreGameIndex set here is the one OpenScreen shows, so the icon
// and the opened page agree. The icon returned may be null while its download is pending.
std::shared_ptr<engine::Texture2D> VXMoreGameManger::GetMoreGamePreviewImage() {
    const size_t count = GameCount();
    if (count == 0) return nullptr;
    if (m_MoreGameConfig.m_ThumbnailLogic == MOREGAMES_THUMBNAIL_LOGIC::STATIC)
        CurrentSelMoreGameIndex = CurrentMoreGameIndex();
    else
        CurrentSelMoreGameIndex = engine::Random::range(0, static_cast<int>(count));
    return m_MoreGameInfo->GameInfoList[CurrentSelMoreGameIndex].m_Icon;
}

void VXMoreGameManger::SetMoreGameShown(int index) {
    if (m_MoreGameConfig.m_ThumbnailLogic != MOREGAMES_THUMBNAIL_LOGIC::STATIC) return;
    // The stored index only grows: read it before moving it on.
    CurrentMoreGameIndex();
    // With 5 games, a held 1 and a shown index of 3, this gives 4, the next game to feature.
    m_CurMoreGameIndex = std::max(m_CurMoreGameIndex, index) + 1;
    const int count = static_cast<int>(GameCount());
    // The cap is count, one past the last game. After the last of 3 games 3 is stored, which reads
    // as game 0 now but as the new fourth game once the feed grows.
    if (count > 0 && m_CurMoreGameIndex >= count) m_CurMoreGameIndex = count;
    engine::Prefs::setInt(CURRENT_MOREGAME_INDEX, m_CurMoreGameIndex);
}

bool VXMoreGameManger::MakeScreen() {
    if (m_ObjMoreGames) return true;
    // The template follows the orientation at this moment. It may be null or empty when the
    // manager was made without its template.
    const auto& prefab = m_MoreGamesOrientation == MOREGAMES_ORIENTATION::POTRIATE ? m_objMoreGamesVPrefab
                                                                                   : m_objMoreGamesHPrefab;
    if (!prefab || prefab->empty()) {
        Log(": Error - no screen template for this orientation, the screen is not opened");
        return false;
    }
    engine::GameObject& screen = engine::instantiate(*prefab, nullptr, false);
    screen.setName(prefab->name());
    m_ObjMoreGames = &screen;
    return true;
}

// Fills only missing pictures, chiefly the banners that DestroyCanvas let go.
void VXMoreGameManger::Reinitialise() {
    if (!m_MoreGameInfo) return;
    auto& games = m_MoreGameInfo->GameInfoList;
    for (size_t i = 0; i < games.size(); ++i) {
        if (!games[i].m_Image) games[i].m_Image = GetBannerImage(games[i], m_newsFeedList[i]);
        if (!games[i].m_Icon) games[i].m_Icon = GetIconImage(games[i], m_newsFeedList[i]);
    }
}

// Needs m_ObjMoreGames, so callers run MakeScreen first or have found a screen already there.
void VXMoreGameManger::OpenScreen() {
    bIsMoreGamePopupOn = true;
    m_ObjMoreGames->setActive(true);
    if (auto* screen = m_ObjMoreGames->getComponentInChildren<MoreGameScreen>(true))
        screen->ShowMoreGames(CurrentSelMoreGameIndex);
    else
        Log(": Error - the screen template has no MoreGameScreen");
    SetMoreGameShown(CurrentSelMoreGameIndex);
}

// Reuses an existing screen; only a newly made one has its pictures filled in again first.
void VXMoreGameManger::ShowMoreGames() {
    if (m_ObjUICamera) m_ObjUICamera->gameObject().setActive(false);
    if (!m_ObjMoreGames) {
        if (!MakeScreen()) {
            // Nothing opened: the menu must stay usable.
            if (m_ObjUICamera) m_ObjUICamera->gameObject().setActive(true);
            return;
        }
        Reinitialise();
    }
    OpenScreen();
}

// The flag keeps a second call from overwriting the count in memory with the stored one.
void VXMoreGameManger::LoadLaunchCount() {
    if (bInitMGLaucnCntOnce) return;
    m_MoreGameLaunchCnt = engine::Prefs::getInt(MOREGAME_LAUNCH_COUNT, 0);
    bInitMGLaucnCntOnce = true;
}

// Counts one launch per manager object, however often it is called.
void VXMoreGameManger::ShowMoreGamesOnLaunch() {
    if (bOnceOnLaunch) return;
    bOnceOnLaunch = true;
    LoadLaunchCount();
    ++m_MoreGameLaunchCnt;
    engine::Prefs::setInt(MOREGAME_LAUNCH_COUNT, m_MoreGameLaunchCnt);
    Log(": LaunchCnt :" + std::to_string(m_MoreGameLaunchCnt));
    Log(": m_MoreGameConfig.m_MoreGameOnLaunchSessionCnt : " +
        std::to_string(m_MoreGameConfig.m_MoreGameOnLaunchSessionCnt));
    const int every = m_MoreGameConfig.m_MoreGameOnLaunchSessionCnt;
    // With a setting of 3, launches 1 and 2 stop here; the third resets the count to 0 and opens
    // the screen. A setting of 0 still counts but does not open.
    if (every == 0 || m_MoreGameLaunchCnt < every) return;
    m_MoreGameLaunchCnt = 0;
    engine::Prefs::setInt(MOREGAME_LAUNCH_COUNT, 0);
    if (!MakeScreen()) return;
    // Switched off only after MakeScreen succeeded, so a failure leaves the menu camera as it was.
    if (m_ObjUICamera) m_ObjUICamera->gameObject().setActive(false);
    OpenScreen();
}

// Lets go of the banners but keeps the icons, which GetMoreGamePreviewImage still hands out. The
// emptied handle makes the next opening build a new screen.
void VXMoreGameManger::DestroyCanvas() {
    if (m_MoreGameInfo)
        for (StructGameInfo& game : m_MoreGameInfo->GameInfoList) game.m_Image.reset();
    if (m_ObjMoreGames) m_ObjMoreGames->destroy();
    m_ObjMoreGames.reset();
}

} // namespace VXMoreGames
