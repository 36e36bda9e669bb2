#pragma once

#include "engine/display/DisplayObject.h"
#include "platform/Function.h"

namespace game {

// How the root reaches the main page at the hand-over: the page (made on the first call) and
// its callback for when its background has loaded, which it calls once before it builds the
// rest of itself. The game's wiring installs the main page; with none installed the root traces
// that it has nothing to hand over to and stays on the login.
class IMainPageEntry {
public:
    virtual ~IMainPageEntry() = default;

    virtual engine::display::DisplayObject* page() = 0;
    virtual void setLoadMainBgOver(platform::Function fn) = 0;

    static IMainPageEntry* current() { return sCurrent; }
    static void install(IMainPageEntry* entry) { sCurrent = entry; }

private:
    static inline IMainPageEntry* sCurrent = nullptr;
};

}  // namespace game
