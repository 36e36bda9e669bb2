#pragma once

#include <cstdint>

namespace game::managers {

// Where an entry of the activity list leads: the store, or a page of the activity hub.
class JumpSceneManager {
public:
    JumpSceneManager() = delete;

    // The store (recruitment).
    static constexpr int32_t RECRUIT = 2;
    // The hub's login-day rewards (page 3).
    static constexpr int32_t CONLOGIN = 3;
    // The hub's money roller (page 7, the last default page).
    static constexpr int32_t MONGOW = 4;
    // The hub's daily draw (page 2).
    static constexpr int32_t STEALSKY = 5;

    // The hub's pages of the codes.
    static constexpr int32_t CONLOGIN_PAGE = 3;
    static constexpr int32_t MONGOW_PAGE = 7;
    static constexpr int32_t STEALSKY_PAGE = 2;

    // Opens the code's screen from the current one (the store keeps it as its way back); any
    // other code does nothing.
    static void jumpScene(int32_t code);
};

}  // namespace game::managers
