/*
 * Reduces a reward entry's "type" to a kind, then branches on it, once for display and once for
 * booking. Display reads the ids from the entry or its "info" and returns a record; booking raises
 * the refresh flag of the kind concerned and passes the raw data on. Items go straight to
 * ItemManager, while equipment, skills, cards and shadows go through the hooks of StandIns, each
 * checked just before its call. Neither path depends on the other having run.
 */
#include "game/managers/GiftsManager.h"

#include "game/Const.h"
#include "game/Global.h"
#include "game/managers/ItemManager.h"
#include "game/managers/StandIns.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"

namespace game::managers {
namespace {

using game::tools::Record;
using Json = platform::Json;

// None stands for a missing type as well as an unknown one.
enum class Kind { None, Gold, Equipment, Skill, Item, Card, Shadow, Silver };

Kind kindOf(const Json& entry) {
    const Json* type = Record::member(entry, "type");
    if (!type) return Kind::None;
    // Text names just three kinds; gold, silver, cards and shadows are recognised by number alone.
    if (type->is_string()) {
        const auto& text = type->get_ref<const std::string&>();
        if (text == "equipment") return Kind::Equipment;
        if (text == "skill") return Kind::Skill;
        if (text == "item") return Kind::Item;
        return Kind::None;
    }
    if (!type->is_number()) return Kind::None;
    // Compared as a double, so 2.0 is equipment while 2.5 is no kind instead of being cut to 2.
    const double n = type->get<double>();
    if (n == 1) return Kind::Gold;
    if (n == 2) return Kind::Equipment;
    if (n == 3) return Kind::Skill;
    if (n == 4) return Kind::Item;
    if (n == 5) return Kind::Card;
    if (n == 6) return Kind::Shadow;
    if (n == 7) return Kind::Silver;
    return Kind::None;
}

const Json& giftsManagerNullJson() {
    // Static because displaySource hands out a reference that must stay valid after it returns.
    static const Json none;
    return none;
}

// What the display reads ids from: the entry's own "info" when it has one, else the entry.
// Several pieces come as a list; the first one is shown, as the booking takes the list's
// elements.
const Json& displaySource(const Json& entry) {
    const Json* info = Record::member(entry, "info");
    if (!info) return entry;
    // An empty list gives null, not the entry, so the entry's own "id" is not mistaken for that of
    // a piece.
    if (info->is_array()) return info->empty() ? giftsManagerNullJson() : info->front();
    return *info;
}

platform::Ref<model::ItemVo> pseudoItem(const char* textKey, int32_t itemId, int32_t num) {
    // Each shown entry gets its own record, so two gold rewards keep their own counts.
    auto record = ItemManager::gi().getEmptyItemVO(true);
    record->name = tools::Lang::gi().getUI(textKey);
    record->itemId = itemId;
    record->num = num;
    return record;
}

int32_t templateId(const Json& src, const char* templateKey, bool fromConfig) {
    // For {"id": 9, "eqTypeId": 1203} this gives 1203 with fromConfig and 9 without; a configured
    // entry lacking the template key also falls back to "id".
    if (fromConfig && Record::hasOwn(src, templateKey)) return Record::intField(src, templateKey);
    return Record::intField(src, "id");
}

// The "info" pieces to book: one object when "num" is 1 (the list's first when wrapped), else
// each element of the list. What is no object is no piece, and is not booked.
template <class Add>
void bookPieces(const Json& entry, bool wrapped, const Add& add) {
    // wrapped matters only for a count of 1: a bare single piece is read as an object, while a
    // wrapped one and a count of 3 are both read as a list.
    const bool one = Record::intField(entry, "num") == 1 && !wrapped;
    const Json* info =
        one ? tools::Reply::objectMember(entry, "info") : tools::Reply::listMember(entry, "info");
    if (!info) return;
    if (one) {
        add(*info);
        return;
    }
    // With a count of 1 the loop ends after the first element, even if that one was no object and
    // was skipped.
    const bool first = Record::intField(entry, "num") == 1;
    for (const auto& piece : *info) {
        if (piece.is_object()) add(piece);
        if (first) return;
    }
}

}  // namespace

platform::Ref<platform::Object> GiftsManager::getShowGiftVO(const Json& entry, bool fromConfig) {
    const Json& src = displaySource(entry);
    // The count comes from the entry itself, even when the ids come from its "info".
    const int32_t num = Record::intField(entry, "num");
    switch (kindOf(entry)) {
        case Kind::Gold:
            return pseudoItem("ucoin", Const::userCoin, num);
        case Kind::Silver:
            return pseudoItem("usermoney", Const::userMoney, num);
        case Kind::Equipment:
            // A failed check gives null just as an unknown kind does, so callers must expect null
            // for a valid equipment, skill, card or shadow entry too.
            if (!StandIns::has(StandIns::equipVO, "equipVO")) return nullptr;
            return StandIns::equipVO(templateId(src, "eqTypeId", fromConfig), fromConfig, num);
        case Kind::Skill:
            if (!StandIns::has(StandIns::skillVO, "skillVO")) return nullptr;
            return StandIns::skillVO(templateId(src, "skillId", fromConfig), fromConfig, num);
        case Kind::Item: {
            // getItemConfigVO makes a new record on each call, even for an id without a row, so
            // setting the count here leaves the player's stored items alone.
            auto record = ItemManager::gi().getItemConfigVO(Record::intField(src, "id"));
            record->num = num;
            return record;
        }
        case Kind::Card:
        // Cards and shadows share one display record, and fromConfig has no effect on them.
        case Kind::Shadow:
            if (!StandIns::has(StandIns::cardVO, "cardVO")) return nullptr;
            return StandIns::cardVO(Record::intField(src, "id"), num);
        case Kind::None:
            break;
    }
    return nullptr;
}

void GiftsManager::saveGifts(const Json& entry, bool wrapped) {
    switch (kindOf(entry)) {
        case Kind::Equipment:
            // Raised before the pieces are looked at, so it stays set even when none is booked.
            Global::refreshEquips = true;
            bookPieces(entry, wrapped, [](const Json& piece) {
                if (StandIns::has(StandIns::addEquipInfo, "addEquipInfo"))
                    StandIns::addEquipInfo(piece);
            });
            break;
        case Kind::Skill:
            Global::refreshSkills = true;
            bookPieces(entry, wrapped, [](const Json& piece) {
                if (StandIns::has(StandIns::addSkillInfo, "addSkillInfo"))
                    StandIns::addSkillInfo(piece);
            });
            break;
        case Kind::Item: {
            // Booked only with a number for its id and for its count.
            const auto id = tools::Reply::intMember(entry, "id", tools::Reply::REQUIRED);
            const auto num = tools::Reply::intMember(entry, "num", tools::Reply::REQUIRED);
            // Gold and silver come as pseudo-items; they are never booked as items.
            if (!id || !num || *id == Const::userCoin || *id == Const::userMoney) break;
            // addItem does not raise this flag itself, so it is set here, and only once the entry
            // has passed the checks above.
            ItemManager::refreshList = true;
            ItemManager::gi().addItem(*id, *num);
            break;
        }
        case Kind::Card:
            Global::refreshCards = true;
            // One card is booked per entry: "num" and wrapped are not consulted.
            if (const Json* card = tools::Reply::objectMember(entry, "info");
                card && StandIns::has(StandIns::addAUserCadVo, "addAUserCadVo"))
                StandIns::addAUserCadVo(*card);
            break;
        case Kind::Shadow: {
            Global::refreshCards = true;
            // A shadow is booked from the entry's own "id" and "num"; its "info" is not read.
            const auto id = tools::Reply::intMember(entry, "id", tools::Reply::REQUIRED);
            const auto num = tools::Reply::intMember(entry, "num", tools::Reply::REQUIRED);
            if (id && num && StandIns::has(StandIns::addCardShadow, "addCardShadow"))
                StandIns::addCardShadow(*id, *num, true);
            break;
        }
        // Gold, silver and unknown kinds change nothing here.
        default:
            break;
    }
}

}  // namespace game::managers
