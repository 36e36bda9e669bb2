/*
 * Turns the server's recruit replies into checked values: card ids that are whole, positive and
 * known, and counts held within the range of `int32_t`. `member` answers a missing key with a null
 * value, so `readTiers` and `readDraw` can chain lookups without testing each level. A bad part is
 * dropped or read as 0 while the rest of the reply still counts.
 */
#include "game/gameScene/store/recruit/RecruitReply.h"

#include <cmath>
#include <limits>

#include "game/managers/CardManager.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "platform/Convert.h"

namespace game::gameScene::store::recruit {
namespace {

using platform::Json;

const Json& member(const Json& object, const char* key) {
    // One lasting null value, so that a reference can be returned when there is nothing to refer
    // to.
    static const Json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// A card id: a whole positive number (or its text) that the table knows.
std::optional<int32_t> cardIdOf(const Json& value, const RecruitReply::Known& known) {
    // Other types stop here, before the conversion could make a number of them.
    if (!value.is_number() && !value.is_string()) return std::nullopt;
    const double number = platform::toNumber(value);
    // Has to come before the cast, which is undefined for a double outside the range. 12 and "12"
    // pass; 12.5, 0 and -3 do not.
    if (!std::isfinite(number) || number <= 0 || number > std::numeric_limits<int32_t>::max() ||
        number != std::floor(number))
        return std::nullopt;
    const auto id = static_cast<int32_t>(number);
    // An empty predicate accepts every id that got this far.
    if (known && !known(id)) return std::nullopt;
    return id;
}

// No value when the member is missing or of another type (the tier keeps what it shows).
std::optional<int32_t> optionalCount(const Json& object, const char* key) {
    const Json& value = member(object, key);
    // `member` gives null both for a missing key and for a stored null; `hasOwn` tells the two
    // apart.
    if (value.is_null() && !tools::Record::hasOwn(object, key)) return std::nullopt;
    if (!tools::Reply::numberOf(value, key)) return std::nullopt;
    return RecruitReply::count(value);
}

}  // namespace

// Cuts fractions and clamps: 2.7 gives 2, -3 gives 0 and 3000000000 gives 2147483647. Infinity and
// NaN give 0.
int32_t RecruitReply::count(const Json& value) {
    if (!value.is_number() && !value.is_string()) return 0;
    const double number = platform::toNumber(value);
    if (!std::isfinite(number) || number <= 0) return 0;
    if (number >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(number);
}

bool RecruitReply::knownCard(int32_t cardId) {
    return managers::CardManager::gi().getCardConfigData(cardId) != nullptr;
}

RecruitReply::Tiers RecruitReply::readTiers(const Json& data, const Known& known) {
    Tiers result;
    for (int i = 0; i < 3; ++i) {
        // Keys "1" to "3" go to indexes 0 to 2. The temporary key may die after this line, as the
        // reference points into the data or to the static null.
        const Json& record = member(data, std::to_string(i + 1).c_str());
        Tier& tier = result.tiers[i];
        tier.freeTimes = count(member(record, "free_times"));
        tier.cooldown = count(member(record, "cooldown"));
        tier.activity = cardIdOf(member(record, "activity"), known);
        tier.first = count(member(record, "first"));
    }
    return result;
}

RecruitReply::Draw RecruitReply::readDraw(const Json& data, const Known& known) {
    Draw draw;
    const Json& cards = member(data, "new_cards");
    if (cards.is_array()) {
        for (const Json& entry : cards) {
            const auto id = cardIdOf(member(entry, "cardId"), known);
            // Only the entry with the bad id is left out; the others are kept in their order.
            if (!id) continue;
            const Json& type = member(entry, "type");
            draw.cards.push_back({*id, count(member(entry, "amount")),
                                  type.is_string() ? type.get<std::string>() : ""});
        }
    }
    const Json& info = member(data, "card_info");
    // Handed on whole; only its card id is checked here.
    if (info.is_object() && cardIdOf(member(info, "cardId"), known)) draw.cardInfo = info;

    const Json& gift = member(data, "shadow_gift");
    const Json& ids = member(data, "shadow_gifts");
    if (gift.is_object() && ids.is_array() && !ids.empty()) {
        Gift g;
        bool whole = true;
        for (const Json& id : ids) {
            const auto card = cardIdOf(id, known);
            if (!card) {
                // One bad id drops the whole gift: 11, 0, 13 gives none, not a list of two.
                whole = false;
                break;
            }
            g.ids.push_back(*card);
        }
        const auto won = cardIdOf(member(gift, "cardId"), known);
        if (whole && won) {
            g.cardId = *won;
            g.amount = count(member(gift, "amount"));
            draw.gift = std::move(g);
        }
    }
    // Both stay optional so that the caller can tell a sent 0 from a missing member: a cost of 0
    // means a free draw.
    draw.cooldown = optionalCount(data, "cooldown");
    draw.costMoney = optionalCount(data, "cost_money");
    return draw;
}

}  // namespace game::gameScene::store::recruit
