#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class GpuStage;
class Sprite;
class Stage;
}  // namespace platform::display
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
namespace engine {
class FrameSkipOption;
}
namespace engine::animation {
class Juggler;
}
namespace engine::display {
class DisplayObject;
class Stage;
}  // namespace engine::display
namespace engine::events {
class TouchProcessor;
}

namespace engine::core {

class RenderSupport;
class StatsDisplay;

// The engine object: ties the native stage and its GPU surface (a GpuStage) to the engine's
// display tree. It requests a GPU context (trying a list of profiles in turn) or shares the one a
// host already made, creates the application's root once the context exists ("gpuContextCreate",
// then "rootCreated"), drives every native frame (queued touches, the stage's frame event, the
// juggler, then drawing), turns native input into touches and key events, keeps the shader
// programs of its GpuStage by name, and shows fatal GPU problems as a panel on the native overlay.
//
// The rest of the engine reaches the current one through the class-level accessors
// (`current()`, `currentContext()`, `currentJuggler()`, `currentContentScaleFactor()`).
class Engine : public events::EventDispatcher {
public:
    static constexpr const char* VERSION = "1.5.2";

    // A class reference: its name (for messages) and a maker of an instance without arguments.
    struct RootClass {
        std::string name;
        std::function<platform::Ref<platform::Object>()> create;

        template <class T>
        static RootClass of(std::string name) {
            return {std::move(name),
                    [] { return platform::Ref<platform::Object>(platform::make<T>()); }};
        }
        explicit operator bool() const { return static_cast<bool>(create); }
    };

    // viewPort: native stage pixels (null: the whole native stage); the engine keeps a copy,
    // reachable as its live `viewPort()`. gpuStage null: the native stage's first. profile: a
    // profile name, "auto", or an Array of names that is consumed from the front. A constructor
    // that throws leaves nothing registered: the engine is not current, not in `all()`, and listens
    // to nothing.
    Engine(RootClass rootClass, platform::display::Stage* stage,
           const platform::geom::Rectangle* viewPort = nullptr,
           platform::display::GpuStage* gpuStage = nullptr, std::string renderMode = "auto",
           platform::Value profile = "baselineConstrained");
    ~Engine() override;
    PLATFORM_CLASS_NAME("engine.core::Engine")

    // Stops, removes every listener and the overlay, disposes the stage, render support and
    // touch processor, and the context unless it is shared. Harmless twice.
    void dispose();
    void makeCurrent();

    // Time advances and frames are drawn.
    void start();
    // Time stops; frames are still drawn unless rendering is suspended too.
    void stop(bool suspendRendering = false);
    // One frame: the time step since the last one (at most 1 second), then advance and render.
    void nextFrame();
    // Queued touches, the stage's frame event, then the juggler. Nothing without a context.
    void advanceTime(double passedTime);
    void render();

    // Registering under a name in use disposes the old program first.
    platform::Ref<platform::gpu::GpuProgram> registerProgram(
        std::string_view name, platform::utils::ByteArray* vertexShader,
        platform::utils::ByteArray* fragmentShader);
    platform::Ref<platform::gpu::GpuProgram> registerProgramFromSource(
        std::string_view name, std::string_view vertexShader, std::string_view fragmentShader);
    void deleteProgram(std::string_view name);
    platform::gpu::GpuProgram* getProgram(std::string_view name) const;
    bool hasProgram(std::string_view name) const;

    bool isStarted() const { return mStarted; }
    animation::Juggler* juggler() const { return mJuggler.get(); }
    platform::gpu::GpuContext* context() const;
    // The data of this engine's GpuStage, shared by every engine on it and made anew when an
    // engine is created on it; nullptr when there is none. The engine's own program table is
    // kept beside it, typed.
    using ContextDataTable = std::map<std::string, platform::Value, std::less<>>;
    ContextDataTable* contextData() const;
    // A context exists and has not been lost.
    bool contextValid() const;
    // The clipped viewport's size (0 before the first viewport update).
    int32_t backBufferWidth() const;
    int32_t backBufferHeight() const;
    bool simulateMultitouch() const { return mSimulateMultitouch; }
    void setSimulateMultitouch(bool value);
    bool enableErrorChecking() const { return mEnableErrorChecking; }
    void setEnableErrorChecking(bool value);
    int32_t antiAliasing() const { return mAntiAliasing; }
    void setAntiAliasing(int32_t value);
    bool supportHighResolutions() const { return mSupportHighResolutions; }
    void setSupportHighResolutions(bool value);
    // The live rectangle, in native pixels (changes take effect at the next frame); writing
    // stores a copy.
    platform::geom::Rectangle& viewPort() { return mViewPort; }
    void setViewPort(const platform::geom::Rectangle& value);
    // Device pixels per stage point.
    double contentScaleFactor() const;
    platform::display::Sprite* nativeOverlay() const { return mNativeOverlay.get(); }
    display::Stage* stage() const { return mStage.get(); }
    platform::display::GpuStage* gpuStage() const;
    platform::display::Stage* nativeStage() const { return mNativeStage.get(); }
    display::DisplayObject* root() const { return mRoot.get(); }
    const std::string& profile() const { return mProfile; }
    bool shareContext() const { return mShareContext; }
    void setShareContext(bool value) { mShareContext = value; }
    events::TouchProcessor* touchProcessor() const { return mTouchProcessor.get(); }
    // Disposes the processor it replaces.
    void setTouchProcessor(events::TouchProcessor* value);
    // The engine stage's logical size.
    double stageWidth() const;
    double stageHeight() const;
    void setStageSize(double width, double height);
    // The statistics panel (frame rate, memory, draw calls) is on the stage. Hiding it keeps it
    // for later; showing it again keeps its placement.
    bool showStats() const;
    void setShowStats(bool value);
    // Shows the panel (topmost, untouchable), scaled and placed at a side or the centre of the
    // stage; before the context exists, once the root has been created.
    void showStatsAt(std::string hAlign = "left", std::string vAlign = "top", double scale = 1);
    StatsDisplay* statsDisplay() const { return mStatsDisplay.get(); }

    // Asked before each frame is drawn; null by default.
    platform::Ref<FrameSkipOption> frameSkipOption;

    // The current engine, or null.
    static Engine* current();
    // Every engine not yet disposed, in creation order.
    static const std::vector<Engine*>& all();
    // The current engine's context, juggler and pixels per point (null, null, 1.0 without one).
    static platform::gpu::GpuContext* currentContext();
    static animation::Juggler* currentJuggler();
    static double currentContentScaleFactor();
    // Both can change only while no engine is current (IllegalOperationError otherwise).
    static bool multitouchEnabled();
    static void setMultitouchEnabled(bool value);
    static bool handleLostContext();
    static void setHandleLostContext(bool value);

    // For tests: no current engine, no engines listed, the defaults of the class-level settings.
    static void resetForTesting();

private:
    using ProgramTable =
        std::map<std::string, platform::Ref<platform::gpu::GpuProgram>, std::less<>>;
    struct ContextRequest;

    void registerEngine(const platform::geom::Rectangle* viewPort,
                        platform::display::GpuStage* gpuStage, const std::string& renderMode,
                        const platform::Value& profile);
    void unregister();
    void requestGpuContext(const std::string& renderMode, const platform::Value& profile);
    void initialize();
    void initializeGraphicsAPI();
    void initializeRoot();
    void updateViewPort(bool forceUpdate = false);
    void configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias,
                             bool enableDepthAndStencil, bool wantsBestResolution = false);
    void updateNativeOverlay();
    void showFatalError(const std::string& message);
    void onGpuStageError(platform::events::Event* event);
    void onContextCreated(platform::events::Event* event);
    void onEnterFrame(platform::events::Event* event);
    void onKey(platform::events::Event* event);
    void onResize(platform::events::Event* event);
    void onMouseLeave(platform::events::Event* event);
    void onTouch(platform::events::Event* event);
    void dispatchResize(int32_t width, int32_t height);
    void onContextForPendingResizes();
    std::vector<const char*> touchEventTypes() const;
    ProgramTable& programs() const;
    void onRootCreatedShowStats();
    void addNativeListeners();
    void removeNativeListeners();

    platform::WeakRef<platform::display::GpuStage> mGpuStage;
    platform::Ref<display::Stage> mStage;
    RootClass mRootClass;
    platform::Ref<display::DisplayObject> mRoot;
    platform::Ref<animation::Juggler> mJuggler;
    platform::Ref<RenderSupport> mSupport;
    platform::Ref<events::TouchProcessor> mTouchProcessor;
    int32_t mAntiAliasing = 0;
    bool mSimulateMultitouch = false;
    bool mEnableErrorChecking = false;
    double mLastFrameTimestamp = 0.0;
    bool mLeftMouseDown = false;
    bool mShareContext = false;
    std::string mProfile;
    platform::Ref<platform::gpu::GpuContext> mContext;
    bool mStarted = false;
    bool mRendering = false;
    bool mSupportHighResolutions = false;
    platform::geom::Rectangle mViewPort;
    platform::geom::Rectangle mPreviousViewPort;
    std::optional<platform::geom::Rectangle> mClippedViewPort;
    platform::Ref<platform::display::Stage> mNativeStage;
    platform::Ref<platform::display::Sprite> mNativeOverlay;
    double mNativeStageContentScaleFactor = 1.0;
    bool mDisposed = false;

    std::shared_ptr<ContextRequest> mRequest;
    uint32_t mInitializeTimer = 0;
    platform::Function mTouchListener;
    platform::Function mEnterFrameListener;
    platform::Function mKeyListener;
    platform::Function mResizeListener;
    platform::Function mMouseLeaveListener;
    platform::Function mContextCreatedListener;
    platform::Function mGpuStageErrorListener;
    // Resizes that arrived before the context, delivered in order once it exists.
    std::vector<std::pair<int32_t, int32_t>> mPendingResizes;
    platform::Function mPendingResizeListener;
    platform::Ref<StatsDisplay> mStatsDisplay;
    // Where showStatsAt, asked before the context existed, places the panel.
    struct StatsPlacement {
        std::string hAlign;
        std::string vAlign;
        double scale;
    };
    StatsPlacement mPendingStats;
};

}  // namespace engine::core
