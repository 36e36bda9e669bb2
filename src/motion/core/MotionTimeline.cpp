#include "motion/core/MotionTimeline.h"

namespace motion::core {

using platform::Ref;

MotionTimeline::MotionTimeline(Ref<Vars> vars) : MotionCore(0, std::move(vars)) {}

MotionTimeline::~MotionTimeline() {
    // Unlinks the chain one child at a time, so that a long list is not freed recursively.
    Ref<MotionCore> node = std::move(_firstChild);
    while (node) node = std::move(node->nextNode);
}

MotionCore* MotionTimeline::insert(MotionCore* tween, double time) {
    Ref<MotionCore> keep(tween);
    MotionTimeline* previous = tween->parent();
    if (!tween->cachedOrphan && previous) previous->remove(tween, true);
    tween->timeline = this;
    tween->cachedStartTime = time + tween->delay();
    if (tween->gc) tween->setEnabled(true, true);
    if (tween->cachedPaused && previous != this) {
        tween->cachedPauseTime =
            tween->cachedStartTime + (rawTime() - tween->cachedStartTime) / tween->cachedTimeScale;
    }
    MotionCore* last = _lastChild;
    if (last) {
        last->nextNode = tween;
    } else {
        _firstChild = tween;
    }
    tween->prevNode = last;
    _lastChild = tween;
    tween->nextNode = nullptr;
    tween->cachedOrphan = false;
    return tween;
}

void MotionTimeline::remove(MotionCore* tween, bool skipDisable) {
    if (tween->cachedOrphan) return;
    // The list's reference may be the last one.
    Ref<MotionCore> keep(tween);
    if (!skipDisable) tween->setEnabled(false, true);
    if (tween->nextNode) {
        tween->nextNode->prevNode = tween->prevNode;
    } else if (_lastChild == tween) {
        _lastChild = tween->prevNode;
    }
    for (Ref<MotionCore>& next : _walkNext) {
        if (next.get() == tween) next = tween->nextNode;
    }
    if (tween->prevNode) {
        tween->prevNode->nextNode = tween->nextNode;
    } else if (_firstChild == tween) {
        _firstChild = tween->nextNode;
    }
    tween->nextNode = nullptr;
    tween->prevNode = nullptr;
    tween->cachedOrphan = true;
}

void MotionTimeline::renderTime(double time, bool suppressEvents, bool) {
    cachedTotalTime = cachedTime = time;
    Ref<MotionTimeline> keep(this);  // a child's render may drop the last other reference
    // This walk's entry of the stack; the stack keeps its room from one frame to the next.
    const size_t depth = _walkNext.size();
    _walkNext.emplace_back();
    struct Scope {  // leaves the walk's stack as it was, even when a render throws
        std::vector<Ref<MotionCore>>& stack;
        size_t depth;
        ~Scope() { stack.resize(depth); }
    } scope{_walkNext, depth};
    Ref<MotionCore> child = _firstChild;
    while (child) {
        // Taken first: rendering may unlink the child (and the list may drop it). A child
        // unlinked meanwhile moves the walk on past itself.
        _walkNext[depth] = child->nextNode;
        if (child->active ||
            (time >= child->cachedStartTime && !child->cachedPaused && !child->gc)) {
            double local = (time - child->cachedStartTime) * child->cachedTimeScale;
            if (child->cachedReversed) local = child->cachedTotalDuration - local;
            child->renderTime(local, suppressEvents, false);
        }
        child = std::move(_walkNext[depth]);
    }
}

}  // namespace motion::core
