/*
 * Checks the question dialogue as callers reach it, through AlertManager: button layout, message
 * and content placement, callbacks and the life of the single current instance. A call to
 * dialogue() fills and shows the instance, a tap or closeDialogue takes it off and clears
 * DialoguePopUp::current(), and the next request builds a new one. Tests that look at a dialogue
 * after its closing hold a Ref to it first. Callbacks write into a shared list of lines, which
 * shows which of them ran and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tools/AlertManager.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/PopUpBg.h"
#include "game/ui/windows/PopUpFixture.h"

namespace game_test {
namespace {

using game::Global;
using game::tools::AlertManager;
using game::ui::windows::BasePopUp;
using game::ui::windows::DialoguePopUp;
using game::ui::windows::PopUpBg;

class DialoguePopUpTest : public PopUpFixture {
protected:
    static AlertManager* alerts() { return AlertManager::gi(); }
    // The line is copied into the callback, but the list is reached through the fixture, so the
    // callback must not run after the test has ended.
    platform::Function log(const std::string& line) {
        return platform::Function([this, line] { lines.push_back(line); });
    }
    std::vector<std::string> lines;
};

// The big picture is 100 x 120; the big buttons are 275 x 84, so a centred button lies
// partly under the close cross and is tapped near its left end, and two buttons cannot keep
// 100 from the edges: they move out to the edges.
TEST_F(DialoguePopUpTest, ButtonLayoutsForTwoOneAndNoButtons) {
    alerts()->dialogue("Q", "Sure?", "Yes", log("yes"), "No", log("no"), false, nullptr,
                       BasePopUp::BIG);
    // Closing clears current(), so this Ref is what keeps the dialogue alive for the parent check
    // after closeDialogue.
    platform::Ref<DialoguePopUp> d(DialoguePopUp::current());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->parent(), Global::windowLayer.get());
    EXPECT_FALSE(d->closeBtnb()->visible());
    EXPECT_EQ(d->titleTf()->text(), "Q");
    EXPECT_TRUE(d->msgTf()->visible());
    EXPECT_EQ(d->msgTf()->text(), "Sure?");
    // The row of two buttons sits at y = 120 - 84 - 30 = 6.
    EXPECT_EQ(d->rightBtn()->y(), 120 - 84 - 30);
    EXPECT_EQ(d->leftBtn()->y(), d->rightBtn()->y());
    EXPECT_EQ(d->leftBtn()->x(), 0);
    // This is -175: the right button ends exactly at the picture's right edge, as the left one
    // starts at its left edge.
    EXPECT_EQ(d->rightBtn()->x(), 100 - 275);
    EXPECT_EQ(d->leftBtn()->text(), "Yes");
    EXPECT_EQ(d->rightBtn()->text(), "No");
    alerts()->closeDialogue();
    EXPECT_EQ(DialoguePopUp::current(), nullptr);
    EXPECT_EQ(d->parent(), nullptr);

    alerts()->dialogue("", "Done", "OK", log("ok"), "", nullptr, true, nullptr, BasePopUp::BIG);
    d = DialoguePopUp::current();
    EXPECT_FALSE(d->rightBtn()->visible());
    EXPECT_TRUE(d->leftBtn()->visible());
    // An empty right text hides that button and centres the left one at -87.5, partly outside the
    // picture on both sides.
    EXPECT_EQ(d->leftBtn()->x(), (100 - 275) / 2.0);
    EXPECT_EQ(d->leftBtn()->y(), 120 - 120);
    // Measured in the popup, the button's middle is x = 50, within the cross's span of 34 to 88. A
    // tenth of its width lies at -87.5 + 27.5 = -60, clear of the cross.
    tap(d->leftBtn(), 0.1);
    EXPECT_EQ(lines, (std::vector<std::string>{"ok"}));

    // Callbacks are given but the texts are empty: the text, not the callback, decides whether a
    // button is visible.
    alerts()->dialogue("", "", "", log("l"), "", log("r"));
    d = DialoguePopUp::current();
    EXPECT_FALSE(d->leftBtn()->visible());
    EXPECT_FALSE(d->rightBtn()->visible());
    EXPECT_FALSE(d->msgTf()->visible());
    EXPECT_EQ(d->popUpWidth(), 80) << "type 0 is the small size";
    tap(d->closeBtn());
    EXPECT_EQ(lines, (std::vector<std::string>{"ok"})) << "the cross runs no callback";
    EXPECT_EQ(d->parent(), nullptr);
    EXPECT_EQ(DialoguePopUp::current(), nullptr);
}

// A dialogue is built at the small size and shown at any: its title, cross and message follow
// the size shown (the little picture is 60 wide, the small 80, the big 100), the message inside
// the background.
TEST_F(DialoguePopUpTest, TheTitleTheCrossAndTheMessageFollowTheSizeShown) {
    for (const int32_t type : {BasePopUp::LITTLE, BasePopUp::SMALL, BasePopUp::BIG}) {
        alerts()->dialogue("T", "message", "OK", nullptr, "", nullptr, true, nullptr, type);
        // Fetched anew in each round, because closeDialogue at the end of the round clears the
        // current dialogue.
        auto* d = DialoguePopUp::current();
        ASSERT_NE(d, nullptr) << type;
        const double width = d->popUpWidth();
        EXPECT_EQ(width, type == BasePopUp::LITTLE ? 60 : type == BasePopUp::SMALL ? 80 : 100);
        EXPECT_EQ(d->titleTf()->width(), width) << type;
        EXPECT_EQ(d->titleTf()->x(), 0) << type;
        EXPECT_EQ(d->closeBtn()->x(), width - 66) << type;
        // The margin is taken off on both sides, so the message stays centred in the picture
        // whatever its width.
        EXPECT_EQ(d->msgTf()->width(), width - 2 * DialoguePopUp::MSG_MARGIN) << type;
        EXPECT_EQ(d->msgTf()->x(), DialoguePopUp::MSG_MARGIN) << type;
        alerts()->closeDialogue();
    }
}

TEST_F(DialoguePopUpTest, TheCallersObjectIsCentredBelowTheMessageAndDisposedWithTheDialogue) {
    for (const std::string msg : {"", "text"}) {
        auto content = platform::make<engine::display::Sprite>();
        // The quad gives the otherwise empty sprite a size of 40 x 20, from which x = (100 - 40) /
        // 2 = 30 follows.
        content->addChild(platform::make<engine::display::Quad>(40, 20).get());
        content->addEventListener("probe", [] {});
        alerts()->dialogue("", msg, "OK", nullptr, "", nullptr, true, content.get(),
                           BasePopUp::BIG);
        auto* d = DialoguePopUp::current();
        EXPECT_EQ(content->parent(), d->popUp());
        EXPECT_EQ(content->x(), 30);
        // Without a message the object moves up by 60, from 160 to 100.
        EXPECT_EQ(content->y(), msg.empty() ? 100 : 160);
        // The button has no callback here; the tap must still close the dialogue and dispose the
        // caller's object with it.
        tap(d->leftBtn(), 0.1);
        EXPECT_EQ(content->parent(), nullptr);
        EXPECT_FALSE(content->hasEventListener("probe")) << "disposed with the dialogue";
    }
}

TEST_F(DialoguePopUpTest, AButtonRunsItsCallbackAndTheNextGiBuildsANewDialogue) {
    alerts()->dialogue("", "m", "Left", log("left"), "Right", log("right"), false, nullptr,
                       BasePopUp::BIG);
    platform::Ref<DialoguePopUp> first(DialoguePopUp::current());
    // The middle is free for this button: it spans -175 to 100, so the tap lands at -37.5, left of
    // the cross.
    tap(first->rightBtn());
    EXPECT_EQ(lines, (std::vector<std::string>{"right"}));
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->popUp()->numChildren(), 0) << "disposed";
    EXPECT_EQ(DialoguePopUp::current(), nullptr);
    // gi() builds an instance when there is none, and the new one must have its own message field
    // and a hidden close button, not leftovers of the disposed one.
    auto* next = DialoguePopUp::gi();
    EXPECT_NE(next, first.get());
    EXPECT_NE(next->msgTf(), nullptr) << "its own initPopUpUI has run";
    EXPECT_FALSE(next->closeBtnb()->visible());
}

TEST_F(DialoguePopUpTest, AFollowUpQuestionFromACallbackSurvivesTheClosing) {
    // The callback opens a second dialogue while the first is still handling its tap. The first
    // must therefore give up its place as current without closing or clearing the one that has
    // just replaced it.
    alerts()->dialogue("", "First?", "Go", platform::Function([this] {
                           lines.push_back("go");
                           alerts()->dialogue("", "Second?", "OK", log("ok"), "", nullptr, true);
                       }),
                       "", nullptr, true, nullptr, BasePopUp::BIG);
    platform::Ref<DialoguePopUp> first(DialoguePopUp::current());
    tap(first->leftBtn(), 0.1);
    auto* second = DialoguePopUp::current();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), Global::windowLayer.get());
    EXPECT_EQ(second->msgTf()->text(), "Second?");
    EXPECT_EQ(PopUpBg::gi()->parent(), second) << "it keeps the shade and background";
    // The second dialogue must still be fully working, so its own button has to run its callback
    // and empty the layer.
    tap(second->leftBtn(), 0.1);
    EXPECT_EQ(lines, (std::vector<std::string>{"go", "ok"}));
    EXPECT_EQ(Global::windowLayer->numChildren(), 0);
}

TEST_F(DialoguePopUpTest, ClosingWithoutADialogueMakesOneAndDestroysIt) {
    alerts()->closeDialogue();
    // current() only reads and does not build, unlike gi(), so it can show that no instance was
    // left behind.
    EXPECT_EQ(DialoguePopUp::current(), nullptr);
    EXPECT_EQ(Global::windowLayer->numChildren(), 0);
}

}  // namespace
}  // namespace game_test
