/*
 * Checks the state Engine keeps at class level and the state that engines on one GpuStage share,
 * using the engine and context the fixture builds. Class-level values are read while an engine is
 * current and again after stopEngine. The program table and context data are then followed from
 * one engine to a sibling on the same GpuStage, and last a lost context is replaced through work
 * posted to the loop.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/events/Event.h"
#include "platform/gpu/GpuProgram.h"

using namespace engine_test;
using engine::core::Engine;

namespace {

using EngineTest = EngineFixture;

}  // namespace

TEST_F(EngineTest, ClassLevelStateFollowsTheCurrentEngine) {
    EXPECT_EQ(Engine::current(), engineObject.get());
    EXPECT_EQ(Engine::currentContext(), context.get());
    EXPECT_EQ(Engine::currentContentScaleFactor(), 1.0);
    EXPECT_EQ(engineObject->profile(), "baseline");
    EXPECT_EQ(engineObject->backBufferWidth(), W);
    // The back buffer stays W = 32 pixels wide while the stage shrinks to 16 points, so the factor
    // becomes 32 / 16 = 2.
    engineObject->setStageSize(W / 2, H / 2);
    EXPECT_EQ(Engine::currentContentScaleFactor(), 2.0);
    ASSERT_EQ(Engine::all().size(), 1u);

    // The flag is refused while an engine exists, so a test that needs it must stop its engine
    // first, set the flag and start again.
    try {
        Engine::setHandleLostContext(true);
        ADD_FAILURE();
    } catch (const platform::IllegalOperationError& e) {
        EXPECT_EQ(e.message(), "'handleLostContext' must be set before Engine instance is created");
    }
    stopEngine();
    EXPECT_EQ(Engine::current(), nullptr);
    EXPECT_EQ(Engine::currentContext(), nullptr);
    EXPECT_EQ(Engine::currentContentScaleFactor(), 1.0);
    EXPECT_TRUE(Engine::all().empty());
    EXPECT_NE(context->driverInfo(), "Disposed");  // shared: it stays alive
    EXPECT_THROW(make<Engine>(Engine::RootClass::of<Group>("Group"), nullptr),
                 platform::ArgumentError);
}

TEST_F(EngineTest, KeepsProgramsByNameForItsGpuStage) {
    EXPECT_FALSE(engineObject->hasProgram("p"));
    EXPECT_EQ(engineObject->getProgram("p"), nullptr);
    auto first =
        engineObject->registerProgramFromSource("p", "m44 op, va0, vc0 \n", "mov oc, fc0 \n");
    EXPECT_EQ(engineObject->getProgram("p"), first.get());
    auto second =
        engineObject->registerProgramFromSource("p", "m44 op, va0, vc0 \n", "mov oc, fc1 \n");
    // Taking a used name disposes the earlier program. The Ref in first keeps the object readable
    // here, but a raw pointer from getProgram must not be used across a second registration.
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(engineObject->getProgram("p"), second.get());

    // Engines on one GpuStage share one table and one context data, which a new engine starts
    // afresh.
    ASSERT_NE(engineObject->contextData(), nullptr);
    (*engineObject->contextData())["level"] = 3;
    auto sibling = make<Engine>(Engine::RootClass::of<Group>("Group"), nativeStage, nullptr,
                                gpuStage, "auto", "baseline");
    loop().advance(1);
    EXPECT_FALSE(engineObject->hasProgram("p"));
    EXPECT_TRUE(engineObject->contextData()->empty());
    (*sibling->contextData())["level"] = 4;
    EXPECT_EQ(engineObject->contextData()->at("level").asNumber(), 4);
    sibling->registerProgramFromSource("q", "m44 op, va0, vc0 \n", "mov oc, fc0 \n");
    EXPECT_TRUE(engineObject->hasProgram("q"));
    sibling->dispose();
    // The sibling was made last and is now disposed, so engineObject is made current again before
    // the program calls below.
    engineObject->makeCurrent();

    engineObject->deleteProgram("q");
    EXPECT_FALSE(engineObject->hasProgram("q"));
    // Deleting a name that is already gone does nothing.
    engineObject->deleteProgram("q");
    EXPECT_THROW(engineObject->registerProgramFromSource("bad", "m44 op \n", "mov oc, fc0 \n"),
                 platform::Error);
    // Source that fails to assemble leaves no entry behind, so the name stays free.
    EXPECT_FALSE(engineObject->hasProgram("bad"));
}

TEST_F(EngineTest, TakesANewContextAfterALossWhenAskedTo) {
    stopEngine();
    Engine::setHandleLostContext(true);
    startEngine("baseline");
    engineObject->registerProgramFromSource("p", "m44 op, va0, vc0 \n", "mov oc, fc0 \n");
    int announced = 0;
    engineObject->addEventListener(engine::events::Event::GPU_CONTEXT_CREATE, [&] { ++announced; });
    gpuStage->simulateContextLoss();
    EXPECT_FALSE(engineObject->contextValid());
    // The loss shows at once, but the new context comes only when posted work runs. It starts with
    // an empty program table, so earlier programs have to be registered again.
    loop().runPosted();
    EXPECT_TRUE(engineObject->contextValid());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(engineObject->context(), gpuStage->gpuContext());
    EXPECT_FALSE(engineObject->hasProgram("p"));
}
