#pragma once

#include <cstdint>

#include "game/tools/ServerDay.h"
#include "platform/Function.h"
#include "platform/Object.h"

namespace game::tools {

// Keeps a shown page's data on the server's day and period: started when the page shows, it
// asks at once when the data is from an earlier day or period, then checks once a tick of the
// shared 1-second timer. While the noted data has turned it asks, first at once, then again
// with 1, 2 and 4 ticks between the asks and 8 from there on, so that a period's end asks
// until the server answers the new period (the client's clock may reach an end before the
// server's) and never floods it; fresh data starts the wait over. Nothing is asked while the server's time is
// not known or before a first note: a page's first load is its own. The page owns its watch.
class ServerDayWatch : public platform::Object {
public:
    static constexpr int32_t LONGEST_WAIT = 8;

    // `day` is the page's note, which outlives the watch; `ask` sends the page's data request
    // (it guards against one already out).
    ServerDayWatch(const ServerDay& day, platform::Function ask);
    ~ServerDayWatch() override;
    PLATFORM_CLASS_NAME("game.tools::ServerDayWatch")

    // The page shows: a note that has turned asks at once (also before a first note, when the
    // page's first load failed), then the ticks go on.
    void start();
    // The page is left or hidden: no more asks until the next start.
    void stop();
    bool started() const { return _started; }
    // One tick of the shared timer.
    void onTick();

private:
    platform::Function tick();
    void ask();

    const ServerDay& _day;
    platform::Function _ask;
    bool _started = false;
    // Ticks left before the next ask, and the wait after it.
    int32_t _wait = 0;
    int32_t _backOff = 1;
};

}  // namespace game::tools
