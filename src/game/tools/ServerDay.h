#pragma once

#include <cstdint>
#include <initializer_list>

namespace game::tools {

// The client's one notion of the server's time: `Global::serverTime`, which every reply's
// "servertime" sets and the shared 1-second timer moves on between replies. It says which UTC
// day it is on the server's clock (as the server counts its daily activities) and when the
// server's named periods begin and end; a page notes the day, or the moment, its data belongs
// to, and asks again once the day has turned or that moment has come (`ServerDayWatch` while
// it is shown).
class ServerDay {
public:
    static constexpr int64_t DAY_SECONDS = 86400;

    // A period of every server day, from `begins` up to (not including) `ends`, in seconds of
    // the UTC day.
    struct Period {
        int32_t begins;
        int32_t ends;
    };
    static constexpr Period LUNCH{12 * 3600, 14 * 3600};
    static constexpr Period DINNER{18 * 3600, 20 * 3600};
    static constexpr Period TOURNEY_SIGN_UP{0, 12 * 3600};
    static constexpr Period TOURNEY_BATTLE{12 * 3600, 24 * 3600};
    // The money roller rolls until its close.
    static constexpr Period ROLLER{0, 22 * 3600};

    // Whole days since 1970-01-01 of Global::serverTime, rounded down; -1 while the server's
    // time is not known.
    static int64_t today();
    // The server's time now; NaN while it is not known.
    static double now();
    // Whether the server's time now lies within today's span of the period (false while the
    // time is not known).
    static bool within(const Period& period);
    // The first moment after now at which one of the periods begins or ends, or the next day
    // begins, whichever comes first; NaN while the time is not known.
    static double nextChange(std::initializer_list<Period> periods);

    // The data came now and holds until the server's day turns.
    void note();
    // The data came now and holds until the server's time reaches `end` (a moment of the
    // server's clock) or the day turns, whichever comes first. An end not after now (the server
    // still answered a period that is over here) holds no longer than now: the page asks again.
    void noteUntil(double end);
    // Forgets the note: the data counts as from an earlier day (a refusal that tells that the
    // server has moved on).
    void forget() { *this = ServerDay(); }
    // True before the first note, while the time is not known, once the server's day differs
    // from the noted one, and once the noted end has come.
    bool turned() const;
    // A note made while the server's time was known.
    bool noted() const { return _day >= 0; }

private:
    int64_t _day = -1;
    double _end = 0;  // 0: until the day turns
};

}  // namespace game::tools
