#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/RunState.h"
#include "platform/Object.h"

namespace vex::anim::display {
class AnimMovieClip;
}

namespace game::tools {

// The movie clips handed out so far, by animation name (the clip's name without "mc_"): each
// name has one clip for the whole run. Forgetting a clip never disposes it.
class AnimationCache : public platform::Object {
public:
    PLATFORM_CLASS_NAME("game.tools::AnimationCache")

    static AnimationCache* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void cacheAnimation(const std::string& name, vex::anim::display::AnimMovieClip* clip);
    // The stored clip or null; `flag` has no effect.
    vex::anim::display::AnimMovieClip* getAnimation(const std::string& name,
                                                    bool flag = false) const;
    bool hasAnimation(const std::string& name) const;
    void deleteAnimation(const std::vector<std::string>& names);
    void deleteAAnimation(const std::string& name);
    void reset();

private:
    std::map<std::string, platform::Ref<vex::anim::display::AnimMovieClip>> _animCacher;
};

}  // namespace game::tools
