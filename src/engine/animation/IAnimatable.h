#pragma once

namespace engine::animation {

// Anything a juggler moves on by a time step. Implementations that are platform objects are kept
// alive by the jugglers that hold them.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    // `time` is the step in seconds.
    virtual void advanceTime(double time) = 0;
};

}  // namespace engine::animation
