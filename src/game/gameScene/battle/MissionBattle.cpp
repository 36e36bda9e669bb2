/*
 * Chains two requests, the mission list and then the battle start, and continues in their
 * callbacks. `done` is passed down every path: a failed request, no current mission and no energy
 * each give it a message, and the hand-over to the scene gives it an empty string. The battle is
 * requested only after the fresh list has been stored and the checks have passed.
 */
#include "game/gameScene/battle/MissionBattle.h"

#include <memory>

#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/battle/BattleReply.h"
#include "game/managers/DuplicateManager.h"
#include "game/model/DuplicateVO.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::battle {
namespace {

using managers::DuplicateManager;
using net::ApiLoader;
using platform::Json;

// The current mission and its position in its area list (from 1); null when there is none.
std::pair<platform::Ref<model::DuplicateVO>, int32_t> missionBattleCurrent() {
    // The scan stops at the first entry marked CURR, so with several the earliest in areaLists
    // order wins. The third entry of a list (i = 2) gives position 3.
    for (const auto& [area, list] : DuplicateManager::gi().areaLists()) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->status == model::DuplicateVO::CURR)
                return {list[i], static_cast<int32_t>(i + 1)};
        }
    }
    return {nullptr, 0};
}

// The handlers copy onData, route and done, so they stay valid after this function has returned. A
// failure reaches done as the route followed by " failed: " and the detail; onData is not run for
// it.
void missionBattleRequest(const std::string& route, const net::ApiParams& params,
                          std::function<void(const Json&)> onData, const MissionBattle::Done& done,
                          bool immUpdata) {
    platform::make<ApiLoader>(false)->load(
        route, params, platform::Function([onData](const Json& data) { onData(data); }),
        platform::Function([route, done](const platform::Value& detail) {
            done(route + " failed: " + platform::toString(detail));
        }),
        immUpdata);
}

}  // namespace

void MissionBattle::fightCurrent(Done done, platform::Function onBattleBegin) {
    missionBattleRequest(
        ApiLoader::DUPLICATE, {},
        [done, onBattleBegin](const Json& data) {
            // Stored before the lookup below, so the mission is chosen from the new list. Without
            // the member, the lists held so far are searched.
            if (const Json* list =
                    tools::Reply::objectMember(data, "duplicateList", tools::Reply::REQUIRED))
                DuplicateManager::gi().setDuplicateData(*list);
            const auto current = missionBattleCurrent();
            const platform::Ref<model::DuplicateVO> mission = current.first;
            const int32_t position = current.second;
            if (!mission) return done("no current mission to fight");
            if (!DuplicateManager::checkHasEnergy()) return done("no energy left to fight");
            // Set after both checks, so a refused attempt leaves the flag as it was.
            Global::showLevelUp = false;
            // Copied now so that the reply handler works with the values as they stood when the
            // battle was requested, whatever becomes of the record in between.
            const std::string name = mission->name;
            const int32_t cardExp = mission->exp;
            const int32_t coin = mission->coin;
            const int32_t area = mission->area;
            const int32_t id = mission->id;
            const int32_t status = mission->status;
            platform::trace("fighting mission " + std::to_string(id) + " of area " +
                            std::to_string(area));
            // "copyId" carries the mission's area, not a second mission id.
            missionBattleRequest(
                ApiLoader::BATTLE, {{"id", id}, {"copyId", area}},
                [=](const Json& answer) {
                    // The answer is const, so the members are added to a copy. Anything but an
                    // object is replaced by an empty one, because named members need an object; a
                    // "coin" already in the reply is overwritten by the mission's.
                    Json reply = answer;
                    if (!reply.is_object()) reply = Json::object();
                    reply["rivalName"] = name;
                    reply["cardExp"] = cardExp;
                    reply["coin"] = coin;
                    const BattleReply read(reply);
                    // The stage list changes only when both conditions hold. The scene is opened
                    // in either case.
                    if (read.replayable() && read.hasWin)
                        DuplicateManager::gi().updataDupData(area, id, read.starNum, position,
                                                             status);
                    SceneController::gi()->gotoBattleScene(platform::Value::fromJson(reply),
                                                           DuplicateManager::DUPLICATE,
                                                           onBattleBegin);
                    done("");
                },
                done, false);
        },
        done, true);
}

}  // namespace game::gameScene::battle
