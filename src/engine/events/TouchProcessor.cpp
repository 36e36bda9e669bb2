/*
 * Turns queued pointer input into touches and sends them to the display objects under them.
 * `enqueue` adds entries at the front of the queue, and `advanceTime` takes them from the back in
 * batches, updates the current touches and passes each batch to `processTouches`, which finds
 * targets and dispatches one shared event. Ended touches leave the current list after that
 * dispatch. The control or command key adds a mirrored second touch when simulation is on, and
 * shift moves the mirror centre along. When the application is deactivated, running touches end at
 * once, without waiting for `advanceTime`.
 */
#include "engine/events/TouchProcessor.h"

#include <algorithm>
#include <limits>

#include "engine/display/Stage.h"
#include "engine/events/KeyboardEvent.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchMarker.h"
#include "engine/events/TouchPhase.h"
#include "platform/Error.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/events/Event.h"

namespace engine::events {

namespace {

constexpr uint32_t KEY_COMMAND = 15;
constexpr uint32_t KEY_SHIFT = 16;
constexpr uint32_t KEY_CONTROL = 17;

}  // namespace

TouchProcessor::TouchProcessor(display::Stage* stage)
    : mCurrentTouches(platform::make<TouchList>()), mStage(stage), mRoot(stage) {
    // The check must come before the first use of the stage below.
    if (!stage) throw platform::NullReferenceError();
    // Weak: the stage must not keep its processor alive.
    mKeyListener = platform::Function::weak(this, &TouchProcessor::onKey);
    mStage->addEventListener(KeyboardEvent::KEY_DOWN, mKeyListener);
    mStage->addEventListener(KeyboardEvent::KEY_UP, mKeyListener);
    monitorInterruptions(true);
}

TouchProcessor::~TouchProcessor() {
    monitorInterruptions(false);
}

// Removal compares callbacks by identity, so the stage listeners go by the same function object
// that was added. The destructor may follow and ask for the interruption listener's removal a
// second time.
void TouchProcessor::dispose() {
    monitorInterruptions(false);
    mStage->removeEventListener(KeyboardEvent::KEY_DOWN, mKeyListener);
    mStage->removeEventListener(KeyboardEvent::KEY_UP, mKeyListener);
    if (mTouchMarker) mTouchMarker->dispose();
}

void TouchProcessor::advanceTime(double passedTime) {
    mElapsedTime += passedTime;

    // Taps that are too old go before the queue is read, so a new touch cannot count them. Walking
    // backwards keeps the indexes still to come valid after an erase.
    for (size_t i = mLastTaps.size(); i-- > 0;) {
        if (mElapsedTime - mLastTaps[i]->timestamp() > mMultitapTime) {
            mLastTaps.erase(mLastTaps.begin() + static_cast<ptrdiff_t>(i));
        }
    }

    while (!mQueue.empty()) {
        // Runs once per batch: touches with an entry in the batch get their new phase below, the
        // others are reported as stationary. With an empty queue no phase changes.
        for (const auto& touch : *mCurrentTouches) {
            if (touch->phase() == TouchPhase::BEGAN || touch->phase() == TouchPhase::MOVED) {
                touch->setPhase(TouchPhase::STATIONARY);
            }
        }
        // A batch holds each touch once: it ends before the first entry of a touch it holds.
        while (!mQueue.empty() && !containsTouchWithID(mUpdatedTouches, mQueue.back().id)) {
            // The oldest entry is at the back. If touch 0 begins, touch 1 begins and touch 0
            // moves, the batches are {0, 1} and {0}, so listeners see the beginning of touch 0
            // before its move.
            const QueueEntry entry = std::move(mQueue.back());
            mQueue.pop_back();
            mUpdatedTouches.emplace_back(createOrUpdateTouch(entry));
        }
        // The batch leaves the collecting list before it is dispatched, and its ended touches
        // leave the current ones even when a listener throws: nobody gets the batch twice.
        mProcessedTouches.swap(mUpdatedTouches);
        struct FinishBatch {
            TouchProcessor& processor;
            ~FinishBatch() { processor.finishBatch(); }
        } finish{*this};
        processTouches(mProcessedTouches, mShiftDown, mCtrlDown);
    }
}

// Ended touches stay in the current list until here because listeners find them through the event,
// which carries that same list.
void TouchProcessor::finishBatch() {
    TouchList& current = *mCurrentTouches;
    for (size_t i = current.size(); i-- > 0;) {
        if (current[i]->phase() == TouchPhase::ENDED) {
            current.erase(current.begin() + static_cast<ptrdiff_t>(i));
        }
    }
    mProcessedTouches.clear();
}

void TouchProcessor::processTouches(const std::vector<platform::Ref<Touch>>& touches,
                                    bool shiftDown, bool ctrlDown) {
    mNumHoverRecords = 0;
    // One event serves the whole batch, so an object that lies on several chains is called once.
    const auto touchEvent =
        platform::make<TouchEvent>(TouchEvent::TOUCH, mCurrentTouches, shiftDown, ctrlDown);

    platform::geom::Point helperPoint;
    for (const auto& touch : touches) {
        // The old target and chain are saved now, because `setTarget` below replaces both.
        if (touch->phase() == TouchPhase::HOVER && touch->target()) {
            if (mNumHoverRecords == mHoveringTouchData.size()) mHoveringTouchData.emplace_back();
            HoverRecord& record = mHoveringTouchData[mNumHoverRecords++];
            record.touch = touch;
            record.target = touch->target();
            record.bubbleChain = touch->bubbleChain();
        }
        // Only hovering and beginning touches look for a target. A moved, stationary or ended
        // touch keeps the one it began on, so a drag still reports to its object after leaving it.
        if (touch->phase() == TouchPhase::HOVER || touch->phase() == TouchPhase::BEGAN) {
            helperPoint.x = touch->globalX();
            helperPoint.y = touch->globalY();
            touch->setTarget(mRoot ? mRoot->hitTest(helperPoint, true) : nullptr);
        }
    }

    // Objects the pointer has left hear of it first. The touch already has its new target, so a
    // query for the old one no longer finds it, which is how a listener notices the end of
    // hovering.
    for (size_t i = 0; i < mNumHoverRecords; ++i) {
        HoverRecord& record = mHoveringTouchData[i];
        if (record.touch->target() != record.target.get()) touchEvent->dispatch(record.bubbleChain);
    }
    for (const auto& touch : touches) touch->dispatchEvent(touchEvent.get());

    // Release what the records hold, keeping their storage.
    for (size_t i = 0; i < mNumHoverRecords; ++i) {
        HoverRecord& record = mHoveringTouchData[i];
        record.touch = nullptr;
        record.target = nullptr;
        record.bubbleChain.clear();
    }
    mNumHoverRecords = 0;
}

void TouchProcessor::enqueue(int32_t touchID, std::string_view phase, double globalX,
                             double globalY, double pressure, double width, double height) {
    mQueue.push_front(
        QueueEntry{touchID, std::string(phase), globalX, globalY, pressure, width, height});

    // Touch 0 is the mouse. Its mirror image is queued right after it as touch 1 with the same
    // phase, so both usually land in one batch.
    if (mCtrlDown && simulateMultitouch() && touchID == 0) {
        mTouchMarker->moveMarker(globalX, globalY, mShiftDown);
        mQueue.push_front(QueueEntry{1, std::string(phase), mTouchMarker->mockX(),
                                     mTouchMarker->mockY(), 1.0, 1.0, 1.0});
    }
}

// Moves a hovering mouse just past the nearest edge, so that the object under it can learn that
// the pointer is gone. On an 800 by 600 stage, a mouse at (790, 300) has the distances 790, 10,
// 300 and 300 and goes to (801, 300). A pressed mouse is left alone.
void TouchProcessor::enqueueMouseLeftStage() {
    Touch* mouse = getCurrentTouch(0);
    if (!mouse || mouse->phase() != TouchPhase::HOVER) return;

    const double x = mouse->globalX();
    const double y = mouse->globalY();
    const double width = mStage->stageWidth();
    const double height = mStage->stageHeight();
    const double left = x;
    const double right = width - x;
    const double top = y;
    const double bottom = height - y;
    // `std::min` returns one of the four values unchanged, so the exact comparisons below are sure
    // to match. On a tie the order is left, right, top, bottom.
    const double nearest = std::min({left, right, top, bottom});

    double exitX = x;
    double exitY = y;
    if (left == nearest) {
        exitX = -1;
    } else if (right == nearest) {
        exitX = width + 1;
    } else if (top == nearest) {
        exitY = -1;
    } else {
        exitY = height + 1;
    }
    enqueue(0, TouchPhase::HOVER, exitX, exitY);
}

// Reuses the current touch with this id, so a mouse that hovers and then presses stays one object.
// The result is borrowed from the current list.
Touch* TouchProcessor::createOrUpdateTouch(const QueueEntry& entry) {
    Touch* touch = getCurrentTouch(entry.id);
    if (!touch) {
        auto created = platform::make<Touch>(entry.id);
        addCurrentTouch(created);
        touch = created.get();
    }
    touch->setGlobalX(entry.globalX);
    touch->setGlobalY(entry.globalY);
    touch->setPhase(entry.phase);
    touch->setTimestamp(mElapsedTime);
    touch->setPressure(entry.pressure);
    touch->setWidth(entry.width);
    touch->setHeight(entry.height);
    // Comes after position and timestamp are set: the tap search compares the position, and the
    // stored copy needs both.
    if (entry.phase == TouchPhase::BEGAN) updateTapCount(*touch);
    return touch;
}

// Compares squared distances. With a multitap distance of 25, touches at (10, 10) and (25, 30)
// differ by 15 and 20, and 225 + 400 = 625 still counts as near.
void TouchProcessor::updateTapCount(Touch& touch) {
    const double limit = mMultitapDistance * mMultitapDistance;
    auto nearby = std::find_if(mLastTaps.begin(), mLastTaps.end(), [&](const auto& tap) {
        const double dx = tap->globalX() - touch.globalX();
        const double dy = tap->globalY() - touch.globalY();
        return dx * dx + dy * dy <= limit;
    });
    if (nearby != mLastTaps.end()) {
        touch.setTapCount((*nearby)->tapCount() + 1);
        // The new tap takes the old one's place with the higher count, so a third quick tap finds
        // 2 and becomes 3.
        mLastTaps.erase(nearby);
    } else {
        touch.setTapCount(1);
    }
    // A copy, because the live touch goes on changing its position and timestamp.
    mLastTaps.push_back(touch.clone());
}

// Removes an older touch with the same id first, so an id occurs at most once among the current
// touches.
void TouchProcessor::addCurrentTouch(const platform::Ref<Touch>& touch) {
    TouchList& current = *mCurrentTouches;
    for (size_t i = current.size(); i-- > 0;) {
        if (current[i]->id() == touch->id())
            current.erase(current.begin() + static_cast<ptrdiff_t>(i));
    }
    current.push_back(touch);
}

Touch* TouchProcessor::getCurrentTouch(int32_t touchID) const {
    for (const auto& touch : *mCurrentTouches) {
        if (touch->id() == touchID) return touch.get();
    }
    return nullptr;
}

bool TouchProcessor::containsTouchWithID(const std::vector<platform::Ref<Touch>>& touches,
                                         int32_t touchID) const {
    return std::any_of(touches.begin(), touches.end(),
                       [touchID](const auto& touch) { return touch->id() == touchID; });
}

int32_t TouchProcessor::numCurrentTouches() const {
    return static_cast<int32_t>(mCurrentTouches->size());
}

void TouchProcessor::setSimulateMultitouch(bool value) {
    if (value == simulateMultitouch()) return;
    if (value) {
        mTouchMarker = platform::make<TouchMarker>();
        // Stays hidden until `onKey` sees the control or command key change.
        mTouchMarker->setVisible(false);
        mStage->addChild(mTouchMarker.get());
    } else {
        mTouchMarker->removeFromParent(true);
        mTouchMarker = nullptr;
    }
}

void TouchProcessor::onKey(KeyboardEvent* event) {
    const uint32_t keyCode = event->keyCode();
    const bool down = event->type() == KeyboardEvent::KEY_DOWN;
    if (keyCode == KEY_CONTROL || keyCode == KEY_COMMAND) {
        const bool wasCtrlDown = mCtrlDown;
        mCtrlDown = down;
        // The key state is recorded even without simulation. A repeated key-down changes nothing
        // and must not queue another touch.
        if (!simulateMultitouch() || wasCtrlDown == mCtrlDown) return;

        mTouchMarker->setVisible(mCtrlDown);
        // The centre returns to the middle of the stage on each change, before the marker moves,
        // because the mock position depends on it.
        mTouchMarker->moveCenter(mStage->stageWidth() / 2.0, mStage->stageHeight() / 2.0);

        Touch* mouseTouch = getCurrentTouch(0);
        Touch* mockedTouch = getCurrentTouch(1);
        if (mouseTouch) mTouchMarker->moveMarker(mouseTouch->globalX(), mouseTouch->globalY());

        // Releasing the key ends the second touch where it last was.
        if (wasCtrlDown && mockedTouch && mockedTouch->phase() != TouchPhase::ENDED) {
            mQueue.push_front(QueueEntry{1, TouchPhase::ENDED, mockedTouch->globalX(),
                                         mockedTouch->globalY(), 1.0, 1.0, 1.0});
        } else if (mCtrlDown && mouseTouch) {
            // The second touch joins in the mouse's state: it hovers if the mouse is not pressed,
            // otherwise it begins, even in the middle of a drag, since it is new to listeners.
            const bool hovering = mouseTouch->phase() == TouchPhase::HOVER ||
                                  mouseTouch->phase() == TouchPhase::ENDED;
            mQueue.push_front(QueueEntry{1, hovering ? TouchPhase::HOVER : TouchPhase::BEGAN,
                                         mTouchMarker->mockX(), mTouchMarker->mockY(), 1.0, 1.0,
                                         1.0});
        }
    } else if (keyCode == KEY_SHIFT) {
        mShiftDown = down;
    }
}

// Does nothing without an application object, or when asked to remove a listener that was never
// made. The listener is created once and kept, so that adding and removing use the same one.
void TouchProcessor::monitorInterruptions(bool enable) {
    auto* application = platform::desktop::NativeApplication::nativeApplication();
    if (!application || (!enable && !mInterruptionListener)) return;
    if (!mInterruptionListener) {
        mInterruptionListener = platform::Function::weak(this, &TouchProcessor::onInterruption);
    }
    if (enable) {
        application->addEventListener(platform::events::Event::DEACTIVATE, mInterruptionListener,
                                      false, 0, true);
    } else {
        application->removeEventListener(platform::events::Event::DEACTIVATE,
                                         mInterruptionListener);
    }
}

void TouchProcessor::onInterruption(platform::events::Event*) {
    // A listener called below may release the last other reference to this processor.
    const platform::Ref<TouchProcessor> keepAlive(this);
    if (!mCurrentTouches->empty()) {
        // An ended touch that the player did not end: listeners must not take it as a release.
        for (const auto& touch : *mCurrentTouches) {
            // Hovering touches are not pressed, so they have nothing to cancel and keep their
            // phase.
            if (touch->phase() == TouchPhase::BEGAN || touch->phase() == TouchPhase::MOVED ||
                touch->phase() == TouchPhase::STATIONARY) {
                touch->setPhase(TouchPhase::ENDED);
                touch->setCancelled(true);
            }
        }
        // A separate list of references, so the walk over the batch does not depend on the current
        // list staying unchanged while listeners run.
        const std::vector<platform::Ref<Touch>> touches(mCurrentTouches->begin(),
                                                        mCurrentTouches->end());
        processTouches(touches, mShiftDown, mCtrlDown);
    }
    mCurrentTouches->clear();
    // Waiting entries belong to touches that are now gone; a leftover move would create its touch
    // anew without a beginning.
    mQueue.clear();
}

}  // namespace engine::events
