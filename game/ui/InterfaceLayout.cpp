/*
 * Builds the game's interface from a JSON layout: Load reads the text, Build parses it and
 * instantiates the tree, and DefineKinds registers beforehand, once, the component kinds a layout
 * may name. The bulk of the code is that registration, which ties the keys of a component to C++
 * members or setters. A custom key works in two stages: its function checks the JSON and returns a
 * second function, which later writes the checked value into a component of a TemplateCopy. Bad
 * values are reported by throwing TemplateError, which Build turns into an error text and a null
 * result.
 */
#include "ui/InterfaceLayout.h"

#include <initializer_list>
#include <optional>
#include <vector>

#include "ads/Legal/LegalAgreementManager.h"
#include "ads/Legal/PopUp_Eula.h"
#include "core/Narrative/PlayerDummy.h"
#include "core/Utils/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIRoot.h"
#include "online/GPGSPanel.h"
#include "online/LeaderBoardKinds.h"
#include "online/SocailTabEventListener.h"
#include "online/WWWRequest.h"
#include "online/WeeklyChallengeLists.h"
#include "online/WeeklyChallengeTabEventListener.h"
#include "progression/BannerDisplay.h"
#include "progression/CharacterTokenNotification.h"
#include "progression/DailyChallengePanel.h"
#include "progression/DailyChallengeReward.h"
#include "progression/DiwaliRewardsPanel.h"
#include "progression/FreePowerUpPopUp.h"
#include "progression/LevelUpPanel.h"
#include "progression/LevelUpPopup.h"
#include "progression/MissionCompletePanel.h"
#include "progression/MysteryBox.h"
#include "progression/MysteryBoxRewardPanel.h"
#include "progression/MysteryBoxTimer.h"
#include "progression/PopUpMysteryBoxTimer.h"
#include "progression/ProfileManager.h"
#include "progression/RewardPopup.h"
#include "progression/StatsXMLReader.h"
#include "runner/LapPercentage.h"
#include "store/FreeCoins.h"
#include "store/FullyUpgradePopUp.h"
#include "store/UpgradeData.h"
#include "store/UpgradeLevelUI.h"
#include "store/WardrobeScene.h"
#include "ui/CoinGUICollection.h"
#include "ui/GUIClickEventReceiver.h"
#include "ui/GUIManager.h"
#include "ui/HUDPanel.h"
#include "ui/InGameRightPanel.h"
#include "ui/InterfaceLayoutStore.h"
#include "ui/Localization/Fix3dTextCS.h"
#include "ui/Panel/CoinsRollingAnimation.h"
#include "ui/Panel/EndGamePanel.h"
#include "ui/Panel/MainMenuPopUp.h"
#include "ui/Panel/PausePanel.h"
#include "ui/Panel/ScoreAnimation.h"
#include "ui/Panel/TopLeftPanel.h"
#include "ui/Panel/TotalCoinsAnim.h"
#include "ui/TemplateRefs.h"

using engine::TemplateCopy;
using engine::TemplateJson;

namespace {

using ui::refs::componentAt;
using ui::refs::componentRef;
using ui::refs::componentRefList;
using ui::refs::lookUp;
using ui::refs::objectRef;
using ui::refs::objectRefList;

// Reads a two-number array. w and h are written only after the whole value has passed the check,
// so a refused value leaves them as they were. [120, 40] gives w = 120 and h = 40, while [120],
// [120, 40, 1] and [120.5, 40] throw.
void readSize(const TemplateJson& j, int& w, int& h) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
        throw engine::TemplateError("expected two whole numbers [width, height]");
    w = j[0].get<int>();
    h = j[1].get<int>();
}

// Adds the "size" key to a kind whose component has setSize with two whole numbers. Labels,
// sprites and textures share it, so the format and its error text are the same for the three of
// them.
template <class W> void widgetSize(engine::ComponentKindBuilder<W>& kind) {
    kind.custom("size", [](const TemplateJson& j) {
        int w = 0, h = 0;
        readSize(j, w, h);
        // The closure holds plain copies of w and h, since the locals are gone by the time it
        // runs. The JSON is not read again when further copies are sized.
        return std::function<void(W&, const TemplateCopy&)>(
            [w, h](W& widget, const TemplateCopy&) { widget.setSize(w, h); });
    });
}

// A row's paths, one per member, read from an object of keys.
template <class Row> struct RowField {
    // Compared with the JSON key as text and kept as a bare pointer, so the string must outlive
    // the field; the row tables below pass string literals.
    const char* key;
    // Called for each path of a row and each copy being filled; it resolves the path inside that
    // copy and stores the result in the row.
    std::function<void(Row&, const TemplateCopy&, const std::string& path)> set;
};

// Turns a JSON list into a setter that fills a vector of rows in the owner. The first stage checks
// the shape and replaces each key by its index in fields, so an unknown name is refused while the
// layout is read; the second stage resolves the paths against the copy being filled. With the
// activeRow table, the row {"title": "a/b", "Icon": "c"} becomes the pairs (0, "a/b") and (2,
// "c"), and description and BaseIcon keep their default value.
template <class Row, class Owner>
std::function<void(Owner&, const TemplateCopy&)>
readRows(const TemplateJson& j, const std::vector<RowField<Row>>& fields, std::vector<Row> Owner::*member,
         const std::string& listKey) {
    if (!j.is_array()) throw engine::TemplateError("expected a list of rows");
    std::vector<std::vector<std::pair<size_t, std::string>>> rows;
    for (const TemplateJson& row : j) {
        if (!row.is_object()) throw engine::TemplateError("a row is an object of paths");
        std::vector<std::pair<size_t, std::string>> paths;
        for (const auto& [key, value] : row.items()) {
            // fields.size() stands for not found, since real indexes end one below it: with four
            // fields, an index still at 4 after the search means that the key matched none of
            // them.
            size_t index = fields.size();
            for (size_t f = 0; f < fields.size(); ++f)
                if (key == fields[f].key) index = f;
            if (index == fields.size()) throw engine::TemplateError("unknown row member \"" + key + "\"");
            if (!value.is_string()) throw engine::TemplateError(key + ": expected a path");
            // Only the text of the path can be kept at this stage; the objects it leads to belong
            // to a copy, which is handed in later.
            paths.emplace_back(index, value.template get<std::string>());
        }
        rows.push_back(std::move(paths));
    }
    // The rows, the fields and the member pointer are captured by value, so the setter can outlive
    // both the JSON and the caller's table, and can run for several copies.
    return [rows, fields, member, listKey](Owner& owner, const TemplateCopy& copy) {
        auto& list = owner.*member;
        // assign replaces the whole list, so rows already in the owner are dropped and not added
        // to. Row{} gives the members that the JSON does not name their default value, and an
        // empty JSON list leaves an empty vector.
        list.assign(rows.size(), Row{});
        for (size_t r = 0; r < rows.size(); ++r)
            for (const auto& [index, path] : rows[r]) fields[index].set(list[r], copy, path);
    };
}

// Makes a field whose path is looked up as a component of type W. W is deduced from the member
// pointer, so the lookup follows the member's declared type without being told it a second time.
// The key travels along because componentAt takes it next to the path.
template <class Row, class W> RowField<Row> rowRef(const char* key, engine::Handle<W> Row::*member) {
    return {key, [member, key](Row& row, const TemplateCopy& copy, const std::string& path) {
                row.*member = componentAt<W>(copy, path, key);
            }};
}

template <class Row>
RowField<Row> rowObjectRef(const char* key, engine::Handle<engine::GameObject> Row::*member) {
    // lookUp stands in for componentAt here because the member holds a handle to a GameObject,
    // which is not a component.
    return {key, [member, key](Row& row, const TemplateCopy& copy, const std::string& path) {
                row.*member = lookUp(copy, path, key);
            }};
}

// [r, g, b, a], each 0 to 1.
template <class C>
void colour(engine::ComponentKindBuilder<C>& kind, const std::string& key, engine::Color C::*member) {
    // All four parts must be there, alpha included: [1, 0.5, 0, 1] passes, while [1, 0.5, 0]
    // throws. Whole and decimal numbers are both taken. Keeping to the range is up to the layout,
    // since this code tests the count and the type.
    kind.custom(key, [member](const TemplateJson& j) {
        if (!j.is_array() || j.size() != 4) throw engine::TemplateError("expected a colour [r, g, b, a]");
        float v[4] = {};
        for (size_t i = 0; i < 4; ++i) {
            if (!j[i].is_number()) throw engine::TemplateError("expected a colour [r, g, b, a]");
            v[i] = j[i].template get<float>();
        }
        const engine::Color c(v[0], v[1], v[2], v[3]);
        return std::function<void(C&, const TemplateCopy&)>(
            [member, c](C& owner, const TemplateCopy&) { owner.*member = c; });
    });
}

// Registers the plain engine widgets. setter is used where a value has to go through one of the
// widget's own methods, and field where a public member can be written directly. A kind with
// neither, such as Button or Slider, just gets its name here and is given no keys.
void defineWidgets(engine::ComponentKinds& kinds) {
    kinds.define<engine::ui::UIRoot>("UIRoot");
    kinds.define<engine::ui::Panel>("Panel").setter<int>(
        "depth", [](engine::ui::Panel& p, const int& d) { p.setDepth(d); });
    // The builder is kept in a variable because widgetSize takes it by reference, to add the size
    // key after the chained setters.
    auto label = kinds.define<engine::ui::Label>("Label");
    label.setter<std::string>("text", [](engine::ui::Label& l, const std::string& t) { l.setText(t); })
        .setter<int>("fontSize", [](engine::ui::Label& l, const int& s) { l.setFontSize(s); });
    widgetSize(label);
    auto sprite = kinds.define<engine::ui::Sprite>("Sprite");
    sprite.setter<std::string>("atlas", [](engine::ui::Sprite& s, const std::string& a) { s.setAtlas(a); })
        .setter<std::string>("sprite",
                             [](engine::ui::Sprite& s, const std::string& n) { s.setSpriteName(n); })
        .setter<bool>("enabled", [](engine::ui::Sprite& s, const bool& on) { s.setEnabled(on); })
        .setter<float>("fillAmount", [](engine::ui::Sprite& s, const float& f) { s.setFillAmount(f); });
    widgetSize(sprite);
    kinds.define<engine::ui::Button>("Button");
    kinds.define<engine::ui::Toggle>("Toggle");
    kinds.define<engine::ui::ProgressBar>("ProgressBar");
    kinds.define<engine::ui::Slider>("Slider");
    kinds.define<engine::ui::Grid>("Grid")
        .setter<int>("maxPerLine", [](engine::ui::Grid& g, const int& n) { g.setMaxPerLine(n); })
        .custom("cellSize", [](const TemplateJson& j) {
            // The grid shares readSize with the widgets, so its cells are given in whole numbers
            // too, although setCellSize takes floats.
            int w = 0, h = 0;
            readSize(j, w, h);
            return std::function<void(engine::ui::Grid&, const TemplateCopy&)>(
                [w, h](engine::ui::Grid& g, const TemplateCopy&) {
                    g.setCellSize(static_cast<float>(w), static_cast<float>(h));
                });
        });
    kinds.define<engine::ui::TweenScale>("TweenScale")
        .field("from", &engine::ui::TweenScale::from)
        .field("to", &engine::ui::TweenScale::to)
        .setter<float>("duration", [](engine::ui::TweenScale& t, const float& s) { t.setDuration(s); })
        .setter<bool>("enabled", [](engine::ui::TweenScale& t, const bool& on) { t.setEnabled(on); });
}

// Registers the kinds of the run, mission, reward and upgrade screens, with GUIManager as the
// largest. componentRef ties a key to a handle on a component and objectRef to a handle on a whole
// GameObject, while field and setter take plain values. A builder stays usable to the end of the
// function: gui gets further keys after other kinds have been defined in between.
void defineScreens(engine::ComponentKinds& kinds) {
    // UIManager is a class apart from GUIManager, which is defined further down under its own
    // name; a layout has to spell out the one it means.
    auto overlay = kinds.define<UIManager>("UIManager");
    componentRef(overlay, "Blacktilt", &UIManager::Blacktilt);
    kinds.define<GUIClickEventReceiver>("GUIClickEventReceiver")
        .custom("clickType", [](const TemplateJson& j) {
            std::string name;
            engine::readTemplateValue(j, name);
            // Finds the type by trying the numbers 0 to 185 until ClickTypeName gives the wanted
            // name; ending on 186 means that none matched. A type numbered 186 or above would not
            // be found, so this bound has to follow the enum.
            int value = 0;
            while (value < 186 && ClickTypeName(static_cast<ClickType>(value)) != name) ++value;
            // The empty name is refused on its own, since a number for which ClickTypeName gives
            // an empty text would otherwise match it.
            if (value == 186 || name.empty()) throw engine::TemplateError("no click type \"" + name + "\"");
            // The number found is captured and not the name, so the search runs once when the
            // layout is read and not again for each copy.
            return std::function<void(GUIClickEventReceiver&, const TemplateCopy&)>(
                [value](GUIClickEventReceiver& r, const TemplateCopy&) {
                    r.clickType = static_cast<ClickType>(value);
                });
        });
    kinds.define<Fix3dTextCS>("Fix3dTextCS").field("LabelID", &Fix3dTextCS::LabelID);
    auto leaveRun = kinds.define<MainMenuPopUp>("MainMenuPopUp");
    componentRef(leaveRun, "m_desc", &MainMenuPopUp::m_desc);
    // The five buttons at the top are tied as objects, because InGameRightPanel switches them on
    // and off with setActive.
    auto right = kinds.define<InGameRightPanel>("InGameRightPanel");
    objectRef(right, "shieldbtn", &InGameRightPanel::shieldbtn);
    objectRef(right, "magnetbtn", &InGameRightPanel::magnetbtn);
    objectRef(right, "speedboostbtn", &InGameRightPanel::speedboostbtn);
    objectRef(right, "doublecoinbtn", &InGameRightPanel::doublecoinbtn);
    objectRef(right, "hoverBoardButton", &InGameRightPanel::hoverBoardButton);
    componentRef(right, "BtnHeadStart", &InGameRightPanel::BtnHeadStart);
    componentRef(right, "BtnMegaHeadStart", &InGameRightPanel::BtnMegaHeadStart);
    componentRef(right, "BtnScoreBooster", &InGameRightPanel::BtnScoreBooster);
    componentRef(right, "shieldcount", &InGameRightPanel::shieldcount);
    componentRef(right, "magnetcount", &InGameRightPanel::magnetcount);
    componentRef(right, "speedboostcount", &InGameRightPanel::speedboostcount);
    componentRef(right, "doublecoincount", &InGameRightPanel::doublecoincount);
    componentRef(right, "hoverBoardCount", &InGameRightPanel::hoverBoardCount);
    componentRef(right, "m_grid", &InGameRightPanel::m_grid);
    componentRef(right, "singleUsePowerGrid", &InGameRightPanel::singleUsePowerGrid);
    componentRef(right, "HoverBoard_FillTex", &InGameRightPanel::HoverBoard_FillTex);
    auto topLeft = kinds.define<TopLeftPanel>("TopLeftPanel");
    // These four limits are plain values written in the layout; the other keys of this kind are
    // handles, which have to be looked up in the copy.
    topLeft.field("fillMax", &TopLeftPanel::fillMax)
        .field("fillMin", &TopLeftPanel::fillMin)
        .field("maxHeight", &TopLeftPanel::maxHeight)
        .field("minHeight", &TopLeftPanel::minHeight);
    objectRef(topLeft, "powerup_icon", &TopLeftPanel::powerup_icon);
    objectRef(topLeft, "powerup_bg", &TopLeftPanel::powerup_bg);
    // Keys repeat the member names letter for letter, odd spellings included. The layout finds a
    // member by this string, so a C++ member can be renamed freely while its string stays, but a
    // changed string has to be changed in the layout as well.
    objectRef(topLeft, "dovuvPowerUpIcon", &TopLeftPanel::dovuvPowerUpIcon);
    objectRef(topLeft, "Timer_object", &TopLeftPanel::Timer_object);
    objectRef(topLeft, "Timer_bar", &TopLeftPanel::Timer_bar);
    objectRef(topLeft, "Multiplier", &TopLeftPanel::Multiplier);
    componentRef(topLeft, "rewardLabel", &TopLeftPanel::rewardLabel);
    componentRef(topLeft, "rewardAnimation", &TopLeftPanel::rewardAnimation);
    objectRef(topLeft, "fillHolder", &TopLeftPanel::fillHolder);
    componentRef(topLeft, "festFillBar", &TopLeftPanel::festFillBar);
    componentRef(topLeft, "collectionLabel", &TopLeftPanel::collectionLabel);
    componentRef(topLeft, "rurarFillBar", &TopLeftPanel::rurarFillBar);
    componentRef(topLeft, "Lap", &TopLeftPanel::Lap);
    auto flyIn = kinds.define<CoinGUICollection>("CoinGUICollection");
    flyIn.field("startPoint", &CoinGUICollection::startPoint)
        .field("collectionSpeed", &CoinGUICollection::collectionSpeed)
        .custom("guiCoin", [](const TemplateJson& j) {
            // The value of this key is itself a template. It is parsed once, here, and the
            // shared_ptr lets several CoinGUICollection components hold the same read-only object.
            // A mistake inside the coin is thrown while the outer layout is still being read,
            // before a component is written.
            auto coin = std::make_shared<const engine::Template>(engine::Template::fromJson(j));
            return std::function<void(CoinGUICollection&, const TemplateCopy&)>(
                [coin](CoinGUICollection& c, const TemplateCopy&) { c.guiCoin = coin; });
        });
    objectRef(flyIn, "collectionPoint", &CoinGUICollection::collectionPoint);
    auto token = kinds.define<CharacterTokenNotification>("CharacterTokenNotification");
    componentRef(token, "title", &CharacterTokenNotification::title);
    componentRef(token, "titleDesc", &CharacterTokenNotification::titleDesc);
    componentRef(token, "progressLabel", &CharacterTokenNotification::progressLabel);
    componentRef(token, "progress", &CharacterTokenNotification::progress);
    objectRefList(token, "characterImages", &CharacterTokenNotification::characterImages);
    auto games = kinds.define<GPGSPanel>("GPGSPanel");
    componentRef(games, "Achievements", &GPGSPanel::Achievements);
    componentRef(games, "LeaderBoard", &GPGSPanel::LeaderBoard);
    componentRef(games, "SignOut", &GPGSPanel::SignOut);
    componentRef(games, "BackFromGPGS", &GPGSPanel::BackFromGPGS);
    auto missionSet = kinds.define<MissionCompletePanel>("MissionCompletePanel");
    componentRef(missionSet, "NextLevel", &MissionCompletePanel::NextLevel);
    componentRef(missionSet, "BackBtn", &MissionCompletePanel::BackBtn);
    componentRef(missionSet, "SkipMission1", &MissionCompletePanel::SkipMission1);
    componentRef(missionSet, "SkipMission2", &MissionCompletePanel::SkipMission2);
    componentRef(missionSet, "SkipMission3", &MissionCompletePanel::SkipMission3);
    componentRef(missionSet, "_MultiplierText", &MissionCompletePanel::_MultiplierText);
    componentRef(missionSet, "_RewardAmount", &MissionCompletePanel::_RewardAmount);
    componentRef(missionSet, "m_infolabel", &MissionCompletePanel::m_infolabel);
    componentRef(missionSet, "m_CurrentCoinsText", &MissionCompletePanel::m_CurrentCoinsText);
    componentRef(missionSet, "MissionOverLabel", &MissionCompletePanel::MissionOverLabel);
    componentRef(missionSet, "_ProgressBar", &MissionCompletePanel::_ProgressBar);
    componentRefList(missionSet, "Mission_Progress", &MissionCompletePanel::Mission_Progress);
    componentRefList(missionSet, "Mission_Info", &MissionCompletePanel::Mission_Info);
    componentRefList(missionSet, "Progress_badges", &MissionCompletePanel::Progress_badges);
    componentRef(missionSet, "blacktexture", &MissionCompletePanel::blacktexture);
    objectRefList(missionSet, "DisableObjects", &MissionCompletePanel::DisableObjects);
    auto levelUpPopup = kinds.define<LevelUpPopup>("LevelUpPopup");
    componentRef(levelUpPopup, "CurrentLevel", &LevelUpPopup::CurrentLevel);
    componentRef(levelUpPopup, "ScoreMultiplier", &LevelUpPopup::ScoreMultiplier);
    componentRef(levelUpPopup, "RewardAmount", &LevelUpPopup::RewardAmount);
    // LevelUpPanel and LevelUpPopup are separate kinds with separate keys: the level is "_Level"
    // here and "CurrentLevel" on the popup. The leading underscore is part of the key.
    auto levelUp = kinds.define<LevelUpPanel>("LevelUpPanel");
    componentRef(levelUp, "_Level", &LevelUpPanel::_Level);
    componentRef(levelUp, "_ScoreMultiplier", &LevelUpPanel::_ScoreMultiplier);
    componentRef(levelUp, "Collectbtn", &LevelUpPanel::Collectbtn);
    auto nextLevel = kinds.define<NextLevelPanel>("NextLevelPanel");
    componentRef(nextLevel, "NextLevel", &NextLevelPanel::NextLevel);
    auto missionsBack = kinds.define<MissionPanel>("MissionPanel");
    componentRef(missionsBack, "backButton", &MissionPanel::backButton);
    auto lap = kinds.define<LapPercentage>("LapPercentage");
    componentRef(lap, "Filler_Sprite", &LapPercentage::Filler_Sprite);
    componentRef(lap, "Percentage", &LapPercentage::Percentage);
    componentRef(lap, "Lapcount", &LapPercentage::Lapcount);

    auto gui = kinds.define<GUIManager>("GUIManager");
    using G = GUIManager;
    // One line per object handle: the pairs of key and member pointer let the loop below the table
    // make the registrations. An array has a single element type, so labels, sprites and grids,
    // whose handle types differ, have tables of their own. A new object handle in GUIManager needs
    // a line here besides its declaration, or a layout has no key to set it with.
    const std::pair<const char*, engine::Handle<engine::GameObject> G::*> objects[] = {
        {"mainMenuPanel", &G::mainMenuPanel},
        {"mainMenuLeftPanel", &G::mainMenuLeftPanel},
        {"mainMenuBG", &G::mainMenuBG},
        {"inGameLeftPanel", &G::inGameLeftPanel},
        {"inGameRightPanel", &G::inGameRightPanel},
        {"inGameRightPanel_MegaHeadStart", &G::inGameRightPanel_MegaHeadStart},
        {"inGameRightPanel_HeadStart", &G::inGameRightPanel_HeadStart},
        {"inGameRightPanel_ScoreBooster", &G::inGameRightPanel_ScoreBooster},
        {"inGameRightPanel_Hoverboard", &G::inGameRightPanel_Hoverboard},
        {"pauseButton", &G::pauseButton},
        {"endGamePanel", &G::endGamePanel},
        {"Highscore", &G::Highscore},
        {"storePanel", &G::storePanel},
        {"statsPanel", &G::statsPanel},
        {"missionsPanel", &G::missionsPanel},
        {"pausePanel", &G::pausePanel},
        {"tutorialPanel", &G::tutorialPanel},
        {"placeholderTutorialPanel", &G::placeholderTutorialPanel},
        {"settingsPanel", &G::settingsPanel},
        {"countdownPanel", &G::countdownPanel},
        {"AboutUsPanel", &G::AboutUsPanel},
        {"CreditsPanel", &G::CreditsPanel},
        {"upgradesPanel", &G::upgradesPanel},
        {"profilePanel", &G::profilePanel},
        {"levelUpPanel", &G::levelUpPanel},
        {"nextLevelPanel", &G::nextLevelPanel},
        {"BadgePanel", &G::BadgePanel},
        {"achievementsPanel", &G::achievementsPanel},
        {"leaderboardPanel", &G::leaderboardPanel},
        {"missionCompletedPanel", &G::missionCompletedPanel},
        {"DailyChallengePanelObj", &G::DailyChallengePanelObj},
        {"DailyChallengePanelGO", &G::DailyChallengePanelGO},
        {"CharacterSelectionPanel", &G::CharacterSelectionPanel},
        {"GPGSPanel", &G::GPGSPanel},
        {"MysteryBoxPanel", &G::MysteryBoxPanel},
        {"MysterBoxRewardPanel", &G::MysterBoxRewardPanel},
        {"DailyChallengeRewardPanel", &G::DailyChallengeRewardPanel},
        {"revivePanel", &G::revivePanel},
        {"freeSpinPanel", &G::freeSpinPanel},
        {"specialPowerUpPanel", &G::specialPowerUpPanel},
        {"DiwaliRewardPanel", &G::DiwaliRewardPanel},
        {"weeklyChallengeScreen", &G::weeklyChallengeScreen},
        {"loadingPanel", &G::loadingPanel},
        {"RateusPanel", &G::RateusPanel},
        {"FreePowerUpPopUp", &G::FreePowerUpPopUp},
        {"facebookLikeUsButton", &G::facebookLikeUsButton},
        {"missionNotificationPanel", &G::missionNotificationPanel},
        {"BuyMoreCoinsPopup", &G::BuyMoreCoinsPopup},
        {"FullyupgradePopup", &G::FullyupgradePopup},
        {"FacebookPopUp", &G::FacebookPopUp},
        {"ErrorPopUp", &G::ErrorPopUp},
        {"BuyMoreCurrencyPopUp", &G::BuyMoreCurrencyPopUp},
        // The popup slot's popups, the toasts, the blocker and the daily word panel.
        {"RevivePopup", &G::RevivePopup},
        {"SharePopUp", &G::SharePopUp},
        {"BadgeSharePopUp", &G::BadgeSharePopUp},
        {"MainMenuPopUp", &G::MainMenuPopUp},
        {"QuitPopUp", &G::QuitPopUp},
        {"Feedback_popup_Text", &G::Feedback_popup_Text},
        {"Feedback_popup_Conformation", &G::Feedback_popup_Conformation},
        {"mysterBoxTimerPopup", &G::mysterBoxTimerPopup},
        {"LevelUpPopup", &G::LevelUpPopup},
        {"RewardPopupObj", &G::RewardPopupObj},
        {"CodePopup", &G::CodePopup},
        {"FreeFaceBookRewardPopUp", &G::FreeFaceBookRewardPopUp},
        {"FaceBookLoginGiftPopUp", &G::FaceBookLoginGiftPopUp},
        {"FacebookAchiev", &G::FacebookAchiev},
        {"CustomizationPopupGO", &G::CustomizationPopupGO},
        {"DailyChallengeNotificationPanel", &G::DailyChallengeNotificationPanel},
        {"CharacterTokenNotificationPanel", &G::CharacterTokenNotificationPanel},
        {"blockerPopup", &G::blockerPopup},
        {"updateFirstLaunchPopUp", &G::updateFirstLaunchPopUp},
        {"DailyChallenge_CalenderIcon", &G::DailyChallenge_CalenderIcon},
        {"WWWResquest", &G::WWWResquest},
        // The store's pages and the coins page's like button.
        {"storeFreeCoinsPanel", &G::storeFreeCoinsPanel},
        {"storePowerUpsPanel", &G::storePowerUpsPanel},
        {"storeUpgradesPanel", &G::storeUpgradesPanel},
        {"facebookLikeUsButton", &G::facebookLikeUsButton},
        {"storeSecretBoxPanel", &G::storeSecretBoxPanel},
        {"storeClothesPanel", &G::storeClothesPanel},
    };
    // Nothing in a GUIManager is touched at this point. member says where the handle lies inside
    // such an object, so the tie can be recorded before one exists.
    for (const auto& [key, member] : objects) objectRef(gui, key, member);
    // The handle type of the table settles what componentRef looks for, so a path given under one
    // of these keys is looked up as a Label. A handle to another component type would not compile
    // in this list.
    const std::pair<const char*, engine::Handle<engine::ui::Label> G::*> labels[] = {
        {"inGameScore", &G::inGameScore},
        {"inGameCoins", &G::inGameCoins},
        {"inGameCurrency", &G::inGameCurrency},
        {"endGameScore", &G::endGameScore},
        {"endGameCoins", &G::endGameCoins},
        {"endGamePremiumCoins", &G::endGamePremiumCoins},
        {"endGameTotalCoins", &G::endGameTotalCoins},
        {"statsHighScore", &G::statsHighScore},
        {"statsCoins", &G::statsCoins},
        {"statsPlayCount", &G::statsPlayCount},
        {"missionCompletedScore", &G::missionCompletedScore},
        {"missionCompletedCurrentLevel", &G::missionCompletedCurrentLevel},
        {"levelUpRewardAmount", &G::levelUpRewardAmount},
        {"levelNextScore", &G::levelNextScore},
        {"levelNextCurrentLevel", &G::levelNextCurrentLevel},
        {"upgradeScreenScore", &G::upgradeScreenScore},
        {"FullyupgradePopupDescLabel", &G::FullyupgradePopupDescLabel},
        {"missionNotificationText", &G::missionNotificationText},
        {"DailyTextStatustText", &G::DailyTextStatustText},
        {"DailyChallengeComplete_text", &G::DailyChallengeComplete_text},
        {"Feedback_Conf_Text", &G::Feedback_Conf_Text},
    };
    for (const auto& [key, member] : labels) componentRef(gui, key, member);
    const std::pair<const char*, engine::Handle<engine::ui::Sprite> G::*> sprites[] = {
        {"inGameActivePowerUp", &G::inGameActivePowerUp},
        {"inGameActivePowerUpCutoff", &G::inGameActivePowerUpCutoff},
        {"loadingPanelNaan", &G::loadingPanelNaan},
        {"DailyChallengeCurrentReward_Tex", &G::DailyChallengeCurrentReward_Tex},
    };
    // The same loop serves sprites and grids; the component type changes with the table, through
    // the type of member.
    for (const auto& [key, member] : sprites) componentRef(gui, key, member);
    const std::pair<const char*, engine::Handle<engine::ui::Grid> G::*> grids[] = {
        {"missionCompletedStars", &G::missionCompletedStars},
        {"levelUpStars", &G::levelUpStars},
        {"levelNextStars", &G::levelNextStars},
        {"DailyChallengePanelGrid", &G::DailyChallengePanelGrid},
    };
    for (const auto& [key, member] : grids) componentRef(gui, key, member);
    // The friend to beat on the in-run display.
    objectRef(gui, "Fb_Scores", &G::Fb_Scores);
    objectRef(gui, "FriendPanel", &G::FriendPanel);
    componentRef(gui, "FriendScore", &G::FriendScore);
    componentRef(gui, "FriendPic", &G::FriendPic);
    componentRef(gui, "DefaultPic", &G::DefaultPic);
    componentRef(gui, "UICamera", &G::UICamera);

    // The balance counters and the counters bar, the tutorial's text and the power-up icon's cut-off.
    auto reward = kinds.define<RewardPopup>("RewardPopup");
    objectRef(reward, "rewardPanel", &RewardPopup::rewardPanel);
    objectRef(reward, "rewards", &RewardPopup::rewards);
    componentRef(reward, "powerUpLabel", &RewardPopup::powerUpLabel);
    componentRef(reward, "powerUpDescLabel", &RewardPopup::powerUpDescLabel);
    componentRef(reward, "CapRenderer", &RewardPopup::CapRenderer);
    componentRef(reward, "doubleItButton", &RewardPopup::doubleItButton);
    componentRef(reward, "tapToContinueButton", &RewardPopup::tapToContinueButton);
    auto chest = kinds.define<MysteryBox>("MysteryBox");
    componentRef(chest, "label", &MysteryBox::label);
    // The key is "poweruplabel" in small letters, while RewardPopup above writes "powerUpLabel".
    // Each kind has its own spelling, and a layout has to follow the one of the component it
    // fills.
    componentRef(chest, "poweruplabel", &MysteryBox::poweruplabel);
    componentRef(chest, "powerupDescLabel", &MysteryBox::powerupDescLabel);
    objectRef(chest, "MysteryBoxChest", &MysteryBox::MysteryBoxChest);
    objectRef(chest, "Rewards", &MysteryBox::Rewards);
    componentRef(chest, "Video_btn", &MysteryBox::Video_btn);
    objectRef(chest, "mysterybox_effects", &MysteryBox::mysterybox_effects);
    componentRef(chest, "m_AdonRequireLabel", &MysteryBox::m_AdonRequireLabel);
    componentRef(chest, "m_remainingMysteryboxcount", &MysteryBox::m_remainingMysteryboxcount);
    componentRef(chest, "animator", &MysteryBox::animator);
    componentRef(chest, "panelHUD", &MysteryBox::panelHUD);
    auto freeBox = kinds.define<MysteryBoxTimer>("MysteryBoxTimer");
    objectRef(freeBox, "boxVFX", &MysteryBoxTimer::boxVFX);
    objectRef(freeBox, "safeBoxMesh", &MysteryBoxTimer::safeBoxMesh);
    componentRef(freeBox, "box", &MysteryBoxTimer::box);
    componentRef(freeBox, "_Timer", &MysteryBoxTimer::_Timer);
    componentRef(freeBox, "_label", &MysteryBoxTimer::_label);
    componentRef(freeBox, "_LockBG", &MysteryBoxTimer::_LockBG);
    componentRef(freeBox, "_Notification", &MysteryBoxTimer::_Notification);
    componentRef(freeBox, "_NotificationLabel", &MysteryBoxTimer::_NotificationLabel);
    auto timerPopup = kinds.define<PopUpMysteryBoxTimer>("PopUpMysteryBoxTimer");
    componentRef(timerPopup, "Ok_btn", &PopUpMysteryBoxTimer::Ok_btn);
    componentRef(timerPopup, "timerText", &PopUpMysteryBoxTimer::timerText);
    componentRef(timerPopup, "timerReductionText", &PopUpMysteryBoxTimer::timerReductionText);
    componentRef(timerPopup, "Video_btn", &PopUpMysteryBoxTimer::Video_btn);
    auto boxRewards = kinds.define<MysteryBoxRewardPanel>("MysteryBoxRewardPanel");
    componentRef(boxRewards, "m_closebtn", &MysteryBoxRewardPanel::m_closebtn);
    // HUDPanel tests each of these four handles before using it, so a layout may leave one out and
    // the others still work.
    auto hud = kinds.define<HUDPanel>("HUDPanel");
    componentRef(hud, "_coinlabel", &HUDPanel::_coinlabel);
    componentRef(hud, "premiumcurrencylabel", &HUDPanel::premiumcurrencylabel);
    componentRef(hud, "safeBoxInventorylabel", &HUDPanel::safeBoxInventorylabel);
    // HUDPanel writes the clickType of this receiver when the bar is enabled, so a clickType that
    // the layout gives to the same button is replaced at that moment.
    componentRef(hud, "TimerMysteryBox", &HUDPanel::TimerMysteryBox);
    // GUIManager's builder is taken up again here, after the reward kinds; its keys can come in
    // any order, provided they are added before a layout is read.
    componentRef(gui, "tutorialLabel", &G::tutorialLabel);
    // The key holds a name, which is read up front, but the Material is made inside the setter.
    // Each GUIManager filled from the layout therefore gets a material of its own, and changing
    // one does not show on another.
    gui.custom("inGameActivePowerUpCutoffMaterial", [](const TemplateJson& j) {
        std::string name;
        engine::readTemplateValue(j, name);
        return std::function<void(GUIManager&, const TemplateCopy&)>(
            [name](GUIManager& g, const TemplateCopy&) {
                g.inGameActivePowerUpCutoffMaterial =
                    std::make_shared<engine::Material>("Transparent/Cutout", name);
            });
    });

    using A = G::AciveMissionDetails;
    // Keys are matched by text, so the order of the entries sets nothing but the index that
    // readRows keeps: title is 0 and BaseIcon is 3. The table serves two lists below, the pause
    // menu's and the result screen's.
    const std::vector<RowField<A>> activeRow = {
        rowRef<A>("title", &A::title), rowRef<A>("description", &A::description), rowRef<A>("Icon", &A::Icon),
        rowRef<A>("BaseIcon", &A::BaseIcon)};
    using C = G::CompletedMissionDetails;
    // The key is "baseIcon" here, with a small b, while the active rows use "BaseIcon". The
    // comparison in readRows is case-sensitive, so using one in place of the other throws an
    // unknown row member error.
    const std::vector<RowField<C>> completedRow = {rowRef<C>("title", &C::title),
                                                   rowRef<C>("description", &C::description),
                                                   rowRef<C>("grid", &C::grid),
                                                   rowRef<C>("checkMark", &C::checkMark),
                                                   rowRef<C>("Icon", &C::Icon),
                                                   rowRef<C>("baseIcon", &C::baseIcon),
                                                   rowRef<C>("SkipButton", &C::SkipButton),
                                                   rowRef<C>("SkipButtonCost", &C::SkipButtonCost)};
    // The upgrade rows and the shared message popup.
    auto levels = kinds.define<UpgradeLevelUI>("UpgradeLevelUI");
    componentRefList(levels, "levelLabels", &UpgradeLevelUI::levelLabels);
    componentRefList(levels, "checkmarkSprites", &UpgradeLevelUI::checkmarkSprites);
    auto upgrades = kinds.define<UpgradeData>("UpgradeData");
    // The three tints go through colour, so each is written as a list of four numbers and is
    // refused as a whole when one part is missing or is not a number.
    colour(upgrades, "completedTint", &UpgradeData::completedTint);
    colour(upgrades, "nextTint", &UpgradeData::nextTint);
    colour(upgrades, "labelTint", &UpgradeData::labelTint);
    componentRef(upgrades, "currentCoins", &UpgradeData::currentCoins);
    using U = UpgradeData::UpgradeItemDisplay;
    // checkMark is the one entry made with rowObjectRef, because the row holds it as a handle to a
    // GameObject; the other six are handles to components and go through rowRef.
    const std::vector<RowField<U>> upgradeRow = {rowRef<U>("Title", &U::Title),
                                                 rowRef<U>("Description", &U::Description),
                                                 rowRef<U>("Price", &U::Price),
                                                 rowRef<U>("Grid", &U::Grid),
                                                 rowRef<U>("buyButton", &U::buyButton),
                                                 rowObjectRef<U>("checkMark", &U::checkMark),
                                                 rowRef<U>("upgradeLevelUI", &U::upgradeLevelUI)};
    // upgradeRow is captured by copy because this function has long returned when a layout is
    // read; a reference to the local table would dangle. The mission tables further down are
    // captured in the same way for the same reason.
    upgrades.custom("upgradeItemDisplay", [upgradeRow](const TemplateJson& j) {
        return readRows(j, upgradeRow, &UpgradeData::upgradeItemDisplay, "upgradeItemDisplay");
    });
    auto message = kinds.define<FullyUpgradePopUp>("FullyUpgradePopUp");
    componentRef(message, "Ok_btn", &FullyUpgradePopUp::Ok_btn);
    componentRef(message, "m_desc", &FullyUpgradePopUp::m_desc);
    // m_basetext is a value written in the layout itself, while Ok_btn and m_desc are paths to
    // components.
    message.field("m_basetext", &FullyUpgradePopUp::m_basetext);

    // This list and endGameActiveMissions accept the same row keys and differ only in the vector
    // of GUIManager that they fill.
    gui.custom("pauseMenuActiveMissions", [activeRow](const TemplateJson& j) {
        return readRows(j, activeRow, &G::pauseMenuActiveMissions, "pauseMenuActiveMissions");
    });
    gui.custom("endGameActiveMissions", [activeRow](const TemplateJson& j) {
        return readRows(j, activeRow, &G::endGameActiveMissions, "endGameActiveMissions");
    });
    gui.custom("missionCompletionMissions", [completedRow](const TemplateJson& j) {
        return readRows(j, completedRow, &G::missionCompletionMissions, "missionCompletionMissions");
    });
}

// Registers the agreement manager and its popup. Kinds go into one shared registry, so ScrollView,
// though defined here, is open to the whole layout and must not be defined again in another group,
// where the later definition would take its place.
void defineLegal(engine::ComponentKinds& kinds) {
    kinds.define<engine::ui::ScrollView>("ScrollView");
    auto manager = kinds.define<LegalAgreementManager>("LegalAgreementManager");
    componentRef(manager, "accept_btn", &LegalAgreementManager::accept_btn);
    componentRef(manager, "terms_btn", &LegalAgreementManager::terms_btn);
    componentRef(manager, "privacy_btn", &LegalAgreementManager::privacy_btn);
    componentRef(manager, "eula_btn", &LegalAgreementManager::eula_btn);
    objectRef(manager, "termsContainer", &LegalAgreementManager::termsContainer);
    objectRef(manager, "privacyContainer", &LegalAgreementManager::privacyContainer);
    objectRef(manager, "eulaContainer", &LegalAgreementManager::eulaContainer);
    objectRef(manager, "popup_Eula", &LegalAgreementManager::popup_Eula);
    auto popup = kinds.define<PopUp_Eula>("PopUp_Eula");
    componentRef(popup, "Ok_btn", &PopUp_Eula::Ok_btn);
    // The list form lets the layout decide how many privacy and terms buttons the popup has, while
    // kelmPrivacyButton is tied by a key of its own.
    componentRefList(popup, "privacyButtons", &PopUp_Eula::privacyButtons);
    componentRefList(popup, "termsButtons", &PopUp_Eula::termsButtons);
    componentRef(popup, "kelmPrivacyButton", &PopUp_Eula::kelmPrivacyButton);
    componentRef(popup, "Header", &PopUp_Eula::Header);
    objectRef(popup, "eulaHolder", &PopUp_Eula::eulaHolder);
    objectRef(popup, "privacyHolder", &PopUp_Eula::privacyHolder);
    objectRef(popup, "termsHolder", &PopUp_Eula::termsHolder);
    componentRefList(popup, "Eula_scroller", &PopUp_Eula::Eula_scroller);
}

// Adds the "Achievement" key, whose value is the template of one row, to a list kind. The member
// has to be a shared_ptr to a const Template. The builder is taken by value, so the result of
// kinds.define can be passed in directly without being named first.
template <class C>
void rowTemplate(engine::ComponentKindBuilder<C> kind, std::shared_ptr<const engine::Template> C::*member) {
    kind.custom("Achievement", [member](const TemplateJson& j) {
        // The row is parsed once and then shared. It stays alive as long as a component or the
        // setter still holds it, whichever lets go last.
        auto row = std::make_shared<const engine::Template>(engine::Template::fromJson(j));
        return std::function<void(C&, const TemplateCopy&)>(
            [member, row](C& c, const TemplateCopy&) { c.*member = row; });
    });
}

// The profile panel and the social screens.
void defineSocial(engine::ComponentKinds& kinds) {
    // Pictures of players; "texture" names the one shown until a download replaces it.
    auto texture = kinds.define<engine::ui::Texture>("Texture").setter<std::string>(
        "texture", [](engine::ui::Texture& t, const std::string& name) { t.setMainTexture(name); });
    // Texture takes the same two-number size key as Label and Sprite.
    widgetSize(texture);
    // StatsXMLReader and WWWRequest get no keys; defining them is what lets a layout name them as
    // components.
    kinds.define<StatsXMLReader>("StatsXMLReader");
    kinds.define<WWWRequest>("WWWRequest");
    auto profile = kinds.define<ProfileManager>("ProfileManager");
    componentRef(profile, "UserImage", &ProfileManager::UserImage);
    componentRef(profile, "currentLevel", &ProfileManager::currentLevel);
    componentRef(profile, "currentStarGrid", &ProfileManager::currentStarGrid);
    componentRef(profile, "BadgeGrid", &ProfileManager::BadgeGrid);
    componentRef(profile, "scrollView", &ProfileManager::scrollView);
    componentRef(profile, "BackButton", &ProfileManager::BackButton);
    using S = ProfileManager::Statistics;
    // readRows does not insist on both keys: a row that gives just statDescription leaves the
    // value handle at its default.
    const std::vector<RowField<S>> statRow = {rowRef<S>("statDescription", &S::statDescription),
                                              rowRef<S>("value", &S::value)};
    // The setter replaces the whole statistics list, so its length is the number of rows written
    // in the layout and not a number fixed in the code.
    profile.custom("statistics", [statRow](const TemplateJson& j) {
        return readRows(j, statRow, &ProfileManager::statistics, "statistics");
    });
    auto weekly = kinds.define<WeeklyChallengeTabEventListener>("WeeklyChallengeTabEventListener");
    objectRef(weekly, "PlayersList", &WeeklyChallengeTabEventListener::PlayersList);
    objectRef(weekly, "WinnersList", &WeeklyChallengeTabEventListener::WinnersList);
    componentRef(weekly, "PlayersTab", &WeeklyChallengeTabEventListener::PlayersTab);
    componentRef(weekly, "WinnersTab", &WeeklyChallengeTabEventListener::WinnersTab);
    componentRef(weekly, "ScrollView", &WeeklyChallengeTabEventListener::ScrollView);
    // Each of the two list classes has an Achievement member of its own, so the helper is called
    // once per class with that class's member pointer. The two row templates are separate and may
    // differ.
    rowTemplate(kinds.define<WeeklyChallengePlayersList>("WeeklyChallengePlayersList"),
                &WeeklyChallengePlayersList::Achievement);
    rowTemplate(kinds.define<WeeklyChallengeWinnersList>("WeeklyChallengeWinnersList"),
                &WeeklyChallengeWinnersList::Achievement);
    auto tabs = kinds.define<SocailTabEventListener>("SocailTabEventListener");
    objectRef(tabs, "MissionTab", &SocailTabEventListener::MissionTab);
}

// The result screen, its count-ups and the pause screen.
template <class C> void enabledFlag(engine::ComponentKindBuilder<C>& kind) {
    // Gives a kind the "enabled" key through setEnabled. The word template is needed because the
    // type of kind depends on C; without it the < after setter would be read as a less-than sign.
    kind.template setter<bool>("enabled", [](C& c, const bool& on) { c.setEnabled(on); });
}

// Registers the count-ups, the player dummy and the end-of-game and pause panels. Keys that share
// a handle type are gathered in one braced list and tied in a loop, so a member whose handle type
// changes has to move to the list of its new type.
void defineResultAndPause(engine::ComponentKinds& kinds) {
    auto coins = kinds.define<CoinsRollingAnimation>("CoinsRollingAnimation");
    enabledFlag(coins);
    auto tokens = kinds.define<GemsRollingAnimation>("GemsRollingAnimation");
    enabledFlag(tokens);
    auto score = kinds.define<ScoreAnimation>("ScoreAnimation");
    enabledFlag(score);
    auto total = kinds.define<TotalCoinsAnim>("TotalCoinsAnim");
    total.field("PrevCoins", &TotalCoinsAnim::PrevCoins)
        .field("textBaseScoreIncreaseAnimationSpeed", &TotalCoinsAnim::textBaseScoreIncreaseAnimationSpeed);
    enabledFlag(total);

    kinds.define<PlayerDummy>("PlayerDummy").custom("characterType", [](const TemplateJson& j) {
        std::string name;
        engine::readTemplateValue(j, name);
        // The name is turned into a CharacterType while the layout is read. An empty optional
        // means that the name is not known and becomes an error that quotes it, so the setter
        // below can dereference type without testing it again.
        const std::optional<CharacterType> type = ParseCharacterType(name);
        if (!type) throw engine::TemplateError("no character type \"" + name + "\"");
        return std::function<void(PlayerDummy&, const TemplateCopy&)>(
            [type](PlayerDummy& d, const TemplateCopy&) { d.characterType = *type; });
    });
    auto result = kinds.define<EndGamePanel>("EndGamePanel");
    componentRefList(result, "playerDummies", &EndGamePanel::playerDummies);
    using E = EndGamePanel;
    // The list type is written out in full because a bare braced list of pairs would give the loop
    // no type to deduce for its elements. The list lives until the loop ends, and componentRef
    // gets the key and the member pointer of one entry at a time.
    for (const auto& [key, member] :
         std::initializer_list<std::pair<const char*, engine::Handle<GUIClickEventReceiver> E::*>>{
             {"Restart", &E::Restart},
             {"Home", &E::Home},
             {"Store", &E::Store},
             {"FacebookShare", &E::FacebookShare},
             {"DoubleCoin", &E::DoubleCoin},
             {"InviteFriends_btn", &E::InviteFriends_btn},
             {"FBLogin_Btn", &E::FBLogin_Btn},
             {"Coins_btn", &E::Coins_btn},
             {"Revive_btn", &E::Revive_btn},
             {"ScoreBooster", &E::ScoreBooster}})
        componentRef(result, key, member);
    // These are tied as labels even where the key says btn: Revive_btn_CurrentPremiumCoins leads
    // to a Label, while Revive_btn in the list above leads to a GUIClickEventReceiver.
    for (const auto& [key, member] :
         std::initializer_list<std::pair<const char*, engine::Handle<engine::ui::Label> E::*>>{
             {"CurrentCoins", &E::CurrentCoins},
             {"CurrentPremiumCoins", &E::CurrentPremiumCoins},
             {"Revive_btn_CurrentPremiumCoins", &E::Revive_btn_CurrentPremiumCoins},
             {"ScoreBooster_freeTokensLabel", &E::ScoreBooster_freeTokensLabel},
             {"freeTokensLabel", &E::freeTokensLabel},
             {"CoinsCurrentCoins", &E::CoinsCurrentCoins},
             {"NativeShare_Label", &E::NativeShare_Label},
             {"Player_HighScore", &E::Player_HighScore}})
        componentRef(result, key, member);
    for (const auto& [key, member] :
         std::initializer_list<std::pair<const char*, engine::Handle<engine::GameObject> E::*>>{
             {"MissionsTab", &E::MissionsTab},
             {"ShareTab", &E::ShareTab},
             {"leaderBoardDrag", &E::leaderBoardDrag},
             {"_PlayerDataObject", &E::_PlayerDataObject},
             {"LeaderboardObject", &E::LeaderboardObject},
             {"loadingObject", &E::loadingObject},
             {"leaderboardGrid", &E::leaderboardGrid}})
        objectRef(result, key, member);
    colour(result, "inActiveLabelColor", &E::inActiveLabelColor);
    colour(result, "activeLabelColor", &E::activeLabelColor);
    // NumberofFriendsShown is a plain value, while the next key holds a whole template.
    result.field("NumberofFriendsShown", &E::NumberofFriendsShown)
        .custom("Friends_gameObject", [](const TemplateJson& j) {
            // In spite of its name, the key Friends_gameObject takes a template and not a path. It
            // is parsed here once, and the panel receives a shared pointer to the result.
            auto row = std::make_shared<const engine::Template>(engine::Template::fromJson(j));
            return std::function<void(EndGamePanel&, const TemplateCopy&)>(
                [row](EndGamePanel& p, const TemplateCopy&) { p.Friends_gameObject = row; });
        });

    // Some keys, such as m_TimeLeft and LetterGrid, also occur on DailyChallengePanel in
    // defineDaily. Keys belong to their kind, so the two do not clash, but they are not
    // interchangeable: LetterGrid is tied as an object here and as a component there.
    auto pause = kinds.define<PausePanel>("PausePanel");
    using P = PausePanel;
    componentRef(pause, "Resume", &P::Resume);
    componentRef(pause, "MainMenu", &P::MainMenu);
    componentRef(pause, "Settings", &P::Settings);
    componentRef(pause, "m_TimeLeft", &P::m_TimeLeft);
    componentRef(pause, "m_TimeLeftChallengeComplete", &P::m_TimeLeftChallengeComplete);
    componentRef(pause, "m_CompleteChallengeIn", &P::m_CompleteChallengeIn);
    componentRef(pause, "m_Progressbar", &P::m_Progressbar);
    componentRef(pause, "m_ProgressText", &P::m_ProgressText);
    componentRef(pause, "Reward_safebox", &P::Reward_safebox);
    componentRef(pause, "Reward_coin", &P::Reward_coin);
    componentRef(pause, "Reward_superbox", &P::Reward_superbox);
    for (const auto& [key, member] :
         std::initializer_list<std::pair<const char*, engine::Handle<engine::GameObject> P::*>>{
             {"LetterGrid", &P::LetterGrid},
             {"onlineContentCompleted", &P::onlineContentCompleted},
             {"onlineContentIncomplete", &P::onlineContentIncomplete},
             {"missionsGrid", &P::missionsGrid},
             {"moreMissions", &P::moreMissions},
             {"ChallengeCompleteWidget", &P::ChallengeCompleteWidget},
             {"ChallengeNotCompleteWidget", &P::ChallengeNotCompleteWidget}})
        objectRef(pause, key, member);
    // Each part of a mission line has a list of its own here, one key for the icons, another for
    // the checkmarks and so on, where GUIManager's mission tables use rows read by readRows.
    componentRefList(pause, "Progress_badges", &P::Progress_badges);
    componentRefList(pause, "Mission_Icons", &P::Mission_Icons);
    componentRefList(pause, "Mission_Checkmarks", &P::Mission_Checkmarks);
    componentRefList(pause, "Mission_Progress", &P::Mission_Progress);
    componentRefList(pause, "Mission_Info", &P::Mission_Info);
    componentRefList(pause, "Mission_Skip_Cost", &P::Mission_Skip_Cost);
    componentRefList(pause, "Mission_Skip_Button", &P::Mission_Skip_Button);
}

// Registers the daily reward tiles, the daily challenge panel with its reward, and the banner,
// gift and free power-up popups. The order of the definitions does not tie the kinds together; the
// panel reaches its tiles by the paths given under m_DailyRewardSubPanelList.
void defineDaily(engine::ComponentKinds& kinds) {
    auto tile = kinds.define<DailyRewardSubPanel>("DailyRewardSubPanel");
    // DayNumber is the one plain value of a tile, so it is written into each tile of the layout;
    // the remaining keys are handles looked up in the copy.
    tile.field("DayNumber", &DailyRewardSubPanel::DayNumber);
    componentRef(tile, "m_DayName", &DailyRewardSubPanel::m_DayName);
    componentRef(tile, "m_RewardValue", &DailyRewardSubPanel::m_RewardValue);
    componentRef(tile, "m_RewardSprite", &DailyRewardSubPanel::m_RewardSprite);
    componentRef(tile, "m_Tick", &DailyRewardSubPanel::m_Tick);
    componentRef(tile, "m_OuterGlow", &DailyRewardSubPanel::m_OuterGlow);
    componentRef(tile, "m_BlackBg", &DailyRewardSubPanel::m_BlackBg);
    componentRef(tile, "m_fadeImage", &DailyRewardSubPanel::m_fadeImage);
    // This key is an object handle on the tile. It shares its name with the MysteryBox component
    // kind of defineScreens, but a key and a kind are looked up separately.
    objectRef(tile, "MysteryBox", &DailyRewardSubPanel::MysteryBox);
    componentRef(tile, "ClaimButton", &DailyRewardSubPanel::ClaimButton);
    auto daily = kinds.define<DailyChallengePanel>("DailyChallengePanel");
    componentRef(daily, "Back_Btn", &DailyChallengePanel::Back_Btn);
    componentRef(daily, "m_TimeLeft", &DailyChallengePanel::m_TimeLeft);
    componentRef(daily, "m_TimeLeftChallengeComplete", &DailyChallengePanel::m_TimeLeftChallengeComplete);
    componentRef(daily, "LetterGrid", &DailyChallengePanel::LetterGrid);
    componentRef(daily, "m_CompleteChallengeIn", &DailyChallengePanel::m_CompleteChallengeIn);
    objectRef(daily, "ChallengeCompleteWidget", &DailyChallengePanel::ChallengeCompleteWidget);
    objectRef(daily, "ChallengeNotCompleteWidget", &DailyChallengePanel::ChallengeNotCompleteWidget);
    // The three colours go through the same helper as the upgrade tints, so a list of three
    // numbers without alpha is refused here as well.
    colour(daily, "m_LetterColor", &DailyChallengePanel::m_LetterColor);
    colour(daily, "m_TintColor", &DailyChallengePanel::m_TintColor);
    colour(daily, "m_DisableColor", &DailyChallengePanel::m_DisableColor);
    componentRefList(daily, "m_DailyRewardSubPanelList", &DailyChallengePanel::m_DailyRewardSubPanelList);
    componentRef(daily, "Reward_safebox", &DailyChallengePanel::Reward_safebox);
    componentRef(daily, "Reward_coin", &DailyChallengePanel::Reward_coin);
    componentRef(daily, "Reward_superbox", &DailyChallengePanel::Reward_superbox);
    auto reward = kinds.define<DailyChallengeReward>("DailyChallengeReward");
    objectRef(reward, "IngameCurrency", &DailyChallengeReward::IngameCurrency);
    objectRef(reward, "SafeBox", &DailyChallengeReward::SafeBox);
    objectRef(reward, "WatchVideo_Btn", &DailyChallengeReward::WatchVideo_Btn);
    componentRef(reward, "mysteryBoxCount", &DailyChallengeReward::mysteryBoxCount);
    componentRef(reward, "DailyChallengeRewardPanel", &DailyChallengeReward::DailyChallengeRewardPanel);
    componentRef(reward, "panelHUD", &DailyChallengeReward::panelHUD);
    auto banner = kinds.define<BannerDisplay>("BannerDisplay");
    objectRef(banner, "banner", &BannerDisplay::banner);
    auto gift = kinds.define<DiwaliRewardsPanel>("DiwaliRewardsPanel");
    componentRef(gift, "ClaimButton", &DiwaliRewardsPanel::ClaimButton);
    auto freePowerUp = kinds.define<FreePowerUpPopUp>("FreePowerUpPopUp");
    componentRef(freePowerUp, "Shield_btn", &FreePowerUpPopUp::Shield_btn);
    componentRef(freePowerUp, "Speedboost_btn", &FreePowerUpPopUp::Speedboost_btn);
    componentRef(freePowerUp, "Magnet_btn", &FreePowerUpPopUp::Magnet_btn);
    componentRef(freePowerUp, "Continue_btn", &FreePowerUpPopUp::Continue_btn);
    componentRef(freePowerUp, "Cancel_btn", &FreePowerUpPopUp::Cancel_btn);
    kinds.define<FreeCoins>("FreeCoins");
}

} // namespace

// Registers the whole set of kinds on the first call and does nothing on later ones, which is why
// Build can call it each time without keeping track.
void InterfaceLayout::DefineKinds() {
    // Each definition would otherwise retire the last one and keep it for good.
    static const bool defined = [] {
        // The initialiser of a function-local static runs once, even when several threads arrive
        // together. Should one of the definitions throw, the static stays uninitialised and the
        // next call starts again from the first group.
        engine::ComponentKinds& kinds = engine::ComponentKinds::instance();
        defineWidgets(kinds);
        defineScreens(kinds);
        defineLegal(kinds);
        defineSocial(kinds);
        DefineSpinKinds(kinds);
        // Kinds kept by other classes, such as LeaderBoardKinds and WardrobeScene, are registered
        // through the same kinds object, so a layout can use them beside the ones defined above.
        LeaderBoardKinds::Define(kinds);
        defineResultAndPause(kinds);
        defineDaily(kinds);
        DefineStoreKinds(kinds);
        WardrobeScene::DefineInterfaceKinds(kinds);
        DefineMainMenuKinds(kinds);
        DefineFacebookKinds(kinds);
        // The value has no meaning of its own; it gives the static something to hold, so that the
        // language's once-only rule applies to the calls above.
        return true;
    }();
    (void)defined;
}

// Returns the root of the new tree, or null with the reason in error. A caller should go by the
// pointer, since error is not cleared here and may still hold an older text after a success.
engine::GameObject* InterfaceLayout::Build(std::string_view json, std::string& error) {
    // This has to come before the JSON is turned into a template, so that the kinds named in it
    // are already registered.
    DefineKinds();
    try {
        // Text that is not valid JSON takes the early exit: parseJson is handed error to fill and
        // gives back a discarded value. A layout that parses but holds a refused value, such as a
        // size with three numbers, ends in the catch below.
        const TemplateJson tree = engine::parseJson<TemplateJson>(json, &error);
        if (tree.is_discarded()) return nullptr;
        // The template is a local and is gone when Build returns. The nested coin and row
        // templates outlast it, because the components hold them by shared_ptr.
        const engine::Template layout = engine::Template::fromJson(tree);
        // instantiate returns a reference, so this path cannot give null, and a null result means
        // failure and nothing else.
        return &engine::instantiate(layout, nullptr, false);
    } catch (const std::exception& e) {
        // Whatever derives from std::exception ends here as text, so one refused value gives up
        // the whole layout and the caller gets no root for a tree filled in part.
        error = e.what();
        return nullptr;
    }
}

// Reads the layout file and builds it. Both ways to fail are logged here with the file's name and
// end in null, so a caller has only the pointer to test. The two messages differ: one says that
// the file is missing, the other carries the reason that Build gave for refusing it.
engine::GameObject* InterfaceLayout::Load() {
    const auto text = engine::Resources::loadText(FileName);
    if (!text) {
        engine::Log::error("Interface: " + std::string(FileName) +
                           " is missing; the game runs without screens");
        return nullptr;
    }
    std::string error;
    engine::GameObject* root = Build(*text, error);
    if (!root) engine::Log::error("Interface: " + std::string(FileName) + " refused: " + error);
    return root;
}
