#include "game/managers/AnimationManager.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/utils/AssetManager.h"
#include "engine/utils/formatString.h"
#include "game/Animation.h"
#include "game/managers/AnimationPictures.h"
#include "game/tools/AnimationCache.h"
#include "game/tools/AppFiles.h"
#include "platform/Error.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "platform/filesystem/File.h"
#include "vex/VexConstant.h"
#include "vex/anim/Anim.h"
#include "vex/anim/display/AnimMovieClip.h"

namespace game::managers {
namespace {

platform::Ref<AnimationManager>& animationManagerInstance() {
    static platform::Ref<AnimationManager> manager;
    return manager;
}

std::map<std::string, platform::Ref<vex::anim::Anim>>& animCacher() {
    static auto* cacher = new std::map<std::string, platform::Ref<vex::anim::Anim>>;
    return *cacher;
}

}  // namespace

AnimationManager::AnimationManager() {
    if (engine::core::Engine* current = engine::core::Engine::current()) {
        vex::anim::Anim::init(current->nativeStage());
    }
    _assets = platform::make<engine::utils::AssetManager>(vex::VexConstant::scale,
                                                          vex::VexConstant::useMipMaps);
    // The pictures are read when a clip first shows one; the descriptions load now.
    _pictures =
        std::make_unique<AnimationPictures>(vex::VexConstant::scale, vex::VexConstant::useMipMaps);
    const std::string appDir = tools::AppFiles::applicationDirectory();
    for (const char* folder : {"assets/animation/anim/", "assets/animation/skill/"}) {
        const std::string path = engine::utils::formatString(folder, vex::VexConstant::scale);
        for (const std::filesystem::path& file : _pictures->addFolder(appDir + "/" + path))
            _assets->enqueue(platform::make<platform::filesystem::File>(file.string()));
    }
    _assets->loadQueue(platform::Function::weak(this, &AnimationManager::loadBattle));
}

AnimationManager::~AnimationManager() = default;

AnimationManager* AnimationManager::gi() {
    if (!animationManagerInstance())
        animationManagerInstance() = platform::make<AnimationManager>();
    return animationManagerInstance().get();
}

AnimationManager* AnimationManager::existing() {
    return animationManagerInstance().get();
}

const RunState::Entry AnimationManager::runState{
    RunState::Part::Services, [] {
        // The builders go first: they read the manager's pictures.
        animCacher().clear();
        if (animationManagerInstance()) animationManagerInstance()->_assets->purgeQueue();
        animationManagerInstance() = nullptr;
    }};

void AnimationManager::loadBattle(double ratio) {
    if (ratio != 1) return;
    for (std::string_view name : Animation::anims) cacheAnim(std::string(name));
    if (loadOverFun) loadOverFun();
}

platform::Ref<vex::anim::Anim> AnimationManager::getAnim(const std::string& name) {
    platform::utils::ByteArray* bytes = _assets->getByteArray(name);
    if (!bytes) return nullptr;
    return platform::make<vex::anim::Anim>(bytes, _pictures.get());
}

void AnimationManager::cacheAnim(const std::string& name) {
    platform::Ref<vex::anim::Anim> builder;
    try {
        builder = getAnim(name);
    } catch (const platform::Error& e) {
        platform::trace("Animation '" + name + "' cannot be read: " + e.what());
        return;
    }
    if (!builder) {
        platform::trace("Animation '" + name + "' has no file");
        return;
    }
    animCacher()[name] = builder;
}

vex::anim::Anim* AnimationManager::getAnimCache(const std::string& name) {
    const auto it = animCacher().find(name);
    return it == animCacher().end() ? nullptr : it->second.get();
}

void AnimationManager::releaseUnheldPictures() {
    if (_pictures) _pictures->releaseUnheld();
}

std::string AnimationManager::returnKey(int32_t key) {
    return key == BATTLE ? "battle" : "";
}

void AnimationManager::setInitAnim(vex::anim::display::AnimMovieClip* clip) {
    clip->setVisible(false);
    clip->stop();
}

vex::anim::display::AnimMovieClip* AnimationManager::getAnimationAnim(const std::string& name,
                                                                      int32_t key) {
    tools::AnimationCache* cache = tools::AnimationCache::gi();
    if (cache->hasAnimation(name)) return cache->getAnimation(name, false);
    const std::string assetName = key == 0 ? name : returnKey(key);
    vex::anim::Anim* builder = getAnimCache(assetName);
    if (!builder) {
        platform::trace("Animation '" + name + "': no asset '" + assetName + "'");
        return nullptr;
    }
    platform::Ref<vex::anim::display::AnimMovieClip> clip;
    try {
        clip = builder->createMovieClip("mc_" + name);
    } catch (const platform::Error& e) {
        platform::trace("Animation '" + name + "' cannot be made: " + e.what());
        return nullptr;
    }
    setInitAnim(clip.get());
    cache->cacheAnimation(name, clip.get());
    return clip.get();
}

}  // namespace game::managers
