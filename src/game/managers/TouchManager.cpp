/*
 * Translates raw touch events into widget callbacks by hanging one listener on the target for each
 * added object. add() keeps the object and passes its fields to interaction(), which copies them
 * into a Registration and binds that to the target's touch event. From then on events go straight
 * to the Registration, which follows one finger through press, movement and release, or transforms
 * the target under two fingers. The manager's list serves only removal: listeners are taken off
 * the target, then the objects are disposed.
 */
#include "game/managers/TouchManager.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "platform/utils/Timer.h"

namespace game::managers {

namespace {

using engine::display::DisplayObject;
using engine::events::Touch;
using engine::events::TouchEvent;
using engine::events::TouchList;
using engine::events::TouchPhase;
using platform::Function;
using platform::Ref;

// One `add`: the callbacks and flags as they were then, and the state of the current press.
// The target's "touch" listener holds it; it holds the target only weakly.
class Registration : public platform::Object {
public:
    // The tolerances are copied, so changing the manager's px or py affects later registrations
    // only. The timer ticks once per press and holds its callback weakly: it belongs to this
    // registration, and a strong callback would keep both alive in a ring.
    Registration(DisplayObject* target, double px, double py) : mTarget(target), mPx(px), mPy(py) {
        mHoldTimer = platform::make<platform::utils::Timer>(TouchManager::HOLD_DELAY, 1);
        mHoldTimer->addEventListener(platform::utils::TimerEvent::TIMER,
                                     Function::weak(this, &Registration::onHold));
    }
    // Ends a hold that is still being counted when the listener goes away.
    ~Registration() override { mHoldTimer->stop(); }
    PLATFORM_CLASS_NAME("game.managers::TouchRegistration")

    Function down, up, click, move, moveOver, hold, over, scale, rotate;
    bool canHDrag = false;
    bool canVDrag = false;
    bool canMutiTouch = false;

    // Two touches without canMutiTouch, or three and more, reach neither branch and change nothing
    // here.
    void onTouch(TouchEvent* e) {
        const auto touches = e->touches();
        if (touches.size() == 1) {
            single(e, touches.front().get());
        } else if (touches.size() == 2 && canMutiTouch) {
            twoFingers(touches[0].get(), touches[1].get());
        }
    }

private:
    // Follows one press. mTapping is true from press to release, while mCanClick is true only as
    // long as the press may still count as a tap. Leaving the tolerance clears mCanClick alone, so
    // move callbacks continue.
    void single(TouchEvent* e, Touch* t) {
        const std::string& phase = t->phase();
        if (phase == TouchPhase::BEGAN) {
            mBx = t->globalX();
            mBy = t->globalY();
            mCanClick = true;
            mTapping = true;
            // The event comes from a pool and is reused: a hold that fires later gets an event
            // of its own over a copy of the press's touches.
            mPressTouches = platform::make<TouchList>();
            for (const auto& each : e->touches()) mPressTouches->push_back(each->clone());
            if (down) down(e);
            // Rewinds the one-tick timer, so that each press waits the full HOLD_DELAY.
            mHoldTimer->reset();
            mHoldTimer->start();
        } else if (phase == TouchPhase::MOVED) {
            // Each axis is checked by itself, and exactly the limit still passes. With px and py
            // at 10, a press at (100, 100) stays a tap at (110, 108) but not at (111, 100). Moving
            // back does not restore it, since only a new press sets mCanClick.
            if (std::abs(t->globalX() - mBx) > mPx || std::abs(t->globalY() - mBy) > mPy) {
                mCanClick = false;
            }
            // Any movement ends the wait for a hold, even one within the tolerance. A press that
            // shifts by 3 points and then rests for a second is therefore still a click on
            // release.
            mHoldTimer->stop();
            // Dragging comes first, so the move callback finds the target at its new position.
            if (canHDrag || canVDrag) drag(t);
            if (mTapping && move) move(e);
        } else if (phase == TouchPhase::ENDED) {
            mTapping = false;
            // A cancelled touch (the player did not end it) is no tap.
            if (mCanClick && !t->cancelled()) {
                if (click) click(e);
            } else if (move && moveOver) {
                // Reached when the finger left the tolerance, when a hold has fired, or when the
                // touch was cancelled. It also needs a move callback, not just moveOver.
                moveOver(e);
            }
            // Comes after click or moveOver, and also for cancelled touches.
            if (up) up(e);
            // Without this a quick tap would still be followed by a hold.
            mHoldTimer->stop();
            // The copies hold the press's targets and their parents: kept past the press, they
            // would keep the target (which holds this registration) alive for good.
            mPressTouches = nullptr;
        } else if (phase == TouchPhase::HOVER) {
            if (over) over(e);
        }
    }

    // Movement is measured in the parent's coordinates because x and y are set in them. Under a
    // parent scaled by 2, a finger that travels 10 points moves the target by 5.
    void drag(Touch* t) {
        Ref<DisplayObject> target = mTarget.lock();
        if (!target || !target->parent()) return;
        mDelta = t->getMovement(target->parent());
        if (canHDrag) target->setX(target->x() + mDelta.x);
        if (canVDrag) target->setY(target->y() + mDelta.y);
    }

    // Compares the line between the fingers before and after the event and applies the same turn,
    // stretch and shift to the target. Positions are taken in the parent's space, so the target's
    // own changes do not disturb them.
    void twoFingers(Touch* a, Touch* b) {
        Ref<DisplayObject> d = mTarget.lock();
        if (!d || !d->parent()) return;
        const DisplayObject* p = d->parent();
        const auto currentPosA = a->getLocation(p);
        const auto previousPosA = a->getPreviousLocation(p);
        const auto currentPosB = b->getLocation(p);
        const auto previousPosB = b->getPreviousLocation(p);
        const double cvx = currentPosA.x - currentPosB.x;
        const double cvy = currentPosA.y - currentPosB.y;
        const double pvx = previousPosA.x - previousPosB.x;
        const double pvy = previousPosA.y - previousPosB.y;
        // The difference can be off by a full turn when the angle crosses from pi to minus pi,
        // which gives the same rotation.
        const double deltaAngle = std::atan2(cvy, cvx) - std::atan2(pvy, pvx);
        // Both local points must be read before the pivot or position changes, because the
        // conversion depends on the target's current transformation.
        const auto previousLocalA = a->getPreviousLocation(d.get());
        const auto previousLocalB = b->getPreviousLocation(d.get());
        // The old midpoint of the fingers becomes the pivot and is placed at their new midpoint,
        // so the target turns and grows around the spot between the fingers.
        d->setPivotX((previousLocalA.x + previousLocalB.x) * 0.5);
        d->setPivotY((previousLocalA.y + previousLocalB.y) * 0.5);
        d->setX((currentPosA.x + currentPosB.x) * 0.5);
        d->setY((currentPosA.y + currentPosB.y) * 0.5);
        d->setRotation(d->rotation() + deltaAngle);
        // Fingers that go from 100 to 150 apart give 1.5, so a scale of 2 becomes 3. Multiplying
        // both axes keeps the target's proportions.
        const double sizeDiff = std::hypot(cvx, cvy) / std::hypot(pvx, pvy);
        d->setScaleX(d->scaleX() * sizeDiff);
        d->setScaleY(d->scaleY() * sizeDiff);
        // Both callbacks run on each two-finger event that gets this far, whether or not the size
        // or the angle changed.
        if (scale) scale();
        if (rotate) rotate();
    }

    void onHold() {
        // Cleared even when no hold callback is set, so a long still press is never a click.
        mCanClick = false;
        mHoldTimer->stop();
        if (!hold || !mPressTouches) return;
        // The callback may remove the listener, which owns this registration. The extra reference
        // keeps the object alive until the callback returns.
        Ref<Registration> self(this);
        auto event = platform::make<TouchEvent>(TouchEvent::TOUCH, mPressTouches);
        hold(event.get());
    }

    platform::WeakRef<DisplayObject> mTarget;
    double mPx;
    double mPy;
    Ref<platform::utils::Timer> mHoldTimer;
    Ref<TouchList> mPressTouches;
    platform::geom::Point mDelta;
    bool mCanClick = false;
    bool mTapping = false;
    double mBx = 0;
    double mBy = 0;
};

// The target has to be read before dispose() clears it. If it is already gone, only the object is
// left to empty.
void unregister(TouchObject* object) {
    if (DisplayObject* target = object->dispacher()) {
        target->removeEventListeners(TouchEvent::TOUCH);
    }
    object->dispose();
}

}  // namespace

TouchManager::TouchManager() = default;
TouchManager::~TouchManager() = default;

// The object is listed even when its target is null, though no listener is made then. Adding the
// same object twice gives two listeners, and its callbacks run twice.
void TouchManager::add(TouchObject* to) {
    mTo = Ref<TouchObject>(to);
    mTos.push_back(mTo);
    interaction(to->dispacher(), to->down, to->up, to->click, to->move, to->moveOver, to->hold,
                to->canHDrag, to->canVDrage, to->canMultiTouch, to->scale, to->rotate, to->over);
}

// The callbacks share one type, so swapped arguments would compile. Note that scale and rotate
// come before over.
void TouchManager::interaction(DisplayObject* dispatcher, Function down, Function up,
                               Function click, Function move, Function moveOver, Function hold,
                               bool canHDrag, bool canVDrag, bool canMutiTouch, Function scale,
                               Function rotate, Function over) {
    if (!dispatcher) return;
    auto registration = platform::make<Registration>(dispatcher, px, py);
    registration->down = std::move(down);
    registration->up = std::move(up);
    registration->click = std::move(click);
    registration->move = std::move(move);
    registration->moveOver = std::move(moveOver);
    registration->hold = std::move(hold);
    registration->over = std::move(over);
    registration->scale = std::move(scale);
    registration->rotate = std::move(rotate);
    registration->canHDrag = canHDrag;
    registration->canVDrag = canVDrag;
    registration->canMutiTouch = canMutiTouch;
    // After this call the listener is the only owner of the registration.
    dispatcher->addEventListener(TouchEvent::TOUCH,
                                 Function::bind(registration, &Registration::onTouch));
}

// Matches are collected first, since erasing from mTos while looping over it would invalidate the
// loop, and disposing clears the target being compared. With no match the display object keeps its
// listeners.
void TouchManager::remove(DisplayObject* displayObject) {
    if (!displayObject) return;
    std::vector<Ref<TouchObject>> gone;
    for (const auto& object : mTos) {
        if (object->dispacher() == displayObject) gone.push_back(object);
    }
    if (gone.empty()) return;
    displayObject->removeEventListeners(TouchEvent::TOUCH);
    for (const auto& object : gone) {
        object->dispose();
        mTos.erase(std::find(mTos.begin(), mTos.end(), object));
    }
}

void TouchManager::removeAll() {
    // The list is emptied before any object is disposed, so code triggered by the disposal finds
    // no half-processed entries.
    const auto objects = std::move(mTos);
    mTos.clear();
    for (const auto& object : objects) unregister(object.get());
}

// Also releases the last added object, which removeAll() leaves in mTo. Calling it again does
// nothing.
void TouchManager::dispose() {
    removeAll();
    mTo = nullptr;
}

}  // namespace game::managers
