#pragma once

namespace game::managers {

// Connects the stage, reward, item and slot-saving classes to the game's card, line-up, skill
// and equipment managers. The request client and the player state are installed apart (they
// are not in the library yet).
class ServiceLinks {
public:
    ServiceLinks() = delete;
    static void install();
};

}  // namespace game::managers
