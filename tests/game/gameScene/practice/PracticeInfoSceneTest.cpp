/*
 * Drives the practice scene against a scripted server. An entry asks for the attribute list and
 * builds the rows, an upgrade click swaps the list for the feeding panel, and a confirmed choice
 * is posted and its reply written into the row it was for. A test sets the reply before the call
 * that sends the request, then waits until nothing is pending before it looks at rows, bodies or
 * alerts. The last test hands damaged data directly to the result handlers and the table readers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PracticeFixture.h"
#include "game/ui/WordColours.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::gameScene::practice::PracticeData;
using game::gameScene::practice::PracticeInfoItem;

// The scene is built and put on the stage but not entered, so each test decides what the server
// answers to the first request.
class PracticeInfoSceneTest : public PracticeFixture {
protected:
    void SetUp() override {
        PracticeFixture::SetUp();
        scene = platform::make<Scene>();
        root()->addChild(scene.get());
    }
    // The scene is let go before the base fixture takes down the stage and the managers set up for
    // it.
    void TearDown() override {
        scene = nullptr;
        PracticeFixture::TearDown();
    }
    // An entry with the server answering text.
    void enter(const std::string& reply) {
        server.reply(reply);
        scene->initialize();
        waitForReplies();
    }
    static std::string listReply(const std::string& list) {
        return R"({"errno": 0, "data": {"list": )" + list + "}}";
    }
    // A status of 1 gives an open row and 0 a locked one.
    static std::string attribute(int status, int level, int exp, int val) {
        return R"({"status": )" + std::to_string(status) + R"(, "level": )" +
               std::to_string(level) + R"(, "exp": )" + std::to_string(exp) + R"(, "val": )" +
               std::to_string(val) + "}";
    }
    // Three open attributes and "wis" locked, in an order that is not the rows' order. "mp" is a
    // key without a row and "name" holds a number instead of an object, so both have to be
    // skipped.
    std::string allOpen() const {
        return listReply(R"({"atk": )" + attribute(1, 4, 250, 20) + R"(, "def": )" +
                         attribute(1, 0, 0, 0) + R"(, "hp": )" + attribute(1, 2, 40, 10) +
                         R"(, "wis": )" + attribute(0, 0, 0, 0) + R"(, "mp": )" +
                         attribute(1, 9, 9, 9) + R"(, "name": 3})");
    }
    // Counts over the whole test, so an expected number includes the requests of earlier entries.
    size_t requestsTo(const std::string& method) {
        size_t n = 0;
        for (const auto& request : server.requests())
            if (request.query.find("m=" + method) != std::string::npos) ++n;
        return n;
    }

    platform::Ref<Scene> scene;
};

TEST_F(PracticeInfoSceneTest, RowsFollowTheFixedOrderWhateverOrderTheKeysArriveIn) {
    enter(allOpen());
    const auto rows = scene->rows();
    ASSERT_EQ(rows.size(), 4u) << "other keys and members that are no object are skipped";
    const std::vector<std::string> names{"Blood", "Will", "Defence", "Attack"};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i]->type(), i + 1);
        EXPECT_EQ(PracticeInfoItem::getItemName(rows[i]->type()), names[i]);
    }
    EXPECT_EQ(scene->rowOf("atk"), rows[3]);
    // Open rows: name, values, experience of the level and the button.
    EXPECT_EQ(rows[0]->nameTf()->text(), "Blood");
    // The requirement is 100 for each level up to the next one: level 2 needs 100 * 3 = 300, level
    // 0 needs 100 and level 4 needs 500.
    EXPECT_EQ(rows[0]->soulTf()->text(), "40/300");
    EXPECT_EQ(rows[2]->soulTf()->text(), "0/100");
    EXPECT_EQ(rows[3]->soulTf()->text(), "250/500");
    EXPECT_EQ(rows[3]->numItem()->textTf()->text(), "20");
    EXPECT_EQ(rows[3]->levelItem()->textTf()->text(), "4");
    EXPECT_NE(rows[3]->upBtn(), nullptr);
    // The locked row: the opening level in (light) red, the sentence and the lock, no button.
    PracticeInfoItem* will = rows[1];
    EXPECT_FALSE(will->hasOpen());
    // The number is the unlock_level of "wis" in the annex table; the reply carries only zeros for
    // this attribute.
    EXPECT_EQ(will->lvTf()->text(), "30");
    EXPECT_EQ(will->lvTf()->color(), game::ui::WordColours::DARK_WARNING);
    EXPECT_EQ(will->lvInfo()->text(), "opens");
    EXPECT_NE(will->stillImg(), nullptr);
    EXPECT_EQ(will->upBtn(), nullptr);
    EXPECT_EQ(will->nameTf(), nullptr);
}

TEST_F(PracticeInfoSceneTest, FeedsAreSentAsIntegerListsAndTheReplyUpdatesItsRow) {
    enter(allOpen());
    scene->rowOf("def")->onUpgradeClick();
    EXPECT_FALSE(scene->mainSpr()->visible());
    EXPECT_TRUE(scene->contSpr()->visible());
    EXPECT_FALSE(scene->infoTf()->visible());
    auto* pan = scene->typePan();
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->type(), 3);

    // The reply names no attribute, so the scene has to remember which one it asked for.
    server.reply(R"({"errno": 0, "data": {"status": 1, "level": 3, "exp": 30, "val": 15}})");
    choose(headOf(pan->leftPan(), 11));
    choose(headOf(pan->leftPan(), 12));
    pan->onSureClick();
    waitForReplies();
    auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(requests.back().query.find("m=absorb"), std::string::npos);
    const std::string& body = requests.back().body;
    // Decoded, the list is [17,23]: the owned cards' ids in the order of the taps, not the
    // templates 11 and 12, and without quotes. Position 0 means that the body begins with these
    // fields.
    EXPECT_EQ(body.find("&type=def&card_list=%5B17%2C23%5D&"), 0u) << body;
    EXPECT_EQ(body.find("shadow_list"), std::string::npos);
    // The row of the reply's attribute shows it, the list is back, the name flies with success.
    PracticeInfoItem* def = scene->rowOf("def");
    EXPECT_EQ(def->levelItem()->textTf()->text(), "3");
    EXPECT_EQ(def->numItem()->textTf()->text(), "15");
    EXPECT_EQ(def->soulTf()->text(), "30/400");
    EXPECT_TRUE(scene->mainSpr()->visible());
    EXPECT_FALSE(scene->contSpr()->visible());
    EXPECT_EQ(alerts.texts.back(), "Defence done");
    // Cards 17 and 23 were booked out by the successful reply, which leaves the card of template
    // 15.
    EXPECT_EQ(templatesOf(pan->leftPan()), (std::vector<int32_t>{15}));

    // Fragments alone, on another attribute.
    scene->rowOf("hp")->onUpgradeClick();
    // Three taps use up all three fragments held. They travel as one count, {"1005":3} when
    // decoded.
    for (int i = 0; i < 3; ++i) choose(headOf(pan->rightPan(), 1005));
    pan->onSureClick();
    waitForReplies();
    const std::string second = server.requests().back().body;
    EXPECT_EQ(second.find("&type=hp&shadow_list=%7B%221005%22%3A3%7D&"), 0u) << second;
    EXPECT_EQ(second.find("card_list"), std::string::npos);
    // The server still gives the answer scripted for the first feed. Blood stood at level 2, so a
    // 3 here shows that the reply went to the attribute asked for last.
    EXPECT_EQ(scene->rowOf("hp")->levelItem()->textTf()->text(), "3") << "its own row";
}

// Only a successful reply may book cards out. After an error the panel stays open, card 23 is
// still chosen with a count of 0, and the manager still owns it, so the player can confirm again.
TEST_F(PracticeInfoSceneTest, ARefusedFeedKeepsThePanelWithItsChoice) {
    enter(allOpen());
    scene->rowOf("hp")->onUpgradeClick();
    auto* pan = scene->typePan();
    server.reply(R"({"errno": -1, "error": "no"})");
    choose(headOf(pan->leftPan(), 12));
    pan->onSureClick();
    waitForReplies();
    EXPECT_TRUE(scene->contSpr()->visible());
    EXPECT_EQ(headOf(pan->leftPan(), 12)->cardNum(), 0);
    EXPECT_EQ(pan->cardIds(), (std::vector<int32_t>{23}));
    EXPECT_NE(game::managers::CardManager::gi().getAUserCardVo(23), nullptr);
}

TEST_F(PracticeInfoSceneTest, AChoiceLeftOpenWhenTheSceneWasLeftIsGivenBack) {
    enter(allOpen());
    scene->rowOf("hp")->onUpgradeClick();
    auto* pan = scene->typePan();
    choose(headOf(pan->rightPan(), 1005));
    // No new request is needed for the reset: entering again returns to the list and gives the
    // chosen fragment back, from 2 to 3.
    scene->initialize();  // left and entered again
    EXPECT_TRUE(scene->mainSpr()->visible());
    EXPECT_EQ(headOf(pan->rightPan(), 1005)->cardNum(), 3);
    scene->rowOf("hp")->onUpgradeClick();
    server.reply(R"({"errno": 0, "data": {"status": 1, "level": 0, "exp": 20, "val": 0}})");
    choose(headOf(pan->leftPan(), 12));
    pan->onSureClick();
    waitForReplies();
    // Had the abandoned fragment stayed in the choice, it would be sent along with the card here.
    const std::string body = server.requests().back().body;
    EXPECT_EQ(body.find("shadow_list"), std::string::npos) << body;
}

// Only a good reply counts as loaded. A failure leaves no rows and lets the next entry ask again,
// while an entry after success reuses the rows.
TEST_F(PracticeInfoSceneTest, AVisitAfterAReplyAsksNothingAfterAFailureItAsksAgain) {
    enter(R"({"errno": -1, "error": "down"})");
    EXPECT_TRUE(scene->rows().empty());
    EXPECT_EQ(requestsTo("getData"), 1u);
    enter(allOpen());
    EXPECT_EQ(requestsTo("getData"), 2u) << "the failed request is asked again";
    EXPECT_EQ(scene->rows().size(), 4u);
    scene->initialize();
    waitForReplies();
    EXPECT_EQ(requestsTo("getData"), 2u) << "a later visit shows the rows as they are";
    EXPECT_TRUE(scene->mainSpr()->visible());
}

TEST_F(PracticeInfoSceneTest, AnEntryWhileTheRequestIsOutSendsNoSecond) {
    server.reply(allOpen());
    // The answer is held back so that the second entry surely meets a request still under way;
    // without this the first might already be answered.
    server.hold();
    scene->initialize();
    scene->initialize();
    server.release();
    waitForReplies();
    EXPECT_EQ(requestsTo("getData"), 1u);
    EXPECT_EQ(scene->rows().size(), 4u);
}

TEST_F(PracticeInfoSceneTest, DamagedRepliesAndTablesReadAsZerosNeverAsFaults) {
    const std::string valid = allOpen();
    enter(valid);
    int read = 0;
    for (const std::string& text : testing_support::mutatedTexts(valid, 2000, 59)) {
        const Json reply = Json::parse(text, nullptr, false);
        // Parsing is told not to throw, and texts that are no longer JSON are passed over, since
        // the scene takes parsed values.
        if (reply.is_discarded()) continue;
        // When the damage hit the "data" key, the whole reply is read in its place, so the reader
        // also meets objects of the wrong shape.
        const Json* data = game::tools::Record::member(reply, "data");
        for (const auto& [key, attribute] : PracticeData::readList(data ? *data : reply)) {
            EXPECT_GT(PracticeData::typeOf(key), 0);
            EXPECT_GE(attribute["level"].get<int32_t>(), 0);
            EXPECT_GE(attribute["exp"].get<int32_t>(), 0);
        }
        // Rows are rebuilt for the first 150 readable replies only, while the feed handler gets
        // every one of them.
        if (read++ < 150) scene->onResult(data ? *data : reply);
        scene->onPraResult(data ? *data : reply);
    }
    // Guards against a run in which nearly all texts were discarded and the loop tested next to
    // nothing.
    EXPECT_GT(read, 100);

    const std::string table = game::tools::Config::gi().annex.dump();
    for (const std::string& text : testing_support::mutatedTexts(table, 2000, 60)) {
        const Json annex = Json::parse(text, nullptr, false);
        if (annex.is_discarded()) continue;
        for (const char* key : PracticeData::TYPES) {
            const auto config = PracticeData::typeConfig(annex, key);
            EXPECT_GE(config.growExp, 0);
            EXPECT_TRUE(std::isfinite(config.growAttr));
        }
        // The experience lists have five entries, codes 0 to 4, so -1 and 5 lie just outside and
        // must not read past the ends.
        for (int32_t code = -1; code <= 5; ++code) {
            EXPECT_GE(PracticeData::expOf(annex, "card", code), 0);
            EXPECT_GE(PracticeData::expOf(annex, "shadow", code), 0);
        }
    }
    // Huge and deeply nested replies.
    scene->onResult(Json::parse(std::string(60, '[') + std::string(60, ']')));
    Json deep = Json::object();
    // Each turn wraps the object in another "list", so a reader finds a list whose only member is
    // again a list.
    for (int i = 0; i < 60; ++i) deep = Json{{"list", deep}};
    scene->onResult(deep);
    Json wide = Json::object();
    for (int i = 0; i < 5000; ++i) wide["k" + std::to_string(i)] = i;
    scene->onResult(Json{{"list", wide}});
    // The last reply holds 5000 unknown keys with plain numbers, so no row may come of it.
    EXPECT_TRUE(scene->rows().empty());
}

}  // namespace
}  // namespace game_test
