#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "Rng.h"

namespace tools::gamedata {

// The words the generated tables are named with, and the seeded drawing of unique names from
// them. Every name is made of fixed word tables (no digits): a card's personal name is a surname
// and a two-character given name whose second character follows the camp; a skill an element and
// an action of its kind; a piece of equipment a material of its rarity and a thing of its kind; a
// mission a scene and a place. No two cards share a surname (their faces show it large). The
// same seed gives the same names on every build.
class Names {
public:
    // The seed every build names with.
    static constexpr uint64_t defaultSeed = 0x5EED2024u;

    // The longest names, in characters: each fits the narrowest field of the screens that show
    // it whole (docs/assets.md lists the fields).
    static constexpr int cardNameLength = 3;
    static constexpr int skillNameLength = 4;
    static constexpr int equipmentNameLength = 3;
    static constexpr int missionNameLength = 3;
    static constexpr int bondNameLength = 4;

    // One table's names: draw() tries seeded candidates until one is not yet used in the table.
    class Drawer {
    public:
        Drawer(const std::string& table, uint64_t seed = defaultSeed);
        // A name for the id made by `make` from a generator seeded by table, seed, id and
        // attempt, one not used yet and, with a distinct prefix, whose first characters no
        // other name of the table starts with; throws std::runtime_error when 64 attempts give
        // only names taken.
        std::string draw(int32_t id, const std::function<std::string(Rng&)>& make,
                         size_t distinctPrefix = 0);

    private:
        uint64_t _base;
        std::set<std::string> _used;
        std::set<std::string> _prefixes;
    };

    // A card's personal name (camp 1 or 2).
    static std::string card(Rng& rng, int camp);
    // A skill's name: an element and an action of its kind (1 single, 2 group, 3 strengthening,
    // whose action says the attribute it raises: 1 hit points, 2 attack, 3 defence, 4 will).
    static std::string skill(Rng& rng, int type, int attr);
    // The element word a skill's name starts with (its first two characters).
    static std::string skillElement(const std::string& skillName);
    // A piece of equipment's name: a material of its rarity code (1 D to 4 A) and a thing of its
    // kind (1 weapon, 2 armour, 3 adornment).
    static std::string equipment(Rng& rng, int type, int rarityCode);
    // The material word an equipment name starts with.
    static std::string equipmentMaterial(const std::string& equipmentName);
    // A mission's name: a scene and a place.
    static std::string mission(Rng& rng);
    // A line-up bond's name.
    static std::string bond(Rng& rng);

    // The camp's word in descriptions ("红营" camp 1, "蓝营" camp 2), as the art colours them.
    static std::string campWord(int camp);
    // An attribute's word as the card's value block names it: "hp" 生命, "atk" 攻击, "def" 防御,
    // "wis" 智力, "agi" 速度; by code 1 to 4 as the skills' attributes (1 hit points, 2 attack,
    // 3 defence, 4 will, the card's "wis").
    static std::string statWord(const std::string& stat);
    static std::string attrWord(int attr);
};

}  // namespace tools::gamedata
