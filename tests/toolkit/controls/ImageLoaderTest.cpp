/*
 * Checks how an ImageLoader measures, fits and replaces a picture given as a texture. The fixture
 * puts a loader on the stage and records its COMPLETE and ERROR events; the cases set properties,
 * call frame() to validate, and then compare the loader's size or the rectangle of its inner
 * image. Setters only mark work as due, so a result read before frame() is still the old one. The
 * last case renders directly and uses a probe child to see where the loader is drawn.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/RenderSupport.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "platform/Error.h"
#include "platform/Function.h"
#include "support/GeomExpect.h"
#include "toolkit/controls/ImageLoader.h"
#include "toolkit/core/ControlFixture.h"
#include "toolkit/events/ToolkitEventType.h"

using engine::display::Image;
using engine::textures::Texture;
using platform::make;
using platform::Ref;
using platform::Value;
using platform::geom::Rectangle;
using toolkit::controls::ImageLoader;
using toolkit::core::ToolkitControl;
using toolkit::events::ToolkitEventType;

namespace {

// An image loader on the stage that writes down the events it sends.
class ImageLoaderTest : public toolkit_test::ControlFixture {
protected:
    // The base class goes first, because root() is needed to put the loader on the stage.
    void SetUp() override {
        ControlFixture::SetUp();
        loader = make<ImageLoader>();
        for (const char* type : {engine::events::Event::COMPLETE, ToolkitEventType::ERROR}) {
            loader->addEventListener(type,
                                     platform::Function([this, type] { events.push_back(type); }));
        }
        root()->addChild(loader);
    }
    void TearDown() override {
        // The loader is released before the base class takes down the stage it lives on.
        loader = nullptr;
        ControlFixture::TearDown();
    }

    Rectangle imageRect() const {
        Image* image = loader->imageForTesting();
        // The rectangle of -1 values stands for "no image" and cannot be mistaken for any layout
        // expected below.
        return image ? Rectangle(image->x(), image->y(), image->width(), image->height())
                     : Rectangle(-1, -1, -1, -1);
    }

    Ref<ImageLoader> loader;
    std::vector<std::string> events;
};

TEST_F(ImageLoaderTest, MeasuresThePictureWhereNoSizeIsGiven) {
    auto texture = Texture::fromColor(200, 100, 0xFF00FF00, false, 1);
    EXPECT_EQ(loader->originalSourceWidth(), 0);
    loader->setSource(texture);
    loader->setTextureScale(0.5);
    loader->setPadding(10);
    // Even a texture that is ready at once counts as loaded only after the next validation.
    EXPECT_FALSE(loader->isLoaded());
    frame();
    EXPECT_TRUE(loader->isLoaded());
    EXPECT_EQ(loader->originalSourceWidth(), 200);
    EXPECT_EQ(loader->originalSourceHeight(), 100);
    // Scaled size plus padding on both sides: 200 * 0.5 + 2 * 10 = 120 across and 100 * 0.5 + 2 *
    // 10 = 70 down.
    EXPECT_DOUBLE_EQ(loader->width(), 120);
    EXPECT_DOUBLE_EQ(loader->height(), 70);
    EXPECT_DOUBLE_EQ(imageRect().x, 10);
    EXPECT_DOUBLE_EQ(imageRect().width, 100);
    // A texture source sends nothing.
    EXPECT_TRUE(events.empty());

    // One side given: the other follows the picture's aspect ratio.
    loader->setPadding(0);
    loader->setTextureScale(1);
    loader->setWidth(100);
    frame();
    EXPECT_DOUBLE_EQ(loader->height(), 50);
    // NaN takes back the given width, so it is measured again: at 2 to 1, a height of 25 gives a
    // width of 50.
    loader->setWidth(std::numeric_limits<double>::quiet_NaN());
    loader->setHeight(25);
    frame();
    EXPECT_DOUBLE_EQ(loader->width(), 50);
}

TEST_F(ImageLoaderTest, FitsThePictureWithOrWithoutItsAspectRatio) {
    auto texture = Texture::fromColor(200, 100, 0xFF00FF00, false, 1);
    loader->setSource(texture);
    loader->setSize(100, 100);
    frame();
    // The smaller scale wins, 100 / 200 = 0.5, which gives 100 x 50. The 50 units left over in
    // height are split evenly, so y is 25.
    testing_support::expectNear(imageRect(), Rectangle(0, 25, 100, 50));
    loader->setMaintainAspectRatio(false);
    frame();
    testing_support::expectNear(imageRect(), Rectangle(0, 0, 100, 100));

    // A padding moves nothing until the layout is due again.
    loader->setPadding(10);
    frame();
    testing_support::expectNear(imageRect(), Rectangle(0, 0, 100, 100));
    loader->setMaintainAspectRatio(true);
    frame();
    // Padding leaves 80 x 80. The scale is 80 / 200 = 0.4, giving 80 x 40, and y is 10 + (80 - 40)
    // / 2 = 30.
    testing_support::expectNear(imageRect(), Rectangle(10, 30, 80, 40));
}

TEST_F(ImageLoaderTest, ATextureSourceStaysTheCallers) {
    auto first = Texture::fromColor(20, 10, 0xFF0000FF, false, 1);
    auto second = Texture::fromColor(30, 30, 0xFF0000FF, false, 1);
    loader->setSource(first);
    frame();
    // Holding the image here allows it to be checked after the loader has let go of it.
    Ref<Image> image(loader->imageForTesting());
    ASSERT_TRUE(image);
    loader->setSource(first);
    EXPECT_FALSE(loader->isInvalid());

    // Another texture: the same image shows it at its own size.
    loader->setSource(second);
    // The image is hidden as soon as the source changes, so the old picture is not shown while the
    // new one waits for validation.
    EXPECT_FALSE(image->visible());
    EXPECT_FALSE(loader->isLoaded());
    frame();
    EXPECT_EQ(loader->imageForTesting(), image.get());
    EXPECT_TRUE(image->visible());
    EXPECT_EQ(image->texture(), second.get());
    EXPECT_DOUBLE_EQ(loader->width(), 30);

    // No source: the image goes; the textures are still the caller's to use.
    loader->setSource(nullptr);
    frame();
    EXPECT_EQ(loader->imageForTesting(), nullptr);
    EXPECT_EQ(image->parent(), nullptr);
    EXPECT_DOUBLE_EQ(loader->width(), 0);
    loader->dispose();
    // The first texture still works after the loader was disposed: a new image takes its width of
    // 20 from it.
    auto reuse = make<Image>(first.get());
    EXPECT_DOUBLE_EQ(reuse->width(), 20);
    EXPECT_NE(first->base(), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(ImageLoaderTest, ARegionWithoutFrameIsShownWhole) {
    auto atlas = Texture::fromColor(64, 64, 0xFFFFFFFF, false, 1);
    auto region = Texture::fromTexture(atlas.get(), Rectangle(8, 8, 40, 20));
    // The case is about regions without a frame, so it stops here if this one has a frame.
    ASSERT_FALSE(region->frame());
    loader->setSource(region);
    frame();
    // The size comes from the region, 40 x 20, and not from the 64 x 64 atlas behind it.
    EXPECT_DOUBLE_EQ(loader->width(), 40);
    EXPECT_DOUBLE_EQ(loader->height(), 20);
    testing_support::expectNear(imageRect(), Rectangle(0, 0, 40, 20));
}

TEST_F(ImageLoaderTest, StylesReachTheImageWhenTheyAreDrawn) {
    auto texture = Texture::fromColor(20, 10, 0xFF0000FF, false, 1);
    loader->setSource(texture);
    loader->setSmoothing("none");
    loader->setColor(0x336699);
    frame();
    EXPECT_EQ(loader->imageForTesting()->smoothing(), "none");
    EXPECT_EQ(loader->imageForTesting()->color(), 0x336699u);

    // The setter takes any text; a wrong mode is reported only when validation passes it to the
    // image.
    loader->setSmoothing("blurry");
    try {
        frame();
        FAIL() << "no error";
    } catch (const platform::ArgumentError& error) {
        EXPECT_STREQ(error.what(), "Invalid smoothing mode: blurry");
    }
}

// Writes down where the model-view matrix puts it.
class MatrixProbe : public engine::display::Quad {
public:
    MatrixProbe() : Quad(1, 1) {}
    void render(engine::core::RenderSupport& support, double parentAlpha) override {
        // The matrix already includes the parents' transformations at this point. The probe sits
        // at 0 in the loader, so tx is the x at which the loader is drawn.
        drawnAt.push_back(support.modelViewMatrix().tx);
    }
    std::vector<double> drawnAt;
};

TEST_F(ImageLoaderTest, SnapsToWholeStagePixels) {
    auto probe = make<MatrixProbe>();
    loader->addChild(probe);
    // Each x is rendered first unsnapped and then snapped, which gives four entries. 10.4 goes
    // down to 10, and the half in 10.5 goes up to 11.
    for (const double x : {10.4, 10.5}) {
        loader->setX(x);
        loader->setSnapToPixels(false);
        engineObject->render();
        loader->setSnapToPixels(true);
        engineObject->render();
    }
    ASSERT_EQ(probe->drawnAt.size(), 4u);
    EXPECT_DOUBLE_EQ(probe->drawnAt[0], 10.4);
    EXPECT_DOUBLE_EQ(probe->drawnAt[1], 10);
    EXPECT_DOUBLE_EQ(probe->drawnAt[2], 10.5);
    EXPECT_DOUBLE_EQ(probe->drawnAt[3], 11);
}

}  // namespace
