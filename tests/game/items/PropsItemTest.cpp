/*
 * Checks the slot that can hold an item, an equipment, a skill or nothing. setData chooses the
 * widget and the frame, loadItemIcon then fetches the picture, and the completion callback runs
 * once for each such pair. Widgets of the kinds not in use are taken off but kept for reuse. The
 * last tests cover the count plate, the tap events and the small property icons.
 */
#include <gtest/gtest.h>

#include "game/items/ItemArt.h"
#include "game/items/ItemsFixture.h"
#include "game/items/PropertyIcon.h"
#include "game/items/PropsItem.h"
#include "game/model/EquipmentVo.h"
#include "game/model/ItemVo.h"
#include "game/model/SkillVo.h"

namespace game_test {
namespace {

using game::items::PropertyIcon;
using game::items::PropsItem;
using platform::make;
using platform::Ref;

// The two ids matter separately: the picture is named by itemId, and by id only when itemId is 0.
Ref<game::model::ItemVo> item(int32_t id, int32_t itemId) {
    auto vo = make<game::model::ItemVo>();
    vo->id = id;
    vo->itemId = itemId;
    return vo;
}

Ref<game::model::EquipmentVo> slotGear(int32_t typeId, const char* rarity) {
    auto vo = make<game::model::EquipmentVo>(platform::Json::object());
    vo->eqTypeId = typeId;
    vo->rarity = rarity;
    return vo;
}

class PropsItemTest : public ItemsFixture {};

TEST_F(PropsItemTest, AnEmptySlotAndTheItemNumber) {
    auto slot = make<PropsItem>();
    slot->setData(nullptr);
    EXPECT_EQ(slot->pan()->texture(), texture("u_StoneframeD").get());
    EXPECT_TRUE(slot->addImg()->visible());
    EXPECT_EQ(slot->itemIcon(), nullptr);
    // The plate exists from the start and is only hidden, unlike a widget that is made on first
    // need.
    EXPECT_FALSE(slot->numBg()->visible());

    // itemId 0: the picture is named by the record's id.
    slot->setData(item(6, 0));
    EXPECT_FALSE(slot->addImg()->visible());
    slot->loadItemIcon();
    EXPECT_EQ(lastLoader()->loads, std::vector<std::string>{"props_6:1:8"});
    slot->setData(nullptr);
    EXPECT_EQ(slot->propsIcon()->parent(), nullptr) << "taken off, kept";
    EXPECT_TRUE(slot->addImg()->visible());
}

TEST_F(PropsItemTest, TwoItemsOnOnePictureOneCallPerSetAndLoad) {
    // Two different sizes, neither of them the frame's, so the 104 checked below can only come
    // from scaling. The second picture must be fitted anew rather than keep the scale of the
    // first.
    sizes["props_21"] = {64, 64};
    sizes["props_22"] = {80, 80};
    auto slot = make<PropsItem>();
    int over = 0;
    slot->loadOverFun = counter(over);
    slot->setData(item(1, 21));
    slot->loadItemIcon();
    lastLoader()->complete();
    auto* props = slot->propsIcon();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(props->width(), 104);
    EXPECT_EQ(props->height(), 104);

    slot->setData(item(2, 22));
    EXPECT_EQ(slot->propsIcon(), props);
    slot->loadItemIcon();
    lastLoader()->complete();
    EXPECT_EQ(over, 2);
    EXPECT_EQ(props->icon->texture(), texture("props_22").get());
    EXPECT_EQ(props->width(), 104);
    // A cached picture completes inside loadItemIcon.
    cache("props_22");
    // Setting the record again allows one more call, even though it is the same item. The second
    // loadItemIcon below has no setData before it and so stays silent.
    slot->setData(item(2, 22));
    slot->loadItemIcon();
    EXPECT_EQ(over, 3);
    slot->loadItemIcon();
    EXPECT_EQ(over, 3) << "one call per set and load";
}

TEST_F(PropsItemTest, AnItemAfterEquipmentShowsTheItemsOwnWidget) {
    auto slot = make<PropsItem>();
    slot->setData(slotGear(40, "B"));
    EXPECT_EQ(slot->pan()->texture(), texture("u_StoneframeB").get());
    ASSERT_NE(slot->equipment(), nullptr);
    EXPECT_EQ(slot->itemIcon(), slot->equipment());
    slot->setData(item(3, 3));
    EXPECT_EQ(slot->itemIcon(), slot->propsIcon());
    EXPECT_EQ(slot->equipment()->parent(), nullptr);
    // One child proves that the equipment widget was removed rather than covered by the item.
    EXPECT_EQ(slot->iconSprite()->numChildren(), 1);
    EXPECT_EQ(slot->pan()->texture(), texture("u_StoneframeB").get()) << "items keep the frame";
    auto skillVo = make<game::model::SkillVo>(platform::Json::object());
    skillVo->skillId = 5;
    skillVo->rarity = "A";
    slot->setData(skillVo);
    slot->loadItemIcon();
    EXPECT_EQ(lastLoader()->loads, std::vector<std::string>{"skill_5:1:3"});
    EXPECT_EQ(slot->pan()->texture(), texture("u_StoneframeA").get());
    slot->setData(slotGear(41, "C"));
    EXPECT_EQ(slot->equipment()->evo->eqTypeId, 41) << "the equipment widget is reused";

    // An unexpected record shows the empty look.
    slot->setData(make<game::model::CardVo>(platform::Json::object()));
    EXPECT_EQ(slot->itemIcon(), nullptr);
    EXPECT_TRUE(slot->addImg()->visible());
    EXPECT_EQ(slot->pan()->texture(), texture("u_StoneframeD").get());
    slot->dispose();
}

TEST_F(PropsItemTest, CountsAndTaps) {
    // The argument turns taps on; the slot made without it at the end reports none.
    auto slot = make<PropsItem>(true);
    slot->addItemNum(12);
    EXPECT_TRUE(slot->numBg()->visible());
    EXPECT_EQ(slot->numTf()->text(), "12");
    // The count stands on its plate, which widens to the left for five digits.
    EXPECT_EQ(slot->numTf()->x(), slot->numBg()->x());
    EXPECT_EQ(slot->numTf()->width(), slot->numBg()->width());
    const double plateWidth = slot->numBg()->width();
    slot->addItemNum(99999);
    EXPECT_GT(slot->numBg()->width(), plateWidth);
    // The plate grows only to the left, so its right edge stays at the fixed place whatever the
    // number of digits.
    EXPECT_EQ(slot->numBg()->x() + slot->numBg()->width(), game::items::ItemArt::COUNT_PLATE_RIGHT);
    EXPECT_LE(slot->numTf()->textBounds().width, slot->numBg()->width());
    // Zero hides the plate and the text together, so no empty plate is left on the slot.
    slot->addItemNum(0);
    EXPECT_FALSE(slot->numBg()->visible());
    EXPECT_FALSE(slot->numTf()->visible());

    show(slot);
    record(slot.get(), PropsItem::CLICK_ITEM);
    tapOn(slot->pan());
    ASSERT_EQ(events.size(), 1u);
    // An empty slot still reports its tap, with a null record, so a listener has to allow for
    // null.
    EXPECT_TRUE(events[0].isNull());
    auto vo = item(1, 9);
    slot->setData(vo);
    tapOn(slot->pan());
    EXPECT_EQ(events.back().asObject(), vo.get());

    auto deaf = make<PropsItem>();
    show(deaf, 300, 300);
    record(deaf.get(), PropsItem::CLICK_ITEM);
    tapOn(deaf->pan());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(PropsItemTest, PropertyIcons) {
    auto icon = make<PropertyIcon>();
    // A new icon starts with property 1, which the fixture's texture table gives as "icon_xue".
    // The add mark uses the same name with "add" at the end.
    EXPECT_EQ(icon->iconImg()->texture(), texture("icon_xue").get());
    EXPECT_EQ(icon->addImg()->texture(), texture("icon_xueadd").get());
    EXPECT_EQ(icon->addImg()->x(), 32);
    EXPECT_EQ(icon->addImg()->y(), -5);
    icon->setPropertyIcon(PropertyIcon::WILL);
    EXPECT_EQ(icon->iconImg()->texture(), texture("icon_yi").get());
    EXPECT_EQ(icon->addImg()->texture(), texture("icon_yiadd").get());
    // 5 lies outside 1 to 4, so the icon keeps its last picture. Had it asked the fixture for 5,
    // it would show "u_pqiang" instead.
    icon->setPropertyIcon(5);
    EXPECT_EQ(icon->iconImg()->texture(), texture("icon_yi").get());
    // Each pair is an equipment kind and the property it maps to. Kinds without a property, such
    // as 0 and 9, give 0.
    const std::pair<int32_t, int32_t> kinds[] = {{1, 4}, {2, 3}, {3, 1}, {0, 0}, {9, 0}};
    for (auto [kind, property] : kinds) EXPECT_EQ(PropertyIcon::getEquipType(kind), property);
    // The two steps chained: kind 2 maps to property 3, and entry 3 of the fixture's table is
    // "icon_fang".
    icon->setPropertyIcon(PropertyIcon::getEquipType(2));
    EXPECT_EQ(icon->iconImg()->texture(), texture("icon_fang").get());
}

}  // namespace
}  // namespace game_test
