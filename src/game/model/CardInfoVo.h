#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Object.h"
#include "platform/Value.h"

namespace game::model {

// The static description of one card template: one row of the "cards" table. A template that
// has no row gives a record of zeros and null texts.
class CardInfoVo : public platform::Object {
public:
    static constexpr int32_t HY = 1;
    static constexpr int32_t HZ = 2;

    explicit CardInfoVo(int32_t cardId);
    PLATFORM_CLASS_NAME("model::CardInfoVo")

    // The "cards" row of a template, or nullptr when the table has none.
    static const platform::Json* row(int32_t cardId);

    int32_t cardId = 0;
    std::optional<std::string> name;
    std::optional<std::string> comment;
    std::optional<std::string> rarity;
    int32_t cardType = 0;
    int32_t camp = 0;
    int32_t battleExp = 0;
    int32_t price = 0;
    int32_t hasBossImage = 0;
    int32_t baseHp = 0;
    int32_t baseAtk = 0;
    int32_t baseDef = 0;
    int32_t baseWis = 0;
    int32_t baseAgi = 0;
    int32_t maxHp = 0;
    int32_t maxAtk = 0;
    int32_t maxDef = 0;
    int32_t maxWis = 0;
    int32_t maxAgi = 0;
    int32_t maxLevel = 0;
    int32_t growthType = 0;
    int32_t skillId1 = 0;
    int32_t skillId2 = 0;
    int32_t breach = 0;
    int32_t maxEvolution = 0;
    int32_t canTrade = 0;
    int32_t materialExp = 0;
    int32_t nosale = 0;
};

}  // namespace game::model
