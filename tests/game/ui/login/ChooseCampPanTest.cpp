/*
 * Drives the camp screen with taps and checks what it shows, what it sends to the scripted server
 * and what is left afterwards. open() puts the instance from gi() on the stage; a tap then either
 * moves the choice within one group or opens the name dialogue, and confirm() sends the creation
 * and waits for the reply. Leader entries and cards come from the global Config, so a test that
 * needs other data writes it before the screen is built. The last test builds and disposes many
 * screens of its own and holds the shared atlas between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/login/LoginScreensFixture.h"
#include "platform/Trace.h"
#include "support/MutatedTexts.h"

namespace game_test {
namespace {

using game::ui::login::ChooseCampPan;
using game::ui::windows::DialoguePopUp;

class ChooseCampPanTest : public LoginScreensFixture {
protected:
    // The screen on the stage, its background in place.
    ChooseCampPan* open() {
        auto* pan = ChooseCampPan::gi();
        root()->addChildAt(pan, 0);  // the game layer, below the window layer
        pan->chooseFun = platform::Function([this] { ++chosen; });
        // A failing picture load reports through a posted task, so the queue has to run before a
        // test looks at the result.
        loop().runPosted();
        loop().runFrames(1);
        return pan;
    }
    // Taps the dialogue's confirm button and waits for the reply to be handled.
    void confirm() {
        auto* dialogue = DialoguePopUp::current();
        // In a helper this only leaves confirm(); the calling test goes on with its next line.
        ASSERT_NE(dialogue, nullptr);
        tap(dialogue->leftBtn(), 0.1);
        settle();
    }
    // Gives an empty text when nothing was sent, so a comparison fails cleanly where back() on an
    // empty list would be undefined.
    std::string lastBody() {
        auto requests = server.requests();
        return requests.empty() ? std::string() : requests.back().body;
    }
    // Counts the calls of chooseFun: still 0 after a refused creation, 1 after an accepted one.
    int chosen = 0;
};

TEST_F(ChooseCampPanTest, BothGroupsStartOnTheirLeftFigure) {
    auto* pan = open();
    ASSERT_NE(pan->hzLight(), nullptr);
    EXPECT_EQ(pan->getChildAt(0), pan->bgImg());
    struct Place {
        const char* what;
        engine::display::DisplayObject* object;
        double x, y;
    };
    // The hy parts repeat the hz parts 435 lower with the same x: glow 35 and 470, ring 303 and
    // 738, arrow 353 and 788. The plates below are 440 apart instead.
    const Place places[] = {
        {"hz glow", pan->hzLight(), 40, 35},   {"hz ring", pan->hzCircle(), 15, 303},
        {"hz arrow", pan->hzBtn(), 276, 353},  {"hy glow", pan->hyLight(), 40, 470},
        {"hy ring", pan->hyCircle(), 15, 738}, {"hy arrow", pan->hyBtn(), 276, 788},
        {"random", pan->randomBtn(), 243, 425}};
    for (const Place& p : places) {
        EXPECT_EQ(p.object->x(), p.x) << p.what;
        EXPECT_EQ(p.object->y(), p.y) << p.what;
    }
    EXPECT_EQ(pan->hzmp()->y(), 120);
    EXPECT_EQ(pan->hymp()->y(), 560);
    EXPECT_EQ(pan->hzmp()->x(), (640 - pan->hzmp()->width()) / 2);
    for (int which : {1, 2}) {
        // The chosen figure stands at full size and the other at 0.8. One group is checked through
        // scaleX and the other through scaleY.
        EXPECT_EQ(pan->hzImg(which)->scaleX(), which == 1 ? 1 : 0.8);
        EXPECT_EQ(pan->hyImg(which)->scaleY(), which == 1 ? 1 : 0.8);
    }
    EXPECT_EQ(pan->cardIdOf(pan->hzImg(1)), 2040);
    EXPECT_EQ(pan->cardIdOf(pan->hyImg(2)), 2020);
    // The plates show the left figures' base values as integers.
    EXPECT_EQ(pan->plateTexts(pan->hzmp()),
              (std::array<std::string, 4>{"2041", "2042", "2043", "2044"}));
    // The last value of card 2010 is 2014.9 in the fixture and must show as 2014: the fraction is
    // cut off, as rounding would give 2015.
    EXPECT_EQ(pan->plateTexts(pan->hymp()),
              (std::array<std::string, 4>{"2011", "2012", "2013", "2014"}));
}

TEST_F(ChooseCampPanTest, ATapMovesTheChoiceAndASecondTapOpensTheDialogueWithThatCard) {
    auto* pan = open();
    // Figure 2 is not the chosen one yet, so this tap only moves the choice and opens nothing.
    tap(pan->hzImg(2));
    EXPECT_EQ(pan->hzType(), 2);
    // Glow and ring both move by 320, half of the 640 wide design: 40 to 360 and 15 to 335.
    EXPECT_EQ(pan->hzLight()->x(), 360);
    EXPECT_EQ(pan->hzCircle()->x(), 335);
    EXPECT_EQ(pan->hzImg(1)->scaleX(), 0.8);
    EXPECT_EQ(pan->hzImg(2)->scaleX(), 1);
    // With scaleX -1 the arrow is drawn to the left of its x. Its x therefore moves by the
    // picture's width of 88, from 276 to 364, and it covers the same place as before.
    EXPECT_EQ(pan->hzBtn()->scaleX(), -1);
    EXPECT_EQ(pan->hzBtn()->x(), 364);
    EXPECT_EQ(pan->plateTexts(pan->hzmp())[0], "2051");
    EXPECT_EQ(DialoguePopUp::current(), nullptr);
    // The other group keeps its own choice.
    EXPECT_EQ(pan->hyType(), 1);
    EXPECT_EQ(pan->hyLight()->x(), 40);

    // The same figure is now the chosen one, so the same tap opens the dialogue and takes its
    // card, 2050, as selectId.
    tap(pan->hzImg(2));
    auto* dialogue = DialoguePopUp::current();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(pan->selectId(), 2050);
    EXPECT_FALSE(pan->isRandom());
    EXPECT_EQ(dialogue->titleTf()->text(), "Choose a name");
    EXPECT_EQ(dialogue->leftBtn()->text(), "Sure");
    EXPECT_FALSE(dialogue->rightBtn()->visible());
    ASSERT_NE(pan->chPan(), nullptr);
    EXPECT_EQ(pan->chPan()->parent(), dialogue->popUp());
    EXPECT_EQ(pan->chPan()->nickName(), "");

    game::tools::AlertManager::gi()->closeDialogue();
    tap(pan->hyImg(2));
    EXPECT_EQ(pan->hyLight()->x(), 360);
    EXPECT_EQ(pan->hyCircle()->x(), 335);
    EXPECT_EQ(pan->plateTexts(pan->hymp())[3], "2024");
}

// The arrow switches between the two figures of its group. Unlike a tap on the chosen figure it
// opens no dialogue, which the last line checks after four taps.
TEST_F(ChooseCampPanTest, TheArrowTwiceRestoresTheStart) {
    auto* pan = open();
    for (auto* arrow : {pan->hzBtn(), pan->hyBtn()}) {
        tap(arrow);
        EXPECT_EQ(arrow->scaleX(), -1);
        EXPECT_EQ(arrow->x(), 364);
        tap(arrow);
        EXPECT_EQ(arrow->scaleX(), 1);
        EXPECT_EQ(arrow->x(), 276);
    }
    EXPECT_EQ(pan->hzType(), 1);
    EXPECT_EQ(pan->hyType(), 1);
    EXPECT_EQ(pan->hzLight()->x(), 40);
    EXPECT_EQ(pan->hyLight()->x(), 40);
    EXPECT_EQ(pan->hzCircle()->x(), 15);
    EXPECT_EQ(pan->hzImg(1)->scaleX(), 1);
    EXPECT_EQ(pan->hzImg(2)->scaleX(), 0.8);
    EXPECT_EQ(pan->plateTexts(pan->hzmp())[0], "2041");
    EXPECT_EQ(DialoguePopUp::current(), nullptr);
}

// A confirmed figure sends its card; the server refuses; the screen keeps both choices and a
// later opening (here the random button) shows a new, working panel with the last name and
// sends no card.
TEST_F(ChooseCampPanTest, ARefusalKeepsTheChoicesAndTheRandomButtonThenSendsNoCard) {
    auto* pan = open();
    // Moves the hy group away from its start, so that the check after the refusal can tell a kept
    // choice from a reset one.
    tap(pan->hyBtn());
    // Figure 1 is chosen from the start, so a single tap is enough to open the dialogue.
    tap(pan->hzImg(1));
    ASSERT_NE(DialoguePopUp::current(), nullptr);
    auto* firstPanel = pan->chPan();
    tap(firstPanel->randomBtn());
    const std::string drawn = firstPanel->nickName();
    ASSERT_FALSE(drawn.empty());
    // The reply is scripted before the confirm tap, since that tap sends the request it answers.
    server.reply(R"({"errno": -1, "error": "the name is taken", "data": {}})");
    confirm();
    EXPECT_EQ(DialoguePopUp::current(), nullptr);
    // The whole body is compared as text, so the order of the parameters and the second openId at
    // the end are fixed too.
    EXPECT_EQ(lastBody(), "&openId=42&name=" + game::net::ApiLoader::encodeComponent(drawn) +
                              "&cardId=2040&serverId=1&openId=42");
    EXPECT_EQ(server.requests().back().query, "c=user&m=createuser");
    EXPECT_EQ(game::tools::AlertManager::gi()->langTf()->text(), "the name is taken");
    // A refusal closes the dialogue and shows the server's text, but chooseFun does not run and
    // the screen stays on the root.
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(pan->parent(), root());
    EXPECT_EQ(pan->hzType(), 1);
    EXPECT_EQ(pan->hyType(), 2);
    EXPECT_EQ(pan->hyBtn()->x(), 364);

    tap(pan->randomBtn());
    ASSERT_NE(DialoguePopUp::current(), nullptr);
    EXPECT_TRUE(pan->isRandom());
    EXPECT_EQ(pan->selectId(), 2040) << "the random button keeps the last card";
    auto* panel = pan->chPan();
    EXPECT_NE(panel, firstPanel);
    EXPECT_EQ(panel->nickName(), drawn);
    tap(panel->nameTf());
    // The typed name holds the two characters that separate parameters. Encoded as %26step%3D1 it
    // stays one value and adds no step parameter to the body.
    typeName("&step=1");
    EXPECT_EQ(panel->nickName(), "&step=1");

    server.reply(R"({"errno": 0, "error": "", "data": {}})");
    confirm();
    // No cardId is sent although selectId still holds 2040: the random button, not the stored
    // card, decides this.
    EXPECT_EQ(lastBody(), "&openId=42&name=%26step%3D1&serverId=1&openId=42");
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(pan->numChildren(), 0);
    EXPECT_EQ(ChooseCampPan::UItextureAtlas, nullptr);
    EXPECT_NE(ChooseCampPan::gi(), pan) << "a later gi() builds a new screen";
}

TEST_F(ChooseCampPanTest, AMissingBackgroundStillBuildsTheScreen) {
    // Set before open(), because the fixture passes the flag to a loader when that loader is made.
    failPictures = true;
    platform::TraceCapture trace;
    auto* pan = open();
    EXPECT_TRUE(trace.contains("u_createman"));
    ASSERT_NE(pan->hzLight(), nullptr);
    EXPECT_EQ(pan->randomBtn()->x(), 243);
    tap(pan->hzImg(1));
    EXPECT_NE(DialoguePopUp::current(), nullptr);
}

// Leader entries come from configuration: the id must be a whole integer and the picture is
// looked up in the camp atlas alone.
TEST_F(ChooseCampPanTest, DamagedLeaderEntriesNameNoCardAndNoOtherPicture) {
    // The first entry has a good id but names a button picture; the second names a good picture
    // but has text after its id, so it counts as card 0.
    game::tools::Config::gi().baseConfig["create_user"]["choose_camp"]["hz"] =
        platform::Json::array({"u_buttenG01##2040", "cp_man_hz2##2050; drop"});
    // A single entry without an id: figure 1 has no card because the id is absent, figure 2
    // because its entry is.
    game::tools::Config::gi().baseConfig["create_user"]["choose_camp"]["hy"] =
        platform::Json::array({"cp_man_hy1"});
    platform::TraceCapture trace;
    auto* pan = open();
    auto* left = dynamic_cast<engine::display::Sprite*>(pan->hzImg(1));
    ASSERT_NE(left, nullptr);
    // The fixture's button art would supply a picture for this very name, so the empty sprite
    // shows that the lookup did not go there.
    EXPECT_EQ(left->numChildren(), 0) << "no picture outside the camp atlas";
    EXPECT_TRUE(trace.contains("u_buttenG01"));
    EXPECT_EQ(pan->cardIdOf(pan->hzImg(1)), 2040);
    EXPECT_EQ(pan->cardIdOf(pan->hzImg(2)), 0);
    // The plate depends on the card id alone, so a figure without a picture still shows the values
    // of card 2040.
    EXPECT_EQ(pan->plateTexts(pan->hzmp()),
              (std::array<std::string, 4>{"2041", "2042", "2043", "2044"}));
    EXPECT_EQ(pan->cardIdOf(pan->hyImg(1)), 0);
    EXPECT_EQ(pan->cardIdOf(pan->hyImg(2)), 0);
    EXPECT_EQ(pan->plateTexts(pan->hymp())[0], "0");
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// Mutated leader entries and card rows (and huge and deeply nested ones) always give a screen
// whose figures carry an integer card id and whose plates show integers; clean data still
// works afterwards.
TEST_F(ChooseCampPanTest, MutatedLeaderEntriesAndCardsAlwaysGiveAWorkingScreen) {
    const std::string clean =
        R"({"hz": ["cp_man_hz1##2040", "cp_man_hz2##2050"], "hy": ["cp_man_hy1##2010",)"
        R"( "cp_man_hy2##2020"], "cards": {"2040": {"attr": {"base": {"hp": 1, "atk": 2,)"
        R"( "def": 3, "wis": 4}}}}})";
    platform::TraceCapture quiet;
    // Counts the hz figures with and without a card id. Both must end above zero, or the mutations
    // would have tested only one of the two cases.
    int named = 0, unnamed = 0;
    auto atlas = game::managers::NAssetManager::makeTextureAtlasFromCTF(ChooseCampPan::TACTF,
                                                                        ChooseCampPan::TAXML);
    auto build = [&](const platform::Json& data) {
        auto& config = game::tools::Config::gi();
        config.baseConfig["create_user"]["choose_camp"] = data;
        // Data without a "cards" member is used as the card table itself, so the table may also be
        // an array, a number or null.
        config.cards = data.is_object() && data.contains("cards") ? data["cards"] : data;
        auto pan = platform::make<ChooseCampPan>();
        ASSERT_NE(pan->hzImg(1), nullptr);
        for (int which : {1, 2}) {
            (pan->cardIdOf(pan->hzImg(which)) != 0 ? named : unnamed)++;
            (void)pan->cardIdOf(pan->hyImg(which));
        }
        for (auto* plate : {pan->hzmp(), pan->hymp()})
            for (const auto& text : pan->plateTexts(plate))
                ASSERT_TRUE(!text.empty() &&
                            text.find_first_not_of("-0123456789") == std::string::npos)
                    << text;
        pan->dispose();
        // Taking the screen down drops the atlas; the next screen reuses it.
        ChooseCampPan::UItextureAtlas = atlas;
        ChooseCampPan::isUIinit = true;
    };
    for (const std::string& text : testing_support::mutatedTexts(clean, 800, 77)) {
        // With exceptions turned off, a text that is not JSON comes back as a discarded value and
        // is skipped; only damaged but readable data reaches the screen.
        auto data = platform::Json::parse(text, nullptr, false);
        if (data.is_discarded()) continue;
        build(data);
        // A fatal assertion inside build() leaves only the lambda, so the loop has to check for it
        // and stop.
        if (HasFatalFailure()) return;
    }
    platform::Json huge = platform::Json::parse(clean);
    // An id of 5000 digits fits no integer type, and the hy list below gets 20000 entries where
    // the screen has two figures.
    huge["hz"][0] = "cp_man_hz1##" + std::string(5000, '9');
    huge["hy"] = platform::Json::array();
    for (int i = 0; i < 20000; ++i) huge["hy"].push_back("cp_man_hy1##2010");
    build(huge);
    platform::Json deep = platform::Json::parse(clean);
    platform::Json* at = &deep["hz"];
    // Each round replaces the current value with an array holding one null and steps into it, so
    // "hz" ends as 60 nested arrays.
    for (int i = 0; i < 60; ++i) at = &((*at = platform::Json::array({platform::Json()}))[0]);
    build(deep);
    EXPECT_GT(named, 0);
    EXPECT_GT(unnamed, 0);

    auto& config = game::tools::Config::gi();
    // The last build left the nested data in the global Config, so the clean entries and cards are
    // put back before open() builds its screen.
    config.baseConfig["create_user"]["choose_camp"] = platform::Json::parse(clean);
    config.cards = platform::Json::parse(clean)["cards"];
    auto* pan = open();
    EXPECT_EQ(pan->cardIdOf(pan->hzImg(1)), 2040);
    EXPECT_EQ(pan->plateTexts(pan->hzmp())[3], "4");
}

}  // namespace
}  // namespace game_test
