#pragma once

#include <string>
#include <vector>
#include "game/RunState.h"

namespace game {

// Connects the game's services in one place: the alert manager (the client's flying texts), the
// main page as start-up's hand-over, the new player's screens, the shared widgets' art, pictures
// and sounds, the game's own services behind the stage, reward and slot-saving classes
// (`managers::StandIns`), the quantity chooser and the energy and power buy-back window. The
// program calls it once before the engine makes its root, whatever the root; every fixture and flow
// test that builds the game calls it too, and replaces a service with a double only after it.
class Wiring {
public:
    Wiring() = delete;

    static void connect();
    // The services that are not connected, by name ("IAlertManager", "StandIns::send", ...):
    // empty after connect() unless something was taken away since.
    static std::vector<std::string> unfilled();
    // Put back by `resetGame()`: undoes connect(): the alert manager gone (and uninstalled), no
    // main page or new player's screens installed, the widgets' and the managers' own services.
    static const RunState::Entry runState;
};

}  // namespace game
