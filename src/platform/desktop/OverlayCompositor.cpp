#include "platform/desktop/OverlayCompositor.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "platform/Error.h"

namespace platform::desktop {

namespace {

// The overlay's rectangle (left, top, right, bottom as fractions of the window, top down), as a
// strip of two triangles; the texture's top row lands at the rectangle's top.
constexpr const char* kVertex = R"(#version 330 core
uniform vec4 area;
out vec2 uv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    uv = corner;
    vec2 p = mix(area.xy, area.zw, corner);
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec2 uv;
out vec4 color;
uniform sampler2D overlay;
void main() { color = texture(overlay, uv); }
)";

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw Error(std::string("The overlay shader does not compile: ") + log);
    }
    return shader;
}

// The GL state the compositor changes, put back afterwards so that the GPU context's own
// bookkeeping stays true. The first texture unit's sampler object is part of it: the GPU context
// leaves there the sampler of its last draw, whose filtering (mip-mapped, say) would otherwise
// override the overlay texture's own and could make that one-level texture incomplete, which
// samples as opaque black over the whole window.
struct SavedState {
    GLint program, vertexArray, activeTexture, texture, sampler, unpackAlignment, viewport[4];
    GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha;
    GLboolean blend, scissor, depth, cull;
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        blend = glIsEnabled(GL_BLEND);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        depth = glIsEnabled(GL_DEPTH_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
    }
    ~SavedState() {
        glUseProgram(program);
        glBindVertexArray(vertexArray);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindSampler(0, GLuint(sampler));
        glActiveTexture(activeTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glBlendFuncSeparate(blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha);
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_BLEND, blend);
        set(GL_SCISSOR_TEST, scissor);
        set(GL_DEPTH_TEST, depth);
        set(GL_CULL_FACE, cull);
    }
};

}  // namespace

OverlayCompositor::~OverlayCompositor() = default;

void OverlayCompositor::release() {
    if (mProgram) glDeleteProgram(mProgram);
    if (mVertexArray) glDeleteVertexArrays(1, &mVertexArray);
    if (mTexture) glDeleteTextures(1, &mTexture);
    mProgram = mVertexArray = mTexture = 0;
    mRevision = ~0ull;
}

void OverlayCompositor::ensureProgram() {
    if (mProgram) return;
    GLuint vs = compile(GL_VERTEX_SHADER, kVertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragment);
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vs);
    glAttachShader(mProgram, fs);
    glLinkProgram(mProgram);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glGenVertexArrays(1, &mVertexArray);
    glGenTextures(1, &mTexture);
}

void OverlayCompositor::draw(const display::Stage& stage, int32_t width, int32_t height) {
    if (stage.numChildren() == 0 || width <= 0 || height <= 0) return;
    bool resized = width != mWidth || height != mHeight;
    bool stale = resized || display::DisplayObject::revision() != mRevision;
    if (stale) {
        mWidth = width;
        mHeight = height;
        mRevision = display::DisplayObject::revision();
        // Text drawn elsewhere (into bitmaps) also moves the revision; an overlay with nothing
        // to draw, such as an empty layer sprite, is recognised without touching pixels.
        const display::Box bounds = stage.localBounds();
        if (bounds.empty()) {
            mEmpty = true;
            return;
        }
        // Only the part the overlay's objects cover is rasterised, uploaded and blended (a text
        // input is a small part of the window), with a pixel to spare for strokes and edges.
        const int32_t x0 = std::clamp(int32_t(std::floor(bounds.x)) - 1, 0, width);
        const int32_t y0 = std::clamp(int32_t(std::floor(bounds.y)) - 1, 0, height);
        const int32_t x1 = std::clamp(int32_t(std::ceil(bounds.x + bounds.width)) + 1, 0, width);
        const int32_t y1 = std::clamp(int32_t(std::ceil(bounds.y + bounds.height)) + 1, 0, height);
        mArea = {x0, y0, x1 - x0, y1 - y0};
        if (mArea[2] <= 0 || mArea[3] <= 0) {
            mEmpty = true;
            return;
        }
        mPixels.assign(static_cast<size_t>(mArea[2]) * size_t(mArea[3]), 0);
        display::RasterTarget target{mPixels.data(), mArea[2], mArea[3], mArea[2]};
        display::RasterTransform placed;
        placed.tx = -x0;
        placed.ty = -y0;
        stage.rasterize(target, placed);
        mEmpty = std::all_of(mPixels.begin(), mPixels.end(), [](uint32_t p) { return p == 0; });
    }
    if (mEmpty) return;
    SavedState saved;
    ensureProgram();
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // The texture's own parameters (one level, nearest) apply, not a sampler object's.
    glBindSampler(0, 0);
    if (stale) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // 0xAARRGGBB words read as BGRA bytes on a little-endian machine.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mArea[2], mArea[3], 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, mPixels.data());
    }
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(mProgram);
    glUniform1i(glGetUniformLocation(mProgram, "overlay"), 0);
    const float w = float(width), h = float(height);
    glUniform4f(glGetUniformLocation(mProgram, "area"), float(mArea[0]) / w, float(mArea[1]) / h,
                float(mArea[0] + mArea[2]) / w, float(mArea[1] + mArea[3]) / h);
    glBindVertexArray(mVertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace platform::desktop
