#include "platform/Trace.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

// The test channel writes its events with their prefix while a capture exists, and nothing once
// switched off; the program's own lines go out whatever the channel's state.
TEST(TraceTest, TheTestChannelIsPrefixedAndWrittenOnlyWhenOn) {
    TraceCapture capture;
    EXPECT_TRUE(testTraceOn());
    testTrace("home ready");
    trace("configOver");
    const bool was = setTestTrace(false);
    EXPECT_TRUE(was);
    testTrace("battle begins");
    trace("skillover");
    setTestTrace(true);
    EXPECT_EQ(capture.text(), "test: home ready\nconfigOver\nskillover\n");
}

TEST(TraceTest, ACaptureGivesTheChannelBackAsItFoundIt) {
    const bool before = setTestTrace(false);
    {
        TraceCapture capture;
        EXPECT_TRUE(testTraceOn());
    }
    EXPECT_FALSE(testTraceOn());
    setTestTrace(before);
}
