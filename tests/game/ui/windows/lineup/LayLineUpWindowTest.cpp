/*
 * Opens the line-up window over a known player and team, then checks which cards its slots hold,
 * which slot is selected and what goes out when the line-up is saved. SetUp loads the card table,
 * the player's cards and the team, and replaces StandIns::send so that a request is only written
 * down and its reply handler kept. A test changes the order through a slot or a touch, presses a
 * button and, where an answer is wanted, calls the kept handler itself. The codes given to the
 * window's callback gather beside the requests, which lets the tests check what happens before and
 * after the reply.
 */
#include "game/ui/windows/lineup/LayLineUpWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/StandIns.h"
#include "game/ui/windows/InfoWindowFixture.h"

namespace game_test {
namespace {

using game::managers::FightingTeamManager;
using game::managers::StandIns;
using game::ui::windows::lineup::LayLineUpWindow;
using platform::Json;

// The line-up window over a player of three cards in a line-up of three open places, with the
// save request written down and answered (or not) by the test.
class LayLineUpWindowTest : public InfoWindowFixture {
protected:
    void SetUp() override {
        InfoWindowFixture::SetUp();
        auto& config = game::tools::Config::gi();
        config.cards = Json::parse(R"({"name": "cards",
            "11": {"id": 11, "name": "Lin", "rarity": "B"},
            "12": {"id": 12, "name": "Hua", "rarity": "A"},
            "13": {"id": 13, "name": "Mo", "rarity": "C"}})");
        config.langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close", "cancel": "Cancel", "sure": "OK", "onchange": "Swap"},
            "UI": {"lineupsetting": "Line-up"}, "sentence": {}})");
        // Reset only after the new langConfig is in place, so that the texts the tests expect,
        // such as "Line-up" and "Swap", are read from it.
        game::tools::Lang::resetInstance();
        game::managers::CardManager::gi().initUserCards(
            Json::parse(R"([{"cid": 501, "cardId": 11, "level": 4, "breach": 1},
                            {"cid": 502, "cardId": 12, "level": 9, "breach": 2},
                            {"cid": 503, "cardId": 13, "level": 2}])"),
            501);
        // The team names its cards by cardId (11 to 13), not by the player's cid (501 to 503); the
        // save request uses the same ids, as in "card1=12".
        FightingTeamManager::gi().setData(Json{{"cardId1", 11}, {"cardId2", 12}, {"cardId3", 13}});
        // The failure handler is dropped, so a test has no way to report a failed save; it stands
        // for one by leaving the reply handler uncalled.
        StandIns::send = [this](const std::string& route, const StandIns::Params& params,
                                std::function<void(const Json&)> reply, StandIns::Failure) {
            // Route and parameters go into one flat list, so a single comparison checks the route,
            // the values and their order.
            sent.push_back(route);
            for (const auto& [k, v] : params) sent.push_back(k + "=" + v);
            replies.push_back(std::move(reply));
        };
    }
    void TearDown() override { InfoWindowFixture::TearDown(); }
    // While a window is open, gi() gives that same window, so a test closes it before opening a
    // fresh one. Without a callback the window gets an empty Function.
    LayLineUpWindow* open(int32_t selectIdx, bool withCallback = true) {
        auto* w = LayLineUpWindow::gi();
        platform::Function callback;
        if (withCallback)
            callback = platform::Function([this](int32_t code) { codes.push_back(code); });
        w->openLayLineUpWindow(callback, selectIdx);
        w->addPopUp();
        return w;
    }
    // Reads the open slots only; one without a name plate gives "-", so an empty place still shows
    // in the comparison.
    static std::vector<std::string> names(LayLineUpWindow* w) {
        std::vector<std::string> out;
        for (size_t i = 0; i < w->openSlots(); ++i)
            out.push_back(w->item(i)->nameTf() ? w->item(i)->nameTf()->text() : "-");
        return out;
    }
    // A stage point where slot i's card face answers a touch (the name plate and the banner
    // lie over parts of it).
    platform::geom::Point facePoint(LayLineUpWindow* w, size_t i) {
        auto* face = w->item(i)->card();
        // The bounds are taken in stage coordinates because hitTest and touch work with stage
        // points.
        const auto bounds = face->getBounds(engineObject->stage());
        for (double fy = 0.1; fy < 1; fy += 0.1)
            for (double fx = 0.1; fx < 1; fx += 0.1) {
                const platform::geom::Point p(bounds.x + bounds.width * fx,
                                              bounds.y + bounds.height * fy);
                // The object hit may be a child of the face, so the walk goes up through the
                // parents; the point counts once the face turns up among them.
                for (auto* o = engineObject->stage()->hitTest(p, true); o; o = o->parent())
                    if (o == face) return p;
            }
        // This marks the test as failed but does not stop it: the caller goes on with a default
        // point.
        ADD_FAILURE() << "no part of card " << i << " answers a touch";
        return {};
    }
    void tapFace(LayLineUpWindow* w, size_t i) {
        const auto p = facePoint(w, i);
        touch(engine::events::TouchPhase::BEGAN, p.x, p.y);
        touch(engine::events::TouchPhase::ENDED, p.x, p.y);
    }
    // Both signs must agree: the highlight is shown and the swap button hidden. A locked slot has
    // no swap button, so ask this only about slots that hold a card.
    static bool selected(LayLineUpWindow* w, size_t i) {
        auto* slot = w->item(i);
        return slot->selectBg()->visible() && !slot->changeBtn()->visible();
    }

    std::vector<std::string> sent;
    std::vector<std::function<void(const Json&)>> replies;
    // Cancelling leaves {2} here and a confirmed save {1, 2}: 1 comes with the save, 2 with the
    // closing.
    std::vector<int32_t> codes;
};

TEST_F(LayLineUpWindowTest, ThreeOpenSlotsHoldTheCardsAndTheRestAreLocked) {
    auto* w = open(2);
    EXPECT_EQ(w->titleTf()->text(), "Line-up");
    EXPECT_EQ(w->openSlots(), 3u);
    EXPECT_EQ(names(w), (std::vector<std::string>{"Lin", "Hua", "Mo"}));
    for (size_t i = 3; i < LayLineUpWindow::SLOTS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(w->item(i)->lockImg(), nullptr);
        EXPECT_EQ(w->item(i)->changeBtn(), nullptr);
    }
    // The index counts from 0, so open(2) selects the third card, "Mo".
    EXPECT_EQ(w->selectIdx(), 2);
    EXPECT_TRUE(selected(w, 2));
    EXPECT_FALSE(selected(w, 0));
    EXPECT_FALSE(selected(w, 1));
    EXPECT_EQ(w->item(0)->changeBtn()->text(), "Swap");

    // Tapping the selected card again changes nothing; another card moves the selection. The
    // taps land on the cards' faces through the touch manager, as a finger's do.
    tapFace(w, 2);
    EXPECT_TRUE(selected(w, 2));
    tapFace(w, 0);
    EXPECT_TRUE(selected(w, 0));
    EXPECT_FALSE(selected(w, 2));
    EXPECT_EQ(w->selectIdx(), 0);
    // A finger that moves away before it lifts is no tap.
    const auto p = facePoint(w, 1);
    touch(engine::events::TouchPhase::BEGAN, p.x, p.y);
    touch(engine::events::TouchPhase::MOVED, p.x, p.y + 30);
    touch(engine::events::TouchPhase::ENDED, p.x, p.y + 30);
    EXPECT_TRUE(selected(w, 0));
    EXPECT_FALSE(selected(w, 1));
}

TEST_F(LayLineUpWindowTest, ASwapMovesTheWholeCardAndTheSelectionFollows) {
    auto* w = open(0);
    auto* first = w->item(0)->card();
    // The button of slot 2 swaps that slot with the selected one, slot 0: Lin, Hua, Mo becomes Mo,
    // Hua, Lin. The selection stays with Lin and so moves to slot 2.
    tap(w->item(2)->changeBtn());
    EXPECT_EQ(names(w), (std::vector<std::string>{"Mo", "Hua", "Lin"}));
    EXPECT_EQ(w->item(0)->vo()->cardId, 13);
    EXPECT_EQ(w->item(2)->vo()->cardId, 11);
    EXPECT_EQ(w->item(0)->card(), first) << "the face is refreshed, not rebuilt";
    EXPECT_EQ(w->item(0)->card()->vo()->cardId, 13);
    // Level 4 belongs to Lin's own record (cid 501), so the player's card has moved and not just
    // its name and picture.
    EXPECT_EQ(w->item(2)->card()->vo()->level, 4);
    EXPECT_EQ(w->item(0)->qualityIcon()->texture(), game::items::ItemArt::banner("C").get());
    EXPECT_EQ(w->item(2)->qualityIcon()->texture(), game::items::ItemArt::banner("B").get());
    EXPECT_TRUE(selected(w, 2));
    EXPECT_FALSE(selected(w, 0));
    EXPECT_EQ(w->selectIdx(), 2);
    EXPECT_TRUE(sent.empty()) << "a swap is local";
}

TEST_F(LayLineUpWindowTest, CancelSendsNothingAndConfirmSavesThenCallsBackAndCloses) {
    auto* w = open(0);
    // Called directly, clickFun swaps slot 1 with the selected slot 0, without needing a touch.
    w->item(1)->clickFun();
    w->cancelBtn()->callBackFunc()();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(codes, std::vector<int32_t>{2});
    EXPECT_EQ(LayLineUpWindow::current(), nullptr);
    EXPECT_EQ(FightingTeamManager::gi().cardId1, 11) << "the line-up is as before";

    codes.clear();
    w = open(0);
    w->item(1)->clickFun();
    w->sureBtn()->callBackFunc()();
    // The swap of the first two places shows in the request: 11, 12, 13 has become 12, 11, 13.
    EXPECT_EQ(sent, (std::vector<std::string>{"/deck/save", "card1=12", "card2=11", "card3=13"}));
    EXPECT_TRUE(codes.empty()) << "nothing before the reply";
    ASSERT_EQ(replies.size(), 1u);
    replies[0](Json{{"deck_info", {{"cardId1", 12}, {"cardId2", 11}, {"cardId3", 13}}}});
    EXPECT_EQ(codes, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(LayLineUpWindow::current(), nullptr);
    EXPECT_NE(LayLineUpWindow::gi(), w) << "a new window";
}

TEST_F(LayLineUpWindowTest, WithoutCallbackOrReplyTheWindowStaysAndAnInvalidSelectionFallsBack) {
    auto* w = open(0, false);
    w->sureBtn()->callBackFunc()();
    ASSERT_EQ(replies.size(), 1u);
    replies[0](Json{{"deck_info", {{"cardId1", 11}, {"cardId2", 12}, {"cardId3", 13}}}});
    EXPECT_EQ(LayLineUpWindow::current(), w) << "saved without a callback: stays open";
    w->cancelBtn()->callBackFunc()();

    // A failed save never replies: the window stays with its order.
    w = open(0);
    w->item(1)->clickFun();
    w->sureBtn()->callBackFunc()();
    EXPECT_EQ(LayLineUpWindow::current(), w);
    EXPECT_EQ(names(w), (std::vector<std::string>{"Hua", "Lin", "Mo"}));
    EXPECT_TRUE(codes.empty());
    w->cancelBtn()->callBackFunc()();

    // An unknown card, too many places and a selection of no card.
    FightingTeamManager::gi().setData(Json{{"cardId1", 99}, {"cardId2", 12}});
    FightingTeamManager::gi().cardNum = 12;
    w = open(7);
    // Twelve places are more than the window can show, so the count stops at 8. Index 7 is then an
    // open slot, but one without a card.
    EXPECT_EQ(w->openSlots(), 8u);
    EXPECT_NE(w->item(0)->lockImg(), nullptr) << "an unknown card shows a locked slot";
    EXPECT_EQ(w->selectIdx(), 1) << "the first filled slot";
    EXPECT_TRUE(selected(w, 1));
    w->item(0)->clickFun();
    EXPECT_EQ(w->item(1)->vo()->cardId, 12) << "no swap with an empty slot";
    // The two saves above are still in the list and would spoil the comparison.
    sent.clear();
    w->sureBtn()->callBackFunc()();
    // Only filled slots are sent, and they are numbered without gaps: card 12 sits in the second
    // slot but goes out as card1.
    EXPECT_EQ(sent, (std::vector<std::string>{"/deck/save", "card1=12"}));
}

}  // namespace
}  // namespace game_test
