#pragma once

#include <memory>

#include "platform/Object.h"

namespace platform::utils {
class ByteArray;
}

namespace platform::gpu {

class ContextCore;
struct LinkedProgram;

// A pair of shader programs (vertex and fragment byte code) on the GPU. Made by
// GpuContext::createProgram.
class GpuProgram : public Object {
public:
    ~GpuProgram() override;
    PLATFORM_CLASS_NAME("platform.gpu::GpuProgram")

    // Checks both programs, translates them and links them (a pair uploaded before in this
    // context is reused). Bad byte code throws platform::Error and leaves the program empty.
    void upload(utils::ByteArray* vertexProgram, utils::ByteArray* fragmentProgram);
    // Safe to call twice.
    void dispose();
    bool disposed() const { return mDisposed; }

    // The linked code, nullptr before a successful upload.
    LinkedProgram* linked() const { return mLinked.get(); }
    const ContextCore* core() const { return mCore.get(); }

private:
    friend class GpuContext;
    explicit GpuProgram(std::shared_ptr<ContextCore> core);

    std::shared_ptr<ContextCore> mCore;
    std::shared_ptr<LinkedProgram> mLinked;
    bool mDisposed = false;
};

}  // namespace platform::gpu
