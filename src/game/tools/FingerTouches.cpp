/*
 * Keeps a tap meant for one state of the screen from acting on the next. `changed` stamps and
 * counts changes in one record shared by all processors. `enqueue` checks a new touch against that
 * record and drops it before the base class sees it, while `processTouches` cancels stale releases
 * before handing them on. The last ended touch is recorded only after the dispatch.
 */
#include "game/tools/FingerTouches.h"

#include <algorithm>
#include <limits>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Event.h"
#include "engine/events/TouchPhase.h"
#include "game/RunState.h"
#include "platform/MainLoop.h"

namespace game::tools {

using engine::events::TouchPhase;

namespace {

// The run's record of changes and of the touch that ended last.
// Changes are counted: a change and a touch of the same moment on the clock still come one
// after the other.
struct FingerRecord {
    // Minus infinity makes the time since the last change infinite, so before the first change no
    // touch counts as late.
    double changedAt = -std::numeric_limits<double>::infinity();
    uint64_t changes = 0;
    int32_t dispatching = 0;
    bool hasLast = false;
    uint64_t changesAtLastBegan = 0;
    double lastX = 0;
    double lastY = 0;
};

FingerRecord& fingerRecord() {
    static FingerRecord state;
    return state;
}

const RunState::Entry fingerTouchesRunState{RunState::Part::Services, [] { fingerRecord() = {}; }};

double loopNow() {
    return platform::MainLoop::current().now();
}

// The second touch of a double tap after what lay under it changed.
bool isLateSecondTouch(double x, double y) {
    const FingerRecord& r = fingerRecord();
    // A touch that began at count 4 and whose handler raised the count to 5 makes the next touch a
    // candidate. With equal counts nothing changed, and an ordinary double tap passes.
    if (!r.hasLast || r.changes == r.changesAtLastBegan) return false;
    if (loopNow() - r.changedAt > FingerTouches::DOUBLE_TAP_MS) return false;
    const double dx = x - r.lastX;
    const double dy = y - r.lastY;
    // Squares are compared to spare a root: an offset of 30 and 40 gives 2500, which is exactly
    // the limit and still near.
    return dx * dx + dy * dy <=
           FingerTouches::DOUBLE_TAP_DISTANCE * FingerTouches::DOUBLE_TAP_DISTANCE;
}

}  // namespace

FingerTouches::FingerTouches(engine::display::Stage* stage) : TouchProcessor(stage) {}

FingerTouches::~FingerTouches() = default;

void FingerTouches::enqueue(int32_t touchID, std::string_view phase, double globalX, double globalY,
                            double pressure, double width, double height) {
    if (phase == TouchPhase::HOVER) return;
    const auto ignored = std::find(mIgnored.begin(), mIgnored.end(), touchID);
    if (phase == TouchPhase::BEGAN) {
        // A new press with an id still listed starts afresh, so a missed end cannot mute that id
        // for good.
        if (ignored != mIgnored.end()) mIgnored.erase(ignored);
        if (isLateSecondTouch(globalX, globalY)) {
            mIgnored.push_back(touchID);
            return;
        }
    } else if (ignored != mIgnored.end()) {
        // The id stays listed through its moves and goes only with its end, so the base class gets
        // no part of a touch whose start was dropped.
        if (phase == TouchPhase::ENDED) mIgnored.erase(ignored);
        return;
    }
    TouchProcessor::enqueue(touchID, phase, globalX, globalY, pressure, width, height);
}

void FingerTouches::processTouches(const std::vector<platform::Ref<engine::events::Touch>>& touches,
                                   bool shiftDown, bool ctrlDown) {
    FingerRecord& r = fingerRecord();
    const auto began = [this](int32_t id) {
        return std::find_if(mBegan.begin(), mBegan.end(),
                            [id](const auto& entry) { return entry.first == id; });
    };
    for (const auto& touch : touches) {
        if (touch->phase() == TouchPhase::BEGAN) {
            const auto entry = began(touch->id());
            // Overwriting keeps one entry per id when an earlier touch of that id was never seen
            // to end.
            if (entry != mBegan.end())
                entry->second = r.changes;
            else
                mBegan.emplace_back(touch->id(), r.changes);
        } else if (touch->phase() == TouchPhase::ENDED) {
            const auto entry = began(touch->id());
            // This must come before the dispatch, so that handlers already see the release as
            // cancelled.
            if (entry != mBegan.end() && entry->second != r.changes) touch->setCancelled(true);
        }
    }
    {
        // The destructor lowers the count even if a handler throws, and a count instead of a flag
        // stays right when dispatches nest.
        struct Dispatching {
            FingerRecord& r;
            explicit Dispatching(FingerRecord& state) : r(state) { ++r.dispatching; }
            ~Dispatching() { --r.dispatching; }
        } scope(r);
        TouchProcessor::processTouches(touches, shiftDown, ctrlDown);
    }
    // The entries are looked up again because handlers have run since. When several touches end in
    // one batch, the last in the list is the one remembered.
    for (const auto& touch : touches) {
        if (touch->phase() != TouchPhase::ENDED) continue;
        const auto entry = began(touch->id());
        if (entry == mBegan.end()) continue;
        r.hasLast = true;
        r.changesAtLastBegan = entry->second;
        r.lastX = touch->globalX();
        r.lastY = touch->globalY();
        mBegan.erase(entry);
    }
}

void FingerTouches::changed() {
    FingerRecord& r = fingerRecord();
    r.changedAt = loopNow();
    ++r.changes;
}

bool FingerTouches::dispatching() {
    return fingerRecord().dispatching > 0;
}

void FingerTouches::watchWindows(engine::display::DisplayObjectContainer* layer) {
    if (!layer) return;
    const platform::Function onWindow([layer](engine::events::Event* event) {
        auto* window = dynamic_cast<engine::display::DisplayObject*>(event->target());
        // The parent test leaves out events from deeper descendants. A removal counts only if the
        // window still has the layer as its parent when REMOVED arrives.
        if (window && window->parent() == layer && window->touchable()) changed();
    });
    layer->addEventListener(engine::events::Event::ADDED, onWindow);
    layer->addEventListener(engine::events::Event::REMOVED, onWindow);
}

}  // namespace game::tools
