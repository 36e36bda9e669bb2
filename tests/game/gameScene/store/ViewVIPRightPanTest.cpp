/*
 * Checks the VIP popup that turns the "user_vip" table into one block per level, each with a badge
 * and starred lines. The view reads the table while it is being built, so a test calls configure()
 * before the first gi() or show(). gi() hands out the same view until it is closed and builds a
 * new one afterwards, while current() just reports the live view or null. Blocks are inspected
 * through their children's names with count() and last().
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/gameScene/store/ViewVIPRightPan.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/PopUpFixture.h"
#include "platform/Trace.h"

namespace game_test {
namespace {

using game::gameScene::store::ViewVIPRightPan;

// The popup fixture with the VIP view's title, every icon as a plain square and a "user_vip"
// table the tests write.
class ViewVIPRightPanTest : public PopUpFixture {
protected:
    using Json = platform::Json;
    // The base fixture is set up first, then its language table and icon source are replaced. Lang
    // is reset after the new table is in place, so that texts are looked up in it.
    void SetUp() override {
        PopUpFixture::SetUp();
        game::tools::Config::gi().langConfig = Json::parse(R"({"name": "langConfig",
            "button": {"onclose": "Close"}, "UI": {"vipright": "VIP rights"}})");
        game::tools::Lang::resetInstance();
        game::ui::WidgetAssets::iconUI = [this](const std::string& name) {
            // The first request for a name inserts a null entry that the next line fills; later
            // requests for that name get the same texture.
            auto& picture = art[name];
            if (!picture) picture = engine::textures::Texture::fromColor(44, 24);
            return picture;
        };
    }
    void TearDown() override {
        // The fixture gives up its own textures before the base fixture takes down its setup.
        art.clear();
        PopUpFixture::TearDown();
    }
    // Replaces the whole base configuration, not just the VIP table. A view that is already built
    // keeps what it has read.
    static void configure(const Json& vip) {
        game::tools::Config::gi().baseConfig = Json{{"name", "baseConfig"}, {"user_vip", vip}};
    }
    static Json lines(int n) {
        Json list = Json::array();
        for (int i = 0; i < n; ++i) list.push_back("line " + std::to_string(i));
        return list;
    }
    // Looks at the direct children only; a match deeper inside a child is not counted.
    static int count(engine::display::Sprite* block, const std::string& name) {
        int n = 0;
        for (int i = 0; i < block->numChildren(); ++i)
            if (block->getChildAt(i)->name() == name) ++n;
        return n;
    }
    // Gives the match that comes last in child order, or null when the name is absent, so callers
    // that read a position need the name to be there.
    static engine::display::DisplayObject* last(engine::display::Sprite* block,
                                                const std::string& name) {
        engine::display::DisplayObject* found = nullptr;
        for (int i = 0; i < block->numChildren(); ++i)
            if (block->getChildAt(i)->name() == name) found = block->getChildAt(i);
        return found;
    }

    std::map<std::string, platform::Ref<engine::textures::Texture>> art;
};

TEST_F(ViewVIPRightPanTest, EachLevelIsABlockWithItsBadgeAndStarredLines) {
    Json vip = Json::object();
    // Levels 1 to 6 get one to six lines and levels 7 to 11 get one to five again. Going past 9
    // matters because the keys are text: in text order "10" comes before "2", yet the blocks must
    // follow the numbers.
    for (int level = 1; level <= 11; ++level)
        vip[std::to_string(level)] = lines(level % 6 == 0 ? 6 : level % 6);
    configure(vip);
    ViewVIPRightPan::show();
    auto* view = ViewVIPRightPan::current();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleTf()->text(), "VIP rights");
    EXPECT_FALSE(view->closeBtnb()->visible());
    EXPECT_EQ(view->parent(), game::Global::windowLayer.get());
    ASSERT_EQ(view->blockCount(), 11u);
    // Block indexes start at 0 and levels at 1, and the badge's number is padded to two digits:
    // block 8 is level 9 with "u_vip09", block 9 is level 10 with "u_vip10".
    EXPECT_NE(view->block(0)->getChildByName("u_vip01"), nullptr);
    EXPECT_NE(view->block(8)->getChildByName("u_vip09"), nullptr);
    EXPECT_NE(view->block(9)->getChildByName("u_vip10"), nullptr);
    EXPECT_EQ(ViewVIPRightPan::badgeName(7), "u_vip07");
    EXPECT_EQ(ViewVIPRightPan::badgeName(12), "u_vip12");
    // Level 5: five lines, the last at y 250 inside the 300-high block.
    auto* five = view->block(4);
    EXPECT_EQ(count(five, "line"), 5);
    EXPECT_EQ(count(five, "u_star"), 5);
    EXPECT_EQ(last(five, "line")->y(), 250);
    EXPECT_EQ(last(five, "line")->x(), 76);
    EXPECT_EQ(last(five, "u_star")->x(), 30);
    EXPECT_EQ(static_cast<engine::text::TextField*>(last(five, "line"))->text(), "line 4");
    EXPECT_EQ(view->cardList()->x(), 35);
    EXPECT_EQ(view->cardList()->y(), 120);
}

TEST_F(ViewVIPRightPanTest, ClosingReleasesTheViewAndTheNextReadsTheConfigurationAgain) {
    configure(Json{{"1", lines(1)}, {"2", lines(2)}});
    auto* first = ViewVIPRightPan::gi();
    EXPECT_EQ(ViewVIPRightPan::gi(), first) << "one view while it lives";
    ViewVIPRightPan::show();
    EXPECT_EQ(first->blockCount(), 2u);
    configure(Json{{"1", lines(1)}, {"2", lines(2)}, {"3", lines(3)}});
    EXPECT_EQ(ViewVIPRightPan::gi()->blockCount(), 2u) << "read once, when built";
    // Closing releases the view, so the pointer in first must not be used after this tap.
    tap(first->closeBtn());
    EXPECT_EQ(ViewVIPRightPan::current(), nullptr);
    EXPECT_EQ(game::Global::windowLayer->numChildren(), 0);
    // Asking through gi() builds a fresh view, which now finds the three levels written before the
    // close.
    EXPECT_EQ(ViewVIPRightPan::gi()->blockCount(), 3u);
}

TEST_F(ViewVIPRightPanTest, OddTablesGiveTheLevelsThatHaveLines) {
    struct Case {
        Json vip;
        size_t blocks;
    };
    // In the "1" and "5" case there are two keys, so levels 1 and 2 are tried and just level 1 is
    // found. In the last case the list is not empty, and that is enough for a block although none
    // of its entries is text.
    const Case cases[] = {{Json::object(), 0},
                          {Json(), 0},
                          {Json("x"), 0},
                          // Levels are read 1 to the number of keys: "5" is past them.
                          {Json{{"1", lines(1)}, {"5", lines(2)}}, 1},
                          {Json{{"1", "not a list"}, {"2", lines(1)}}, 1},
                          // A level that opens nothing yet shows no block.
                          {Json{{"1", Json::array()}, {"2", lines(2)}}, 1},
                          {Json{{"1", Json::array({1, Json::object()})}}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vip.dump());
        // A view left from the previous case would answer with its old blocks, so everything is
        // restarted before the next table is written.
        restart();
        configure(c.vip);
        EXPECT_EQ(ViewVIPRightPan::gi()->blockCount(), c.blocks);
    }
}

TEST_F(ViewVIPRightPanTest, TheOpenerShowsTheBadgeAndOpensTheView) {
    configure(Json{{"1", lines(1)}});
    auto opener = ViewVIPRightPan::makeOpener(3);
    EXPECT_NE(opener->getChildByName("u_vip03"), nullptr);
    // The one child left is the opener without its badge.
    EXPECT_EQ(ViewVIPRightPan::makeOpener(0)->numChildren(), 1) << "no badge below level 1";
    root()->addChild(opener.get());
    // No view has been asked for up to here, so the tap itself has to build it and put it on the
    // window layer.
    tap(opener.get());
    ASSERT_NE(ViewVIPRightPan::current(), nullptr);
    EXPECT_EQ(ViewVIPRightPan::current()->parent(), game::Global::windowLayer.get());
    opener->removeFromParent(true);
}

}  // namespace
}  // namespace game_test
