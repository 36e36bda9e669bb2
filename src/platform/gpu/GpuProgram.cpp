/*
 * Holds a context's linked code for one pair of shaders. An upload asks the context core for that
 * code by the bytes of both programs, and disposal lets go of it. The core's program count rises
 * at construction and falls at the first disposal, if the context is still alive then.
 */
#include "platform/gpu/GpuProgram.h"

#include "platform/Error.h"
#include "platform/gpu/ContextCore.h"
#include "platform/utils/ByteArray.h"

namespace platform::gpu {

GpuProgram::GpuProgram(std::shared_ptr<ContextCore> core) : mCore(std::move(core)) {
    ++mCore->counts.programs;
}

GpuProgram::~GpuProgram() {
    dispose();
}

void GpuProgram::upload(utils::ByteArray* vertexProgram, utils::ByteArray* fragmentProgram) {
    if (!vertexProgram) throw TypeError("Parameter vertexProgram must be non-null.", 2007);
    if (!fragmentProgram) throw TypeError("Parameter fragmentProgram must be non-null.", 2007);
    if (mDisposed || !mCore->alive()) throw Error("The program was disposed.");
    // Dropped first, so a lookup that throws cannot leave the old pair in use.
    mLinked.reset();
    mLinked = mCore->program(vertexProgram->bytes(), fragmentProgram->bytes());
}

void GpuProgram::dispose() {
    if (mDisposed) return;
    mDisposed = true;
    mLinked.reset();
    // The linked code stays cached in the context for the next program of the same bytes.
    if (mCore->alive()) --mCore->counts.programs;
}

}  // namespace platform::gpu
