#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/textures/ConcreteTexture.h"
#include "game/ServerStateCheck.h"
#include "game/gameScene/activity/ActIconList.h"
#include "game/gameScene/activity/ActivityFixture.h"
#include "game/gameScene/activity/PlainActivityPan.h"
#include "game/managers/SkillManager.h"
#include "game/tools/Config.h"
#include "game/ui/baseUI/MainFooter.h"
#include "platform/display/BitmapData.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/textures/TextureBase.h"

namespace game_test {
namespace {

using game::gameScene::activity::ActIconList;
using game::gameScene::activity::Activity;

class ActivityHubTest : public ActivityFixture {
protected:
    RecordingPan* recorderAt(size_t page) {
        return dynamic_cast<RecordingPan*>(hub()->panelAt(page));
    }
    // Skill ids of the configuration, for chapters.
    static std::vector<int32_t> skillIds(size_t n) {
        std::vector<int32_t> ids;
        for (const auto& [key, row] : game::tools::Config::gi().skill.items())
            if (row.is_object() && ids.size() < n) ids.push_back(std::stoi(key));
        return ids;
    }
    double pageScroll() { return hub()->cardList()->horizontalScrollPosition(); }
    // What the stage shows now, pixel by pixel.
    std::vector<uint32_t> shownPixels() {
        auto* engine = engine::core::Engine::current();
        const platform::gpu::GpuContext::BackBufferDrawn drawn(engine->context());
        engine->advanceTime(0);
        engine->render();
        auto bitmap = platform::make<platform::display::BitmapData>(
            engine->backBufferWidth(), engine->backBufferHeight(), true, 0);
        engine->context()->drawToBitmapData(bitmap.get());
        return bitmap->getVector(bitmap->rect());
    }
    // Whether the driver holds each built activity atlas's pictures.
    static std::vector<bool> atlasesHeld() {
        std::vector<bool> held;
        for (int32_t code :
             {ActivityManager::EAT, ActivityManager::STEALSKY, ActivityManager::RCHAPTER,
              ActivityManager::CLOGIN, ActivityManager::DASH, ActivityManager::LOTTERY,
              ActivityManager::FORGE, ActivityManager::GODOFWEALTH})
            if (auto* atlas = ActivityManager::atlasOf(code))
                held.push_back(atlas->texture()->root()->base()->allocated());
        return held;
    }
};

TEST_F(ActivityHubTest, AChosenPageIsBuiltWithAllTheOthersAndOnlyItIsAsked) {
    playOnTheMainPage("hub");
    recordPages({4, 5, 6, 8, 100});
    game::gameScene::SceneController::gi()->gotoActivityScene(5);
    settle();
    ASSERT_NE(hub(), nullptr);
    ASSERT_EQ(hub()->pageCount(), 7u);
    EXPECT_EQ(hub()->currentIndex(), 4);
    EXPECT_EQ(pageScroll(), 4 * 640);
    auto* icons = ActivityScene::activityHead;
    ASSERT_EQ(icons, hub()->iconList());
    for (size_t i = 0; i < icons->iconCount(); ++i) EXPECT_EQ(icons->selectedAt(i), i == 4) << i;
    EXPECT_EQ(ActIconList::ycsIdx, 6);
    EXPECT_EQ(icons->iconStrAt(2), "clogin2") << "a player of camp 2";
    EXPECT_TRUE(ActivityManager::getActivityTexture("act_clogin2_icon", 3));
    for (size_t p = 3; p < 7; ++p) EXPECT_EQ(recorderAt(p)->sends, p == 4 ? 1 : 0) << p;
    for (const char* route : {"/activity_energy/getData", "/ActivityKiss/get_user_kiss_info",
                              "/ActivityClogin/get_user_clogin_info"})
        EXPECT_EQ(asked(route), 0u) << route;
    expectLayoutOk(game::Global::gameLayer.get(), "the activity hub");

    // Leaving and coming back through the footer keeps the page and asks nothing.
    game::gameScene::SceneController::gi()->backHome();
    settle();
    EXPECT_EQ(recorderAt(6)->switchOuts, 1) << "every page hears the hub left";
    game::ui::baseUI::MainFooter::gi()->clickFooterFun(4);
    settle();
    EXPECT_EQ(hub()->currentIndex(), 4);
    EXPECT_EQ(recorderAt(4)->sends, 1);
    EXPECT_EQ(recorderAt(4)->switchIns, (std::vector<bool>{true, true}));
    EXPECT_EQ(recorderAt(6)->switchIns, (std::vector<bool>{false, false}));

    // A tap on an icon jumps to its page at once and asks it.
    play(1100);  // the strip has come to rest on the chosen icon
    settle();
    // An icon wholly inside the strip's view.
    size_t shown = 0;
    for (size_t i = 0; i < icons->iconCount() && !shown; ++i) {
        auto* icon = icons->iconAt(i);
        if (i < 3 || i == 4 || !icon->stage()) continue;  // a recording page
        const auto bounds = icon->getBounds(icon->stage());
        if (bounds.x >= 60 && bounds.x + bounds.width <= 580) shown = i;
    }
    ASSERT_NE(shown, 0u);
    tapOn(icons->iconAt(shown));
    EXPECT_EQ(hub()->currentIndex(), int32_t(shown));
    EXPECT_EQ(pageScroll(), double(shown) * 640);
    EXPECT_EQ(recorderAt(shown)->sends, 1);
    EXPECT_TRUE(icons->selectedAt(shown));
    EXPECT_FALSE(icons->selectedAt(4));
    // Back to page 5 for the swipe.
    tapOn(icons->iconAt(4));
    ASSERT_EQ(hub()->currentIndex(), 4);
    EXPECT_EQ(recorderAt(4)->sends, 2);

    // A swipe that comes to rest on the next page moves the strip there over a second.
    drag(500, 100, 500);
    play(300);  // the page list comes to rest on the next page
    settle();
    EXPECT_EQ(hub()->currentIndex(), 5);
    EXPECT_EQ(recorderAt(5)->sends, shown == 5 ? 2 : 1);
    EXPECT_TRUE(icons->selectedAt(5));
    const double stripStart = icons->cardList()->horizontalScrollPosition();
    play(500);
    const double stripHalfway = icons->cardList()->horizontalScrollPosition();
    play(700);
    const double stripEnd = icons->cardList()->horizontalScrollPosition();
    if (stripEnd != stripStart) {
        EXPECT_NE(stripHalfway, stripStart) << "the strip moves";
        EXPECT_NE(stripHalfway, stripEnd) << "over a second";
    }
    ASSERT_NE(icons->iconAt(5)->stage(), nullptr);
    const auto bounds = icons->iconAt(5)->getBounds(icons->iconAt(5)->stage());
    EXPECT_GE(bounds.x, 50);
    EXPECT_LE(bounds.x + bounds.width, 590) << "the icon is in view";
}

TEST_F(ActivityHubTest, TheHubLeftLetsItsAtlasesGoAndDrawsTheSameOnReturn) {
    playOnTheMainPage("again");
    tapFooter(4);
    settle();
    ASSERT_NE(hub(), nullptr);
    ASSERT_NE(hub()->stage(), nullptr);
    const std::vector<bool> all(8, true);
    ASSERT_EQ(atlasesHeld(), all);
    const std::vector<uint32_t> first = shownPixels();

    tapHome();
    settle();
    EXPECT_EQ(hub()->stage(), nullptr);
    EXPECT_EQ(atlasesHeld(), std::vector<bool>(8, false)) << "nothing shows them";

    tapFooter(4);
    settle();
    ASSERT_NE(hub()->stage(), nullptr);
    EXPECT_EQ(atlasesHeld(), all);
    const std::vector<uint32_t> again = shownPixels();
    ASSERT_EQ(again.size(), first.size());
    size_t differing = 0;
    // The icon strip and the page's title and text, all drawn from the atlases; the header's
    // running text above and the page's steam below move on.
    for (size_t i = 40 * 640; i < 430 * 640; ++i) differing += first[i] != again[i];
    EXPECT_EQ(differing, 0u) << "the hub shows the same pixels on return";
    expectLayoutOk(game::Global::gameLayer.get(), "the activity hub on return");
    expectClientMatchesServer("the activity hub on return");
}

TEST_F(ActivityHubTest, ChapterPagesFollowTheChaptersAndAPositionPastTheEndShowsTheLast) {
    playOnTheMainPage("chapters");
    recordPages({1, 2, 3, 4, 5, 6, 8, 100});
    const auto ids = skillIds(3);
    ASSERT_EQ(ids.size(), 3u);
    ActivityManager::addChapNum(ids[0], 1, 1);
    game::gameScene::SceneController::gi()->gotoActivityScene(12);
    settle();
    ASSERT_EQ(hub()->pageCount(), 8u);
    EXPECT_EQ(hub()->currentIndex(), 7) << "position 12 of 8 pages shows page 8";
    EXPECT_EQ(recorderAt(7)->chapters, std::vector<int32_t>{0});
    EXPECT_EQ(recorderAt(7)->index, 7);
    // The chapter's icon, brought into view, shows the whole name of its skill.
    play(1200);
    settle();
    expectLayoutOk(ActivityScene::activityHead->iconAt(7), "the chapter's icon");

    // Two new chapters while the hub is away: a page and an icon each, the old page kept.
    game::gameScene::SceneController::gi()->backHome();
    ActivityManager::addChapNum(ids[1], 1, 1);
    ActivityManager::addChapNum(ids[2], 1, 1);
    RecordingPan* first = recorderAt(7);
    game::gameScene::SceneController::gi()->gotoActivityScene(9);
    settle();
    ASSERT_EQ(hub()->pageCount(), 10u);
    EXPECT_EQ(ActivityScene::activityHead->iconCount(), 10u);
    EXPECT_EQ(recorderAt(7), first);
    EXPECT_EQ(recorderAt(9)->index, 9);
    EXPECT_EQ(hub()->currentIndex(), 8);

    // Merging the chapter at 8 of 7 to 9: the old 9 is now 8 and learns it is chapter 1.
    RecordingPan* last = recorderAt(9);
    ActivityManager::isRemoveChap = true;
    hub()->mergeCallBack(8);
    ASSERT_EQ(hub()->pageCount(), 9u);
    EXPECT_EQ(ActivityScene::activityHead->iconCount(), 9u);
    EXPECT_EQ(recorderAt(8), last);
    EXPECT_EQ(last->index, 8);
    EXPECT_EQ(hub()->currentIndex(), 8);
    EXPECT_EQ(last->chapters.back(), 1);
    EXPECT_TRUE(ActivityScene::activityHead->selectedAt(8));

    // Merging the last page while it is shown moves back to the new last page.
    ActivityManager::isRemoveChap = true;
    hub()->mergeCallBack(8);
    EXPECT_EQ(hub()->pageCount(), 8u);
    EXPECT_EQ(hub()->currentIndex(), 7);
    EXPECT_EQ(pageScroll(), 7 * 640);
}

TEST_F(ActivityHubTest, TypesWithoutTheirOwnPageShowAWordedPlainPage) {
    playOnTheMainPage("plain", "2010");
    game::gameScene::SceneController::gi()->gotoActivityScene(5);
    settle();
    // The first default page still without a page of its own.
    game::gameScene::activity::PlainActivityPan* plain = nullptr;
    size_t at = 0;
    for (size_t p = 0; p < hub()->pageCount() && !plain; ++p) {
        plain = dynamic_cast<game::gameScene::activity::PlainActivityPan*>(hub()->panelAt(p));
        at = p;
    }
    if (!plain) GTEST_SKIP() << "every default activity has its own page";
    game::gameScene::SceneController::gi()->gotoActivityScene(int32_t(at) + 1);
    settle();
    EXPECT_FALSE(plain->nameTf()->text().empty());
    EXPECT_EQ(ActivityScene::activityHead->iconStrAt(2), "clogin1");
    EXPECT_EQ(hub()->getActivityPan(7), nullptr) << "a type without a page";
    expectLayoutOk(game::Global::gameLayer.get(), "a plain activity page");
}

}  // namespace
}  // namespace game_test
