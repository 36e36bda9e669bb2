#pragma once

#include <functional>
#include <tuple>

namespace game {

// Where the game's per-run state is put back. Whatever a run makes once and keeps beyond a screen
// (single instances of managers and panels, caches, shared atlases, installed services, timers,
// the shared values of `Global` and `Const`) registers here, in its own source file, how it
// returns to the program's initial state; `resetGame()` puts back all of it, so that whatever ran
// before, the next start of the game begins as the program does.
class RunState {
public:
    RunState() = delete;

    // The order in which the resets run: what is on the display first (it may still reach a
    // service while it goes), then the services, caches and atlases, then the shared values.
    enum class Part { Screens, Services, Values };

    // One registration: a holder keeps it in a static member (or a namespace-level constant) of
    // its own source file, so that it is made before anything can fill the holder. It cannot be
    // run on its own: resetGame() runs every registration.
    class Entry {
    public:
        Entry(Part part, std::function<void()> reset);
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
    };

    // A reset that gives the fields back the values they hold when it is made: made in the
    // registration of the source file that defines the fields (after their initialisation), it
    // keeps their initial values.
    template <class... T>
    static std::function<void()> restoring(T&... fields) {
        return [&fields..., initial = std::tuple<T...>(fields...)] {
            std::tie(fields...) = initial;
        };
    }

    // The number of registrations (the design notes and the reset's test read it).
    static int size();
};

// Puts the whole game back to the program's initial state: the Parts in order, and within a Part
// in the order of registration. Safe to call with nothing made and as often as wished.
void resetGame();

}  // namespace game
