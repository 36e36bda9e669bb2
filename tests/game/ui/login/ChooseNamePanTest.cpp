/*
 * Checks the name panel's layout, its random names and the names typed into the native text input.
 * make() builds a panel separate from the one gi() returns and keeps it in a member, so the plain
 * pointer stays valid for the test. Both ways of naming end in nickName(): the random button joins
 * one part of each list, and a tap on the name field opens the input that typeName() fills.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/ui/login/LoginScreensFixture.h"
#include "platform/Text16.h"

namespace game_test {
namespace {

using game::ui::login::ChooseNamePan;
using platform::dialogs::NativeAlert;

class ChooseNamePanTest : public LoginScreensFixture {
protected:
    ChooseNamePan* make() {
        panel = platform::make<ChooseNamePan>();
        root()->addChild(panel.get());
        loop().runFrames(1);
        return panel.get();
    }
    platform::Ref<ChooseNamePan> panel;
};

TEST_F(ChooseNamePanTest, ANewPanelShowsAnEmptyNameOnOneLine) {
    auto* p = make();
    EXPECT_EQ(p->nickName(), "");
    EXPECT_EQ(p->usernameTf()->text(), "Name");
    EXPECT_EQ(p->usernameTf()->x(), 0);
    EXPECT_EQ(p->nameBg()->x(), 110);
    EXPECT_EQ(p->nameBg()->width(), 200);
    EXPECT_EQ(p->nameBg()->height(), 50);
    EXPECT_EQ(p->nameTf()->x(), 130) << "inside the field's corners";
    EXPECT_EQ(p->randomBtn()->x(), 316);
    EXPECT_EQ(p->randomBtn()->y(), 0);
    EXPECT_EQ(p->randomBtn()->width(), 100);
    EXPECT_EQ(p->randomBtn()->height(), 50);
    EXPECT_NE(ChooseNamePan::gi(), p) << "the single instance is a panel of its own";
}

TEST_F(ChooseNamePanTest, TheListsGiveNamesWithinTheLimit) {
    auto* p = make();
    ASSERT_EQ(p->firstName.size(), 60u);
    ASSERT_EQ(p->lastName.size(), 62u);
    // One entry in each list occurs twice: 60 first parts give 59 different ones, 62 last parts
    // give 61.
    EXPECT_EQ(std::set<std::string>(p->firstName.begin(), p->firstName.end()).size(), 59u);
    EXPECT_EQ(std::set<std::string>(p->lastName.begin(), p->lastName.end()).size(), 61u);
    // Checks all 60 x 62 = 3720 pairs, so no draw can exceed the limit that typed names have to
    // keep.
    for (const auto& first : p->firstName)
        for (const auto& last : p->lastName)
            ASSERT_LE(platform::length16(first + last), ChooseNamePan::MAX_NAME) << first + last;
}

TEST_F(ChooseNamePanTest, ASeededDrawJoinsOnePartOfEachList) {
    auto* p = make();
    for (uint64_t seed : {1u, 7u, 99u}) {
        // Draws the two indices ahead of the panel, then sets the same seed again so that the tap
        // repeats them. This holds only while the panel draws the first part before the last.
        platform::Random::setSeedForTesting(seed);
        const auto i = platform::Random::below(60);
        const auto j = platform::Random::below(62);
        platform::Random::setSeedForTesting(seed);
        tap(p->randomBtn());
        EXPECT_EQ(p->nickName(), p->firstName[i] + p->lastName[j]) << seed;
    }
}

TEST_F(ChooseNamePanTest, TypedNamesOfSevenAreTakenLongerOnesRefusedAndCancelChangesNothing) {
    auto* p = make();
    tap(p->randomBtn());
    tap(p->nameTf());
    auto* dialog = game::tools::MessageAlert::gi()->textInputDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), "Your name");
    EXPECT_EQ(dialog->shownButtons(), (std::vector<std::string>{"Sure", "Cancel"}));
    // Seven characters but 21 bytes in UTF-8, so a limit counted in bytes would refuse this name.
    typeName("七个汉字的名字");
    EXPECT_EQ(p->nickName(), "七个汉字的名字") << "typing replaces a drawn name";

    tap(p->nameTf());
    // Eight letters are one too many: an alert is shown and the earlier name stays.
    typeName("abcdefgh");
    EXPECT_EQ(NativeAlert::shownCountForTesting(), 1);
    EXPECT_EQ(p->nickName(), "七个汉字的名字");
    if (auto* alert = platform::dialogs::NativeDialog::topForTesting()) alert->pressForTesting(0);
    loop().runPosted();

    tap(p->nameTf());
    // Button 1 is Cancel, so the text is dropped although its length would be accepted.
    typeName("xyz", 1);
    EXPECT_EQ(p->nickName(), "七个汉字的名字");

    tap(p->nameTf());
    typeName("");
    EXPECT_EQ(p->nickName(), "") << "an empty name is taken as well";
    tap(p->randomBtn());
    EXPECT_FALSE(p->nickName().empty());
}

TEST_F(ChooseNamePanTest, DestroyTakesThePartsDownAndIsSafeTwice) {
    auto* p = make();
    p->destroy();
    EXPECT_EQ(p->numChildren(), 0);
    p->destroy();
    EXPECT_EQ(p->numChildren(), 0);
}

}  // namespace
}  // namespace game_test
