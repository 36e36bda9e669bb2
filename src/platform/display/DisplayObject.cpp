/*
 * Keeps the placement, visibility and filters of a native display object, ties its ENTER_FRAME
 * listeners to the main loop, and draws it in software. Most setters ignore an unchanged value and
 * otherwise call changed(), so cached pictures are redrawn only when needed. Drawing runs from
 * rasterize() through rasterizeAsSource() to the virtual rasterizeContent(), with a detour through
 * an off-screen layer when filters are set.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/MainLoop.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace platform::display {

DisplayObject::~DisplayObject() {
    // followFrames() runs only when listeners are added or removed, so an object destroyed while
    // still listening has to leave the loop here.
    if (mFrameListener) MainLoop::current().removeFrameListener(mFrameListener);
}

void DisplayObject::addEventListener(std::string_view type, Function listener, bool useCapture,
                                     int priority, bool useWeakReference) {
    EventDispatcher::addEventListener(type, std::move(listener), useCapture, priority,
                                      useWeakReference);
    if (type == events::Event::ENTER_FRAME) followFrames();
}

void DisplayObject::removeEventListener(std::string_view type, const Function& listener,
                                        bool useCapture) {
    EventDispatcher::removeEventListener(type, listener, useCapture);
    if (type == events::Event::ENTER_FRAME) followFrames();
}

// Runs after the base class has updated its list, so hasEventListener() already sees the change. A
// non-null mFrameListener doubles as the mark of being registered, which keeps a second listener
// from joining the loop twice.
void DisplayObject::followFrames() {
    bool wanted = hasEventListener(events::Event::ENTER_FRAME);
    if (wanted && !mFrameListener) {
        // Weak: the loop must not keep a display object alive that nobody else holds.
        mFrameListener = Function::weak(this, &DisplayObject::onNativeFrame);
        MainLoop::current().addFrameListener(mFrameListener);
    } else if (!wanted && mFrameListener) {
        MainLoop::current().removeFrameListener(mFrameListener);
        mFrameListener = nullptr;
    }
}

void DisplayObject::onNativeFrame() {
    // One event object serves every frame; it is made anew only when a listener kept it.
    if (!mFrameEvent || mFrameEvent->refCount() > 1) {
        mFrameEvent = make<events::Event>(events::Event::ENTER_FRAME);
    } else {
        *mFrameEvent = events::Event(events::Event::ENTER_FRAME);
    }
    dispatchEvent(mFrameEvent);
}

void DisplayObject::setX(double v) {
    if (mX == v) return;
    mX = v;
    changed();
}

void DisplayObject::setY(double v) {
    if (mY == v) return;
    mY = v;
    changed();
}

void DisplayObject::setScaleX(double v) {
    if (mScaleX == v) return;
    mScaleX = v;
    changed();
}

void DisplayObject::setScaleY(double v) {
    if (mScaleY == v) return;
    mScaleY = v;
    changed();
}

void DisplayObject::setAlpha(double v) {
    // NaN is caught first because std::clamp would let it through, and as NaN equals nothing, each
    // later call would count as a change.
    const double alpha = std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
    if (mAlpha == alpha) return;
    mAlpha = alpha;
    changed();
}

void DisplayObject::setVisible(bool v) {
    if (mVisible == v) return;
    mVisible = v;
    changed();
}

double DisplayObject::width() const {
    return localBounds().width * std::abs(mScaleX);
}

double DisplayObject::height() const {
    return localBounds().height * std::abs(mScaleY);
}

void DisplayObject::setWidth(double v) {
    double w = localBounds().width;
    // With local bounds 50 wide, a width of 100 gives scaleX 2. Empty bounds would mean dividing
    // by zero, so the call is then ignored, as it is for a negative or NaN width.
    if (w > 0 && v >= 0) setScaleX(v / w);
}

void DisplayObject::setHeight(double v) {
    double h = localBounds().height;
    if (h > 0 && v >= 0) setScaleY(v / h);
}

void DisplayObject::setFilters(std::vector<Ref<filters::BitmapFilter>> filters) {
    // The drawing code dereferences each filter unchecked, so null entries must not get into
    // mFilters.
    std::erase(filters, nullptr);
    mFilters = std::move(filters);
    changed();
}

Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->mParent) top = top->mParent;
    // The topmost ancestor counts only if it is a Stage; for a detached tree the cast gives
    // nullptr.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

void DisplayObject::rasterize(const RasterTarget& target, const RasterTransform& parent) const {
    if (!mVisible || !(mAlpha > 0)) return;
    rasterizeAsSource(target, parent.child(mX, mY, mScaleX, mScaleY, mAlpha));
}

void DisplayObject::rasterizeAsSource(const RasterTarget& target,
                                      const RasterTransform& transform) const {
    if (mFilters.empty()) {
        rasterizeContent(target, transform);
    } else {
        rasterizeFiltered(target, transform);
    }
}

void DisplayObject::rasterizeFiltered(const RasterTarget& target, const RasterTransform& t) const {
    Box b = localBounds();
    if (b.empty()) return;
    // Filters take a single scale, so the geometric mean of both axes is used: scales 2 and 8 give
    // 4.
    double scale = std::sqrt(std::abs(t.scaleX * t.scaleY));
    double margin = 0;
    for (const auto& f : mFilters) margin = std::max(margin, f->margin(scale));
    int m = static_cast<int>(std::ceil(margin));
    // The object's picture on its own, limited to what can reach the target.
    int l = static_cast<int>(std::floor(std::min(t.mapX(b.x), t.mapX(b.x + b.width)))) - m;
    // A negative scale swaps the mapped edges, hence min and max; rounding outwards keeps partly
    // covered pixels.
    int r = static_cast<int>(std::ceil(std::max(t.mapX(b.x), t.mapX(b.x + b.width)))) + m;
    int top = static_cast<int>(std::floor(std::min(t.mapY(b.y), t.mapY(b.y + b.height)))) - m;
    int bottom = static_cast<int>(std::ceil(std::max(t.mapY(b.y), t.mapY(b.y + b.height)))) + m;
    // Pixels up to m outside the target can still reach into it through a filter. With a target
    // 100 wide and m = 4, a range of -54 to 304 is cut to -4 to 104.
    l = std::max(l, -m);
    top = std::max(top, -m);
    r = std::min(r, target.width + m);
    bottom = std::min(bottom, target.height + m);
    if (l >= r || top >= bottom) return;

    // Layers are kept per nesting depth and reused from frame to frame.
    static std::deque<std::vector<uint32_t>> sLayers;
    static size_t sDepth = 0;
    // A filtered child drawn inside rasterizeContent() re-enters this method one level deeper and
    // may add a layer. A deque keeps the outer call's `pixels` reference valid when it grows at
    // the end; a vector could move its elements.
    if (sDepth == sLayers.size()) sLayers.emplace_back();
    std::vector<uint32_t>& pixels = sLayers[sDepth];
    struct Depth {
        Depth() { ++sDepth; }
        ~Depth() { --sDepth; }
    } depth;
    RasterTarget layer{nullptr, r - l, bottom - top, r - l};
    // Clears what the last use left behind. The pointer is taken afterwards because assign() may
    // reallocate.
    pixels.assign(static_cast<size_t>(layer.width) * layer.height, 0);
    layer.pixels = pixels.data();
    RasterTransform inLayer = t;
    // Moves the layer's origin to target column l: with l = -4 and tx = 10 the content is drawn at
    // 14.
    inLayer.tx -= l;
    inLayer.ty -= top;
    // The object's alpha is applied once, when the finished layer is blended below; keeping it
    // here would fade the content twice.
    inLayer.alpha = 1;
    rasterizeContent(layer, inLayer);
    for (const auto& f : mFilters) f->apply(layer, scale);
    for (int y = 0; y < layer.height; ++y) {
        for (int x = 0; x < layer.width; ++x) {
            uint32_t p = layer.at(x, y);
            uint32_t a = static_cast<uint32_t>(std::lround((p >> 24) * t.alpha));
            target.blend(x + l, y + top, p & 0xFFFFFF, a);
        }
    }
}

}  // namespace platform::display
