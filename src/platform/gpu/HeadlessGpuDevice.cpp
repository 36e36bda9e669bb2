#include "platform/gpu/HeadlessGpuDevice.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "platform/Error.h"

namespace platform::gpu {

namespace {

[[noreturn]] void fail(const char* what) {
    char code[32];
    std::snprintf(code, sizeof code, " (EGL error 0x%04X)", unsigned(eglGetError()));
    throw Error(std::string("GPU context not available: ") + what + code);
}

// One display for the process: initialising the driver is slow, and it stays loaded anyway.
EGLDisplay display() {
    static EGLDisplay sDisplay = [] {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return EGL_NO_DISPLAY;
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) return EGL_NO_DISPLAY;
        return d;
    }();
    return sDisplay;
}

}  // namespace

HeadlessGpuDevice::HeadlessGpuDevice() {
    EGLDisplay d = display();
    if (d == EGL_NO_DISPLAY) fail("no surfaceless EGL display");
    if (!eglBindAPI(EGL_OPENGL_API)) fail("no OpenGL API");
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    mContext = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (mContext == EGL_NO_CONTEXT) fail("no OpenGL 3.3 core context");
    makeCurrent();
}

HeadlessGpuDevice::~HeadlessGpuDevice() {
    EGLDisplay d = display();
    if (eglGetCurrentContext() == mContext) {
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(d, mContext);
}

void HeadlessGpuDevice::present(uint32_t, int32_t, int32_t) {
    // With a flush alone the software renderer's threads fall behind and frames queue up (about
    // 1 MiB each, 70 MiB on the home page); waiting keeps one frame in flight.
    glFinish();
}

void HeadlessGpuDevice::makeCurrent() {
    if (eglGetCurrentContext() == mContext) return;
    if (!eglMakeCurrent(display(), EGL_NO_SURFACE, EGL_NO_SURFACE, mContext)) {
        fail("cannot make the context current");
    }
}

}  // namespace platform::gpu
