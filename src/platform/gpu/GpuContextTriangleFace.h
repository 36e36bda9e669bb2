#pragma once

namespace platform::gpu {

// The faces of GpuContext::setCulling. Front faces are those whose vertices run clockwise on
// the screen (y pointing down), as the quads of the engine do.
class GpuContextTriangleFace {
public:
    GpuContextTriangleFace() = delete;

    static constexpr const char* BACK = "back";
    static constexpr const char* FRONT = "front";
    static constexpr const char* FRONT_AND_BACK = "frontAndBack";
    static constexpr const char* NONE = "none";
};

}  // namespace platform::gpu
