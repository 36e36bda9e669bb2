#include "app/StateOption.h"

#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/SkillManager.h"
#include "game/tools/Record.h"
#include "game/utils/ArraySort.h"

namespace app {
namespace {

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

const char* yesNo(bool value) {
    return value ? "yes" : "no";
}

}  // namespace

void StateOption::takeOver(const Json& login) {
    using namespace game::managers;
    FightingTeamManager::gi().setData(member(login, "deck_info"));
    auto& cards = CardManager::gi();
    cards.mainCardId = Record::intField(member(login, "user_info"), "myCardId");
    cards.refreshUserCards(member(login, "user_cards"));
    cards.cardShadowData = member(login, "user_cards_shadow");
    EquipmentManager::gi().initAllEquipment(member(login, "equipments_list"));
    SkillManager::gi().initAllSkills(member(login, "skills_list"));
    SkillManager::gi().countSameSkillType(member(login, "skill_block_list"));
}

void StateOption::print(std::ostream& out) {
    using namespace game::managers;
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
}

}  // namespace app
