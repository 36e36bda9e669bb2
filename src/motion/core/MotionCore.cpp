/*
 * Places an object on its parent timeline and turns pause, reverse and seek requests into changes
 * of its start there. The parent works out a child's local time from the child's start, time scale
 * and direction, so a seek moves the start while the parent's clock runs on. Construction reads
 * the options and links the object in; later, setEnabled takes it out or puts it back.
 */
#include "motion/core/MotionCore.h"

#include <cmath>
#include <limits>

#include "motion/MotionTween.h"
#include "motion/core/MotionTimeline.h"
#include "platform/Convert.h"

namespace motion::core {

using platform::Ref;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

MotionCore::MotionCore(double duration, Ref<Vars> options) {
    vars = options ? std::move(options) : platform::make<Vars>();
    if (vars->truthy("isGSVars")) {
        // A wrapper record without a record inside counts as an empty one.
        Ref<Vars> inner(vars->get("vars").as<Vars>());
        vars = inner ? inner : platform::make<Vars>();
    }
    cachedDuration = cachedTotalDuration = duration;
    _delay = vars->truthy("delay") ? platform::toNumber(vars->get("delay")) : 0;
    cachedTimeScale = vars->truthy("timeScale") ? platform::toNumber(vars->get("timeScale")) : 1;
    active = duration == 0 && _delay == 0 &&
             !platform::looseEquals(vars->get("immediateRender"), platform::Value(false));
    cachedTotalTime = cachedTime = 0;
    data = vars->get("data");

    if (!_classInitted) {
        // The roots are made inside the start-up, after the frame counter left NaN: they stop
        // here and stay without a parent.
        if (!std::isnan(MotionTween::rootFrame())) return;
        // The flag goes up only after initClass returns: the roots made inside must still find it
        // false to take the early return above.
        MotionTween::initClass();
        _classInitted = true;
    }

    MotionTimeline* parentTimeline = vars->get("timeline").as<MotionTimeline>();
    if (!parentTimeline) {
        parentTimeline = vars->truthy("useFrames") ? MotionTween::rootFramesTimeline().get()
                                                   : MotionTween::rootTimeline().get();
    }
    // insert adds the delay itself, so with the parent at 10 and a delay of 2 the start becomes
    // 12.
    parentTimeline->insert(this, parentTimeline->cachedTotalTime);
    // Written directly, because setReversed would shift the start to hold local time 0; this way
    // playback begins at the end and runs back.
    if (vars->truthy("reversed")) cachedReversed = true;
    if (vars->truthy("paused")) setPaused(true);
}

MotionCore::~MotionCore() = default;

const platform::PropertyTable* MotionCore::properties() const {
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t;
        t.add<MotionCore>("delay", &MotionCore::delay, &MotionCore::setDelay)
            .add<MotionCore>("duration", &MotionCore::duration, &MotionCore::setDuration)
            .add<MotionCore>("totalDuration", &MotionCore::totalDuration,
                             &MotionCore::setTotalDuration)
            .add<MotionCore>("currentTime", &MotionCore::currentTime, &MotionCore::setCurrentTime)
            // Writing the total time is the same move as writing the current time.
            .add<MotionCore>("totalTime", &MotionCore::totalTime, &MotionCore::setCurrentTime)
            .add<MotionCore>("startTime", &MotionCore::startTime, &MotionCore::setStartTime)
            .add<MotionCore>("reversed", &MotionCore::reversed, &MotionCore::setReversed)
            .add<MotionCore>("paused", &MotionCore::paused, &MotionCore::setPaused);
        return t;
    }();
    return &table;
}

MotionTimeline* MotionCore::parent() const {
    return timeline.get();
}

void MotionCore::play() {
    setReversed(false);
    setPaused(false);
}

void MotionCore::pause() {
    setPaused(true);
}

void MotionCore::resume() {
    setPaused(false);
}

// Direction and pause are cleared first because setTotalTime computes the start from both. Seeking
// to -2 at time scale 1 puts the start 2 ahead of the parent's time.
void MotionCore::restart(bool includeDelay, bool suppressEvents) {
    setReversed(false);
    setPaused(false);
    setTotalTime(includeDelay ? -_delay : 0, suppressEvents);
}

void MotionCore::reverse(bool forceResume) {
    setReversed(true);
    if (forceResume) {
        setPaused(false);
    } else if (gc) {
        setEnabled(true, false);
    }
}

void MotionCore::renderTime(double, bool, bool) {}

// With skipRender false this only renders at the total duration; the disabling and the callbacks
// below belong to calls with skipRender true.
void MotionCore::complete(bool skipRender, bool suppressEvents) {
    if (!skipRender) {
        renderTime(cachedTotalDuration, suppressEvents, false);
        return;
    }
    Ref<MotionCore> self(this);
    MotionTimeline* tl = parent();
    if (tl && tl->autoRemoveChildren) {
        setEnabled(false, false);
    } else {
        active = false;
    }
    if (suppressEvents) return;
    if (vars->truthy("onComplete") && cachedTotalTime >= cachedTotalDuration && !cachedReversed) {
        vars->call("onComplete", "onCompleteParams");
    } else if (cachedReversed && cachedTotalTime == 0 && vars->truthy("onReverseComplete")) {
        vars->call("onReverseComplete", "onReverseCompleteParams");
    }
}

void MotionCore::invalidate() {}

bool MotionCore::setEnabled(bool enabled, bool ignoreTimeline) {
    // Leaving the list may drop the last reference other than the caller's.
    Ref<MotionCore> self(this);
    gc = !enabled;
    MotionTimeline* tl = parent();
    if (enabled) {
        active = !cachedPaused && cachedTotalTime > 0 && cachedTotalTime < cachedTotalDuration;
        // insert adds the delay again, so it is taken off here to keep the start unchanged.
        if (!ignoreTimeline && cachedOrphan && tl) tl->insert(this, cachedStartTime - _delay);
    } else {
        active = false;
        if (!ignoreTimeline && !cachedOrphan && tl) tl->remove(this, true);
    }
    return false;
}

void MotionCore::kill() {
    setEnabled(false, false);
}

void MotionCore::setDirtyCache(bool includeSelf) {
    MotionCore* node = includeSelf ? this : parent();
    while (node) {
        node->cacheIsDirty = true;
        node = node->parent();
    }
}

// Solves the parent's local time formula for the start. With the parent at 10, time scale 2 and a
// requested time of 4, the start becomes 8, and (10 - 8) * 2 gives 4 again. While paused, the
// pause time stands in for the clock, since resuming adds the paused span to the start.
void MotionCore::setTotalTime(double time, bool suppressEvents) {
    MotionTimeline* tl = parent();
    if (!tl) return;
    double t = cachedPaused ? cachedPauseTime : tl->cachedTotalTime;
    if (cachedReversed) {
        cachedStartTime = t - (cachedTotalDuration - time) / cachedTimeScale;
    } else {
        cachedStartTime = t - time / cachedTimeScale;
    }
    if (!tl->cacheIsDirty) setDirtyCache(false);
    if (time != cachedTotalTime) renderTime(time, suppressEvents, false);
}

void MotionCore::setDelay(double n) {
    // _delay must still hold the old value here, as setStartTime subtracts it and insert adds it
    // back; start 12 with the delay changed from 2 to 5 gives 15.
    setStartTime(startTime() + (n - _delay));
    _delay = n;
}

void MotionCore::setDuration(double n) {
    double old = cachedDuration;
    cachedDuration = cachedTotalDuration = n;
    setDirtyCache(true);
    // Keeps the fraction played, without events: 2 of 4 becomes 4 of 8.
    if (active && !cachedPaused && n != 0) {
        // From a zero duration there is no progress to keep (the ratio would be NaN).
        setTotalTime(old != 0 ? cachedTotalTime * (n / old) : cachedTotalTime, true);
    }
}

void MotionCore::setStartTime(double n) {
    MotionTimeline* tl = parent();
    if (tl && (n != cachedStartTime || gc)) {
        tl->insert(this, n - _delay);
    } else {
        cachedStartTime = n;
    }
}

void MotionCore::setReversed(bool b) {
    if (b == cachedReversed) return;
    cachedReversed = b;
    // Seeking to the same local time recomputes the start for the new direction, so the position
    // does not jump.
    setTotalTime(cachedTotalTime, true);
}

void MotionCore::setPaused(bool b) {
    MotionTimeline* tl = parent();
    if (b != cachedPaused && tl) {
        if (b) {
            cachedPauseTime = tl->rawTime();
        } else {
            // Shifts the start by the paused span: at time scale 1, start 8, paused at 10 and
            // resumed at 15 gives 13, and local time is still 2.
            cachedStartTime += tl->rawTime() - cachedPauseTime;
            cachedPauseTime = kNaN;
            setDirtyCache(false);
        }
        cachedPaused = b;
        active = !cachedPaused && cachedTotalTime > 0 && cachedTotalTime < cachedTotalDuration;
    }
    if (!b && gc) setEnabled(true, false);
}

}  // namespace motion::core
