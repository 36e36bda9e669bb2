#pragma once

namespace engine::events {

// The phases of a touch's life.
class TouchPhase {
public:
    static constexpr const char* HOVER = "hover";
    static constexpr const char* BEGAN = "began";
    static constexpr const char* MOVED = "moved";
    static constexpr const char* STATIONARY = "stationary";
    static constexpr const char* ENDED = "ended";

    // Holds only names: throws AbstractClassError.
    TouchPhase();
};

}  // namespace engine::events
