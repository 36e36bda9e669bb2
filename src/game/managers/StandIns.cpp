/*
 * Supplies the default behaviour behind each replaceable function of StandIns and remembers those
 * defaults so that they can be put back. While the program's static variables are initialized, the
 * functions receive their defaults first, and then a table of slots copies each one. Callers go
 * through the functions, which look up a manager's instance only when they are called. reset()
 * copies the saved defaults back over whatever is installed, and unset() asks the same table which
 * functions are empty. The order of the definitions therefore matters: a default assigned below
 * the table's first use would be recorded as an empty function.
 */
#include "game/managers/StandIns.h"

#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/SkillManager.h"
#include "game/model/CardVo.h"
#include "game/net/ApiLoader.h"
#include "platform/Trace.h"

namespace game::managers {
namespace {

using Json = platform::Json;

// Both callbacks move into the closures given to the loader, so they outlive this call while the
// request is under way. Either may be empty, in which case that outcome passes unreported. The
// failure closure drops the loader's error value, since Failure takes no argument.
void sendWithSpinner(const std::string& route, const StandIns::Params& params,
                     StandIns::Completion completion, StandIns::Failure failed) {
    net::ApiParams sent;
    for (const auto& [key, value] : params) sent.add(key, value);
    platform::make<net::ApiLoader>(true)->load(
        route, sent, platform::Function([completion = std::move(completion)](const Json& data) {
            if (completion) completion(data);
        }),
        platform::Function([failed = std::move(failed)](const platform::Value&) {
            if (failed) failed();
        }));
}

// An id without a configuration row still yields a record, built from an empty Json. So
// cardRecord(7, 3) with no row for 7 returns a non-null record whose num is 3, whereas the skill
// and equipment versions below can return null.
StandIns::Record cardRecord(int32_t cardId, int32_t num) {
    const Json* row = CardManager::gi().getCardConfigData(cardId);
    auto card = platform::make<model::CardVo>(row ? *row : Json());
    card->num = num;
    return card;
}

// The id is looked up among the templates or among the player's own skills, depending on
// fromConfig, so the same number can mean two different records. A null from the manager is passed
// on, and the caller has to check for it.
StandIns::Record skillRecord(int32_t id, bool fromConfig, int32_t num) {
    auto skill = fromConfig ? SkillManager::gi().getConfigSkillVOById(id)
                            : SkillManager::gi().getSkillVo(id);
    // The count is written on the very object the manager returned, not on a copy made here.
    if (skill) skill->num = num;
    return skill;
}

StandIns::Record equipRecord(int32_t id, bool fromConfig, int32_t num) {
    auto piece = fromConfig ? EquipmentManager::gi().getConfigEqVOById(id)
                            : EquipmentManager::gi().getEquipVo(id);
    if (piece) piece->num = num;
    return piece;
}

// Turns the managers' "pointer or null" answer into a Json value, so callers test the value for
// null and never hold a pointer into a manager.
Json rawOrNull(const Json* raw) {
    return raw ? *raw : Json();
}

// The windows that are not built yet say so each time they are asked for.
void noBuyBackWindow(int32_t type) {
    platform::trace("StandIns::openWindow: no buy-back window is built in (type " +
                    std::to_string(type) + ")");
}
void noBuyBackPopUp() {
    platform::trace("StandIns::addPopUp: no buy-back window is built in");
}
// An empty optional keeps "nothing selected" apart from a selected record whose id is 0.
std::optional<int32_t> noSkillSelection() {
    return std::nullopt;
}
std::optional<int32_t> noEquipSelection() {
    return std::nullopt;
}
// The result is a plain int32_t with no empty state, so 0 has to serve as the answer when there is
// no scene.
int32_t noCardDetailScene() {
    platform::trace("StandIns::cardInfoDefaultCid: no card detail scene is built in");
    return 0;
}

}  // namespace

// Taking the type from the declaration with decltype keeps each signature in one place, the
// header.
decltype(StandIns::send) StandIns::send = sendWithSpinner;
// The manager is fetched inside the lambda, so initializing this variable touches no manager.
// Fetching it here directly would tie start-up to the initialization order of other source files.
decltype(StandIns::changAUserCardvo) StandIns::changAUserCardvo = [](const Json& c) {
    CardManager::gi().changAUserCardvo(c);
};
decltype(StandIns::addAUserCadVo) StandIns::addAUserCadVo = [](const Json& c) {
    CardManager::gi().addAUserCadVo(c);
};
decltype(StandIns::addCardShadow) StandIns::addCardShadow = [](int32_t id, int32_t num, bool add) {
    CardManager::gi().addCardShadow(id, num, add);
};
decltype(StandIns::cardVO) StandIns::cardVO = cardRecord;
// The ids are returned by value, so a caller may sort or edit its list without changing the
// line-up.
decltype(StandIns::deckCardIds) StandIns::deckCardIds = [] {
    return FightingTeamManager::gi().deckArr;
};
decltype(StandIns::setDeckData) StandIns::setDeckData = [](const Json& d) {
    FightingTeamManager::gi().setData(d);
};
decltype(StandIns::addSkillInfo) StandIns::addSkillInfo = [](const Json& s) {
    SkillManager::gi().addSkillInfo(s);
};
decltype(StandIns::getSkillInfo) StandIns::getSkillInfo = [](int32_t id) {
    return rawOrNull(SkillManager::gi().getSkillInfo(id));
};
decltype(StandIns::changeSkillVO) StandIns::changeSkillVO = [](const Json& s) {
    SkillManager::gi().changeSkillVO(s);
};
decltype(StandIns::skillVO) StandIns::skillVO = skillRecord;
decltype(StandIns::addEquipInfo) StandIns::addEquipInfo = [](const Json& e) {
    EquipmentManager::gi().addEquipInfo(e);
};
decltype(StandIns::getEquipInfo) StandIns::getEquipInfo = [](int32_t id) {
    return rawOrNull(EquipmentManager::gi().getEquipInfo(id));
};
decltype(StandIns::updataEquipData) StandIns::updataEquipData = [](const Json& e) {
    EquipmentManager::gi().updataEquipData(e);
};
decltype(StandIns::equipVO) StandIns::equipVO = equipRecord;
decltype(StandIns::openWindow) StandIns::openWindow = noBuyBackWindow;
decltype(StandIns::addPopUp) StandIns::addPopUp = noBuyBackPopUp;
decltype(StandIns::skillSelectPropsId) StandIns::skillSelectPropsId = noSkillSelection;
decltype(StandIns::equipSelectPropsId) StandIns::equipSelectPropsId = noEquipSelection;
decltype(StandIns::cardInfoDefaultCid) StandIns::cardInfoDefaultCid = noCardDetailScene;

namespace {

// Every function with its name and its default, for reset() and unset().
struct Slot {
    // Not owned: slots() passes string literals, which last as long as the program.
    const char* name;
    std::function<void()> restore;
    std::function<bool()> isSet;
};

// Hides the differing signatures behind two closures, so that one vector can hold all slots. The
// function is captured by reference, because later replacements must be seen, and its initial
// value by copy, because that must not change. After StandIns::send = nullptr, isSet() gives false
// and restore() assigns the saved copy again.
template <class F>
Slot slot(const char* name, F& function) {
    const F initial = function;
    return Slot{name, [&function, initial] { function = initial; },
                [&function] { return static_cast<bool>(function); }};
}

// Taken on first use, after the definitions above have their defaults.
const std::vector<Slot>& slots() {
    // Built once, at the first call. A function added to StandIns needs a row here too, otherwise
    // reset() leaves its double in place and unset() does not report it when it is cleared.
    static const std::vector<Slot> all{
        slot("send", StandIns::send),
        slot("changAUserCardvo", StandIns::changAUserCardvo),
        slot("addAUserCadVo", StandIns::addAUserCadVo),
        slot("addCardShadow", StandIns::addCardShadow),
        slot("cardVO", StandIns::cardVO),
        slot("deckCardIds", StandIns::deckCardIds),
        slot("setDeckData", StandIns::setDeckData),
        slot("addSkillInfo", StandIns::addSkillInfo),
        slot("getSkillInfo", StandIns::getSkillInfo),
        slot("changeSkillVO", StandIns::changeSkillVO),
        slot("skillVO", StandIns::skillVO),
        slot("addEquipInfo", StandIns::addEquipInfo),
        slot("getEquipInfo", StandIns::getEquipInfo),
        slot("updataEquipData", StandIns::updataEquipData),
        slot("equipVO", StandIns::equipVO),
        slot("openWindow", StandIns::openWindow),
        slot("addPopUp", StandIns::addPopUp),
        slot("skillSelectPropsId", StandIns::skillSelectPropsId),
        slot("equipSelectPropsId", StandIns::equipSelectPropsId),
        slot("cardInfoDefaultCid", StandIns::cardInfoDefaultCid),
    };
    return all;
}

// The defaults are recorded before any test can replace a function.
[[maybe_unused]] const bool recorded = (slots(), true);

}  // namespace

// Restores cleared functions as well as replaced ones.
void StandIns::reset() {
    for (const Slot& s : slots()) s.restore();
}

// Names come in table order: with cardVO and send cleared, the result is "send", "cardVO".
std::vector<std::string> StandIns::unset() {
    std::vector<std::string> names;
    for (const Slot& s : slots())
        if (!s.isSet()) names.emplace_back(s.name);
    return names;
}

// Called by has() when a function is empty. The name is appended to a std::string, so it must not
// be null.
void StandIns::traceUnset(const char* name) {
    platform::trace(std::string("StandIns::") + name + " is not set");
}

}  // namespace game::managers
