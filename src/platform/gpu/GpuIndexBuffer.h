#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Object.h"

namespace platform::utils {
class ByteArray;
}

namespace platform::gpu {

class ContextCore;

// 16-bit vertex indices on the GPU. Made by GpuContext::createIndexBuffer. A copy stays in
// memory so that a draw can be checked against the vertex buffers before it reaches the driver.
class GpuIndexBuffer : public Object {
public:
    static constexpr int32_t MAX_INDICES = 524287;

    ~GpuIndexBuffer() override;
    PLATFORM_CLASS_NAME("platform.gpu::GpuIndexBuffer")

    // Writes count indices from the start of data at startOffset. RangeError when they do not
    // fit the buffer, data is too short, or an index is above 65535.
    void uploadFromVector(std::span<const uint32_t> data, int32_t startOffset, int32_t count);
    void uploadFromVector(std::span<const uint16_t> data, int32_t startOffset, int32_t count);
    // The same from little-endian 16-bit values at byteArrayOffset.
    void uploadFromByteArray(utils::ByteArray* data, int32_t byteArrayOffset, int32_t startOffset,
                             int32_t count);
    // Safe to call twice.
    void dispose();
    bool disposed() const { return mDisposed; }

    int32_t numIndices() const { return int32_t(mIndices.size()); }
    // The largest index among count indices from first.
    uint16_t maxIndex(int32_t first, int32_t count) const;
    uint32_t glName() const { return mName; }
    const ContextCore* core() const { return mCore.get(); }

private:
    friend class GpuContext;
    GpuIndexBuffer(std::shared_ptr<ContextCore> core, int32_t numIndices, bool dynamic);
    void checkRange(size_t available, int32_t startOffset, int32_t count) const;
    void send(int32_t startOffset, int32_t count);

    std::shared_ptr<ContextCore> mCore;
    uint32_t mName = 0;
    bool mDisposed = false;
    std::vector<uint16_t> mIndices;
    uint16_t mMax = 0;  // over the whole buffer
};

}  // namespace platform::gpu
