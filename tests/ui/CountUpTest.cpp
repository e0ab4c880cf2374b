// The count-ups of the result screen's numbers: a timed count over one second that ends on its
// target even when the target moves, and a coin total counted at a fixed speed to its balance.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Data/DataManager.h"
#include "core/Data/DataTables.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tween.h"
#include "ui/Panel/CoinsRollingAnimation.h"
#include "ui/Panel/ScoreAnimation.h"
#include "ui/Panel/TotalCoinsAnim.h"

namespace {

// Drives one label and its scale tween through the different count-ups, and keeps the texts the
// label showed so that a test can look at the whole course of a count as well as its end.
class CountUp : public ::testing::Test {
protected:
    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
    DataManager* data = nullptr;
    engine::ui::Label* label = nullptr;
    engine::ui::TweenScale* tween = nullptr;
    // Holds a text only when it differs from the one before, in the order shown.
    std::vector<std::string> written;

    void SetUp() override {
        data = &engine::GameObject::create("DataManager").addComponent<DataManager>();
        data->m_datahandler = DataTables::LoadDataHandler();
        newLabel();
        step();
    }
    // The starting text 7 is no count's target, so finding 0 or a target later proves that the
    // count wrote it. The tween starts switched off, so finding it on shows that the count started
    // it. A second call points label and tween at a new object, and add() then works on that one.
    void newLabel() {
        engine::GameObject& object = engine::GameObject::create("Count");
        label = &object.addComponent<engine::ui::Label>();
        label->setText("7");
        tween = &object.addComponent<engine::ui::TweenScale>();
        tween->to = {1.2f, 1.2f, 1.2f};
        tween->setEnabled(false);
    }
    // Adds the count-up switched off, as the result screen carries it.
    template <class C> C& add() {
        C& count = label->gameObject().addComponent<C>();
        count.setEnabled(false);
        return count;
    }
    // The default step is a tenth of a second, so ten steps make up the one-second count. The text
    // is sampled once after each step; changes within a step go unseen.
    void step(int frames = 1, double seconds = 0.1) {
        for (int i = 0; i < frames; ++i) {
            rt->step(seconds);
            if (written.empty() || written.back() != label->text()) written.push_back(label->text());
        }
    }
    std::vector<int> numbers() const {
        std::vector<int> out;
        for (const std::string& s : written) out.push_back(std::stoi(s));
        return out;
    }
    // The scale must be back at exactly 1, since the tween swells the label toward 1.2 and
    // switching it off partway could leave it enlarged.
    void expectEndedOn(const engine::Component& count, const std::string& text) {
        EXPECT_EQ(label->text(), text);
        EXPECT_FALSE(count.enabled());
        EXPECT_FALSE(tween->enabled());
        EXPECT_EQ(label->gameObject().transform().localScale().x, 1.0f);
    }
};

TEST_F(CountUp, RunCoinsAndTokensCountOverOneSecondAndEndOnTheirTarget) {
    struct Case {
        const char* what;
        bool tokens;
        int target;
    };
    for (const Case& c : {Case{"coins", false, 250}, Case{"tokens", true, 40}}) {
        SCOPED_TRACE(c.what);
        newLabel();
        // The currency not under test is set to 0, so a count that read the wrong one would end on
        // 0 and fail.
        data->levelCoins = c.tokens ? 0 : c.target;
        data->levelPremiumCoins = c.tokens ? c.target : 0;
        // The casts are needed because the conditional operator finds no common type for
        // references to two sibling classes.
        RollingAnimation& count = c.tokens ? static_cast<RollingAnimation&>(add<GemsRollingAnimation>())
                                           : static_cast<RollingAnimation&>(add<CoinsRollingAnimation>());
        step();
        count.setEnabled(true);
        // Drops the 7 recorded by earlier steps. It could be larger than the first number of the
        // count and break the rising check below.
        written.clear();
        count.StartAnimation();
        EXPECT_TRUE(tween->enabled()) << "the label swells while it counts";
        // Runs 0.2 s past the end of the count. The target then repeats, but is recorded once, so
        // the numbers still rise strictly.
        step(12);
        const std::vector<int> seen = numbers();
        ASSERT_GE(seen.size(), 5u);
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
        expectEndedOn(count, std::to_string(c.target));
    }
}

TEST_F(CountUp, NoRunCoinsShowZeroAtOnce) {
    data->levelCoins = 0;
    auto& count = add<CoinsRollingAnimation>();
    step();
    count.setEnabled(true);
    // No step follows, so with nothing to count StartAnimation must write 0 and switch the count
    // off within the call.
    count.StartAnimation();
    expectEndedOn(count, "0");
}

TEST_F(CountUp, ADoubledRewardMidCountEndsOnTheNewValue) {
    data->levelCoins = 100;
    auto& count = add<CoinsRollingAnimation>();
    step();
    count.setEnabled(true);
    count.StartAnimation();
    step(4);
    const int midway = std::stoi(label->text());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 100);
    // Changes the balance behind the count's back after 0.4 s. The remaining 0.8 s take it past
    // one second, and it must end on 200, not on the 100 it started with.
    data->levelCoins = 200;
    step(8);
    expectEndedOn(count, "200");
}

TEST_F(CountUp, TheScoreCountsFromZeroEachShowingToThatRunsScore) {
    auto& count = add<ScoreAnimation>();
    step();
    for (int run : {1, 2}) {
        SCOPED_TRACE(run);
        data->addToScore(run == 1 ? 500 : 300);
        // Read back from the data manager, so the expected text does not depend on how the second
        // amount combines with the first.
        const std::string score = std::to_string(data->getScore(false));
        // This count starts on being enabled, without StartAnimation, and writes 0 before any
        // frame runs. It switches itself off at the end, so the second pass is a real change from
        // off to on.
        count.setEnabled(true);
        EXPECT_EQ(label->text(), "0");
        written.clear();
        step(13);
        const std::vector<int> seen = numbers();
        ASSERT_GE(seen.size(), 5u);
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
        // A later showing counts to its own run's score, not to the first one's.
        expectEndedOn(count, score);
    }
}

TEST_F(CountUp, ACoinTotalCountsAtItsSpeedAndEndsOnTheBalanceNotPastIt) {
    // adjustTotalCoins takes a difference, so subtracting the current balance gives 1003 whatever
    // the starting total was.
    data->adjustTotalCoins(1003 - data->GetTotalCoins());
    auto& count = add<TotalCoinsAnim>();
    // Set before enabling, as the count begins here. The 103 coins to go are no multiple of 50, so
    // the third step would overshoot to 1050 if it were not held at the balance.
    count.PrevCoins = 900;
    count.setEnabled(true);
    step(); // 50 a step at the default speed: 950
    EXPECT_EQ(label->text(), "950");
    step(); // 1000
    step(); // past the balance: the target, not 1050
    EXPECT_EQ(label->text(), "1003");
    // A foreign text makes any later write visible; a repeated 1003 would not show.
    label->setText("other");
    step(3);
    EXPECT_EQ(label->text(), "other") << "a finished count writes no more";
}

} // namespace
