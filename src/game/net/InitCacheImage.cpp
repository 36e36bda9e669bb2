/*
 * Walks a list of ids through the shared texture loader, with `_cidx` as the cursor and `mAwaited`
 * as the name whose completion counts. initCacheData starts cacheOutImage; the loader's loaded and
 * fault events both come back to loadTextureOver, which moves the cursor on or dispatches
 * LOADOVER. Only the constructor adds the loader listeners, so after removeListener an instance
 * advances no further.
 */
#include "game/net/InitCacheImage.h"

#include "game/tools/TextureLoader.h"
#include "platform/Function.h"

namespace game::net {
namespace {

platform::Ref<InitCacheImage>& single() {
    static platform::Ref<InitCacheImage> instance;
    return instance;
}

}  // namespace

InitCacheImage& InitCacheImage::gi() {
    if (!single()) single() = platform::make<InitCacheImage>();
    return *single();
}

// Tests single() rather than calling gi(), so that a reset does not create an instance just to
// drop it.
const RunState::Entry InitCacheImage::runState{RunState::Part::Services, [] {
                                                   if (single()) single()->removeListener();
                                                   single() = nullptr;
                                               }};

InitCacheImage::InitCacheImage() {
    auto* loader = tools::TextureLoader::gi();
    loader->addEventListener(tools::TextureLoader::LOADEDTEXTURE,
                             platform::Function::weak(this, &InitCacheImage::loadTextureOver));
    loader->addEventListener(tools::TextureLoader::LOADFAULT,
                             platform::Function::weak(this, &InitCacheImage::loadTextureOver));
}

InitCacheImage::~InitCacheImage() {
    removeListener();
}

void InitCacheImage::initCacheData(const std::vector<int32_t>& list, const std::string& prefix,
                                   int32_t kind) {
    _allCards = list;
    _nameStr = prefix;
    _type = kind;
    _len = static_cast<int32_t>(list.size());
    _cidx = 0;
    mAwaited.clear();
    // An empty list reports LOADOVER inside this call, so the caller's listener must be on
    // beforehand.
    if (_len < 1) {
        dispatchEventWith(LOADOVER);
        return;
    }
    cacheOutImage();
}

void InitCacheImage::cacheOutImage() {
    // A completion inside load() asks for the next picture while this call is still running:
    // it only marks that there is one, and the loop below loads it.
    if (mLoading) {
        mAgain = true;
        return;
    }
    mLoading = true;
    do {
        mAgain = false;
        if (_cidx < 0 || _cidx >= _len) break;
        // Set before load(), because a cached picture completes inside it. With ids {7, 9} both
        // cached, the first load returns with `_cidx` 1 and `mAgain` set, and the loop goes on
        // with 9.
        mAwaited = _nameStr + std::to_string(_allCards[static_cast<size_t>(_cidx)]);
        tools::TextureLoader::gi()->load(mAwaited, true, _type);
    } while (mAgain);
    mLoading = false;
}

void InitCacheImage::loadTextureOver(platform::events::Event*) {
    if (mAwaited.empty()) return;
    if (tools::TextureLoader::gi()->name() != mAwaited) {
        // Another picture went through the shared loader, which dropped the one awaited: it is
        // asked for again rather than counted.
        cacheOutImage();
        return;
    }
    mAwaited.clear();
    if (_cidx != _len - 1) {
        _cidx += 1;
        cacheOutImage();
    } else {
        // A listener may start the next list from here, even while cacheOutImage is still in its
        // loop.
        dispatchEventWith(LOADOVER);
    }
}

void InitCacheImage::removeListener() {
    auto* loader = tools::TextureLoader::gi();
    loader->removeEventListener(tools::TextureLoader::LOADEDTEXTURE,
                                platform::Function::weak(this, &InitCacheImage::loadTextureOver));
    loader->removeEventListener(tools::TextureLoader::LOADFAULT,
                                platform::Function::weak(this, &InitCacheImage::loadTextureOver));
}

}  // namespace game::net
