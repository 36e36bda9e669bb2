#pragma once

#include <vector>

#include "motion/core/MotionCore.h"

namespace motion::core {

// A MotionCore that holds an ordered list of children and renders them from its own time.
// The children form an intrusive doubly linked list in insertion order; a child re-inserted
// moves to the end. A child taken out drops its links (a finished tween must not hold the
// tweens started after it); a walk in progress that was about to reach it goes on after it.
class MotionTimeline : public MotionCore {
public:
    explicit MotionTimeline(platform::Ref<Vars> vars = nullptr);
    ~MotionTimeline() override;
    PLATFORM_CLASS_NAME("motion.core::MotionTimeline")

    // Appends the tween, starting at `time` plus its delay on this timeline's clock.
    MotionCore* insert(MotionCore* tween, double time = 0);
    void remove(MotionCore* tween, bool skipDisable = false);
    void renderTime(double time, bool suppressEvents = false, bool force = false) override;
    double rawTime() const { return cachedTotalTime; }

    MotionCore* firstChild() const { return _firstChild.get(); }
    MotionCore* lastChild() const { return _lastChild; }

    // On: a child that completes is disabled and unlinked instead of only made inactive.
    bool autoRemoveChildren = false;

protected:
    platform::Ref<MotionCore> _firstChild;
    MotionCore* _lastChild = nullptr;

private:
    // The child each render walk goes to next; walks of this timeline nested in a child's
    // render stack up, innermost last.
    std::vector<platform::Ref<MotionCore>> _walkNext;
};

}  // namespace motion::core
