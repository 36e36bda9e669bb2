#pragma once

#include <limits>

#include "motion/core/Vars.h"
#include "platform/Object.h"
#include "platform/PropertyTable.h"
#include "platform/Value.h"

namespace motion {
class MotionTween;
}

namespace motion::core {

class MotionTimeline;

// Anything with a place in time on a timeline: a start, a delay, a duration, a time scale,
// pause and reverse states and completion callbacks. Every one of them is linked into a parent
// timeline when it is made (the two roots excepted).
//
// Times: `cachedStartTime` is on the parent's clock (seconds on the seconds root, frames on the
// frames root), the other cached times are local.
class MotionCore : public platform::Object {
public:
    static constexpr double version = 1.693;

    explicit MotionCore(double duration = 0, platform::Ref<Vars> vars = nullptr);
    ~MotionCore() override;
    PLATFORM_CLASS_NAME("motion.core::MotionCore")
    const platform::PropertyTable* properties() const override;

    virtual void play();
    virtual void pause();
    virtual void resume();
    virtual void restart(bool includeDelay = false, bool suppressEvents = true);
    virtual void reverse(bool forceResume = true);
    virtual void renderTime(double time, bool suppressEvents = false, bool force = false);
    virtual void complete(bool skipRender = false, bool suppressEvents = false);
    virtual void invalidate();
    virtual bool setEnabled(bool enabled, bool ignoreTimeline = false);
    virtual void kill();
    virtual void setDirtyCache(bool includeSelf = true);
    // Moves to a local time by shifting the start; also the write of `totalTime`.
    virtual void setTotalTime(double time, bool suppressEvents = false);

    virtual double delay() const { return _delay; }
    virtual void setDelay(double n);
    virtual double duration() const { return cachedDuration; }
    virtual void setDuration(double n);
    virtual double totalDuration() const { return cachedTotalDuration; }
    virtual void setTotalDuration(double n) { setDuration(n); }
    virtual double currentTime() const { return cachedTime; }
    virtual void setCurrentTime(double n) { setTotalTime(n, false); }
    virtual double totalTime() const { return cachedTotalTime; }
    virtual double startTime() const { return cachedStartTime; }
    virtual void setStartTime(double n);
    virtual bool reversed() const { return cachedReversed; }
    virtual void setReversed(bool b);
    virtual bool paused() const { return cachedPaused; }
    virtual void setPaused(bool b);

    // The parent timeline; nullptr for a root (or once the parent is gone).
    MotionTimeline* parent() const;

    platform::Ref<Vars> vars;
    bool active = false;
    bool gc = false;
    bool initted = false;
    // Held weakly: a timeline owns its children, not the other way round.
    platform::WeakRef<MotionTimeline> timeline;
    double cachedStartTime = 0;
    double cachedTime = 0;
    double cachedTotalTime = 0;
    double cachedDuration = 0;
    double cachedTotalDuration = 0;
    double cachedTimeScale = 1;
    double cachedPauseTime = std::numeric_limits<double>::quiet_NaN();
    bool cachedReversed = false;
    // Next sibling (owning, so that a walk can go on from a child that left the list).
    platform::Ref<MotionCore> nextNode;
    MotionCore* prevNode = nullptr;
    bool cachedOrphan = false;
    bool cacheIsDirty = false;
    bool cachedPaused = false;
    platform::Value data;

protected:
    friend class motion::MotionTween;
    // Whether the class start-up has run (the first object made runs it).
    static inline bool _classInitted = false;

    double _delay = 0;
    bool _hasUpdate = false;
    double _rawPrevTime = -1;
};

}  // namespace motion::core
