#include "platform/system/System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using platform::system::System;

TEST(System, TotalMemoryCountsWhatTheProgramTouches) {
    double before = System::totalMemoryNumber();
    EXPECT_GT(before, 1 << 20);
    std::vector<char> block(64 << 20);
    std::memset(block.data(), 1, block.size());
    EXPECT_GT(System::totalMemoryNumber(), before + (32 << 20));
    // The two readings are moments apart; the program may touch a page in between.
    EXPECT_NEAR(System::totalMemory(), System::totalMemoryNumber(), 1 << 20);
}
