/*
 * Turns a request path and its form fields into a reply for one player. `handle` finds the path in
 * `_handlers`, opens the account and, where needed, the stored player state into a Session,
 * prepares that state, checks the opening level and runs the handler. Most handlers bring the
 * recovering values up to now, hand the state to a route class and save it when the reply carries
 * no error; such a handler leaves a refused request's changes unsaved. `act` runs the same
 * handlers on a session already opened, so that several pages can be gathered into one reply.
 */
#include "Routes.h"
#include "ChapterRoutes.h"
#include "ClimbRoutes.h"
#include "DuelRoutes.h"
#include "ForgeRoutes.h"
#include "LotteryRoutes.h"

#include "ActivityRoutes.h"
#include "AnnexRoutes.h"
#include "CardRoutes.h"
#include "CardTrainRoutes.h"
#include "CardValues.h"
#include "DailyActivityRoutes.h"
#include "EquipmentRoutes.h"
#include "JsonFields.h"
#include "LineUpRoutes.h"
#include "NewPlayer.h"
#include "PlayerState.h"
#include "RecoverRoutes.h"
#include "RecruitRoutes.h"
#include "RollerRoutes.h"
#include "SkillRoutes.h"
#include "StageBatchRoutes.h"
#include "StageRoutes.h"
#include "TokenDigest.h"
#include "TourneyRoutes.h"

#include <charconv>
#include <optional>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;

// qzUserLogin refuses longer tokens before it computes a digest, which bounds the work one request
// can ask for.
constexpr size_t maxTokenBytes = 1024;
// Names are at most 7 UTF-16 units, the client's own limit.
constexpr size_t maxNameUnits = 7;

// Reads the whole text as a decimal integer or gives nothing. A minus sign is accepted, so "-5"
// gives -5 and callers that need a positive id test for it themselves; a plus sign, a leading
// blank or trailing text is refused.
std::optional<int64_t> parseInteger(const std::string& text) {
    int64_t value = 0;
    // Eighteen characters hold at most 999999999999999999, which fits in int64_t, so an accepted
    // length cannot overflow.
    if (text.empty() || text.size() > 18) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // is compared too: "12a" stops after two characters and is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The number of UTF-16 units of valid UTF-8 text, or nothing for invalid text.
std::optional<size_t> utf16Length(const std::string& text) {
    // Walks the text one code point at a time: the lead byte gives the number of following bytes
    // and the first bits, and each following byte adds six more. Three characters of three bytes
    // each count as 3 units. Empty text gives 0, which createUser tells apart from the nothing
    // returned for invalid text.
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return std::nullopt;
        }
        // The last byte of the sequence is at i + extra and must lie inside the text. A three-byte
        // lead at 0 in a two-byte text has 0 + 2 >= 2 and is refused before the loop reads past
        // the end.
        if (extra > 0 && i + extra >= text.size()) return std::nullopt;
        for (size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return std::nullopt;
            code = (code << 6) | (d & 0x3F);
        }
        // The smallest code point each length may hold, indexed by the number of following bytes.
        // It refuses overlong forms: C0 80 decodes to 0 with one following byte, below the 0x80
        // required. The same test refuses the surrogate range, which UTF-8 may not encode.
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        // No control characters in names (C0, DEL and C1).
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return std::nullopt;
        // Code points from 0x10000 take a surrogate pair in UTF-16, so one such character uses 2
        // of a name's 7 units.
        units += code >= 0x10000 ? 2 : 1;
        i += extra + 1;
    }
    return units;
}

// The highest level a player can have, whatever the level table says.
constexpr int64_t maxLevel = 1000000;

// The paths the constructor registers with a null function, which makes handle and act pass them
// to dailyActivity. That method tells them apart by path and treats the last one as its else case,
// so a path added here needs its own branch there or it is answered as a login reward.
const std::vector<std::string>& dailyActivityRoutes() {
    static const std::vector<std::string> routes{"/activity_energy/getData",
                                                 "/activity_energy/getEnergy",
                                                 "/ActivityKiss/get_user_kiss_info",
                                                 "/ActivityKiss/kiss",
                                                 "/ActivityClogin/get_user_clogin_info",
                                                 "/ActivityClogin/get_reward"};
    return routes;
}

}  // namespace

// Fills the route table once; handle and act look a path up in it by its exact text. Each entry
// pairs a member function with a flag telling whether the route needs a stored player. The climb
// and tourney objects are made here as well, because their handlers call through `_climb` and
// `_tourney` without testing them.
Routes::Routes(PlayerStore& store, const ConfigFiles& config, uint64_t seed)
    : _store(store), _config(config), _seed(seed) {
    // These three run without a player state: the first finds or makes the account itself, the
    // other two are for an account that may have no player yet. With true, open would refuse those
    // two with noPlayerYet.
    _handlers["/gamecenter/QzUserLogin"] = {&Routes::qzUserLogin, false};
    _handlers["/user/checkUserExist"] = {&Routes::checkUserExist, false};
    _handlers["/user/createuser"] = {&Routes::createUser, false};
    // With true, the state is loaded and prepared before the handler is called, so the handler can
    // read session.state at once.
    _handlers["/user/login"] = {&Routes::login, true};
    _handlers["/user/countdown"] = {&Routes::countdown, true};
    _handlers["/user/levelup"] = {&Routes::levelUp, true};
    _handlers["/user/guide"] = {&Routes::guide, true};
    _handlers["/user/getDeckInfo"] = {&Routes::getDeckInfo, true};
    _handlers["/dev/playerState"] = {&Routes::devPlayerState, true};
    _handlers["/duplicate/getData"] = {&Routes::duplicateGetData, true};
    _handlers["/duplicate/start"] = {&Routes::duplicateStart, true};
    _handlers["/deck/save"] = {&Routes::deckSave, true};
    _handlers["/card/save"] = {&Routes::cardSave, true};
    _handlers["/skill/getUserSkills"] = {&Routes::getUserSkills, true};
    _handlers["/equipment/getUserEquipments"] = {&Routes::getUserEquipments, true};
    _handlers["/recover/index"] = {&Routes::recoverIndex, true};
    // Activities.
    _handlers["/activity/activityList"] = {&Routes::activityList, true};
    // The daily activities.
    for (const auto& route : dailyActivityRoutes()) _handlers[route] = {nullptr, true};
    // Recruitment.
    _handlers["/card/getRecruitData"] = {&Routes::getRecruitData, true};
    _handlers["/card/recruit"] = {&Routes::cardRecruit, true};
    // The money roller.
    _handlers["/richGod/getUserRichGodInfo"] = {&Routes::richGodInfo, true};
    _handlers["/richGod/runRichGod"] = {&Routes::runRichGod, true};
    // The story stages' paid and batch routes.
    _handlers["/duplicate/clearTimes"] = {&Routes::duplicateClearTimes, true};
    _handlers["/duplicate/start_batch"] = {&Routes::duplicateStartBatch, true};
    _handlers["/duplicate/clearBatchCooldown"] = {&Routes::duplicateClearCooldown, true};
    _handlers["/duplicate/getAreaEnergy"] = {&Routes::duplicateAreaEnergy, true};
    // Practice.
    _handlers["/annex/getData"] = {&Routes::annexGetData, true};
    _handlers["/annex/absorb"] = {&Routes::annexAbsorb, true};
    // Training, breakthrough and the handbook.
    _handlers["/card/train"] = {&Routes::cardTrain, true};
    _handlers["/card/train_confirm"] = {&Routes::cardTrainConfirm, true};
    _handlers["/card/shadow_breach"] = {&Routes::cardShadowBreach, true};
    _handlers["/user/handbook"] = {&Routes::userHandbook, true};
    // The card office.
    _handlers["/card/shadow_recruit"] = {&Routes::cardShadowRecruit, true};
    _handlers["/card/checkLevel"] = {&Routes::cardCheckLevel, true};
    _handlers["/card/inherit"] = {&Routes::cardInherit, true};
    // The equipment office.
    _handlers["/equipment/sale"] = {&Routes::equipmentSale, true};
    _handlers["/equipment/upLevel"] = {&Routes::equipmentUpLevel, true};
    // Skill strengthening.
    _handlers["/skill/strengthenSkill"] = {&Routes::skillStrengthen, true};
    // The turntable lottery.
    _handlers["/ActivityTurntable/getUserTurntableInfo"] = {&Routes::turntableInfo, true};
    _handlers["/ActivityTurntable/lottery"] = {&Routes::turntableLottery, true};
    _handlers["/ActivityTurntable/updateReward"] = {&Routes::turntableRefresh, true};
    // The duel ranking.
    _handlers["/duel/getList"] = {&Routes::duelGetList, true};
    _handlers["/duel/attack"] = {&Routes::duelAttack, true};
    _handlers["/duel/refreshScore"] = {&Routes::duelRefreshScore, true};
    _handlers["/duel/exchange"] = {&Routes::duelExchange, true};
    _handlers["/duel/getAward"] = {&Routes::duelGetAward, true};
    // The daily stage climb.
    _climb = std::make_unique<ClimbRoutes>(_store, _config, _rivals, _seed);
    _handlers["/bloodwar/get_bloodwar_info"] = {&Routes::climbInfo, true};
    _handlers["/bloodwar/start_bloodwar"] = {&Routes::climbStart, true};
    _handlers["/bloodwar/save_buff"] = {&Routes::climbSaveBuff, true};
    _handlers["/bloodwar/battle"] = {&Routes::climbBattle, true};
    _handlers["/bloodwar/save_reward"] = {&Routes::climbSaveReward, true};
    _handlers["/bloodwar/get_day_rank"] = {&Routes::climbDayRank, true};
    // The skill chapters and the equipment forge.
    _handlers["/skill/getOtherHasBlock"] = {&Routes::chapterHolders, true};
    _handlers["/block/attack"] = {&Routes::chapterAttack, true};
    _handlers["/block/mergeSkill"] = {&Routes::chapterMerge, true};
    _handlers["/equipment/mergeEquipment"] = {&Routes::forgeEquipment, true};
    // The camp tourney.
    _tourney = std::make_shared<TourneyRoutes>(_store, _config, _rivals, _seed);
    _handlers["/tourney/getList"] = {&Routes::tourneyGetList, true};
    _handlers["/tourney/sign"] = {&Routes::tourneySign, true};
    _handlers["/tourney/getAward"] = {&Routes::tourneyGetAward, true};
    _handlers["/tourney/battle"] = {&Routes::tourneyBattle, true};
    _handlers["/tourney/buyBuff"] = {&Routes::tourneyBuyBuff, true};
    _handlers["/tourney/buyCampBuff"] = {&Routes::tourneyBuyCampBuff, true};
    // Friends, enemies and messages.
    addGrudgeRoutes();
    // The mail.
    addNoticeRoutes();
    // The new-player tutorial.
    addGuideRoutes();
    // The shop, the bag and renaming.
    addItemRoutes();
}

// Keeps the values for createUser, which writes them over the state NewPlayer::create made. An
// empty optional leaves the created value as it is. Players already stored are not touched.
void Routes::shapeNewPlayers(std::optional<int64_t> level, std::optional<int64_t> vip) {
    _newPlayerLevel = level;
    _newPlayerVip = vip;
}

// A list written out by hand, not derived from `_handlers`: a route added to the table needs its
// path here too, or the two disagree.
const std::vector<std::string>& Routes::servedRoutes() {
    static const std::vector<std::string> routes{
        "/config/versionConfig", "/gamecenter/QzUserLogin", "/user/checkUserExist",
        "/user/createuser", "/user/login", "/user/countdown", "/user/levelup", "/user/guide",
        "/user/getDeckInfo", "/dev/playerState", "/duplicate/getData", "/duplicate/start",
        "/deck/save", "/card/save", "/skill/getUserSkills", "/equipment/getUserEquipments",
        "/recover/index", "/activity/activityList",
        // The daily activities.
        "/activity_energy/getData", "/activity_energy/getEnergy",
        "/ActivityKiss/get_user_kiss_info", "/ActivityKiss/kiss",
        "/ActivityClogin/get_user_clogin_info", "/ActivityClogin/get_reward",
        // Recruitment.
        "/card/getRecruitData", "/card/recruit",
        // The money roller.
        "/richGod/getUserRichGodInfo", "/richGod/runRichGod", "/duplicate/clearTimes",
        "/duplicate/start_batch", "/duplicate/clearBatchCooldown", "/duplicate/getAreaEnergy",
        // Practice.
        "/annex/getData", "/annex/absorb",
        // Training, breakthrough and the handbook.
        "/card/train", "/card/train_confirm", "/card/shadow_breach", "/user/handbook",
        // The card office.
        "/card/shadow_recruit", "/card/checkLevel", "/card/inherit",
        // The equipment office.
        "/equipment/sale", "/equipment/upLevel",
        // Skill strengthening.
        "/skill/strengthenSkill",
        // The turntable lottery.
        "/ActivityTurntable/getUserTurntableInfo", "/ActivityTurntable/lottery",
        "/ActivityTurntable/updateReward",
        // The duel ranking.
        "/duel/getList", "/duel/attack", "/duel/refreshScore", "/duel/exchange", "/duel/getAward",
        // The daily stage climb.
        "/bloodwar/get_bloodwar_info", "/bloodwar/start_bloodwar", "/bloodwar/save_buff",
        "/bloodwar/battle", "/bloodwar/save_reward", "/bloodwar/get_day_rank",
        // Friends, enemies and messages.
        "/grudge/get_user_friends", "/grudge/get_user_enemies", "/grudge/get_messages_list",
        "/grudge/get_recommand_users", "/grudge/search_user", "/grudge/request_friend",
        "/grudge/accept_friend", "/grudge/refuse_friend", "/grudge/send_message",
        "/grudge/delete_friend", "/grudge/add_enemy", "/grudge/delete_enemy",
        // The skill chapters and the forge.
        "/skill/getOtherHasBlock", "/block/attack", "/block/mergeSkill",
        "/equipment/mergeEquipment",
        // The camp tourney.
        "/tourney/getList", "/tourney/sign", "/tourney/getAward", "/tourney/battle",
        "/tourney/buyBuff", "/tourney/buyCampBuff",
        // The mail.
        "/notice/get_notice_list", "/notice/get_reward",
        // The new-player tutorial.
        "/guide/duplicateStart", "/guide/cardRecruit", "/guide/deckSave", "/guide/cardSave",
        "/guide/equipmentUpLevel",
        // The shop, the bag and renaming.
        "/item/getShopItems", "/item/buyItem", "/item/useItem", "/user/changeName"};
    return routes;
}

// Builds a refusal. The nonzero errnoValue is what the handlers test before they save and what
// answerOf turns into null, so a route that refuses through this method also keeps its changes out
// of the store. `value` goes into the text, for example the level at which a route opens.
Routes::Reply fail(Refusal refusal, const std::string& value) {
    Routes::Reply reply;
    reply.errnoValue = -1;
    reply.error = Refusals::text(refusal, value);
    return reply;
}

int64_t dayOf(int64_t now) {
    // Rounds down on both sides of zero, where plain division would round towards it. With 86400
    // seconds a day, -1 gives (-1 - 86400 + 1) / 86400 = -1, while -1 / 86400 would be 0 and put
    // the last second before the epoch into the first day after it.
    return now >= 0 ? now / secondsADay : (now - secondsADay + 1) / secondsADay;
}

// handle and act both refuse a player whose level is below this, so a page gathered by answerOf
// obeys the same gate as a direct request. 0 stands for a route without a gate.
int64_t Routes::openingLevel(const std::string& route) {
    // The duel ranking and the camp tourney open at level 5, as the home page's doors do.
    for (const char* prefix : {"/duel/", "/tourney/"})
        if (route.rfind(prefix, 0) == 0) return 5;
    return 0;
}

// Tells from the path and form alone which second player's record a request may write, without
// reading the store, so the id returned need not belong to a player. A route that begins to write
// another player must be entered here with the form field that names them.
std::vector<std::string> Routes::otherPlayersWritten(const std::string& route,
                                                     const FormParams& params) {
    static const std::map<std::string, const char*> named{
        {"/grudge/send_message", "receiver_userid"},
        {"/grudge/request_friend", "receiver_userid"},
        {"/grudge/delete_friend", "f_userid"},
        {"/duel/attack", "userid"}};
    auto it = named.find(route);
    if (it == named.end()) return {};
    const auto id = parseInteger(params.getOr(it->second, ""));
    // A missing, malformed or non-positive id names nobody; the route itself still runs and gives
    // its own refusal.
    if (!id || *id <= 0) return {};
    // Writing the parsed number back gives one spelling for each id: "007" becomes "7", the form
    // in which handle reports `player`.
    return {std::to_string(*id)};
}

// Runs one request from its path to its reply. The steps are ordered from cheap to costly: server
// id, path, account, player state, level, then the handler. `player` receives the account's id
// once it is known, also when the level gate or the handler refuses afterwards.
Routes::Reply Routes::handle(const std::string& route, const FormParams& params, int64_t now,
                             std::string& player) {
    // An absent serverId is accepted; one that is present must be exactly "1".
    if (auto serverId = params.get("serverId"); serverId && *serverId != "1")
        return fail(Refusal::unknownServer);
    auto it = _handlers.find(route);
    if (it == _handlers.end()) return fail(Refusal::routeNotServed);
    Session session;
    Reply failure;
    const bool needsPlayer = it->second.second;
    // The sign-in carries a token and not yet an account id, so open would refuse it. It fills
    // session.userId itself, and the id is passed on after the handler has run.
    if (it->first != "/gamecenter/QzUserLogin") {
        if (!open(params, needsPlayer, session, failure)) return failure;
        player = std::to_string(session.userId);
        // The handbook notes what the player holds before any route can take some of it away;
        // a route that changes the state saves the note with it.
        if (needsPlayer) {
            // This preparation is repeated in act; a step added to one is needed in the other, or
            // a page answered through answerOf would start from a different state than the same
            // page asked for directly.
            CardTrainRoutes::noteHoldings(session.state);
            // The card counter (CardRoutes::newCid) exists before a route holds references into
            // the state: writing a new key later would move them.
            if (session.state.is_object() && !session.state.contains("card_seq"))
                session.state["card_seq"] = 0;
            NewPlayer::notePieceCounters(session.state);
            // A player stored before the cards' current values held their upgrades (or
            // edited by hand) reads right at once, and is kept so.
            if (CardValues::refresh(_config, session.state) && route != "/dev/playerState")
                _store.savePlayer(session.userId, session.state);
        }
    }
    // Checked only for routes that need a player, since session.state is empty for the others and
    // has no level to read.
    if (needsPlayer) {
        const int64_t opening = openingLevel(route);
        if (integer(JsonFields::member(session.state, "user_info"), "level") < opening)
            return fail(Refusal::opensAtLevel, std::to_string(opening));
    }
    // A null function marks a daily activity. Those share one method that takes the path as an
    // extra argument, which the member function type in the table has no room for.
    Reply reply = it->second.first ? (this->*(it->second.first))(params, now, session)
                                   : dailyActivity(route, params, now, session);
    // Covers the sign-in, where the id became known only inside the handler. A refused sign-in
    // leaves userId at 0 and `player` as it was.
    if (player.empty() && session.userId != 0) player = std::to_string(session.userId);
    return reply;
}

// Loads what a route needs into `session`, or puts the refusal into `failure` and returns false.
// The account is checked before the player, so an unknown id and an account that has not created a
// player yet get different answers.
bool Routes::open(const FormParams& params, bool player, Session& session, Reply& failure) {
    const auto id = parseInteger(params.getOr("openId", ""));
    if (!id || !_store.account(*id)) {
        failure = fail(Refusal::unknownAccount);
        return false;
    }
    // Set before the early return: checkUserExist and createUser ask for no player but work with
    // this id. Their session.state stays empty.
    session.userId = *id;
    if (!player) return true;
    auto state = _store.player(*id);
    if (!state) {
        failure = fail(Refusal::noPlayerYet);
        return false;
    }
    // The session owns its state from here on. Handlers change this copy, and nothing reaches the
    // store until one of them calls savePlayer.
    session.state = std::move(*state);
    return true;
}

// Applies the recovery due by `now` and writes only if that moved something, which spares a write
// for each repeated look. The snapshot is taken here, so changes made earlier in the request, such
// as handle's notes, do not by themselves cause a save.
void Routes::recoverAndSave(Session& session, int64_t now) {
    const Json before = session.state;
    PlayerState::recover(session.state, now);
    if (session.state != before) _store.savePlayer(session.userId, session.state);
}

// Signs an account in by its token. The store is given the digest and not the token, both for the
// search and for a new account, so the same token leads back to the same account as long as
// TokenDigest::of stays unchanged.
Routes::Reply Routes::qzUserLogin(const FormParams& params, int64_t, Session& session) {
    const std::string token = params.getOr("tokenkey", "");
    if (token.empty() || token.size() > maxTokenBytes) return fail(Refusal::tokenNeeded);
    const std::string digest = TokenDigest::of(token);
    // The search comes first: creating an account without it would give a returning token a second
    // one.
    auto account = _store.accountByTokenDigest(digest);
    if (!account) account = _store.createAccount(digest);
    // handle reads this after the return to report who signed in.
    session.userId = account->openId;
    Reply reply;
    // The login screen shows this name: the player's nickname, or a worded stand-in until the
    // account has a player.
    reply.data["username"] = _store.playerName(account->openId).value_or("新玩家");
    reply.data["userid"] = account->openId;
    return reply;
}

Routes::Reply Routes::checkUserExist(const FormParams&, int64_t, Session& session) {
    Reply reply;
    // Sent as 1 or 0, not as a JSON boolean. An account without a player is a normal answer here,
    // which is why the route is registered as needing none.
    reply.data["existUser"] = _store.hasPlayer(session.userId) ? 1 : 0;
    return reply;
}

// Creates the account's one player. The checks on the account, form, name and card all run before
// insertPlayer, so a refusal leaves no half-made player behind. The shaping options then change
// the fresh state, the state is stored, and the veteran step works on the stored player last.
Routes::Reply Routes::createUser(const FormParams& params, int64_t now, Session& session) {
    if (_store.hasPlayer(session.userId)) return fail(Refusal::playerExists);
    // The client sends "openId" among the route's own pairs and again last: they must agree.
    const std::string openId = params.getOr("openId", "");
    for (const auto& [key, value] : params.pairs())
        if (key == "openId" && value != openId) return fail(Refusal::badParameters);
    const std::string name = params.getOr("name", "");
    // Nothing means invalid UTF-8 or a control character and 0 means an empty name; each gets its
    // own refusal. The store is asked about the name only once it has passed these tests.
    const auto units = utf16Length(name);
    if (!units) return fail(Refusal::nameBadCharacters);
    if (*units == 0) return fail(Refusal::nameEmpty);
    if (*units > maxNameUnits) return fail(Refusal::nameTooLong, std::to_string(maxNameUnits));
    if (_store.nameTaken(name)) return fail(Refusal::nameTaken);
    // 0 stands for no card chosen. A missing field and an empty one both leave it so, while a
    // field with text must hold a positive number.
    int32_t cardId = 0;
    if (auto text = params.get("cardId"); text && !text->empty()) {
        const auto value = parseInteger(*text);
        // The upper bound keeps the cast to int32_t from changing the number: 4294967297 would
        // otherwise turn into 1 and pass as another card.
        if (!value || *value <= 0 || *value > INT32_MAX) return fail(Refusal::notLeaderCard);
        cardId = static_cast<int32_t>(*value);
    }
    std::string error;
    Json state = NewPlayer::create(_config, _seed, session.userId, name, cardId, now, error);
    // `create` reports failure through `error` alone. If the request named a card, the failure is
    // answered as a bad card; without one the request had no part in it, and it is answered as a
    // fault in the server's data.
    if (!error.empty()) return fail(cardId != 0 ? Refusal::notLeaderCard : Refusal::serverData);
    // Applied before insertPlayer, so the stored player and the reply hold the same values.
    if (_newPlayerLevel) state["user_info"]["level"] = *_newPlayerLevel;
    if (_newPlayerVip) state["user_info"]["vipLevel"] = *_newPlayerVip;
    if (_newPlayerGuide) {
        state["user_info"]["guide"] = *_newPlayerGuide;
        // A player started past the tutorial holds what its end grants, as after "/user/guide".
        if (*_newPlayerGuide == 1) NewPlayer::grantAfterTutorial(_config, state, now);
    }
    _store.insertPlayer(session.userId, name, state);
    // Runs after the insert, on a Session made for the new player. The state is moved in and then
    // back out, because the reply below must show what makeVeteran left and `state` is empty in
    // between.
    if (_newPlayerVeteran) {
        Session veteran{session.userId, std::move(state)};
        makeVeteran(veteran, now);
        state = std::move(veteran.state);
    }
    Reply reply;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

// Counts the login day, applies the recovery and then builds the reply, so the client sees both.
// Each of the two steps is compared and saved separately: a second login on the same day with
// nothing recovered writes nothing.
Routes::Reply Routes::login(const FormParams&, int64_t now, Session& session) {
    const Json before = session.state;
    DailyActivityRoutes::countLogin(session.state, now);
    if (session.state != before) _store.savePlayer(session.userId, session.state);
    recoverAndSave(session, now);
    Reply reply;
    reply.data = PlayerState::loginReply(session.state, now);
    // Added to the finished reply, since loginReply replaces reply.data as a whole.
    RecoverRoutes::addCounts(_config, reply.data, session.state, now);
    return reply;
}

// Development: the stored state in the login data's shape, read as it stands (no login day is
// counted, no recovery applied, nothing saved), so that a test can hold the client against it.
Routes::Reply Routes::devPlayerState(const FormParams&, int64_t now, Session& session) {
    // Gathers three views into one reply: the login data, the answers of the pages under "groups"
    // and the raw records under "stored". handle has already noted the holdings and the counters
    // in this session, but it leaves out the card value save for this path.
    Reply reply;
    reply.data = PlayerState::loginReply(session.state, now);
    RecoverRoutes::addCounts(_config, reply.data, session.state, now);
    // What each page's own request would answer now (a day turned since the last request is
    // turned here too), each worked on a copy: the reply keeps nothing of them.
    reply.keepNothing = true;
    // A page that refuses appears as null under its name. A player at level 4 has null for "duel"
    // and "tourney", which open at level 5, and still gets the other groups.
    Json groups = Json::object();
    groups["missions"] = answerOf("/duplicate/getData", "", now, session);
    groups["duel"] = answerOf("/duel/getList", "", now, session);
    groups["tourney"] = answerOf("/tourney/getList", "", now, session);
    groups["meal"] = answerOf("/activity_energy/getData", "", now, session);
    groups["steal"] = answerOf("/ActivityKiss/get_user_kiss_info", "", now, session);
    groups["login_days"] = answerOf("/ActivityClogin/get_user_clogin_info", "", now, session);
    groups["climb"] = answerOf("/bloodwar/get_bloodwar_info", "", now, session);
    groups["turntable"] = answerOf("/ActivityTurntable/getUserTurntableInfo", "", now, session);
    groups["roller"] = answerOf("/richGod/getUserRichGodInfo", "", now, session);
    // The mail page answers one type for each request, so it is asked three times and the answers
    // are kept under their type.
    Json mail = Json::object();
    for (const char* type : {"0", "1", "2"})
        mail[type] = answerOf("/notice/get_notice_list", std::string("type=") + type, now, session);
    groups["mail"] = std::move(mail);
    groups["friends"] = Json{{"friends", answerOf("/grudge/get_user_friends", "", now, session)},
                             {"enemies", answerOf("/grudge/get_user_enemies", "", now, session)},
                             {"messages", answerOf("/grudge/get_messages_list", "", now, session)}};
    groups["practice"] = answerOf("/annex/getData", "", now, session);
    groups["recruitment"] = answerOf("/card/getRecruitData", "", now, session);
    groups["packs"] = answerOf("/item/getShopItems", "", now, session);
    reply.data["groups"] = std::move(groups);
    // The records as stored, before any day turned them.
    Json stored = Json::object();
    // Read from this session's state, which the calls above left alone because answerOf gave each
    // of them a copy. A day turned in a group therefore does not show here, and the two can be
    // compared.
    for (const char* key :
         {"duplicate", "duel", "daily_activity", "turntable", "rich_god", "notices",
          "battle_notices", "grudge", "annex", "recruit", "bought_packs", "recover", "climb"})
        stored[key] = JsonFields::member(session.state, key);
    // The tourney's records are asked of `_tourney`, as they are not taken from a key of the
    // player's state like the others.
    stored["tourney"] = _tourney->ownRecords(session.userId, now);
    reply.data["stored"] = std::move(stored);
    return reply;
}

// Gives one page's data as a route would answer it now, or null if it refuses. The common fields
// are removed because devPlayerState already has them once at the top of its reply.
Json Routes::answerOf(const std::string& route, const std::string& params, int64_t now,
                      const Session& session) {
    // The copy shields the caller's session.state only. A handler reached this way still calls
    // savePlayer with what it worked out, which is why devPlayerState marks its reply with
    // keepNothing.
    Session copy = session;
    Reply reply = act(route, params, now, copy);
    if (reply.errnoValue != 0) return nullptr;
    for (const char* common : {"user_info", "energy_recover_time", "power_recover_time"})
        reply.data.erase(common);
    return reply.data;
}

// Runs a route for a session that is already open. It skips what handle does to get there, the
// server id, the account and the loading of the state, and keeps the level gate and the
// preparation. `params` is form-encoded text, such as "type=1".
Routes::Reply Routes::act(const std::string& route, const std::string& params, int64_t now,
                          Session& session) {
    auto it = _handlers.find(route);
    // Routes that need no player are refused too: they are concerned with the account, while this
    // method is given a player's session.
    if (it == _handlers.end() || !it->second.second) return fail(Refusal::routeNotServed);
    FormParams form;
    // Empty text means a request without fields and is not handed to the decoder.
    if (!params.empty() && !form.addEncoded(params)) return fail(Refusal::badParameters);
    const int64_t opening = openingLevel(route);
    if (integer(JsonFields::member(session.state, "user_info"), "level") < opening)
        return fail(Refusal::opensAtLevel, std::to_string(opening));
    // In the same order as in handle, and before the handler runs: "card_seq" must exist before a
    // handler holds references into the state.
    CardTrainRoutes::noteHoldings(session.state);
    if (session.state.is_object() && !session.state.contains("card_seq"))
        session.state["card_seq"] = 0;
    NewPlayer::notePieceCounters(session.state);
    return it->second.first ? (this->*(it->second.first))(form, now, session)
                            : dailyActivity(route, form, now, session);
}

// Sends the common part after the recovery, so the client can bring its own clocks in line with
// the server's values.
Routes::Reply Routes::countdown(const FormParams&, int64_t now, Session& session) {
    recoverAndSave(session, now);
    Reply reply;
    PlayerState::addCommonPart(reply.data, session.state, now);
    return reply;
}

// Raises the player by one level for each request. The experience needed is taken off and the rest
// is kept: with 250 held and 100 needed, the player goes up one level and keeps 150, and a second
// request can then be judged against the next level's need.
Routes::Reply Routes::levelUp(const FormParams&, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Json& info = session.state["user_info"];
    const int64_t level = integer(info, "level");
    const Json& levels = _config.table("levelConfig");
    // Tested before level + 1 is worked out and looked up, so a damaged level can neither be
    // negative nor overflow there.
    if (level < 0 || level >= maxLevel) return fail(Refusal::highestLevel);
    // "levelConfig" maps a level to the experience needed to leave it. The next level must have an
    // entry as well: if the table ends at 120, a player at 120 is refused even though 120 has a
    // number.
    auto need = levels.find(std::to_string(level));
    if (need == levels.end() || !need->is_number() ||
        levels.find(std::to_string(level + 1)) == levels.end())
        return fail(Refusal::highestLevel);
    const int64_t needed = JsonFields::toInteger(*need);
    const int64_t exp = integer(info, "exp");
    // A negative need in the table is refused, since subtracting it would add experience and the
    // reward equal to it would take silver away.
    if (needed < 0 || exp < needed) return fail(Refusal::notEnoughExperience);
    // The level pays its experience in silver and 5 gold: no more than the shop's books cost
    // for that experience at any level (tools::gamedata::ConfigBuilder's prices).
    const int64_t money = needed;
    const int64_t coin = levelUpGold;
    info["level"] = level + 1;
    info["exp"] = exp - needed;
    info["money"] = JsonFields::addClamped(integer(info, "money"), money);
    info["coin"] = JsonFields::addClamped(integer(info, "coin"), coin);
    _store.savePlayer(session.userId, session.state);
    Reply reply;
    reply.data["receive"] = Json{{"money", money}, {"coin", coin}};
    PlayerState::addCommonPart(reply.data, session.state, now);
    // Set after addCommonPart, which puts "user_info" into the reply, and after the save. The mark
    // belongs to this one reply and does not enter the stored player.
    reply.data["user_info"]["levelup"] = 1;
    return reply;
}

// Ends the tutorial: sets the guide mark, grants what comes with it and saves both in one write,
// so a stored player does not have the mark without the grant. createUser takes the same step for
// a player who starts with the mark already at 1.
Routes::Reply Routes::guide(const FormParams&, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    session.state["user_info"]["guide"] = 1;
    // The new player's cards, medicines and fragments for the card office, once.
    NewPlayer::grantAfterTutorial(_config, session.state, now);
    _store.savePlayer(session.userId, session.state);
    Reply reply;
    reply.data["guide"] = 1;
    // What the grant changed, as the login data holds it: the client takes the lists over.
    for (const char* key : {"user_cards", "user_cards_shadow", "equipments_list", "user_items"})
        reply.data[key] = JsonFields::member(session.state, key);
    PlayerState::addCommonPart(reply.data, session.state, now);
    return reply;
}

// Shows a player's line-up, the asker's own or another's, together with the asker's common part.
// Nothing is saved: the card values are refreshed on a copy, and the recovery applied here is
// worked out again by the next route.
Routes::Reply Routes::getDeckInfo(const FormParams& params, int64_t now, Session& session) {
    const auto target = parseInteger(params.getOr("userid", ""));
    if (!target) return fail(Refusal::badParameters);
    // The asker's own line-up comes from the session, which already has this request's preparation
    // in it; for another id the store is read.
    std::optional<Json> other =
        *target == session.userId ? std::optional<Json>(session.state) : _store.player(*target);
    if (!other) return fail(Refusal::noSuchPlayer);
    // handle refreshes only the asker's cards. Another player's may still hold old values, so they
    // are brought up to date here before lineUpCards reads them.
    CardValues::refresh(_config, *other);
    Reply reply;
    reply.data["user_cards"] = CardTrainRoutes::lineUpCards(*other);
    // A state without a usable "deck_info" gives an empty object, so that "cards" can be set on it
    // in either case.
    Json deck = (*other).contains("deck_info") && (*other)["deck_info"].is_object()
                    ? (*other)["deck_info"]
                    : Json::object();
    deck["cards"] = PlayerState::deckCards(*other);
    reply.data["deck_info"] = deck;
    // From here on the reply is about the asker again, not about the player shown.
    PlayerState::recover(session.state, now);
    PlayerState::addCommonPart(reply.data, session.state, now);
    return reply;
}

// The stage and line-up routes change the state only on success; the caller's transaction is
// committed only then too.
Routes::Reply Routes::duplicateGetData(const FormParams&, int64_t now, Session& session) {
    // The snapshot is taken before the recovery, so a value recovered and a change made by getData
    // each lead to a save, and a look that changes neither writes nothing.
    const Json before = session.state;
    PlayerState::recover(session.state, now);
    Reply reply = StageRoutes::getData(_config, session.state, now);
    if (session.state != before) _store.savePlayer(session.userId, session.state);
    return reply;
}

Routes::Reply Routes::duplicateStart(const FormParams& params, int64_t now, Session& session) {
    // The recovery comes first so that the route judges costs against the values as they are now.
    // On a refusal the session is dropped together with it; nothing is lost, because the next
    // request recovers again from the stored values. The handlers below of this shape rely on the
    // same order.
    PlayerState::recover(session.state, now);
    Reply reply = StageRoutes::start(_config, _seed, params, session.state, now);
    // A route reports success by errnoValue 0 alone, so one that refuses after changing the state
    // must keep it nonzero, or a half-done change would be stored.
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Stores the deck sent by the client once LineUpRoutes has accepted it against the configuration
// and the player's state. The seed is not passed, so the result depends on the request and the
// state alone.
Routes::Reply Routes::deckSave(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = LineUpRoutes::saveDeck(_config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// The counterpart of deckSave for the line-up's cards, with the same rule: a refusal keeps the
// stored line-up.
Routes::Reply Routes::cardSave(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = LineUpRoutes::saveCard(_config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

Routes::Reply Routes::getUserSkills(const FormParams&, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply;
    // `contains` is asked first because operator[] on a changeable object would insert a null
    // under a missing key. The client gets an empty array if the list is absent or of another
    // type.
    const Json* skills =
        session.state.contains("skills_list") ? &session.state["skills_list"] : nullptr;
    reply.data["skills_list"] = skills && skills->is_array() ? *skills : Json::array();
    PlayerState::addCommonPart(reply.data, session.state, now);
    return reply;
}

Routes::Reply Routes::getUserEquipments(const FormParams&, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply;
    const Json* pieces =
        session.state.contains("equipments_list") ? &session.state["equipments_list"] : nullptr;
    reply.data["equipments_list"] = pieces && pieces->is_object() ? *pieces : Json::object();
    PlayerState::addCommonPart(reply.data, session.state, now);
    return reply;
}

// Recovering before the purchase matters here above all, as the purchase concerns the same values:
// buy sees what the player has now, not what was left at the last save.
Routes::Reply Routes::recoverIndex(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = RecoverRoutes::buy(_config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Built from the configuration alone, so the answer does not depend on the player or the time. It
// carries no common part of its own.
Routes::Reply Routes::activityList(const FormParams&, int64_t, Session&) {
    Reply reply;
    reply.data = ActivityRoutes::activityList(_config);
    return reply;
}

// The daily activities change the state only on success.
Routes::Reply Routes::dailyActivity(const std::string& route, const FormParams& params, int64_t now,
                                    Session& session) {
    // Kept for the comparison at the end. The looks among these routes change the state only when
    // there is something to turn or recover, and then they are saved like a claim.
    const Json before = session.state;
    PlayerState::recover(session.state, now);
    Json& state = session.state;
    Reply reply;
    // The order of the tests has no effect, as the paths are compared whole. The last else serves
    // "/ActivityClogin/get_reward" and would take in a path from dailyActivityRoutes that has no
    // branch.
    if (route == "/activity_energy/getData")
        reply = DailyActivityRoutes::energyData(state, now);
    else if (route == "/activity_energy/getEnergy")
        reply = DailyActivityRoutes::energyGet(params, state, now);
    else if (route == "/ActivityKiss/get_user_kiss_info")
        reply = DailyActivityRoutes::kissInfo(state, now);
    else if (route == "/ActivityKiss/kiss")
        reply = DailyActivityRoutes::kiss(_config, _seed, state, now);
    else if (route == "/ActivityClogin/get_user_clogin_info")
        reply = DailyActivityRoutes::cloginInfo(state, now);
    else
        reply = DailyActivityRoutes::cloginReward(_config, params, state, now);
    // Both conditions count: a refused claim is not stored even if the state moved, and a
    // successful look that moved nothing costs no write.
    if (reply.errnoValue == 0 && session.state != before)
        _store.savePlayer(session.userId, session.state);
    return reply;
}

// Recruitment: a draw changes the state only when it succeeds.
Routes::Reply Routes::getRecruitData(const FormParams&, int64_t now, Session& session) {
    // Saved before getData runs, so the write covers the recovery and not anything the page's data
    // is worked from afterwards.
    recoverAndSave(session, now);
    return RecruitRoutes::getData(_config, _seed, session.state, now);
}

// The draw is worked out from the server's seed and the player's state. Saving that state on
// success is what moves the next draw on, as far as it depends on the state.
Routes::Reply Routes::cardRecruit(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = RecruitRoutes::recruit(_config, _seed, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// The money roller: a roll changes the state only when it succeeds; the info stores a new day.
Routes::Reply Routes::richGodInfo(const FormParams&, int64_t now, Session& session) {
    // The first look of a day replaces the "rich_god" record with the new day and 0 rolls, which
    // differs from the snapshot and is saved. A second look with nothing recovered finds the
    // record current and writes nothing.
    const Json before = session.state;
    PlayerState::recover(session.state, now);
    Reply reply = RollerRoutes::info(session.state, now);
    if (session.state != before) _store.savePlayer(session.userId, session.state);
    return reply;
}

// The form is ignored: the cost follows from the count of rolls in the state, so the client cannot
// choose it. The silver and the count change in the same state and are stored by one save, so a
// paid roll is also a counted one.
Routes::Reply Routes::runRichGod(const FormParams&, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = RollerRoutes::roll(_seed, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// The story stages' paid and batch routes change the state only on success.
Routes::Reply Routes::duplicateClearTimes(const FormParams& params, int64_t now, Session& session) {
    // Recovered first, then charged and stored together: the payment and the cleared count are in
    // the same state.
    PlayerState::recover(session.state, now);
    Reply reply = StageBatchRoutes::clearTimes(_config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Takes the seed like duplicateStart, as a batch fights stages too. The whole batch is stored by
// one save after startBatch returns, so a refusal stores no part of it.
Routes::Reply Routes::duplicateStartBatch(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = StageBatchRoutes::startBatch(_config, _seed, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Needs no form fields; what is to be cleared comes from the player's state and the time.
Routes::Reply Routes::duplicateClearCooldown(const FormParams&, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = StageBatchRoutes::clearBatchCooldown(_config, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Reads like a query by its path but is treated as a change: it takes the form, and the state is
// saved on success.
Routes::Reply Routes::duplicateAreaEnergy(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = StageBatchRoutes::getAreaEnergy(_config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Practice: a feed changes the state only when it succeeds.
Routes::Reply Routes::annexGetData(const FormParams&, int64_t, Session& session) {
    // Neither recovers nor saves, and has no need of the clock: the page shows the state as it was
    // loaded and prepared.
    return AnnexRoutes::getData(_config, session.state);
}

// Works without the recovery as well, so the save stores the recovering values as they were
// loaded, and the next route that recovers continues from there.
Routes::Reply Routes::annexAbsorb(const FormParams& params, int64_t, Session& session) {
    Reply reply = AnnexRoutes::absorb(_config, params, session.state);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Training, breakthrough and the handbook change the state only on success.
Routes::Reply Routes::cardTrain(const FormParams& params, int64_t now, Session& session) {
    // Takes the seed and no configuration. The outcome must be saved here on success, because
    // cardTrainConfirm arrives as a separate request with a freshly loaded state.
    PlayerState::recover(session.state, now);
    Reply reply = CardTrainRoutes::train(_seed, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Gets neither form fields nor the seed, so what it applies can come only from the state, the
// configuration and the time. The client cannot send the training values it would like to have.
Routes::Reply Routes::cardTrainConfirm(const FormParams&, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = CardTrainRoutes::confirm(_config, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Draws nothing, as no seed is passed: the same state and request give the same breakthrough or
// the same refusal.
Routes::Reply Routes::cardShadowBreach(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = CardTrainRoutes::breach(_config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

Routes::Reply Routes::userHandbook(const FormParams&, int64_t now, Session& session) {
    // The holdings were noted on the way in: saved here with the recovered values.
    PlayerState::recover(session.state, now);
    // Saved without a comparison. A snapshot taken in this method would already contain the note
    // handle made on the way in, so comparing would miss that change.
    _store.savePlayer(session.userId, session.state);
    return CardTrainRoutes::handbook(session.state, now);
}

// The card office: each route changes the state only when it succeeds.
Routes::Reply Routes::cardShadowRecruit(const FormParams& params, int64_t now, Session& session) {
    // The cost and the card gained are in the same state, so the one save after success stores
    // both or, on a refusal, neither.
    PlayerState::recover(session.state, now);
    Reply reply = CardRoutes::shadowRecruit(_config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// A question, not a change: there is no save, so whatever checkLevel or the recovery does to the
// session ends with the request.
Routes::Reply Routes::cardCheckLevel(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    return CardRoutes::checkLevel(_config, params, session.state, now);
}

// Inheriting touches more than one card of the same state; the single save after success keeps
// them in step.
Routes::Reply Routes::cardInherit(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = CardRoutes::inherit(_config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Needs no configuration: the sale is worked out from the form and the pieces the player holds.
Routes::Reply Routes::equipmentSale(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = EquipmentRoutes::sale(params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Unlike the sale it takes the configuration. The payment and the raised piece are stored by the
// same save.
Routes::Reply Routes::equipmentUpLevel(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = EquipmentRoutes::upLevel(_config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Skill strengthening changes the state only when it is accepted (gold and sacrifices go then,
// whatever the draw).
Routes::Reply Routes::skillStrengthen(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = SkillRoutes::strengthen(_config, _seed, params, session.state, now);
    // errnoValue tells whether the attempt was accepted, not whether it was lucky. An unlucky draw
    // must come back with 0 as well, or the gold and sacrifices it used would not be stored.
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// The turntable lottery: the info stores a new day's rings; a draw or refresh changes the state
// only when it succeeds.
Routes::Reply Routes::turntableInfo(const FormParams&, int64_t now, Session& session) {
    // Compared from before the recovery, as in richGodInfo: rings drawn for a new day are stored
    // at once, and repeated looks on the same day find them there.
    const Json before = session.state;
    PlayerState::recover(session.state, now);
    Reply reply = LotteryRoutes::info(_config, _seed, session.state, now);
    if (session.state != before) _store.savePlayer(session.userId, session.state);
    return reply;
}

Routes::Reply Routes::turntableLottery(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    // The fields are passed on as text, with "" for a missing one, so LotteryRoutes has to check
    // and convert them.
    Reply reply = LotteryRoutes::lottery(_config, _seed, session.state, params.getOr("type", ""),
                                         params.getOr("number", ""), now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Takes nothing from the form; what is refreshed and what it costs follow from the state, the
// configuration and the time.
Routes::Reply Routes::turntableRefresh(const FormParams&, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = LotteryRoutes::refresh(_config, _seed, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// The duel ranking: each route changes the state only when it succeeds.
Routes::Reply Routes::duelGetList(const FormParams&, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    // The context bundles what the duel routes share. Its initialisers are matched by position, so
    // they must keep the order of the struct's members. It has to refer to session.state and not
    // copy it, because the save below stores what the duel wrote there.
    DuelRoutes::Context c{_store, _config, _rivals, _seed, session.userId, session.state, now};
    Reply reply = DuelRoutes::getList(c);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// otherPlayersWritten lists this route with the field "userid", so it counts as one that may write
// a second player. The save here is for the attacker alone; a change to the opponent has to go
// through the store in the context.
Routes::Reply Routes::duelAttack(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    DuelRoutes::Context c{_store, _config, _rivals, _seed, session.userId, session.state, now};
    Reply reply = DuelRoutes::attack(c, params);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

Routes::Reply Routes::duelRefreshScore(const FormParams&, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    DuelRoutes::Context c{_store, _config, _rivals, _seed, session.userId, session.state, now};
    Reply reply = DuelRoutes::refreshScore(c);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// The price and the goods are both in the asker's state and are stored by one save after success.
Routes::Reply Routes::duelExchange(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    DuelRoutes::Context c{_store, _config, _rivals, _seed, session.userId, session.state, now};
    Reply reply = DuelRoutes::exchange(c, params);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// The save stores the award together with whatever marks it as taken, so the two cannot come apart
// between requests.
Routes::Reply Routes::duelGetAward(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    DuelRoutes::Context c{_store, _config, _rivals, _seed, session.userId, session.state, now};
    Reply reply = DuelRoutes::getAward(c, params);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Defined here because destroying the unique_ptr behind `_climb` needs the complete ClimbRoutes
// type, which this place has through its include.
Routes::~Routes() = default;

// The daily stage climb: a route saves the state only when it changed it.
Routes::Reply Routes::climbRoute(Session& session, int64_t now,
                                 const std::function<Reply(bool&)>& route) {
    // The shared frame of the climb handlers: recover, run the route, save. The route sets
    // `changed` itself, which replaces the snapshot and comparison used elsewhere. A climb route
    // that changes the state without setting it loses the change.
    PlayerState::recover(session.state, now);
    bool changed = false;
    Reply reply = route(changed);
    // A recovery alone does not count as a change here, so a look at the climb page does not write
    // it; the next route recovers it again.
    if (reply.errnoValue == 0 && changed) _store.savePlayer(session.userId, session.state);
    return reply;
}

Routes::Reply Routes::climbInfo(const FormParams&, int64_t now, Session& session) {
    // The lambda captures the session by reference, which is sound because climbRoute calls it
    // before returning and does not keep it. The recovery has been applied by the time it runs.
    return climbRoute(session, now, [&](bool& changed) {
        return _climb->info(session.userId, session.state, now, changed);
    });
}

Routes::Reply Routes::climbStart(const FormParams&, int64_t now, Session& session) {
    return climbRoute(session, now, [&](bool& changed) {
        return _climb->start(session.userId, session.state, now, changed);
    });
}

// The chosen buff comes from the form; ClimbRoutes checks it against the state and sets `changed`
// if it was taken.
Routes::Reply Routes::climbSaveBuff(const FormParams& params, int64_t now, Session& session) {
    return climbRoute(session, now, [&](bool& changed) {
        return _climb->saveBuff(params, session.userId, session.state, now, changed);
    });
}

// A battle the player loses is still an answered request: it is stored if errnoValue is 0 and
// `changed` was set.
Routes::Reply Routes::climbBattle(const FormParams& params, int64_t now, Session& session) {
    return climbRoute(session, now, [&](bool& changed) {
        return _climb->battle(params, session.userId, session.state, now, changed);
    });
}

// Takes nothing from the form, so the reward is decided by the climb's record and not by the
// client.
Routes::Reply Routes::climbSaveReward(const FormParams&, int64_t now, Session& session) {
    return climbRoute(session, now, [&](bool& changed) {
        return _climb->saveReward(session.userId, session.state, now, changed);
    });
}

// Runs through the same frame as the changing routes, so a day turned while the ranking is read is
// stored if the route reports it.
Routes::Reply Routes::climbDayRank(const FormParams&, int64_t now, Session& session) {
    return climbRoute(session, now, [&](bool& changed) {
        return _climb->dayRank(session.userId, session.state, now, changed);
    });
}

// The skill chapters and the forge change the state only on success (a look at the holders
// moves their counter).
Routes::Reply Routes::chapterHolders(const FormParams& params, int64_t now, Session& session) {
    // Saved on success although the route looks like a query, because the holders' counter moves
    // with each look. Without the save the next request would start from the same counter again.
    PlayerState::recover(session.state, now);
    Reply reply = ChapterRoutes::holdersOf(_rivals, _seed, _config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Uses the rivals and the seed as chapterHolders does, since the attack is against one of the
// holders shown there. The gain and its cost are stored by the save after success.
Routes::Reply Routes::chapterAttack(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = ChapterRoutes::attack(_rivals, _seed, _config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Needs neither rivals nor seed: the merge uses up what the player holds according to the
// configuration, with nothing drawn.
Routes::Reply Routes::chapterMerge(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = ChapterRoutes::merge(_config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// Follows the same rule as the merge, for equipment: the used materials and the new piece are
// stored by one save or not at all.
Routes::Reply Routes::forgeEquipment(const FormParams& params, int64_t now, Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = ForgeRoutes::forge(_config, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// The camp tourney.
void Routes::pinTourneyPhase(const std::string& phase) {
    // A text that parsePhase does not know falls back to Phase::Clock, so a misspelt phase does
    // not leave an earlier pin in place.
    _tourney->pinPhase(TourneyRoutes::parsePhase(phase).value_or(TourneyRoutes::Phase::Clock));
}

// The tourney handlers leave the recovery to TourneyRoutes or go without it; none of them calls it
// here. The list is not followed by a save, so a change it made to session.state would end with
// the request.
Routes::Reply Routes::tourneyGetList(const FormParams&, int64_t now, Session& session) {
    return _tourney->getList(session.userId, session.state, now);
}

// Not saved here either, even on success: the sign-up has to be recorded by the tourney itself,
// outside session.state.
Routes::Reply Routes::tourneySign(const FormParams&, int64_t now, Session& session) {
    return _tourney->sign(session.userId, session.state, now);
}

// Here the player's own state is saved, unlike after the list and the sign-up, since an award adds
// to what the player holds.
Routes::Reply Routes::tourneyGetAward(const FormParams&, int64_t now, Session& session) {
    Reply reply = _tourney->getAward(session.userId, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

Routes::Reply Routes::tourneyBattle(const FormParams&, int64_t now, Session& session) {
    Reply reply = _tourney->battle(session.userId, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// The payment comes out of the player's state and is stored by the save; a refused purchase leaves
// the stored gold or silver as it was.
Routes::Reply Routes::tourneyBuyBuff(const FormParams& params, int64_t now, Session& session) {
    Reply reply = _tourney->buyBuff(params, session.userId, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// The save covers the buyer's side only. What the purchase does for the camp is not in this
// player's state and is left to TourneyRoutes to keep.
Routes::Reply Routes::tourneyBuyCampBuff(const FormParams& params, int64_t now, Session& session) {
    Reply reply = _tourney->buyCampBuff(params, session.userId, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

}  // namespace tools::server
