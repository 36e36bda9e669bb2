#pragma once

#include <cstdint>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/GpuStage.h"

namespace platform::display {

// The native stage: the window's client area (headless: a size the host sets), its settings,
// the native overlay (its children, drawn above the GPU picture) and the native events.
//
// The host reports input through the inject functions, one per kind; each event is delivered
// later by the main loop, one at a time and in the order reported, never inside the inject
// call.
class Stage : public DisplayObjectContainer {
public:
    static constexpr const char* NO_SCALE = "noScale";
    static constexpr const char* SHOW_ALL = "showAll";
    static constexpr const char* EXACT_FIT = "exactFit";
    static constexpr const char* NO_BORDER = "noBorder";

    Stage(int32_t width, int32_t height);
    PLATFORM_CLASS_NAME("platform.display::Stage")

    int32_t stageWidth() const { return mStageWidth; }
    int32_t stageHeight() const { return mStageHeight; }
    // The whole screen's size in pixels: the stage's size unless the host reports the screen's.
    int32_t fullScreenWidth() const {
        return mFullScreenWidth < 0 ? mStageWidth : mFullScreenWidth;
    }
    int32_t fullScreenHeight() const {
        return mFullScreenHeight < 0 ? mStageHeight : mFullScreenHeight;
    }
    void setFullScreenSize(int32_t width, int32_t height) {
        mFullScreenWidth = width;
        mFullScreenHeight = height;
    }
    // Device pixels per stage pixel.
    double contentsScaleFactor() const { return 1.0; }

    // The stage's GPU surfaces (one), shown beneath the overlay.
    const std::vector<Ref<GpuStage>>& gpuStages() const { return mGpuStages; }

    uint32_t color() const { return mColor; }
    void setColor(uint32_t color);
    const std::string& scaleMode() const { return mScaleMode; }
    void setScaleMode(const std::string& mode);
    const std::string& align() const { return mAlign; }
    void setAlign(const std::string& align) { mAlign = align; }
    // The main loop's frame rate; it can change while running (0.01 ... 1000 frames a second).
    double frameRate() const;
    void setFrameRate(double fps);

    // The stage cannot be moved, scaled or hidden: these throw IllegalOperationError.
    void setX(double) override;
    void setY(double) override;
    void setScaleX(double) override;
    void setScaleY(double) override;
    void setAlpha(double) override;
    void setVisible(bool) override;
    double width() const override { return mStageWidth; }
    double height() const override { return mStageHeight; }

    // Native input reported by the host (the window or a test).
    void injectMouse(const std::string& type, double stageX, double stageY, bool buttonDown,
                     bool ctrlKey = false, bool shiftKey = false, bool altKey = false);
    void injectMouseWheel(double stageX, double stageY, int32_t delta, bool buttonDown = false,
                          bool ctrlKey = false, bool shiftKey = false, bool altKey = false);
    void injectMouseLeave();
    // Dropped unless ui::Multitouch's input mode is "touchPoint" when reported.
    void injectTouch(const std::string& type, int32_t touchPointID, double stageX, double stageY,
                     double pressure = 1, double sizeX = 1, double sizeY = 1,
                     bool isPrimaryTouchPoint = false);
    void injectKey(const std::string& type, uint32_t keyCode, uint32_t charCode,
                   bool ctrlKey = false, bool shiftKey = false, bool altKey = false,
                   uint32_t keyLocation = 0);
    // Text entered through the keyboard or the input method, for the focus.
    void injectText(const std::string& text);

    // The object that receives keys and text (nullptr: the stage itself). Moving the focus
    // dispatches "focusOut" on the old one and then "focusIn" on the new one, at once. The stage
    // itself as the focus counts as none. The focus that leaves the stage (itself or inside a
    // removed container) is dropped at once, with its "focusOut".
    DisplayObject* focus() const { return mFocus.get(); }
    void setFocus(DisplayObject* object);
    // Called by a container of this stage that let the object go.
    void childLeft(DisplayObject* removed);

    // The size changes when the "resize" event is delivered, so listeners read the new size.
    void injectResize(int32_t width, int32_t height);

private:
    void deliver(Ref<events::Event> event);
    void deliverToFocus(Ref<events::Event> event);

    int32_t mStageWidth;
    int32_t mStageHeight;
    int32_t mFullScreenWidth = -1;
    int32_t mFullScreenHeight = -1;
    uint32_t mColor = 0xFFFFFF;
    std::string mScaleMode = SHOW_ALL;
    std::string mAlign;
    std::vector<Ref<GpuStage>> mGpuStages;
    Ref<DisplayObject> mFocus;
};

}  // namespace platform::display
