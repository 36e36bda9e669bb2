#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/RunState.h"
#include "platform/Function.h"
#include "vex/VexMainClass.h"

namespace engine::utils {
class AssetManager;
}
namespace vex::anim {
class Anim;
namespace display {
class AnimMovieClip;
}
}  // namespace vex::anim

namespace game::managers {
class AnimationPictures;

// Loads the game's animation assets (every file of assets/animation/anim/ and
// assets/animation/skill/; a picture only when a clip first shows it), builds one animation-asset
// builder per name of Animation::anims, then calls `loadOverFun` once. The root starts it as its
// first child. Movie clips are made on their first request and shared afterwards
// (tools::AnimationCache).
class AnimationManager : public vex::VexMainClass {
public:
    // The key of the shared asset "battle" (unrelated to SoundManager::BATTLE).
    static constexpr int32_t BATTLE = 1;

    PLATFORM_CLASS_NAME("game.managers::AnimationManager")
    AnimationManager();
    ~AnimationManager() override;

    // The one manager, made (and so loading) on the first call. Needs the current engine.
    static AnimationManager* gi();
    // The manager if one was made, else null (nothing is made or loaded).
    static AnimationManager* existing();
    // Put back by `resetGame()`: forgets the manager and the builders.
    static const RunState::Entry runState;

    void setLoadOverFun(platform::Function fn) { loadOverFun = std::move(fn); }
    // Called without arguments when every builder is made; may be null.
    platform::Function loadOverFun;

    // The movie clip "mc_" + name: from the asset `name` with key 0, from the asset "battle"
    // with key 1. Made hidden and stopped on the first request, the same object afterwards.
    // Null when the asset has no builder or no clip of that name.
    vex::anim::display::AnimMovieClip* getAnimationAnim(const std::string& name, int32_t key);
    // A new builder for the loaded asset of that name; null when nothing is loaded under it.
    platform::Ref<vex::anim::Anim> getAnim(const std::string& name);
    // Builds and stores the builder of that asset; an asset without a file (or one that is no
    // animation description) is traced and skipped.
    void cacheAnim(const std::string& name);
    // The stored builder, or null.
    static vex::anim::Anim* getAnimCache(const std::string& name);
    static std::string returnKey(int32_t key);
    // Hides the clip and stops it.
    static void setInitAnim(vex::anim::display::AnimMovieClip* clip);

    // The progress callback of the loading: at exactly 1, builds every builder of the list and
    // calls `loadOverFun`.
    void loadBattle(double ratio);

    // The descriptions (the pictures are not in it: see pictures()).
    engine::utils::AssetManager* assets() const { return _assets.get(); }
    // The pictures the clips show, each read on its first request.
    const AnimationPictures* pictures() const { return _pictures.get(); }
    // Lets go of the pictures that no clip or other texture holds any longer; a later request
    // reads them again.
    void releaseUnheldPictures();

private:
    platform::Ref<engine::utils::AssetManager> _assets;
    std::unique_ptr<AnimationPictures> _pictures;
};

}  // namespace game::managers
