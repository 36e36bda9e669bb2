/*
 * Turns line-up and slot choices into save requests and writes the replies back through the
 * StandIns hooks. Both line-up saves go through sendDeck and applyDeckReply; a slot save packs its
 * ids into a SlotSave for applySlotReply. Each hook is tested before use, and a missing one skips
 * just its own step. The caller's callback runs last, after the reply has been applied. The two
 * public reply methods use the same appliers, but fill them from the static fields.
 */
#include "game/gameScene/cardInfo/CardSendURL.h"

#include <optional>

#include "game/Global.h"
#include "game/RunState.h"
#include "game/managers/StandIns.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::cardInfo {
namespace {

using game::managers::StandIns;
using game::tools::Record;
using game::tools::Reply;
using Json = platform::Json;

// What a slot save's reply needs of the moment it was sent.
struct SlotSave {
    int32_t chosenId = 0;
    int32_t kind = 0;
    // Empty when nothing is selected or the hook is missing; then no record is taken off.
    std::optional<int32_t> previousId;  // the detail window's selected record, taken off
    int32_t wearer = 0;                 // the card detail scene's current card
    platform::Function callBack;
};

// Hands over the card records before the line-up that refers to them. The callback runs even if
// the reply lacks both.
void applyDeckReply(const Json& reply, const platform::Function& callBack) {
    Global::refreshCards = true;
    if (const Json* cards = Reply::listMember(reply, "cards"))
        for (const auto& card : *cards)
            if (StandIns::has(StandIns::changAUserCardvo, "changAUserCardvo"))
                StandIns::changAUserCardvo(card);
    // A success without the line-up, or with one that is no object, keeps the line-up held.
    if (const Json* deck = Reply::objectMember(reply, "deck_info", Reply::REQUIRED))
        if (StandIns::has(StandIns::setDeckData, "setDeckData")) StandIns::setDeckData(*deck);
    if (callBack) callBack();
}

// Without a send hook no request leaves and the callback never runs.
void sendDeck(const StandIns::Params& params, const platform::Function& callBack) {
    if (!StandIns::has(StandIns::send, "send")) return;
    StandIns::send("/deck/save", params,
                   [callBack](const Json& reply) { applyDeckReply(reply, callBack); }, {});
}

// Changes the owner by reading the whole raw record, setting one member and writing it all back,
// so the other members survive. Kind 1 means skills and any other value equipment, which is why
// applySlotReply checks the kind first. A record that is no object is left alone.
void setBelonging(int32_t kind, int32_t id, int32_t belonging) {
    const auto& get = kind == 1 ? StandIns::getSkillInfo : StandIns::getEquipInfo;
    const auto& write = kind == 1 ? StandIns::changeSkillVO : StandIns::updataEquipData;
    if (!StandIns::has(get, kind == 1 ? "getSkillInfo" : "getEquipInfo") ||
        !StandIns::has(write, kind == 1 ? "changeSkillVO" : "updataEquipData"))
        return;
    Json raw = get(id);
    if (!raw.is_object()) return;
    raw["belonging"] = belonging;
    write(raw);
}

// The detail window's selected record of the kind (1 skill, 2 equipment).
std::optional<int32_t> selectedRecord(int32_t kind) {
    const auto& selected = kind == 1 ? StandIns::skillSelectPropsId : StandIns::equipSelectPropsId;
    if (!StandIns::has(selected, kind == 1 ? "skillSelectPropsId" : "equipSelectPropsId"))
        return std::nullopt;
    return selected();
}

int32_t currentCard() {
    return StandIns::has(StandIns::cardInfoDefaultCid, "cardInfoDefaultCid")
               ? StandIns::cardInfoDefaultCid()
               : 0;
}

void applySlotReply(const Json& reply, const SlotSave& save) {
    if (StandIns::has(StandIns::changAUserCardvo, "changAUserCardvo")) {
        if (const Json* card = Reply::objectMember(reply, "card_info", Reply::REQUIRED))
            StandIns::changAUserCardvo(*card);
        // This member is optional. Each of its values is handed over as a card record; the keys
        // are not used.
        if (const Json* wareoff = Reply::objectMember(reply, "wareoff"))
            for (const auto& [key, card] : wareoff->items()) StandIns::changAUserCardvo(card);
    }
    if (save.kind == 1 || save.kind == 2) {
        // Taking off comes before putting on. If record 12 is both the previous and the chosen one
        // and the wearer is 7, its belonging goes to 0 and then to 7; the other order would leave
        // it at 0.
        if (save.previousId) setBelonging(save.kind, *save.previousId, 0);
        setBelonging(save.kind, save.chosenId, save.wearer);
    }
    if (save.callBack) save.callBack();
}

}  // namespace

// Sends the current line-up with one card replaced or added. Empty places are skipped but the
// numbering stays: for 11, 0, 13 with index 2 replaced by 20, card1=11 and card3=20 are sent.
void CardSendURL::saveExchangeCard(int32_t cardId, const Function& callBack) {
    _callBack = callBack;
    _retCid = cardId;
    const std::vector<int32_t> deck = StandIns::has(StandIns::deckCardIds, "deckCardIds")
                                          ? StandIns::deckCardIds()
                                          : std::vector<int32_t>{};
    StandIns::Params params;
    for (size_t i = 0; i < deck.size(); ++i) {
        if (deck[i] == 0) continue;
        // The index is widened to a signed type, so a negative selectIdx matches no place instead
        // of wrapping round.
        const bool replaced = !isAddCard && static_cast<int64_t>(i) == selectIdx;
        params.emplace_back("card" + std::to_string(i + 1),
                            std::to_string(replaced ? cardId : deck[i]));
    }
    // The new number follows the count of filled places: after 11 and 12 the card becomes card3.
    // This relies on the line-up having no gaps.
    if (isAddCard)
        params.emplace_back("card" + std::to_string(params.size() + 1), std::to_string(cardId));
    sendDeck(params, callBack);
}

// Unlike saveExchangeCard, this sends zeros too: 5, 0, 7 includes card2=0, so every place is
// stated.
void CardSendURL::saveLayout(const std::vector<int32_t>& cardIds, const Function& callBack) {
    _callBack = callBack;
    StandIns::Params params;
    for (size_t i = 0; i < cardIds.size(); ++i)
        params.emplace_back("card" + std::to_string(i + 1), std::to_string(cardIds[i]));
    sendDeck(params, callBack);
}

void CardSendURL::onChangeCardSucc(const Json& reply) {
    applyDeckReply(reply, _callBack);
}

void CardSendURL::saveExchangeEquip(const platform::Value& cid, int32_t bskill1, int32_t bskill2,
                                    int32_t weapon, int32_t armor, int32_t adorn, int32_t chosenId,
                                    int32_t kind, const std::string& kindText,
                                    const Function& callBack) {
    _retCid = chosenId;
    _equipType = kind;
    _typeStr = kindText;
    _exchEquipcallBack = callBack;
    StandIns::Params params{
        {"cid", platform::toString(cid)},     {"bskill1", std::to_string(bskill1)},
        {"bskill2", std::to_string(bskill2)}, {"weapon", std::to_string(weapon)},
        {"armor", std::to_string(armor)},     {"adorn", std::to_string(adorn)}};
    if (!StandIns::has(StandIns::send, "send")) return;
    SlotSave save;
    save.chosenId = chosenId;
    save.kind = kind;
    // The selection and the wearer are read at sending, because the player may select another
    // record or card before the reply arrives.
    save.previousId = selectedRecord(kind);
    save.wearer = currentCard();
    save.callBack = callBack;
    StandIns::send("/card/save", params,
                   [save](const Json& reply) { applySlotReply(reply, save); }, {});
}

// Rebuilds the save from the static fields and reads selection and wearer now, so it describes the
// latest save and the current screen, not the moment of sending.
void CardSendURL::onExchEquipSucc(const Json& reply) {
    SlotSave save;
    save.chosenId = _retCid;
    save.kind = _equipType;
    if (_equipType == 1 || _equipType == 2) save.previousId = selectedRecord(_equipType);
    save.wearer = currentCard();
    save.callBack = _exchEquipcallBack;
    applySlotReply(reply, save);
}

// Clearing the two callbacks also releases whatever they captured.
void CardSendURL::reset() {
    _callBack = nullptr;
    isAddCard = false;
    selectIdx = 0;
    _retCid = 0;
    _exchEquipcallBack = nullptr;
    _equipType = 0;
    _typeStr.clear();
}

namespace {
const RunState::Entry cardSendURLRunState{RunState::Part::Services, &CardSendURL::reset};
}  // namespace

}  // namespace game::gameScene::cardInfo
