#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/RunState.h"
#include "game/net/ApiParams.h"
#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"
#include "platform/net/URLLoader.h"

namespace platform::events {
class Event;
}

namespace game::net {

// One request to the game server: a route ("/controller/method") and its parameters, sent by
// POST to the game endpoint. The reply's common part (the player's changed values, the recovery
// times, the server clock) is applied here; its payload goes to the completion callback, every
// other outcome (an error reply, a reply that is not JSON, a transport failure) to the failure
// callback, exactly once. A request lives from load() until its reply or failure is handled
// (the class keeps it); several may be in flight, each handled by its own object.
class ApiLoader : public platform::Object {
public:
    // The path of the game endpoint on the server; the route follows it in the query.
    static constexpr const char* ENDPOINT_PATH = "/qz/index.php?";

    // gamecenter
    static constexpr const char* QZLOGIN = "/gamecenter/QzUserLogin";
    static constexpr const char* INITlOGIN = "/gamecenter/login";
    static constexpr const char* REGISTER = "/gamecenter/register";
    // guide
    static constexpr const char* GUIDE1 = "/guide/duplicateStart";
    static constexpr const char* GUIDE2 = "/guide/cardRecruit";
    static constexpr const char* GUIDE3 = "/guide/deckSave";
    static constexpr const char* GUIDE4 = "/guide/cardSave";
    static constexpr const char* GUIDE5 = "/guide/equipmentUpLevel";
    // user
    static constexpr const char* LOGIN = "/user/login";
    static constexpr const char* CREATEUSER = "/user/createUser";
    static constexpr const char* USERCREATE = "/user/createuser";
    static constexpr const char* CHECKCREATE = "/user/checkUserExist";
    static constexpr const char* GUIDEOVER = "/user/guide";
    static constexpr const char* UPGRADE_LEVEL = "/user/levelup";
    static constexpr const char* VIEWLAYUP = "/user/getDeckInfo";
    static constexpr const char* USEREP = "/user/countdown";
    static constexpr const char* USENAMECARD = "/user/changeName";
    static constexpr const char* ALLCARD = "/user/handbook";
    // activity, recover, config, deck
    static constexpr const char* USERACTIVITY = "/activity/activityList";
    static constexpr const char* RECOVERTIME = "/recover/index";
    static constexpr const char* GETVERSIONINFO = "/config/versionConfig";
    static constexpr const char* SAVEDECK = "/deck/save";
    // skill
    static constexpr const char* REFRESHSKILL = "/skill/getUserSkills";
    static constexpr const char* STRENGTHENSKILL = "/skill/strengthenSkill";
    static constexpr const char* CHAPSEIZE = "/skill/getOtherHasBlock";
    // equipment
    static constexpr const char* REFRESHEQUIPMENT = "/equipment/getUserEquipments";
    static constexpr const char* SALEEQUIPMENTS = "/equipment/sale";
    static constexpr const char* STRENEQUIPMENTS = "/equipment/upLevel";
    static constexpr const char* EQUIPFORGE = "/equipment/mergeEquipment";
    // card
    static constexpr const char* SAVECARD = "/card/save";
    static constexpr const char* LOCKCARD = "/card/setCanSale";
    static constexpr const char* CARDMERGE = "/card/merge";
    static constexpr const char* CARDTRAIN = "/card/train";
    static constexpr const char* CARDTRAINCONF = "/card/train_confirm";
    static constexpr const char* CARDINHER = "/card/inherit";
    static constexpr const char* CARDBREACH = "/card/shadow_breach";
    static constexpr const char* CARDRECUIR = "/card/shadow_recruit";
    static constexpr const char* CARDINTERLV = "/card/checkLevel";
    static constexpr const char* RECRUITINFO = "/card/getRecruitData";
    static constexpr const char* RECUIRTCARD = "/card/recruit";
    // item
    static constexpr const char* STOREPROPS = "/item/getShopItems";
    static constexpr const char* STOREBUYITEM = "/item/buyItem";
    static constexpr const char* BAGUSE = "/item/useItem";
    static constexpr const char* CHAPTER = "/item/getUserBlock";
    // duplicate
    static constexpr const char* DUPLICATE = "/duplicate/getData";
    static constexpr const char* BATTLE = "/duplicate/start";
    static constexpr const char* BATTLERESET = "/duplicate/clearTimes";
    static constexpr const char* BATTLECLEAR = "/duplicate/clearBatchCooldown";
    static constexpr const char* ECTFOOD = "/duplicate/getAreaEnergy";
    static constexpr const char* CONTBATTLE = "/duplicate/start_batch";
    // duel
    static constexpr const char* DUELINFO = "/duel/getList";
    static constexpr const char* DUEL = "/duel/attack";
    static constexpr const char* DUELEXCH = "/duel/exchange";
    static constexpr const char* DUELAWARD = "/duel/getAward";
    static constexpr const char* DUELTIME = "/duel/refreshScore";
    // tourney
    static constexpr const char* CAMPSIGN = "/tourney/sign";
    static constexpr const char* CAMPDATA = "/tourney/getList";
    static constexpr const char* CAMPBATTLE = "/tourney/battle";
    static constexpr const char* CAMPBUFF = "/tourney/buyBuff";
    static constexpr const char* CAMPALLBUFF = "/tourney/buyCampBuff";
    static constexpr const char* CAMPAWARD = "/tourney/getAward";
    // annex
    static constexpr const char* PRACTICE = "/annex/getData";
    static constexpr const char* PRACTICECARD = "/annex/absorb";
    // grudge
    static constexpr const char* FRIENDS = "/grudge/get_user_friends";
    static constexpr const char* ENEMIES = "/grudge/get_user_enemies";
    static constexpr const char* ADDENEMIES = "/grudge/add_enemy";
    static constexpr const char* DELETEENEMIES = "/grudge/delete_enemy";
    static constexpr const char* ADDFRIENDS = "/grudge/request_friend";
    static constexpr const char* UNREADMSGNUM = "/grudge/get_unread_message_count";
    static constexpr const char* MESSAGELIST = "/grudge/get_messages_list";
    static constexpr const char* ACCEPTFRIEND = "/grudge/accept_friend";
    static constexpr const char* REFUSEFRIEND = "/grudge/refuse_friend";
    static constexpr const char* DELETEFRIEND = "/grudge/delete_friend";
    static constexpr const char* SENDMSG = "/grudge/send_message";
    static constexpr const char* SEARCHUSER = "/grudge/search_user";
    static constexpr const char* RECFRIENDS = "/grudge/get_recommand_users";
    // notice
    static constexpr const char* TRANSFERLET = "/notice/get_notice_list";
    static constexpr const char* LETTERREWARD = "/notice/get_reward";
    // activity_energy
    static constexpr const char* EAT = "/activity_energy/getData";
    static constexpr const char* EAT_FAN = "/activity_energy/getEnergy";
    // ActivityKiss
    static constexpr const char* KISS = "/ActivityKiss/get_user_kiss_info";
    static constexpr const char* KISSACT = "/ActivityKiss/kiss";
    // ActivityClogin
    static constexpr const char* EVELOGIN = "/ActivityClogin/get_user_clogin_info";
    static constexpr const char* EVEREWARD = "/ActivityClogin/get_reward";
    // bloodwar
    static constexpr const char* DASH = "/bloodwar/get_bloodwar_info";
    static constexpr const char* DASHENTER = "/bloodwar/start_bloodwar";
    static constexpr const char* DASHBUFF = "/bloodwar/save_buff";
    static constexpr const char* DASHBATTLE = "/bloodwar/battle";
    static constexpr const char* DASHRWARD = "/bloodwar/save_reward";
    static constexpr const char* DASHRANK = "/bloodwar/get_day_rank";
    // block
    static constexpr const char* CHAPMERGE = "/block/mergeSkill";
    static constexpr const char* CHAPATTACK = "/block/attack";
    // ActivityTurntable
    static constexpr const char* LOTTERYINFO = "/ActivityTurntable/getUserTurntableInfo";
    static constexpr const char* LOTTERY = "/ActivityTurntable/lottery";
    static constexpr const char* LOTTERYREFRESH = "/ActivityTurntable/updateReward";
    // richGod
    static constexpr const char* GODOFWEALTH = "/richGod/getUserRichGodInfo";
    static constexpr const char* COSTGOD = "/richGod/runRichGod";

    // The transport-failure text and the trace markers of the two error kinds.
    static constexpr const char* TRANSPORT_ERROR_TEXT = "数据出错了~~";
    static constexpr const char* ORDINARY_ERROR_MARK = "    :  普通错误:";
    static constexpr const char* SERIOUS_ERROR_MARK = "    :  严重错误:";
    // Parameter values the request trace never shows.
    static constexpr const char* HIDDEN_VALUE = "***";

    // The player's id and the server's id, written by the login before any game request; the
    // id is text ("null" is sent while it is not set).
    static inline std::optional<std::string> openId;
    static inline int32_t serverId = 0;

    // The game server's address with its scheme ("http://127.0.0.1:8000" or "https://...");
    // anything but an http or https URL throws ArgumentError. Requests made afterwards use it.
    static void setServerUrl(std::string_view url);
    static const std::string& serverUrl();

    explicit ApiLoader(bool hasLoading);
    ~ApiLoader() override;
    PLATFORM_CLASS_NAME("game.net::ApiLoader")

    // The server address + ENDPOINT_PATH, taken when the object is made.
    std::string baseUrl;
    // A configuration request: the whole reply goes to the completion callback, nothing of it is
    // applied (the configuration sync sets it).
    bool isConfigApi = false;
    // Errors are shown to the player (false only for the configuration requests).
    bool hasInfo = true;
    // Shows the loading spinner while waiting; any outcome takes it down.
    bool hasLoading;

    // Sends the route with a copy of params, followed by "step" (during the tutorial),
    // "serverId" and "openId". The completion callback receives the reply's "data" (the whole
    // reply for a configuration request); the failure callback the error detail of an errno -1
    // reply, the "error" text of another error reply, or the platform's I/O error event of a
    // transport failure or a reply that is not JSON. Call it once per object.
    void load(const std::string& address, const ApiParams& params = {},
              const platform::Function& onComplete = {}, const platform::Function& onFailed = {},
              bool immUpdata = true);

    // "c=" + controller + "&m=" + method of a route ("undefined" for a missing part).
    static std::string getRealURL(const std::string& address);
    // The tutorial route of Global::noviceStep (2 to 7), else the empty text.
    static std::string getGuideURL();
    // The request body: "&" + key + "=" + value for every pair, keys and values percent-encoded
    // as a form is (UTF-8; letters, digits and "-_.!~*'()" kept).
    static std::string formBody(const std::vector<ApiParams::Pair>& pairs);
    // The same with the values of "tokenkey" and "openId" written HIDDEN_VALUE, for the trace.
    static std::string traceBody(const std::vector<ApiParams::Pair>& pairs);
    static std::string encodeComponent(std::string_view text);
    // A reply's text as JSON, or no value when it is not JSON or nests deeper than 64 levels.
    static std::optional<platform::Json> parseReply(std::string_view text);

    void onLoaderComplete(platform::events::Event* event);
    // Handles the text of the reply to the request in flight (nothing once it was handled).
    void onReplyText(const std::string& text);
    void loadError(platform::events::Event* event);
    // Drops the loader and both callbacks; the class lets the request go.
    void loadOver();
    // Writes message to the trace output.
    void error(const std::string& message);
    void onFailed() {}

    const std::string& url() const { return _url; }
    // The requests sent and not yet handled.
    static size_t pendingCount();
    // Put back by `resetGame()`: forgets every request in flight without handling it.
    static const RunState::Entry runState;

private:
    void handleReply(const platform::Json& reply);
    void applyCommonPart(const platform::Json& data);
    void fail(const platform::Value& detail);
    void takeDownSpinner();
    void transportFailure(const std::string& text);

    platform::Function _onComplete;
    platform::Function _onError;
    std::string _url;
    platform::Ref<platform::net::URLLoader> _loader;
    bool _immUpdata = false;
    bool _showedSpinner = false;
    // Sent by a tap: its reply changes what lies under the player's finger.
    bool _answersTap = false;
};

}  // namespace game::net
