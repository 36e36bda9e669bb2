/*
 * Exercises the popup base window on a live display tree: construction, showing, resizing, closing
 * and the hand-over of the one shared background. Windows are made through BasePopUp::create,
 * shown with addPopUp and closed with destory, after which the tests read positions and parents
 * back. They share PopUpBg::gi() and Global::windowLayer, so the order of adding and closing
 * decides which window holds the background. The expected positions follow from the fixture's
 * picture sizes and its 640 x 960 stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/PopUpBg.h"
#include "game/ui/windows/PopUpFixture.h"
#include "platform/Trace.h"

namespace game_test {
namespace {

using game::Global;
using game::ui::windows::BasePopUp;
using game::ui::windows::PopUpBg;

// Inherits the constructors so that create can pass title and size through, lifts two base setters
// to public for the tests, and records the order in which the construction steps reach it.
class TestWindow : public BasePopUp {
public:
    using BasePopUp::BasePopUp;
    using BasePopUp::setBgType;
    using BasePopUp::setCloseBtnVis;
    std::vector<std::string> calls;

protected:
    // The base version runs first, so the entry is written only once the base has built its parts.
    void initPopUpUI() override {
        BasePopUp::initPopUpUI();
        calls.push_back("initPopUpUI");
    }
    void constructed() override { calls.push_back("constructed"); }
};

class BasePopUpTest : public PopUpFixture {
protected:
    // Goes through create because a virtual call made inside a base constructor would not reach
    // TestWindow's overrides, and the recorded calls would be missing.
    platform::Ref<TestWindow> window(const std::string& title, int32_t type) {
        return BasePopUp::create<TestWindow>(title, type);
    }
};

// The pictures: big 100 x 120, small 80 x 60, little 60 x 40, centred on the 640 x 960 stage.
TEST_F(BasePopUpTest, TheDerivedInitRunsFirstThenTheRestOfTheConstruction) {
    auto first = window("First", BasePopUp::SMALL);
    EXPECT_EQ(first->calls, (std::vector<std::string>{"initPopUpUI", "constructed"}));
    EXPECT_TRUE(BasePopUp::isUIinit);
    auto* atlas = BasePopUp::UItextureAtlas.get();
    window("", BasePopUp::BIG);
    EXPECT_EQ(BasePopUp::UItextureAtlas.get(), atlas) << "the atlas is built once";

    // Centring the small picture gives x = (640 - 80) / 2 = 280 and y = (960 - 60) / 2 = 450.
    EXPECT_EQ(first->popUp()->x(), 280);
    EXPECT_EQ(first->popUp()->y(), 450);
    EXPECT_EQ(first->titleTf()->width(), 80);
    EXPECT_EQ(first->titleTf()->text(), "First");
    EXPECT_EQ(first->closeBtn()->x(), 80 - 66);
    // This comes to -25: the button starts left of the narrow picture, so a negative position is
    // expected here.
    EXPECT_EQ(first->closeBtnb()->x(), (80 - 130) / 2.0);
    EXPECT_EQ(first->closeBtnb()->y(), 300);
    EXPECT_EQ(first->closeBtnb()->text(), "Close");
    EXPECT_EQ(first->parent(), nullptr) << "hidden until addPopUp";
}

TEST_F(BasePopUpTest, AWindowAddedWithoutAWindowLayerIsTracedAndNotShown) {
    auto shown = window("", BasePopUp::SMALL);
    // The copied reference keeps the layer while the global is null, and the layer goes back
    // straight after the call so that the checks and the teardown find it in place.
    auto layer = Global::windowLayer;
    Global::windowLayer = nullptr;
    platform::TraceCapture trace;
    shown->addPopUp();
    Global::windowLayer = layer;
    EXPECT_EQ(shown->parent(), nullptr);
    EXPECT_TRUE(trace.contains("no window layer")) << trace.text();
}

TEST_F(BasePopUpTest, TheSecondWindowTakesShadeAndBackgroundAndHandsThemBackToTheFirstOnClosing) {
    auto first = window("", BasePopUp::SMALL);
    first->addPopUp();
    auto second = window("", BasePopUp::BIG);
    second->addPopUp();
    auto* bg = PopUpBg::gi();
    ASSERT_EQ(Global::windowLayer->numChildren(), 2);
    // The newer window is the upper child of the layer. The background is its child 0, behind the
    // content, and the first window keeps one child because the background has moved, not been
    // copied.
    EXPECT_EQ(Global::windowLayer->getChildAt(1), second.get());
    EXPECT_EQ(bg->parent(), second.get());
    EXPECT_EQ(second->getChildIndex(bg), 0);
    EXPECT_EQ(first->numChildren(), 1) << "only its content";
    EXPECT_EQ(second->popUp()->getChildAt(0), second->titleTf());

    // Closing the upper window must do three things for the lower one: return the background, put
    // it back at index 0 behind the content, and change the picture from 100 x 120 to 80 x 60.
    second->destory();
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(first->parent(), Global::windowLayer.get());
    EXPECT_EQ(bg->parent(), first.get()) << "the window left open lost its background";
    EXPECT_EQ(first->getChildIndex(bg), 0);
    EXPECT_EQ(bg->bgWidth(), 80) << "with its own picture, the small one";
    EXPECT_EQ(bg->bgHight(), 60);
    // Adding a window that is already shown must leave the background with it.
    first->addPopUp();
    EXPECT_EQ(bg->parent(), first.get());
}

// A third window closed over two: the second gets the background back, then the first; a window
// that left the stage without closing (disposed with its layer) is passed over.
TEST_F(BasePopUpTest, ClosingWindowsHandTheBackgroundDownToTheWindowsStillShown) {
    auto first = window("", BasePopUp::LITTLE);
    first->addPopUp();
    auto second = window("", BasePopUp::SMALL);
    second->addPopUp();
    auto third = window("", BasePopUp::BIG);
    third->addPopUp();
    auto* bg = PopUpBg::gi();
    // Disposing the third window must not dispose the shared background, which goes to the second
    // window with that window's 80 wide picture.
    third->destory(true);
    EXPECT_EQ(bg->parent(), second.get());
    EXPECT_EQ(bg->bgWidth(), 80);
    // Taken off the layer without closing; the window after it hands the background past it.
    second->removeFromParent(false);
    auto fourth = window("", BasePopUp::BIG);
    fourth->addPopUp();
    // The second window has no parent any more, so the background skips it and reaches the first,
    // whose little picture is 60 wide.
    fourth->destory();
    EXPECT_EQ(bg->parent(), first.get());
    EXPECT_EQ(bg->bgWidth(), 60);
    // With no shown window left to take it, the background ends without a parent.
    first->destory();
    EXPECT_EQ(bg->parent(), nullptr);
}

TEST_F(BasePopUpTest, AWindowClosedBelowAnotherLeavesTheUpperWindowItsBackground) {
    auto first = window("", BasePopUp::SMALL);
    first->addPopUp();
    auto second = window("", BasePopUp::SMALL);
    second->addPopUp();
    // The closed window does not hold the background at this point, so even a disposing close must
    // not move it.
    first->destory(true);
    EXPECT_EQ(PopUpBg::gi()->parent(), second.get());
}

TEST_F(BasePopUpTest, ASizeChangeMovesOnlyTheContentAndAnInvalidSizeKeepsTheGeometry) {
    auto w = window("T", BasePopUp::SMALL);
    // The content is centred anew for 100 x 120: x = (640 - 100) / 2 = 270 and y = (960 - 120) / 2
    // = 420. Title width 80 and cross position 14 still date from the construction at the small
    // size.
    w->setBgType(BasePopUp::BIG);
    EXPECT_EQ(w->popUp()->x(), 270);
    EXPECT_EQ(w->popUp()->y(), 420);
    EXPECT_EQ(w->popUpWidth(), 100);
    EXPECT_EQ(w->popUpHight(), 120);
    EXPECT_EQ(w->titleTf()->width(), 80);
    EXPECT_EQ(w->closeBtn()->x(), 14);
    EXPECT_EQ(w->closeBtnb()->y(), 300);

    // After an invalid size the geometry of the last valid one, the big size, stays in force,
    // while the background shows no picture.
    for (int32_t invalid : {0, 4}) {
        w->setBgType(invalid);
        EXPECT_EQ(w->popUp()->x(), 270) << invalid;
        EXPECT_EQ(w->popUpWidth(), 100) << invalid;
        auto* bg = PopUpBg::gi();
        // Starts at 1 because child 0 is the shade; the children after it are the pictures.
        for (int32_t i = 1; i < bg->numChildren(); ++i)
            EXPECT_FALSE(bg->getChildAt(i)->visible()) << invalid << " picture " << i;
    }
}

TEST_F(BasePopUpTest, AnInvalidFirstSizeKeepsTheDefaultWindowCentred) {
    auto w = window("", 0);
    EXPECT_EQ(w->popUpWidth(), 480);
    EXPECT_EQ(w->popUpHight(), 620);
    // The default 480 x 620 is centred as well: (640 - 480) / 2 = 80 and (960 - 620) / 2 = 170.
    EXPECT_EQ(w->popUp()->x(), 80);
    EXPECT_EQ(w->popUp()->y(), 170);
    EXPECT_EQ(PopUpBg::gi()->Bg(), nullptr);
}

TEST_F(BasePopUpTest, TheCrossAndTheBigButtonCloseWithoutDisposalAndAnnounceAfterLeaving) {
    for (bool cross : {true, false}) {
        auto w = window("", BasePopUp::SMALL);
        w->addPopUp();
        loop().runFrames(1);
        int closes = 0;
        // The listener captures a raw pointer because a Ref stored in the window's own listener
        // would keep the window alive through itself.
        w->addEventListener(BasePopUp::POPUP_CLOSE, [&, raw = w.get()] {
            ++closes;
            EXPECT_EQ(raw->parent(), nullptr) << "announced after leaving the layer";
        });
        // The cast gives both branches of the conditional a common pointer type, since the cross
        // and the big button are of different classes.
        tap(cross ? static_cast<engine::display::DisplayObject*>(w->closeBtn()) : w->closeBtnb());
        EXPECT_EQ(closes, 1) << cross;
        EXPECT_EQ(w->parent(), nullptr);
        EXPECT_GT(w->popUp()->numChildren(), 0) << "not disposed";
        w->addPopUp();
        EXPECT_EQ(w->parent(), Global::windowLayer.get()) << "it can be shown again";
        w->destory();
    }
}

TEST_F(BasePopUpTest, DisposingKeepsTheSharedBackgroundForTheNextWindow) {
    auto w = window("", BasePopUp::SMALL);
    w->setCloseBtnVis(false);
    w->addPopUp();
    EXPECT_EQ(w->closeBtnb()->parent(), w->popUp()) << "added although hidden";
    EXPECT_FALSE(w->closeBtnb()->visible());
    auto content = platform::make<engine::display::Sprite>();
    w->popUp()->addChild(content.get());
    // The listener is a marker: disposal removes it, and the local Ref keeps the sprite alive so
    // that this can still be checked afterwards.
    content->addEventListener("probe", [] {});

    w->destory(true);
    EXPECT_EQ(w->popUp()->numChildren(), 0);
    EXPECT_EQ(w->numChildren(), 0);
    EXPECT_FALSE(content->hasEventListener("probe")) << "content disposed";
    auto* bg = PopUpBg::gi();
    EXPECT_EQ(bg->numChildren(), 4) << "shade and three pictures survive";

    auto next = window("", BasePopUp::LITTLE);
    next->addPopUp();
    EXPECT_EQ(bg->parent(), next.get());
    EXPECT_TRUE(bg->Bg()->visible());
    // The little picture is centred at (640 - 60) / 2 = 290 and (960 - 40) / 2 = 460.
    EXPECT_EQ(next->popUp()->x(), 290);
    EXPECT_EQ(next->popUp()->y(), 460);
}

}  // namespace
}  // namespace game_test
