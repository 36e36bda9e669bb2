#pragma once

#include <cstdint>

namespace game::tools {

// The day a page's data belongs to on the server's clock (UTC days, as the server counts its
// daily activities): a page notes it when its data comes and asks again on a later showing once
// the server's day has turned.
class ServerDay {
public:
    // Whole days since 1970-01-01 of Global::serverTime, rounded down; -1 while the server's
    // time is not known.
    static int64_t today();

    void note() { _day = today(); }
    // True before the first note and once the server's day differs from the noted one.
    bool turned() const { return _day < 0 || today() != _day; }

private:
    int64_t _day = -1;
};

}  // namespace game::tools
