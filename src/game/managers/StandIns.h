#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Value.h"

namespace game::managers {

// What the stage, reward, item and slot-saving classes need of their neighbours: the player's
// values, the server client, the card, line-up, skill and equipment managers and three windows
// (not in the library yet). Each is a replaceable function; an unset one does nothing and answers
// nothing. `ServiceLinks::install()` connects the real services; tests install doubles.
class StandIns {
public:
    StandIns() = delete;

    using Json = platform::Json;
    using Params = std::vector<std::pair<std::string, std::string>>;
    using Completion = std::function<void(const Json& data)>;
    using Record = platform::Ref<platform::Object>;

    // The player's values that the checks and gates read.
    struct Player {
        int32_t energy = 0;
        int32_t power = 0;
        int32_t level = 0;
        int32_t vipLevel = 0;
    };
    // Set values (tests), or the player state's when readPlayer is installed.
    static Player player;
    static inline std::function<Player()> readPlayer;
    static Player currentPlayer() { return readPlayer ? readPlayer() : player; }

    // Sends one route with the loading spinner; the completion gets the reply's "data" on
    // success only (a failed request changes nothing).
    static inline std::function<void(const std::string& route, const Params& params,
                                     Completion completion)>
        send;

    // Card manager.
    static inline std::function<void(const Json& card)> changAUserCardvo;
    static inline std::function<void(const Json& card)> addAUserCadVo;
    static inline std::function<void(int32_t cardId, int32_t num, bool add)> addCardShadow;
    // A new card record of the template cardId showing num.
    static inline std::function<Record(int32_t cardId, int32_t num)> cardVO;

    // Line-up manager: the template ids of its `cardNum` places, in place order.
    static inline std::function<std::vector<int32_t>()> deckCardIds;
    static inline std::function<void(const Json& deckInfo)> setDeckData;

    // Skill and equipment managers: raw objects by id (null when none), write-backs, records.
    static inline std::function<void(const Json& skill)> addSkillInfo;
    static inline std::function<Json(int32_t id)> getSkillInfo;
    static inline std::function<void(const Json& skill)> changeSkillVO;
    // The player's skill id (fromConfig false) or the template id (true), showing num.
    static inline std::function<Record(int32_t id, bool fromConfig, int32_t num)> skillVO;
    static inline std::function<void(const Json& equipment)> addEquipInfo;
    static inline std::function<Json(int32_t id)> getEquipInfo;
    static inline std::function<void(const Json& equipment)> updataEquipData;
    static inline std::function<Record(int32_t id, bool fromConfig, int32_t num)> equipVO;

    // The energy and power buy-back window: `openWindow(type)` then `addPopUp()`.
    static inline std::function<void(int32_t type)> openWindow;
    static inline std::function<void()> addPopUp;
    // The detail windows' selected record (its id) and the card detail scene's current card.
    static inline std::function<std::optional<int32_t>()> skillSelectPropsId;
    static inline std::function<std::optional<int32_t>()> equipSelectPropsId;
    static inline std::function<int32_t()> cardInfoDefaultCid;

    // Back to no services and a player of zeros.
    static void reset();
};

inline StandIns::Player StandIns::player;

}  // namespace game::managers
