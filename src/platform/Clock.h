#pragma once

#include <chrono>

namespace platform {

// A monotonic millisecond clock. The loop reads time only through it, so tests can drive time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SystemClock final : public Clock {
public:
    double now() const override {
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock final : public Clock {
public:
    double now() const override { return mNow; }
    void set(double ms) { mNow = ms; }
    void advance(double ms) { mNow += ms; }

private:
    double mNow = 0;
};

}  // namespace platform
