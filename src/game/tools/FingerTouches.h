#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/events/TouchProcessor.h"

namespace engine::display {
class DisplayObjectContainer;
}

namespace game::tools {

// The game's touch processor: the mouse stands for a finger, and a finger acts only on what the
// player saw when it came down.
// - A finger cannot hover: pointer moves without a press reach nothing, so a control under a
//   resting pointer keeps the face of its state.
// - What lies under a finger changes its meaning when a reply to a tap has been handled or a
//   window opened or closed (`changed`). The second touch of a double tap, begun near where the
//   touch before it ended, within DOUBLE_TAP_MS of such a change made since that touch began,
//   does nothing: it reaches no control at all. A touch begun before a change and ended after
//   it ends cancelled, which no control takes as a release.
class FingerTouches : public engine::events::TouchProcessor {
public:
    // Faster than a player can see a change and tap again, slower than a double tap's second
    // touch (100-200 ms after the first).
    static constexpr double DOUBLE_TAP_MS = 300;
    // How near the touch before it a double tap's second touch lands, in stage units.
    static constexpr double DOUBLE_TAP_DISTANCE = 50;

    explicit FingerTouches(engine::display::Stage* stage);
    ~FingerTouches() override;
    PLATFORM_CLASS_NAME("game.tools::FingerTouches")

    void enqueue(int32_t touchID, std::string_view phase, double globalX, double globalY,
                 double pressure = 1.0, double width = 1.0, double height = 1.0) override;

    // What lies under a finger changes its meaning now.
    static void changed();
    // While touches are being handed to the controls: a request sent now answers a tap.
    static bool dispatching();
    // A control of the layer's own children (a window) that takes touches, arriving or leaving,
    // changes what lies under a finger.
    static void watchWindows(engine::display::DisplayObjectContainer* layer);

protected:
    void processTouches(const std::vector<platform::Ref<engine::events::Touch>>& touches,
                        bool shiftDown, bool ctrlDown) override;

private:
    // The touches that do nothing, until they end.
    std::vector<int32_t> mIgnored;
    // The changes counted when each touch down came down.
    std::vector<std::pair<int32_t, uint64_t>> mBegan;
};

}  // namespace game::tools
