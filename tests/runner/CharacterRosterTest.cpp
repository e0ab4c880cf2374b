// The roster file: which copy is used, what a damaged one leaves, and the rules that unlock
// characters, count tokens, price the rest and draw the next token.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "RosterTestSupport.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "services/Utils/VXJsonHelper.h"

using namespace rostertest;
using engine::Prefs;

namespace {

// Reads the roster straight from the source tree, so the rules below run on the data that is
// actually shipped. A missing file is only a non-fatal failure here; the caller's ASSERT on the
// parsed result is what stops the test.
std::string shippedRosterText() {
    const auto text = engine::readFile(std::string(RUNNER_SOURCE_DIR) + "/data/" + ShippedFolder +
                                       CharacterInfoData::FileName);
    EXPECT_TRUE(text) << "the build ships a roster";
    return text.value_or("");
}

} // namespace

TEST_F(RosterTest, TheShippedRosterHoldsAndPlaysWell) {
    // Parsing and checking by hand, before any manager exists, makes a broken file fail with the
    // message Check returns. An empty message means that no rule was broken.
    const auto info = VXJsonHelper::DeserializeExactNames<CharacterInfoData>(shippedRosterText());
    ASSERT_TRUE(info);
    EXPECT_EQ(CharacterInfoData::Check(*info), "");
    const auto& list = info->CharacterInfoList;
    // One entry per type, so a list index can be used as a type value. This has to be an ASSERT
    // because list[0] is read next.
    ASSERT_EQ(list.size(), static_cast<size_t>(CharacterType::MAX));

    // The first is free; every other is earned with tokens or bought, never by a token too few.
    EXPECT_EQ(list[0].unlockBy, UnlockingMethod::NONE);
    // The insert in the loop reports false for a power-up that is already in the set, which is how
    // a link shared by two characters is caught.
    std::set<PowerUpTypes> linked;
    int previousTokens = 0, previousCoins = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const Character& c = list[i];
        EXPECT_TRUE(linked.insert(c.LinkedPowerup).second) << "each character brings its own power-up";
        EXPECT_GT(c.PowerupFrequency, 0) << i;
        EXPECT_FALSE(c.comingSoon) << i;
        // The first character is free, so the rules on tokens, weight and price do not apply to
        // it.
        if (i == 0) continue;
        EXPECT_GT(c.ReqCharToken, 0) << i;
        EXPECT_GT(c.Weightage, 0) << i;
        // ReqCharToken - 1 is the highest count a locked character can hold. With 5 tokens needed,
        // a price of 100 and a token value of 10, four tokens leave 100 - 40 = 60, which passes; a
        // price of 40 would leave 0 and fail.
        EXPECT_GT(c.UnlockAmount - (c.ReqCharToken - 1) * info->CharTokenValueInGold, 0)
            << i << ": the price left is never nothing or less while the character is still locked";
        // Only characters bought with this currency have to climb in tokens and price. One with
        // another method is neither compared nor remembered, so the next one is measured against
        // the last that took part.
        if (c.unlockBy == UnlockingMethod::GrindCurrency) {
            EXPECT_GT(c.ReqCharToken, previousTokens) << i;
            EXPECT_GT(c.UnlockAmount, previousCoins) << i;
            // The weight is compared with the direct neighbour in the list, unlike tokens and
            // price. Index 1 would be compared with the free first character, so it is compared
            // with itself and passes.
            EXPECT_LE(c.Weightage, i > 1 ? list[i - 1].Weightage : c.Weightage) << "dearer tokens come rarer";
            previousTokens = c.ReqCharToken;
            previousCoins = c.UnlockAmount;
        }
    }
    for (PowerUpTypes type : linked) {
        // A linked power-up outside these five fails, so linking a character to a new type means
        // extending this list too.
        const bool inTheBag = type == PowerUpTypes::DoubleCoin || type == PowerUpTypes::CoinMagnet ||
                              type == PowerUpTypes::Invincibility || type == PowerUpTypes::SpeedIncrease ||
                              type == PowerUpTypes::JetPack;
        EXPECT_TRUE(inTheBag) << "power-up " << static_cast<int>(type) << " is no pickup of the world's bag";
    }

    // Loaded from the build's data folder: only the first is unlocked on a fresh save, key and all.
    engine::RuntimeSettings settings;
    settings.dataFolder = std::string(RUNNER_SOURCE_DIR) + "/data";
    // The runtime gets its data folder before the manager is added, because adding the component
    // already loads the roster: the next line reads the list without running a frame.
    engine::Runtime shipped(settings);
    CharacterManager& roster = engine::GameObject::create("Roster").addComponent<CharacterManager>();
    ASSERT_EQ(roster.CharacterInfo.CharacterInfoList.size(), list.size());
    EXPECT_TRUE(roster.IsCharacterUnlocked(CharacterType::CHARACTER_1));
    EXPECT_EQ(Prefs::getInt("CHARACTER_1_UNLOCK", 0), 1);
    for (int t = 1; t < 5; ++t) EXPECT_FALSE(roster.IsCharacterUnlocked(static_cast<CharacterType>(t))) << t;
    EXPECT_FALSE(roster.IsAllCharacterUnlocked());
}

// The copy in the build holds three entries and the downloaded one five, so the size of the loaded
// list tells which copy was used. The numbers of an entry are type, tokens needed, unlocking
// method, price and token weight, with an optional coming-soon flag after them.
TEST_F(RosterTest, ADownloadedCopyComesFirstAndADamagedOneGivesWayToTheCopyInTheBuild) {
    Ship(rosterFile({{0}, {1, 5, 2, 100, 1}, {2, 5, 2, 100, 1}}));
    Start();
    const json good = fiveCharacters();

    // One damaged download: `why` is the piece of the log message that has to name the reason, and
    // `text` builds the file when the loop reaches the case.
    struct Case {
        const char* why;
        std::function<std::string()> text;
    };
    // The returned function holds its own copies of the sound roster and of the change, since
    // `spoil` is a parameter that is gone once this lambda returns. Each call damages a fresh
    // copy, so no case inherits the damage of another.
    auto spoiled = [&](std::function<void(json&)> spoil) {
        return [good, spoil] {
            json bad = good;
            spoil(bad);
            return bad.dump();
        };
    };
    // The first five cases fail while being read: text cut short, a list where an object belongs,
    // a number in place of an entry, a price too large for an int and a string for a flag. The
    // others can be read and are refused by the roster's own rules, including an entry without a
    // type, which is not taken for the first character.
    const std::vector<Case> cases = {
        {"does not read", [] { return std::string("{\"CharacterInfoList\": ["); }},
        {"does not read", [] { return std::string("[1, 2]"); }},
        {"does not read", spoiled([](json& d) { d["CharacterInfoList"][1] = 7; })},
        {"does not read", spoiled([](json& d) { d["CharacterInfoList"][1]["UnlockAmount"] = 1e12; })},
        {"does not read", spoiled([](json& d) { d["CharacterInfoList"][2]["comingSoon"] = "no"; })},
        {"lists no character", spoiled([](json& d) { d["CharacterInfoList"] = json::array(); })},
        {"lists no character", spoiled([](json& d) { d.erase("CharacterInfoList"); })},
        {"more than there are", spoiled([](json& d) { d["CharacterInfoList"].push_back(entry({5})); })},
        {"type order",
         spoiled([](json& d) { std::swap(d["CharacterInfoList"][1], d["CharacterInfoList"][2]); })},
        {"type order", spoiled([](json& d) { d["CharacterInfoList"][0].erase("type"); })},
        {"negative number of tokens",
         spoiled([](json& d) { d["CharacterInfoList"][3]["ReqCharToken"] = -1; })},
        {"negative price", spoiled([](json& d) { d["CharacterInfoList"][3]["UnlockAmount"] = -5; })},
        {"unknown method 1", spoiled([](json& d) { d["CharacterInfoList"][1]["unlockBy"] = 1; })},
        {"token weight", spoiled([](json& d) { d["CharacterInfoList"][4]["Weightage"] = -2; })},
        {"unknown power-up 17", spoiled([](json& d) { d["CharacterInfoList"][2]["LinkedPowerup"] = 17; })},
        {"power-up frequency",
         spoiled([](json& d) { d["CharacterInfoList"][2]["PowerupFrequency"] = 100000; })},
        {"worth less than nothing", spoiled([](json& d) { d["CharTokenValueInGold"] = -10; })},
    };
    for (const Case& c : cases) {
        Download(c.text());
        // The capture has to exist before the roster is added, because the load writes its
        // messages at that moment.
        engine::LogCapture log;
        CharacterManager& roster = AddRoster();
        EXPECT_EQ(roster.CharacterInfo.CharacterInfoList.size(), 3u)
            << c.why << ": the copy in the build is used";
        EXPECT_TRUE(log.contains("CharacterInfoData.txt is not used (")) << log.text();
        EXPECT_TRUE(log.contains(c.why)) << c.why << " -> " << log.text();
        // The manager is destroyed and a step is run before the next case adds its own, so the
        // cases do not pile up managers in one scene.
        roster.gameObject().destroy();
        rt->step(0.1);
    }

    // A sound download is used as it is, the members it leaves out keeping their defaults.
    json sound = good;
    // With the token value erased, the 10 expected below can only come from the default of the
    // member.
    sound.erase("CharTokenValueInGold");
    Download(sound.dump());
    CharacterManager& roster = AddRoster();
    ASSERT_EQ(roster.CharacterInfo.CharacterInfoList.size(), 5u);
    EXPECT_EQ(roster.CharacterInfo.CharTokenValueInGold, 10);
    EXPECT_EQ(roster.GetLinkedPowerup(CharacterType::CHARACTER_5), PowerUpTypes::JetPack);
    EXPECT_EQ(roster.GetPowerupFrequency(CharacterType::CHARACTER_5), 4);
}

TEST_F(RosterTest, WithoutAUsableCopyTheRosterSetInTheSceneStays) {
    auto sceneRoster = [&] {
        // The batch holds back the load until it goes out of scope, so the values set below are in
        // place when the manager starts. Without it the load would run inside AddRoster, before
        // there is a scene roster to keep. The batch ends as the lambda returns, so the caller
        // gets a manager that has already loaded.
        engine::Runtime::WakeBatch batch(*rt);
        CharacterManager& roster = AddRoster();
        roster.CharacterInfo.CharTokenValueInGold = 7;
        roster.CharacterInfo.CharacterInfoList = {Character{}, Character{}};
        // The first entry asks for nothing and is unlocked at load, while the second needs three
        // tokens or 30 coins and stays locked. That is how the checks below see that the scene's
        // entries went through the load too.
        roster.CharacterInfo.CharacterInfoList[0].type = CharacterType::CHARACTER_1;
        roster.CharacterInfo.CharacterInfoList[1].type = CharacterType::CHARACTER_2;
        roster.CharacterInfo.CharacterInfoList[1].ReqCharToken = 3;
        roster.CharacterInfo.CharacterInfoList[1].UnlockAmount = 30;
        roster.CharacterInfo.CharacterInfoList[1].unlockBy = UnlockingMethod::GrindCurrency;
        return &roster;
    };
    // No file at all.
    Start();
    {
        engine::LogCapture log;
        CharacterManager& roster = *sceneRoster();
        EXPECT_EQ(roster.CharacterInfo.CharTokenValueInGold, 7);
        EXPECT_TRUE(log.contains("no CharacterInfoData.txt")) << log.text();
        EXPECT_TRUE(roster.IsCharacterUnlocked(CharacterType::CHARACTER_1))
            << "the scene's roster is read as well";
        EXPECT_FALSE(roster.IsCharacterUnlocked(CharacterType::CHARACTER_2));
    }
    // Both copies damaged.
    json bad = fiveCharacters();
    // Type 4 at index 2 breaks the type order, and the log is expected to name that index as entry
    // 2.
    bad["CharacterInfoList"][2]["type"] = 4;
    Ship(bad);
    Start();
    Download("not json");
    engine::LogCapture log;
    CharacterManager& roster = *sceneRoster();
    // The value 7 was set by the scene alone, so finding it here shows that neither damaged copy
    // left a partial result behind.
    EXPECT_EQ(roster.CharacterInfo.CharTokenValueInGold, 7);
    ASSERT_EQ(roster.CharacterInfo.CharacterInfoList.size(), 2u);
    EXPECT_TRUE(log.contains("the copy in the build of CharacterInfoData.txt is not used (entry 2"))
        << log.text();
    EXPECT_TRUE(log.contains("the roster set in the scene stays")) << log.text();
}

TEST_F(RosterTest, EntriesThatAskForNothingAreUnlockedAtLoadAndTheFirstCharactersKeyIsNeverRead) {
    // Only the second entry asks for tokens and a price, and the first needs tokens too.
    Ship(rosterFile(
        {{0, 5, 2, 50, 1}, {1, 5, 2, 50, 1}, {2, 0, 2, 50, 1}, {3, 5, 2, 0, 1}, {4, 5, 0, 50, 1}}));
    Start();
    // The saved key claims that the first character is unlocked although its entry still asks for
    // tokens. It is written before the roster is added because the load reads the keys.
    Prefs::setInt("CHARACTER_1_UNLOCK", 1);
    CharacterManager& roster = AddRoster();
    EXPECT_FALSE(roster.IsCharacterUnlocked(CharacterType::CHARACTER_1)) << "its key is not read";
    EXPECT_FALSE(roster.IsCharacterUnlocked(CharacterType::CHARACTER_2));
    // The load writes a key only for what it unlocks; a locked character leaves none behind.
    EXPECT_FALSE(Prefs::hasKey("CHARACTER_2_UNLOCK"));
    // Each of these three lacks one thing: index 2 needs no tokens, index 3 has no price and index
    // 4 has no unlocking method. Any one of them is enough to unlock.
    for (int t = 2; t < 5; ++t) {
        const std::string name(CharacterTypeName(static_cast<CharacterType>(t)));
        EXPECT_EQ(Prefs::getInt(name + "_UNLOCK", 0), 1) << name << " is unlocked and saved at load";
        EXPECT_TRUE(roster.CharacterInfo.CharacterInfoList[static_cast<size_t>(t)].m_bIsUnlocked) << name;
    }

    // A free first character is unlocked without its key, which the load then writes.
    Ship(fiveCharacters());
    Start();
    CharacterManager& fresh = AddRoster();
    EXPECT_TRUE(fresh.CharacterInfo.CharacterInfoList[0].m_bIsUnlocked);
    EXPECT_EQ(Prefs::getInt("CHARACTER_1_UNLOCK", 0), 1);
}

TEST_F(RosterTest, TokensUnlockTheCharacterOnceEnoughAreCollectedAndTakeTheirValueOffThePrice) {
    Ship(rosterFile({{0}, {1, 3, 2, 500, 1}, {2, 50, 3, 500, 1}}));
    Start();
    CharacterManager& roster = AddRoster();
    const auto second = CharacterType::CHARACTER_2;

    // Despite its name the call adds to the count: 2 here and 1 further down make the 3 tokens
    // that the character needs.
    roster.SetCharCollectedTokens(second, 2);
    EXPECT_FALSE(roster.IsCharacterUnlocked(second));
    EXPECT_EQ(Prefs::getInt("CHARACTER_2_TOKEN_CNT"), 2);
    // 500 less 2 tokens at 10 each leaves 480.
    EXPECT_EQ(roster.GetCharacterUnlockAmount(second), 480);
    roster.SetCharCollectedTokens(second, 1);
    EXPECT_TRUE(roster.IsCharacterUnlocked(second)) << "the last needed token unlocks at once";
    EXPECT_EQ(Prefs::getInt("CHARACTER_2_UNLOCK"), 1);
    // Removing the key makes the next write visible. The count goes on to 4, past the 3 needed,
    // and the unlock is saved again.
    Prefs::deleteKey("CHARACTER_2_UNLOCK");
    roster.SetCharCollectedTokens(second, 1);
    EXPECT_EQ(Prefs::getInt("CHARACTER_2_TOKEN_CNT"), 4);
    EXPECT_EQ(Prefs::getInt("CHARACTER_2_UNLOCK"), 1) << "a later token unlocks again, harmlessly";

    roster.SetCharCollectedTokens(CharacterType::CHARACTER_3, 5);
    // 500 - 5 * 10 = 450; with 50 tokens needed the character is still locked.
    EXPECT_EQ(roster.GetCharacterUnlockAmount(CharacterType::CHARACTER_3), 450);

    // Types without an entry have no result and change nothing.
    engine::LogCapture log;
    // The roster holds three entries, so the fifth type and MAX have none. Both setters log the
    // miss and write no key.
    roster.SetCharCollectedTokens(CharacterType::CHARACTER_5, 3);
    roster.SetCharacterUnlocked(CharacterType::MAX);
    EXPECT_FALSE(Prefs::hasKey("CHARACTER_5_TOKEN_CNT"));
    EXPECT_FALSE(Prefs::hasKey("MAX_UNLOCK"));
    // Counted before the getters below are called, so the two messages belong to the two setters
    // alone.
    EXPECT_EQ(log.count("no roster entry"), 2u) << log.text();
    EXPECT_EQ(roster.GetCharacterUnlockAmount(CharacterType::CHARACTER_5), 0);
    EXPECT_EQ(roster.GetLinkedPowerup(CharacterType::NONE), PowerUpTypes::None);
    EXPECT_EQ(roster.GetPowerupFrequency(CharacterType::MAX), 0);

    // Saved counts beyond what a whole number holds stay whole.
    Prefs::setInt("CHARACTER_3_TOKEN_CNT", std::numeric_limits<int>::max() - 1);
    roster.CharacterInfo.CharTokenValueInGold = 1000;
    // The counts live in the entries, so a changed key has no effect until the prefs are read
    // again.
    roster.ReadPrefsData();
    roster.SetCharCollectedTokens(CharacterType::CHARACTER_3, 5);
    // Adding 5 to one below the largest int would overflow, so the sum stops at the largest int.
    // Multiplied by a token value of 1000 it is again far beyond an int, and the price left still
    // has to come out as 0.
    EXPECT_EQ(roster.CharacterInfo.CharacterInfoList[2].CollectedTokens(), std::numeric_limits<int>::max());
    EXPECT_EQ(roster.GetCharacterUnlockAmount(CharacterType::CHARACTER_3), 0);
}

// The store charges what is left: tokens worth the price or more leave nothing to pay, never a credit.
TEST_F(RosterTest, TheUnlockRemainderIsNeverBelowNothing) {
    // With 100 tokens needed, even 99 leave the character locked, so the zeros in the table come
    // from the price rule and not from an unlock.
    Ship(rosterFile({{0}, {1, 100, 2, 500, 1}}));
    Start();
    CharacterManager& roster = AddRoster();
    const auto second = CharacterType::CHARACTER_2;
    const struct {
        int collected; // in total, value 10 each
        int left;
    } table[] = {{49, 10}, {50, 0}, {51, 0}, {99, 0}};
    int held = 0;
    for (const auto& row : table) {
        // The call adds tokens, so each row passes only the difference to the one before: 49, 1, 1
        // and 48.
        roster.SetCharCollectedTokens(second, row.collected - held);
        held = row.collected;
        EXPECT_EQ(roster.GetCharacterUnlockAmount(second), row.left) << row.collected << " tokens";
    }
}

TEST_F(RosterTest, TheNextTokenIsDrawnByWeightAmongTheLockedCharactersThatAreNotComingSoon) {
    // Index 1 is unlocked by its saved key, index 3 is coming soon: the candidates are 2 and 4.
    Ship(rosterFile({{0}, {1, 5, 2, 50, 5}, {2, 5, 2, 50, 1}, {3, 5, 2, 50, 9, true}, {4, 5, 2, 50, 3}}));
    Start();
    Prefs::setInt("CHARACTER_2_UNLOCK", 1);
    CharacterManager& roster = AddRoster();
    std::set<int> drawn;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        // The generator is seeded twice with the same value, so the reference roll and the
        // roster's own draw are the same number. This holds only as long as the roster makes one
        // draw over the total weight; an extra draw before it would break the match.
        engine::Random::initState(seed);
        const int roll = engine::Random::range(0, 4);
        engine::Random::initState(seed);
        const int next = roster.GetNextCharacterToken();
        // Roll 0 falls in the first candidate's share and gives index 2; rolls 1 to 3 give index
        // 4.
        EXPECT_EQ(next, roll < 1 ? 2 : 4) << "roll " << roll;
        drawn.insert(next);
    }
    // Guards the loop itself: the forty seeds have to reach both candidates, or one side of the
    // expectation was never tried.
    EXPECT_EQ(drawn, (std::set<int>{2, 4}));

    // Five tokens are exactly what this character needs, so it unlocks by collecting, while the
    // next one is unlocked directly. No candidate is left, and 0 stands for that.
    roster.SetCharCollectedTokens(CharacterType::CHARACTER_3, 5);
    roster.SetCharacterUnlocked(CharacterType::CHARACTER_5);
    EXPECT_EQ(roster.GetNextCharacterToken(), 0) << "every candidate is unlocked or coming soon";
    EXPECT_TRUE(roster.IsAllCharacterUnlocked()) << "coming soon counts as settled";
}

TEST_F(RosterTest, TheAllUnlockedTestWalksTheCharactersAfterTheFirst) {
    // The only entry needs tokens and is itself still locked. The answer is true all the same,
    // because the walk starts at the second entry.
    Ship(rosterFile({{0, 5, 2, 50}}));
    Start();
    EXPECT_TRUE(AddRoster().IsAllCharacterUnlocked()) << "a roster of one is all unlocked";

    Ship(fiveCharacters());
    Start();
    CharacterManager& roster = AddRoster();
    for (int t = 1; t < 5; ++t) {
        EXPECT_FALSE(roster.IsAllCharacterUnlocked()) << t;
        // Unlocks from the last character back to the second, so the answer must stay false while
        // an early one is locked, even though the end of the list is done.
        roster.SetCharacterUnlocked(static_cast<CharacterType>(5 - t));
    }
    EXPECT_TRUE(roster.IsAllCharacterUnlocked());
}

TEST_F(RosterTest, TheSelectionIsReadOnFirstUseAndSavedByName) {
    Ship(fiveCharacters());
    Start();
    CharacterManager& roster = AddRoster();
    // NONE means that the saved selection has not been read yet. The first read falls back to the
    // first character and saves its name.
    EXPECT_EQ(roster.m_CurSelCharacter, CharacterType::NONE);
    EXPECT_EQ(roster.CurrentSelChar(), CharacterType::CHARACTER_1);
    EXPECT_EQ(Prefs::getString("CUR_CHAR"), "CHARACTER_1");
    roster.CurrentSelChar(CharacterType::CHARACTER_4);
    EXPECT_EQ(Prefs::getString("CUR_CHAR"), "CHARACTER_4");
    // With the key gone, a write would bring it back, so its absence shows that the setter
    // returned early.
    Prefs::deleteKey("CUR_CHAR");
    roster.CurrentSelChar(CharacterType::CHARACTER_4);
    EXPECT_FALSE(Prefs::hasKey("CUR_CHAR")) << "writing the same value does nothing";
    for (const CharacterType unknown : {CharacterType::NONE, CharacterType::MAX}) {
        engine::LogCapture log;
        roster.CurrentSelChar(unknown);
        EXPECT_EQ(roster.CurrentSelChar(), CharacterType::CHARACTER_4);
        EXPECT_TRUE(log.contains("to select")) << log.text();
    }
    EXPECT_FALSE(Prefs::hasKey("CUR_CHAR")) << "a type the roster does not hold is refused";
    EXPECT_EQ(roster.GetSelectedCharacter(), nullptr) << "no character templates in this scene";

    // A saved name that is no character of the roster plays the first and keeps what was saved.
    for (const char* saved : {"CHARACTER_9", "character_2", "", "NONE", "MAX", "3"}) {
        Prefs::setString("CUR_CHAR", saved);
        // Back to NONE, so that the next call reads the saved name again instead of answering from
        // memory.
        roster.m_CurSelCharacter = CharacterType::NONE;
        engine::LogCapture log;
        // Names have to match exactly: lower case or a bare number is not accepted, and NONE and
        // MAX are types without an entry.
        EXPECT_EQ(roster.CurrentSelChar(), CharacterType::CHARACTER_1) << saved;
        EXPECT_TRUE(log.contains("names no character of the roster")) << log.text();
        EXPECT_EQ(Prefs::getString("CUR_CHAR"), saved);
    }
    Ship(rosterFile({{0}, {1, 5, 2, 50, 1}}));
    Start();
    // The name is a real type, but this roster stops at the second character, so the saved value
    // cannot be used.
    Prefs::setString("CUR_CHAR", "CHARACTER_3");
    EXPECT_EQ(AddRoster().CurrentSelChar(), CharacterType::CHARACTER_1) << "a roster without that character";
}

TEST_F(RosterTest, TheAuthoringStepWritesTheFileThatTheLoaderReads) {
    Ship(fiveCharacters());
    Start();
    CharacterManager& roster = AddRoster();
    // Collected tokens change the entry in memory. If such run state got into the file, the
    // comparison below would fail.
    roster.SetCharCollectedTokens(CharacterType::CHARACTER_2, 4);
    // AssetPath names the folder, and SaveJson puts the file name after it.
    roster.CharacterInfo.AssetPath = (data.root / "authored").string();
    ASSERT_TRUE(roster.CharacterInfo.SaveJson());
    const auto text = engine::readFile((data.root / "authored" / CharacterInfoData::FileName).string());
    ASSERT_TRUE(text);
    const json written = json::parse(*text);
    EXPECT_EQ(written, fiveCharacters()) << "the file's members only, in the file's order";

    // Uses the file written above as the folder, so this part depends on the first save having
    // worked.
    roster.CharacterInfo.AssetPath = (data.root / "authored" / CharacterInfoData::FileName).string();
    engine::LogCapture log;
    EXPECT_FALSE(roster.CharacterInfo.SaveJson()) << "a folder that is a file";
    EXPECT_TRUE(log.contains("cannot write")) << log.text();
}
