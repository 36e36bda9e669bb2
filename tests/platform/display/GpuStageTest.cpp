/*
 * Checks how a GpuStage asks for a GPU context and announces it by event. A request returns at
 * once, and the outcome arrives when the loop runs its posted work, as gpuContextCreate or as an
 * error event. The fixture records both kinds, so each test requests, runs the loop and then looks
 * at what was recorded. Losing, disposing and dropping objects between those steps covers the
 * remaining paths.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Error.h"
#include "platform/display/GpuStage.h"
#include "platform/events/ErrorEvent.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/textures/Texture.h"
#include "support/LoopFixture.h"

using platform::make;
using platform::Ref;
using platform::display::GpuStage;
using platform::events::ErrorEvent;
using platform::events::Event;

namespace {

// Keeps a stage together with a log of every context it announced and every error it reported, the
// latter as "id text".
class GpuStageTest : public testing_support::LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        stage = make<GpuStage>();
        stage->addEventListener("gpuContextCreate", [this](Event* e) {
            // Stored as a Ref, so an announced context can still be compared after the stage has
            // moved on to another one.
            created.push_back(stage->gpuContext());
            EXPECT_EQ(e->target(), stage.get());
        });
        stage->addEventListener("error", [this](ErrorEvent* e) {
            errors.push_back(std::to_string(e->errorID()) + " " + e->text());
        });
    }
    // The stage and the recorded contexts are let go before the base class takes down the loop
    // they worked with.
    void TearDown() override {
        stage = nullptr;
        created.clear();
        LoopFixture::TearDown();
    }

    Ref<GpuStage> stage;
    std::vector<Ref<platform::gpu::GpuContext>> created;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(GpuStageTest, TheContextArrivesOnALaterTurnOfTheLoop) {
    stage->requestGpuContext("auto", "baselineExtended");
    EXPECT_EQ(stage->gpuContext(), nullptr);
    EXPECT_TRUE(created.empty());
    loop().runPosted();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->profile(), "baselineExtended");
    EXPECT_NE(created[0]->driverInfo(), "Disposed");
    // Asking again announces the same context.
    stage->requestGpuContext();
    loop().runPosted();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[1], created[0]);
}

TEST_F(GpuStageTest, UnknownModesAndProfilesThrowAtOnce) {
    EXPECT_THROW(stage->requestGpuContext("direct3d", "baseline"), platform::ArgumentError);
    // "auto" is accepted as a mode but not as a profile, so the second argument alone causes this
    // throw.
    EXPECT_THROW(stage->requestGpuContext("auto", "auto"), platform::ArgumentError);
    // Shows that a refused request left nothing behind to be announced later.
    loop().runPosted();
    EXPECT_TRUE(created.empty());
}

TEST_F(GpuStageTest, NoDeviceIsReportedAsAnErrorEvent) {
    // The factory's exception does not leave requestGpuContext or the loop; its message comes back
    // as the text of an error event.
    stage->setDeviceFactory([]() -> std::unique_ptr<platform::gpu::GpuDevice> {
        throw platform::Error("GPU context not available: no display");
    });
    stage->requestGpuContext();
    loop().runPosted();
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(errors, std::vector<std::string>{"3702 GPU context not available: no display"});
}

TEST_F(GpuStageTest, ALostContextIsReplacedAndAnnouncedAgain) {
    stage->requestGpuContext();
    loop().runPosted();
    // The Ref keeps the lost context alive, so it can still be examined once the stage has
    // replaced it.
    Ref<platform::gpu::GpuContext> first = stage->gpuContext();
    auto texture = first->createTexture(4, 4, "bgra", false);
    stage->simulateContextLoss();
    EXPECT_EQ(first->driverInfo(), "Disposed");
    // Between the loss and the next turn the stage still returns the old context, already
    // disposed. Callers can therefore meet a disposed context here.
    EXPECT_EQ(stage->gpuContext(), first.get());
    EXPECT_EQ(created.size(), 1u);
    loop().runPosted();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_NE(created[1], first);
    EXPECT_NE(created[1]->driverInfo(), "Disposed");
    // Resources do not move to the new context; the texture made on the first one must be created
    // again.
    EXPECT_EQ(created[1]->resourceCounts().total(), 0);
    EXPECT_NO_THROW(texture->dispose());
}

TEST_F(GpuStageTest, DisposingWithoutRecreateEndsTheContext) {
    stage->requestGpuContext();
    loop().runPosted();
    // With false no replacement is made, so the count stays at 1 and the stage keeps returning the
    // disposed context.
    stage->gpuContext()->dispose(false);
    loop().runPosted();
    EXPECT_EQ(created.size(), 1u);
    EXPECT_EQ(stage->gpuContext()->driverInfo(), "Disposed");
}

TEST_F(GpuStageTest, AStageGoneBeforeTheTurnGetsNothing) {
    stage->requestGpuContext();
    // The fixture lets go of the stage while the request is still pending, so the posted work has
    // to cope with that.
    stage = nullptr;
    EXPECT_NO_THROW(loop().runPosted());
}
