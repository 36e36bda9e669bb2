/*
 * Runs an engine on a native stage: it obtains or shares a GPU context, builds the root display
 * object, and turns native frame, touch, key and resize events into work on its own stage. The
 * constructor checks and registers; initialize() follows from the context-created event, or from a
 * timer when the context is shared. Until then mContext is null, which is why many methods test
 * it. With an own context a frame runs from onEnterFrame() through nextFrame(), advanceTime() and
 * render(). The current engine, the engine list and the tables kept per GpuStage are shared by all
 * instances.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/FrameSkipOption.h"
#include "engine/animation/Juggler.h"
#include "engine/core/RenderSupport.h"
#include "engine/core/StatsDisplay.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "engine/events/KeyboardEvent.h"
#include "engine/events/ResizeEvent.h"
#include "engine/events/TouchPhase.h"
#include "engine/events/TouchProcessor.h"
#include "engine/utils/HAlign.h"
#include "engine/utils/RectangleUtil.h"
#include "engine/utils/SystemUtil.h"
#include "engine/utils/VAlign.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/display/GpuStage.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuProgram.h"
#include "platform/system/Capabilities.h"
#include "platform/system/FramePhases.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/Multitouch.h"
#include "platform/utils/timers.h"

namespace engine::core {

namespace {

constexpr const char* PROFILE_AUTO = "auto";
constexpr const char* PROFILE_CONSTRAINED = "baselineConstrained";
constexpr int32_t CONTEXT_NOT_AVAILABLE = 3702;
// Above the engine's own handlers (10), which are above the dependants' (0).
constexpr int REQUEST_PRIORITY = 100;
constexpr int ENGINE_PRIORITY = 10;

// Not owning. While it is set, setMultitouchEnabled() and setHandleLostContext() refuse to change
// their settings.
Engine* sCurrent = nullptr;
bool sHandleLostContext = false;

// The pointers do not own their engines: registerEngine() adds an entry and unregister() has to
// erase it before the engine is gone.
std::vector<Engine*>& allEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

// The data kept per GpuStage and shared by every engine on it; an entry goes with its GpuStage.
struct ContextData {
    platform::WeakRef<platform::display::GpuStage> gpuStage;
    // Stored without its type; programs() casts it back, so only a ProgramTable may be put here.
    std::shared_ptr<void> programs;
    std::shared_ptr<Engine::ContextDataTable> data;
};

std::vector<ContextData>& contextData() {
    static std::vector<ContextData> data;
    return data;
}

// Finds the entry for this GpuStage or appends one whose tables are still null. The reference
// points into a vector, so a later call that adds or erases entries can invalidate it; use it at
// once and do not keep it.
ContextData& contextDataFor(platform::display::GpuStage* gpuStage) {
    auto& data = contextData();
    // Entries of vanished GpuStages are swept out here, on lookup, since nothing else removes
    // them.
    std::erase_if(data, [](const ContextData& d) { return !d.gpuStage.alive(); });
    for (ContextData& d : data) {
        if (d.gpuStage.get() == gpuStage) return d;
    }
    return data.emplace_back(ContextData{gpuStage, nullptr, nullptr});
}

double platformSeconds() {
    return platform::utils::getTimer() / 1000.0;
}

// A disposed context can still be a non-null pointer, so the driver info has to be checked as
// well.
bool isLive(const platform::gpu::GpuContext* context) {
    return context && context->driverInfo() != platform::gpu::GpuContext::DISPOSED;
}

}  // namespace

// The profiles still to try and the one being tried; shared by the request's callbacks.
struct Engine::ContextRequest {
    platform::WeakRef<platform::display::GpuStage> gpuStage;
    std::string renderMode;
    // The caller's array is consumed from the front, as the caller may observe.
    platform::Ref<platform::Array> profiles;
    // The profile of the request under way. The created handler copies it to the engine's
    // mProfile; it is empty if the list had nothing left to offer.
    std::string currentProfile;
    platform::Function onCreated;
    platform::Function onError;
    // Zero means that no retry is pending.
    uint32_t retryTimer = 0;

    bool profilesLeft() const { return !profiles->elements.empty(); }

    // Takes one profile off the front of the list and requests a context with it. With "auto" the
    // first call asks for baselineExtended, the next for baseline and the last for
    // baselineConstrained. An empty list still leads to a request, with an empty profile name.
    void requestNextProfile() {
        retryTimer = 0;
        currentProfile.clear();
        if (profilesLeft()) {
            currentProfile = platform::toString(profiles->elements.front());
            profiles->elements.erase(profiles->elements.begin());
        }
        auto stage = gpuStage.lock();
        if (!stage) return;
        try {
            stage->requestGpuContext(renderMode, currentProfile);
        } catch (const platform::Error&) {
            // A refusal can come as an exception as well as an error event. While profiles remain
            // it only leads to the next attempt; on the last one it goes on to the caller, which
            // during construction is the engine's constructor.
            if (!profilesLeft()) throw;
            scheduleRetry();
        }
    }

    // The next attempt runs from the main loop instead of from inside the failing call or error
    // handler. The timer holds only a weak reference, so a request dropped in the meantime is not
    // revived.
    void scheduleRetry() {
        std::weak_ptr<ContextRequest> self = weakSelf;
        retryTimer = platform::MainLoop::current().schedule(1, 0, [self] {
            if (auto request = self.lock()) request->requestNextProfile();
        });
    }

    // Ends the request after success, final failure or unregistering. It may run more than once,
    // because the timer id is cleared after cancelling.
    void finish() {
        if (auto stage = gpuStage.lock()) {
            stage->removeEventListener(platform::events::Event::GPU_CONTEXT_CREATE, onCreated);
            stage->removeEventListener(platform::events::ErrorEvent::ERROR, onError);
        }
        if (retryTimer) platform::MainLoop::current().cancel(retryTimer);
        retryTimer = 0;
    }

    // Set by requestGpuContext() right after creation; without it scheduleRetry() would hold an
    // expired pointer and the retry would do nothing.
    std::weak_ptr<ContextRequest> weakSelf;
};

Engine::Engine(RootClass rootClass, platform::display::Stage* stage,
               const platform::geom::Rectangle* viewPort, platform::display::GpuStage* gpuStage,
               std::string renderMode, platform::Value profile)
    : mRootClass(std::move(rootClass)) {
    if (!stage) throw platform::ArgumentError("Stage must not be null");
    if (!mRootClass) throw platform::ArgumentError("Root class must not be null");
    // Without an explicit GpuStage the first one of the native stage is used.
    if (!gpuStage && !stage->gpuStages().empty()) gpuStage = stage->gpuStages().front().get();
    if (!gpuStage) throw platform::ArgumentError("The native stage has no GpuStage");
    if (!profile.isString() && !profile.as<platform::Array>()) {
        throw platform::ArgumentError("Profile must be of type 'String' or 'Array'");
    }
    // A live context already has a fixed profile, so there is nothing to negotiate: "auto" or a
    // list is refused, and a single name such as "baseline" is accepted.
    const bool sharing = isLive(gpuStage->gpuContext());
    if (sharing && (profile.as<platform::Array>() || profile.asString() == PROFILE_AUTO)) {
        throw platform::ArgumentError(
            "When sharing the gpuContext, the actual profile has to be supplied");
    }

    // Checked above are the errors of the arguments; what fails below (the platform refusing
    // the request) is undone before it leaves, so a failed engine is nowhere registered.
    const platform::WeakRef<Engine> previous(sCurrent);
    mNativeStage = stage;
    try {
        registerEngine(viewPort, gpuStage, renderMode, profile);
    } catch (...) {
        // No destructor runs for an object whose constructor throws, so the registration has to be
        // undone here.
        unregister();
        // If this engine was current, unregister() has just cleared sCurrent and the previous
        // engine is restored. Another engine that became current in the meantime keeps its place.
        if (sCurrent == this || !sCurrent) sCurrent = previous.get();
        display::DisplayObject::setCurrentStage(sCurrent ? sCurrent->stage() : nullptr);
        throw;
    }
}

void Engine::registerEngine(const platform::geom::Rectangle* viewPort,
                            platform::display::GpuStage* gpuStage, const std::string& renderMode,
                            const platform::Value& profile) {
    // Without a given rectangle the view port covers the native stage at its present size.
    mViewPort = viewPort ? *viewPort
                         : platform::geom::Rectangle(0, 0, mNativeStage->stageWidth(),
                                                     mNativeStage->stageHeight());
    utils::SystemUtil::initialize();

    allEngines().push_back(this);
    mGpuStage = gpuStage;
    mStage = platform::make<display::Stage>(static_cast<int32_t>(mViewPort.width),
                                            static_cast<int32_t>(mViewPort.height),
                                            mNativeStage->color());
    // From here on this engine is the current one, even though its context may not exist yet.
    makeCurrent();

    mNativeOverlay = platform::make<platform::display::Sprite>();
    mNativeStage->addChild(mNativeOverlay.get());
    mNativeStageContentScaleFactor = 1.0;

    mTouchProcessor = platform::make<events::TouchProcessor>(mStage.get());
    mJuggler = platform::make<animation::Juggler>();
    mLastFrameTimestamp = platformSeconds();
    mSupport = platform::make<RenderSupport>();

    ContextData& data = contextDataFor(gpuStage);
    data.programs = std::make_shared<ProgramTable>();
    data.data = std::make_shared<ContextDataTable>();

    mNativeStage->setScaleMode(platform::display::Stage::NO_SCALE);
    mNativeStage->setAlign("TL");
    addNativeListeners();

    // The function objects are kept in members because removing a listener needs the same object
    // that was added.
    mContextCreatedListener = platform::Function::weak(this, &Engine::onContextCreated);
    mGpuStageErrorListener = platform::Function::weak(this, &Engine::onGpuStageError);
    gpuStage->addEventListener(platform::events::Event::GPU_CONTEXT_CREATE, mContextCreatedListener,
                               false, ENGINE_PRIORITY, true);
    gpuStage->addEventListener(platform::events::ErrorEvent::ERROR, mGpuStageErrorListener, false,
                               ENGINE_PRIORITY, true);

    platform::gpu::GpuContext* existing = gpuStage->gpuContext();
    if (isLive(existing)) {
        // The context's own profile takes precedence; the constructor's argument is used only if
        // the context reports none.
        mProfile = existing->profile().empty() ? platform::toString(profile) : existing->profile();
        mShareContext = true;
        // Initialization waits for the main loop, so the constructor has returned before the
        // context and root events are dispatched and the caller can still add listeners for them.
        mInitializeTimer =
            platform::MainLoop::current().schedule(1, 0, [self = platform::WeakRef<Engine>(this)] {
                if (auto engine = self.lock()) {
                    // The timer has fired, so its id is cleared before initialize() runs;
                    // unregister() would otherwise try to cancel it later.
                    engine->mInitializeTimer = 0;
                    engine->initialize();
                }
            });
    } else {
        mShareContext = false;
        requestGpuContext(renderMode, profile);
    }
}

// The set of touch and mouse types is chosen once, here, from the multitouch setting of the
// moment. This is why setMultitouchEnabled() has to come before the engine.
void Engine::addNativeListeners() {
    mTouchListener = platform::Function::weak(this, &Engine::onTouch);
    mEnterFrameListener = platform::Function::weak(this, &Engine::onEnterFrame);
    mKeyListener = platform::Function::weak(this, &Engine::onKey);
    mResizeListener = platform::Function::weak(this, &Engine::onResize);
    mMouseLeaveListener = platform::Function::weak(this, &Engine::onMouseLeave);
    for (const char* type : touchEventTypes()) {
        mNativeStage->addEventListener(type, mTouchListener, false, 0, true);
    }
    mNativeStage->addEventListener(platform::events::Event::ENTER_FRAME, mEnterFrameListener, false,
                                   0, true);
    mNativeStage->addEventListener(platform::events::KeyboardEvent::KEY_DOWN, mKeyListener, false,
                                   0, true);
    mNativeStage->addEventListener(platform::events::KeyboardEvent::KEY_UP, mKeyListener, false, 0,
                                   true);
    mNativeStage->addEventListener(platform::events::Event::RESIZE, mResizeListener, false, 0,
                                   true);
    mNativeStage->addEventListener(platform::events::Event::MOUSE_LEAVE, mMouseLeaveListener, false,
                                   0, true);
}

void Engine::removeNativeListeners() {
    if (!mNativeStage) return;
    mNativeStage->removeEventListener(platform::events::Event::ENTER_FRAME, mEnterFrameListener);
    mNativeStage->removeEventListener(platform::events::KeyboardEvent::KEY_DOWN, mKeyListener);
    mNativeStage->removeEventListener(platform::events::KeyboardEvent::KEY_UP, mKeyListener);
    mNativeStage->removeEventListener(platform::events::Event::RESIZE, mResizeListener);
    mNativeStage->removeEventListener(platform::events::Event::MOUSE_LEAVE, mMouseLeaveListener);
    // Every type that may have been added: the rule may give another list now.
    for (const char* type :
         {platform::events::TouchEvent::TOUCH_BEGIN, platform::events::TouchEvent::TOUCH_MOVE,
          platform::events::TouchEvent::TOUCH_END, platform::events::MouseEvent::MOUSE_DOWN,
          platform::events::MouseEvent::MOUSE_MOVE, platform::events::MouseEvent::MOUSE_UP}) {
        mNativeStage->removeEventListener(type, mTouchListener);
    }
}

// Serves both dispose() and a constructor that failed halfway, so the members it reaches are
// tested for null first. It undoes registrations and pending work, but leaves the stage, the
// render support and the context to dispose().
void Engine::unregister() {
    removeNativeListeners();
    if (mNativeOverlay && mNativeOverlay->parent()) {
        mNativeOverlay->parent()->removeChild(mNativeOverlay.get());
    }
    if (auto gpuStage = mGpuStage.lock()) {
        gpuStage->removeEventListener(platform::events::Event::GPU_CONTEXT_CREATE,
                                      mContextCreatedListener);
        gpuStage->removeEventListener(platform::events::ErrorEvent::ERROR, mGpuStageErrorListener);
    }
    if (mPendingResizeListener) {
        removeEventListener(events::Event::GPU_CONTEXT_CREATE, mPendingResizeListener);
    }
    // Takes the request's listeners off the GpuStage and cancels its retry, so a late answer no
    // longer reaches this engine.
    if (mRequest) mRequest->finish();
    mRequest = nullptr;
    if (mInitializeTimer) platform::MainLoop::current().cancel(mInitializeTimer);
    mInitializeTimer = 0;
    if (mTouchProcessor) mTouchProcessor->dispose();
    if (sCurrent == this) {
        sCurrent = nullptr;
        display::DisplayObject::setCurrentStage(nullptr);
    }
    std::erase(allEngines(), this);
}

Engine::~Engine() {
    if (!mDisposed) dispose();
}

void Engine::dispose() {
    if (mDisposed) return;
    // Set before the teardown starts, so a nested call to dispose() returns at once and the
    // destructor does not repeat the work.
    mDisposed = true;
    stop(true);
    unregister();
    if (mStage) mStage->dispose();
    if (mStatsDisplay) mStatsDisplay->dispose();
    if (mSupport) mSupport->dispose();
    // The context goes last, after the stage and render support, and only if this engine requested
    // it; a shared one belongs to somebody else.
    if (mContext && !mShareContext) mContext->dispose(false);
}

// Both globals change together, so that display objects and the static accessors refer to the same
// engine. Entry points that run engine or user code call this first, since several engines can
// take turns.
void Engine::makeCurrent() {
    sCurrent = this;
    display::DisplayObject::setCurrentStage(mStage.get());
}

// Turns the profile argument into a list and starts the first attempt. A single name becomes a
// list of one, so its failure is final.
void Engine::requestGpuContext(const std::string& renderMode, const platform::Value& profile) {
    platform::Ref<platform::Array> profiles(profile.as<platform::Array>());
    if (!profiles) {
        const std::string name = platform::toString(profile);
        profiles = name == PROFILE_AUTO
                       ? platform::make<platform::Array>(std::vector<platform::Value>{
                             "baselineExtended", "baseline", PROFILE_CONSTRAINED})
                       : platform::make<platform::Array>(std::vector<platform::Value>{name});
    }

    mRequest = std::make_shared<ContextRequest>();
    mRequest->weakSelf = mRequest;
    mRequest->gpuStage = mGpuStage;
    mRequest->renderMode = renderMode;
    mRequest->profiles = profiles;
    const std::weak_ptr<ContextRequest> request = mRequest;
    const platform::WeakRef<Engine> self(this);
    // Runs before onContextCreated() because of its higher priority, so mProfile is already set
    // when initialize() configures the back buffer. The handlers are stored in the request itself,
    // and capturing it strongly would make a cycle that keeps it alive.
    mRequest->onCreated = [request, self](platform::events::Event*) {
        auto r = request.lock();
        if (!r) return;
        if (auto engine = self.lock()) engine->mProfile = r->currentProfile;
        r->finish();
    };
    mRequest->onError = [request](platform::events::Event* event) {
        auto r = request.lock();
        if (!r) return;
        if (r->profilesLeft()) {
            // Hides the error from handlers of lower priority, so onGpuStageError() shows a
            // message only once the last profile has failed.
            event->stopImmediatePropagation();
            r->scheduleRetry();
        } else {
            r->finish();
        }
    };
    mGpuStage.get()->addEventListener(platform::events::Event::GPU_CONTEXT_CREATE,
                                      mRequest->onCreated, false, REQUEST_PRIORITY);
    mGpuStage.get()->addEventListener(platform::events::ErrorEvent::ERROR, mRequest->onError, false,
                                      REQUEST_PRIORITY);
    mRequest->requestNextProfile();
}

// Runs for the first context and again for each one accepted by onContextCreated(). The graphics
// setup must precede the root, whose constructor may already need the context.
void Engine::initialize() {
    makeCurrent();
    initializeGraphicsAPI();
    initializeRoot();
    mTouchProcessor->setSimulateMultitouch(mSimulateMultitouch);
    // Restarts the clock, so the time spent on setup and on building the root is not passed to the
    // first frame.
    mLastFrameTimestamp = platformSeconds();
}

void Engine::initializeGraphicsAPI() {
    mContext = mGpuStage.get()->gpuContext();
    mContext->setEnableErrorChecking(mEnableErrorChecking);
    // Programs of an earlier context belong to it: they are dropped, not disposed.
    contextDataFor(mGpuStage.get()).programs = std::make_shared<ProgramTable>();
    platform::trace("[Engine] Initialization complete.");
    platform::trace("[Engine] Display Driver: " + mContext->driverInfo());
    platform::testTrace("GPU context ready");
    // Forced, because a new context has no back buffer yet even if the view port is unchanged.
    updateViewPort(true);
    dispatchEventWith(events::Event::GPU_CONTEXT_CREATE, false, mContext.get());
}

void Engine::initializeRoot() {
    // After a restored context the existing root and its display tree are kept, so ROOT_CREATED is
    // sent only once.
    if (mRoot) return;
    const platform::Ref<platform::Object> instance = mRootClass.create();
    platform::Ref<display::DisplayObject> root(
        dynamic_cast<display::DisplayObject*>(instance.get()));
    // The factory returns a plain object; null or anything that is not a DisplayObject ends here.
    if (!root) throw platform::Error("Invalid root class: [class " + mRootClass.name + "]");
    mRoot = root;
    // Index 0 puts the root beneath whatever was added to the stage earlier.
    mStage->addChildAt(mRoot.get(), 0);
    dispatchEventWith(events::Event::ROOT_CREATED, false, mRoot.get());
}

void Engine::onContextCreated(platform::events::Event* event) {
    // A context that arrives while mContext is set replaces a lost one. Unless handling of that
    // was enabled beforehand, the engine stops and keeps the event from later listeners, so they
    // do not rebuild resources for an engine that has given up.
    if (!sHandleLostContext && mContext) {
        stop();
        event->stopImmediatePropagation();
        showFatalError("Fatal error: The application lost the device context!");
        platform::trace(
            "[Engine] The device context was lost. Enable 'Engine.handleLostContext' to avoid "
            "this error.");
    } else {
        initialize();
    }
}

void Engine::onGpuStageError(platform::events::Event* event) {
    auto* error = dynamic_cast<platform::events::ErrorEvent*>(event);
    std::string message;
    if (error && error->errorID() == CONTEXT_NOT_AVAILABLE) {
        const bool desktop = platform::system::Capabilities::playerType() == "Desktop";
        message = std::string("GpuContext not available! Possible reasons: wrong ") +
                  (desktop ? "renderMode" : "wmode") + " or missing device support.";
    } else {
        message = "GpuStage error: " + (error ? error->text() : std::string());
    }
    showFatalError(message);
}

// Draws the message with a native text field, which needs no GPU context, since this is called
// exactly when there may be none.
void Engine::showFatalError(const std::string& message) {
    auto textField = platform::make<platform::text::TextField>();
    const auto format = platform::make<platform::text::TextFormat>(
        "Verdana", 12, 0xFFFFFF, std::nullopt, std::nullopt, std::nullopt,
        platform::text::TextFormat::CENTER);
    textField->setDefaultTextFormat(format.get());
    textField->setWordWrap(true);
    // Three quarters of the stage width: on a stage 320 units wide the text wraps at 240.
    textField->setWidth(mStage->stageWidth() * 0.75);
    textField->setAutoSize(platform::text::TextField::AUTO_SIZE_CENTER);
    textField->setText(message);
    textField->setX((mStage->stageWidth() - textField->width()) / 2);
    textField->setY((mStage->stageHeight() - textField->height()) / 2);
    textField->setBackground(true);
    textField->setBackgroundColor(0x440000);
    // Positions are in engine stage units, so the overlay must carry the current view port scale;
    // render() may not be running to update it.
    updateNativeOverlay();
    mNativeOverlay->addChild(textField.get());
}

void Engine::start() {
    mStarted = mRendering = true;
    // The time during which the engine stood still must not count as passed time in the next
    // frame.
    mLastFrameTimestamp = platformSeconds();
}

void Engine::stop(bool suspendRendering) {
    mStarted = false;
    // If rendering is not suspended, onEnterFrame() goes on drawing the stage without advancing
    // time.
    mRendering = !suspendRendering;
}

void Engine::onEnterFrame(platform::events::Event*) {
    // With a shared context this engine does nothing on its own here; whoever owns the frame has
    // to call nextFrame(), or advanceTime() and render().
    if (mShareContext) return;
    if (mStarted) {
        nextFrame();
    } else if (mRendering) {
        render();
    }
}

void Engine::nextFrame() {
    const double now = platformSeconds();
    double passedTime = now - mLastFrameTimestamp;
    mLastFrameTimestamp = now;
    // Limits the step after a long pause: if five seconds went by, animations advance by one
    // second.
    if (passedTime > 1.0) passedTime = 1.0;
    {
        platform::system::FramePhases::Scope timed(platform::system::FramePhases::Advance);
        advanceTime(passedTime);
    }
    render();
}

void Engine::advanceTime(double passedTime) {
    // Time stands still while the context is missing or lost. The elapsed time is not made up
    // later, as nextFrame() has already moved its timestamp.
    if (!contextValid()) return;
    makeCurrent();
    // Touches come first, so that the stage and the juggler advance with the input of this frame
    // already handled.
    mTouchProcessor->advanceTime(passedTime);
    mStage->advanceTime(passedTime);
    mJuggler->advanceTime(passedTime);
}

void Engine::render() {
    if (frameSkipOption) frameSkipOption->requestFrameSkip();
    if (!contextValid()) return;
    makeCurrent();
    updateViewPort();
    // A window shrunk to nothing (minimised) has no back buffer to draw into.
    if (!mClippedViewPort || mClippedViewPort->width < 1 || mClippedViewPort->height < 1) return;
    platform::system::FramePhases::Scope timed(platform::system::FramePhases::Draw);
    updateNativeOverlay();
    mSupport->nextFrame();

    const double stageWidth = mStage->stageWidth();
    const double stageHeight = mStage->stageHeight();
    // Native points per stage unit: a view port 800 wide showing a stage of 400 gives 2.
    const double scaleX = mViewPort.width / stageWidth;
    const double scaleY = mViewPort.height / stageHeight;
    mContext->setDepthTest(false, "always");
    mContext->setCulling("none");
    mSupport->setRenderTarget(nullptr);
    // Selects the visible part of the stage, in stage units. With scale 2, a view port at x = -100
    // and 800 wide on a native stage 600 wide is clipped to 600, so the projection starts at 50
    // and spans 300 units. A view port that starts inside the native stage needs no offset, as the
    // GpuStage itself is moved there.
    mSupport->setOrthographicProjection(mViewPort.x < 0 ? -mViewPort.x / scaleX : 0.0,
                                        mViewPort.y < 0 ? -mViewPort.y / scaleY : 0.0,
                                        mClippedViewPort->width / scaleX,
                                        mClippedViewPort->height / scaleY);
    // When sharing, the back buffer may already hold another renderer's picture, so clearing and
    // presenting are left to the context's owner.
    if (!mShareContext) RenderSupport::clear(mStage->color(), 1.0);
    mStage->render(*mSupport, 1.0);
    // Quads still gathered in the batch must be drawn before the draw count is read and the frame
    // presented.
    mSupport->finishQuadBatch();
    if (mStatsDisplay) mStatsDisplay->setDrawCount(mSupport->drawCount());
    // Ended by hand, so that the time spent in present() is not counted as drawing.
    timed.end();
    if (!mShareContext) mContext->present();
}

bool Engine::showStats() const {
    return mStatsDisplay && mStatsDisplay->parent();
}

// Turning the display off only takes it from the stage; the object is kept with its position and
// scale and is added back next time.
void Engine::setShowStats(bool value) {
    if (value == showStats()) return;
    if (!value) {
        mStatsDisplay->removeFromParent();
    } else if (mStatsDisplay) {
        mStage->addChild(mStatsDisplay.get());
    } else {
        showStatsAt();
    }
}

void Engine::showStatsAt(std::string hAlign, std::string vAlign, double scale) {
    if (!mContext) {
        // Before the context exists the wishes are stored and repeated once the root has been
        // created. A later call overwrites them, so the last one wins.
        mPendingStats = {std::move(hAlign), std::move(vAlign), scale};
        addEventListener(events::Event::ROOT_CREATED,
                         platform::Function::bind(this, &Engine::onRootCreatedShowStats));
        return;
    }
    if (!mStatsDisplay) {
        mStatsDisplay = platform::make<StatsDisplay>();
        mStatsDisplay->setTouchable(false);
        mStage->addChild(mStatsDisplay.get());
    }
    const auto stageWidth = static_cast<int32_t>(mStage->stageWidth());
    const auto stageHeight = static_cast<int32_t>(mStage->stageHeight());
    // The scale is set before the size is read, because alignment needs the scaled width and
    // height. Centring drops fractions: a display 61 wide on a stage of 320 lands at 129, not
    // 129.5.
    mStatsDisplay->setScaleX(scale);
    mStatsDisplay->setScaleY(scale);
    const double width = mStatsDisplay->width();
    const double height = mStatsDisplay->height();
    if (hAlign == utils::HAlign::LEFT)
        mStatsDisplay->setX(0);
    else if (hAlign == utils::HAlign::RIGHT)
        mStatsDisplay->setX(stageWidth - width);
    else
        mStatsDisplay->setX(std::trunc((stageWidth - width) / 2));
    if (vAlign == utils::VAlign::TOP)
        mStatsDisplay->setY(0);
    else if (vAlign == utils::VAlign::BOTTOM)
        mStatsDisplay->setY(stageHeight - height);
    else
        mStatsDisplay->setY(std::trunc((stageHeight - height) / 2));
}

void Engine::onRootCreatedShowStats() {
    // One use only: later changes go straight through showStatsAt(), as the context exists by now.
    removeEventListener(events::Event::ROOT_CREATED,
                        platform::Function::bind(this, &Engine::onRootCreatedShowStats));
    showStatsAt(mPendingStats.hAlign, mPendingStats.vAlign, mPendingStats.scale);
}

// Compares only the view port with the one last applied. Settings that leave the rectangle alone,
// such as anti-aliasing, must pass true to take effect.
void Engine::updateViewPort(bool forceUpdate) {
    if (!forceUpdate && mViewPort == mPreviousViewPort) return;
    mPreviousViewPort = mViewPort;
    mClippedViewPort = utils::RectangleUtil::intersect(
        mViewPort,
        platform::geom::Rectangle(0, 0, mNativeStage->stageWidth(), mNativeStage->stageHeight()));
    // Position and back buffer of a shared context are its owner's business; only the clipped
    // rectangle is needed for the projection.
    if (mShareContext) return;

    const auto width = static_cast<int32_t>(mClippedViewPort->width);
    const auto height = static_cast<int32_t>(mClippedViewPort->height);
    // A back buffer cannot be empty. The clipped rectangle is already stored, so render() sees the
    // same condition and skips drawing.
    if (width < 1 || height < 1) return;
    // In the constrained profile the buffer is shrunk before the GpuStage moves, so that its old
    // size is not combined with the new position and does not reach beyond the native stage.
    if (mProfile == PROFILE_CONSTRAINED) configureBackBuffer(32, 32, mAntiAliasing, false);
    if (auto gpuStage = mGpuStage.lock()) {
        gpuStage->setX(mClippedViewPort->x);
        gpuStage->setY(mClippedViewPort->y);
    }
    configureBackBuffer(width, height, mAntiAliasing, false, mSupportHighResolutions);
    mNativeStageContentScaleFactor =
        mSupportHighResolutions ? mNativeStage->contentsScaleFactor() : 1.0;
}

void Engine::configureBackBuffer(int32_t width, int32_t height, int32_t antiAlias,
                                 bool enableDepthAndStencil, bool wantsBestResolution) {
    mContext->configureBackBuffer(width, height, antiAlias, enableDepthAndStencil,
                                  wantsBestResolution);
}

// Maps engine stage units to the view port, so native objects line up with the engine's: a stage
// 400 wide in a view port of 800 gives a scale of 2.
void Engine::updateNativeOverlay() {
    mNativeOverlay->setX(mViewPort.x);
    mNativeOverlay->setY(mViewPort.y);
    mNativeOverlay->setScaleX(mViewPort.width / mStage->stageWidth());
    mNativeOverlay->setScaleY(mViewPort.height / mStage->stageHeight());
}

std::vector<const char*> Engine::touchEventTypes() const {
    std::vector<const char*> types;
    if (multitouchEnabled()) {
        types.insert(types.end(), {platform::events::TouchEvent::TOUCH_BEGIN,
                                   platform::events::TouchEvent::TOUCH_MOVE,
                                   platform::events::TouchEvent::TOUCH_END});
    }
    // Mouse events are wanted when multitouch is off, and also alongside touches on devices with a
    // cursor. Multitouch with a cursor therefore yields six types, otherwise there are three.
    if (!multitouchEnabled() || platform::ui::Mouse::supportsCursor()) {
        types.insert(types.end(), {platform::events::MouseEvent::MOUSE_DOWN,
                                   platform::events::MouseEvent::MOUSE_MOVE,
                                   platform::events::MouseEvent::MOUSE_UP});
    }
    return types;
}

// Translates a native mouse or touch event into stage coordinates and a touch phase and queues it.
// Handlers see it only when the processor advances in the next frame.
void Engine::onTouch(platform::events::Event* event) {
    if (!mStarted) return;
    double globalX = 0;
    double globalY = 0;
    // The mouse keeps the id 0 with pressure and size 1; only real touches bring their own values.
    int32_t touchID = 0;
    double pressure = 1.0;
    double width = 1.0;
    double height = 1.0;

    if (auto* mouse = dynamic_cast<platform::events::MouseEvent*>(event)) {
        globalX = mouse->stageX();
        globalY = mouse->stageY();
        // Native moves are reported alike with and without the button, so its state is remembered
        // to tell dragging from hovering.
        if (event->type() == platform::events::MouseEvent::MOUSE_DOWN) mLeftMouseDown = true;
        if (event->type() == platform::events::MouseEvent::MOUSE_UP) mLeftMouseDown = false;
    } else if (auto* touch = dynamic_cast<platform::events::TouchEvent*>(event)) {
        // Such a device reports the primary finger as the mouse too.
        if (platform::ui::Mouse::supportsCursor() && touch->isPrimaryTouchPoint()) return;
        globalX = touch->stageX();
        globalY = touch->stageY();
        touchID = touch->touchPointID();
        pressure = touch->pressure();
        width = touch->sizeX();
        height = touch->sizeY();
    } else {
        return;
    }

    const std::string& type = event->type();
    const char* phase = nullptr;
    if (type == platform::events::TouchEvent::TOUCH_BEGIN ||
        type == platform::events::MouseEvent::MOUSE_DOWN) {
        phase = events::TouchPhase::BEGAN;
    } else if (type == platform::events::TouchEvent::TOUCH_MOVE) {
        phase = events::TouchPhase::MOVED;
    } else if (type == platform::events::TouchEvent::TOUCH_END ||
               type == platform::events::MouseEvent::MOUSE_UP) {
        phase = events::TouchPhase::ENDED;
    } else if (type == platform::events::MouseEvent::MOUSE_MOVE) {
        phase = mLeftMouseDown ? events::TouchPhase::MOVED : events::TouchPhase::HOVER;
    } else {
        return;
    }

    // From native points to stage units: with a view port at x = 100, 800 wide, and a stage of
    // 400, a native x of 500 becomes 400 * 400 / 800 = 200.
    globalX = mStage->stageWidth() * (globalX - mViewPort.x) / mViewPort.width;
    globalY = mStage->stageHeight() * (globalY - mViewPort.y) / mViewPort.height;
    mTouchProcessor->enqueue(touchID, phase, globalX, globalY, pressure, width, height);
    if (type == platform::events::MouseEvent::MOUSE_UP) {
        // After the button is released the cursor is still there, so the ended touch is followed
        // by a hover at the same place.
        mTouchProcessor->enqueue(touchID, events::TouchPhase::HOVER, globalX, globalY);
    }
}

void Engine::onKey(platform::events::Event* event) {
    if (!mStarted) return;
    auto* native = dynamic_cast<platform::events::KeyboardEvent*>(event);
    if (!native) return;
    const auto keyEvent = platform::make<events::KeyboardEvent>(
        native->type(), native->charCode(), native->keyCode(), native->keyLocation(),
        native->ctrlKey(), native->altKey(), native->shiftKey());
    makeCurrent();
    mStage->broadcastEvent(keyEvent.get());
    // The broadcast has completed at this point, so a handler's veto can still be passed on to the
    // native event.
    if (keyEvent->isDefaultPrevented()) native->preventDefault();
}

void Engine::onResize(platform::events::Event* event) {
    auto* nativeStage = dynamic_cast<platform::display::Stage*>(event->target());
    if (!nativeStage) nativeStage = mNativeStage.get();
    const int32_t width = nativeStage->stageWidth();
    const int32_t height = nativeStage->stageHeight();
    if (contextValid()) {
        dispatchResize(width, height);
        return;
    }
    // Without a valid context the sizes are queued in order, and one listener is enough for all of
    // them; its being set marks that it is already registered.
    mPendingResizes.emplace_back(width, height);
    if (!mPendingResizeListener) {
        mPendingResizeListener =
            platform::Function::weak(this, &Engine::onContextForPendingResizes);
        addEventListener(events::Event::GPU_CONTEXT_CREATE, mPendingResizeListener);
    }
}

void Engine::onContextForPendingResizes() {
    removeEventListener(events::Event::GPU_CONTEXT_CREATE, mPendingResizeListener);
    mPendingResizeListener = nullptr;
    // The queue is moved out before dispatching, so a resize queued by a handler goes into a fresh
    // list and does not disturb this loop.
    const auto pending = std::move(mPendingResizes);
    mPendingResizes.clear();
    for (const auto& [width, height] : pending) dispatchResize(width, height);
}

// Only announces the new native size. Neither the view port nor the stage size changes by itself;
// a listener has to set them.
void Engine::dispatchResize(int32_t width, int32_t height) {
    makeCurrent();
    const auto resizeEvent =
        platform::make<events::ResizeEvent>(events::Event::RESIZE, width, height);
    mStage->dispatchEvent(resizeEvent.get());
}

void Engine::onMouseLeave(platform::events::Event*) {
    mTouchProcessor->enqueueMouseLeftStage();
}

// Looks the table up without creating an entry, unlike contextDataFor(), and gives null if there
// is none.
Engine::ContextDataTable* Engine::contextData() const {
    for (ContextData& d : ::engine::core::contextData()) {
        if (d.gpuStage.get() == mGpuStage.get() && d.gpuStage.alive()) return d.data.get();
    }
    return nullptr;
}

// Expects a table that registerEngine() or initializeGraphicsAPI() has put in place. A new context
// brings a new table, so the reference should not be kept across one.
Engine::ProgramTable& Engine::programs() const {
    return *std::static_pointer_cast<ProgramTable>(contextDataFor(mGpuStage.get()).programs);
}

platform::Ref<platform::gpu::GpuProgram> Engine::registerProgram(
    std::string_view name, platform::utils::ByteArray* vertexShader,
    platform::utils::ByteArray* fragmentShader) {
    // A program already registered under the name is disposed first, for every engine that shares
    // this GpuStage. This method needs an existing context.
    deleteProgram(name);
    platform::Ref<platform::gpu::GpuProgram> program = mContext->createProgram();
    program->upload(vertexShader, fragmentShader);
    programs().insert_or_assign(std::string(name), program);
    return program;
}

platform::Ref<platform::gpu::GpuProgram> Engine::registerProgramFromSource(
    std::string_view name, std::string_view vertexShader, std::string_view fragmentShader) {
    deleteProgram(name);
    platform::Ref<platform::gpu::GpuProgram> program =
        RenderSupport::assembleShader(vertexShader, fragmentShader);
    programs().insert_or_assign(std::string(name), program);
    return program;
}

void Engine::deleteProgram(std::string_view name) {
    ProgramTable& table = programs();
    auto it = table.find(name);
    if (it == table.end()) return;
    // The table owns the names, but others may still hold the program; after this it is disposed
    // for them as well.
    if (it->second) it->second->dispose();
    table.erase(it);
}

// Gives null for an unknown name. The table keeps its own reference, so the pointer is good only
// while the program stays registered.
platform::gpu::GpuProgram* Engine::getProgram(std::string_view name) const {
    const ProgramTable& table = programs();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

bool Engine::hasProgram(std::string_view name) const {
    return programs().count(name) > 0;
}

platform::gpu::GpuContext* Engine::context() const {
    return mContext.get();
}

bool Engine::contextValid() const {
    return isLive(mContext.get());
}

platform::display::GpuStage* Engine::gpuStage() const {
    return mGpuStage.get();
}

// Zero until the view port has first been applied. The size is in native points with fractions
// dropped, so 640.9 gives 640, and it does not include the high resolution factor.
int32_t Engine::backBufferWidth() const {
    return mClippedViewPort ? static_cast<int32_t>(mClippedViewPort->width) : 0;
}

int32_t Engine::backBufferHeight() const {
    return mClippedViewPort ? static_cast<int32_t>(mClippedViewPort->height) : 0;
}

void Engine::setSimulateMultitouch(bool value) {
    mSimulateMultitouch = value;
    // Before the context exists the value is only stored, and initialize() passes it on.
    if (mContext) mTouchProcessor->setSimulateMultitouch(value);
}

void Engine::setEnableErrorChecking(bool value) {
    mEnableErrorChecking = value;
    if (mContext) mContext->setEnableErrorChecking(value);
}

void Engine::setAntiAliasing(int32_t value) {
    if (value == mAntiAliasing) return;
    mAntiAliasing = value;
    // Without a valid context nothing needs doing: initializeGraphicsAPI() forces an update that
    // picks up the stored value.
    if (contextValid()) updateViewPort(true);
}

void Engine::setSupportHighResolutions(bool value) {
    if (value == mSupportHighResolutions) return;
    mSupportHighResolutions = value;
    if (contextValid()) updateViewPort(true);
}

void Engine::setViewPort(const platform::geom::Rectangle& value) {
    // Only stored here; the next render() notices the difference and reconfigures the back buffer,
    // so several changes within a frame cost one update.
    mViewPort = value;
}

double Engine::contentScaleFactor() const {
    // Back buffer pixels per stage unit: a view port 800 wide, a stage of 400 and a native factor
    // of 2 give 4.
    return mViewPort.width * mNativeStageContentScaleFactor / mStage->stageWidth();
}

void Engine::setTouchProcessor(events::TouchProcessor* value) {
    // Setting the same processor again must not dispose it while it stays in use.
    if (value == mTouchProcessor.get()) return;
    if (mTouchProcessor) mTouchProcessor->dispose();
    mTouchProcessor = value;
}

double Engine::stageWidth() const {
    return mStage->stageWidth();
}

double Engine::stageHeight() const {
    return mStage->stageHeight();
}

void Engine::setStageSize(double width, double height) {
    // Fractions are dropped, so 320.7 becomes 320. The view port stays as it is, which changes the
    // scale between the two.
    mStage->setStageWidth(static_cast<int32_t>(width));
    mStage->setStageHeight(static_cast<int32_t>(height));
}

// May be null, before the first engine and after the current one has been disposed; the static
// accessors below allow for that.
Engine* Engine::current() {
    return sCurrent;
}

const std::vector<Engine*>& Engine::all() {
    return allEngines();
}

platform::gpu::GpuContext* Engine::currentContext() {
    return sCurrent ? sCurrent->context() : nullptr;
}

animation::Juggler* Engine::currentJuggler() {
    return sCurrent ? sCurrent->juggler() : nullptr;
}

double Engine::currentContentScaleFactor() {
    return sCurrent ? sCurrent->contentScaleFactor() : 1.0;
}

bool Engine::multitouchEnabled() {
    return platform::ui::Multitouch::inputMode() == platform::ui::Multitouch::TOUCH_POINT;
}

void Engine::setMultitouchEnabled(bool value) {
    if (sCurrent) {
        throw platform::IllegalOperationError(
            "'multitouchEnabled' must be set before Engine instance is created");
    }
    platform::ui::Multitouch::setInputMode(value ? platform::ui::Multitouch::TOUCH_POINT
                                                 : platform::ui::Multitouch::NONE);
}

bool Engine::handleLostContext() {
    return sHandleLostContext;
}

void Engine::setHandleLostContext(bool value) {
    // A guard against changing the rule while an engine is running; it tests the current engine,
    // not the list of all engines.
    if (sCurrent) {
        throw platform::IllegalOperationError(
            "'handleLostContext' must be set before Engine instance is created");
    }
    sHandleLostContext = value;
}

// Clears the shared state without disposing any engine; tests have to release their instances
// themselves. The multitouch mode and the tables per GpuStage are left as they are.
void Engine::resetForTesting() {
    sCurrent = nullptr;
    display::DisplayObject::setCurrentStage(nullptr);
    sHandleLostContext = false;
    allEngines().clear();
}

}  // namespace engine::core
