#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display/Stage.h"

namespace platform::desktop {

// Draws the native stage's children over the window's picture: the part of the window the
// overlay's objects cover is rasterised into a pixel buffer when it changed, uploaded as a
// texture and blended on top there. An
// empty overlay costs nothing. Needs a current GL context; restores the GL state it touches.
class OverlayCompositor {
public:
    ~OverlayCompositor();
    void draw(const display::Stage& stage, int32_t width, int32_t height);
    // Frees the GL objects (with the context current).
    void release();

private:
    void ensureProgram();

    std::vector<uint32_t> mPixels;
    // The rectangle rasterised: left, top, width, height in window pixels from the top left.
    std::array<int32_t, 4> mArea{};
    uint64_t mRevision = ~0ull;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mEmpty = true;
    uint32_t mProgram = 0;
    uint32_t mVertexArray = 0;
    uint32_t mTexture = 0;
};

}  // namespace platform::desktop
