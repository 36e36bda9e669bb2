/*
 * Checks frame timings that are gathered in static state. frameStarts() closes the frame before it
 * and opens the next, and add() puts milliseconds into a phase of the open frame; the statistics,
 * the report and the written file cover closed frames. Since the state outlives a test, switching
 * on empties it before each one, and TearDown stops the keeping and the counting.
 */
#include "platform/system/FramePhases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using platform::system::FramePhases;

class FramePhasesTest : public ::testing::Test {
protected:
    void SetUp() override { FramePhases::setOn(true); }
    void TearDown() override {
        FramePhases::keepFrames(0);
        FramePhases::setOn(false);
    }
    // Frames starting every `interval` ms from 0, the given draw time in each.
    static void frames(std::initializer_list<double> draws, double interval = 16) {
        double at = 0;
        for (double draw : draws) {
            // Both arguments are equal, so no frame is late. Three draws give starts at 0, 16 and
            // 32, and the closing start at 48 makes three frames of 16 ms.
            FramePhases::frameStarts(at, at);
            FramePhases::add(FramePhases::Draw, draw);
            at += interval;
        }
        // Closes the last one.
        FramePhases::frameStarts(at, at);
    }
};

TEST_F(FramePhasesTest, SwitchedOffNothingIsCounted) {
    FramePhases::setOn(false);
    frames({3, 4});
    EXPECT_EQ(FramePhases::frames(), 0);
    EXPECT_EQ(FramePhases::mean(FramePhases::Draw), 0);
}

TEST_F(FramePhasesTest, APhaseAddsUpOverItsFrameAndTheFrameClosesWhenTheNextStarts) {
    // Late is the first argument less the second, 100 - 96 = 4. The two starts lie 20 apart, which
    // is the interval, and the draws 2.5 and 1.5 add up to 4.
    FramePhases::frameStarts(100, 96);
    FramePhases::add(FramePhases::Draw, 2.5);
    FramePhases::add(FramePhases::Draw, 1.5);
    FramePhases::add(FramePhases::Swap, 0.75);
    EXPECT_EQ(FramePhases::frames(), 0);  // still open
    FramePhases::frameStarts(120, 116);
    EXPECT_EQ(FramePhases::frames(), 1);
    EXPECT_DOUBLE_EQ(FramePhases::mean(FramePhases::Draw), 4);
    EXPECT_DOUBLE_EQ(FramePhases::mean(FramePhases::Swap), 0.75);
    EXPECT_DOUBLE_EQ(FramePhases::mean(FramePhases::Interval), 20);
    EXPECT_DOUBLE_EQ(FramePhases::mean(FramePhases::Late), 4);
    EXPECT_DOUBLE_EQ(FramePhases::worst(FramePhases::Draw), 4);
    // Switching on again starts from empty histograms and an open frame of none.
    FramePhases::setOn(true);
    // Had the frame begun at 120 survived the switch, this start would close it and the count
    // would be 1.
    FramePhases::frameStarts(200, 200);
    EXPECT_EQ(FramePhases::frames(), 0);
}

TEST_F(FramePhasesTest, PercentilesAreTheUpperEdgesOfWholeMilliseconds) {
    // Ten frames: eight of 2.x ms, one of 9.5, one beyond the histogram's last bucket.
    frames({2.1, 2.2, 2.3, 2.4, 2.5, 2.6, 2.7, 2.8, 9.5, 400});
    EXPECT_EQ(FramePhases::frames(), 10);
    // A value reads as the upper edge of its bucket: 2.1 to 2.8 give 3, and 9.5 gives 10. Eight of
    // the ten frames cover everything up to 80, the ninth answers 90, and 99 needs the tenth,
    // whose 400 ms reads as 128.
    const struct {
        double p, expected;
    } cases[] = {{0, 3}, {50, 3}, {80, 3}, {90, 10}, {99, 128}, {100, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(FramePhases::percentile(FramePhases::Draw, c.p), c.expected) << c.p;
    // Worst and mean come from the exact values, not the buckets, so 400 is not cut to 128. The
    // eight small draws sum to 19.6.
    EXPECT_DOUBLE_EQ(FramePhases::worst(FramePhases::Draw), 400);
    EXPECT_NEAR(FramePhases::mean(FramePhases::Draw), (19.6 + 9.5 + 400) / 10, 1e-9);
}

TEST_F(FramePhasesTest, TheReportHasALineAPhaseAndTheKeptFramesGoToAFile) {
    FramePhases::keepFrames(2);
    frames({1, 2, 3});
    const std::string report = FramePhases::report();
    EXPECT_NE(report.find("phases over 3 frames"), std::string::npos) << report;
    // A whole number falls into the bucket that starts with it: the median draw of 2 ms reads as 3
    // and the longest of 3 ms as 4, above the worst value of 3.00.
    EXPECT_NE(report.find("phase draw        mean   2.00 p50   3 p90   4 p99   4 worst   3.00"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("phase raster wait"), std::string::npos) << report;
    EXPECT_NE(report.find("phase cpu main "), std::string::npos) << report;

    const auto path = std::filesystem::temp_directory_path() / "frame_phases_test.csv";
    ASSERT_TRUE(FramePhases::writeFrames(path.string()));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    std::string heading, first, second, third;
    std::getline(text, heading);
    std::getline(text, first);
    std::getline(text, second);
    EXPECT_FALSE(std::getline(text, third));  // two kept, as asked
    EXPECT_EQ(heading.rfind("interval,late,posted,timers,frame,advance,draw,", 0), 0u) << heading;
    // Draw is the seventh column and holds 1, the draw of the first frame, so keeping starts with
    // the first frame instead of holding the last two.
    EXPECT_EQ(first, "16.000,0.000,0.000,0.000,0.000,0.000,1.000,0.000,0.000,0.000,0.000");
    EXPECT_EQ(second.substr(0, 7), "16.000,");
}

}  // namespace
