#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "motion/core/MotionCore.h"
#include "motion/core/MotionProp.h"
#include "motion/core/MotionTimeline.h"
#include "motion/core/Vars.h"
#include "motion/easing/Ease.h"
#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"
#include "platform/events/Event.h"

namespace motion {

// Moves numeric properties of any object (through its property table) from their values at
// the first render to the end values of an option record, over a duration in seconds, or in
// frames with "useFrames", through an ease, with a delay and start, update and completion
// callbacks. Every tween lives on one of two root timelines, which a native frame source
// renders once a frame, independently of the engine's juggler.
//
//     MotionTween::to(sprite, 0.3, Vars::of({{"x", 100}, {"ease", Back::easeInOut}}));
class MotionTween : public core::MotionCore {
public:
    using Vars = core::Vars;

    static constexpr double version = 11.698;

    struct OverwriteManager {
        int32_t mode = 1;
        bool enabled = false;
    };
    // One entry of the registry: a target and its tweens, in the order they were registered.
    struct TargetTweens {
        platform::Ref<platform::Object> target;
        std::vector<platform::Ref<MotionTween>> tweens;
    };

    // `new MotionTween(target, duration, vars)`; a null target raises Error.
    static platform::Ref<MotionTween> create(platform::Object* target, double duration,
                                             platform::Ref<Vars> vars);
    static platform::Ref<MotionTween> to(platform::Object* target, double duration,
                                         platform::Ref<Vars> vars);
    // The properties jump to the given values at once and move back to their present values.
    // Writes "runBackwards" (and "immediateRender" unless present) into the caller's record.
    static platform::Ref<MotionTween> from(platform::Object* target, double duration,
                                           platform::Ref<Vars> vars);
    // Calls `onComplete` once after `delay` seconds (frames with `useFrames`).
    static platform::Ref<MotionTween> delayedCall(
        double delay, platform::Function onComplete,
        std::vector<platform::Value> onCompleteParams = {}, bool useFrames = false);
    // Stops the tweens of the target: all of them (with `vars` null), or only the properties
    // named in `vars`; with `complete`, each first jumps to its end with its callbacks.
    static void killTweensOf(platform::Object* target, bool complete = false,
                             platform::Ref<Vars> vars = nullptr);
    // killTweensOf for delayed calls, whose target is the callback itself.
    static void killDelayedCallsTo(const platform::Function& onComplete, bool complete = false,
                                   platform::Ref<Vars> vars = nullptr);
    // The default ease: 1 - (1 - t/d)^2.
    static double easeOut(double t, double b, double c, double d);
    static void initClass();
    static void updateAll(platform::events::Event* e = nullptr);
    // Puts the class back to its state before its first tween: every tween is dropped and the
    // frame source stops (tests, and a restart of the whole program).
    static void resetClass();

    // Class-level state. The frame counter is NaN until the class has started.
    static double rootFrame();
    static const platform::Ref<core::MotionTimeline>& rootTimeline();
    static const platform::Ref<core::MotionTimeline>& rootFramesTimeline();
    static const std::vector<TargetTweens>& masterList();
    // Null until the class has started.
    static const OverwriteManager* overwriteManager();
    static const platform::Ref<easing::Ease>& defaultEase();
    // Option names that are never tweened as properties.
    static bool isReserved(std::string_view name);

    ~MotionTween() override;
    PLATFORM_CLASS_NAME("motion::MotionTween")

    virtual void init();
    void renderTime(double time, bool suppressEvents = false, bool force = false) override;
    virtual bool killVars(Vars* vars, bool permanent = true);
    void invalidate() override;
    bool setEnabled(bool enabled, bool ignoreTimeline = false) override;
    virtual double easeProxy(double t, double b, double c, double d);

    platform::Ref<platform::Object> target;
    std::vector<std::pair<std::string, platform::Ref<core::MotionProp>>> propTweenLookup;
    double ratio = 0;
    // Head of the property list: the property tween made last.
    platform::Ref<core::MotionProp> cachedPT1;

protected:
    MotionTween(platform::Object* target, double duration, platform::Ref<Vars> vars);

    platform::Ref<easing::Ease> _ease;
    // The ease runs through easeProxy (the tween has "easeParams").
    bool _easeProxied = false;
    int32_t _overwrite = 1;
    platform::Ref<Vars> _overwrittenProps;

private:
    double ease(double t, double d) {
        return _easeProxied ? easeProxy(t, 0, 1, d) : (*_ease)(t, 0, 1, d);
    }
    void registerTarget();
};

}  // namespace motion
