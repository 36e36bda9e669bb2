/*
 * Checks what a stage refuses, hits, broadcasts and draws. Most tests build a bare stage with
 * make<Stage>() and call it directly, which is enough for the setters, hit tests and frame events.
 * Drawing into a picture depends on a running engine, so that test calls createEngine() first and
 * takes the stage from the engine. The last test pins the error a stage gives when it is asked to
 * draw without one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/RunningEngineFixture.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"

using namespace engine_test;
using engine::display::Quad;
using engine::display::Stage;
using platform::make;
using platform::Ref;
using platform::geom::Point;

namespace {

using StageTest = RunningEngineFixture;

}  // namespace

TEST_F(StageTest, RefusesToBeMoved) {
    auto stage = make<Stage>(480, 320);
    // Pairs each setter with the exact text it must throw. The lambdas only capture the stage
    // here; they run one by one in the loop below.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { stage->setWidth(1); }, "Cannot set width of stage"},
        {[&] { stage->setHeight(1); }, "Cannot set height of stage"},
        {[&] { stage->setX(1); }, "Cannot set x-coordinate of stage"},
        {[&] { stage->setY(1); }, "Cannot set y-coordinate of stage"},
        {[&] { stage->setScaleX(2); }, "Cannot scale stage"},
        {[&] { stage->setScaleY(2); }, "Cannot scale stage"},
        {[&] { stage->setRotation(1); }, "Cannot rotate stage"},
        {[&] { stage->setSkewX(1); }, "Cannot skew stage"},
        {[&] { stage->setSkewY(1); }, "Cannot skew stage"},
        {[&] { stage->setFilter(nullptr); },
         "Cannot add filter to stage. Add it to 'root' instead!"},
    };
    for (const auto& [set, message] : cases) {
        try {
            set();
            // Reached only when the setter did not throw, so the message names the case that got
            // through.
            ADD_FAILURE() << message;
        } catch (const platform::IllegalOperationError& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
    // A refused setter must leave the old value in place: x is still 0 although 1 was tried,
    // scaleY still 1 although 2 was tried.
    EXPECT_EQ(stage->x(), 0);
    EXPECT_EQ(stage->scaleY(), 1);
}

TEST_F(StageTest, AnswersEveryTouchInsideItsArea) {
    auto stage = make<Stage>(480, 320);
    auto quad = make<Quad>(10, 10);
    stage->addChild(quad.get());
    EXPECT_EQ(stage->hitTest(Point(5, 5), true), quad.get());
    // The far corner counts as inside. It misses the 10 x 10 quad, so the stage itself answers.
    EXPECT_EQ(stage->hitTest(Point(480, 320), true), stage.get());
    // Half a unit left of the edge, or one below the bottom at 320, gives null and not the stage.
    EXPECT_EQ(stage->hitTest(Point(-0.5, 0), true), nullptr);
    EXPECT_EQ(stage->hitTest(Point(100, 321), true), nullptr);
    // With true as second argument an untouchable stage hides its children too; with false the
    // flag is ignored and the quad is found again.
    stage->setTouchable(false);
    EXPECT_EQ(stage->hitTest(Point(5, 5), true), nullptr);
    EXPECT_EQ(stage->hitTest(Point(5, 5), false), quad.get());
}

TEST_F(StageTest, SendsTheFrameEventToItsRegistrations) {
    auto stage = make<Stage>(480, 320);
    auto listener = make<Quad>(10, 10);
    std::vector<double> received;
    listener->addEventListener(
        engine::events::Event::ENTER_FRAME,
        [&](engine::events::EnterFrameEvent* e) { received.push_back(e->passedTime()); });
    // Registered twice: served twice; one removal removes one registration.
    stage->addEnterFrameListener(listener.get());
    stage->addEnterFrameListener(listener.get());
    // Two registrations give 0.25 twice. After one removal 0.5 arrives once, which makes three
    // entries in all.
    stage->advanceTime(0.25);
    EXPECT_EQ(received, (std::vector<double>{0.25, 0.25}));
    stage->removeEnterFrameListener(listener.get());
    stage->advanceTime(0.5);
    EXPECT_EQ(received.size(), 3u);
}

TEST_F(StageTest, DrawsItselfIntoAPicture) {
    createEngine(64, 32);
    auto stage = engineObject->stage();
    stage->setColor(0x336699);
    // The temporary reference ends with this statement, so the quad can be drawn later only
    // because the tree holds it.
    root()->addChild(make<Quad>(8, 8, 0xFF0000).get());
    const auto before = context()->resourceCounts();

    auto transparent = stage->drawToBitmapData();
    EXPECT_EQ(transparent->width(), 64);
    EXPECT_EQ(transparent->height(), 32);
    EXPECT_EQ(transparent->getPixel32(2, 2), 0xFFFF0000u);
    // The quad covers 0 to 8 on both axes, so this pixel lies outside it. It stays fully
    // transparent although the stage has a colour.
    EXPECT_EQ(transparent->getPixel32(40, 20) >> 24, 0u);

    auto opaque = make<platform::display::BitmapData>(64, 32, false);
    // A bitmap passed in is drawn into and handed back, not replaced. With false as second
    // argument, pixels no child covers take the stage colour.
    EXPECT_EQ(stage->drawToBitmapData(opaque.get(), false).get(), opaque.get());
    EXPECT_EQ(opaque->getPixel(40, 20), 0x336699u);
    // The temporary render support leaves no GPU buffers behind.
    EXPECT_EQ(context()->resourceCounts().vertexBuffers, before.vertexBuffers);
    EXPECT_EQ(context()->resourceCounts().indexBuffers, before.indexBuffers);
}

TEST_F(StageTest, CannotDrawWithoutAnEngine) {
    auto stage = make<Stage>(16, 16);
    EXPECT_THROW(stage->drawToBitmapData(), platform::NullReferenceError);
}
