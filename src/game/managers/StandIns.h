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

// What the stage, reward, item and slot-saving classes need of their neighbours: the server
// client, the card, line-up, skill and equipment managers and three windows. Each is a
// replaceable function whose default is the game's own service, so the program needs no step to
// connect them; tests may replace one with a double. The buy-back window is installed by the
// game's wiring; without it, and for the windows not built yet (the detail windows' selection
// and the card detail scene's card), the defaults trace that nothing is there and answer that
// nothing was opened or chosen. A function a
// test cleared is traced by name where it is called, never skipped silently. The player's values
// are read from `UserInfo` itself.
class StandIns {
public:
    StandIns() = delete;

    using Json = platform::Json;
    using Params = std::vector<std::pair<std::string, std::string>>;
    using Completion = std::function<void(const Json& data)>;
    using Record = platform::Ref<platform::Object>;

    using Failure = std::function<void()>;

    // Sends one route with the loading spinner; the completion gets the reply's "data" on
    // success only (a failed request changes nothing); the failure, when given, hears of any
    // failure, so that a control waiting for the answer can take taps again.
    static std::function<void(const std::string& route, const Params& params, Completion completion,
                              Failure failed)>
        send;

    // Card manager.
    static std::function<void(const Json& card)> changAUserCardvo;
    static std::function<void(const Json& card)> addAUserCadVo;
    static std::function<void(int32_t cardId, int32_t num, bool add)> addCardShadow;
    // A new card record of the template cardId showing num.
    static std::function<Record(int32_t cardId, int32_t num)> cardVO;

    // Line-up manager: the template ids of its `cardNum` places, in place order.
    static std::function<std::vector<int32_t>()> deckCardIds;
    static std::function<void(const Json& deckInfo)> setDeckData;

    // Skill and equipment managers: raw objects by id (null when none), write-backs, records.
    static std::function<void(const Json& skill)> addSkillInfo;
    static std::function<Json(int32_t id)> getSkillInfo;
    static std::function<void(const Json& skill)> changeSkillVO;
    // The player's skill id (fromConfig false) or the template id (true), showing num.
    static std::function<Record(int32_t id, bool fromConfig, int32_t num)> skillVO;
    static std::function<void(const Json& equipment)> addEquipInfo;
    static std::function<Json(int32_t id)> getEquipInfo;
    static std::function<void(const Json& equipment)> updataEquipData;
    static std::function<Record(int32_t id, bool fromConfig, int32_t num)> equipVO;

    // The energy and power buy-back window: `openWindow(type)` then `addPopUp()`.
    static std::function<void(int32_t type)> openWindow;
    static std::function<void()> addPopUp;
    // The detail windows' selected record (its id) and the card detail scene's current card.
    static std::function<std::optional<int32_t>()> skillSelectPropsId;
    static std::function<std::optional<int32_t>()> equipSelectPropsId;
    static std::function<int32_t()> cardInfoDefaultCid;

    // Back to the game's own services.
    static void reset();
    // The names of the functions that are cleared (empty once every one is set).
    static std::vector<std::string> unset();
    // True when function is set; otherwise traces "StandIns::<name> is not set".
    template <class F>
    static bool has(const F& function, const char* name) {
        if (function) return true;
        traceUnset(name);
        return false;
    }
    static void traceUnset(const char* name);
};

}  // namespace game::managers
