/*
 * Checks the header bar against scripted replies, and in one test against the local game server.
 * Player values arrive in a reply's user_info block and reach the widgets, while checkUpgrade
 * compares experience with the level table and may send a level-up request. That request's outcome
 * drives the popup recorder and the Global flags hasLevelUp and showLevelUp. The header is built
 * by the first call of MainHeader::gi(), so where that call stands in a test matters. Replies come
 * in asynchronously, so waitForReplies has to run before any result is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/ui/baseUI/HeaderFixture.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::Global;
using game::managers::UserInfo;
using game::net::ApiLoader;
using game::ui::baseUI::IMainHeader;

class MainHeaderTest : public HeaderFixture {
protected:
    // Sends a route to the scripted server and waits for its outcome.
    void send(const std::string& route, bool immUpdata) {
        // The success callback is empty and there is no failure callback, because these tests look
        // only at what the loader does to the header by itself.
        platform::make<ApiLoader>(false)->load(route, {}, platform::Function([] {}), nullptr,
                                               immUpdata);
        waitForReplies();
    }
    static std::string text(game::items::TextBgItem* item) { return item->textTf()->text(); }
};

TEST_F(MainHeaderTest, RepliesReachTheHeaderOnlyOnceItIsBuiltAndOnlyWithImmUpdata) {
    server.reply(R"({"errno":0,"data":{"user_info":{"coin":7,"money":900,"energy":20,"power":5,
        "level":3,"vipLevel":2,"exp":10,"levelup":1}}})");
    // A recorder stands in for the header here, so a block passed on too early would show up in
    // its calls.
    IMainHeader::install(&header);
    send("/user/countdown", true);
    EXPECT_TRUE(header.calls.empty()) << "no header built yet: the block is not applied";

    // Building the real header sets loadHeader and puts it in the recorder's place, so from here
    // on replies reach `bar`.
    auto* bar = MainHeader::gi();
    EXPECT_TRUE(IMainHeader::loadHeader);
    EXPECT_EQ(IMainHeader::gi(), bar);
    send("/user/countdown", false);
    EXPECT_EQ(text(bar->silverNum.get()), "900") << "silver always shows";
    EXPECT_EQ(text(bar->goldNum.get()), "0");
    EXPECT_EQ(text(bar->physicalNum.get()), "0");
    EXPECT_EQ(bar->levelNum->text(), "0");
    EXPECT_EQ(UserInfo::gi().coin, 7) << "the player state has it all the same";
    UserInfo::gi().setName("Ash");
    EXPECT_EQ(bar->nameTf->text(), "Ash") << "the name always shows";

    send("/user/countdown", true);
    EXPECT_EQ(text(bar->goldNum.get()), "7");
    // Energy is shown against a maximum of 30 and power against 12, so 20 and 5 read "20/30" and
    // "5/12".
    EXPECT_EQ(text(bar->physicalNum.get()), "20/30");
    EXPECT_EQ(text(bar->SAPNum.get()), "5/12");
    EXPECT_EQ(bar->levelNum->text(), "3");
    EXPECT_EQ(text(bar->_lvItem.get()), "3");
    // The bar's total is the need of the current level: level 3 gives 100 x 3 = 300.
    EXPECT_EQ(bar->exSlot->totalValue(), 300);
    EXPECT_EQ(bar->exSlot->value(), 10);
    EXPECT_EQ(bar->exSlot->numTf()->text(), "10/300");
    EXPECT_TRUE(upgrade.calls.empty()) << "a block with levelup checks nothing";
}

TEST_F(MainHeaderTest, VipBadgeAndLayouts) {
    auto* bar = MainHeader::gi();
    // With no picture for 13, the badge is expected to show u_vip12, which the case before it has
    // just set. Level 0 hides the badge but still has the picture of level 1.
    missing.insert("u_vip13");
    struct Case {
        int vip;
        bool shown;
        const char* picture;
    };
    for (const Case& c : {Case{0, false, "u_vip01"}, Case{5, true, "u_vip05"},
                          Case{12, true, "u_vip12"}, Case{13, true, "u_vip12"}}) {
        SCOPED_TRACE(c.vip);
        bar->setUserVip(c.vip);
        EXPECT_EQ(bar->_vipImg->visible(), c.shown);
        EXPECT_EQ(bar->_vipImg->texture(), texture(c.picture).get());
    }
    bar->setUIBg(2);
    EXPECT_FALSE(bar->_vipImg->visible());
    EXPECT_FALSE(bar->pan->visible());
    EXPECT_TRUE(bar->_smlSpr->visible());
    EXPECT_FALSE(bar->exSlot->visible());
    EXPECT_FALSE(bar->levelNum->visible());
    EXPECT_EQ(bar->nameTf->x(), 5);
    EXPECT_EQ(bar->goldNum->x(), 480);
    EXPECT_EQ(bar->silverNum->x(), 320);
    bar->setUserVip(7);
    EXPECT_FALSE(bar->_vipImg->visible()) << "the compact level plate stands where it would";
    // Hiding the bar first shows that setUIBg(1) also makes the whole bar visible again.
    bar->setVisible(false);
    bar->setUIBg(1);
    EXPECT_TRUE(bar->visible());
    EXPECT_TRUE(bar->_vipImg->visible()) << "the full layout shows the badge again";
    EXPECT_TRUE(bar->pan->visible());
    EXPECT_FALSE(bar->_smlSpr->visible());
    EXPECT_TRUE(bar->SAPNum->visible());
    EXPECT_EQ(bar->nameTf->x(), 84);
    EXPECT_EQ(bar->goldNum->y(), 53);
}

TEST_F(MainHeaderTest, LevelUpIsSentOnceWhileOneIsOutAndShownAtOnceOrDeferred) {
    auto* bar = MainHeader::gi();
    auto& user = UserInfo::gi();
    user.level = 2;
    const char* reply = R"({"errno":0,"data":{"receive":{"money":1500,"coin":5},
        "user_info":{"level":3,"exp":10,"money":11500,"coin":105,"levelup":1}}})";
    server.reply(reply);
    // The reply is held back so that the next checks run while the request is still out.
    server.hold();
    // Level 2 needs 200, so 199 sends nothing and 250 sends the request.
    bar->checkUpgrade(199, 0);
    EXPECT_FALSE(Global::hasLevelUp) << "below the need of level 2";
    bar->checkUpgrade(250, 0);
    EXPECT_TRUE(Global::hasLevelUp);
    EXPECT_TRUE(bar->levelUpPending());
    bar->checkUpgrade(260, 0);
    // With no request out, 0 would be below the need and clear the flag. Here the running request
    // owns the flag, so it stays set.
    bar->checkUpgrade(0, 0);
    EXPECT_TRUE(Global::hasLevelUp) << "a check while one is out leaves the flag to it";
    server.release();
    waitForReplies();
    EXPECT_EQ(routes(), std::vector<std::string>{"c=user&m=levelup"});
    EXPECT_EQ(server.requests()[0].body, "&serverId=0&openId=null") << "no own parameters";
    // The popup shows the rewards from receive, 1500 and 5, while the silver text below takes the
    // new total 11500 from user_info.
    EXPECT_EQ(upgrade.calls,
              (std::vector<std::string>{"open 3 0 1500 5", "setUpgradePan", "addPopUp"}));
    EXPECT_EQ(text(bar->silverNum.get()), "11500");
    EXPECT_FALSE(bar->levelUpPending());

    // Deferred: a battle request cleared showLevelUp; the reply only fills the popup.
    upgrade.calls.clear();
    Global::showLevelUp = false;
    // This reply has no receive part, so both rewards are recorded as "-". Neither setUpgradePan
    // nor addPopUp follows while showLevelUp is false, and the reply sets that flag back to true.
    server.reply(R"({"errno":0,"data":{"user_info":{"level":4,"levelup":1}}})");
    bar->checkUpgrade(300, 0);
    waitForReplies();
    EXPECT_EQ(upgrade.calls, std::vector<std::string>{"open 4 0 - -"});
    EXPECT_TRUE(Global::showLevelUp);
    EXPECT_TRUE(Global::hasLevelUp) << "the battle result shows it later";
}

TEST_F(MainHeaderTest, AFailedLevelUpClearsTheFlagAndFreesTheNextRequest) {
    auto* bar = MainHeader::gi();
    UserInfo::gi().level = 1;
    server.reply(R"({"errno":-1,"error":"not enough experience","data":{}})");
    // Level 1 needs exactly 100, so reaching the need is enough to send the request.
    bar->checkUpgrade(100, 0);
    waitForReplies();
    EXPECT_FALSE(Global::hasLevelUp);
    EXPECT_FALSE(bar->levelUpPending());
    EXPECT_EQ(alerts.texts, std::vector<std::string>{"not enough experience"});
    EXPECT_TRUE(upgrade.calls.empty());
    // The same check sends a second request only because the failure ended the pending state;
    // otherwise the route count would stay at 1.
    bar->checkUpgrade(100, 0);
    waitForReplies();
    EXPECT_EQ(routes().size(), 2u);
}

TEST_F(MainHeaderTest, ALevelTheTableLacksTriggersNoLevelUp) {
    auto* bar = MainHeader::gi();
    UserInfo::gi().level = 31;
    // The flag is set beforehand to show that a check clears it when the table has no entry for
    // level 31. Even 5000 experience sends nothing.
    Global::hasLevelUp = true;
    bar->checkUpgrade(0, 0);
    bar->checkUpgrade(5000, 0);
    EXPECT_FALSE(Global::hasLevelUp);
    EXPECT_FALSE(bar->levelUpPending());
    EXPECT_EQ(ApiLoader::pendingCount(), 0u);
    // Setting experience must also cope with the absent entry: the bar's total becomes 0.
    bar->setExp(40);
    EXPECT_EQ(bar->exSlot->totalValue(), 0);
}

TEST_F(MainHeaderTest, LevelUpRefreshesTheHomeSlotsUpToLevel26) {
    auto* bar = MainHeader::gi();
    for (int level : {26, 27}) {
        SCOPED_TRACE(level);
        home->calls.clear();
        server.reply(R"({"errno":0,"data":{"user_info":{"level":)" + std::to_string(level) +
                     R"(,"levelup":1}}})");
        // The player starts one level below the one in the reply, with far more experience than
        // either level needs, so both rounds send a request.
        UserInfo::gi().level = level - 1;
        bar->checkUpgrade(100000, 0);
        waitForReplies();
        const bool refreshed =
            std::find(home->calls.begin(), home->calls.end(), "checkAddCard") != home->calls.end();
        // Reaching 26 calls checkAddCard on the home scene; reaching 27 no longer does.
        EXPECT_EQ(refreshed, level == 26);
    }
}

// The next-energy countdown asks for fresh values when it ends below the maximum, and runs only
// while the detail popup is open.
TEST_F(MainHeaderTest, TheNextEnergyEndAsksForFreshValuesOnlyWhileTheDetailIsOpen) {
    auto* bar = MainHeader::gi();
    server.reply(R"({"errno":0,"data":{}})");
    // The power countdowns have no time: they end as soon as they start, at full power silently.
    bar->setUserPower(12);
    struct Case {
        int energy;
        size_t requests;
    };
    // At the full 30 the countdown ends without a request, while 29 asks once. The counts are
    // totals over both rounds, since the server keeps its request list.
    for (const Case& c : {Case{30, 0}, Case{29, 1}}) {
        SCOPED_TRACE(c.energy);
        bar->setPhysical(c.energy);
        bar->updataEnergyRecoverTime(5, 100);
        ticks(10);
        EXPECT_TRUE(server.requests().empty()) << "not started before the tap";
        // The ten ticks ran past the first end moment, so the times are given again before the
        // tap.
        bar->updataEnergyRecoverTime(5, 100);
        bar->onClick(nullptr);
        EXPECT_EQ(detail.shown, 1);
        ASSERT_EQ(detail.texts.size(), 4u);
        EXPECT_EQ(detail.texts[0], bar->_enTmTxt.get());
        EXPECT_EQ(bar->_enTmTxt->text(), "00:00:05");
        // The second time is 100 seconds, shown as one minute and 40 seconds.
        EXPECT_EQ(bar->_enAllTmTxt->text(), "00:01:40");
        ticks(6);
        waitForReplies();
        // Further ticks after the reply show that one ended countdown asks only once.
        ticks(3);
        waitForReplies();
        EXPECT_EQ(server.requests().size(), c.requests);
        detail.close();
        detail.shown = 0;
    }
    EXPECT_EQ(routes(), std::vector<std::string>{"c=user&m=countdown"});
    // Closed: a new next-point time ends unseen.
    bar->updataEnergyRecoverTime(2, 0);
    ticks(5);
    EXPECT_EQ(server.requests().size(), 1u);
    // Opened again after the end moment: asks at once.
    bar->onClick(nullptr);
    waitForReplies();
    EXPECT_EQ(server.requests().size(), 2u);
    detail.close();
}

TEST_F(MainHeaderTest, TheLocalServerAnswersTheCountdownAndRefusesAnUnearnedLevelUp) {
    withGameServer();
    ApiLoader::serverId = 1;
    bool done = false;
    platform::Json signIn;
    platform::make<ApiLoader>(false)->load(ApiLoader::QZLOGIN,
                                           game::net::ApiParams{{"tokenkey", "header-test"}},
                                           platform::Function([&](const platform::Json& data) {
                                               signIn = data;
                                               done = true;
                                           }));
    waitFor([&] { return done; });
    // The player is created under the id from the sign-in reply, so the two loads have to run one
    // after the other.
    ApiLoader::openId = platform::toString(signIn["userid"]);
    done = false;
    platform::make<ApiLoader>(false)->load(
        ApiLoader::USERCREATE, game::net::ApiParams{{"openId", *ApiLoader::openId}, {"name", "Hd"}},
        platform::Function([&] { done = true; }));
    waitFor([&] { return done; });

    auto* bar = MainHeader::gi();
    // Energy is set to 0 locally, so "30/30" can only have come from the server's reply.
    bar->setPhysical(0);
    bar->updataUserEP();
    waitForReplies();
    EXPECT_EQ(text(bar->physicalNum.get()), "30/30") << "the reply's player block is applied";
    EXPECT_EQ(text(bar->SAPNum.get()), "12/12");

    UserInfo::gi().level = 1;
    // The local table lets level 1 with 100 experience through, so the request is sent. The server
    // knows of no such experience and refuses, which clears the flag and leaves the popup closed.
    bar->checkUpgrade(100, 0);
    waitForReplies();
    EXPECT_FALSE(Global::hasLevelUp);
    EXPECT_FALSE(bar->levelUpPending());
    EXPECT_TRUE(upgrade.calls.empty());
}

// Damaged level-up replies reach the header and the popup's filling without harm: thousands of
// mutations of a valid one, and huge and deeply nested ones.
TEST_F(MainHeaderTest, DamagedLevelUpRepliesAreHandledSafely) {
    auto* bar = MainHeader::gi();
    // The valid reply names vipLevel 99, so the absent badge picture is met as well.
    missing.insert("u_vip99");
    const std::string valid =
        R"({"errno":0,"servertime":17,"data":{"receive":{"money":1500,"coin":"5"},)"
        R"("user_info":{"coin":5,"money":"6","exp":70,"energy":3,"power":1,"level":4,)"
        R"("vipLevel":99,"levelup":1},)"
        R"("energy_recover_time":{"next_recover_time":1,"all_recover_time":2}}})";
    std::vector<std::string> inputs = testing_support::mutatedTexts(valid, 3000, 3310);
    // Two extremes join the mutations: 5000 nested arrays, and a money text of 1048576 digits.
    inputs.push_back(R"({"errno":0,"data":{"receive":)" + std::string(5000, '[') +
                     std::string(5000, ']') + "}}");
    inputs.push_back(R"({"errno":0,"data":{"receive":{"money":")" + std::string(1 << 20, '9') +
                     R"("}}})");
    int outcomes = 0;
    for (const std::string& text : inputs) {
        auto loader = platform::make<ApiLoader>(false);
        loader->load(ApiLoader::UPGRADE_LEVEL, {},
                     platform::Function([&](const platform::Value& data) {
                         ++outcomes;
                         bar->onUpgradeData(data);
                     }),
                     platform::Function([&] { ++outcomes; }));
        // The text is handed straight to the loader, which ends in either the success or the
        // failure callback.
        loader->onReplyText(text);
        // The fault handler runs after every input, also after a successful one, so it must cope
        // with being called when nothing failed.
        bar->onUpgradeFault(nullptr);
    }
    // The number of callbacks must match the number of inputs, so a reply that is dropped silently
    // fails the test.
    EXPECT_EQ(outcomes, static_cast<int>(inputs.size()));
    // At least one input has to get as far as showing the popup; otherwise the loop would have
    // exercised only rejected replies.
    EXPECT_GT(std::count(upgrade.calls.begin(), upgrade.calls.end(), "addPopUp"), 0);
}

}  // namespace
}  // namespace game_test
