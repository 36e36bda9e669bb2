#pragma once

#include <cstdint>
#include <vector>

namespace platform::gpu {

// The shadow of one bank of program constants (vc or fc). Constants are context state here but
// program state in OpenGL, so each register remembers when it was last written and a program
// uploads, at draw, only the registers written since it last did.
class ConstantBank {
public:
    explicit ConstantBank(uint32_t registers)
        : mValues(size_t(registers) * 4, 0.0f), mStamps(registers, 0) {}

    uint32_t registers() const { return uint32_t(mStamps.size()); }
    // Room for count registers from first, marked as written now. The caller checks the range.
    float* write(uint32_t first, uint32_t count) {
        ++mStamp;
        for (uint32_t i = first; i < first + count; ++i) mStamps[i] = mStamp;
        return &mValues[size_t(first) * 4];
    }
    const float* values(uint32_t first) const { return &mValues[size_t(first) * 4]; }
    uint64_t stamp() const { return mStamp; }

    // The registers below `limit` written after stamp `since`, as the smallest range [lo, hi)
    // that holds them all; false when there are none.
    bool changedSince(uint64_t since, uint32_t limit, uint32_t& lo, uint32_t& hi) const {
        lo = limit;
        hi = 0;
        for (uint32_t i = 0; i < limit && i < mStamps.size(); ++i) {
            if (mStamps[i] > since) {
                if (lo == limit) lo = i;
                hi = i + 1;
            }
        }
        return hi > lo;
    }

private:
    std::vector<float> mValues;
    std::vector<uint64_t> mStamps;
    uint64_t mStamp = 0;
};

}  // namespace platform::gpu
