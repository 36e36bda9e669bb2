#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "game/RunState.h"

namespace platform::events {
class Event;
}

namespace game::net {

// Pre-loads a list of pictures by name (prefix + id) through the shared picture loader, one
// after the other, each kept in the texture cache, and dispatches "LOADOVER" when the list is
// done. A picture that fails counts as done. Only the completion of the picture it asked for
// advances the list (another picture's completion means the shared loader dropped it, and it
// is asked for again); pictures already cached complete inside the loader's call, and the list
// walks over them in a loop rather than by recursion. One list at a time: a new list replaces
// the one being loaded.
class InitCacheImage : public engine::events::EventDispatcher {
public:
    static constexpr const char* LOADOVER = "LOADOVER";

    PLATFORM_CLASS_NAME("game.net::InitCacheImage")

    static InitCacheImage& gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    InitCacheImage();
    ~InitCacheImage() override;

    void initCacheData(const std::vector<int32_t>& list, const std::string& prefix, int32_t kind);
    void cacheOutImage();
    void loadTextureOver(platform::events::Event* event);
    void removeListener();

    std::vector<int32_t> _allCards;
    std::string _nameStr;
    int32_t _type = 0;
    int32_t _len = 0;
    int32_t _cidx = 0;

    // The name of the picture asked for last (empty when none is awaited).
    const std::string& awaited() const { return mAwaited; }

private:
    std::string mAwaited;
    bool mLoading = false;
    bool mAgain = false;
};

}  // namespace game::net
