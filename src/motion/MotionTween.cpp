/*
 * Animates named properties of an object over time. Creating a tween enters it in a registry keyed
 * by target; its first effective render reads the start values and works out the changes, and
 * renders write start plus ratio times change. Shared class state holds the registry and two root
 * timelines, one counting seconds and one counting frames. Once initClass has run, updateAll
 * renders both timelines on each frame event and now and then drops dead tweens from the registry;
 * resetClass takes this state down again.
 */
#include "motion/MotionTween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/FunctionObject.h"
#include "platform/MainLoop.h"
#include "platform/display/Shape.h"
#include "platform/utils/timers.h"

namespace motion {

using core::MotionProp;
using core::MotionTimeline;
using platform::make;
using platform::Ref;
using platform::Value;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// These names steer the tween and are not animated, except timeScale on a target that is itself a
// MotionCore. The size is spelled out, so adding a name without raising 35 does not compile.
constexpr std::array<std::string_view, 35> kReservedProps = {"ease",
                                                             "delay",
                                                             "overwrite",
                                                             "onComplete",
                                                             "onCompleteParams",
                                                             "useFrames",
                                                             "runBackwards",
                                                             "startAt",
                                                             "onUpdate",
                                                             "onUpdateParams",
                                                             "onStart",
                                                             "onStartParams",
                                                             "onInit",
                                                             "onInitParams",
                                                             "onReverseComplete",
                                                             "onReverseCompleteParams",
                                                             "onRepeat",
                                                             "onRepeatParams",
                                                             "proxiedEase",
                                                             "easeParams",
                                                             "yoyo",
                                                             "onCompleteListener",
                                                             "onUpdateListener",
                                                             "onStartListener",
                                                             "onReverseCompleteListener",
                                                             "onRepeatListener",
                                                             "orientToBezier",
                                                             "timeScale",
                                                             "immediateRender",
                                                             "repeat",
                                                             "repeatDelay",
                                                             "timeline",
                                                             "data",
                                                             "paused",
                                                             "reversed"};

struct ClassState {
    // The loop is made first so that it outlives this state (the frame source leaves it).
    ClassState() { platform::MainLoop::current(); }

    double rootFrame = kNaN;
    Ref<MotionTimeline> rootTimeline;
    Ref<MotionTimeline> rootFramesTimeline;
    // Holds counted references, so a finished tween stays alive here until a kill, an overwrite, a
    // reset or the periodic sweep removes it.
    std::vector<MotionTween::TargetTweens> masterList;
    Ref<platform::display::Shape> shape = make<platform::display::Shape>();
    std::optional<MotionTween::OverwriteManager> overwriteManager;
    Ref<easing::Ease> defaultEase = make<easing::Ease>(&MotionTween::easeOut);
};

ClassState& motionTweenState() {
    static ClassState s;
    return s;
}

// The registry is keyed by identity; a delayed call's target is its callback, so callbacks
// compare as callbacks do.
MotionTween::TargetTweens* findEntry(const platform::Object* target) {
    // Null for an ordinary target, which then matches by pointer alone. Two separate wrappers of
    // one function match as well, which lets killDelayedCallsTo search with a wrapper it has just
    // made.
    auto* fn = dynamic_cast<const platform::FunctionObject*>(target);
    for (MotionTween::TargetTweens& e : motionTweenState().masterList) {
        // The pointer aims into the registry's vector and can go stale once an entry is added or
        // erased, so look it up again after running callbacks.
        if (e.target == target) return &e;
        if (fn) {
            auto* other = dynamic_cast<const platform::FunctionObject*>(e.target.get());
            if (other && other->function() == fn->function()) return &e;
        }
    }
    return nullptr;
}

double checkedDuration(const platform::Object* target, double duration) {
    // Runs while the base constructor's arguments are evaluated, so a null target throws before
    // any part of the tween exists.
    if (!target) throw platform::Error("Cannot tween a null object.");
    return duration;
}

// The ease of an option record, or nullptr without one. A callback answers no number, and
// anything else cannot be called: neither eases, and both are refused.
easing::Ease* checkedEase(const Value& value) {
    if (auto* e = value.as<easing::Ease>()) return e;
    if (value.isNullish()) return nullptr;
    throw platform::TypeError(
        "Error #1006: ease is not an ease function: " + platform::toString(value) + ".", 1006);
}

Ref<core::Vars> checkedVars(Ref<core::Vars> vars) {
    if (vars) checkedEase(vars->get("ease"));
    return vars;
}

Ref<core::Vars> unwrapped(Ref<core::Vars> vars) {
    // A record flagged isGSVars is a wrapper whose real options sit under "vars"; if those are
    // missing, an empty record stands in. The argument must not be null.
    if (!vars->truthy("isGSVars")) return vars;
    Ref<core::Vars> inner(vars->get("vars").as<core::Vars>());
    return inner ? inner : make<core::Vars>();
}

const platform::Function& frameListener() {
    static const platform::Function fn(&MotionTween::updateAll);
    return fn;
}

}  // namespace

MotionTween::MotionTween(platform::Object* target, double duration, Ref<Vars> vars)
    : MotionCore(checkedDuration(target, duration), checkedVars(std::move(vars))), target(target) {
    // The parameter vars has been moved from, hence this->vars. With a MotionCore as target,
    // timeScale is a value to animate on that target, so this tween's own scale is put to 1.
    if (dynamic_cast<MotionCore*>(target) && this->vars->truthy("timeScale")) cachedTimeScale = 1;
    _ease = motionTweenState().defaultEase;

    const OverwriteManager manager =
        motionTweenState().overwriteManager.value_or(OverwriteManager{});
    double overwrite = platform::toNumber(this->vars->get("overwrite"));
    // NaN fails the first test and takes the manager's mode, as do −1 and below. 0 and 1 are taken
    // as given; 2 counts only with the manager enabled and otherwise becomes its mode, which is 1
    // as initClass sets it.
    if (overwrite > -1 && (manager.enabled || !(overwrite > 1))) {
        _overwrite = platform::toInt32(overwrite);
    } else {
        _overwrite = manager.mode;
    }
    registerTarget();
}

MotionTween::~MotionTween() = default;

void MotionTween::registerTarget() {
    TargetTweens* entry = findEntry(target);
    if (!entry) {
        motionTweenState().masterList.push_back(TargetTweens{target, {Ref<MotionTween>(this)}});
    } else if (_overwrite == 1) {
        // Disabling adds and removes nothing in the registry here, so the list can be walked while
        // its tweens are switched off; afterwards this tween alone replaces them.
        for (const Ref<MotionTween>& tween : entry->tweens) {
            if (!tween->gc) tween->setEnabled(false, false);
        }
        entry->tweens = {Ref<MotionTween>(this)};
    } else {
        entry->tweens.push_back(Ref<MotionTween>(this));
    }
}

Ref<MotionTween> MotionTween::create(platform::Object* target, double duration, Ref<Vars> vars) {
    Ref<MotionTween> tween = Ref<MotionTween>::adopt(new MotionTween(target, duration, vars));
    // Rendered once construction is over, so that a callback that throws cannot leave a half-made
    // tween linked in a timeline.
    if (tween->active || tween->vars->truthy("immediateRender")) tween->renderTime(0, false, true);
    return tween;
}

Ref<MotionTween> MotionTween::to(platform::Object* target, double duration, Ref<Vars> vars) {
    return create(target, duration, std::move(vars));
}

Ref<MotionTween> MotionTween::from(platform::Object* target, double duration, Ref<Vars> vars) {
    vars = unwrapped(vars ? std::move(vars) : make<Vars>());
    // The flags go into the caller's own record, or the one unwrapped from it, so using that
    // record again brings them along.
    vars->set("runBackwards", true);
    // Only a missing entry is filled in, so an explicit false survives. By default the target
    // jumps to the given values at creation, without waiting for a delay.
    if (!vars->has("immediateRender")) vars->set("immediateRender", true);
    return create(target, duration, std::move(vars));
}

Ref<MotionTween> MotionTween::delayedCall(double delay, platform::Function onComplete,
                                          std::vector<Value> onCompleteParams, bool useFrames) {
    // The callback is the target too, so that the delayed calls to it can be found.
    Value callback = platform::functionValue(std::move(onComplete));
    Value params = onCompleteParams.empty() ? Value(nullptr)
                                            : platform::arrayValue(std::move(onCompleteParams));
    // Each of these names is reserved, so no property is tweened: the zero-length tween merely
    // waits and completes. Overwrite 0 lets several calls to one callback wait side by side.
    auto vars = Vars::of({{"delay", delay},
                          {"onComplete", callback},
                          {"onCompleteParams", params},
                          {"immediateRender", false},
                          {"useFrames", useFrames},
                          {"overwrite", 0}});
    return create(callback.asObject(), 0, std::move(vars));
}

void MotionTween::killTweensOf(platform::Object* target, bool complete, Ref<Vars> vars) {
    TargetTweens* entry = findEntry(target);
    if (!entry) return;
    // The walk keeps the array it started with; callbacks may replace the target's entry.
    std::vector<Ref<MotionTween>> tweens = entry->tweens;
    for (size_t i = tweens.size(); i-- > 0;) {
        MotionTween* tween = tweens[i].get();
        if (tween->gc) continue;
        if (complete) tween->complete(false, false);
        if (vars) tween->killVars(vars.get(), true);
        // An empty property list means that nothing is left only after init. A tween not yet
        // initialised has an empty list too and must live on, because init applies the names
        // killVars has noted.
        if (!vars || (!tween->cachedPT1 && tween->initted)) tween->setEnabled(false, false);
    }
    if (!vars) {
        // Looked up anew because complete may have run callbacks that moved the registry's
        // entries; the difference of the pointers is the index to erase.
        if (TargetTweens* now = findEntry(target)) {
            auto& list = motionTweenState().masterList;
            list.erase(list.begin() + (now - list.data()));
        }
    }
}

void MotionTween::killDelayedCallsTo(const platform::Function& onComplete, bool complete,
                                     Ref<Vars> vars) {
    if (!onComplete) return;
    auto key = make<platform::FunctionObject>(onComplete);
    killTweensOf(key.get(), complete, std::move(vars));
}

double MotionTween::easeOut(double t, double, double, double d) {
    // The two middle arguments are ignored: at t 0.5 of d 1 the rest is 0.5 and the answer 0.75, a
    // fast start that slows down. d must not be 0; renderTime asks for an ease only when the
    // duration is positive.
    double rest = 1 - t / d;
    return 1 - rest * rest;
}

void MotionTween::initClass() {
    ClassState& s = motionTweenState();
    s.rootFrame = 0;
    s.rootTimeline = make<MotionTimeline>(nullptr);
    s.rootFramesTimeline = make<MotionTimeline>(nullptr);
    // Local time counts from here: set up at 2500 ms, the timeline starts at 2.5, and at 3000 ms
    // updateAll renders it at 0.5 with a time scale of 1.
    s.rootTimeline->cachedStartTime = platform::utils::getTimer() * 0.001;
    s.rootFramesTimeline->cachedStartTime = s.rootFrame;
    s.rootTimeline->autoRemoveChildren = true;
    s.rootFramesTimeline->autoRemoveChildren = true;
    s.shape->addEventListener(platform::events::Event::ENTER_FRAME, frameListener(), false, 0,
                              true);
    // Mode 1 makes a new tween replace the target's others unless its record says otherwise. An
    // existing setting is kept when initClass runs again.
    if (!s.overwriteManager) s.overwriteManager = OverwriteManager{1, false};
}

void MotionTween::updateAll(platform::events::Event*) {
    ClassState& s = motionTweenState();
    // Held: a callback may reset the class while its timeline renders.
    Ref<MotionTimeline> seconds = s.rootTimeline;
    Ref<MotionTimeline> frames = s.rootFramesTimeline;
    if (!seconds || !frames) return;
    seconds->renderTime(
        (platform::utils::getTimer() * 0.001 - seconds->cachedStartTime) * seconds->cachedTimeScale,
        false, false);
    // If a callback above has reset the class, this stays NaN, and the test for a multiple of 60
    // below is false.
    s.rootFrame += 1;
    frames->renderTime((s.rootFrame - frames->cachedStartTime) * frames->cachedTimeScale, false,
                       false);
    if (std::fmod(s.rootFrame, 60) == 0) {
        std::erase_if(s.masterList, [](TargetTweens& e) {
            std::erase_if(e.tweens, [](const Ref<MotionTween>& t) { return t->gc; });
            return e.tweens.empty();
        });
    }
}

void MotionTween::resetClass() {
    ClassState& s = motionTweenState();
    s.shape->removeEventListener(platform::events::Event::ENTER_FRAME, frameListener());
    s.shape = make<platform::display::Shape>();
    s.masterList.clear();
    s.rootTimeline = nullptr;
    s.rootFramesTimeline = nullptr;
    s.rootFrame = kNaN;
    s.overwriteManager.reset();
    _classInitted = false;
}

double MotionTween::rootFrame() {
    return motionTweenState().rootFrame;
}

const Ref<MotionTimeline>& MotionTween::rootTimeline() {
    return motionTweenState().rootTimeline;
}

const Ref<MotionTimeline>& MotionTween::rootFramesTimeline() {
    return motionTweenState().rootFramesTimeline;
}

const std::vector<MotionTween::TargetTweens>& MotionTween::masterList() {
    return motionTweenState().masterList;
}

const MotionTween::OverwriteManager* MotionTween::overwriteManager() {
    const auto& m = motionTweenState().overwriteManager;
    return m ? &*m : nullptr;
}

const Ref<easing::Ease>& MotionTween::defaultEase() {
    return motionTweenState().defaultEase;
}

bool MotionTween::isReserved(std::string_view name) {
    return std::find(kReservedProps.begin(), kReservedProps.end(), name) != kReservedProps.end();
}

void MotionTween::init() {
    // Called before the ease and the start values are read, so what it changes on the target still
    // counts.
    if (vars->truthy("onInit")) vars->call("onInit", "onInitParams");
    if (auto* e = checkedEase(vars->get("ease"))) {
        _ease = e;
        _easeProxied = false;
    }
    if (vars->truthy("easeParams")) {
        // easeProxy reads the ease back from this entry and adds the extra parameters; the name is
        // reserved, so the loop below does not tween it.
        vars->set("proxiedEase", Value(_ease));
        _easeProxied = true;
    }
    cachedPT1 = nullptr;
    propTweenLookup.clear();
    bool targetIsCore = dynamic_cast<MotionCore*>(target.get()) != nullptr;
    const auto& entries = vars->entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& p = entries[i].first;
        if (isReserved(p) && !(targetIsCore && p == "timeScale")) continue;
        auto prop = make<MotionProp>(target.get(), p, 0, 0, p, false, cachedPT1.get());
        const Value& v = entries[i].second;
        prop->start = prop->read();
        // A number is an absolute goal, anything else an offset: from 10, the number 50 gives a
        // change of 40, while the text "50" gives a change of 50 and so an end at 60.
        prop->change = v.isNumber() ? v.asNumber() - prop->start : platform::toNumber(v);
        cachedPT1 = prop;
        propTweenLookup.emplace_back(p, std::move(prop));
    }
    if (vars->truthy("runBackwards")) {
        for (MotionProp* pt = cachedPT1.get(); pt; pt = pt->nextNode.get()) {
            // A start of 10 with a change of 40 becomes a start of 50 with a change of −40, ending
            // at the value the target had.
            pt->start += pt->change;
            pt->change = -pt->change;
        }
    }
    _hasUpdate = !vars->get("onUpdate").isNullish();
    if (_overwrittenProps) {
        // Properties killed before init were only noted by name; now that their nodes exist they
        // are taken out.
        killVars(_overwrittenProps.get(), true);
        if (!cachedPT1) setEnabled(false, false);
    }
    // Set last, so that an exception on the way leaves the tween to be initialised by a later
    // render.
    initted = true;
}

void MotionTween::renderTime(double time, bool suppressEvents, bool force) {
    // A callback may drop the last other reference to this tween while it is still rendering.
    Ref<MotionTween> self(this);
    double d = cachedDuration;
    double prev = cachedTime;
    bool isComplete = false;
    if (time >= d) {
        cachedTotalTime = cachedTime = d;
        ratio = 1;
        isComplete = !cachedReversed;
        if (d == 0) {
            // Without a duration cachedTime stays 0, so crossing the start shows only in the raw
            // time: going from −0.1 to 0.02 forces a render, going on from 0.02 to 0.05 does not.
            if ((time == 0 || _rawPrevTime < 0) && _rawPrevTime != time) force = true;
            _rawPrevTime = time;
        }
    } else if (time <= 0) {
        cachedTotalTime = cachedTime = ratio = 0;
        if (time < 0) {
            active = false;
            if (d == 0) {
                if (_rawPrevTime >= 0) {
                    force = true;
                    isComplete = _rawPrevTime > 0;
                }
                _rawPrevTime = time;
            }
        }
        // A reversed tween ends at its start, not at d; prev must differ from 0 so that resting
        // there does not complete it again.
        if (cachedReversed && prev != 0) isComplete = true;
    } else {
        cachedTotalTime = cachedTime = time;
        ratio = ease(time, d);
    }

    if (cachedTime == prev && !force) return;
    if (!initted) {
        init();
        // The ratio above was worked out before init could install the record's ease, so it is
        // taken again; at time 0 or on completion it needs no ease.
        if (!isComplete && cachedTime != 0) ratio = ease(cachedTime, cachedDuration);
    }
    if (!active && !cachedPaused) active = true;
    // For a tween with a duration, the render at time 0 that create makes is no start yet; only
    // moving away from 0 is.
    if (prev == 0 && vars->truthy("onStart") && (cachedTime != 0 || cachedDuration == 0) &&
        !suppressEvents) {
        vars->call("onStart", "onStartParams");
    }
    // The counted pointer keeps the node and its link to the next one alive if a write leads to
    // code that kills the property.
    for (Ref<MotionProp> pt = cachedPT1; pt; pt = pt->nextNode) {
        pt->write(pt->start + ratio * pt->change);
    }
    if (_hasUpdate && !suppressEvents) vars->call("onUpdate", "onUpdateParams");
    // onUpdate may have killed the tween, and then it no longer completes.
    if (isComplete && !gc) complete(true, suppressEvents);
}

bool MotionTween::killVars(Vars* killed, bool permanent) {
    if (!_overwrittenProps) _overwrittenProps = make<Vars>();
    Ref<Vars> keep(killed);
    for (size_t i = 0; i < killed->entries().size(); ++i) {
        std::string p = killed->entries()[i].first;
        auto it = std::find_if(propTweenLookup.begin(), propTweenLookup.end(),
                               [&](const auto& e) { return e.first == p; });
        if (it != propTweenLookup.end()) {
            Ref<MotionProp> pt = it->second;
            // The removed node keeps its own links, so a render loop standing on it can still go
            // on to the next.
            if (pt->nextNode) pt->nextNode->prevNode = pt->prevNode;
            if (pt->prevNode) {
                pt->prevNode->nextNode = pt->nextNode;
            } else if (cachedPT1 == pt) {
                cachedPT1 = pt->nextNode;
            }
            propTweenLookup.erase(it);
        }
        // The name is noted so that a later init leaves the property out. When init passes the
        // noted record itself, nothing is added to the list being walked.
        if (permanent && killed != _overwrittenProps.get()) _overwrittenProps->set(p, 1);
    }
    return false;
}

void MotionTween::invalidate() {
    // The next render that gets as far as init starts from the target's values of that time;
    // earlier kills are forgotten.
    cachedPT1 = nullptr;
    _overwrittenProps = nullptr;
    _hasUpdate = initted = active = false;
    propTweenLookup.clear();
}

bool MotionTween::setEnabled(bool enabled, bool ignoreTimeline) {
    if (enabled) {
        // The sweep may have taken a disabled tween out of the registry, so enabling puts it back
        // without listing it twice. Disabling leaves the entry for the sweep or a kill.
        TargetTweens* entry = findEntry(target);
        if (!entry) {
            motionTweenState().masterList.push_back(TargetTweens{target, {Ref<MotionTween>(this)}});
        } else if (std::find(entry->tweens.begin(), entry->tweens.end(), this) ==
                   entry->tweens.end()) {
            entry->tweens.push_back(Ref<MotionTween>(this));
        }
    }
    MotionCore::setEnabled(enabled, ignoreTimeline);
    return false;
}

double MotionTween::easeProxy(double t, double b, double c, double d) {
    auto* proxied = vars->get("proxiedEase").as<easing::Ease>();
    if (!proxied) return kNaN;
    // Held: the record's entry could be replaced while the ease runs.
    Value params = vars->get("easeParams");
    // The extra parameters follow the four usual arguments.
    return proxied->call(t, b, c, d, platform::arrayElements(params));
}

}  // namespace motion
