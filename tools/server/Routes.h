#pragma once

#include "ConfigFiles.h"
#include "FormParams.h"
#include "PlayerStore.h"
#include "Refusals.h"
#include "RivalPlayers.h"
#include "json/Json.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tools::server {

class ClimbRoutes;
class TourneyRoutes;

// The game routes the server answers ("/controller/method"). Each handler reads the request's
// parameters, reads and changes the player's stored state and gives the reply's data, or an
// error text (errno -1). Configuration routes are answered by the server itself.
class Routes {
public:
    struct Reply {
        int errnoValue = 0;
        std::string error;
        nlohmann::ordered_json data = nlohmann::ordered_json::object();
        // A development reading that ran routes on the player to see their answers: the
        // caller rolls the request's transaction back whatever it answers.
        bool keepNothing = false;
    };

    // A level-up ("/user/levelup") pays the level's experience in silver and this much gold.
    static constexpr int64_t levelUpGold = 5;

    Routes(PlayerStore& store, const ConfigFiles& config, uint64_t seed);
    ~Routes();

    // Handles one request; the caller runs it inside one transaction and commits when the
    // reply's errno is 0 and it keeps something (see Reply::keepNothing). player receives the
    // player's id for the log (empty when unknown).
    Reply handle(const std::string& route, const FormParams& params, int64_t now,
                 std::string& player);

    static const std::vector<std::string>& servedRoutes();
    // The player level from which a route answers (0: from the start).
    static int64_t openingLevel(const std::string& route);
    // The other players a request of the route writes, by the ids its parameters name (the
    // receiver of a message, the defender of a duel): the server locks them with the player.
    static std::vector<std::string> otherPlayersWritten(const std::string& route,
                                                        const FormParams& params);
    // Development: new players start at this level and VIP level (unset: the usual start).
    void shapeNewPlayers(std::optional<int64_t> level, std::optional<int64_t> vip);
    // Makes the rival players the store lacks (inside a transaction of the caller).
    void makeRivals(int count, int64_t now) { _rivals.make(_seed, count, now); }
    const RivalPlayers& rivals() const { return _rivals; }
    // Development and tests: new players start at this tutorial value (unset: 0).
    void startNewPlayersAtGuide(std::optional<int64_t> guide) { _newPlayerGuide = guide; }
    // Development: new players are made long-standing ones ("--new-player-veteran").
    void makeNewPlayersVeterans(bool veteran) { _newPlayerVeteran = veteran; }
    // The route is one of the player routes handled here.
    bool serves(const std::string& route) const { return _handlers.count(route) != 0; }
    // Development: pins the camp tourney's phase ("signup" or "battle"; another text unpins).
    void pinTourneyPhase(const std::string& phase);

private:
    struct Session {
        int64_t userId = 0;
        nlohmann::ordered_json state;
    };
    using Handler = Reply (Routes::*)(const FormParams&, int64_t, Session&);

    Reply qzUserLogin(const FormParams& params, int64_t now, Session& session);
    Reply checkUserExist(const FormParams& params, int64_t now, Session& session);
    Reply createUser(const FormParams& params, int64_t now, Session& session);
    Reply login(const FormParams& params, int64_t now, Session& session);
    Reply countdown(const FormParams& params, int64_t now, Session& session);
    Reply levelUp(const FormParams& params, int64_t now, Session& session);
    Reply guide(const FormParams& params, int64_t now, Session& session);
    Reply getDeckInfo(const FormParams& params, int64_t now, Session& session);
    Reply devPlayerState(const FormParams& params, int64_t now, Session& session);
    // The data a route answers the player now, worked on a copy of the session (nothing of it
    // is kept: the caller's reply keeps nothing), without the common part; null when the route
    // refuses or does not open at the player's level.
    nlohmann::ordered_json answerOf(const std::string& route, const std::string& params,
                                    int64_t now, const Session& session);
    // Runs a route for the session's player as its request would (params in a form's
    // encoding): the steps every player route takes first, the opening level, the handler.
    Reply act(const std::string& route, const std::string& params, int64_t now, Session& session);
    // Development: the player created just now made a long-standing one (VeteranPlayer.cpp).
    void makeVeteran(Session& session, int64_t now);
    Reply duplicateGetData(const FormParams& params, int64_t now, Session& session);
    Reply duplicateStart(const FormParams& params, int64_t now, Session& session);
    Reply deckSave(const FormParams& params, int64_t now, Session& session);
    Reply cardSave(const FormParams& params, int64_t now, Session& session);
    Reply getUserSkills(const FormParams& params, int64_t now, Session& session);
    Reply getUserEquipments(const FormParams& params, int64_t now, Session& session);
    Reply recoverIndex(const FormParams& params, int64_t now, Session& session);
    Reply activityList(const FormParams& params, int64_t now, Session& session);
    // The daily activities (meal energy, the steal draw, login days).
    Reply dailyActivity(const std::string& route, const FormParams& params, int64_t now,
                        Session& session);
    // Recruitment.
    Reply getRecruitData(const FormParams& params, int64_t now, Session& session);
    Reply cardRecruit(const FormParams& params, int64_t now, Session& session);
    // The money roller.
    Reply richGodInfo(const FormParams& params, int64_t now, Session& session);
    Reply runRichGod(const FormParams& params, int64_t now, Session& session);
    // The story stages' paid and batch routes.
    Reply duplicateClearTimes(const FormParams& params, int64_t now, Session& session);
    Reply duplicateStartBatch(const FormParams& params, int64_t now, Session& session);
    Reply duplicateClearCooldown(const FormParams& params, int64_t now, Session& session);
    Reply duplicateAreaEnergy(const FormParams& params, int64_t now, Session& session);
    // Practice.
    Reply annexGetData(const FormParams& params, int64_t now, Session& session);
    Reply annexAbsorb(const FormParams& params, int64_t now, Session& session);
    // Training, breakthrough and the handbook.
    Reply cardTrain(const FormParams& params, int64_t now, Session& session);
    Reply cardTrainConfirm(const FormParams& params, int64_t now, Session& session);
    Reply cardShadowBreach(const FormParams& params, int64_t now, Session& session);
    Reply userHandbook(const FormParams& params, int64_t now, Session& session);
    // The card office: summoning, the inheritance preview and the inheritance.
    Reply cardShadowRecruit(const FormParams& params, int64_t now, Session& session);
    Reply cardCheckLevel(const FormParams& params, int64_t now, Session& session);
    Reply cardInherit(const FormParams& params, int64_t now, Session& session);
    // The equipment office: selling and strengthening.
    Reply equipmentSale(const FormParams& params, int64_t now, Session& session);
    Reply equipmentUpLevel(const FormParams& params, int64_t now, Session& session);
    // Skill strengthening.
    Reply skillStrengthen(const FormParams& params, int64_t now, Session& session);
    // The turntable lottery.
    Reply turntableInfo(const FormParams& params, int64_t now, Session& session);
    Reply turntableLottery(const FormParams& params, int64_t now, Session& session);
    Reply turntableRefresh(const FormParams& params, int64_t now, Session& session);
    // The duel ranking.
    Reply duelGetList(const FormParams& params, int64_t now, Session& session);
    Reply duelAttack(const FormParams& params, int64_t now, Session& session);
    Reply duelRefreshScore(const FormParams& params, int64_t now, Session& session);
    Reply duelExchange(const FormParams& params, int64_t now, Session& session);
    Reply duelGetAward(const FormParams& params, int64_t now, Session& session);
    // The daily stage climb (ClimbRoutes).
    Reply climbInfo(const FormParams& params, int64_t now, Session& session);
    Reply climbStart(const FormParams& params, int64_t now, Session& session);
    Reply climbSaveBuff(const FormParams& params, int64_t now, Session& session);
    Reply climbBattle(const FormParams& params, int64_t now, Session& session);
    Reply climbSaveReward(const FormParams& params, int64_t now, Session& session);
    Reply climbDayRank(const FormParams& params, int64_t now, Session& session);
    Reply climbRoute(Session& session, int64_t now, const std::function<Reply(bool&)>& route);
    // Friends, enemies and messages (GrudgeRoutes): route I of GrudgeRoutes::routes().
    template <size_t I>
    Reply grudgeRoute(const FormParams& params, int64_t now, Session& session) {
        return grudge(I, params, now, session);
    }
    Reply grudge(size_t route, const FormParams& params, int64_t now, Session& session);
    void addGrudgeRoutes();
    // The skill chapters and the equipment forge.
    Reply chapterHolders(const FormParams& params, int64_t now, Session& session);
    Reply chapterAttack(const FormParams& params, int64_t now, Session& session);
    Reply chapterMerge(const FormParams& params, int64_t now, Session& session);
    Reply forgeEquipment(const FormParams& params, int64_t now, Session& session);
    // The camp tourney.
    Reply tourneyGetList(const FormParams& params, int64_t now, Session& session);
    Reply tourneySign(const FormParams& params, int64_t now, Session& session);
    Reply tourneyGetAward(const FormParams& params, int64_t now, Session& session);
    Reply tourneyBattle(const FormParams& params, int64_t now, Session& session);
    Reply tourneyBuyBuff(const FormParams& params, int64_t now, Session& session);
    Reply tourneyBuyCampBuff(const FormParams& params, int64_t now, Session& session);
    // The mail (NoticeRoutes).
    Reply noticeList(const FormParams& params, int64_t now, Session& session);
    Reply noticeReward(const FormParams& params, int64_t now, Session& session);
    void addNoticeRoutes();
    // The new-player tutorial's routes (GuideRoutes): route I of GuideRoutes::routes().
    template <size_t I>
    Reply guideRoute(const FormParams& params, int64_t now, Session& session) {
        return guideStep(I, params, now, session);
    }
    Reply guideStep(size_t route, const FormParams& params, int64_t now, Session& session);
    void addGuideRoutes();
    // The shop, the bag and renaming (ItemRoutes): route I of ItemRoutes::routes().
    template <size_t I>
    Reply itemRoute(const FormParams& params, int64_t now, Session& session) {
        return item(I, params, now, session);
    }
    Reply item(size_t route, const FormParams& params, int64_t now, Session& session);
    void addItemRoutes();

    // Finds the account (and, when player is true, the player) named by "openId".
    bool open(const FormParams& params, bool player, Session& session, Reply& failure);

    // Applies the energy and power recovered by now, saving the state when it changed.
    void recoverAndSave(Session& session, int64_t now);

    PlayerStore& _store;
    const ConfigFiles& _config;
    uint64_t _seed;
    std::optional<int64_t> _newPlayerLevel;
    std::optional<int64_t> _newPlayerVip;
    std::optional<int64_t> _newPlayerGuide;
    bool _newPlayerVeteran = false;
    std::map<std::string, std::pair<Handler, bool>>
        _handlers;  // route -> (handler, needs a player)
    // The rival players (made at start by makeRivals).
    RivalPlayers _rivals{_store, _config};
    // The daily stage climb.
    std::unique_ptr<ClimbRoutes> _climb;
    // The camp tourney (its ledger lives in the store).
    std::shared_ptr<TourneyRoutes> _tourney;
};

// A failed reply: errno -1 and the refusal's text ("{0}" filled with the value), no data.
Routes::Reply fail(Refusal refusal, const std::string& value = "");

// The server's days are UTC days.
constexpr int64_t secondsADay = 86400;
// The day of a time: whole days since 1970-01-01, rounded down.
int64_t dayOf(int64_t now);

}  // namespace tools::server
