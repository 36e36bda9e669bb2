#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/textures/ConcreteTexture.h"
#include "game/DrawnBounds.h"
#include "game/LayoutCheck.h"
#include "game/ServerStateCheck.h"
#include "game/StartUpFixture.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/store/StoreScene.h"
#include "game/gameScene/store/recruit/RecruitCard.h"
#include "game/gameScene/store/recruit/ShadowGiftPan.h"
#include "game/managers/CardManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/AlertManager.h"
#include "game/tools/ImageCache.h"
#include "game/tools/TextureCache.h"
#include "game/tools/TimeCountDown.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainHeader.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/gpu/textures/TextureBase.h"
#include "tools/server/PlayerStore.h"

namespace game_test {
namespace {

// The screens of this flow pass the check's reports of what is drawn too.
const LayoutCheck kStoreDrawn = kStrictLayout;

using game::Global;
using game::gameScene::SceneController;
using game::gameScene::store::StoreScene;
using game::gameScene::store::recruit::RecruitItem;
using game::net::ApiLoader;

// A new player of the local server in the store, started through the program's own wiring.
class StoreFlowTest : public StartUpFixture {
protected:
    void TearDown() override { StartUpFixture::TearDown(); }

    void playOnTheMainPage(const std::string& account) {
        withGameServer();
        enterAsNewPlayer(account, {{"name", "Shop"}});
    }
    void settle() {
        waitFor([] { return ApiLoader::pendingCount() == 0; });
        loop().advance(600);  // the spinner fades out
    }
    // The footer's store entry.
    void toStore() {
        tapFooter(3);
        settle();
    }
    StoreScene* storeScene() const {
        return dynamic_cast<StoreScene*>(SceneController::gi()->_storeScene);
    }
    game::gameScene::store::recruit::RecruitCard* recruit() const {
        return storeScene() ? storeScene()->recruitCard() : nullptr;
    }
    RecruitItem* tier(int32_t t) const { return recruit() ? recruit()->item(t) : nullptr; }
    // Waits for the draw's show to end (its buttons or the tutorial's callback).
    void awaitShow() {
        waitFor([this] {
            auto* pan = recruit()->resultPan();
            return pan && pan->parent() && pan->rightBtn()->visible();
        });
    }
    // The countdown a tier shows: the time to its end moment on the server clock.
    static std::string countdownOf(RecruitItem* item) {
        return game::tools::TimeCountDown::foramtNumberToTimeString(item->saveTime() -
                                                                    Global::serverTime);
    }
    // Changes the player's stored state (the server reads it at the next request).
    void changeStored(const std::function<void(platform::Json&)>& change) {
        tools::server::PlayerStore players(storage.path() + "/server-data/players.sqlite");
        const int64_t id = std::stoll(*ApiLoader::openId);
        auto state = players.player(id);
        ASSERT_TRUE(state.has_value());
        change(*state);
        players.savePlayer(id, *state);
    }
    void setStoredMoney(int64_t money) {
        changeStored([money](platform::Json& state) { state["user_info"]["money"] = money; });
    }
};

TEST_F(StoreFlowTest, AFreeDrawShowsItsCardAndTheTierCountsDownAcrossAVisitElsewhere) {
    playOnTheMainPage("store-flow");
    toStore();
    ASSERT_NE(storeScene(), nullptr);
    EXPECT_EQ(SceneController::gi()->currentSnece, SceneController::gi()->_storeScene);
    EXPECT_EQ(count(serverLog(), "/card/getRecruitData"), 1u);
    ASSERT_NE(tier(1), nullptr);
    EXPECT_TRUE(recruit()->visible());
    EXPECT_EQ(tier(1)->timeTf()->text(), "今日免费次数：5/5");
    EXPECT_TRUE(tier(1)->freeBtn()->visible());
    EXPECT_NE(tier(3)->firstSp(), nullptr) << "no paid draw of tier 3 yet";
    expectLayoutOk(Global::gameLayer.get(), "the store", kStoreDrawn);

    tapOn(tier(1)->freeBtn());
    awaitShow();
    auto* pan = recruit()->resultPan();
    EXPECT_EQ(pan->parent(), Global::windowLayer.get());
    EXPECT_FALSE(game::ui::baseUI::MainHeader::gi()->visible()) << "the show hides the main page";
    EXPECT_FALSE(game::ui::baseUI::MainFooter::gi()->visible());
    EXPECT_FALSE(storeScene()->visible());
    expectLayoutOk(pan, "the draw's show", kStoreDrawn);
    EXPECT_TRUE(tier(1)->buyBtn()->visible());
    EXPECT_EQ(tier(1)->timeTf()->text(), countdownOf(tier(1)));
    const double end = tier(1)->saveTime();
    EXPECT_GT(end - Global::serverTime, 590);
    EXPECT_LE(end - Global::serverTime, 600);
    EXPECT_EQ(tier(1)->freeTime(), 4);

    tapOn(pan->rightBtn());
    EXPECT_EQ(pan->parent(), nullptr);
    EXPECT_TRUE(game::ui::baseUI::MainHeader::gi()->visible()) << "closing restores the page";
    EXPECT_TRUE(game::ui::baseUI::MainFooter::gi()->visible());
    EXPECT_TRUE(storeScene()->visible());

    const double before = Global::serverTime;
    ticks(30);
    EXPECT_EQ(Global::serverTime, before + 30);
    EXPECT_EQ(tier(1)->timeTf()->text(), countdownOf(tier(1)));
    // Away at home for 30 s, then back: no request, the same end moment, 30 s less shown.
    tapHome();
    settle();
    const std::string left = tier(1)->timeTf()->text();
    ticks(30);
    EXPECT_EQ(tier(1)->timeTf()->text(), left) << "no tick while the store is away";
    toStore();
    EXPECT_EQ(count(serverLog(), "/card/getRecruitData"), 1u) << "re-entry sends nothing";
    EXPECT_EQ(tier(1)->saveTime(), end);
    EXPECT_EQ(tier(1)->timeTf()->text(), countdownOf(tier(1)));
    EXPECT_NE(tier(1)->timeTf()->text(), left);
    expectLayoutOk(Global::gameLayer.get(), "the store again", kStoreDrawn);
    expectClientMatchesServer("the end");
}

// Leaving the store lets the recruitment atlas's storage go (no other screen shows it); coming
// back uploads it again into the same texture before the store shows, and the tiers draw the
// same pixels.
TEST_F(StoreFlowTest, TheStoreLeftLetsTheRecruitmentAtlasGoAndDrawsTheSameOnReturn) {
    using game::gameScene::store::recruit::RecruitCard;
    playOnTheMainPage("store-atlas");
    toStore();
    auto* atlas = RecruitCard::textureAtlas();
    ASSERT_NE(atlas, nullptr);
    auto* texture = atlas->texture()->root();
    const auto held = [texture] { return texture->base()->allocated(); };
    EXPECT_TRUE(held());
    auto* stage = engineObject->stage();
    const auto tiers = recruit()->getBounds(stage);
    const auto first = stage->drawToBitmapData();

    tapHome();
    settle();
    EXPECT_FALSE(held()) << "the home page does not show the atlas";

    toStore();
    EXPECT_EQ(RecruitCard::textureAtlas(), atlas) << "the same atlas, uploaded again";
    EXPECT_TRUE(held());
    const auto again = stage->drawToBitmapData();
    // The tiers' banners, heads and buttons; their time lines count on.
    size_t compared = 0, differing = 0;
    for (int32_t y = int32_t(tiers.y); y < int32_t(tiers.y + tiers.height); ++y)
        for (int32_t x = int32_t(tiers.x); x < int32_t(tiers.x + tiers.width); ++x) {
            bool onTime = false;
            for (int32_t t = 1; t <= 3; ++t)
                onTime = onTime || tier(t)->timeTf()->getBounds(stage).contains(x, y);
            if (onTime) continue;
            ++compared;
            differing += first->getPixel32(x, y) != again->getPixel32(x, y);
        }
    EXPECT_GT(compared, 100000u);
    EXPECT_EQ(differing, 0u) << "the store shows the same pixels on return";
    expectLayoutOk(Global::gameLayer.get(), "the store on return", kStoreDrawn);
    expectClientMatchesServer("the store on return");
}

TEST_F(StoreFlowTest, ARefusedDrawKeepsTheFreeCountAndTheTutorialHookDrawsTierOne) {
    playOnTheMainPage("store-hook");
    toStore();
    // The server's tier 1 is counting down while the screen still offers the free draw: the
    // free tap is refused, never charged.
    tapOn(tier(1)->freeBtn());
    awaitShow();
    tapOn(recruit()->resultPan()->rightBtn());
    const int32_t silver = game::managers::UserInfo::gi().money;
    tier(1)->setTimeData(4, 5, 0, platform::Value(nullptr), -1);
    tapOn(tier(1)->freeBtn());
    settle();
    EXPECT_EQ(tier(1)->freeTime(), 4) << "a refused free draw keeps the count";
    EXPECT_EQ(recruit()->resultPan()->parent(), nullptr);
    EXPECT_EQ(game::managers::UserInfo::gi().money, silver) << "nothing charged";

    // The tutorial's draw is a free one: the server's countdown is over for it.
    setStoredMoney(100000);
    changeStored([](platform::Json& state) { state["recruit"]["next"]["1"] = 0; });
    tier(1)->setTimeData(4, 5, 0, platform::Value(nullptr), -1);
    int calls = 0;
    SceneController::gi()->noviceRecuit(1, platform::Function([&] { ++calls; }));
    awaitShow();
    EXPECT_EQ(calls, 1) << "the tutorial goes on after the show";
    SceneController::gi()->noviceRecuit(2, {});
    EXPECT_EQ(recruit()->resultPan()->parent(), nullptr);
    EXPECT_TRUE(game::ui::baseUI::MainHeader::gi()->visible());

    // Tier 2's gift card, from a tap on its portrait.
    tapOn(tier(2)->portrait());
    auto* giftPan = game::gameScene::store::recruit::ShadowGiftPan::current();
    ASSERT_NE(giftPan, nullptr);
    EXPECT_FALSE(giftPan->nameTf()->text().empty());
    expectLayoutOk(giftPan, "the gift card's window", kStoreDrawn);
    tapOn(giftPan->closeBtnb());
    EXPECT_EQ(game::gameScene::store::recruit::ShadowGiftPan::current(), nullptr);

    // Tier 2's free draw, then a paid one with its gift roulette: the banner goes, and the left
    // button leads to the card office.
    tapOn(tier(2)->freeBtn());
    awaitShow();
    tapOn(recruit()->resultPan()->rightBtn());
    ASSERT_TRUE(tier(2)->buyBtn()->visible());
    ASSERT_NE(tier(2)->firstSp(), nullptr);
    EXPECT_NE(tier(2)->firstSp()->parent(), nullptr);
    tapOn(tier(2)->buyBtn());
    awaitShow();
    auto* pan = recruit()->resultPan();
    ASSERT_NE(pan->shGifts(), nullptr);
    EXPECT_TRUE(pan->shGifts()->plate()->visible()) << "the roulette ran to its gift";
    EXPECT_EQ(pan->result()->y(), -90);
    expectLayoutOk(pan, "the draw's show with a gift", kStoreDrawn);
    // The gift's plate, and the ring before it, leave the card's values, its partners and the
    // buttons clear, on the stage.
    for (auto* gift : {static_cast<engine::display::DisplayObject*>(pan->shGifts()->plate()),
                       static_cast<engine::display::DisplayObject*>(pan->shGifts()->ring())}) {
        expectDrawnApart(gift, pan->baseInfo(), "the gift and the card's values");
        expectDrawnApart(gift, pan->combInfo(), "the gift and the card's partners");
        EXPECT_LE(drawnBounds(gift).bottom(), 960);
    }
    for (auto* button : {pan->leftBtn(), pan->rightBtn()})
        expectDrawnApart(pan->shGifts()->plate(), button, "the gift and a button");
    EXPECT_EQ(tier(2)->firstSp()->parent(), nullptr);
    tapOn(pan->leftBtn());
    EXPECT_EQ(SceneController::gi()->currentSnece, SceneController::gi()->_cardOfficeScene);
    EXPECT_EQ(pan->parent(), nullptr);
    expectClientMatchesServer("the end");
}

// One draw a tap: taps while the draw is out send nothing, and the show of the one draw
// stands where a single draw's does.
TEST_F(StoreFlowTest, TapsWhileADrawIsOutSendNothingMore) {
    playOnTheMainPage("store-twice");
    toStore();
    doubleTapOn(tier(1)->freeBtn());
    awaitShow();
    EXPECT_EQ(count(serverLog(), "/card/recruit"), 1u);
    // A tap where the free button stood, once the show covers the store, draws nothing either.
    const auto free = tier(1)->freeBtn()->getBounds(engineObject->stage());
    tapAt({free.x + free.width / 2, free.y + free.height / 2});
    EXPECT_EQ(count(serverLog(), "/card/recruit"), 1u);
    auto* pan = recruit()->resultPan();
    const double shownAt = pan->result()->x();
    tapOn(pan->rightBtn());
    // A paid draw, tapped twice quickly.
    doubleTapOn(tier(1)->buyBtn());
    awaitShow();
    EXPECT_EQ(count(serverLog(), "/card/recruit"), 2u) << "one paid draw";
    EXPECT_EQ(pan->result()->x(), shownAt) << "the show stands where it stood";
    tapOn(pan->rightBtn());
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
