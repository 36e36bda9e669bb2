/*
 * Owns a GL buffer of fixed size and fills ranges of its vertices. The constructor allocates the
 * storage once; an upload must pass checkRange before write copies into that storage. Doubles go
 * through a scratch vector of floats, while floats and raw bytes are handed to GL as they are.
 */
#include "platform/gpu/GpuVertexBuffer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/Error.h"
#include "platform/gpu/ContextCore.h"
#include "platform/utils/ByteArray.h"

namespace platform::gpu {

GpuVertexBuffer::GpuVertexBuffer(std::shared_ptr<ContextCore> core, int32_t numVertices,
                                 int32_t data32PerVertex, bool dynamic)
    : mCore(std::move(core)),
      mNumVertices(numVertices),
      mData32PerVertex(data32PerVertex) {
    mCore->makeCurrent();
    glGenBuffers(1, &mName);
    glBindBuffer(GL_ARRAY_BUFFER, mName);
    // Widened before multiplying, so the byte size is not computed in 32 bits: 4 vertices of 5
    // values take 4 * 5 * 4 = 80 bytes. The null pointer reserves the storage with undefined
    // contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(numVertices) * data32PerVertex * 4, nullptr,
                 dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    mCore->check("createVertexBuffer");
    ++mCore->counts.vertexBuffers;
}

GpuVertexBuffer::~GpuVertexBuffer() {
    dispose();
}

void GpuVertexBuffer::dispose() {
    if (mDisposed) return;
    mDisposed = true;
    // Deleting the name needs its own context current; when makeCurrent says no, neither GL nor
    // the count is touched.
    if (mCore->makeCurrent()) {
        glDeleteBuffers(1, &mName);
        --mCore->counts.vertexBuffers;
    }
}

void GpuVertexBuffer::checkRange(size_t available, int32_t startVertex, int32_t numVertices) const {
    if (mDisposed || !mCore->alive()) throw Error("The vertex buffer was disposed.");
    // The sum is taken in 64 bits so that a large start and count cannot wrap round. Negative
    // counts must be ruled out before the cast to size_t. In a buffer of 4 vertices, start 2 with
    // count 3 gives 5 > 4 and throws.
    if (startVertex < 0 || numVertices < 0 || startVertex + int64_t(numVertices) > mNumVertices ||
        available < size_t(numVertices) * size_t(mData32PerVertex)) {
        throw RangeError("The vertices do not fit the vertex buffer.");
    }
}

void GpuVertexBuffer::write(const void* bytes, int32_t startVertex, int32_t numVertices) {
    if (numVertices == 0) return;
    mCore->makeCurrent();
    glBindBuffer(GL_ARRAY_BUFFER, mName);
    const GLsizeiptr stride = GLsizeiptr(mData32PerVertex) * 4;
    // Always into the storage the buffer has: re-specifying it (orphaning) makes the driver
    // allocate, and a software renderer set up again, a new store on every upload.
    glBufferSubData(GL_ARRAY_BUFFER, stride * startVertex, stride * numVertices, bytes);
    mCore->check("uploadFromVector");
}

void GpuVertexBuffer::uploadFromVector(std::span<const double> data, int32_t startVertex,
                                       int32_t numVertices) {
    checkRange(data.size(), startVertex, numVertices);
    mScratch.resize(size_t(numVertices) * size_t(mData32PerVertex));
    // checkRange has shown that data holds at least as many values as mScratch.
    for (size_t i = 0; i < mScratch.size(); ++i) mScratch[i] = float(data[i]);
    write(mScratch.data(), startVertex, numVertices);
}

void GpuVertexBuffer::uploadFromVector(std::span<const float> data, int32_t startVertex,
                                       int32_t numVertices) {
    checkRange(data.size(), startVertex, numVertices);
    write(data.data(), startVertex, numVertices);
}

void GpuVertexBuffer::uploadFromByteArray(utils::ByteArray* data, int32_t byteArrayOffset,
                                          int32_t startVertex, int32_t numVertices) {
    if (!data) throw TypeError("Parameter data must be non-null.", 2007);
    const size_t length = data->length();
    // Whole 32-bit values behind the offset: 23 bytes from offset 4 leave 19, so 4 values. An
    // offset outside the array counts as none.
    const size_t available = byteArrayOffset < 0 || size_t(byteArrayOffset) > length
                                 ? 0
                                 : (length - size_t(byteArrayOffset)) / 4;
    checkRange(available, startVertex, numVertices);
    // Zero vertices pass the check even with an offset outside the array, so no pointer is formed
    // for them.
    if (numVertices > 0) write(data->data() + byteArrayOffset, startVertex, numVertices);
}

}  // namespace platform::gpu
