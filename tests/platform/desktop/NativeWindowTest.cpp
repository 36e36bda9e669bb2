/*
 * Tests the native window in two settings. The headless tests need no display and step the loop by
 * hand with runPosted, so they can tell what happens during a call from what is delivered later.
 * The windowed tests run the real loop under a time guard and compare pixels of captured frames;
 * they are skipped where no window can be opened. Their drawing tests start from one scene: a blue
 * stage, a red 100 x 200 back buffer at (100, 50) and a green overlay in the top left corner.
 */
#include "platform/desktop/NativeWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/display/BitmapData.h"
#include "platform/display/GpuStage.h"
#include "platform/display/Shape.h"
#include "platform/events/MouseEvent.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuIndexBuffer.h"
#include "platform/gpu/GpuProgram.h"
#include "platform/gpu/GpuVertexBuffer.h"
#include "platform/gpu/ShaderBytes.h"
#include "platform/gpu/textures/Texture.h"
#include "platform/ui/Mouse.h"
#include "support/LoopFixture.h"

using platform::Function;
using platform::make;
using platform::Ref;
using platform::desktop::NativeApplication;
using platform::desktop::NativeWindow;
using platform::events::Event;

namespace {

// Opens windows that need no display, on the loop the base fixture provides.
class NativeWindowHeadless : public testing_support::LoopFixture {
protected:
    // The application object outlives a test, and listeners added to it may refer to that test's
    // locals, so it is reset each time.
    void TearDown() override {
        NativeApplication::resetForTesting();
        LoopFixture::TearDown();
    }
    static Ref<NativeWindow> open() {
        NativeWindow::Options o;
        o.mode = NativeWindow::Mode::Headless;
        o.width = 320;
        o.height = 480;
        return make<NativeWindow>(o);
    }
};

// Saves an environment variable and puts it back at the end of the scope, also when an assertion
// leaves the test early.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : mName(name) {
        // The value is copied because the pointer from getenv may become invalid once the variable
        // is changed.
        if (const char* v = std::getenv(name)) mOld = v, mHad = true;
    }
    ~ScopedEnv() {
        if (mHad)
            setenv(mName, mOld.c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* mName;
    std::string mOld;
    // Tells a variable that was set but empty from one that was not set; the first is restored as
    // empty, the second is removed.
    bool mHad = false;
};

TEST_F(NativeWindowHeadless, AutoModeIsHeadlessWithoutADisplay) {
    // Both variables are saved before either is touched: one display variable left set would be
    // enough to make Auto choose a window.
    ScopedEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(NativeWindow::resolveMode(NativeWindow::Mode::Auto), NativeWindow::Mode::Headless);
    // A mode asked for by name is kept, even with no display to open it on.
    EXPECT_EQ(NativeWindow::resolveMode(NativeWindow::Mode::Windowed),
              NativeWindow::Mode::Windowed);
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_EQ(NativeWindow::resolveMode(NativeWindow::Mode::Auto), NativeWindow::Mode::Windowed);
    NativeWindow::Options o;  // Auto
    unsetenv("WAYLAND_DISPLAY");
    auto window = make<NativeWindow>(o);
    EXPECT_TRUE(window->headless());
    // The options were left alone, so this is the default width.
    EXPECT_EQ(window->stage()->stageWidth(), 640);
    EXPECT_FALSE(platform::ui::Mouse::supportsCursor());
}

TEST_F(NativeWindowHeadless, ResizeIsReportedByTheStageLater) {
    auto window = open();
    std::vector<int> widths;
    window->stage()->addEventListener(
        "resize", Function([&] { widths.push_back(window->stage()->stageWidth()); }));
    // Only the posted work brings the event: `widths` is still empty when the call returns.
    window->resize(768, 1024);
    EXPECT_TRUE(widths.empty());
    loop().runPosted();
    EXPECT_EQ(widths, std::vector<int>{768});
    EXPECT_EQ(window->stage()->stageHeight(), 1024);
}

TEST_F(NativeWindowHeadless, CloseQuitsTheLoopOnce) {
    auto window = open();
    // Posted so that the close happens while the loop runs; run() returns only because closing
    // quits the loop.
    loop().post([&] { window->close(); });
    loop().run();
    EXPECT_TRUE(window->closed());
    // Closing a closed window again must be accepted, since the owner may not know it has already
    // gone.
    window->close();
}

TEST_F(NativeWindowHeadless, GpuContextsAreMadeWithoutASurface) {
    auto window = open();
    auto* gpu = window->stage()->gpuStages().front().get();
    int created = 0;
    gpu->addEventListener("gpuContextCreate", Function([&] { ++created; }));
    // The context is not ready on return; the event that announces it comes with the posted work.
    gpu->requestGpuContext("auto", "baseline");
    loop().runPosted();
    // Ends the test here if no context came, before the pointer below is used.
    ASSERT_EQ(created, 1);
    auto* context = gpu->gpuContext();
    context->configureBackBuffer(64, 64, 0, false);
    context->clear(1, 0, 0, 1);
    context->present();
}

TEST_F(NativeWindowHeadless, ActivityChangesAreDeliveredLaterOncePerChange) {
    std::vector<std::string> seen;
    auto* app = NativeApplication::nativeApplication();
    for (const char* type : {"activate", "deactivate"})
        app->addEventListener(type, Function([&](Event* e) { seen.push_back(e->type()); }));
    // Three reports make two events: the repeated false adds nothing, while the change back to
    // true does not cancel the one before it.
    NativeWindow::reportActive(false);
    EXPECT_TRUE(seen.empty());
    NativeWindow::reportActive(false);
    NativeWindow::reportActive(true);
    loop().runPosted();
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate"}));
}

// A real window, where a display exists (the suite also runs these under a virtual display).
class NativeWindowWindowed : public ::testing::Test {
protected:
    void SetUp() override {
        if (NativeWindow::resolveMode(NativeWindow::Mode::Auto) != NativeWindow::Mode::Windowed)
            GTEST_SKIP() << "no display";
        // The loop is shared by the whole process, so work left by an earlier test is dropped
        // before the window is made.
        loop().reset();
        NativeWindow::Options o;
        o.mode = NativeWindow::Mode::Windowed;
        o.width = 320;
        o.height = 480;
        o.title = "Native window test";
        try {
            window = make<NativeWindow>(o);
        } catch (const platform::Error& e) {
            // A display that cannot give a window counts as missing, so the test is skipped rather
            // than failed.
            GTEST_SKIP() << e.message();
        }
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there is no window.
        if (window) window->close();
        window.reset();
        loop().reset();
    }
    static platform::MainLoop& loop() { return platform::MainLoop::current(); }
    // Runs the real loop until `done` or a guard of a few seconds; false when the guard ended it.
    bool runUntil(const std::function<bool()>& done) {
        bool timedOut = false;
        uint32_t guard = loop().schedule(5000, 0, [&] {
            timedOut = true;
            loop().quit();
        });
        // The condition is looked at from inside the loop, between other events, so input and
        // posted work go on arriving while the test waits.
        uint32_t poll = loop().schedule(0, 5, [&] {
            if (done()) loop().quit();
        });
        loop().run();
        // Both callbacks refer to locals of this call, so neither may stay scheduled after it
        // returns.
        loop().cancel(guard);
        loop().cancel(poll);
        // True means only that the guard did not fire; a loop ended by something else, such as a
        // close request, counts as well.
        return !timedOut;
    }
    // A blue stage, a green 20 x 20 overlay shape at the top left and a 100 x 200 back buffer
    // cleared red at (100, 50), with frame capture on; null when no GPU context came.
    auto* startBackBufferUnderOverlay() {
        auto* stage = window->stage();
        stage->setColor(0x0000FF);
        auto* gpu = stage->gpuStages().front().get();
        gpu->requestGpuContext("auto", "baseline");
        // The result is not needed: the null check below covers a wait that ran out.
        runUntil([&] { return gpu->gpuContext() != nullptr; });
        auto* context = gpu->gpuContext();
        // Returns the null `context` rather than nullptr, since the deduced return type must be
        // the same at both returns.
        if (!context) return context;
        mOverlayShape = make<platform::display::Shape>();
        mOverlayShape->graphics()->beginFill(0x00FF00);
        mOverlayShape->graphics()->drawRect(0, 0, 20, 20);
        stage->addChild(mOverlayShape);
        // Capture has to be on before the present whose pixels a test reads.
        window->setFrameCapture(true);
        gpu->setX(100);
        gpu->setY(50);
        context->configureBackBuffer(100, 200, 0, false);
        // Cleared but not yet presented, so the caller can still draw into the same frame.
        context->clear(1, 0, 0, 1);
        return context;
    }
    // Null when SetUp skipped the test.
    Ref<NativeWindow> window;
    // Kept here so that a test can move or scale the overlay after the first frame.
    Ref<platform::display::Shape> mOverlayShape;
};

TEST_F(NativeWindowWindowed, PresentsTheBackBufferAtItsPlaceAndTheOverlayOnTop) {
    auto* stage = window->stage();
    EXPECT_FALSE(window->headless());
    EXPECT_TRUE(platform::ui::Mouse::supportsCursor());
    platform::ui::Mouse::setCursor(platform::ui::Mouse::HAND);
    auto* context = startBackBufferUnderOverlay();
    ASSERT_NE(context, nullptr);
    context->present();
    int w = window->capturedWidth();
    // A reference, not a copy: the checks after the second present read the new frame through it.
    const auto& px = window->capturedFrame();
    ASSERT_EQ(w, stage->stageWidth());
    ASSERT_EQ(window->capturedHeight(), stage->stageHeight());
    // Pixels lie row by row from the top left, and the mask drops the alpha byte so that colours
    // compare as RGB.
    auto at = [&](int x, int y) { return px[size_t(y) * w + x] & 0xFFFFFF; };
    // The back buffer covers columns 100 to 199 and rows 50 to 249, so row 240 is still inside and
    // row 260 is below it.
    EXPECT_EQ(at(150, 60), 0xFF0000u) << "back buffer at the GpuStage's place, not flipped";
    EXPECT_EQ(at(150, 240), 0xFF0000u);
    EXPECT_EQ(at(150, 260), 0x0000FFu) << "stage colour below it";
    EXPECT_EQ(at(90, 100), 0x0000FFu) << "stage colour beside it";
    EXPECT_EQ(at(5, 5), 0x00FF00u) << "the overlay on top, top left";
    // Moved over the back buffer and grown, the overlay is drawn where it lies now, whole, and
    // nowhere else.
    mOverlayShape->setX(120);
    mOverlayShape->setY(70);
    // At (120, 70) and twice as wide, the 20 x 20 shape covers columns 120 to 159 and rows 70 to
    // 89; the probes lie just inside and just outside those edges.
    mOverlayShape->setScaleX(2);
    // Nothing is cleared or drawn in between, so the red of the first frame must still be in the
    // back buffer.
    context->present();
    EXPECT_EQ(at(5, 5), 0x0000FFu) << "the stage where the overlay was";
    EXPECT_EQ(at(121, 71), 0x00FF00u) << "the overlay's top left";
    EXPECT_EQ(at(158, 88), 0x00FF00u) << "its bottom right";
    EXPECT_EQ(at(161, 80), 0xFF0000u) << "the back buffer beside it";
    EXPECT_EQ(at(130, 91), 0xFF0000u) << "and below it";
}

// A draw through a mip-mapping sampler leaves that sampler bound to the first texture unit; the
// overlay, drawn from a texture of one level, must not sample through it (its texture would be
// incomplete there and blend opaque black over the whole window).
TEST_F(NativeWindowWindowed, TheOverlayIsDrawnWhateverSamplerTheLastDrawLeft) {
    using namespace gpu_test;
    auto* stage = window->stage();
    auto* context = startBackBufferUnderOverlay();
    ASSERT_NE(context, nullptr);

    auto program = context->createProgram();
    // The vertex program turns positions into clip space with the matrix from constant 1 and hands
    // on the texture coordinates; the fragment program samples with mip filtering, which leaves
    // the sampler state this test is about.
    program->upload(
        Shader::vertex().add(op::M44, out(), va(0), vc(1)).add(op::MOV, toV(1), va(1)).bytes(),
        Shader::fragment().tex(out(), v(1), 0, SAMPLE_LINEAR | MIP_LINEAR).bytes());
    platform::geom::Matrix3D projection;  // back-buffer pixels to clip space
    // Gives x * 2 / 100 - 1 and 1 - y * 2 / 200, with the shift in the last four numbers. The
    // pixel (60, 40) becomes (0.2, 0.6), and y is turned over because clip space points up.
    projection.rawData = {2.0 / 100, 0, 0, 0, 0, -2.0 / 200, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    context->setProgramConstantsFromMatrix("vertex", 1, projection, true);
    auto texture = context->createTexture(16, 16, "bgra", false);
    // Opaque yellow, a colour nothing else in the scene has.
    texture->uploadFromBitmapData(make<platform::display::BitmapData>(16, 16, false, 0xFFFFFF00));
    auto vertices = context->createVertexBuffer(4, 4);
    // Each vertex is x, y, u, v. The quad covers (60, 0) to (100, 40) in the back buffer, which is
    // (160, 50) to (200, 90) in the window, so the probe at (180, 60) falls on it.
    vertices->uploadFromVector(
        std::vector<double>{60, 0, 0, 0, 100, 0, 1, 0, 60, 40, 0, 1, 100, 40, 1, 1}, 0, 4);
    auto indices = context->createIndexBuffer(6);
    indices->uploadFromVector(std::vector<uint32_t>{0, 1, 2, 1, 3, 2}, 0, 6);
    context->setProgram(program);
    context->setTextureAt(0, texture);
    context->setVertexBufferAt(0, vertices, 0, "float2");
    context->setVertexBufferAt(1, vertices, 2, "float2");
    context->drawTriangles(indices);
    context->present();

    int w = window->capturedWidth();
    const auto& px = window->capturedFrame();
    ASSERT_EQ(w, stage->stageWidth());
    auto at = [&](int x, int y) { return px[size_t(y) * w + x] & 0xFFFFFF; };
    // Inside the back buffer but away from the quad and the overlay shape: an overlay drawn as
    // opaque black would show here.
    EXPECT_EQ(at(150, 150), 0xFF0000u) << "the back buffer shows through the overlay";
    EXPECT_EQ(at(180, 60), 0xFFFF00u) << "the textured quad";
    EXPECT_EQ(at(150, 300), 0x0000FFu) << "stage colour below it";
    EXPECT_EQ(at(5, 5), 0x00FF00u) << "the overlay on top";
    context->present();  // and again, with the overlay's texture already uploaded
    EXPECT_EQ(window->capturedFrame()[size_t(150) * w + 150] & 0xFFFFFF, 0xFF0000u);
}

// The back buffer is drawn straight into the window; there it is placed, scissored, culled and
// read back exactly as a framebuffer object's, top row first.
TEST_F(NativeWindowWindowed, TheBackBufferInTheWindowIsDrawnAndReadTopRowFirst) {
    using namespace gpu_test;
    auto* context = startBackBufferUnderOverlay();  // 100 x 200 at (100, 50), red
    ASSERT_NE(context, nullptr);
    auto program = context->createProgram();
    // No texture this time: the colour of each vertex goes straight through to the pixel.
    program->upload(
        Shader::vertex().add(op::M44, out(), va(0), vc(1)).add(op::MOV, toV(0), va(1)).bytes(),
        Shader::fragment().add(op::MOV, out(), v(0)).bytes());
    platform::geom::Matrix3D projection;  // back-buffer pixels to clip space
    projection.rawData = {2.0 / 100, 0, 0, 0, 0, -2.0 / 200, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    context->setProgramConstantsFromMatrix("vertex", 1, projection, true);
    context->setProgram(program);
    // Holds the vertex buffers until the test ends; the reference inside the lambda goes when it
    // returns.
    std::vector<Ref<platform::gpu::GpuVertexBuffer>> buffers;
    auto indices = context->createIndexBuffer(6);
    // Both triangles run clockwise as seen on the screen, so culling keeps or drops a quad as a
    // whole.
    indices->uploadFromVector(std::vector<uint32_t>{0, 1, 2, 1, 3, 2}, 0, 6);
    // Draws a rectangle in back-buffer pixels. A vertex has six numbers, x and y and then red,
    // green, blue and alpha; red stays 0, so no quad looks like the cleared background.
    const auto quad = [&](double x0, double y0, double x1, double y1, double g, double b) {
        auto vertices = context->createVertexBuffer(4, 6);
        vertices->uploadFromVector(std::vector<double>{x0, y0, 0, g, b, 1, x1, y0, 0, g, b, 1,
                                                       x0, y1, 0, g, b, 1, x1, y1, 0, g, b, 1},
                                   0, 4);
        context->setVertexBufferAt(0, vertices, 0, "float2");
        context->setVertexBufferAt(1, vertices, 2, "float4");
        context->drawTriangles(indices);
        buffers.push_back(vertices);
    };
    // Covers columns 10 to 39 and rows 20 to 59 of the back buffer, so (39, 59) is the last pixel
    // inside; a rectangle counted from the bottom would miss these rows.
    const platform::geom::Rectangle scissor(10, 20, 30, 40);
    context->setScissorRectangle(&scissor);
    quad(0, 0, 100, 200, 1, 0);  // green inside the scissor rectangle only
    // Null lifts the limit, so the bands below can span the whole width.
    context->setScissorRectangle(nullptr);
    // The two bands have the same winding and differ only in this setting: "front" drops the first
    // and "back" keeps the second.
    context->setCulling("front");
    quad(0, 100, 100, 110, 0, 1);  // culled, as headless
    context->setCulling("back");
    quad(0, 150, 100, 160, 0, 1);  // blue, kept

    auto picture = make<platform::display::BitmapData>(100, 200, false);
    // Read before present, while the frame is still being built; the same places are then checked
    // in the window.
    context->drawToBitmapData(picture.get());
    const auto read = [&](int x, int y) { return picture->getPixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(read(15, 25), 0x00FF00u) << "the scissor rectangle from the top left";
    EXPECT_EQ(read(39, 59), 0x00FF00u);
    EXPECT_EQ(read(5, 25), 0xFF0000u);
    EXPECT_EQ(read(15, 65), 0xFF0000u);
    EXPECT_EQ(read(50, 105), 0xFF0000u) << "culled";
    EXPECT_EQ(read(50, 155), 0x0000FFu);

    context->present();
    const int w = window->capturedWidth();
    const auto& px = window->capturedFrame();
    const auto at = [&](int x, int y) { return px[size_t(y) * w + x] & 0xFFFFFF; };
    // Window positions are back-buffer positions plus (100, 50): this is (15, 25) again, and (150,
    // 205) is (50, 155) in the blue band.
    EXPECT_EQ(at(115, 75), 0x00FF00u);
    EXPECT_EQ(at(105, 75), 0xFF0000u);
    EXPECT_EQ(at(150, 205), 0x0000FFu);
    EXPECT_EQ(at(90, 75), 0x0000FFu) << "the stage colour beside it";
    EXPECT_EQ(at(150, 255), 0x0000FFu) << "and below it";
    EXPECT_EQ(at(5, 5), 0x00FF00u) << "the overlay on top";

    // The next frame: the back buffer moved, cleared and drawn again.
    window->stage()->gpuStages().front()->setX(0);
    // Yellow sets this frame apart from the last one. With the back buffer now in columns 0 to 99,
    // column 50 must be yellow and column 150 must show the stage again.
    context->clear(1, 1, 0, 1);
    context->present();
    EXPECT_EQ(window->capturedFrame()[size_t(100) * w + 50] & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(window->capturedFrame()[size_t(100) * w + 150] & 0xFFFFFF, 0x0000FFu);
}

TEST_F(NativeWindowWindowed, ResizesAndReportsWindowInputAndClosing) {
    auto* stage = window->stage();
    int width = 0;
    stage->addEventListener("resize", Function([&] { width = stage->stageWidth(); }));
    window->resize(400, 300);
    // The window system answers in its own time, so the loop runs until the stage reports the new
    // width.
    runUntil([&] { return width == 400; });
    EXPECT_EQ(width, 400);
    EXPECT_EQ(stage->stageHeight(), 300);

    std::vector<std::string> mouse;
    stage->addEventListener("mouseDown", Function([&](platform::events::MouseEvent* e) {
                                mouse.push_back(std::to_string(int(e->stageX())) + "," +
                                                std::to_string(int(e->stageY())));
                            }));
    // The click below addresses the window by this id.
    ASSERT_NE(window->nativeWindowId(), 0u);
    std::string click = "timeout 20 xdotool mousemove --window " +
                        std::to_string(window->nativeWindowId()) + " 30 40 click 1 >/dev/null 2>&1";
    // This blocks until the tool ends, and the loop does not run meanwhile; the click waits to be
    // read in runUntil. The time limit keeps a stuck tool from hanging the suite.
    int rc = std::system(click.c_str());
    // Without the tool the command above fails and its result is ignored, so the click is checked
    // only where it could be made.
    if (std::system("command -v xdotool >/dev/null 2>&1") == 0) {
        ASSERT_EQ(rc, 0) << "xdotool could not click into the window";
        runUntil([&] { return !mouse.empty(); });
        EXPECT_EQ(mouse, std::vector<std::string>{"30,40"});
    }

    window->requestClose();
    // The condition never holds, so a true result means the close request ended the loop before
    // the guard did.
    EXPECT_TRUE(runUntil([] { return false; })) << "the close request ends the loop";
}

}  // namespace
