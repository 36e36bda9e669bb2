#pragma once

namespace game::managers {

// Connects the stage, reward, item and slot-saving classes to the game's request client (with the
// loading spinner), the player state and the card, line-up, skill and equipment managers. The
// buy-back and detail windows are not connected: they do not exist yet.
class ServiceLinks {
public:
    ServiceLinks() = delete;
    static void install();
};

}  // namespace game::managers
