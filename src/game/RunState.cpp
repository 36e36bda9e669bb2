#include "game/RunState.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace game {

namespace {

struct Registered {
    RunState::Part part;
    std::function<void()> reset;
};

// Made on first use, so that registrations from any source file's static initialisation find it.
std::vector<Registered>& registry() {
    static std::vector<Registered> all;
    return all;
}

}  // namespace

RunState::Entry::Entry(Part part, std::function<void()> reset) {
    registry().push_back({part, std::move(reset)});
}

int RunState::size() {
    return static_cast<int>(registry().size());
}

void resetGame() {
    for (auto part : {RunState::Part::Screens, RunState::Part::Services, RunState::Part::Values})
        // By index: a reset that makes a holder for the first time may register it meanwhile.
        for (size_t i = 0; i < registry().size(); ++i)
            if (registry()[i].part == part) {
                auto reset = registry()[i].reset;
                reset();
            }
}

}  // namespace game
