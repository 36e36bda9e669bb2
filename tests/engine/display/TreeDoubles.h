/*
 * Supplies a leaf of known size, a plain container, a root that sends frame events and a recorder
 * of what objects receive, so that tree behaviour can be tested without rendering. A test builds
 * its tree under a TestStage and calls advanceTime(), which resets one shared event and broadcasts
 * it to the registered frame listeners. EventLog hooks listeners onto chosen objects and gathers
 * their entries in order of arrival until take() empties it.
 */
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/EnterFrameEvent.h"
#include "engine/events/Event.h"
#include "engine/utils/MatrixUtil.h"
#include "platform/Object.h"

// Small stand-ins for the drawing classes and the stage, for tests of the display tree.
namespace tree_doubles {

using engine::display::DisplayObject;
using engine::display::DisplayObjectContainer;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

// A leaf that draws nothing: its bounds are the box (0, 0, width, height) of its own space.
class Box : public DisplayObject {
public:
    explicit Box(double w = 0.0, double h = 0.0, std::string n = "") : mW(w), mH(h) {
        setName(std::move(n));
    }
    Rectangle getBounds(const DisplayObject* targetSpace,
                        Rectangle* resultRect = nullptr) const override {
        const Matrix m = getTransformationMatrix(targetSpace);
        // The limits start reversed, so the first corner replaces all four of them.
        double minX = 1e308, minY = 1e308, maxX = -1e308, maxY = -1e308;
        // All four corners are needed because a rotation can make a different one the extreme. A
        // 10 x 20 box turned by 90 degrees runs from -20 to 0 in x and from 0 to 10 in y.
        for (const Point corner : {Point(0, 0), Point(mW, 0), Point(0, mH), Point(mW, mH)}) {
            const Point p = engine::utils::MatrixUtil::transformCoords(m, corner.x, corner.y);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const Rectangle r(minX, minY, maxX - minX, maxY - minY);
        // The result is returned in either case; resultRect may be null.
        if (resultRect) *resultRect = r;
        return r;
    }

private:
    double mW;
    double mH;
};

class Group : public DisplayObjectContainer {
public:
    explicit Group(std::string n = "") { setName(std::move(n)); }
};

// The root of a tree on the stage: keeps the frame-listener list and sends the frame event to it.
class TestStage : public DisplayObjectContainer {
public:
    TestStage() { setName("stage"); }
    bool isStage() const override { return true; }
    void addEnterFrameListener(DisplayObject* listener) override {
        // There is no check for duplicates: an object added twice is listed, and served, twice.
        mFrameListeners.emplace_back(listener);
    }
    void removeEnterFrameListener(DisplayObject* listener) override {
        // Takes out the first match only, so one of two registrations remains. An unknown listener
        // is ignored.
        auto it = std::find(mFrameListeners.begin(), mFrameListeners.end(), listener);
        if (it != mFrameListeners.end()) mFrameListeners.erase(it);
    }
    void getChildEventListeners(DisplayObject* object, std::string_view eventType,
                                ChildList& listeners) override {
        // Only the frame event asked of the stage itself uses the list; another type or another
        // object takes the base class's route. Both add to what the caller's list already holds.
        if (eventType == engine::events::Event::ENTER_FRAME && object == this) {
            listeners.insert(listeners.end(), mFrameListeners.begin(), mFrameListeners.end());
        } else {
            DisplayObjectContainer::getChildEventListeners(object, eventType, listeners);
        }
    }
    void advanceTime(double passedTime) {
        // One event serves all frames, so it must get the new time before it is broadcast.
        mEnterFrameEvent->reset(engine::events::Event::ENTER_FRAME, false, passedTime);
        broadcastEvent(mEnterFrameEvent);
    }
    size_t numFrameListeners() const { return mFrameListeners.size(); }

private:
    platform::Ref<engine::events::EnterFrameEvent> mEnterFrameEvent =
        platform::make<engine::events::EnterFrameEvent>(engine::events::Event::ENTER_FRAME, 0.0);
    ChildList mFrameListeners;
};

// Records "name:type" for each event an object receives.
class EventLog {
public:
    void watch(DisplayObject* object, std::string_view type) {
        // The listener holds plain pointers to this log and to the object, so the log must outlive
        // any dispatch to a watched object.
        object->addEventListener(type, [this, object](engine::events::Event* e) {
            entries.push_back(object->name() + ":" + e->type());
        });
    }
    // Leaves entries empty, so the next call returns only what came in since this one.
    std::vector<std::string> take() { return std::exchange(entries, {}); }
    std::vector<std::string> entries;
};

}  // namespace tree_doubles
