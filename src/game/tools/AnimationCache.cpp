/*
 * Keeps movie clips by name in one shared cache that is created on first use and dropped by the
 * run state entry. Each entry holds a counted reference, so removing it gives up only the cache's
 * own share of the clip.
 */
#include "game/tools/AnimationCache.h"

#include "vex/anim/display/AnimMovieClip.h"

namespace game::tools {
namespace {

platform::Ref<AnimationCache>& animationCacheInstance() {
    static platform::Ref<AnimationCache> cache;
    return cache;
}

}  // namespace

AnimationCache* AnimationCache::gi() {
    if (!animationCacheInstance()) animationCacheInstance() = platform::make<AnimationCache>();
    return animationCacheInstance().get();
}

const RunState::Entry AnimationCache::runState{RunState::Part::Services,
                                               [] { animationCacheInstance() = nullptr; }};

void AnimationCache::cacheAnimation(const std::string& name,
                                    vex::anim::display::AnimMovieClip* clip) {
    // Storing under a name already present replaces the entry and releases the cache's hold on the
    // earlier clip.
    _animCacher[name] = platform::Ref<vex::anim::display::AnimMovieClip>(clip);
}

vex::anim::display::AnimMovieClip* AnimationCache::getAnimation(const std::string& name,
                                                                bool /*flag*/) const {
    const auto it = _animCacher.find(name);
    // The caller gets a bare pointer, so it must take its own reference to keep the clip beyond
    // the entry's removal.
    return it == _animCacher.end() ? nullptr : it->second.get();
}

bool AnimationCache::hasAnimation(const std::string& name) const {
    return _animCacher.contains(name);
}

void AnimationCache::deleteAnimation(const std::vector<std::string>& names) {
    // Names that are not cached are passed over.
    for (const auto& name : names) _animCacher.erase(name);
}

void AnimationCache::deleteAAnimation(const std::string& name) {
    _animCacher.erase(name);
}

void AnimationCache::reset() {
    _animCacher.clear();
}

}  // namespace game::tools
