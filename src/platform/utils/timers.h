#pragma once

#include <cstdint>
#include <vector>

#include "platform/Function.h"
#include "platform/Value.h"

// The runtime's clock and its timeout and interval callbacks, on the main loop.
namespace platform::utils {

// Milliseconds since the program started (the loop's clock).
int32_t getTimer();

// Calls fn(args...) once after delay milliseconds; returns an id for clearTimeout.
uint32_t setTimeout(Function fn, double delay, std::vector<Value> args = {});
void clearTimeout(uint32_t id);
// Calls fn(args...) every delay milliseconds; returns an id for clearInterval.
uint32_t setInterval(Function fn, double delay, std::vector<Value> args = {});
void clearInterval(uint32_t id);

}  // namespace platform::utils
