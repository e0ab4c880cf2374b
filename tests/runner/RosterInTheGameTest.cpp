// The roster in the main scene and beside its neighbours: the save data across a restart, the
// world's bags, and the older character line's progress turned into tokens.
#include <gtest/gtest.h>

#include "RosterTestSupport.h"
#include "core/Data/DataManager.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "progression/CharacterTokenNotification.h"
#include "savedata/SaveDataTestSupport.h"
#include "store/CharactersUI.h"
#include "store/SpecialPowerUpPanel.h"
#include "ui/GUIManager.h"
#include "world/InfiniteGenerator/InfiniteObjectManager.h"
#include "world/InfiniteObjects/PowerUpObject.h"
#include "world/WorldTestSupport.h"

using namespace rostertest;
using engine::Prefs;

namespace {

// Tests on this fixture run the whole main scene over the data folder in the source tree, not over
// a roster written in the test. The five characters and their token needs come from that data, so
// a change to it can fail these tests.
class RosterInTheMainScene : public savedatatest::SaveDataTest {
protected:
    void LaunchShipped() { Launch(StartupScenes::MAIN, nullptr, std::string(RUNNER_SOURCE_DIR) + "/data"); }
    CharacterManager& roster() {
        // Looked up again on each call, because a launch builds a new scene with a new manager. A
        // reference kept from before a Launch or Kill must not be used after it.
        CharacterManager* manager = CharacterManager::instance.get();
        if (!manager) ADD_FAILURE() << "no CharacterManager in the main scene";
        return *manager;
    }
};

} // namespace

TEST_F(RosterInTheMainScene, SelectionTokensAndUnlocksOutliveARestart) {
    LaunchShipped();
    EXPECT_EQ(roster().dataManager.get(), &dm()) << "the save data wakes first, on the same object";
    EXPECT_EQ(roster().CharacterInfo.CharacterInfoList.size(), 5u);
    EXPECT_EQ(roster().CurrentSelChar(), CharacterType::CHARACTER_1);
    EXPECT_EQ(roster().GetLinkedPowerup(roster().CurrentSelChar()), PowerUpTypes::CoinMagnet);
    EXPECT_EQ(roster().GetPowerupFrequency(roster().CurrentSelChar()), 1);

    // The need is read from the data, so the test holds if the number is retuned. Handing over
    // exactly that many tokens is enough to unlock the character, as the check after the restart
    // shows.
    const int needed = roster().GetCharacterData(CharacterType::CHARACTER_2)->ReqCharToken;
    roster().SetCharCollectedTokens(CharacterType::CHARACTER_2, needed);
    roster().SetCharCollectedTokens(CharacterType::CHARACTER_3, 7);
    roster().CurrentSelChar(CharacterType::CHARACTER_2);
    // Taken after the 7 tokens were added, so the restarted game has to arrive at the same
    // remaining amount from what it saved.
    const int left = roster().GetCharacterUnlockAmount(CharacterType::CHARACTER_3);

    // No Kill comes before this launch, so the selection, the tokens and the unlock set above are
    // kept. The Kill further down shows the opposite case.
    Launch(StartupScenes::MAIN, nullptr, std::string(RUNNER_SOURCE_DIR) + "/data");
    EXPECT_EQ(roster().CurrentSelChar(), CharacterType::CHARACTER_2);
    EXPECT_TRUE(roster().IsCharacterUnlocked(CharacterType::CHARACTER_2));
    EXPECT_FALSE(roster().IsCharacterUnlocked(CharacterType::CHARACTER_3));
    EXPECT_EQ(roster().GetCharacterData(CharacterType::CHARACTER_3)->CollectedTokens(), 7);
    EXPECT_EQ(roster().GetCharacterUnlockAmount(CharacterType::CHARACTER_3), left);
    EXPECT_EQ(roster().GetLinkedPowerup(roster().CurrentSelChar()), PowerUpTypes::DoubleCoin);
    EXPECT_EQ(roster().GetPowerupFrequency(roster().CurrentSelChar()), 2);
    EXPECT_FALSE(roster().IsAllCharacterUnlocked());

    // Types count from 0, so 3 and 4 are CHARACTER_4 and CHARACTER_5. CHARACTER_2 is already open
    // through its tokens, which leaves CHARACTER_3 as the one that turns the answer to true.
    for (int t = 3; t < 5; ++t) roster().SetCharacterUnlocked(static_cast<CharacterType>(t));
    EXPECT_FALSE(roster().IsAllCharacterUnlocked());
    roster().SetCharacterUnlocked(CharacterType::CHARACTER_3);
    EXPECT_TRUE(roster().IsAllCharacterUnlocked());

    // Killed before a commit point: the unlocks made since the last one are lost, nothing else.
    Kill();
    LaunchShipped();
    EXPECT_FALSE(roster().IsAllCharacterUnlocked());
    // The selection was made before the previous launch, so it was already saved and survives the
    // kill that drops the unlocks.
    EXPECT_EQ(roster().CurrentSelChar(), CharacterType::CHARACTER_2);
}

TEST_F(RosterTest, TheWorldsBagsFollowTheSelectedCharacterAndTheLastUnlock) {
    Ship(fiveCharacters());
    Start();
    worldtest::install(worldtest::smallCatalogue());
    CharacterManager& roster = AddRoster();
    // Selected before the world is made, so the bag is filled for this character. Its frequency in
    // fiveCharacters is 3, which is the 3 added to the number of power-ups below.
    roster.CurrentSelChar(CharacterType::CHARACTER_4);
    InfiniteObjectManager& world = engine::GameObject::create("World").addComponent<InfiniteObjectManager>();
    rt->step(0.1);
    // Every power-up once, then the linked one as many times again as the character's frequency.
    EXPECT_EQ(world.powerUpsIndices.collection.size(), world.powerUps.size() + 3);
    ASSERT_EQ(world.collectibles.size(), 3u);
    EXPECT_EQ(world.collectibleIndices.collection.size(), 3u) << "the character token is still laid";

    // Opens CHARACTER_2 to CHARACTER_4. CHARACTER_5 is still locked, so the token still has a use
    // and the bag keeps its three entries.
    for (int t = 1; t < 4; ++t) roster.SetCharacterUnlocked(static_cast<CharacterType>(t));
    EXPECT_EQ(world.collectibleIndices.collection.size(), 3u);
    // CHARACTER_5 needs 40 tokens, so this unlocks it by count and not by a direct call. The world
    // is already running, so its bag has to change in place.
    roster.SetCharCollectedTokens(CharacterType::CHARACTER_5, 40);
    ASSERT_EQ(world.collectibleIndices.collection.size(), 2u) << "the last unlock takes the token out";
    // The bag holds indexes into collectibles, not the objects themselves, so the kind has to be
    // looked up through that list.
    for (int index : world.collectibleIndices.collection)
        EXPECT_NE(world.collectibles[static_cast<size_t>(index)]->powerUpType, PowerUpTypes::Cap);
}

TEST_F(RosterTest, TheOlderLinesAddOnsBecomeTokensOfTheRoster) {
    // The second number of an entry is its token need. Add-ons are scaled by need / 35: with a
    // need of 50, 13 add-ons give 18.57, rounded up to 19, while a need of 35 turns 4 add-ons into
    // 4 tokens.
    Ship(rosterFile({{0}, {1, 50, 2, 5000, 1}, {2, 35, 2, 5000, 1}, {3, 70, 2, 9000, 1}, {4, 8, 3, 100, 1}}));
    Start();
    // Warrior 7 + 6, mighty 4, the older hero 9 (not a variant); nothing for the supreme.
    Prefs::setString("CharacterAdonsCollectionList",
                     R"([{"m_Character":1,"m_adons":1,"count":7},{"m_Character":1,"m_adons":4,"count":6},)"
                     R"({"m_Character":2,"m_adons":2,"count":4},{"m_Character":0,"m_adons":3,"count":9}])");
    // Both components share one object, with the save data added first so that it is awake before
    // the roster. The saved list is written before either exists.
    engine::GameObject& scene = engine::GameObject::create("DataManager");
    DataManager& data = scene.addComponent<DataManager>();
    CharacterManager& roster = scene.addComponent<CharacterManager>();
    rt->step(0.1);
    roster.RetainItemProgression();
    EXPECT_EQ(roster.GetCharacterData(CharacterType::CHARACTER_2)->CollectedTokens(), 19)
        << "50 / 35 x 13, up";
    EXPECT_EQ(roster.GetCharacterData(CharacterType::CHARACTER_3)->CollectedTokens(), 4);
    EXPECT_EQ(roster.GetCharacterData(CharacterType::CHARACTER_4)->CollectedTokens(), 0);
    // The default of -1 tells a stored 0 from a key that was never written: the character without
    // add-ons gets its count saved too.
    EXPECT_EQ(Prefs::getInt("CHARACTER_4_TOKEN_CNT", -1), 0);
    // Converting does not use up the source: all four rows stay in the list, including the hero's.
    EXPECT_EQ(data.CharacterAdonsCollectionList.size(), 4u);
    EXPECT_TRUE(data.ItemDataPreserved());

    // A damaged saved list counts nothing and stays as it was.
    Prefs::setString("CharacterAdonsCollectionList", R"([{"m_Character":1,"m_adons":1,"count":"7"}])");
    engine::LogCapture log;
    roster.RetainItemProgression();
    EXPECT_EQ(roster.GetCharacterData(CharacterType::CHARACTER_2)->CollectedTokens(), 19);
    EXPECT_TRUE(log.contains("is not the list it should be")) << log.text();
    EXPECT_EQ(Prefs::getString("CharacterAdonsCollectionList"),
              R"([{"m_Character":1,"m_adons":1,"count":"7"}])");

    // Characters owned in the older line are unlocked; its heroine leaves the roster, and her card the
    // store's character panel, unless owned.
    auto addPanel = [] {
        auto& panel = engine::GameObject::create("SpecialPowerUpPanel").addComponent<SpecialPowerUpPanel>();
        // One card for each of the five characters, so a card taken out shows as a count of four.
        for (int i = 0; i < 5; ++i)
            panel.charactersUI.emplace_back(
                &engine::GameObject::create("Card" + std::to_string(i)).addComponent<CharactersUI>());
        return &panel;
    };
    roster.characterSelectionpPanel = addPanel();
    // Numbers of the older line match the roster's types: owning 2 unlocks CHARACTER_3. Number 4
    // is not owned, so CHARACTER_5 is removed and looking it up then gives null, which callers
    // must expect.
    data.purchaseCharacter(2);
    roster.RetainOldCharacterData();
    EXPECT_EQ(roster.characterSelectionpPanel->charactersUI.size(), 4u);
    EXPECT_TRUE(roster.IsCharacterUnlocked(CharacterType::CHARACTER_3));
    EXPECT_FALSE(roster.IsCharacterUnlocked(CharacterType::CHARACTER_4));
    EXPECT_EQ(roster.GetCharacterData(CharacterType::CHARACTER_5), nullptr);
    EXPECT_EQ(roster.CharacterInfo.CharacterInfoList.size(), 4u);

    // Starting again destroys the first runtime and its objects, so data, roster and scene must
    // not be used from here on. A new roster is needed because the first has already lost its
    // fifth character.
    Start();
    engine::GameObject& again = engine::GameObject::create("DataManager");
    again.addComponent<DataManager>().purchaseCharacter(4);
    CharacterManager& kept = again.addComponent<CharacterManager>();
    const SpecialPowerUpPanel* published = addPanel(); // found through its instance
    kept.RetainOldCharacterData();
    EXPECT_TRUE(kept.IsCharacterUnlocked(CharacterType::CHARACTER_5));
    EXPECT_EQ(kept.CharacterInfo.CharacterInfoList.size(), 5u);
    EXPECT_EQ(published->charactersUI.size(), 5u);
}

TEST_F(RosterInTheMainScene, ATokenShowsItsToastOnlyDuringARunWithTheCharactersProgress) {
    LaunchShipped();
    GUIManager* gui = GUIManager::instance.get();
    ASSERT_TRUE(gui && gui->CharacterTokenNotificationPanel);
    engine::GameObject& toast = *gui->CharacterTokenNotificationPanel;
    auto* notice = toast.getComponent<CharacterTokenNotification>();
    ASSERT_NE(notice, nullptr) << "the toast panel fills itself in";
    ASSERT_EQ(notice->characterImages.size(), 5u);
    const int needed = roster().GetCharacterData(CharacterType::CHARACTER_2)->ReqCharToken;
    // The test adds 3 and then needed - 6 tokens, so the need must exceed 6 for the second amount
    // to be positive.
    ASSERT_GT(needed, 6);
    const std::string of = "/" + std::to_string(needed);

    ASSERT_NE(gui->guiState, GUIState::InGame);
    // SetCharCollectedTokens adds to the count rather than replacing it. These 3 tokens are
    // counted although no toast appears, and the sums below rely on them.
    roster().SetCharCollectedTokens(CharacterType::CHARACTER_2, 3);
    Step();
    EXPECT_FALSE(toast.activeSelf()) << "the menu's rewards show their own popups";

    gui->guiState = GUIState::InGame;
    // The total becomes 3 + (needed - 6) = needed - 3, hence the "3 more tokens" in the text. The
    // toast is up as soon as the call returns, without a step.
    roster().SetCharCollectedTokens(CharacterType::CHARACTER_2, needed - 6);
    ASSERT_TRUE(toast.activeSelf());
    const std::string name = CharacterManager::GetCharacterName(1);
    EXPECT_EQ(notice->title->text(), name);
    EXPECT_EQ(notice->titleDesc->text(), "Collect 3 more tokens to unlock " + name);
    EXPECT_FLOAT_EQ(notice->progress->value(), static_cast<float>(needed - 3) / static_cast<float>(needed));
    EXPECT_EQ(notice->progressLabel->text(), std::to_string(needed - 3) + of);
    // Pictures are in roster order, so index 1 belongs to CHARACTER_2 and the other four must be
    // off.
    for (size_t i = 0; i < notice->characterImages.size(); ++i)
        EXPECT_EQ(notice->characterImages[i]->activeSelf(), i == 1) << "picture " << i;

    // Hidden after 2 s of real time, whatever the game's clock does.
    engine::Time::setTimeScale(0);
    // A step is 0.1 s, so the checks fall at 1.9 s and 2.1 s, on both sides of the limit and clear
    // of rounding at exactly 2 s.
    Step(19);
    EXPECT_TRUE(toast.activeSelf()) << "1.9 s";
    Step(2);
    EXPECT_FALSE(toast.activeSelf()) << "2.1 s";
    engine::Time::setTimeScale(1);

    // The last 3 tokens reach the need exactly. The same call unlocks the character and brings
    // back the hidden toast, now with the unlock text and a full bar.
    roster().SetCharCollectedTokens(CharacterType::CHARACTER_2, 3);
    ASSERT_TRUE(toast.activeSelf());
    EXPECT_TRUE(roster().IsCharacterUnlocked(CharacterType::CHARACTER_2));
    EXPECT_EQ(notice->titleDesc->text(), "CHARACTER UNLOCKED");
    EXPECT_FLOAT_EQ(notice->progress->value(), 1);
    EXPECT_EQ(notice->progressLabel->text(), std::to_string(needed) + of);
}

TEST_F(RosterInTheMainScene, AnUnknownCharacterShowsNoPictureAndNoText) {
    LaunchShipped();
    GUIManager* gui = GUIManager::instance.get();
    ASSERT_TRUE(gui && gui->CharacterTokenNotificationPanel);
    auto* notice = gui->CharacterTokenNotificationPanel->getComponent<CharacterTokenNotification>();
    ASSERT_NE(notice, nullptr);
    gui->ShowCharacterTokenNotification(CharacterType::NONE);
    EXPECT_EQ(notice->title->text(), "");
    for (const auto& image : notice->characterImages) EXPECT_FALSE(image->activeSelf());
    // CHARACTER_5 has index 4, past the end of a list cut to two pictures. SetCharImage takes the
    // character from the static CollectedCharToken, so that is set first.
    notice->characterImages.resize(2);
    CharacterTokenNotification::CollectedCharToken = CharacterType::CHARACTER_5;
    notice->SetCharImage(); // past the list: logged, nothing shown
    for (const auto& image : notice->characterImages) EXPECT_FALSE(image->activeSelf());
}

TEST_F(RosterInTheMainScene, ATokenPickupWearsItsCharactersPicture) {
    LaunchShipped();
    const GameManager* game = GameManager::instance.get();
    ASSERT_TRUE(game);
    ASSERT_EQ(game->characterTokenTextures.size(), 5u) << "the scene names one per character";
    engine::GameObject& token = engine::GameObject::create("Token");
    // The token stays inactive while it is put together, so that the pickup wakes with its type
    // set and its mesh already beneath it.
    token.setActive(false);
    engine::GameObject& mesh = engine::GameObject::create("Mesh");
    mesh.transform().setParent(&token.transform(), false);
    auto& renderer = mesh.addComponent<engine::MeshRenderer>();
    auto& pickup = token.addComponent<PowerUpObject>();
    pickup.powerUpType = PowerUpTypes::Cap;
    token.setActive(true);
    // The pickup chooses its own character on waking, so the test accepts any of the five and
    // compares the picture at that same index.
    const auto index = static_cast<size_t>(pickup.charType);
    ASSERT_LT(index, 5u);
    EXPECT_EQ(renderer.material().mainTexture(), game->characterTokenTextures[index]);
}
