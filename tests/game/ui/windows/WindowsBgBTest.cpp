/*
 * Checks that the window background asks for its picture at the first set-up, shows nothing until
 * it arrives, and then stands where the last set-up put it. The fixture swaps in HeldLoader
 * through WidgetAssets::pictureLoader; each request is noted in asked, and a loader that is not
 * cached waits in held. The test then delivers with arrive(), whereas a cached loader delivers
 * inside load, so both orders of events are covered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "game/ui/PictureLoader.h"
#include "game/ui/windows/PopUpFixture.h"
#include "game/ui/windows/WindowsBgB.h"

namespace game_test {
namespace {

using game::ui::windows::WindowsBgB;

// A picture loader that delivers when the test says so, or at once for a cached picture.
class HeldLoader : public game::ui::PictureLoader {
public:
    // The vectors are borrowed from the fixture, which must outlive the loaders it makes.
    HeldLoader(std::vector<std::string>* asked, std::vector<platform::Ref<HeldLoader>>* held,
               bool cached)
        : mAsked(asked), mHeld(held), mCached(cached) {}
    void load(const std::string& name, bool, int kind) override {
        mAsked->push_back(name + ":" + std::to_string(kind));
        if (mCached) {
            // Delivers before load returns, so only a caller that attached its listener before
            // calling load receives the picture.
            deliver();
        } else {
            // The loader holds a reference to itself in the fixture's list, so it lives until the
            // test delivers.
            mHeld->push_back(platform::Ref<HeldLoader>(this));
        }
    }
    void deliver() {
        // The local reference keeps the texture alive while the listeners run.
        auto picture = engine::textures::Texture::fromColor(64, 96);
        dispatchEventWith(LOADEDTEXTURE, false, platform::Value(picture.get()));
    }

private:
    std::vector<std::string>* mAsked;
    std::vector<platform::Ref<HeldLoader>>* mHeld;
    bool mCached;
};

class WindowsBgBTest : public PopUpFixture {
protected:
    void useLoader(bool cached) {
        game::ui::WidgetAssets::pictureLoader = [this, cached] {
            return platform::Ref<game::ui::PictureLoader>(
                platform::make<HeldLoader>(&asked, &held, cached));
        };
    }
    void SetUp() override {
        PopUpFixture::SetUp();
        useLoader(false);
    }
    void arrive() {
        // Exactly one waiting loader also proves that a repeated set-up asked for nothing more. A
        // failed assertion leaves only this helper, and the test goes on.
        ASSERT_EQ(held.size(), 1u);
        held.front()->deliver();
    }
    std::vector<std::string> asked;
    std::vector<platform::Ref<HeldLoader>> held;
};

TEST_F(WindowsBgBTest, NothingShowsBeforeThePictureAndEarlierPositionsApplyWhenItArrives) {
    auto* bg = WindowsBgB::gi();
    bg->setWindowsBg(WindowsBgB::COMM, WindowsBgB::BG_DOWN);
    EXPECT_EQ(asked, std::vector<std::string>{"u_backgroundB:100"}) << "the background folder";
    bg->setWindowsBg(WindowsBgB::HEIGHT, WindowsBgB::BG_UP);
    EXPECT_EQ(bg->numChildren(), 0);
    arrive();
    ASSERT_EQ(bg->numChildren(), 3);
    auto* picture = bg->bgBImg();
    EXPECT_EQ(bg->getChildAt(0), picture);
    ASSERT_NE(picture->bgImg(), nullptr);
    EXPECT_EQ(bg->getChildAt(1), bg->commLine());
    EXPECT_EQ(bg->getChildAt(2), bg->highLine());
    // The lines stand 5 above the picture: 115 and 120 in the upper position, 175 and 180 in the
    // lower one. winBgY reports the line's place, not the picture's.
    EXPECT_EQ(picture->y(), 120);
    EXPECT_EQ(bg->commLine()->y(), 115);
    EXPECT_EQ(bg->highLine()->y(), 115);
    EXPECT_FALSE(bg->commLine()->visible());
    EXPECT_TRUE(bg->highLine()->visible());
    EXPECT_EQ(bg->winBgY(), 115);
    for (auto* line : {bg->commLine(), bg->highLine()}) {
        EXPECT_EQ(line->width(), 640) << "across the stage";
        EXPECT_EQ(line->height(), WindowsBgB::LINE_HEIGHT);
    }

    bg->setWindowsBg(WindowsBgB::COMM, WindowsBgB::BG_DOWN);
    EXPECT_EQ(picture->y(), 180);
    EXPECT_EQ(bg->winBgY(), 175);
    EXPECT_TRUE(bg->commLine()->visible());
    EXPECT_FALSE(bg->highLine()->visible());

    // With 3 neither line is chosen, so the one that was showing goes off as well.
    bg->setBtnLine(3);
    EXPECT_FALSE(bg->commLine()->visible());
    EXPECT_FALSE(bg->highLine()->visible());
}

TEST_F(WindowsBgBTest, ACachedPictureShowsWithTheFirstSetUp) {
    useLoader(true);
    auto* bg = WindowsBgB::gi();
    bg->setWindowsBg(WindowsBgB::HEIGHT, WindowsBgB::BG_UP);
    ASSERT_EQ(bg->numChildren(), 3);
    EXPECT_EQ(bg->getChildAt(0), bg->bgBImg());
    EXPECT_EQ(bg->bgBImg()->y(), 120);
    EXPECT_TRUE(bg->highLine()->visible());
}

TEST_F(WindowsBgBTest, BeforeTheFirstSetUpNothingIsAskedForAndLabelsStandWhereTheLineWillBe) {
    auto* bg = WindowsBgB::gi();
    auto label = platform::make<engine::display::Quad>(100, 30);
    bg->setBtnLine(WindowsBgB::HEIGHT);
    bg->setLaberPos(label.get(), 0, WindowsBgB::RIGHT);
    // 175 is the lower position, used until a set-up chooses another.
    EXPECT_EQ(bg->winBgY(), 175);
    // 640 - 100 - 50 = 490: the label ends 50 before the stage's right edge. Its y is 149, so its
    // lower edge overlaps the line by 4.
    EXPECT_EQ(label->x(), 490);
    EXPECT_EQ(label->y(), 175 - 30 + 4);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(bg->bgBImg(), nullptr);
    bg->setWindowsBg();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(bg->winBgY(), 175);
}

TEST_F(WindowsBgBTest, LabelsStandOnTheLineAtItsLeftOrRightEnd) {
    auto* bg = WindowsBgB::gi();
    bg->setWindowsBg();
    // No picture arrives in this test, so the line is given its stage width by hand.
    bg->commLine()->setWidth(640);
    auto label = platform::make<engine::display::Quad>(100, 30);
    bg->setLaberPos(label.get(), 0, WindowsBgB::RIGHT);
    EXPECT_EQ(label->x(), 490);
    EXPECT_EQ(label->y(), 175 - 30 + 4);
    bg->setLaberPos(label.get(), 10, WindowsBgB::LEFT);
    EXPECT_EQ(label->x(), 50);
    // The second argument is added to y: 10 + 149 = 159.
    EXPECT_EQ(label->y(), 10 + 175 - 30 + 4);
    // Placing a label does not add it to the background; that is left to the caller.
    EXPECT_EQ(label->parent(), nullptr);
}

}  // namespace
}  // namespace game_test
