#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "platform/Object.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class GpuStage;
}
namespace platform::gpu {
class GpuContext;
class GpuProgram;
}  // namespace platform::gpu
namespace platform::utils {
class ByteArray;
}
namespace platform::events {
class Event;
}

namespace engine::core {

// The engine object: ties a GpuStage and its GPU context to the engine, keeps the shader
// programs of that context by name, and tells the rest of the engine which context, content
// scale factor and program registry are current.
//
// So far it shares a context that its GpuStage already holds (the host presents the picture);
// the frame loop, the display tree's stage, input, the context request and the fatal panel
// come with the rest of the engine object. Until the stage exists, the stage size in points is
// kept here (the viewport's size unless set).
class Engine : public events::EventDispatcher {
public:
    static constexpr const char* VERSION = "1.5.2";

    // Becomes the current engine. ArgumentError when the GpuStage is null or holds no live
    // context yet. A viewPort of nullptr covers the whole back buffer of the context.
    Engine(platform::display::GpuStage* gpuStage, const platform::geom::Rectangle* viewPort,
           std::string profile);
    ~Engine() override;
    PLATFORM_CLASS_NAME("engine.core::Engine")

    // No longer current, listeners gone; the shared context stays alive.
    void dispose();
    void makeCurrent();

    // The current engine, or null.
    static Engine* current();
    static const std::vector<Engine*>& all();
    // The current engine's context, or null.
    static platform::gpu::GpuContext* currentContext();
    // The current engine's pixels per point; 1.0 without one.
    static double currentContentScaleFactor();
    // Whether a lost context is re-created and the textures restore themselves. It can change
    // only while no engine is current (IllegalOperationError otherwise).
    static bool handleLostContext();
    static void setHandleLostContext(bool value);

    platform::gpu::GpuContext* context() const;
    // A context exists and has not been lost.
    bool contextValid() const;
    platform::display::GpuStage* gpuStage() const;
    const std::string& profile() const { return mProfile; }
    bool shareContext() const { return mShareContext; }
    // The live rectangle, in native pixels; writing stores a copy.
    platform::geom::Rectangle& viewPort() { return mViewPort; }
    void setViewPort(const platform::geom::Rectangle& value) { mViewPort = value; }
    int32_t backBufferWidth() const;
    int32_t backBufferHeight() const;
    // Viewport width over stage width.
    double contentScaleFactor() const;
    double stageWidth() const { return mStageWidth; }
    double stageHeight() const { return mStageHeight; }
    void setStageSize(double width, double height);

    // The program registry of this engine's GpuStage, emptied whenever a context is set up.
    // Registering under a name in use disposes the old program first.
    platform::Ref<platform::gpu::GpuProgram> registerProgram(
        std::string_view name, platform::utils::ByteArray* vertexShader,
        platform::utils::ByteArray* fragmentShader);
    platform::Ref<platform::gpu::GpuProgram> registerProgramFromSource(
        std::string_view name, std::string_view vertexShader, std::string_view fragmentShader);
    void deleteProgram(std::string_view name);
    platform::gpu::GpuProgram* getProgram(std::string_view name) const;
    bool hasProgram(std::string_view name) const;

    // For tests: no current engine, the default of handleLostContext.
    static void resetForTesting();

private:
    using ProgramTable =
        std::map<std::string, platform::Ref<platform::gpu::GpuProgram>, std::less<>>;

    void initializeGraphicsAPI();
    void onContextCreated(platform::events::Event* event);
    ProgramTable& programs() const;

    platform::WeakRef<platform::display::GpuStage> mGpuStage;
    platform::Ref<platform::gpu::GpuContext> mContext;
    std::string mProfile;
    bool mShareContext = true;
    platform::geom::Rectangle mViewPort;
    double mStageWidth = 0.0;
    double mStageHeight = 0.0;
    // Shared with every engine on the same GpuStage.
    std::shared_ptr<ProgramTable> mPrograms;
    platform::Function mContextListener;
};

}  // namespace engine::core
