/*
 * Plays the money roller against the local server, with time moved by hand on two clocks: the
 * server's clock decides the day and the deadline, while the loop drives the strips, the countdown
 * and the delay before the dialogue. A roll runs in a fixed order: the request, the reply that
 * books cost and win, the turning strips, one second of rest, then the dialogue, and taps before
 * its end are refused with a text. Further tests leave the page and return, let requests fail, and
 * pass handmade or damaged replies straight to onResult and onCostResult.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/TextField.h"
#include "game/ServerStateCheck.h"
#include "game/gameScene/activity/ActivityFixture.h"
#include "game/gameScene/activity/gow/GodOfWealthActivityPan.h"
#include "game/tools/CDTime.h"
#include "game/tools/Lang.h"
#include "game/tools/TimeCountDown.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/button/GreenButton.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::gameScene::activity::gow::GodOfWealthActivityPan;
using game::tools::Lang;
using game::ui::windows::DialoguePopUp;
using platform::Json;

// The money roller on the hub's page 7, on the local server's clock (12:10 of a UTC day).
class GodOfWealthTest : public ActivityFixture {
protected:
    // Page 7 sits at panel index 6. The result is null if another kind of panel is there, so
    // callers assert it when they first open the page.
    GodOfWealthActivityPan* openRoller() {
        game::gameScene::SceneController::gi()->gotoActivityScene(7);
        settle();
        return dynamic_cast<GodOfWealthActivityPan*>(hub()->panelAt(6));
    }
    // Taps the roll button (the flying text cleared first): the text the roller flew instead
    // of rolling, or empty.
    std::string tapRoll(GodOfWealthActivityPan* pan, bool direct = false) {
        // Without clearing, a refusal left over from an earlier tap would be read as the answer to
        // this one.
        if (auto* tf = game::tools::AlertManager::gi()->langTf()) tf->setText("");
        // The direct call reaches the handler even while something covers the button and a real
        // tap could not land on it.
        if (direct)
            pan->onWComeClick();
        else
            tapOn(pan->wecBtn());
        auto* tf = game::tools::AlertManager::gi()->langTf();
        return tf ? tf->text() : std::string();
    }
    // Expected texts come from the language tables by key, so rewording them does not break the
    // tests.
    static std::string said(const char* key) { return Lang::gi().getActivity(key); }
    // The silver a roll of this cost may win.
    static bool aFactorOf(int32_t won, int32_t cost) {
        // Integer arithmetic: a cost of 100 may win 50, 80, 120, 200 or 300.
        for (const int32_t percent : {50, 80, 120, 200, 300})
            if (won == cost * percent / 100) return true;
        return false;
    }
    // Lets the strips turn (no frame is drawn) until the last one has stopped.
    void untilStopped(GodOfWealthActivityPan* pan) {
        // Steps of 20 ms, up to 40 simulated seconds, so a strip that never stops fails the test
        // instead of hanging it.
        for (int t = 0; t < 40000 && stripsRolling(pan); t += 20) loop().advance(20);
        ASSERT_FALSE(stripsRolling(pan)) << "the strips never stopped";
    }
    static bool stripsRolling(GodOfWealthActivityPan* pan) {
        // The page numbers its strips from 1, and one strip still turning is enough.
        for (int k = 1; k <= 5; ++k)
            if (pan->roll(k)->rolling()) return true;
        return false;
    }
    static std::string shownDigits(GodOfWealthActivityPan* pan) {
        std::string digits;
        // Joined from strip 1 to strip 5, in the same order as the text stripDigits returns, so
        // the two can be compared directly.
        for (int k = 1; k <= 5; ++k) digits += char('0' + pan->roll(k)->resultNum());
        return digits;
    }
    static std::string wonText(int32_t money) {
        return Lang::gi().getSentence("congreceive") + std::to_string(money) +
               Lang::gi().getSentence("usermoney");
    }
    static std::string silverText() { return std::to_string(game::managers::UserInfo::gi().money); }
};

TEST_F(GodOfWealthTest, ARollTakesItsCostSpinsTheStripsAndADialogueConfirmsTheWin) {
    playOnTheMainPage("roller");
    auto* pan = openRoller();
    ASSERT_NE(pan, nullptr) << "the wiring builds the roller for type 8";
    EXPECT_EQ(asked("/richGod/getUserRichGodInfo"), 1u);
    EXPECT_EQ(pan->needTf()->text(), "100");
    EXPECT_EQ(pan->currTf()->text(), silverText());
    // The start of the server's current day plus 22 hours. From 12:10 that is 9 hours 50 minutes
    // ahead, or 35400 seconds.
    const int64_t deadline = (clock.load() / kDay) * kDay + 22 * 3600;
    EXPECT_EQ(pan->timeTf()->text(), game::tools::TimeCountDown::foramtNumberToDayTimeString(
                                         double(deadline) - game::Global::serverTime));
    // The two sprites take turns: lineSpr shows while the roller is idle, rollSpr while a roll is
    // being played.
    EXPECT_TRUE(pan->lineSpr()->visible());
    EXPECT_FALSE(pan->rollSpr()->visible());
    expectLayoutOk(game::Global::gameLayer.get(), "the money roller");

    // Read before the tap, since both the cost and the win are already in the balance once the
    // reply has been handled.
    const int32_t before = game::managers::UserInfo::gi().money;
    EXPECT_EQ(tapRoll(pan), "");
    // The spinner covers the stage while the request is out: the button is called directly.
    EXPECT_EQ(tapRoll(pan, true), said("gofwwait")) << "a second tap while the roll is asked for";
    settle();
    EXPECT_EQ(asked("/richGod/runRichGod"), 1u);
    const int32_t won = pan->money();
    EXPECT_TRUE(aFactorOf(won, 100)) << won;
    // With a win of 120 on a cost of 100 the balance ends 20 higher. It is booked with the reply,
    // before the strips have shown anything.
    EXPECT_EQ(game::managers::UserInfo::gi().money, before - 100 + won) << "the common part";
    // The next cost is known as soon as the reply is in; the label is checked for 200 only once
    // the dialogue is up.
    EXPECT_EQ(pan->needM(), 200);
    EXPECT_FALSE(pan->lineSpr()->visible());
    EXPECT_TRUE(pan->rollSpr()->visible());
    loop().advance(1500);
    settle();
    // The page alone: the hub's icon strip has moved on meanwhile.
    expectLayoutOk(pan, "the money roller's strips");
    EXPECT_EQ(tapRoll(pan), said("gofwwait")) << "a tap while the strips turn";

    untilStopped(pan);
    // The strips must land on the amount the server sent, padded to five digits: a win of 80 reads
    // "00080".
    EXPECT_EQ(shownDigits(pan), GodOfWealthActivityPan::stripDigits(won));
    EXPECT_EQ(DialoguePopUp::current(), nullptr) << "the dialogue waits a second";
    EXPECT_EQ(tapRoll(pan), said("gofwwait")) << "a tap in that second";
    loop().advance(1000);
    ASSERT_NE(DialoguePopUp::current(), nullptr);
    EXPECT_EQ(DialoguePopUp::current()->msgTf()->text(), wonText(won));
    EXPECT_EQ(DialoguePopUp::current()->leftBtn()->text(), Lang::gi().getBtn("sure"));
    expectLayoutOk(game::Global::windowLayer.get(), "the money roller's dialogue");
    EXPECT_TRUE(pan->lineSpr()->visible());
    EXPECT_FALSE(pan->rollSpr()->visible());
    EXPECT_EQ(pan->needTf()->text(), "200");
    EXPECT_EQ(pan->currTf()->text(), silverText());
    // Confirming only closes the dialogue. The win was booked with the reply, so the request count
    // must stay at 1.
    tapOn(DialoguePopUp::current()->leftBtn());
    settle();
    EXPECT_EQ(DialoguePopUp::current(), nullptr);
    EXPECT_EQ(asked("/richGod/runRichGod"), 1u) << "nothing else was sent";
    // isLoader is true while the page can accept a roll, so here the second roll is open.
    EXPECT_TRUE(pan->isLoader());

    // The other four rolls; after the fifth every tap says the day's rolls are spent, while
    // the countdown still runs.
    for (int n = 2; n <= 5; ++n) {
        // n is the number of the roll within the day; the first was played above. An empty text
        // means the tap was accepted.
        EXPECT_EQ(tapRoll(pan), "") << n;
        settle();
        untilStopped(pan);
        EXPECT_EQ(shownDigits(pan), GodOfWealthActivityPan::stripDigits(pan->money())) << n;
        loop().advance(1000);
        ASSERT_NE(DialoguePopUp::current(), nullptr) << n;
        EXPECT_EQ(DialoguePopUp::current()->msgTf()->text(), wonText(pan->money()));
        game::tools::AlertManager::gi()->closeDialogue();
        lookAgain();
    }
    // A next cost of 0 is how the page knows that no roll is left.
    EXPECT_EQ(pan->needM(), 0);
    EXPECT_FALSE(pan->isLoader());
    EXPECT_EQ(tapRoll(pan), said("gofwnomore"));
    // If both keys gave the same text, the checks before and after the deadline could not tell the
    // two refusals apart.
    EXPECT_NE(said("gofwnomore"), said("godofwover"));
    settle();
    EXPECT_EQ(asked("/richGod/runRichGod"), 5u);
    // Once the deadline has passed, the roller says it is over for the day.
    pan->cdTimeOver();
    EXPECT_EQ(tapRoll(pan), said("godofwover"));

    // Shown again the same day: nothing is asked. The next server day: the roller asks again
    // and rolls from the first cost, its countdown running to the new deadline.
    game::gameScene::SceneController::gi()->backHome();
    openRoller();
    // Still one request since the start of the test: the answer holds for the rest of the server
    // day.
    EXPECT_EQ(asked("/richGod/getUserRichGodInfo"), 1u);
    nextServerDay();
    game::gameScene::SceneController::gi()->backHome();
    openRoller();
    EXPECT_EQ(asked("/richGod/getUserRichGodInfo"), 2u);
    EXPECT_TRUE(pan->isLoader());
    EXPECT_EQ(pan->needTf()->text(), "100");
    // The new deadline is 22:00 of the following day, exactly one day after the first.
    EXPECT_EQ(pan->timeTf()->text(), game::tools::TimeCountDown::foramtNumberToDayTimeString(
                                         double(deadline + kDay) - game::Global::serverTime));
    EXPECT_EQ(tapRoll(pan), "");
    settle();
    // Five rolls on the first day and one on the second; the refused taps added nothing.
    EXPECT_EQ(asked("/richGod/runRichGod"), 6u);
    untilStopped(pan);
    loop().advance(1000);
    game::tools::AlertManager::gi()->closeDialogue();
    expectClientMatchesServer("the end");
}

TEST_F(GodOfWealthTest, TheCountdownPausesWhileTheHubIsLeftAndAFailedRollFreesTheRoller) {
    playOnTheMainPage("deadline");
    auto* pan = openRoller();
    ASSERT_NE(pan, nullptr);
    loop().advance(3000);
    // The seconds left at the moment of leaving, the base for the comparison after the return.
    const double left = pan->cdTime()->cutTime();
    EXPECT_GT(left, 0);
    game::gameScene::SceneController::gi()->backHome();
    settle();
    const std::string shown = pan->timeTf()->text();
    loop().advance(10000);
    EXPECT_EQ(pan->timeTf()->text(), shown) << "stopped while the hub is left";
    openRoller();
    // The label stood still for ten seconds, yet the remaining time must be ten less: on return it
    // has to catch up with the deadline, not resume from the frozen value.
    EXPECT_EQ(pan->cdTime()->cutTime(), left - 10) << "the same deadline, ten seconds on";
    EXPECT_EQ(pan->timeTf()->text(),
              game::tools::TimeCountDown::foramtNumberToDayTimeString(left - 10));
    EXPECT_EQ(asked("/richGod/getUserRichGodInfo"), 1u) << "answered once, asked once";

    // Past 22:00 the server refuses the roll: the roller can be used again.
    clock += 10 * 3600;
    EXPECT_EQ(tapRoll(pan), "");
    settle();
    EXPECT_EQ(asked("/richGod/runRichGod"), 1u);
    // Without this release the page would answer each later tap with the waiting text.
    EXPECT_TRUE(pan->isLoader()) << "a failed roll frees the roller";
    EXPECT_FALSE(pan->rollSpr()->visible());
    lookAgain();
    EXPECT_EQ(tapRoll(pan), "") << "and a tap asks again";
    settle();
    // Refused rolls are counted too, so the second request proves that the tap really went out
    // again.
    EXPECT_EQ(asked("/richGod/runRichGod"), 2u);
    expectClientMatchesServer("the end");
}

TEST_F(GodOfWealthTest, RepliesSetTheCostTheTimeAndTheDigitsAndAFailedInfoIsAskedAgain) {
    playOnTheMainPage("replies");
    auto* hubPan = openRoller();
    ASSERT_NE(hubPan, nullptr);

    // Short amounts are padded with zeros on the left, long ones keep their first five digits, and
    // negative ones read as zero.
    EXPECT_EQ(GodOfWealthActivityPan::stripDigits(7), "00007");
    EXPECT_EQ(GodOfWealthActivityPan::stripDigits(12345), "12345");
    EXPECT_EQ(GodOfWealthActivityPan::stripDigits(123456), "12345");
    EXPECT_EQ(GodOfWealthActivityPan::stripDigits(0), "00000");
    EXPECT_EQ(GodOfWealthActivityPan::stripDigits(-5), "00000");

    const double now = game::Global::serverTime;
    // Each row gives a reply, the cost shown, whether a roll is open and whether a countdown
    // appears. Money may be a number or numeric text; missing or negative money reads as 0 and
    // closes the roller. A deadline equal to now or earlier starts no countdown.
    const struct {
        Json reply;
        const char* cost;
        bool loader;
        bool timed;
    } table[] = {
        {{{"money", 400}, {"deadLine", now + 90}}, "400", true, true},
        {{{"money", "800"}, {"deadLine", now}}, "800", true, false},
        {{{"money", 100}, {"deadLine", now - 5}}, "100", true, false},
        {{{"money", 0}, {"deadLine", now + 90}}, "0", false, true},
        {{{"deadLine", now + 90}}, "0", false, true},
        {{{"money", -3}}, "0", false, false},
        {Json::object(), "0", false, false},
    };
    for (const auto& row : table) {
        // A new page for each row, so that no cost or countdown carries over from the row before.
        auto pan = platform::make<GodOfWealthActivityPan>();
        pan->onResult(platform::fromJson(row.reply));
        EXPECT_EQ(pan->needTf()->text(), row.cost) << row.reply.dump();
        EXPECT_EQ(pan->isLoader(), row.loader) << row.reply.dump();
        EXPECT_EQ(pan->timeTf()->text().empty(), !row.timed) << row.reply.dump();
        // Resuming must keep a running countdown visible and must not start one that the reply
        // never set.
        pan->goonCDTime();
        EXPECT_EQ(pan->timeTf()->text().empty(), !row.timed) << "a countdown never started";
        pan->dispose();
    }

    // A win too large for the five strips goes straight to the dialogue.
    hubPan->onCostResult(platform::fromJson(Json{{"rewardMoney", 123456}, {"nextCost", 400}}));
    // 123456 has six digits and would be cut to "12345" on the strips, which would show a wrong
    // amount.
    EXPECT_FALSE(hubPan->rollSpr()->visible());
    EXPECT_FALSE(stripsRolling(hubPan));
    ASSERT_NE(DialoguePopUp::current(), nullptr);
    EXPECT_EQ(DialoguePopUp::current()->msgTf()->text(), wonText(123456));
    game::tools::AlertManager::gi()->closeDialogue();
    // A reply without its keys rolls zeros and leaves no roll.
    hubPan->onCostResult(platform::fromJson(Json::object()));
    // This reply takes the normal path: the strips turn to 0 and the dialogue follows a second
    // after the last stop.
    untilStopped(hubPan);
    EXPECT_EQ(shownDigits(hubPan), "00000");
    loop().advance(1000);
    EXPECT_EQ(DialoguePopUp::current()->msgTf()->text(), wonText(0));
    game::tools::AlertManager::gi()->closeDialogue();
    // The missing next cost counts as 0, so no roll remains.
    EXPECT_FALSE(hubPan->isLoader());

    // An info request that fails leaves the page asking again the next time it is shown.
    const std::string server = game::net::ApiLoader::serverUrl();
    // Kept so that the real server can be restored after the failing request.
    auto pan = platform::make<GodOfWealthActivityPan>();
    game::net::ApiLoader::setServerUrl("http://127.0.0.1:1");
    pan->sendURL();
    settle();
    // refresh stays true until an answer arrives, and that is what lets the next sendURL ask
    // again.
    EXPECT_TRUE(pan->refresh);
    EXPECT_TRUE(pan->needTf()->text().empty());
    game::net::ApiLoader::setServerUrl(server);
    pan->sendURL();
    pan->sendURL();  // one request at a time
    settle();
    // One request from opening the page and one from the two calls here. The failed one never
    // reached this server, so it is not counted.
    EXPECT_EQ(asked("/richGod/getUserRichGodInfo"), 2u);
    EXPECT_FALSE(pan->refresh);
    EXPECT_EQ(pan->needTf()->text(), "100");
    pan->sendURL();
    settle();
    EXPECT_EQ(asked("/richGod/getUserRichGodInfo"), 2u) << "answered: not asked again";
    pan->dispose();
}

TEST_F(GodOfWealthTest, DamagedRepliesLeaveDigitsAndWordedTexts) {
    playOnTheMainPage("mutated");
    auto* pan = openRoller();
    ASSERT_NE(pan, nullptr);
    // An empty text fails as well, so the cost label must always hold at least one digit.
    const auto digitsOnly = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    // One valid reply for each handler; the damaged variants are made from these.
    std::vector<std::string> valid{
        R"({"money": 200, "deadLine": 1728000000, "user_info": {"money": 5000}})",
        R"({"rewardMoney": 12345, "nextCost": 400, "user_info": {"money": 5100}})"};
    int i = 0;
    for (const std::string& text : valid) {
        std::vector<Json> replies;
        // The first text uses seed 90 and the second 91. The range expression is evaluated once
        // per loop, so i goes up once per text.
        for (const auto& mutated : testing_support::mutatedTexts(text, 2000, 90 + i++)) {
            Json data = Json::parse(mutated, nullptr, false);
            // Variants that are no longer JSON are dropped here; what remains is valid JSON with
            // wrong keys, types or values.
            if (!data.is_discarded()) replies.push_back(std::move(data));
        }
        // A number wrapped in 60 arrays, put in place of each plain value.
        Json nested = 7;
        for (int d = 0; d < 60; ++d) nested = Json::array({nested});
        replies.push_back(Json{{"money", nested},
                               {"deadLine", nested},
                               {"rewardMoney", nested},
                               {"nextCost", nested}});
        // Values far outside the integer range: a text of 100000 nines, huge doubles of both
        // signs, and a word where a number belongs.
        replies.push_back(Json{{"money", std::string(100000, '9')},
                               {"deadLine", 1e300},
                               {"rewardMoney", -1e300},
                               {"nextCost", "NaN"}});
        for (const Json& reply : replies) {
            // Each reply goes to both handlers, so each also meets replies shaped for the other.
            pan->onResult(platform::fromJson(reply));
            ASSERT_TRUE(digitsOnly(pan->needTf()->text())) << reply.dump();
            // Written as a subtraction because 2147483648 does not fit an int, so the lowest value
            // cannot be written as one int literal.
            ASSERT_GE(pan->actTime(), -2147483647 - 1);
            const std::string time = pan->timeTf()->text();
            // A brace would be a placeholder left unfilled in the time text, and a minus sign a
            // negative time.
            ASSERT_EQ(time.find('{'), std::string::npos) << reply.dump();
            ASSERT_EQ(time.find('-'), std::string::npos) << reply.dump();
            pan->onCostResult(platform::fromJson(reply));
            ASSERT_GE(pan->money(), 0) << reply.dump();
            ASSERT_GE(pan->needM(), 0) << reply.dump();
            // From STRIP_LIMIT upwards the win skips the strips, which then keep older digits, so
            // only smaller wins can be compared.
            if (pan->money() < GodOfWealthActivityPan::STRIP_LIMIT) {
                ASSERT_EQ(shownDigits(pan), GodOfWealthActivityPan::stripDigits(pan->money()));
            }
            if (stripsRolling(pan)) pan->onInterval();
            // Closes a dialogue opened by a large win, so that it does not stay up for the next
            // reply.
            game::tools::AlertManager::gi()->closeDialogue();
        }
    }
    // Lets the last roll finish and its dialogue open a second later, so the final layout check
    // sees the page at rest.
    untilStopped(pan);
    loop().advance(1000);
    game::tools::AlertManager::gi()->closeDialogue();
    settle();
    expectLayoutOk(game::Global::gameLayer.get(), "the money roller after damaged replies");
}

}  // namespace
}  // namespace game_test
