/*
 * Drives the scrolling message strip by moving the engine loop on and reading the strip's two text
 * fields and counters. The fields take turns: one scrolls left from x 650, the other joins once
 * enough room is free, and a field that has left takes the next message and goes back to 650. The
 * strip is reached through gi() and keeps its state between calls, so the tests count on
 * game::resetGame() around each one to begin with the same fifty messages.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/RunningEngineFixture.h"
#include "game/RunState.h"
#include "game/ui/baseUI/SysMsgScroll.h"
#include "platform/Text16.h"

namespace game_test {
namespace {

using game::ui::baseUI::SysMsgScroll;

class SysMsgScrollTest : public engine_test::RunningEngineFixture {
protected:
    void SetUp() override {
        RunningEngineFixture::SetUp();
        createEngine(64, 64);
        game::resetGame();
        // A fixed seed, set before a test first calls gi(), gives the same random messages on each
        // run, so the check that all four forms occur cannot fail by chance.
        SysMsgScroll::setRandomSeed(12345);
    }
    void TearDown() override {
        game::resetGame();
        RunningEngineFixture::TearDown();
    }
    static bool startsWith(const std::string& s, const std::string& p) {
        return s.rfind(p, 0) == 0;
    }
    static bool endsWith(const std::string& s, const std::string& p) {
        return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
    }
};

TEST_F(SysMsgScrollTest, FiftyMessagesOfTheFourForms) {
    auto* strip = SysMsgScroll::gi();
    EXPECT_EQ(SysMsgScroll::gi(), strip);
    ASSERT_EQ(strip->_mssages.size(), 50u);
    EXPECT_EQ(strip->_randName.size(), 78u);
    EXPECT_EQ(strip->_manName.size(), 13u);
    EXPECT_EQ(strip->_itemName.size(), 11u);
    std::set<int> kinds;
    for (const auto& m : strip->_mssages) {
        SCOPED_TRACE(m);
        int kind = -1;
        for (const auto& tip : strip->_ranArr)
            if (m == tip) kind = 3;
        // There is no break after a matching name, since one name may be the start of another; a
        // form counts only when the whole rest of the message fits.
        for (const auto& name : strip->_randName) {
            if (!startsWith(m, name)) continue;
            const std::string rest = m.substr(name.size());
            for (const auto& card : strip->_manName)
                if (rest == strip->_randLang[0] + card) kind = 0;
            for (const auto& skill : strip->_itemName)
                if (rest == strip->_randLang[1] + skill) kind = 1;
            if (rest == strip->_randLang[2]) kind = 2;
        }
        EXPECT_NE(kind, -1);
        kinds.insert(kind);
    }
    EXPECT_EQ(kinds.size(), 4u);
    for (const auto& name : strip->_randName) {
        // length16 is used because size() would count bytes, three for a Chinese character in
        // UTF-8.
        const size_t n = platform::length16(name);
        EXPECT_TRUE(n >= 2 && n <= 7) << name;
    }
}

TEST_F(SysMsgScrollTest, TenCharacterMessageIsReplacedWhenItsEstimatedEndLeaves) {
    auto* strip = SysMsgScroll::gi();
    // setData adds to the messages already there, so without this the three texts would not be the
    // first.
    strip->_mssages.clear();
    strip->setData({"一二三四五六七八九十", "甲乙", "丙丁"});
    // Ten characters at 27 units each make 270, which puts _point1 at 640 - 270 - 400 = -30.
    EXPECT_EQ(strip->_len1, 270);
    EXPECT_EQ(strip->_point1, 640 - 270 - 400);
    EXPECT_EQ(strip->_text1->x(), 650);
    EXPECT_EQ(strip->_text2->x(), 650);
    // Text 1 runs alone until its end is 400 units inside the edge, then both run.
    loop().advance(17.0 * (650 - strip->_point1));
    EXPECT_EQ(strip->_type, 3);
    EXPECT_EQ(strip->_text2->x(), 650);
    int steps = 0;
    // The limit of 2000 ends the loop if the text never changes.
    while (strip->_text1->text() == "一二三四五六七八九十" && steps < 2000) {
        loop().advance(17);
        ++steps;
    }
    // Text 2 already holds the second message, so text 1 goes on to the third.
    EXPECT_EQ(strip->_text1->text(), "丙丁");
    EXPECT_EQ(strip->_text1->x(), 650);
    EXPECT_EQ(strip->_type, 2);
    // From -30 to -270 is 240 steps.
    EXPECT_EQ(steps, -(-270) + strip->_point1);  // from _point1 down to -270
}

TEST_F(SysMsgScrollTest, MessagesStartAgainAfterTheLast) {
    auto* strip = SysMsgScroll::gi();
    strip->setData({});
    EXPECT_EQ(strip->_text1->text(), strip->_mssages[0]);
    EXPECT_EQ(strip->_text2->text(), strip->_mssages[1]);
    // The three calls that follow take messages 48, 49 and, past the end, 0.
    strip->_index = 48;
    strip->updataText(strip->_text1.get(), 1);
    strip->updataText(strip->_text2.get(), 2);
    EXPECT_EQ(strip->_text2->text(), strip->_mssages[49]);
    strip->updataText(strip->_text1.get(), 1);
    EXPECT_EQ(strip->_text1->text(), strip->_mssages[0]);
    EXPECT_EQ(strip->_len1, int(platform::length16(strip->_mssages[0]) * 27));
}

TEST_F(SysMsgScrollTest, TwoSetDataStartOneInterval) {
    auto* strip = SysMsgScroll::gi();
    strip->setData({});
    strip->setData({"更多"});
    EXPECT_EQ(strip->_mssages.size(), 51u);
    // Ten ticks of one interval move the text 10 units; a second interval would move it 20.
    loop().advance(17 * 10);
    EXPECT_EQ(strip->_text1->x(), 650 - 10);
}

}  // namespace
}  // namespace game_test
