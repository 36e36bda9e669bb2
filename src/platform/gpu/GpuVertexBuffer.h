#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace platform::utils {
class ByteArray;
}

namespace platform::gpu {

class ContextCore;

// Vertices on the GPU, each data32PerVertex 32-bit values. Made by
// GpuContext::createVertexBuffer.
class GpuVertexBuffer : public Object {
public:
    static constexpr int32_t MAX_VERTICES = 65535;
    static constexpr int32_t MAX_DATA_PER_VERTEX = 64;

    ~GpuVertexBuffer() override;
    PLATFORM_CLASS_NAME("platform.gpu::GpuVertexBuffer")

    // Writes numVertices vertices from the start of data (as 32-bit floats) at startVertex.
    // RangeError when the vertices do not fit the buffer or data is too short.
    void uploadFromVector(std::span<const double> data, int32_t startVertex, int32_t numVertices);
    void uploadFromVector(std::span<const float> data, int32_t startVertex, int32_t numVertices);
    // The same from raw little-endian bytes at byteArrayOffset.
    void uploadFromByteArray(utils::ByteArray* data, int32_t byteArrayOffset, int32_t startVertex,
                             int32_t numVertices);
    // Safe to call twice.
    void dispose();
    bool disposed() const { return mDisposed; }

    int32_t numVertices() const { return mNumVertices; }
    int32_t data32PerVertex() const { return mData32PerVertex; }
    uint32_t glName() const { return mName; }
    const ContextCore* core() const { return mCore.get(); }

private:
    friend class GpuContext;
    GpuVertexBuffer(std::shared_ptr<ContextCore> core, int32_t numVertices, int32_t data32PerVertex,
                    bool dynamic);
    void checkRange(size_t available, int32_t startVertex, int32_t numVertices) const;
    void write(const void* bytes, int32_t startVertex, int32_t numVertices);

    std::shared_ptr<ContextCore> mCore;
    uint32_t mName = 0;
    int32_t mNumVertices;
    int32_t mData32PerVertex;
    bool mDisposed = false;
    std::vector<float> mScratch;
};

}  // namespace platform::gpu
