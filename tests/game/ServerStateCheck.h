#pragma once

#include <string>
#include <vector>

#include "platform/Value.h"

namespace game_test {

// The player's state as the client's managers hold it against the state the local server
// stores, field by field: the player's level, experience, silver, gold, energy, power and VIP
// level; the line-up; every card (level, experience, values, potential, breakthrough, its own
// skill and every slot with the copies the price plate reads); the card fragments; every item
// (count and kind, a forge map's equipment, and whether the bag's tab of its kind lists it);
// every piece of equipment (template, level, property, prices, wearer); every skill (template,
// level, value, wearer); the skill chapters and their fragments. Each difference is one line
// that names the record and the field with both values ("card 3 level: client 2, server 3").
std::vector<std::string> clientServerDifferences(const platform::Json& server);

// The signed-in player's stored state, read from the local server through its development
// route "/dev/playerState" (which changes nothing) in the login data's shape; the loop runs
// until the reply has come. Null when it cannot be read.
platform::Json serverPlayerState();

// Fails the current test with every difference between the client and the server, naming
// where; also fails when the server's state cannot be read.
void expectClientMatchesServer(const std::string& where);

}  // namespace game_test
