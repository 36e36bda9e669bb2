/*
 * Presses the buttons' handlers on a card head and an item icon and checks which scene the
 * controller then shows. Each case names the expected slot and, where a record is handed over,
 * checks that the scene received the very card the icon holds. The cases run in order on one
 * controller and share both widgets.
 */
#include <gtest/gtest.h>

#include "game/gameScene/SceneFixture.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/model/CardVo.h"
#include "game/model/EquipmentVo.h"
#include "game/model/SkillVo.h"

namespace game_test {
namespace {

using platform::make;

// Where the info windows' buttons lead: the scene controller's screens for the icon's record.
class ItemScenesTest : public SceneFixture {};

TEST_F(ItemScenesTest, TheWindowButtonsOpenTheScenesOfTheRecord) {
    auto card = make<game::model::CardVo>(platform::Json::object());
    card->cardId = 11;
    auto head = make<game::items::CardHeadIcon>(true);
    head->setVo(card);
    struct Case {
        const char* slot;
        std::function<void()> press;
        const char* handed;  // the hand-over that carries the record
    };
    auto icon = make<game::items::EquipmentItemIcon>(false);
    auto gear = make<game::model::EquipmentVo>(platform::Json::object());
    auto skill = make<game::model::SkillVo>(platform::Json::object());
    skill->belonging = 501;
    // The lambdas capture the locals by reference and run only in the loop below, while those are
    // alive. "cardTrain" appears twice because both widgets lead there.
    const Case cases[] = {
        {"cardTrain", [&] { head->onTrainClick(); }, "cardVO"},
        {"cardInheritance", [&] { head->onInherClick(); }, nullptr},
        {"equipStrength",
         [&] {
             icon->setVo(gear.get());
             icon->onUpgradeEquip();
         },
         nullptr},
        {"skillUpgrade",
         [&] {
             icon->setVo(skill.get());
             icon->onPonderSkill();
         },
         nullptr},
        {"cardTrain",
         [&] {
             icon->setCardVO(card);
             icon->onTrainClick();
         },
         "cardVO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Clears the previous case's scene; otherwise the exact comparison of the layer's content
        // could pass or fail on what was left there.
        controller()->backHome();
        c.press();
        EXPECT_EQ(onLayer(), std::vector<std::string>{c.slot});
        if (!c.handed) continue;
        auto* scene = placeholder(c.slot);
        ASSERT_NE(scene, nullptr);
        // Guards the back() below, which is undefined on an empty list.
        ASSERT_FALSE(scene->handedArgs.empty());
        EXPECT_EQ(scene->handedArgs.back().at(0).asObject(), card.get());
    }
}

}  // namespace
}  // namespace game_test
