#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {

// Skill strengthening ("/skill/strengthenSkill"): a target (one of the player's skills, or with
// "type" "talent" the own skill of the card "cid") fed with one to five of the player's other
// unworn skills ("skillId_1" .. "skillId_5"). The gold cost comes from "skill_level" by the
// target's rarity and level; the chance is the sum of the "rate" of the target's rarity
// against each sacrifice's, at most 100, drawn from the server's seed, the player, the target
// and its number of attempts. Gold and sacrifices go whatever the outcome; a success raises
// the level by one and the value by a tenth of the template's base.
class SkillRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int64_t maxLevel = 10;
    static constexpr int maxSacrifices = 5;

    struct Request {
        int64_t id = 0;
        // The card whose own skill is the target.
        std::optional<int64_t> talentCid;
        std::vector<int64_t> sacrifices;
    };

    // The request's parameters, or nothing with the reason in error.
    static std::optional<Request> readRequest(const FormParams& params, std::string& error);

    static Routes::Reply strengthen(const ConfigFiles& config, uint64_t seed,
                                    const FormParams& params, Json& state, int64_t now);

    // The value a skill of the template starts with, however it is gained, which its description
    // names and battles count: the row's "baseProperty" (a strengthening skill's, type 3, at
    // least 1); 0 for an unknown template.
    static int64_t templateValue(const ConfigFiles& config, int64_t skillId);

    // Three free skills of different rarities, one of them of type 3, for a new player.
    static void addStarterSkills(const ConfigFiles& config, Json& skills);
};

}  // namespace tools::server
