#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "RivalPlayers.h"
#include "Routes.h"
#include "json/Json.h"

#include <cstdint>
#include <optional>

namespace tools::server {

// The skill chapters: the fragments of a skill ("user_block_items" records {"skillId",
// "blockType", "num"}) and the list of skills with a chapter ("skill_block_list"). Rivals hold
// every fragment; three of them are offered as holders, drawn from the seed, the skill, the
// fragment, the UTC day and a counter that every look moves, and only an offered holder can be
// attacked. A refused request changes nothing.
class ChapterRoutes {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int64_t holders = 3;
    static constexpr int64_t attackPower = 1;
    // A won battle brings the fragment this often in getChance.
    static constexpr int32_t winChance = 2;
    static constexpr int32_t ofChance = 3;

    // "/skill/getOtherHasBlock" ("itemId", "blockType"): "user_list" of three holders
    // {"userid", "name", "level", "cardsType"}.
    static Routes::Reply holdersOf(const RivalPlayers& rivals, uint64_t seed,
                                   const ConfigFiles& config, const FormParams& params, Json& state,
                                   int64_t now);
    // "/block/attack" ("userid", "itemId", "blockType"): a battle against an offered holder of
    // a fragment the player lacks, for one power; the battle reply with "result" (1 when the
    // fragment came) and, then, "block".
    static Routes::Reply attack(const RivalPlayers& rivals, uint64_t seed,
                                const ConfigFiles& config, const FormParams& params, Json& state,
                                int64_t now);
    // "/block/mergeSkill" ("skillId"): one of each fragment makes a new skill; refused with the
    // chapter's counts under "error_data" "data".
    static Routes::Reply merge(const ConfigFiles& config, const FormParams& params, Json& state,
                               int64_t now);

    // The number of fragments of a skill's chapter by its rarity ("A" 6, "B" 4, else 3).
    static int64_t partsOf(const ConfigFiles& config, int64_t skillId);
    // The fragments held of one part of a skill.
    static int64_t heldOf(const Json& state, int64_t skillId, int64_t part);
    // The counts {"1": n, ...} of a skill's chapter.
    static Json countsOf(const ConfigFiles& config, const Json& state, int64_t skillId);
    // Adds num (may be negative) fragments of one part; a skill new to the chapters joins the
    // list.
    static void addPiece(Json& state, int64_t skillId, int64_t part, int64_t num);
    // A decimal integer parameter, or nothing.
    static std::optional<int64_t> integerParam(const FormParams& params, const char* key);
};

}  // namespace tools::server
