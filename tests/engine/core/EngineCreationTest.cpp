/*
 * Checks how an engine comes into being and goes away: which arguments its constructor refuses,
 * how it settles on a GPU profile, when it creates its root, and what disposal gives back. The
 * tests drive a hand-run loop, because much of the outcome arrives through posted tasks and timers
 * after the constructor has returned; an assertion placed before the loop has run sees an engine
 * without a context. Engine::current() and Engine::all() are static state shared between engines,
 * so several tests compare them before and after a failure or a disposal.
 */
#include <gtest/gtest.h>

#include "engine/core/RunningEngineFixture.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchProcessor.h"
#include "platform/Array.h"
#include "platform/display/Sprite.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"

using namespace engine_test;
using engine::core::Engine;
using platform::make;
using platform::Ref;

namespace {

using EngineCreationTest = RunningEngineFixture;

// Can be constructed like a root but does not derive from the display classes, so it gets past the
// constructor and is refused only when the root is made.
class NotADisplayObject : public platform::Object {};

Engine::RootClass rootClass() {
    return Engine::RootClass::of<TestRoot>("TestRoot");
}

}  // namespace

TEST_F(EngineCreationTest, RefusesMissingArgumentsStageFirst) {
    nativeStage = make<platform::display::Stage>(64, 32);
    try {
        // Both arguments are missing here, so the message reveals which check runs first. The
        // second call supplies a stage and leaves only the root class to complain about.
        make<Engine>(Engine::RootClass{}, nullptr);
        ADD_FAILURE();
    } catch (const platform::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Stage must not be null");
    }
    try {
        make<Engine>(Engine::RootClass{}, nativeStage.get());
        ADD_FAILURE();
    } catch (const platform::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Root class must not be null");
    }
}

// A constructor that fails leaves no trace: not current, not listed, listening to nothing.
TEST_F(EngineCreationTest, AFailedConstructionLeavesNothingRegistered) {
    createEngine(64, 32);
    // A healthy engine exists beforehand, so the test can tell "current is put back to the
    // previous engine" from "current is merely cleared".
    Engine* first = engineObject.get();
    const int overlayChildren = nativeStage->numChildren();
    struct Case {
        const char* what;
        platform::Value profile;
        // Null means that any ArgumentError will do, because the wording is then the platform's
        // and not the engine's.
        const char* message;
    };
    const Case cases[] = {
        {"profile of another type", platform::Value(3.0),
         "Profile must be of type 'String' or 'Array'"},
        {"refused by the platform", platform::Value("noSuchProfile"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The temporary GpuStage lives until the end of this whole expression, so the raw
            // pointer stays valid for as long as the constructor runs.
            make<Engine>(rootClass(), nativeStage.get(), nullptr,
                         make<platform::display::GpuStage>().get(), "auto", c.profile);
            ADD_FAILURE() << "no error";
        } catch (const platform::ArgumentError& e) {
            if (c.message) {
                EXPECT_EQ(e.message(), c.message);
            }
        }
        EXPECT_EQ(Engine::current(), first);
        EXPECT_EQ(Engine::all(), std::vector<Engine*>{first});
        // A live engine keeps one overlay child on the native stage. An overlay left behind by a
        // failed engine would raise this count by one.
        EXPECT_EQ(nativeStage->numChildren(), overlayChildren);
    }

    // The failed engines' listeners are gone: input reaches the surviving engine only, once.
    int touches = 0;
    engineObject->stage()->addEventListener(engine::events::TouchEvent::TOUCH, [&] { ++touches; });
    engineObject->start();
    nativeStage->injectMouse(platform::events::MouseEvent::MOUSE_DOWN, 5, 5, true);
    // Touches are handed out as part of a frame, so the counter stays at 0 until this one has run.
    loop().runFrames(1);
    EXPECT_EQ(touches, 1);
}

TEST_F(EngineCreationTest, SharingAContextNeedsTheActualProfile) {
    auto gpuStage = make<platform::display::GpuStage>();
    // The context is requested before any engine exists and arrives when the posted tasks run. A
    // GpuStage that already has a context is what makes the engine share it.
    gpuStage->requestGpuContext("auto", "baseline");
    loop().runPosted();
    nativeStage = make<platform::display::Stage>(64, 32);
    // Neither "auto" nor a list says which profile the existing context really has, even when the
    // list holds just the right name. The plain string "baseline" below is accepted.
    for (platform::Value profile : {platform::Value("auto"), platform::arrayValue({"baseline"})}) {
        try {
            make<Engine>(rootClass(), nativeStage.get(), nullptr, gpuStage.get(), "auto", profile);
            ADD_FAILURE();
        } catch (const platform::ArgumentError& e) {
            EXPECT_EQ(e.message(),
                      "When sharing the gpuContext, the actual profile has to be supplied");
        }
        EXPECT_EQ(Engine::current(), nullptr);
        EXPECT_TRUE(Engine::all().empty());
    }
    engineObject =
        make<Engine>(rootClass(), nativeStage.get(), nullptr, gpuStage.get(), "auto", "baseline");
    EXPECT_TRUE(engineObject->shareContext());
    EXPECT_EQ(engineObject->context(), nullptr);  // taken up on a timer, not in the constructor
    loop().advance(1);
    EXPECT_EQ(engineObject->context(), gpuStage->gpuContext());
    engineObject->dispose();
    // An engine that shares a context leaves it alive on disposal, unlike one that made its own,
    // so the test has to dispose of it on the next line.
    EXPECT_NE(gpuStage->gpuContext()->driverInfo(), "Disposed");
    gpuStage->gpuContext()->dispose(false);
}

TEST_F(EngineCreationTest, TriesTheProfilesOfAListInTurn) {
    auto profiles = platform::arrayValue({"noSuchProfile", "baseline", "baselineExtended"});
    nativeStage = make<platform::display::Stage>(64, 32);
    engineObject = make<Engine>(rootClass(), nativeStage.get(), nullptr, nullptr, "auto", profiles);
    // The constructor takes entries out of the caller's own array: "noSuchProfile" goes at once,
    // leaving 2. Once it is refused, "baseline" is taken and accepted, leaving 1, and
    // "baselineExtended" is not tried.
    EXPECT_EQ(platform::arrayElements(profiles).size(), 2u);  // consumed from the front
    loop().advance(2);
    EXPECT_TRUE(engineObject->contextValid());
    EXPECT_EQ(engineObject->profile(), "baseline");
    EXPECT_EQ(platform::arrayElements(profiles).size(), 1u);

    engineObject->dispose();
    createEngine(64, 32, nullptr, "auto");
    // With "auto" the engine ends up on the very profile that the list above never got to.
    EXPECT_EQ(engineObject->profile(), "baselineExtended");
}

TEST_F(EngineCreationTest, RefusesARootClassThatMakesNoDisplayObject) {
    nativeStage = make<platform::display::Stage>(64, 32);
    engineObject = make<Engine>(Engine::RootClass::of<NotADisplayObject>("NotADisplayObject"),
                                nativeStage.get(), nullptr, nullptr, "auto", "baseline");
    std::string escaped;
    // The root is created from a posted task once the context is there, so the error comes out of
    // the loop, and a try block around the constructor would not see it.
    loop().setErrorHandler([&](const std::exception& e) { escaped = e.what(); });
    loop().runPosted();
    EXPECT_EQ(escaped, "Invalid root class: [class NotADisplayObject]");
    EXPECT_TRUE(engineObject->contextValid());
}

TEST_F(EngineCreationTest, DisposingReleasesTheEngine) {
    createEngine(64, 32);
    const int overlayChildren = nativeStage->numChildren();
    Ref<engine::display::Stage> stage(engineObject->stage());
    // Held by a Ref of its own, so the context can still be questioned after the engine has been
    // disposed of.
    Ref<platform::gpu::GpuContext> context(engineObject->context());
    engineObject->start();
    engineObject->dispose();
    EXPECT_EQ(Engine::current(), nullptr);
    EXPECT_TRUE(Engine::all().empty());
    EXPECT_EQ(Engine::currentContext(), nullptr);
    // With no current engine the static getter falls back to a factor of 1.
    EXPECT_EQ(Engine::currentContentScaleFactor(), 1.0);
    EXPECT_EQ(nativeStage->numChildren(), overlayChildren - 1);
    EXPECT_EQ(context->driverInfo(), "Disposed");
    EXPECT_FALSE(engineObject->isStarted());
    // Frames after disposal and a second dispose() must both pass without an error.
    loop().runFrames(2);
    engineObject->dispose();
}

TEST_F(EngineCreationTest, ReportsAGpuStageErrorOnTheNativeOverlay) {
    createEngine(64, 32);
    auto* overlay = engineObject->nativeOverlay();
    // The child indices used below rely on an empty overlay, hence an assertion that ends the
    // test.
    ASSERT_EQ(overlay->numChildren(), 0);
    engineObject->gpuStage()->dispatchEvent(
        make<platform::events::ErrorEvent>("error", false, false, "", 3702).get());
    ASSERT_EQ(overlay->numChildren(), 1);
    auto* panel = dynamic_cast<platform::text::TextField*>(overlay->getChildAt(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(),
              "GpuContext not available! Possible reasons: wrong renderMode or missing device "
              "support.");
    engineObject->gpuStage()->dispatchEvent(
        make<platform::events::ErrorEvent>("error", false, false, "boom", 1).get());
    // A second error adds a panel at index 1 and leaves the first in place. Here the panel quotes
    // the event's own text, whereas error 3702 above got a fixed explanation.
    EXPECT_EQ(dynamic_cast<platform::text::TextField*>(overlay->getChildAt(1))->text(),
              "GpuStage error: boom");
}

TEST_F(EngineCreationTest, ARefusedProfileIsRetriedWithoutReachingTheEngine) {
    nativeStage = make<platform::display::Stage>(64, 32);
    // The loop has not run yet, so the error below reaches an engine that is still waiting for its
    // context and has other profiles to try.
    engineObject = make<Engine>(rootClass(), nativeStage.get(), nullptr, nullptr, "auto", "auto");
    // The platform refuses the first profile with an error event.
    engineObject->gpuStage()->dispatchEvent(
        make<platform::events::ErrorEvent>("error", false, false, "refused", 3702).get());
    // The same error id puts up a panel once an engine is running; during the search for a profile
    // it must stay silent.
    EXPECT_EQ(engineObject->nativeOverlay()->numChildren(), 0);
    loop().advance(2);
    EXPECT_TRUE(engineObject->contextValid());
}
