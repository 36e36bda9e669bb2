#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/Touch.h"
#include "engine/events/TouchList.h"
#include "platform/Function.h"
#include "platform/Object.h"

namespace platform::events {
class Event;
}
namespace engine::display {
class DisplayObject;
class Stage;
}  // namespace engine::display

namespace engine::events {

class KeyboardEvent;
class TouchMarker;

// Turns native touch and mouse input into touches and "touch" events. Input is only queued
// between frames; once a frame, `advanceTime` turns the queue into touches and dispatches the
// events, batch by batch, in arrival order. It also keeps the mouse's hover touch and tells an
// object when the pointer has left it, counts quick taps, ends every touch when the application
// goes to the background (marking them cancelled), and can mirror the mouse into a second,
// simulated touch (control key down; shift moves both together) shown by two markers.
class TouchProcessor : public platform::Object {
public:
    explicit TouchProcessor(display::Stage* stage);
    ~TouchProcessor() override;
    PLATFORM_CLASS_NAME("engine.events::TouchProcessor")

    // Stops listening to the stage's keys and the application; disposes the markers. The touches
    // and the queue stay.
    virtual void dispose();
    virtual void advanceTime(double passedTime);
    // Queues one input in stage coordinates.
    virtual void enqueue(int32_t touchID, std::string_view phase, double globalX, double globalY,
                         double pressure = 1.0, double width = 1.0, double height = 1.0);
    // Moves the mouse's hover touch just outside the nearest edge of the stage.
    virtual void enqueueMouseLeftStage();

    virtual bool simulateMultitouch() const { return mTouchMarker != nullptr; }
    virtual void setSimulateMultitouch(bool value);
    virtual double multitapTime() const { return mMultitapTime; }
    virtual void setMultitapTime(double value) { mMultitapTime = value; }
    virtual double multitapDistance() const { return mMultitapDistance; }
    virtual void setMultitapDistance(double value) { mMultitapDistance = value; }
    // The object whose hit test finds the targets; it must share the stage's coordinates.
    virtual display::DisplayObject* root() const { return mRoot.get(); }
    virtual void setRoot(display::DisplayObject* value) { mRoot = value; }
    virtual display::Stage* stage() const { return mStage.get(); }
    virtual int32_t numCurrentTouches() const;

protected:
    // One queued input.
    struct QueueEntry {
        int32_t id;
        std::string phase;
        double globalX;
        double globalY;
        double pressure;
        double width;
        double height;
    };

    virtual void processTouches(const std::vector<platform::Ref<Touch>>& touches, bool shiftDown,
                                bool ctrlDown);

    // Newest entry first.
    std::deque<QueueEntry> mQueue;
    // Every touch that is down or hovering, in order of creation.
    platform::Ref<TouchList> mCurrentTouches;

private:
    struct HoverRecord {
        platform::Ref<Touch> touch;
        platform::Ref<display::DisplayObject> target;
        Touch::Chain bubbleChain;
    };

    Touch* createOrUpdateTouch(const QueueEntry& entry);
    void updateTapCount(Touch& touch);
    void addCurrentTouch(const platform::Ref<Touch>& touch);
    Touch* getCurrentTouch(int32_t touchID) const;
    bool containsTouchWithID(const std::vector<platform::Ref<Touch>>& touches,
                             int32_t touchID) const;
    void onKey(KeyboardEvent* event);
    void monitorInterruptions(bool enable);
    // Drops the ended touches and the dispatched batch.
    void finishBatch();
    void onInterruption(platform::events::Event* event);

    platform::Ref<display::Stage> mStage;
    platform::Ref<display::DisplayObject> mRoot;
    double mElapsedTime = 0.0;
    platform::Ref<TouchMarker> mTouchMarker;
    std::vector<platform::Ref<Touch>> mLastTaps;
    bool mShiftDown = false;
    bool mCtrlDown = false;
    double mMultitapTime = 0.3;
    double mMultitapDistance = 25.0;

    // Scratch of one batch, kept to spare the allocations: the batch being collected and the
    // one being dispatched.
    std::vector<platform::Ref<Touch>> mUpdatedTouches;
    std::vector<platform::Ref<Touch>> mProcessedTouches;
    std::vector<HoverRecord> mHoveringTouchData;
    size_t mNumHoverRecords = 0;

    platform::Function mKeyListener;
    platform::Function mInterruptionListener;
};

}  // namespace engine::events
