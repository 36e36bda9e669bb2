/*
 * Keeps 16-bit indices twice, in a GL element buffer and in a vector in memory. An upload passes
 * checkRange, writes the vector, and then send copies the changed span from it to the driver, so
 * the two match. maxIndex answers from the vector without reading back from the GPU.
 */
#include "platform/gpu/GpuIndexBuffer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "platform/Error.h"
#include "platform/gpu/ContextCore.h"
#include "platform/utils/ByteArray.h"

namespace platform::gpu {

GpuIndexBuffer::GpuIndexBuffer(std::shared_ptr<ContextCore> core, int32_t numIndices, bool dynamic)
    : mCore(std::move(core)), mIndices(size_t(numIndices), 0) {
    mCore->makeCurrent();
    glGenBuffers(1, &mName);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mName);
    // Uploading the zeroed vector gives the GPU defined contents from the start, in step with mMax
    // being 0.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(numIndices) * 2, mIndices.data(),
                 dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    mCore->check("createIndexBuffer");
    ++mCore->counts.indexBuffers;
}

GpuIndexBuffer::~GpuIndexBuffer() {
    dispose();
}

void GpuIndexBuffer::dispose() {
    if (mDisposed) return;
    mDisposed = true;
    mIndices = std::vector<uint16_t>();
    // The name is deleted and the count lowered only if the core can still be made current.
    if (mCore->makeCurrent()) {
        glDeleteBuffers(1, &mName);
        --mCore->counts.indexBuffers;
    }
}

uint16_t GpuIndexBuffer::maxIndex(int32_t first, int32_t count) const {
    if (count <= 0) return 0;
    // mMax covers the whole buffer, so it answers only a full-range query; a part has to be
    // scanned.
    if (first == 0 && count == numIndices()) return mMax;
    return *std::max_element(mIndices.begin() + first, mIndices.begin() + first + count);
}

void GpuIndexBuffer::checkRange(size_t available, int32_t startOffset, int32_t count) const {
    if (mDisposed || !mCore->alive()) throw Error("The index buffer was disposed.");
    // The sum is taken in 64 bits, since two large int32_t values could overflow and slip past the
    // limit.
    if (startOffset < 0 || count < 0 || startOffset + int64_t(count) > numIndices() ||
        available < size_t(count)) {
        throw RangeError("The indices do not fit the index buffer.");
    }
}

void GpuIndexBuffer::send(int32_t startOffset, int32_t count) {
    // The whole buffer is rescanned because an upload may overwrite the old largest index: {0, 1,
    // 9} with 2 written at position 2 drops from 9 to 2.
    mMax = mIndices.empty() ? 0 : *std::max_element(mIndices.begin(), mIndices.end());
    if (count == 0) return;
    mCore->makeCurrent();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mName);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(startOffset) * 2, GLsizeiptr(count) * 2,
                    mIndices.data() + startOffset);
    mCore->check("uploadFromVector");
}

void GpuIndexBuffer::uploadFromVector(std::span<const uint32_t> data, int32_t startOffset,
                                      int32_t count) {
    checkRange(data.size(), startOffset, count);
    // Every value is tested before the copy, so a rejected upload leaves the vector unchanged.
    for (int32_t i = 0; i < count; ++i) {
        if (data[size_t(i)] > 0xFFFF) throw RangeError("An index is above 65535.");
    }
    std::copy_n(data.begin(), count, mIndices.begin() + startOffset);
    send(startOffset, count);
}

void GpuIndexBuffer::uploadFromVector(std::span<const uint16_t> data, int32_t startOffset,
                                      int32_t count) {
    checkRange(data.size(), startOffset, count);
    std::copy_n(data.begin(), count, mIndices.begin() + startOffset);
    send(startOffset, count);
}

void GpuIndexBuffer::uploadFromByteArray(utils::ByteArray* data, int32_t byteArrayOffset,
                                         int32_t startOffset, int32_t count) {
    if (!data) throw TypeError("Parameter data must be non-null.", 2007);
    const size_t length = data->length();
    // Only whole indices count: 7 bytes from offset 2 leave 5, which hold 2. An offset outside the
    // array gives 0, so a positive count throws RangeError.
    const size_t available = byteArrayOffset < 0 || size_t(byteArrayOffset) > length
                                 ? 0
                                 : (length - size_t(byteArrayOffset)) / 2;
    checkRange(available, startOffset, count);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* p = data->data() + byteArrayOffset + 2 * i;
        mIndices[size_t(startOffset + i)] = uint16_t(p[0] | p[1] << 8);
    }
    send(startOffset, count);
}

}  // namespace platform::gpu
