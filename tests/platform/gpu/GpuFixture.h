#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix3D.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuIndexBuffer.h"
#include "platform/gpu/GpuProgram.h"
#include "platform/gpu/GpuVertexBuffer.h"
#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/gpu/ShaderBytes.h"

namespace gpu_test {

using platform::Ref;

// A headless context with an 8 x 8 back buffer, the quad-batch programs written as byte code,
// and helpers that draw one quad and read pixels back.
class GpuFixture : public ::testing::Test {
protected:
    static constexpr int W = 8;
    static constexpr int H = 8;

    void SetUp() override {
        context = platform::make<platform::gpu::GpuContext>(
            platform::gpu::HeadlessGpuDevice::create(), "baseline");
        context->configureBackBuffer(W, H, 0, false);
        pixelProjection(W, H);
        setAlpha(1.0);
    }
    void TearDown() override { context->dispose(false); }

    Ref<platform::gpu::GpuProgram> program(const Shader& vertex, const Shader& fragment) {
        auto p = context->createProgram();
        p->upload(vertex.bytes(), fragment.bytes());
        return p;
    }
    // m44 op, va0, vc1 / mul v0, va1, vc0 and mov oc, v0
    Ref<platform::gpu::GpuProgram> colourProgram() {
        return program(
            Shader::vertex().add(op::M44, out(), va(0), vc(1)).add(op::MUL, toV(0), va(1), vc(0)),
            Shader::fragment().add(op::MOV, out(), v(0)));
    }
    // m44 op, va0, vc1 / mov v1, va2 and tex oc, v1, fs0 <flags>
    Ref<platform::gpu::GpuProgram> textureProgram(uint32_t flags = SAMPLE_NEAREST) {
        return program(
            Shader::vertex().add(op::M44, out(), va(0), vc(1)).add(op::MOV, toV(1), va(2)),
            Shader::fragment().tex(out(), v(1), 0, flags));
    }

    // vc1..vc4: pixel coordinates of a w x h target to clip space (y up), given transposed.
    void pixelProjection(int w, int h) {
        platform::geom::Matrix3D m;
        m.rawData = {2.0 / w, 0, 0, 0, 0, -2.0 / h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
        context->setProgramConstantsFromMatrix("vertex", 1, m, true);
    }
    void setAlpha(double a) {
        const std::vector<double> alpha{a, a, a, a};
        context->setProgramConstantsFromVector("vertex", 0, alpha);
    }

    // One quad from (x0, y0) to (x1, y1) in pixels with texture coordinates 0..1, drawn with the
    // program that is set: position at va0, colour at va1, texture coordinates at va2.
    void drawQuad(double x0, double y0, double x1, double y1,
                  std::array<double, 4> rgba = {1, 1, 1, 1}) {
        const auto& [r, g, b, a] = rgba;
        const std::vector<double> vertices{x0, y0, r, g, b, a, 0, 0, x1, y0, r, g, b, a, 1, 0,
                                           x0, y1, r, g, b, a, 0, 1, x1, y1, r, g, b, a, 1, 1};
        vertexBuffer = context->createVertexBuffer(4, 8);
        vertexBuffer->uploadFromVector(vertices, 0, 4);
        indexBuffer = context->createIndexBuffer(6);
        indexBuffer->uploadFromVector(std::vector<uint32_t>{0, 1, 2, 1, 3, 2}, 0, 6);
        context->setVertexBufferAt(0, vertexBuffer, 0, "float2");
        context->setVertexBufferAt(1, vertexBuffer, 2, "float4");
        context->setVertexBufferAt(2, vertexBuffer, 6, "float2");
        context->drawTriangles(indexBuffer);
    }

    // The back buffer's pixel as premultiplied bytes r, g, b, a.
    std::array<int, 4> pixel(int x, int y) {
        auto opaque = platform::make<platform::display::BitmapData>(W, H, false);
        auto straight = platform::make<platform::display::BitmapData>(W, H, true);
        context->drawToBitmapData(opaque);
        context->drawToBitmapData(straight);
        const uint32_t p = opaque->getPixel32(x, y);
        return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF),
                int(straight->getPixel32(x, y) >> 24)};
    }
    // Opaque colour 0xRRGGBB of every pixel, row by row from the top.
    std::vector<uint32_t> colours() {
        auto opaque = platform::make<platform::display::BitmapData>(W, H, false);
        context->drawToBitmapData(opaque);
        std::vector<uint32_t> out = opaque->getVector(opaque->rect());
        for (uint32_t& p : out) p &= 0xFFFFFF;
        return out;
    }

    Ref<platform::gpu::GpuContext> context;
    Ref<platform::gpu::GpuVertexBuffer> vertexBuffer;
    Ref<platform::gpu::GpuIndexBuffer> indexBuffer;
};

}  // namespace gpu_test
