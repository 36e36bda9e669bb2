/*
 * Follows a running engine through its frames: drawing, the mapping of native input to stage
 * coordinates, the passing of time, and its reaction to errors, resizes and a lost context. Input
 * is injected into the native stage and takes effect when the loop is run; the results are then
 * read back as pixels, as recorded juggler steps or as a log of events. Within a frame, touches
 * come first, then the frame event, the juggler and the drawing. Tests that inject input therefore
 * do so before they run the frame, and tests about time move the manual clock by hand so that no
 * frame slips in between.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/IAnimatable.h"
#include "engine/animation/Juggler.h"
#include "engine/core/RenderSupport.h"
#include "engine/core/RunningEngineFixture.h"
#include "engine/display/Quad.h"
#include "engine/events/EnterFrameEvent.h"
#include "engine/events/Event.h"
#include "engine/events/KeyboardEvent.h"
#include "engine/events/ResizeEvent.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "engine/events/TouchProcessor.h"
#include "engine/utils/RectangleUtil.h"
#include "platform/display/Sprite.h"
#include "platform/events/MouseEvent.h"

using namespace engine_test;
using engine::display::Quad;
using platform::make;
using platform::Ref;
using platform::geom::Rectangle;

namespace {

using EngineFrameTest = RunningEngineFixture;

// Stands in for an animation: it keeps the time steps, in seconds, that the juggler passes on. The
// log is optional and serves only the test that compares the order of things within a frame.
class Recorder : public platform::Object, public engine::animation::IAnimatable {
public:
    void advanceTime(double time) override {
        steps.push_back(time);
        if (log) log->push_back("juggler");
    }
    std::vector<double> steps;
    std::vector<std::string>* log = nullptr;
};

// Writes down when it is drawn.
class RenderProbe : public engine::display::DisplayObject {
public:
    // Touch is switched off so that hit tests pass over the probe, which supplies no bounds of its
    // own, and reach the quad beneath it.
    explicit RenderProbe(std::vector<std::string>& log) : mLog(log) { setTouchable(false); }
    void render(engine::core::RenderSupport&, double) override { mLog.push_back("render"); }

private:
    // A reference, not a copy: the vector has to outlive the last drawing of the probe.
    std::vector<std::string>& mLog;
};

}  // namespace

TEST_F(EngineFrameTest, AnnouncesTheContextBeforeCreatingTheRoot) {
    nativeStage = make<platform::display::Stage>(64, 32);
    engineObject = make<engine::core::Engine>(
        engine::core::Engine::RootClass::of<TestRoot>("TestRoot"), nativeStage.get());
    // Listeners added after construction still hear both events, because the context is delivered
    // only when the posted tasks run.
    std::vector<std::string> log;
    engineObject->addEventListener(engine::events::Event::GPU_CONTEXT_CREATE, [&] {
        // The root must not exist yet at this point. If the order were reversed, the log would
        // read "context after root" and the comparison below would fail.
        log.push_back(engineObject->root() ? "context after root" : "context");
    });
    engineObject->addEventListener(engine::events::Event::ROOT_CREATED,
                                   [&](engine::events::Event* e) {
                                       EXPECT_EQ(e->data().asObject(), engineObject->root());
                                       log.push_back("root");
                                   });
    auto early = quadAt(0, 0, 1, 1, 0);
    // A child added before the root exists must not end up beneath it: the root is later expected
    // at index 0, behind everything else.
    engineObject->stage()->addChild(early.get());
    EXPECT_EQ(engineObject->root(), nullptr);
    loop().runPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"context", "root"}));
    EXPECT_EQ(engineObject->stage()->getChildIndex(engineObject->root()), 0);
    // This is the profile chosen when the constructor is given none.
    EXPECT_EQ(engineObject->profile(), "baselineConstrained");
}

TEST_F(EngineFrameTest, RendersTheRootsQuadsIntoTheBackBuffer) {
    createEngine(64, 32);
    engineObject->stage()->setColor(0x102030);
    root()->addChild(quadAt(0, 0, 16, 16, 0xFF0000).get());
    // Overlaps the red quad between 8 and 16 on both axes. The point (10, 10) lies in both and
    // must be green, since later children are drawn on top; (30, 30) lies in neither and shows the
    // stage colour.
    root()->addChild(quadAt(8, 8, 16, 16, 0x00FF00).get());
    auto faded = quadAt(40, 0, 10, 10, 0xFFFFFF);
    faded->setAlpha(0.5);
    root()->addChild(faded.get());
    engineObject->start();
    loop().runFrames(1);

    EXPECT_EQ(colourAt(2, 2), 0xFF0000u);
    EXPECT_EQ(colourAt(10, 10), 0x00FF00u);
    EXPECT_EQ(colourAt(20, 20), 0x00FF00u);
    EXPECT_EQ(colourAt(30, 30), 0x102030u);
    const uint32_t blended = colourAt(45, 5);
    // Half-transparent white over 0x102030 gives (255 + 16) / 2 = 135 for red and (255 + 48) / 2 =
    // 151 for blue. The tolerance of 2 absorbs rounding in the blending.
    EXPECT_NEAR(int(blended >> 16), (0xFF + 0x10) / 2, 2);
    EXPECT_NEAR(int(blended & 0xFF), (0xFF + 0x30) / 2, 2);
}

namespace {

// Fails the first time it is drawn, as a faulty game object would.
class FailsOnce : public engine::display::DisplayObject {
public:
    // The flag is set before the throw, so the second frame gets past this object and draws the
    // rest of the tree.
    void render(engine::core::RenderSupport&, double) override {
        if (!failed) {
            failed = true;
            throw std::runtime_error("drawing failed");
        }
    }
    platform::geom::Rectangle getBounds(const DisplayObject*,
                                        platform::geom::Rectangle* result) const override {
        // Adds no area of its own: the caller's rectangle comes back unchanged, or an empty one if
        // none was passed.
        return result ? *result : Rectangle();
    }
    bool failed = false;
};

}  // namespace

TEST_F(EngineFrameTest, AFrameAfterAnErrorInsideAClippedSpriteIsWhole) {
    createEngine(64, 32);
    engineObject->stage()->setColor(0x102030);
    auto clipped = make<engine::display::Sprite>();
    const Rectangle clip(0, 0, 16, 16);
    clipped->setClipRect(&clip);
    // The clip rectangle moves with the sprite, so it covers x from 4 to 20 on the stage, while
    // the red quad reaches from 4 to 36. That is why (6, 2) is red and (25, 2), inside the quad
    // but outside the clip, shows the background.
    clipped->setX(4);
    clipped->addChild(quadAt(0, 0, 32, 32, 0xFF0000).get());
    // Comes after the red quad, so the error breaks off the frame in the middle of drawing the
    // clipped sprite.
    clipped->addChild(make<FailsOnce>().get());
    root()->addChild(clipped.get());
    root()->addChild(quadAt(40, 0, 10, 10, 0x00FF00).get());
    int errors = 0;
    loop().setErrorHandler([&](const std::exception&) { ++errors; });
    engineObject->start();
    // The first frame fails, the second must be complete. A clip left over from the broken frame
    // would hide the green quad at (45, 5) and keep the background at (45, 20) from being cleared.
    loop().runFrames(2);

    EXPECT_EQ(errors, 1);
    EXPECT_EQ(colourAt(6, 2), 0xFF0000u);
    EXPECT_EQ(colourAt(25, 2), 0x102030u);
    EXPECT_EQ(colourAt(45, 5), 0x00FF00u);
    EXPECT_EQ(colourAt(45, 20), 0x102030u);
}

TEST_F(EngineFrameTest, FitsThePortraitStageIntoEachWindowSize) {
    struct Case {
        int width, height;
        Rectangle viewPort;
    };
    const Case cases[] = {
        {640, 960, {0, 0, 640, 960}},
        {768, 1024, {42, 0, 682, 1024}},  // 640 x 960 scaled by 1024 / 960, centred
        {1080, 1920, {0, 150, 1080, 1620}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Rectangle fitted = engine::utils::RectangleUtil::fit(
            Rectangle(0, 0, 640, 960), Rectangle(0, 0, c.width, c.height));
        // Rounded down to whole pixels. For 768 x 1024 the scale is 1024 / 960, so the width is
        // 682.67 and the left margin (768 - 682.67) / 2 = 42.67, which become 682 and 42. For 1080
        // x 1920 the width decides: 1080 / 640 = 1.6875 gives a height of 1620 and a margin of
        // 150.
        const Rectangle viewPort(std::floor(fitted.x), std::floor(fitted.y),
                                 std::floor(fitted.width), std::floor(fitted.height));
        EXPECT_EQ(viewPort, c.viewPort);

        createEngine(c.width, c.height, &viewPort);
        // The stage keeps its 640 x 960 points whatever the window, so the viewport's size shows
        // up only in the scale factor.
        engineObject->setStageSize(640, 960);
        engineObject->stage()->setColor(0x0000FF);
        root()->addChild(quadAt(0, 0, 320, 480, 0xFF0000).get());
        engineObject->start();
        loop().runFrames(1);

        EXPECT_EQ(engineObject->backBufferWidth(), int(c.viewPort.width));
        EXPECT_EQ(engineObject->backBufferHeight(), int(c.viewPort.height));
        EXPECT_EQ(engineObject->gpuStage()->x(), c.viewPort.x);
        EXPECT_EQ(engineObject->gpuStage()->y(), c.viewPort.y);
        // Derived from the rounded viewport: 682 / 640 = 1.065625, slightly less than the exact
        // 1024 / 960.
        EXPECT_DOUBLE_EQ(engineObject->contentScaleFactor(), c.viewPort.width / 640);
        // The quad covers the top-left quarter of the stage, whatever the scale.
        const int w = int(c.viewPort.width);
        const int h = int(c.viewPort.height);
        // The samples sit two pixels to either side of the centre, clear of the quad's edge, where
        // rounding could decide the colour.
        EXPECT_EQ(colourAt(w / 2 - 2, h / 2 - 2), 0xFF0000u);
        EXPECT_EQ(colourAt(w / 2 + 2, h / 2 + 2), 0x0000FFu);
        EXPECT_EQ(colourAt(w - 1, h - 1), 0x0000FFu);
        EXPECT_EQ(engineObject->nativeOverlay()->x(), c.viewPort.x);
        EXPECT_DOUBLE_EQ(engineObject->nativeOverlay()->scaleX(), c.viewPort.width / 640);

        // Each case creates an engine of its own, so the previous one is disposed of before the
        // next is made.
        engineObject->dispose();
        engineObject = nullptr;
    }
}

TEST_F(EngineFrameTest, MapsNativeInputThroughTheViewPort) {
    // The viewport shows 640 x 960 points on 320 x 480 pixels and starts at x = 40, so a native
    // point maps to ((x - 40) * 2, y * 2). For example, (200, 240) becomes (320, 480) and (210,
    // 240) becomes (340, 480).
    const Rectangle viewPort(40, 0, 320, 480);
    createEngine(400, 480, &viewPort);
    engineObject->setStageSize(640, 960);
    std::vector<std::pair<double, double>> seen;
    std::vector<std::string> phases;
    engineObject->stage()->addEventListener(
        engine::events::TouchEvent::TOUCH, [&](engine::events::TouchEvent* e) {
            auto* touch = e->getTouch(engineObject->stage());
            seen.emplace_back(touch->globalX(), touch->globalY());
            phases.push_back(touch->phase());
        });
    engineObject->start();
    nativeStage->injectMouse(platform::events::MouseEvent::MOUSE_MOVE, 360, 480, false);
    loop().runFrames(1);
    // Press, move and release all fall into one frame and must still come out as separate phases.
    // After the release the mouse is still over the stage, which adds the closing "hover" as the
    // fifth event.
    nativeStage->injectMouse(platform::events::MouseEvent::MOUSE_DOWN, 200, 240, true);
    nativeStage->injectMouse(platform::events::MouseEvent::MOUSE_MOVE, 210, 240, true);
    nativeStage->injectMouse(platform::events::MouseEvent::MOUSE_UP, 210, 240, false);
    loop().runFrames(1);

    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], std::make_pair(640.0, 960.0));  // the viewport's corner is the stage's
    EXPECT_EQ(seen[1], std::make_pair(320.0, 480.0));
    EXPECT_EQ(seen[2], std::make_pair(340.0, 480.0));
    EXPECT_EQ(phases, (std::vector<std::string>{"hover", "began", "moved", "ended", "hover"}));
}

TEST_F(EngineFrameTest, DeliversTouchesThenTheFrameEventThenTheJugglerThenDraws) {
    createEngine(64, 32);
    std::vector<std::string> log;
    root()->addEventListener(engine::events::TouchEvent::TOUCH, [&] { log.push_back("touch"); });
    // Covers the whole stage so that the press at (5, 5) hits something below the root; the touch
    // then bubbles up to the root's listener. The same quad also reports the frame event.
    auto listener = quadAt(0, 0, 64, 32, 0);
    listener->addEventListener(engine::events::Event::ENTER_FRAME, [&] { log.push_back("frame"); });
    root()->addChild(listener.get());
    auto recorder = make<Recorder>();
    recorder->log = &log;
    engineObject->juggler()->add(recorder.get());
    root()->addChild(make<RenderProbe>(log).get());
    engineObject->start();

    nativeStage->injectMouse(platform::events::MouseEvent::MOUSE_DOWN, 5, 5, true);
    loop().runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"touch", "frame", "juggler", "render"}));
}

TEST_F(EngineFrameTest, CapsTheTimeStepAndMeasuresFromStart) {
    createEngine(64, 32);
    auto recorder = make<Recorder>();
    engineObject->juggler()->add(recorder.get());
    engineObject->start();

    loop().manualClock()->advance(3000);  // a stall: no frame in between
    engineObject->nextFrame();
    ASSERT_EQ(recorder->steps.size(), 1u);
    // Three seconds have passed, but a single step is capped at one, so animations do not leap
    // ahead after a stall.
    EXPECT_DOUBLE_EQ(recorder->steps[0], 1.0);

    engineObject->stop();
    loop().advance(500);  // paused: frames are drawn, time stands still
    EXPECT_EQ(recorder->steps.size(), 1u);
    // Starting again takes a new time reference. Without it the next step would include the 500 ms
    // pause and come to 0.52 instead of 0.02.
    engineObject->start();
    loop().manualClock()->advance(20);
    engineObject->nextFrame();
    ASSERT_EQ(recorder->steps.size(), 2u);
    EXPECT_NEAR(recorder->steps[1], 0.02, 1e-9);
}

TEST_F(EngineFrameTest, StoppedDrawsWithoutAdvancingAndSuspendedDoesNeither) {
    createEngine(64, 32);
    auto recorder = make<Recorder>();
    engineObject->juggler()->add(recorder.get());
    engineObject->stage()->setColor(0x00FF00);
    // Without an argument, stop() halts time only: the juggler gets no step, yet the green
    // background still reaches the back buffer.
    engineObject->stop();
    loop().runFrames(2);
    EXPECT_TRUE(recorder->steps.empty());
    EXPECT_EQ(colourAt(1, 1), 0x00FF00u);

    // With true, drawing stops as well. The colour is changed to red afterwards, so the green
    // pixel read below is left over from the last frame that was drawn.
    engineObject->stop(true);
    engineObject->stage()->setColor(0xFF0000);
    loop().runFrames(2);
    EXPECT_EQ(colourAt(1, 1), 0x00FF00u);
    EXPECT_FALSE(engineObject->isStarted());
}

TEST_F(EngineFrameTest, DropsInputWhileTimeIsStopped) {
    createEngine(64, 32);
    int keys = 0;
    int touches = 0;
    root()->addEventListener(engine::events::KeyboardEvent::KEY_DOWN, [&] { ++keys; });
    engineObject->stage()->addEventListener(engine::events::TouchEvent::TOUCH, [&] { ++touches; });
    engineObject->stop();
    nativeStage->injectKey("keyDown", 65, 97);
    nativeStage->injectMouse(platform::events::MouseEvent::MOUSE_DOWN, 5, 5, true);
    loop().runFrames(1);
    // Started again without new input. Had the key and the press been queued rather than dropped,
    // they would be delivered in the following frame.
    engineObject->start();
    loop().runFrames(1);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(touches, 0);

    // The same key once more, now with time running, which shows that the zero counts above were
    // not due to a listener that never fires.
    nativeStage->injectKey("keyDown", 65, 97);
    loop().runFrames(1);
    EXPECT_EQ(keys, 1);
}

TEST_F(EngineFrameTest, DeliversAResizeThatCameBeforeTheContextWithTheContext) {
    nativeStage = make<platform::display::Stage>(64, 32);
    engineObject =
        make<engine::core::Engine>(engine::core::Engine::RootClass::of<TestRoot>("TestRoot"),
                                   nativeStage.get(), nullptr, nullptr, "auto", "baseline");
    std::vector<std::string> log;
    engineObject->addEventListener(engine::events::Event::GPU_CONTEXT_CREATE,
                                   [&] { log.push_back("context"); });
    engineObject->stage()->addEventListener(
        engine::events::Event::RESIZE, [&](engine::events::ResizeEvent* e) {
            log.push_back(std::to_string(e->width()) + "x" + std::to_string(e->height()));
        });
    // The native stage reports a size before the context has arrived.
    nativeStage->dispatchEvent(make<platform::events::Event>(platform::events::Event::RESIZE));
    // The resize is held back while there is no context. It follows right after the context event,
    // with the native stage's size, as the log below shows.
    EXPECT_TRUE(log.empty());
    loop().runPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"context", "64x32"}));

    nativeStage->injectResize(120, 60);
    // The new size is passed on from the loop, not from within the injection, so the tasks have to
    // run before the log is read.
    loop().runPosted();
    EXPECT_EQ(log.back(), "120x60");
    EXPECT_EQ(engineObject->stage()->stageWidth(), 64);  // the engine changes no size itself
}

TEST_F(EngineFrameTest, ShowsAFatalPanelWhenTheContextIsLostUnhandled) {
    createEngine(64, 32);
    engineObject->start();
    const int overlayChildren = engineObject->nativeOverlay()->numChildren();
    engineObject->gpuStage()->simulateContextLoss();
    loop().runPosted();
    // Nothing here asks the engine to recover from the loss, so it stops itself and puts exactly
    // one panel on the overlay.
    EXPECT_FALSE(engineObject->isStarted());
    EXPECT_EQ(engineObject->nativeOverlay()->numChildren(), overlayChildren + 1);
    loop().runFrames(2);  // still rendering, without a valid context: nothing fails
}

TEST_F(EngineFrameTest, KeepsStageAndTouchSettingsPerEngine) {
    createEngine(64, 32);
    EXPECT_EQ(nativeStage->scaleMode(), platform::display::Stage::NO_SCALE);
    EXPECT_EQ(engine::core::Engine::currentJuggler(), engineObject->juggler());
    engineObject->setSimulateMultitouch(true);
    // The engine's setter must reach its touch processor, which holds the value that counts.
    EXPECT_TRUE(engineObject->touchProcessor()->simulateMultitouch());
    try {
        // A static switch that is refused as soon as an engine exists, whatever the value passed.
        engine::core::Engine::setMultitouchEnabled(true);
        ADD_FAILURE();
    } catch (const platform::IllegalOperationError& e) {
        EXPECT_EQ(e.message(), "'multitouchEnabled' must be set before Engine instance is created");
    }
}

TEST_F(EngineFrameTest, TurnsNativeTouchesIntoTouchesWithTheirIds) {
    // Has to precede createEngine(), because the setter throws once there is an engine.
    engine::core::Engine::setMultitouchEnabled(true);
    createEngine(64, 32);
    std::vector<std::string> seen;
    engineObject->stage()->addEventListener(
        engine::events::TouchEvent::TOUCH, [&](engine::events::TouchEvent* e) {
            std::string line;
            // Builds one line for each event from all the touches it carries, so the log shows
            // which touches were reported together.
            for (const auto& touch : e->touches()) {
                line += std::to_string(touch->id()) + ":" + touch->phase() + " ";
            }
            seen.push_back(line);
        });
    engineObject->start();
    nativeStage->injectTouch("touchBegin", 4, 10, 10, 0.5);
    // Both fingers go down before the frame runs and therefore share one event.
    nativeStage->injectTouch("touchBegin", 7, 40, 20);
    loop().runFrames(1);
    // Only touch 4 changes in this frame. Touch 7 has no input of its own but is still down, so it
    // is reported as "stationary" beside it.
    nativeStage->injectTouch("touchEnd", 4, 12, 10);
    loop().runFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"4:began 7:began ", "4:ended 7:stationary "}));
    // An ended touch is dropped after it has been reported, which leaves touch 7 alone.
    EXPECT_EQ(engineObject->touchProcessor()->numCurrentTouches(), 1);
}
