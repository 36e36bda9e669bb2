#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/display/RasterTarget.h"
#include "platform/events/EventDispatcher.h"
#include "platform/filters/BitmapFilter.h"

namespace platform::display {

class DisplayObjectContainer;
class Stage;

// An object of the native display list (the overlay above the GPU picture): position, scale,
// alpha, visibility and filters; drawn by rasterising into a bitmap-sized pixel buffer.
//
// It dispatches "enterFrame" once a native frame while it has a listener for it, whether or not
// it is on a display list: it joins the loop's frame listeners with its first "enterFrame"
// listener and leaves with its last, so display objects are served in the order in which they
// started listening.
class DisplayObject : public events::EventDispatcher {
public:
    DisplayObject() = default;
    ~DisplayObject() override;
    PLATFORM_CLASS_NAME("platform.display::DisplayObject")

    void addEventListener(std::string_view type, Function listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override;
    void removeEventListener(std::string_view type, const Function& listener,
                             bool useCapture = false) override;

    const std::string& name() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }

    double x() const { return mX; }
    virtual void setX(double v);
    double y() const { return mY; }
    virtual void setY(double v);
    double scaleX() const { return mScaleX; }
    virtual void setScaleX(double v);
    double scaleY() const { return mScaleY; }
    virtual void setScaleY(double v);
    double alpha() const { return mAlpha; }
    virtual void setAlpha(double v);
    bool visible() const { return mVisible; }
    virtual void setVisible(bool v);
    // The drawn extent in the parent's coordinates; setting one scales the object to it.
    virtual double width() const;
    virtual void setWidth(double v);
    virtual double height() const;
    virtual void setHeight(double v);

    const std::vector<Ref<filters::BitmapFilter>>& filters() const { return mFilters; }
    virtual void setFilters(std::vector<Ref<filters::BitmapFilter>> filters);

    DisplayObjectContainer* parent() const { return mParent; }
    // The stage the object is on, or nullptr.
    Stage* stage() const;

    // The extent of the object's own drawing and its children, in its own coordinates.
    virtual Box localBounds() const { return {}; }

    // Draws the object (when visible) into the target; `parent` places the object's parent.
    void rasterize(const RasterTarget& target, const RasterTransform& parent) const;
    // Draws the object in its own coordinates through `transform`, without its own position,
    // scale, alpha and visibility, as drawing an object into a bitmap wants.
    void rasterizeAsSource(const RasterTarget& target, const RasterTransform& transform) const;

    // Grows with every visible change anywhere in native display lists, so a cached picture of
    // one knows when it is stale.
    static uint64_t revision() { return sRevision; }

    // What the object does with a key or entered text that reached it as the focus and whose
    // default no listener prevented (an editable text field edits its text).
    virtual void keyDefault(const events::Event& event) {}

protected:
    // Draws the object's own content with its full transform.
    virtual void rasterizeContent(const RasterTarget& target, const RasterTransform& t) const {}
    static void changed() { ++sRevision; }
    friend class Graphics;

private:
    friend class DisplayObjectContainer;
    void rasterizeFiltered(const RasterTarget& target, const RasterTransform& t) const;
    void followFrames();
    void onNativeFrame();

    Function mFrameListener;
    Ref<events::Event> mFrameEvent;

    std::string mName;
    double mX = 0;
    double mY = 0;
    double mScaleX = 1;
    double mScaleY = 1;
    double mAlpha = 1;
    bool mVisible = true;
    std::vector<Ref<filters::BitmapFilter>> mFilters;
    DisplayObjectContainer* mParent = nullptr;
    static inline uint64_t sRevision = 0;
};

}  // namespace platform::display
