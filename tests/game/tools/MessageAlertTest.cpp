/*
 * Checks a text prompt that judges its input when it closes. Opening passes a title, a callback
 * and a length limit to one native dialog that is reused; pressing a button then leads to the
 * callback, to a "too long" alert, or to nothing. The fixture supplies the stage the dialogs need
 * and collects the confirmed texts. Results are read after the loop has run its posted work.
 */
#include "game/tools/MessageAlert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/WidgetFixture.h"
#include "platform/dialogs/NativeAlert.h"

namespace {

using game::tools::MessageAlert;
using platform::dialogs::NativeAlert;
using platform::dialogs::NativeDialog;

class MessageAlertTest : public game_test::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        NativeDialog::setStage(nativeStage.get());
        NativeAlert::resetForTesting();
    }
    void TearDown() override {
        // Closes a dialog that a test left open and runs what the press posted while the stage is
        // still set.
        if (auto* top = NativeDialog::topForTesting()) top->pressForTesting(0);
        loop().runPosted();
        NativeDialog::setStage(nullptr);
        WidgetFixture::TearDown();
    }
    void open(int32_t max = 7, const std::string& title = "Name") {
        MessageAlert::gi()->openTextInputDialog(
            title, platform::Function([this](std::string text) { confirmed.push_back(text); }),
            max);
    }
    // Types the text into the open dialog and presses the button.
    void close(const std::string& text, int button) {
        auto* dialog = MessageAlert::gi()->textInputDialog();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(dialog->isShowing());
        dialog->typeForTesting(MessageAlert::FIELD_NAME, text);
        dialog->pressForTesting(button);
        loop().runPosted();
    }
    std::vector<std::string> confirmed;
};

TEST_F(MessageAlertTest, TheWindowOpensTheNativeDialog) {
    open(7, "Your name");
    auto* dialog = MessageAlert::gi()->textInputDialog();
    EXPECT_EQ(dialog->title(), "Your name");
    EXPECT_EQ(dialog->theme(), -1);
    EXPECT_EQ(dialog->shownButtons(), (std::vector<std::string>{"Sure", "Cancel"}));
    auto* field = dialog->getTextInputByName("velkmessage");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->softKeyboardType, "url");
    EXPECT_EQ(field->prompText, "");
}

TEST_F(MessageAlertTest, TextsWithinTheLimitReachTheCallbackOnlyForTheFirstButton) {
    struct Case {
        std::string text;
        int button;
        bool confirmed;
        bool alert;
    };
    // With a limit of 7, seven characters pass and eight raise the alert, even when Cancel (button
    // 1) is pressed. Length counts UTF-16 units, not bytes: the seven Chinese characters take 21
    // bytes in UTF-8 and pass, while four emoji make 8 units and fail.
    const std::vector<Case> cases{{"abcdefg", 0, true, false},  {"abcdefgh", 0, false, true},
                                  {"abcdefgh", 1, false, true}, {"abc", 1, false, false},
                                  {"", 0, true, false},         {"七个汉字的名字", 0, true, false},
                                  {"😀😀😀😀", 0, false, true}};  // four pairs are 8 units
    for (const auto& c : cases) {
        confirmed.clear();
        NativeAlert::resetForTesting();
        open(7);
        close(c.text, c.button);
        EXPECT_EQ(confirmed,
                  c.confirmed ? std::vector<std::string>{c.text} : std::vector<std::string>{})
            << c.text;
        EXPECT_EQ(NativeAlert::shownCountForTesting(), c.alert ? 1 : 0) << c.text;
        // The text dialog is closed by now, so a dialog still on top is the alert. It is dismissed
        // here so that the next row starts with none.
        if (auto* alert = NativeDialog::topForTesting()) {
            EXPECT_EQ(alert->shownMessage(), MessageAlert::TOO_LONG);
            EXPECT_EQ(alert->shownTitle(), MessageAlert::TOO_LONG_TITLE);
            EXPECT_EQ(alert->shownButtons(), (std::vector<std::string>{"OK"}));
            alert->pressForTesting(0);
            loop().runPosted();
        }
    }
}

TEST_F(MessageAlertTest, EachOpenHandlesOneCloseWithItsLatestValues) {
    std::vector<std::string> first;
    MessageAlert::gi()->openTextInputDialog(
        "one", platform::Function([&first](std::string t) { first.push_back(t); }), 2);
    // Opens again without closing the first prompt. The 16-character message exceeds the first
    // limit of 2 but not 100, so its acceptance shows that the limit was replaced along with the
    // callback.
    open(100, "two");
    close("a longer message", 0);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(confirmed, (std::vector<std::string>{"a longer message"}));
    // The dialog shown again by someone else is not judged by the window.
    auto* dialog = MessageAlert::gi()->textInputDialog();
    // Shown directly, not through openTextInputDialog, so this close must not reach the callback a
    // second time.
    dialog->show({}, {"x"});
    dialog->pressForTesting(0);
    loop().runPosted();
    EXPECT_EQ(confirmed.size(), 1u);
}

}  // namespace
