/*
 * Keeps one process-wide list of playing movie clips and steps them from the stage's frame event.
 * A clip adds itself when it plays and removes itself when it stops or its range ends, and the
 * stage listener follows the list between empty and not empty. The list holds references, so a
 * listed clip stays alive until it is removed or the list is cleared.
 */
#include "vex/anim/AnimUpdateManager.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/Function.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "vex/anim/display/AnimMovieClip.h"

namespace vex::anim {

namespace {

// The two conditions are kept apart because init may be given a null stage: the driver then counts
// as initialised, yet adding a clip still throws.
struct Driver {
    platform::Ref<platform::display::Stage> stage;
    std::vector<platform::Ref<display::AnimMovieClip>> clips;
    bool initialised = false;
    bool listening = false;
};

Driver& driver() {
    static Driver d;
    return d;
}

// Adding and removing both use this one Function object, so the stage is given the same listener
// to remove that it was given to add.
const platform::Function& listener() {
    static const platform::Function fn(&AnimUpdateManager::enterFrame);
    return fn;
}

void stopListening() {
    Driver& d = driver();
    if (d.listening && d.stage) {
        d.stage->removeEventListener(platform::events::Event::ENTER_FRAME, listener());
    }
    d.listening = false;
}

}  // namespace

void AnimUpdateManager::init(platform::display::Stage* stage) {
    // Must run before the stage is replaced, because the listener is removed from the stage stored
    // at that moment.
    stopListening();
    Driver& d = driver();
    d.stage = stage;
    d.clips.clear();
    d.initialised = true;
}

void AnimUpdateManager::addAnimMovieClip(display::AnimMovieClip* movieClip) {
    Driver& d = driver();
    if (!d.initialised || !d.stage) {
        throw platform::IllegalOperationError(
            "The movie-clip driver has no stage: call Anim::init before making a movie clip.");
    }
    // Makes a repeated play harmless: a clip listed twice would advance two frames per event.
    if (std::find(d.clips.begin(), d.clips.end(), movieClip) != d.clips.end()) return;
    d.clips.emplace_back(movieClip);
    if (d.clips.size() == 1) {
        d.stage->addEventListener(platform::events::Event::ENTER_FRAME, listener());
        d.listening = true;
    }
}

void AnimUpdateManager::removeAnimMovieClip(display::AnimMovieClip* movieClip) {
    Driver& d = driver();
    if (!d.initialised) return;
    auto it = std::find(d.clips.begin(), d.clips.end(), movieClip);
    // Keeps the clip alive until its own call has returned.
    platform::Ref<display::AnimMovieClip> keep;
    if (it != d.clips.end()) {
        keep = *it;
        d.clips.erase(it);
    }
    // Also reached when the clip was not listed; stopListening does nothing to the stage unless
    // the listener is on.
    if (d.clips.empty()) stopListening();
}

void AnimUpdateManager::enterFrame(platform::events::Event*) {
    Driver& d = driver();
    // Goes by index because update can add or remove clips, which would invalidate iterators. With
    // A, B, C listed and A leaving in its own update, B slides to index 0 while p is already 1, so
    // C comes next.
    for (size_t p = 0; p < d.clips.size();) {
        platform::Ref<display::AnimMovieClip> clip = d.clips[p];
        p += 1;
        clip->update();
    }
}

const std::vector<platform::Ref<display::AnimMovieClip>>& AnimUpdateManager::movieClips() {
    return driver().clips;
}

bool AnimUpdateManager::isListening() {
    return driver().listening;
}

void AnimUpdateManager::resetForTesting() {
    stopListening();
    Driver& d = driver();
    d.clips.clear();
    d.stage = nullptr;
    d.initialised = false;
}

}  // namespace vex::anim
