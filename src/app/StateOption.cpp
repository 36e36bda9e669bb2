/*
 * Signs a player in, loads the account into the game's managers and prints it, with an optional
 * battle and line-up save. Each step is an asynchronous request whose reply callback starts the
 * next, so control runs from login through print, the stage list, the battle and the save to the
 * finished callback. A Run, held by shared_ptr in those callbacks, carries the output stream and
 * the finishing callback. Results travel through the shared managers rather than between steps: a
 * step stores its reply there first, and the print functions then read it back. A failed step ends
 * the chain.
 */
#include "app/StateOption.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "game/gameScene/battle/BattleReply.h"
#include "game/gameScene/battle/manager/BattleAction.h"
#include "game/gameScene/cardInfo/CardSendURL.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/GiftsManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/net/Gameinitialization.h"
#include "game/net/VersionControler.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "game/utils/ArraySort.h"
#include "platform/Convert.h"
#include "platform/Text16.h"
#include "platform/utils/timers.h"

namespace app {
namespace {

using game::net::ApiLoader;
using game::net::ApiParams;
using game::tools::Record;
using platform::Json;

// Gives a static null value when the key is missing, so lookups can be chained without checks.
// Otherwise the reference points into record, which must outlive its use.
const Json& member(const Json& record, const char* key) {
    static const Json none;
    const Json* value = Record::member(record, key);
    return value ? *value : none;
}

// Only an absent value becomes "-" here; a present but empty string stays empty, unlike in the
// overload for plain strings.
std::string text(const std::optional<std::string>& value) {
    return value.value_or("-");
}

std::string text(const std::string& value) {
    return value.empty() ? "-" : value;
}

const char* yesNo(bool value) {
    return value ? "yes" : "no";
}

// Sends one route without the spinner; exactly one of the two is called. immUpdata false for
// battles, whose values the battle screen shows when it begins.
void request(const std::string& route, const ApiParams& params,
             std::function<void(const Json& data)> onData,
             std::function<void(const std::string& failure)> onFailed, bool immUpdata = true) {
    // The route is put in front of the error detail because later steps pass the text on
    // unchanged, and it tells which request of the chain failed.
    platform::make<ApiLoader>(false)->load(
        route, params, platform::Function([onData](const Json& data) { onData(data); }),
        platform::Function([route, onFailed](const platform::Value& detail) {
            onFailed(route + " failed: " + platform::toString(detail));
        }),
        immUpdata);
}

// Gives "-" for a status outside the three known ones, so an unexpected value still prints.
const char* statusText(int32_t status) {
    using game::model::DuplicateVO;
    switch (status) {
        case DuplicateVO::BOVER:
            return "passed";
        case DuplicateVO::CURR:
            return "current";
        case DuplicateVO::SHOW:
            return "shown";
        default:
            return "-";
    }
}

// The current mission and its position in its area list (from 1); null when there is none.
std::pair<platform::Ref<game::model::DuplicateVO>, int32_t> currentMission() {
    // The search stops at the first mission marked CURR, in the order areaLists gives. The
    // position counts within that area's list only: the third mission of an area gives 3, whatever
    // areas come before it.
    for (const auto& [area, list] : game::managers::DuplicateManager::gi().areaLists()) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->status == game::model::DuplicateVO::CURR)
                return {list[i], static_cast<int32_t>(i + 1)};
        }
    }
    // Callers test the mission pointer; position 0 never occurs for a mission that was found, as
    // those count from 1.
    return {nullptr, 0};
}

// One run of the option: its output and the steps after the login, in order.
struct Run {
    // Borrowed, not owned: the stream must stay alive until finished has been called, because
    // replies write to it long after run has returned.
    std::ostream* out = nullptr;
    std::function<void()> finished;

    // Ends the run. The exit code is set before finished is called so that the callback can
    // already read it. Callers return straight afterwards, since going on would start further
    // steps and call finished again.
    void fail(const std::string& failure) {
        *out << "state failed: " << failure << std::endl;
        StateOption::exitCode = 1;
        finished();
    }

    // The steps take self as a shared_ptr and capture it in their callbacks: between a request and
    // its reply those captures are what keeps the Run alive.
    void stages(const std::shared_ptr<Run>& self) {
        request(
            ApiLoader::DUPLICATE, {},
            [self](const Json& data) {
                using game::managers::DuplicateManager;
                // A reply without the field sets the cooldown to 0 instead of leaving an earlier
                // value in place.
                DuplicateManager::CDTime = Record::hasOwn(data, "batch_cooldown")
                                               ? Record::numberField(data, "batch_cooldown")
                                               : 0;
                // Must come before printStages and win, which both read the mission lists filled
                // here.
                DuplicateManager::gi().setDuplicateData(member(data, "duplicateList"));
                StateOption::printStages(*self->out);
                self->win(self);
            },
            [self](const std::string& failure) { self->fail(failure); });
    }

    // Fights the current mission, then goes on to saveDeck. Without the option it goes there
    // directly, so the save can be asked for with or without a battle. A missing mission or too
    // little energy fails the run before anything is sent.
    void win(const std::shared_ptr<Run>& self) {
        using game::managers::DuplicateManager;
        if (!StateOption::win) return saveDeck(self);
        // Mission and position are taken before the request and captured by its callback, so the
        // reply is booked against the mission that was sent, even if the current mission is a
        // different one afterwards. The Ref keeps the mission object alive meanwhile.
        const auto current = currentMission();
        const platform::Ref<game::model::DuplicateVO> mission = current.first;
        const int32_t position = current.second;
        if (!mission) return fail("no current mission to fight");
        if (!DuplicateManager::checkHasEnergy()) return fail("no energy left to fight");
        *out << "fighting mission " << mission->id << " of area " << mission->area << std::endl;
        const ApiParams params{{"id", mission->id}, {"copyId", mission->area}};
        request(
            ApiLoader::BATTLE, params,
            [self, mission, position](const Json& reply) {
                using game::gameScene::battle::BattleReply;
                // A reply can arrive successfully and still hold no battle, for instance when the
                // server refuses the fight. That case ends the run before any shared battle state
                // is changed.
                const BattleReply battle(reply);
                if (!battle.replayable())
                    return self->fail("/duplicate/start: " + battle.refusal());
                // As the scene controller and the battle scene take a battle over.
                DuplicateManager::battleData = reply;
                DuplicateManager::battleType = DuplicateManager::DUPLICATE;
                battle.book();
                // Only a win touches the mission's stars and status; after a defeat the lists
                // printed below are the same as before the fight.
                if (battle.hasWin) {
                    DuplicateManager::gi().updataDupData(mission->area, mission->id, battle.starNum,
                                                         position, mission->status);
                }
                auto& out = *self->out;
                StateOption::printBattle(out, battle);
                if (!StateOption::battleOut.empty()) {
                    // An existing file is replaced. The flush forces the text out, so that a write
                    // error shows up here rather than unnoticed in the destructor. By then the
                    // battle is already booked, so a failure skips only the remaining output and
                    // the line-up save.
                    std::ofstream file(StateOption::battleOut, std::ios::binary | std::ios::trunc);
                    file << reply.dump(2) << "\n";
                    if (!file.flush()) return self->fail("cannot write " + StateOption::battleOut);
                    out << "battle saved to " << StateOption::battleOut << "\n";
                }
                out << "mission " << mission->id << (battle.hasWin ? " won with " : " lost with ")
                    << battle.starNum << " stars" << std::endl;
                StateOption::printStages(out);
                printBooked(out, battle);
                self->saveDeck(self);
            },
            [self](const std::string& failure) { self->fail(failure); }, false);
    }

    // What the battle booked: the player's values, the line-up's cards, the dropped piece and
    // the block, each as the managers hold it now.
    static void printBooked(std::ostream& out, const game::gameScene::battle::BattleReply& battle) {
        using namespace game::managers;
        out << "rewards: experience +" << battle.hasExp << " gold +" << battle.hasCoin
            << (battle.firstThr ? " (first win)" : "") << " card experience +" << battle.cardExp
            << "\n";
        // The player's values as the reply's common part gives them (the header shows them).
        const Json& user = member(battle.reply(), "user_info");
        out << "player: level " << Record::intField(user, "level") << " experience "
            << Record::intField(user, "exp") << " gold " << Record::intField(user, "coin")
            << " silver " << Record::intField(user, "money") << " energy "
            << Record::intField(user, "energy") << "\n";
        // Looks each line-up entry up by cardId among the owned cards and stops at the first
        // match, giving one line per card. An entry that matches no owned card prints nothing.
        for (int32_t cardId : FightingTeamManager::gi().deckArr) {
            for (const auto& card : CardManager::gi().returnAllUserCards()) {
                if (card->cardId != cardId) continue;
                out << "  line-up card " << cardId << " level " << card->level << " hp " << card->hp
                    << "\n";
                break;
            }
        }
        // The award is optional: without an object here no award line is written. Type "equipment"
        // is searched among the pieces and any other type among the skills; held then tells
        // whether the booking really put that id into the manager.
        const Json& award = battle.award;
        if (award.is_object()) {
            const Json& info = member(award, "info");
            const int32_t id = Record::intField(info, "id");
            bool held = false;
            if (member(award, "type") == Json("equipment")) {
                for (const auto& piece : EquipmentManager::gi().getAllEquipVo())
                    held = held || piece->id == id;
            } else {
                for (const auto& skill : SkillManager::gi().getAllSkills())
                    held = held || skill->id == id;
            }
            out << "award: " << platform::toString(member(award, "type")) << " id " << id
                << " held " << yesNo(held) << "\n";
        }
        const Json& block = battle.gifts;
        if (block.is_object()) {
            const int32_t type = Record::intField(block, "type");
            const int32_t item = Record::intField(block, "item_id");
            out << "block: type " << type << " id " << item << " num "
                << Record::intField(block, "num");
            // Only type 2 is looked up among the items, where an item the player does not have
            // counts as 0. Other types print no held amount.
            if (type == 2) {
                auto held = ItemManager::gi().getAItemVo(item);
                out << " held " << (held ? held->num : 0);
            }
            out << "\n";
        }
        out.flush();
    }

    // Last step of the run: it ends in finished or in fail, never in another request.
    void saveDeck(const std::shared_ptr<Run>& self) {
        using game::gameScene::cardInfo::CardSendURL;
        if (!StateOption::saveDeck) return finished();
        // A copy, so the reversal leaves the manager's own line-up alone until the save is
        // answered: 11, 12, 13 is sent as 13, 12, 11. The line-up printed afterwards is read from
        // the manager again, not from this copy.
        std::vector<int32_t> cardIds = game::managers::FightingTeamManager::gi().deckArr;
        std::reverse(cardIds.begin(), cardIds.end());
        // Shared by the success callback and the timer below, which both outlive this call.
        auto saved = std::make_shared<bool>(false);
        CardSendURL::saveLayout(
            cardIds, platform::Function([self, saved] {
                *saved = true;
                auto& out = *self->out;
                out << "saved line-up:";
                for (int32_t id : game::managers::FightingTeamManager::gi().deckArr)
                    out << " " << id;
                out << std::endl;
                self->finished();
            }));
        // The save goes through the game's request client, which reports a failure to the player
        // and calls nothing back: the request ending without the callback is the failure.
        auto watch = std::make_shared<uint32_t>(0);
        *watch = platform::utils::setInterval(
            [self, saved, watch] {
                // Three cases. Saved: the timer stops and the callback has already finished the
                // run. Not saved with requests still pending: wait for the next tick. Not saved
                // with none pending: the save has failed. This relies on the request being counted
                // as pending by the first tick. The timer's id sits in a shared_ptr because
                // setInterval returns it only after this lambda has been built.
                if (*saved || ApiLoader::pendingCount() > 0) {
                    if (*saved) platform::utils::clearInterval(*watch);
                    return;
                }
                platform::utils::clearInterval(*watch);
                self->fail("/deck/save: the line-up was not saved");
            },
            50);
    }
};

}  // namespace

// Up to four requests in sequence, each sent from the reply to the one before. Any failure skips
// the rest and reaches done with ok false.
void StateOption::login(const std::string& account, Done done) {
    // The local server lists one server.
    if (ApiLoader::serverId == 0) ApiLoader::serverId = 1;
    // Both lambdas capture by value, since login has returned long before the replies arrive.
    // signedIn is shared by the two branches below: the player who already exists and the one just
    // created.
    auto failed = [done](const std::string& failure) { done(false, failure); };
    auto signedIn = [done, failed] {
        request(
            ApiLoader::LOGIN, {},
            [done](const Json& data) {
                // The managers are filled before done is called, so the caller can read the
                // player's data right away.
                takeOver(data);
                done(true, "");
            },
            failed);
    };
    request(
        ApiLoader::QZLOGIN, ApiParams{{"tokenkey", account}},
        [account, failed, signedIn](const Json& data) {
            const Json& userid = member(data, "userid");
            // Covers a missing userid as well as an explicit null, because member returns null for
            // both.
            if (userid.is_null()) return failed("the sign-in gave no player id");
            // Has to be set before the steps below: the create request dereferences openId.
            ApiLoader::openId = platform::toString(userid);
            request(
                ApiLoader::CHECKCREATE, {},
                [account, failed, signedIn](const Json& exists) {
                    if (Record::intField(exists, "existUser") == 1) return signedIn();
                    // Reached for any existUser value other than 1, including a missing field. For
                    // the default account "developer" the name sent is "develop".
                    request(
                        ApiLoader::USERCREATE,
                        // Names are at most 7 UTF-16 units: the account's first seven.
                        ApiParams{{"openId", *ApiLoader::openId},
                                  {"name", platform::substr16(account, 0, 7)}},
                        [signedIn](const Json&) { signedIn(); }, failed);
                },
                failed);
        },
        failed);
}

void StateOption::startUp(const std::string& account, Done done) {
    // Kept until the next start-up: the sync may not go while it dispatches "configOver".
    static platform::Ref<game::net::VersionControler> sync;
    // A second start-up releases the previous sync object here, not while that object is still
    // dispatching its event.
    sync = platform::make<game::net::VersionControler>();
    // The listener is added before startUp is called, so the event cannot be missed. done is
    // reached only through login, after the configuration event.
    sync->addEventListener(game::net::VersionControler::CONFIG_OVER,
                           platform::Function([account, done] { login(account, done); }));
    sync->startUp();
}

void StateOption::takeOver(const Json& login) {
    platform::make<game::net::Gameinitialization>()->setLoginData(login);
}

// Reads the managers only, so the login data must have been taken over first.
void StateOption::print(std::ostream& out) {
    using namespace game::managers;
    const auto& user = UserInfo::gi();
    out << "player: " << text(user.name) << " level " << user.level << " energy " << user.energy
        << " power " << user.power << "\n";
    auto& cards = CardManager::gi();
    out << "main card: " << cards.mainCardId << "\n";
    out << "line-up:";
    for (int32_t id : FightingTeamManager::gi().deckArr) out << " " << id;
    out << "\n";

    // Sorting works on a local copy, which leaves the order held by the manager untouched; the
    // fragments below are handled the same way.
    auto owned = cards.returnAllUserCards();
    game::utils::ArraySort::sortArray(game::utils::ArraySort::CARD_LIST, owned);
    out << "cards: " << owned.size() << "\n";
    for (const auto& card : owned) {
        out << "  cid " << card->cid << " card " << card->cardId << " " << text(card->info->name)
            << " rarity " << text(card->info->rarity) << " level " << card->level << " breach "
            << card->breach << " onDeck " << yesNo(card->onDeck) << "\n";
    }

    auto fragments = cards.getCardShadowData(true);
    game::utils::ArraySort::sortArray(game::utils::ArraySort::SHADOW_LIST, fragments);
    out << "fragments: " << fragments.size() << "\n";
    for (const auto& fragment : fragments) {
        out << "  card " << fragment->cardId << " " << text(fragment->info->name) << " amount "
            << fragment->amount;
        // Status 2 marks a card the player does not own, so the recruit numbers matter; every
        // other status is printed as owned, with the breakthrough numbers.
        if (fragment->shaStatus == 2) {
            out << " not owned, recruit needs " << fragment->recruitNum << " can recruit "
                << yesNo(fragment->hasRecruit);
        } else {
            out << " owned, breakthrough needs " << fragment->breachNum << " potential +"
                << fragment->addPotence << " can break through " << yesNo(fragment->hasBreach);
        }
        out << "\n";
    }

    const auto skills = SkillManager::gi().getAllSkills();
    out << "skills: " << skills.size() << "\n";
    for (const auto& skill : skills) {
        out << "  id " << skill->id << " skill " << skill->skillId << " " << text(skill->name)
            << " rarity " << text(skill->rarity) << " level " << skill->level << " worn by "
            << skill->belonging << "\n";
    }
    out << "skill counts:";
    for (const auto& [templateId, count] : SkillManager::gi().skillType)
        out << " " << templateId << "=" << count;
    out << "\n";

    const auto pieces = EquipmentManager::gi().getAllEquipVo();
    out << "equipment: " << pieces.size() << "\n";
    for (const auto& piece : pieces) {
        out << "  id " << piece->id << " equipment " << piece->eqTypeId << " " << text(piece->name)
            << " type " << piece->type << " rarity " << text(piece->rarity) << " level "
            << piece->level << " worn by " << piece->belonging << "\n";
    }
    // The lines above end in "\n" without flushing, so this pushes the whole listing out before
    // the next request is sent.
    out.flush();
}

// Walks the battle through BattleAction's static cursor and flags. That state is shared with
// whatever else uses the reader, so two walks cannot be interleaved.
void StateOption::printBattle(std::ostream& out,
                              const game::gameScene::battle::BattleReply& battle) {
    using game::gameScene::battle::manager::BattleAction;
    const auto side = [&out](const char* name, const Json& units) {
        out << name << ":";
        for (const Json& unit : units)
            out << " " << Record::intField(unit, "cardId") << "(hp " << Record::intField(unit, "hp")
                << ")";
        out << "\n";
    };
    out << "battle against " << battle.rivalName.value_or("-") << " (force " << battle.rivalForce
        << ")\n";
    side("  attack", battle.selfUnits());
    side("  defense", battle.rivalUnits());
    // Walked with the replay's reader: what the battle screen will show, action by action.
    BattleAction::initActionData(battle.actions());
    // Must be set before the loop, which takes a cleared flag after resolving as the end of a
    // round.
    BattleAction::setHasBattle(true);
    int32_t shown = 0;
    out << "  round 1\n";
    while (BattleAction::actIdx() < BattleAction::length()) {
        BattleAction::resolveBattleData();
        // The round has ended. If the reader now stands at round 2, the flag is set again and the
        // loop continues without the increment below, so the same index is resolved once more,
        // this time as part of the new round. Any other round number ends the walk.
        if (!BattleAction::hasBattle()) {
            if (BattleAction::round() != 2) break;
            out << "  round 2\n";
            BattleAction::setHasBattle(true);
            continue;
        }
        // Entries without an action print nothing and are not counted, but the cursor still moves
        // past them.
        if (BattleAction::hasAction()) {
            static const char* const kinds[] = {"normal", "critical", "skill"};
            // The number indexes the names above: 0 gives "normal", 1 "critical", 2 "skill". The
            // range check keeps an unknown kind from reading outside the array and prints "?"
            // instead.
            const int32_t kind = BattleAction::battleType();
            out << "    " << (BattleAction::isSelf() ? "attack " : "defense ")
                << BattleAction::index() << " " << (kind >= 0 && kind <= 2 ? kinds[kind] : "?");
            if (kind == BattleAction::SKILL) out << " " << BattleAction::skillId();
            out << " " << BattleAction::hurts().dump() << "\n";
            ++shown;
        }
        BattleAction::setActIdx(BattleAction::actIdx() + 1);
    }
    if (BattleAction::round() >= 3) out << "  finale\n";
    BattleAction::setHasBattle(false);
    // The round count comes from the reply, while the action count is what the walk above really
    // printed.
    out << "battle: rounds " << battle.hasRound << " actions " << shown << " result "
        << (battle.hasWin ? "won" : "lost") << " stars " << battle.starNum << std::endl;
}

void StateOption::printStages(std::ostream& out) {
    using game::managers::DuplicateManager;
    auto& stages = DuplicateManager::gi();
    out << "stages: areas open " << DuplicateManager::areaOpenNum << "\n";
    for (const auto& [area, list] : stages.areaLists()) {
        // The area table is keyed by the number as text, so area 3 is found under "3". An area
        // without a row still prints its missions, with "-" as its name.
        const Json* row = Record::member(stages.getAreaData(), std::to_string(area));
        out << "  area " << area << " "
            << text(row ? Record::textField(*row, "name") : std::nullopt) << "\n";
        for (const auto& mission : list) {
            out << "    mission " << mission->id << " " << text(mission->name) << " "
                << statusText(mission->status) << " stars " << mission->star << " times "
                << mission->times << "/" << mission->limit_time << "\n";
        }
    }
    auto [current, position] = currentMission();
    out << "current mission: ";
    if (current)
        out << current->id << " (area " << current->area << ")";
    else
        out << "none";
    out << std::endl;
}

// Returns as soon as the first request is sent; finished signals the real end, on success and on
// failure alike. The configuration must already be synced, because this calls login directly and
// not startUp.
void StateOption::run(std::ostream& out, std::function<void()> finished) {
    auto self = std::make_shared<Run>();
    self->out = &out;
    self->finished = std::move(finished);
    // The account here is the static option value. print comes before stages because it needs only
    // the login data, so the player's listing appears even if the stage request then fails.
    login(account, [self](bool ok, const std::string& failure) {
        if (!ok) return self->fail(failure);
        print(*self->out);
        self->stages(self);
    });
}

}  // namespace app
