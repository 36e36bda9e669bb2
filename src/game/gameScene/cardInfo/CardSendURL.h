#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::cardInfo {

// Saves a changed line-up ("/deck/save") and the skills and equipment one card wears
// ("/card/save"), and takes the server's answer over into the card, line-up, skill and
// equipment managers. Each request keeps its own callback and ids: a late reply applies what was
// sent with it, never what a newer save set.
class CardSendURL {
public:
    CardSendURL() = delete;
    using Json = platform::Json;
    using Function = platform::Function;

    static inline Function _callBack;
    // Set by the card detail scene: add the chosen card to a free place, or replace the card in
    // place selectIdx (from 0).
    static inline bool isAddCard = false;
    static inline int32_t selectIdx = 0;
    static inline int32_t _retCid = 0;
    static inline Function _exchEquipcallBack;
    // 1 skill, 2 equipment.
    static inline int32_t _equipType = 0;
    static inline std::string _typeStr;

    static void saveExchangeCard(int32_t cardId, const Function& callBack);
    // A whole new line-up: the template ids of the line-up window's cards in place order.
    static void saveLayout(const std::vector<int32_t>& cardIds, const Function& callBack);
    // Applies a "/deck/save" reply and calls the last line-up save's callback.
    static void onChangeCardSucc(const Json& reply);

    static void saveExchangeEquip(const platform::Value& cid, int32_t bskill1, int32_t bskill2,
                                  int32_t weapon, int32_t armor, int32_t adorn, int32_t chosenId,
                                  int32_t kind, const std::string& kindText,
                                  const Function& callBack);
    // Applies a "/card/save" reply with the last slot save's ids and callback.
    static void onExchEquipSucc(const Json& reply);

    // Back to the initial values (tests).
    static void reset();
};

}  // namespace game::gameScene::cardInfo
