/*
 * Exercises the window that sells extra energy and power, from the check that opens it to the
 * reply that closes it. Most tests set the player's counts in the shared UserInfo and let a
 * DuplicateManager check open the window. They then run its button callbacks and compare texts,
 * counts and the window's place on the stage. Purchases go through ApiLoader to a scripted server,
 * whose replies can be held back so that taps and closings fall while a request is out. The last
 * tests compare the window's tables with the local server's and feed damaged replies straight into
 * the storing step.
 */
#include "game/gameScene/duplication/CostRecoverPan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/managers/DuplicateManager.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/StandIns.h"
#include "game/managers/VipManager.h"
#include "game/net/NetFixture.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/PopUpFixture.h"
#include "support/MutatedTexts.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/RecoverRoutes.h"

namespace game_test {
namespace {

using engine::textures::Texture;
using game::Global;
using game::gameScene::duplication::CostRecoverPan;
using game::managers::UserInfo;
using game::net::ApiLoader;

// The buy-back window on the popup fixture's stage and pictures, with the currency icon, short
// texts, the spinner's layer, flying texts written down and the request client talking to a
// scripted server.
class CostRecoverPanTest : public PopUpFixture {
protected:
    void SetUp() override {
        PopUpFixture::SetUp();
        // Names other than the currency icon still go to the asset manager; the icon is a 26 by 26
        // picture made at its first use and kept in silver. The lambda holds this, so it may be
        // called only while the fixture lives.
        game::ui::WidgetAssets::iconUI = [this](const std::string& name) {
            if (name != "u_banner01")
                return platform::Ref<Texture>(game::managers::NAssetManager::getIconUI(name));
            if (!silver) silver = Texture::fromColor(26, 26);
            return silver;
        };
        // Short, distinct words let an expected text show which entry filled which place: "{0}
        // low: use {1} for {2}?" becomes "Energy low: use EMed for Energy?".
        game::tools::Config::gi().langConfig = platform::Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "restoration": "Restore"},
            "sentence": {"energy": "Energy", "power": "Power", "energymed": "EMed",
                         "powermed": "PMed", "price": "Price",
                         "recoverenergy1": "{0} low: use {1} for {2}?",
                         "recoverenergy2": "used {0} {1} of {2}"}})");
        // Dropped after the new config is in place, so that the next use of Lang starts from these
        // texts.
        game::tools::Lang::resetInstance();
        systemLayer = platform::make<engine::display::Sprite>();
        root()->addChild(systemLayer.get());
        Global::systemLayer = systemLayer;
        game::tools::IAlertManager::install(&alerts);
        // The client must point at the scripted server before a tap can send anything.
        ApiLoader::setServerUrl(server.url());
        ApiLoader::openId = "5";
        ApiLoader::serverId = 1;
        CostRecoverPan::install();
    }
    void TearDown() override {
        // These are static and would carry over into the next test, so they are put back here.
        ApiLoader::openId.reset();
        ApiLoader::serverId = 0;
        systemLayer = nullptr;
        silver = nullptr;
        PopUpFixture::TearDown();
    }

    // The player's VIP level and purchases left of both kinds, then the check of the kind.
    CostRecoverPan* open(int32_t vip, int32_t left, int32_t type = CostRecoverPan::ENERGY) {
        auto& user = UserInfo::gi();
        user.vipLevel = vip;
        user.recover_energy_time = left;
        user.recover_power_time = left;
        // Both stand at zero, so the check of either kind fails, and a failed check is what opens
        // the window.
        user.energy = 0;
        user.power = 0;
        const bool passed = type == CostRecoverPan::ENERGY
                                ? game::managers::DuplicateManager::checkHasEnergy()
                                : game::managers::DuplicateManager::checkHasPower();
        EXPECT_FALSE(passed);
        // A plain pointer, null when no window opened. A test that reads the window after its
        // closing must take a Ref first.
        return CostRecoverPan::current();
    }
    // Runs the button's callback directly, with no touch passing through the stage.
    static void buy(CostRecoverPan* pan) { pan->recoverBtn()->callBackFunc()(); }
    void waitForReplies() {
        // Waits until no request is pending. While the server holds its replies this would run
        // into the time limit, so release() must come first.
        waitFor([] { return ApiLoader::pendingCount() == 0; });
    }

    static void waitFor(const std::function<bool()>& done) {
        // A failed ASSERT leaves only this helper: the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(runUntil(done)) << "timed out";
    }

    // Keeps the requests' and pictures' trace lines out of the test output.
    platform::TraceCapture traceLog;
    platform::Ref<engine::display::Sprite> systemLayer;
    platform::Ref<Texture> silver;
    // Installed by address in SetUp, so it must outlive whatever can still raise an alert.
    AlertLog alerts;
    ScriptedServer server;
};

TEST_F(CostRecoverPanTest, ShowsTodaysPurchasesAndTheNextPriceByVipLevel) {
    struct Case {
        int vip, left, type;
        const char* used;
        int price;
        bool enabled;
    };
    // Used is the allowance less the purchases left, kept between 0 and the allowance: 15 - 10 = 5
    // at VIP 7, 0 for 5 left of 2, and 15 for -4 left. The price follows the used count (0 gives
    // 20, 3 gives 40, 5 gives 80) and is shown even when the button is disabled.
    const std::vector<Case> cases{
        {7, 10, 1, "used 5 EMed of 15", 80, true},     // the sixth purchase
        {6, 6, 2, "used 0 PMed of 6", 20, true},       // level 6 has level 5's allowance
        {2, 5, 1, "used 0 EMed of 2", 20, true},       // more left than allowed: none used
        {3, 0, 2, "used 3 PMed of 3", 40, false},      // none left
        {0, 0, 1, "used 0 EMed of 0", 20, false},      // no purchases below VIP 2
        {7, -4, 1, "used 15 EMed of 15", 200, false},  // a damaged count: none left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        auto* pan = open(c.vip, c.left, c.type);
        ASSERT_NE(pan, nullptr);
        EXPECT_EQ(pan->parent(), Global::windowLayer.get());
        const bool energy = c.type == 1;
        EXPECT_EQ(pan->titleTf()->text(), energy ? "EnergyRestore" : "PowerRestore");
        EXPECT_EQ(pan->infoTf()->text(),
                  energy ? "Energy low: use EMed for Energy?" : "Power low: use PMed for Power?");
        EXPECT_EQ(pan->contentTf()->text(), c.used);
        EXPECT_EQ(pan->priceTf()->text(), std::to_string(c.price));
        EXPECT_EQ(pan->item()->imgKey(), energy ? "props_1025" : "props_1026");
        EXPECT_EQ(pan->recoverBtn()->enabled(), c.enabled);
        // Closed by the cross: disposed and forgotten, the next check builds a new window.
        const platform::Ref<CostRecoverPan> held(pan);
        held->closeBtn()->callBackFunc()();
        EXPECT_EQ(held->parent(), nullptr);
        EXPECT_EQ(CostRecoverPan::current(), nullptr);
        EXPECT_EQ(held->popUp()->numChildren(), 0);
    }
    // One point is enough for the check to pass.
    UserInfo::gi().energy = 1;
    EXPECT_TRUE(game::managers::DuplicateManager::checkHasEnergy());
    EXPECT_EQ(CostRecoverPan::current(), nullptr) << "energy left opens nothing";
}

TEST_F(CostRecoverPanTest, APurchaseStoresBothCountsAndClosesAndWaitsForItsRequest) {
    auto* pan = open(7, 10, CostRecoverPan::POWER);
    const platform::Ref<CostRecoverPan> held(pan);
    // Held before the first tap, so the second one surely comes while the request is still out.
    server.hold();
    // The counts 7 and 9 differ from each other and from the 10 that open() stored, so a swapped
    // or skipped count would show.
    server.reply(R"({"errno":0,"data":{"user_can_buy_energy_times":7,"user_can_buy_power_times":9,
        "user_info":{"power":12,"money":880}}})");
    buy(pan);
    buy(pan);
    EXPECT_TRUE(pan->requestOut());
    server.release();
    waitForReplies();
    ASSERT_EQ(server.requests().size(), 1u) << "a tap while the request is out sends nothing";
    EXPECT_NE(server.requests()[0].query.find("c=recover&m=index"), std::string::npos);
    // rfind with position 0 tests the start of the body: the type parameter must come first.
    EXPECT_EQ(server.requests()[0].body.rfind("&type=power&", 0), 0u);
    EXPECT_EQ(UserInfo::gi().recover_energy_time, 7) << "both counts from one reply";
    EXPECT_EQ(UserInfo::gi().recover_power_time, 9);
    EXPECT_EQ(held->parent(), nullptr);
    EXPECT_EQ(CostRecoverPan::current(), nullptr);
}

TEST_F(CostRecoverPanTest, AFailedPurchaseLeavesTheWindowOpenForAnotherTap) {
    auto* pan = open(7, 10);
    // A nonzero errno takes the failure path: its text goes to the alert, the counts stay and the
    // window can send again.
    server.reply(R"({"errno":-1,"error":"not enough silver","data":{}})");
    buy(pan);
    waitForReplies();
    EXPECT_EQ(alerts.texts, std::vector<std::string>{"not enough silver"});
    EXPECT_EQ(CostRecoverPan::current(), pan);
    EXPECT_EQ(pan->parent(), Global::windowLayer.get());
    EXPECT_FALSE(pan->requestOut());
    EXPECT_EQ(UserInfo::gi().recover_energy_time, 10);

    // The power count is left out, so the 10 held from open() must turn into 0.
    server.reply(R"({"errno":0,"data":{"user_can_buy_energy_times":9}})");
    buy(pan);
    waitForReplies();
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(UserInfo::gi().recover_energy_time, 9);
    EXPECT_EQ(UserInfo::gi().recover_power_time, 0) << "a missing count is 0";
    EXPECT_EQ(CostRecoverPan::current(), nullptr);
}

TEST_F(CostRecoverPanTest, AReplyAfterTheCloseStoresTheCountsAndClosesNothing) {
    auto* first = open(7, 10);
    server.hold();
    server.reply(
        R"({"errno":0,"data":{"user_can_buy_energy_times":9,"user_can_buy_power_times":15}})");
    buy(first);
    // The window closes while its reply is held back, so the reply will find another window open.
    first->closeBtn()->callBackFunc()();
    // open() sets both counts to 10 again, so the 9 checked below can only come from the late
    // reply.
    auto* second = open(7, 10, CostRecoverPan::POWER);
    ASSERT_NE(second, nullptr);
    server.release();
    waitForReplies();
    EXPECT_EQ(UserInfo::gi().recover_energy_time, 9);
    EXPECT_EQ(CostRecoverPan::current(), second);
    EXPECT_EQ(second->parent(), Global::windowLayer.get()) << "the new window stays open";
    EXPECT_FALSE(second->requestOut());
}

// The portrait and the item stand in the stone frames of a card head icon and a reward icon, and
// the two buttons on the bottom line are drawn at one size (apart on the program's art: the
// buy-back flow).
TEST_F(CostRecoverPanTest, TheFramedPortraitAndItemAndTwoButtonsOfOneSize) {
    auto* pan = open(7, 10);
    ASSERT_NE(pan, nullptr);
    ASSERT_NE(pan->head(), nullptr);
    EXPECT_EQ(pan->head()->cardId(), 2056);
    ASSERT_NE(pan->head()->pan(), nullptr);
    EXPECT_NE(pan->head()->pan()->parent(), nullptr) << "the portrait has no frame";
    ASSERT_NE(pan->item()->pan(), nullptr);
    EXPECT_NE(pan->item()->pan()->parent(), nullptr) << "the item has no frame";
    EXPECT_EQ(pan->item()->itemType(), 8);
    // Both buttons are measured in the stage's coordinates, which makes sizes and heights
    // comparable whatever containers they sit in.
    auto* stage = pan->stage();
    ASSERT_NE(stage, nullptr);
    const auto buy = pan->recoverBtn()->getBounds(stage);
    const auto close = pan->closeBtnb()->getBounds(stage);
    EXPECT_DOUBLE_EQ(buy.width, close.width);
    EXPECT_DOUBLE_EQ(buy.height, close.height);
    EXPECT_DOUBLE_EQ(buy.y, close.y);
}

TEST_F(CostRecoverPanTest, ReopeningAfterTheLastPurchaseBuildsAWindowWithItsOwnButtonState) {
    auto* pan = open(3, 0);
    EXPECT_FALSE(pan->recoverBtn()->enabled());
    pan->closeBtnb()->callBackFunc()();
    // At VIP 3 the allowance is 3, so 2 left means one purchase used: the button is enabled and
    // the price is still 20. The disabled state of the window before must not carry over.
    pan = open(3, 2);
    EXPECT_TRUE(pan->recoverBtn()->enabled());
    EXPECT_EQ(pan->priceTf()->text(), "20");
}

// The window shows the allowance and prices the local server sells by.
TEST(CostRecoverTablesTest, TheServerSellsByTheWindowsTables) {
    using game::managers::VipManager;
    using tools::server::RecoverRoutes;
    // Needs no stage or player, only the config folder under GAMEDATA_DIR, a path that the build
    // must define.
    const tools::server::ConfigFiles config(std::filesystem::path(GAMEDATA_DIR) / "server" /
                                            "config");
    const auto& gates = config.table("baseConfig")["vip_gates"]["recover_buys"];
    // Energy and power are both held to the same gates, so changing one list alone fails here.
    EXPECT_EQ(VipManager::recoveEnergy, gates);
    EXPECT_EQ(VipManager::recovePower, gates);
    EXPECT_EQ(VipManager::recoveEnergyCost, RecoverRoutes::costTable());
    EXPECT_EQ(VipManager::recovePowerCost, RecoverRoutes::costTable());
    // Equal tables don't prove equal lookups: levels between two gates must also resolve alike on
    // both sides, as level 6 does with level 5's allowance. The energy list is enough, since the
    // power list equals the same gates.
    for (int32_t vip = 0; vip <= 16; ++vip)
        EXPECT_EQ(VipManager::purchasesPerDay(VipManager::recoveEnergy, vip),
                  RecoverRoutes::allowance(config, vip))
            << vip;
}

// Counts of another type keep the counts held; a missing one is 0.
TEST_F(CostRecoverPanTest, WrongTypedCountsKeepTheCountsHeld) {
    auto& user = UserInfo::gi();
    platform::TraceCapture quiet;
    for (const platform::Json& other :
         {platform::Json(nullptr), platform::Json(true), platform::Json("x"),
          platform::Json::array(), platform::Json::object()}) {
        // Set again for each wrong type, so that a value kept from the round before can't pass for
        // this one's.
        user.recover_energy_time = 4;
        // The power count comes as the text "7" and must replace this 2: numeric text is read, and
        // a bad neighbour doesn't stop it.
        user.recover_power_time = 2;
        CostRecoverPan::storeCounts(
            {{"user_can_buy_energy_times", other}, {"user_can_buy_power_times", "7"}});
        EXPECT_EQ(user.recover_energy_time, 4) << other.dump();
        EXPECT_EQ(user.recover_power_time, 7) << other.dump();
    }
    // An absent key differs from a null one: null kept the 4 above, absence stores 0.
    CostRecoverPan::storeCounts(platform::Json::object());
    EXPECT_EQ(user.recover_energy_time, 0);
}

// Damaged "/recover/index" replies stored and shown: thousands of mutations of a valid one, and
// huge and deeply nested ones, never a fault; the counts are whole numbers the window shows.
TEST_F(CostRecoverPanTest, DamagedRepliesAreReadSafely) {
    // One count is a number and the other numeric text, so mutations reach both ways of reading.
    const std::string valid =
        R"({"errno":0,"servertime":17,"data":{"user_can_buy_energy_times":4,)"
        R"("user_can_buy_power_times":"2","user_info":{"energy":30,"money":880},)"
        R"("energy_recover_time":{"next_recover_time":0,"all_recover_time":0}}})";
    std::vector<std::string> texts = testing_support::mutatedTexts(valid, 3000, 48);
    // 1 << 20 is 1,048,576 digits, far more than a 32-bit count can hold.
    texts.push_back(R"({"errno":0,"data":{"user_can_buy_energy_times":")" +
                    std::string(1 << 20, '9') + R"("}})");
    // Balanced brackets 100,000 deep: a reader that calls itself for each level could run out of
    // stack.
    texts.push_back(R"({"errno":0,"data":{"user_can_buy_power_times":)" + std::string(100000, '[') +
                    std::string(100000, ']') + "}}");
    texts.push_back(std::string(200000, '{'));
    // 1e400 lies beyond the range of a double; -1e30 fits a double but not a 32-bit integer.
    texts.push_back(R"({"errno":0,"data":{"user_can_buy_energy_times":1e400,)"
                    R"("user_can_buy_power_times":-1e30}})");
    auto* pan = CostRecoverPan::gi();
    UserInfo::gi().vipLevel = 9;
    int read = 0;
    for (const std::string& text : texts) {
        const auto reply = ApiLoader::parseReply(text);
        // Text that gives no object is passed over; the rest goes on to be stored and shown.
        if (!reply || !reply->is_object()) continue;
        const auto data = reply->find("data");
        CostRecoverPan::storeCounts(data == reply->end() ? platform::Json() : *data);
        ++read;
        // The same window is filled again for each reply, and a wrong-typed count leaves the one
        // from an earlier reply in place.
        pan->openWindow(CostRecoverPan::ENERGY);
        const std::string price = pan->priceTf()->text();
        ASSERT_FALSE(price.empty());
        // Digits only, so a minus sign, a decimal point or an exponent in the price would fail.
        ASSERT_EQ(price.find_first_not_of("0123456789"), std::string::npos) << price;
    }
    // Without this the loop could pass by skipping nearly every text.
    EXPECT_GT(read, 100);
}

}  // namespace
}  // namespace game_test
