/*
 * Gives the StandIns slots the functions that do their work, so a call through a slot ends in the
 * request client, the player state or one of the managers. Nothing is looked up at install time:
 * each function asks gi() when it is called, so a SkillManager made anew after a reset is used
 * without installing again.
 */
#include "game/managers/ServiceLinks.h"

#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/StandIns.h"
#include "game/managers/UserInfo.h"
#include "game/model/CardVo.h"
#include "game/net/ApiLoader.h"

namespace game::managers {

void ServiceLinks::install() {
    using Json = platform::Json;
    StandIns::readPlayer = [] {
        const auto& user = UserInfo::gi();
        return StandIns::Player{user.energy, user.power, user.level, user.vipLevel};
    };
    StandIns::send = [](const std::string& route, const StandIns::Params& params,
                        StandIns::Completion completion) {
        net::ApiParams sent;
        for (const auto& [key, value] : params) sent.add(key, value);
        platform::make<net::ApiLoader>(true)->load(
            route, sent, platform::Function([completion = std::move(completion)](const Json& data) {
                // An empty completion is allowed; the reply is then dropped.
                if (completion) completion(data);
            }));
    };
    StandIns::changAUserCardvo = [](const Json& c) { CardManager::gi().changAUserCardvo(c); };
    StandIns::addAUserCadVo = [](const Json& c) { CardManager::gi().addAUserCadVo(c); };
    StandIns::addCardShadow = [](int32_t id, int32_t num, bool add) {
        CardManager::gi().addCardShadow(id, num, add);
    };
    StandIns::cardVO = [](int32_t cardId, int32_t num) -> StandIns::Record {
        // An id without a config row still gives a record, built from a null Json, and its num is
        // set all the same.
        const Json* row = CardManager::gi().getCardConfigData(cardId);
        auto card = platform::make<model::CardVo>(row ? *row : Json());
        card->num = num;
        return card;
    };
    StandIns::deckCardIds = [] { return FightingTeamManager::gi().deckArr; };
    StandIns::setDeckData = [](const Json& d) { FightingTeamManager::gi().setData(d); };
    StandIns::addSkillInfo = [](const Json& s) { SkillManager::gi().addSkillInfo(s); };
    StandIns::getSkillInfo = [](int32_t id) {
        const Json* raw = SkillManager::gi().getSkillInfo(id);
        // The caller gets a copy, so changing it leaves the stored skill as it was; an id the
        // player does not own gives a null Json.
        return raw ? *raw : Json();
    };
    StandIns::changeSkillVO = [](const Json& s) { SkillManager::gi().changeSkillVO(s); };
    StandIns::skillVO = [](int32_t id, bool fromConfig, int32_t num) -> StandIns::Record {
        // The flag decides what id means: a template id looked up in the config table, which can
        // give null, or the id of an owned skill, which always gives a record.
        auto skill = fromConfig ? SkillManager::gi().getConfigSkillVOById(id)
                                : SkillManager::gi().getSkillVo(id);
        if (skill) skill->num = num;
        return skill;
    };
    StandIns::addEquipInfo = [](const Json& e) { EquipmentManager::gi().addEquipInfo(e); };
    StandIns::getEquipInfo = [](int32_t id) {
        const Json* raw = EquipmentManager::gi().getEquipInfo(id);
        return raw ? *raw : Json();
    };
    StandIns::updataEquipData = [](const Json& e) { EquipmentManager::gi().updataEquipData(e); };
    StandIns::equipVO = [](int32_t id, bool fromConfig, int32_t num) -> StandIns::Record {
        auto piece = fromConfig ? EquipmentManager::gi().getConfigEqVOById(id)
                                : EquipmentManager::gi().getEquipVo(id);
        // The lookup may find nothing; null is then passed on to the caller.
        if (piece) piece->num = num;
        return piece;
    };
}

}  // namespace game::managers
