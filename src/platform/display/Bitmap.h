#pragma once

#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace platform::display {

// A native display object that shows a BitmapData (nothing while it has none, or a disposed
// one). The overlay is drawn again when the display list changes: after changing the shown
// pixels, assign the bitmap data again to show them at once.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(BitmapData* bitmapData = nullptr, std::string pixelSnapping = "auto",
                    bool smoothing = false);
    PLATFORM_CLASS_NAME("platform.display::Bitmap")

    BitmapData* bitmapData() const { return mBitmapData.get(); }
    void setBitmapData(BitmapData* bitmapData);
    bool smoothing() const { return mSmoothing; }
    void setSmoothing(bool v);
    const std::string& pixelSnapping() const { return mPixelSnapping; }
    void setPixelSnapping(const std::string& v) { mPixelSnapping = v; }

    Box localBounds() const override;

protected:
    void rasterizeContent(const RasterTarget& target, const RasterTransform& t) const override;

private:
    Ref<BitmapData> mBitmapData;
    std::string mPixelSnapping;
    bool mSmoothing;
};

}  // namespace platform::display
