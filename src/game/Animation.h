#pragma once

#include <array>
#include <string_view>

namespace game {

// The names of the game's animation assets. Class-level constants only.
class Animation {
public:
    Animation() = delete;

    // The attack effect, the critical hit and the background of a skill (clips of "battle").
    static constexpr std::string_view PTGJ = "battle";
    static constexpr std::string_view BAOJ = "baoji";
    static constexpr std::string_view BJHUO = "skillhuo";

    // The animation assets built at start-up, in this order; one file each in
    // assets/animation/anim/ or assets/animation/skill/.
    static constexpr std::array<std::string_view, 67> anims = {
        "skill_1002", "skill_1005", "skill_1006", "skill_1011", "skill_1012", "skill_1013",
        "skill_1014", "skill_1015", "skill_1016", "skill_1017", "skill_1018", "skill_1019",
        "skill_1020", "skill_1021", "skill_1022", "skill_1023", "skill_1024", "skill_1032",
        "skill_1033", "skill_1034", "skill_1035", "skill_1036", "skill_1037", "skill_1040",
        "skill_1042", "skill_1043", "skill_1044", "skill_1045", "skill_2001", "skill_2005",
        "skill_2006", "skill_2007", "skill_2008", "skill_2009", "skill_2010", "skill_2011",
        "skill_2014", "skill_2016", "skill_2017", "skill_2019", "skill_2022", "skill_2024",
        "skill_2025", "skill_2026", "skill_2027", "skill_2028", "skill_2029", "skill_2030",
        "skill_2031", "skill_2032", "skill_2033", "skill_2034", "skill_2035", "skill_2036",
        "skill_2037", "skill_2038", "skill_2039", "skill_2040", "commAnim",   "battle",
        "winlight",   "selfBall",   "rivalBall",  "addAct",     "addBlood",   "addDef",
        "addPower"};
};

}  // namespace game
