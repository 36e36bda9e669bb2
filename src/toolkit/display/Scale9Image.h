#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"
#include "platform/Function.h"
#include "platform/geom/Rectangle.h"

namespace engine::display {
class Image;
class QuadBatch;
}  // namespace engine::display
namespace engine::events {
class Event;
}
namespace toolkit::textures {
class Scale9Textures;
}

namespace toolkit::display {

// A texture stretched to any size by its nine-slice grid: corners keep their size times the
// texture scale, edges stretch along one axis, the centre along both. Setters only mark the
// image out of date; validate() lays it out, at the latest when it is drawn or flattened. By
// default the nine cells go into one quad batch of its own (one draw call, refilled only after
// a change); otherwise it keeps nine child images. Bounds and hits are those of (0, 0, width,
// height), never of the children.
class Scale9Image : public engine::display::Sprite {
public:
    // IllegalOperationError "Scale9Image textures cannot be null." for null textures.
    explicit Scale9Image(textures::Scale9Textures* textures, double textureScale = 1);
    ~Scale9Image() override;
    PLATFORM_CLASS_NAME("toolkit.display::Scale9Image")

    double width() const override { return mWidth; }
    // Lays out to that width; the scale stays.
    void setWidth(double value) override;
    double height() const override { return mHeight; }
    void setHeight(double value) override;
    platform::geom::Rectangle getBounds(
        const engine::display::DisplayObject* targetSpace,
        platform::geom::Rectangle* resultRect = nullptr) const override;
    engine::display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                            bool forTouch = false) override;
    void render(engine::core::RenderSupport& support, double parentAlpha) override;
    bool drawsChildrenAsPlaced() const override {
        return !mPropertiesChanged && !mLayoutChanged && !mRenderingChanged;
    }
    // Lays out, then flattens as a sprite does.
    void flatten();

    textures::Scale9Textures* textures() const { return mTextures.get(); }
    // Keeps the size (readjustSize takes the new natural one).
    void setTextures(textures::Scale9Textures* value);
    double textureScale() const { return mTextureScale; }
    void setTextureScale(double value);
    const std::string& smoothing() const { return mSmoothing; }
    void setSmoothing(std::string_view value);
    uint32_t color() const { return mColor; }
    void setColor(uint32_t value);
    bool useSeparateBatch() const { return mUseSeparateBatch; }
    void setUseSeparateBatch(bool value);

    // Back to the textures' natural size.
    void readjustSize();
    // Applies what changed: rebuilds the batch or the images and lays the cells out.
    void validate();
    // For tests: the shared image that fills the batches is made afresh by the next batch.
    static void resetForTesting();

protected:
    void refreshImages();
    void refreshBatch();
    void flattenHandler(engine::events::Event* event);

private:
    void layout();
    engine::display::Image* cellImage(size_t cell);

    bool mPropertiesChanged = true;
    bool mLayoutChanged = true;
    bool mRenderingChanged = true;
    platform::geom::Rectangle mFrame;
    platform::Ref<textures::Scale9Textures> mTextures;
    double mWidth;
    double mHeight;
    double mTextureScale = 1;
    std::string mSmoothing = "bilinear";
    uint32_t mColor = 0xffffff;
    bool mUseSeparateBatch = true;
    platform::geom::Rectangle mHitArea;
    platform::Ref<engine::display::QuadBatch> mBatch;
    // The nine child images in per-image mode, in cell order (top left to bottom right).
    std::array<platform::Ref<engine::display::Image>, 9> mImages;
    platform::Function mFlattenListener;
};

}  // namespace toolkit::display
