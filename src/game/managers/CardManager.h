#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/RunState.h"
#include "game/model/CardVo.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::managers {

// The cards the player owns and the player's card fragments. The cards are kept as the raw
// objects of the server; every question gets a fresh record. Its own rules are the fragment
// thresholds and the partner check.
class CardManager : public platform::Object {
public:
    using Json = platform::Json;
    using CardRef = platform::Ref<model::CardVo>;

    // Kinds of a partner condition.
    static constexpr int32_t PCARD = 1;
    static constexpr int32_t PSKILL = 2;
    static constexpr int32_t PEQUIP = 3;

    static CardManager& gi();
    // Put back by `resetGame()`: starts the single instance afresh.
    static const RunState::Entry runState;
    PLATFORM_CLASS_NAME("managers::CardManager")

    // Fragment entries ({"cardId", "amount"}) keyed by template id; a list of entries is read
    // alike. Null when the login reply has none.
    Json cardShadowData = Json::object();
    int32_t mainCardId = 0;

    // The raw card objects, in the order received; null until the login data arrives.
    const Json& allCard() const { return _allCard; }

    void initUserCards(const Json& cards, int32_t mainId);
    void refreshUserCards(const Json& cards);
    CardRef getAUserCardVo(int32_t cid) const;
    // Null for a cardId of 0 or less.
    CardRef getCardVoByCardId(int32_t cardId) const;
    // The stored object itself, or nullptr.
    Json* getUserCardObj(int32_t cid);
    void addAUserCadVo(const Json& card);
    void removeAUserCardVo(int32_t cid);
    // Replaces the owned card of the record's "cid"; a member of another type than the held
    // card's keeps the held member (tools::Reply::replacement).
    void changAUserCardvo(const Json& card);
    std::vector<CardRef> returnAllUserCards(bool excludeLineUp = false) const;
    std::optional<std::string> getCardConfigName(int32_t cardId) const;
    // The "cards" row of the template, after writing "cardId" into the row itself; nullptr when
    // the table has no such row.
    Json* getCardConfigData(int32_t cardId) const;
    CardRef getCardShadowVO(const Json& entry) const;
    std::vector<CardRef> getCardShadowData(bool withState = false) const;
    CardRef checkShadowStatus(const CardRef& card, int32_t amount) const;
    CardRef getCardShaVO(int32_t cardId) const;
    void addCardShadow(int32_t cardId, int32_t num, bool add = true);
    void removeCardShadow(int32_t cardId, int32_t num);
    static std::string getCardName(std::string_view name);
    bool checkCardsPartner(const Json& partner, const model::CardVo& card) const;
    // True when every element of need, as an integer, occurs in have.
    static bool returnHasEquip(const std::vector<int32_t>& have, const Json& need);

    // The two numberings of the rarity letters: order 2 (the default, "A" 1 ... "D" 4) for the
    // sorts, order 1 ("A" 4 ... "D" 1) for the fragment rules and the "cards" file.
    static int32_t getRarityCode(std::string_view rarity, int32_t order = 2);
    static std::string getRarityByCode(int32_t code, int32_t order = 2);
    // The same, named by their use.
    static int32_t sortRarityCode(std::string_view rarity) { return getRarityCode(rarity, 2); }
    static int32_t configRarityCode(std::string_view rarity) { return getRarityCode(rarity, 1); }
    static std::string configRarityLetter(int32_t code) { return getRarityByCode(code, 1); }

private:
    CardManager() = default;
    Json* findCard(std::string_view key, int32_t value);
    const Json* findCard(std::string_view key, int32_t value) const;
    Json* findShadow(int32_t cardId);
    // checkShadowStatus with the owned card of the template (null when there is none).
    CardRef shadowStatus(const CardRef& card, int32_t amount, CardRef owned) const;

    Json _allCard;
};

}  // namespace game::managers
