#pragma once

#include "platform/Object.h"
#include "platform/Value.h"

namespace game::net {

// Hands the data of the login reply to the managers of the game state, in the order in which
// they must see it. A missing key is passed on as null, a missing count as 0; a member of another
// type than its manager reads is not passed on, and the manager keeps what it held. It also
// fills the picture pre-load's lists (Const::userCards, userEquips, userSkills) afresh.
class Gameinitialization : public platform::Object {
public:
    PLATFORM_CLASS_NAME("game.net::Gameinitialization")

    void setLoginData(const platform::Json& data);
    // Takes over the holdings a later reply carries in the login data's shape ("user_cards",
    // "user_cards_shadow", "equipments_list", "user_items"), each only when the data has it,
    // and marks the lists that show them for a refresh.
    static void takeOverHoldings(const platform::Json& data);
};

}  // namespace game::net
