#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "platform/Value.h"

namespace game::gameScene::battle {
class BattleReply;
}

namespace app {

// The program option "--state" (with "--server URL"): after the configuration sync it signs in,
// sends "/user/login", takes the login data over as the game's start-up does and prints the
// cards, fragments, skills and equipment as the screens would list them, then the story stages
// ("/duplicate/getData") with each mission's status. "--win" then fights the current mission
// ("/duplicate/start"), prints the battle action by action as the replay reads it, books the
// reply as the battle scene does and prints the stages and what was booked; "--battle-out FILE"
// (with "--win") also saves the reply there;
// "--save-deck" saves the line-up in reverse order ("/deck/save") and prints the line-up the
// reply gives.
//
// The sign-in and take-over (`login`, `takeOver`) serve any screen that needs the player's data.
class StateOption {
public:
    StateOption() = delete;

    // Set from the command line before the sync ends.
    static inline bool win = false;
    static inline bool saveDeck = false;
    // Where "--battle-out" saves the battle reply (empty: not saved).
    static inline std::string battleOut;
    // The development account: the local server takes the sign-in token as the account's name,
    // so one name is one account.
    static inline std::string account = "developer";
    // 0, or 1 once a step failed (the program's exit status).
    static inline int exitCode = 0;

    // ok, or the failure's text.
    using Done = std::function<void(bool ok, const std::string& failure)>;

    // Once the configuration is synced: signs in with the development token of account
    // ("/gamecenter/QzUserLogin", which sets the request client's openId), creates the player
    // named after the account (its first 7 units) when it has none ("/user/checkUserExist",
    // "/user/createuser"), sends "/user/login" and takes its data over. done is called once.
    static void login(const std::string& account, Done done);
    // The configuration sync ("configOver"), then `login`. Call it once the first frames are
    // drawn (the sync's requests must not wait behind the start-up work).
    static void startUp(const std::string& account, Done done);
    // Takes a login reply's data over in the start-up order: the player state (values, recovery
    // times, formations, buy-backs left), the line-up, the main card and the cards, the
    // fragments, the equipment, the skills, the items and equipment papers, the skill chapters
    // and last the skill counts.
    static void takeOver(const platform::Json& login);
    // Writes the managers' state: the cards with their line-up flag, the fragments with their
    // recruit and breakthrough state, the skill and equipment lists as their offices sort them.
    static void print(std::ostream& out);
    // Writes a battle: the sides, every action as the replay's reader walks it, the outcome.
    static void printBattle(std::ostream& out, const game::gameScene::battle::BattleReply& battle);
    // Writes the story stages area by area, each mission with its status, and the current one.
    static void printStages(std::ostream& out);

    // The whole option, after the sync: everything above, writing to out; then finished.
    static void run(std::ostream& out, std::function<void()> finished);
};

}  // namespace app
