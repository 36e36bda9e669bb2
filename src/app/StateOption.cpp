#include "app/StateOption.h"

#include <algorithm>
#include <memory>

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

const Json& member(const Json& record, const char* key) {
    static const Json none;
    const Json* value = Record::member(record, key);
    return value ? *value : none;
}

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
    platform::make<ApiLoader>(false)->load(
        route, params, platform::Function([onData](const Json& data) { onData(data); }),
        platform::Function([route, onFailed](const platform::Value& detail) {
            onFailed(route + " failed: " + platform::toString(detail));
        }),
        immUpdata);
}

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
    for (const auto& [area, list] : game::managers::DuplicateManager::gi().areaLists()) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->status == game::model::DuplicateVO::CURR)
                return {list[i], static_cast<int32_t>(i + 1)};
        }
    }
    return {nullptr, 0};
}

// One run of the option: its output and the steps after the login, in order.
struct Run {
    std::ostream* out = nullptr;
    std::function<void()> finished;

    void fail(const std::string& failure) {
        *out << "state failed: " << failure << std::endl;
        StateOption::exitCode = 1;
        finished();
    }

    void stages(const std::shared_ptr<Run>& self) {
        request(
            ApiLoader::DUPLICATE, {},
            [self](const Json& data) {
                using game::managers::DuplicateManager;
                DuplicateManager::CDTime = Record::hasOwn(data, "batch_cooldown")
                                               ? Record::numberField(data, "batch_cooldown")
                                               : 0;
                DuplicateManager::gi().setDuplicateData(member(data, "duplicateList"));
                StateOption::printStages(*self->out);
                self->win(self);
            },
            [self](const std::string& failure) { self->fail(failure); });
    }

    void win(const std::shared_ptr<Run>& self) {
        using game::managers::DuplicateManager;
        if (!StateOption::win) return saveDeck(self);
        auto [mission, position] = currentMission();
        if (!mission) return fail("no current mission to fight");
        if (!DuplicateManager::checkHasEnergy()) return fail("no energy left to fight");
        *out << "fighting mission " << mission->id << " of area " << mission->area << std::endl;
        const ApiParams params{{"id", mission->id}, {"copyId", mission->area}};
        request(
            ApiLoader::BATTLE, params,
            [self, mission, position](const Json& reply) {
                const Json& battle = member(reply, "battle");
                const bool won = platform::toBoolean(member(battle, "result"));
                const int32_t stars = Record::intField(battle, "star");
                if (won) {
                    DuplicateManager::gi().updataDupData(mission->area, mission->id, stars,
                                                         position, mission->status);
                }
                DuplicateManager::battleData = reply;
                DuplicateManager::battleType = DuplicateManager::DUPLICATE;
                auto& out = *self->out;
                out << "mission " << mission->id << (won ? " won with " : " lost with ") << stars
                    << " stars" << std::endl;
                StateOption::printStages(out);
                const Json& award = member(reply, "award");
                out << "rewards booked: " << (award.is_array() ? award.size() : 0) << "\n";
                if (award.is_array()) {
                    for (const Json& entry : award) {
                        game::managers::GiftsManager::saveGifts(entry);
                        out << "  type " << platform::toString(member(entry, "type")) << " id "
                            << Record::intField(entry, "id") << " num "
                            << Record::intField(entry, "num");
                        const Json& type = member(entry, "type");
                        const bool isItem = type == Json("item") || (type.is_number() && type == 4);
                        auto item = game::managers::ItemManager::gi().getAItemVo(
                            Record::intField(entry, "id"));
                        if (isItem && item) out << " held " << item->num;
                        out << "\n";
                    }
                }
                out.flush();
                self->saveDeck(self);
            },
            [self](const std::string& failure) { self->fail(failure); }, false);
    }

    void saveDeck(const std::shared_ptr<Run>& self) {
        using game::gameScene::cardInfo::CardSendURL;
        if (!StateOption::saveDeck) return finished();
        std::vector<int32_t> cardIds = game::managers::FightingTeamManager::gi().deckArr;
        std::reverse(cardIds.begin(), cardIds.end());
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

void StateOption::login(const std::string& account, Done done) {
    // The local server lists one server.
    if (ApiLoader::serverId == 0) ApiLoader::serverId = 1;
    auto failed = [done](const std::string& failure) { done(false, failure); };
    auto signedIn = [done, failed] {
        request(
            ApiLoader::LOGIN, {},
            [done](const Json& data) {
                takeOver(data);
                done(true, "");
            },
            failed);
    };
    request(
        ApiLoader::QZLOGIN, ApiParams{{"tokenkey", account}},
        [account, failed, signedIn](const Json& data) {
            const Json& userid = member(data, "userid");
            if (userid.is_null()) return failed("the sign-in gave no player id");
            ApiLoader::openId = platform::toString(userid);
            request(
                ApiLoader::CHECKCREATE, {},
                [account, failed, signedIn](const Json& exists) {
                    if (Record::intField(exists, "existUser") == 1) return signedIn();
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
    sync = platform::make<game::net::VersionControler>();
    sync->addEventListener(game::net::VersionControler::CONFIG_OVER,
                           platform::Function([account, done] { login(account, done); }));
    sync->startUp();
}

void StateOption::takeOver(const Json& login) {
    platform::make<game::net::Gameinitialization>()->setLoginData(login);
}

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
    out.flush();
}

void StateOption::printStages(std::ostream& out) {
    using game::managers::DuplicateManager;
    auto& stages = DuplicateManager::gi();
    out << "stages: areas open " << DuplicateManager::areaOpenNum << "\n";
    for (const auto& [area, list] : stages.areaLists()) {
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

void StateOption::run(std::ostream& out, std::function<void()> finished) {
    auto self = std::make_shared<Run>();
    self->out = &out;
    self->finished = std::move(finished);
    login(account, [self](bool ok, const std::string& failure) {
        if (!ok) return self->fail(failure);
        print(*self->out);
        self->stages(self);
    });
}

}  // namespace app
