/*
 * Checks that EquipmentVo copies the keys it knows from a JSON record, converting loosely typed
 * values, and that a null record leaves the defaults.
 */
#include "game/model/EquipmentVo.h"

#include <gtest/gtest.h>

namespace {

using game::model::EquipmentVo;
using Json = platform::Json;

TEST(EquipmentVoTest, CopiesNamedKeysAndIgnoresTheRest) {
    const Json source = Json::parse(R"({"id": "77", "eqTypeId": 1001, "cId": 3, "name": "Blade",
        "rarity": "B", "rarity_n": 2, "type": 1, "belonging": 501, "property": {"atk": 12},
        "salePrice": 9.8, "extra": [1, 2], "money": null})");
    // The id text becomes the number 77, the number in rarity_n becomes text, salePrice 9.8 is cut
    // to 9 and a null money gives 0.
    EquipmentVo piece(source);
    EXPECT_EQ(piece.id, 77);
    EXPECT_EQ(piece.eqTypeId, 1001);
    EXPECT_EQ(piece.cId, 3);
    EXPECT_EQ(piece.name, "Blade");
    EXPECT_EQ(piece.rarity, "B");
    EXPECT_EQ(piece.rarity_n, "2");
    EXPECT_EQ(piece.type, EquipmentVo::WEAPON);
    EXPECT_EQ(piece.belonging, 501);
    EXPECT_EQ(piece.property, Json::parse(R"({"atk": 12})"));
    EXPECT_EQ(piece.salePrice, 9);
    EXPECT_EQ(piece.money, 0);
    EXPECT_FALSE(piece.description.has_value());
    EXPECT_EQ(piece.obj, source);
}

TEST(EquipmentVoTest, NullSourceGivesDefaults) {
    EquipmentVo piece{Json(nullptr)};
    EXPECT_EQ(piece.id, 0);
    // obj keeps the source as it came, so null stays null here.
    EXPECT_TRUE(piece.obj.is_null());
    EXPECT_TRUE(piece.property.is_null());
    EXPECT_FALSE(piece.rarity.has_value());
}

}  // namespace
