/*
 * Checks the icon that shows one equipment, skill or card at a time on a shared frame and rarity
 * banner. Setting a record changes the frame at once, while the picture waits for loadItemIcon
 * (equipment and skills) or loadIcon (cards), and then for the held loader to be completed by the
 * test. The picture widgets are kept when another kind of record replaces them, so many checks
 * compare raw pointers and parents rather than looks. The later tests cover the marks, icons built
 * without a banner, and the tap events.
 */
#include <gtest/gtest.h>

#include "game/items/EquipmentItemIcon.h"
#include "game/items/ItemsFixture.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"

namespace game_test {
namespace {

using game::items::EquipmentItemIcon;
using game::model::CardVo;
using game::model::EquipmentVo;
using game::model::SkillVo;
using platform::make;
using platform::Ref;

// Builds a record from an empty JSON object and fills in what the icon reads. The id and the type
// id differ on purpose: the picture is named by the type id, so gear(1, 30, ...) loads
// "equipment_30".
Ref<EquipmentVo> gear(int32_t id, int32_t typeId, const char* rarity, const char* name = "Blade") {
    auto vo = make<EquipmentVo>(platform::Json::object());
    vo->id = id;
    vo->eqTypeId = typeId;
    vo->rarity = rarity;
    vo->name = name;
    return vo;
}

// Gives id and skillId the same number, so one argument serves both the picture name ("skill_7")
// and the later check of the record's id.
Ref<SkillVo> skill(int32_t id, const char* rarity) {
    auto vo = make<SkillVo>(platform::Json::object());
    vo->id = id;
    vo->skillId = id;
    vo->rarity = rarity;
    vo->name = "Storm";
    return vo;
}

// Sets nothing but the template id. The rarity has to come from the fixture's "cards" table, where
// 11 is B and 12 is A.
Ref<CardVo> iconCard(int32_t cardId) {
    auto vo = make<CardVo>(platform::Json::object());
    vo->cardId = cardId;
    return vo;
}

class EquipmentItemIconTest : public ItemsFixture {
protected:
    // The info windows made (and not closed) since the test began.
    static int windowsOpen() {
        // Each comparison adds 0 or 1, so the result is the number of window kinds that have a
        // current window, from 0 to 3.
        return (game::ui::windows::equipmentInfo::EquipmentInfoWindow::current() != nullptr) +
               (game::ui::windows::skillInfo::SkillInfoWindow::current() != nullptr) +
               (game::ui::windows::cardInfo::CardInfoWindow::current() != nullptr);
    }
};

TEST_F(EquipmentItemIconTest, EquipmentThenSkillThenCardReusingEachPicture) {
    auto icon = make<EquipmentItemIcon>();
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeD").get());
    EXPECT_EQ(icon->cardType(), 0);

    icon->setVo(gear(1, 30, "A").get());
    // Kept as a raw pointer to prove further down that the same widget returns for the next
    // equipment. It stays valid only because the icon holds on to the widget after taking it off.
    auto* equip = icon->equipIcon.get();
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(icon->cardType(), 1);
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeA").get());
    EXPECT_EQ(icon->rarity()->texture(), texture("u_scbannerA").get());
    EXPECT_EQ(icon->rarity()->x(), 66);
    EXPECT_EQ(icon->itemName(), "Blade");
    EXPECT_TRUE(loaders.empty()) << "nothing loads before loadItemIcon";
    icon->loadItemIcon();
    // A held loader logs name:cache:kind, so this reads as picture equipment_30, cache on, kind 2.
    EXPECT_EQ(lastLoader()->loads, std::vector<std::string>{"equipment_30:1:2"});

    icon->setVo(skill(7, "C").get());
    EXPECT_EQ(equip->parent(), nullptr) << "only the skill's picture";
    ASSERT_NE(icon->skillIcon(), nullptr);
    EXPECT_EQ(icon->skillIcon()->parent(), icon.get());
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeC").get());
    icon->loadItemIcon();
    // The whole log is compared. It has no equipment_30 entry, so the skill's picture has a loader
    // of its own.
    EXPECT_EQ(lastLoader()->loads, std::vector<std::string>{"skill_7:1:3"});

    icon->setCardVO(iconCard(11));
    EXPECT_EQ(icon->cardType(), 2);
    EXPECT_EQ(icon->skillIcon()->parent(), nullptr);
    ASSERT_NE(icon->head(), nullptr);
    // The head is centred in the 104 wide frame: 7 on the left, a picture of 90, and 7 left over
    // on the right.
    EXPECT_EQ(icon->head()->x(), 7);
    // Card 11 is rarity B in the table, so the frame changes to B. The banner still shows the C of
    // the skill before it, because setCardVO does not touch it.
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeB").get());
    EXPECT_EQ(icon->rarity()->texture(), texture("u_scbannerC").get()) << "the banner is left";
    icon->loadIcon(true);
    EXPECT_EQ(lastLoader()->loads, std::vector<std::string>{"cardHead_11:1:6"});
    lastLoader()->complete();
    EXPECT_EQ(icon->head()->icon->width(), 90);

    icon->setVo(gear(2, 31, "B").get());
    EXPECT_EQ(icon->equipIcon.get(), equip) << "the same picture the next time";
    EXPECT_EQ(icon->head()->parent(), nullptr);
    icon->setVo(skill(8, "D").get());
    EXPECT_EQ(icon->skillIcon()->svo->id, 8);
}

TEST_F(EquipmentItemIconTest, OnePictureRetexturedAndOneCallPerArrival) {
    // Declared before the icon because the callback holds a reference to it, so the counter must
    // outlive the icon.
    int over = 0;
    auto icon = make<EquipmentItemIcon>();
    icon->loadOver = counter(over);
    icon->setVo(gear(1, 30, "A").get());
    icon->loadItemIcon();
    lastLoader()->complete();
    ASSERT_NE(icon->equipIcon->icon, nullptr);
    auto* image = icon->equipIcon->icon.get();
    EXPECT_EQ(image->width(), 100);
    EXPECT_EQ(image->x(), 5);

    // A new record without loadItemIcon: frame and banner follow, the picture does not.
    icon->setVo(gear(2, 31, "C").get());
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeC").get());
    EXPECT_EQ(icon->rarity()->texture(), texture("u_scbannerC").get());
    EXPECT_EQ(image->texture(), texture("equipment_30").get());
    icon->loadItemIcon();
    lastLoader()->complete();
    // One call for each of the two completed loads. The setVo between them added none.
    EXPECT_EQ(over, 2);
    // The second picture goes into the image made for the first, so a pointer to the image stays
    // good across records.
    EXPECT_EQ(icon->equipIcon->icon.get(), image);
    EXPECT_EQ(image->texture(), texture("equipment_31").get());

    // A record of another kind, or none, leaves the icon empty; loadIcon without a card does
    // nothing.
    icon->setVo(nullptr);
    EXPECT_EQ(icon->vo(), nullptr);
    EXPECT_EQ(icon->equipIcon->parent(), nullptr);
    icon->loadIcon(true);
    EXPECT_EQ(over, 2);
}

TEST_F(EquipmentItemIconTest, TheMarksAndWhatEachSetterRemoves) {
    auto icon = make<EquipmentItemIcon>();
    icon->beEqupment();
    // The second call must be harmless: the mark still has to be the top child afterwards.
    icon->beEqupment();
    auto* equipped = icon->alEqImg();
    ASSERT_NE(equipped, nullptr);
    EXPECT_EQ(equipped->x(), -20);
    // Children are drawn in index order, so the last index is the one on top. The line-up mark
    // added next takes that place over.
    EXPECT_EQ(icon->getChildIndex(equipped), icon->numChildren() - 1);
    icon->onLineUp();
    auto* lineUp = icon->allpImg();
    EXPECT_EQ(icon->getChildIndex(lineUp), icon->numChildren() - 1);

    struct Case {
        const char* setter;
        std::function<void(EquipmentItemIcon&)> apply;
        bool equippedStays, lineUpStays;
    };
    // Both marks are put back before each setter, so no case depends on what the one before
    // removed. The pointers taken above are checked throughout, which also requires the marks to
    // be reused: after the "vo" case removes the equipped mark, a newly made one would leave the
    // old pointer without a parent and fail the "cardVO" case.
    for (const Case& c : std::initializer_list<Case>{
             {"vo", [](EquipmentItemIcon& i) { i.setVo(gear(1, 30, "A").get()); }, false, false},
             {"cardVO", [](EquipmentItemIcon& i) { i.setCardVO(iconCard(11)); }, true, false},
             {"setDefault", [](EquipmentItemIcon& i) { i.setDefault(); }, true, false}}) {
        SCOPED_TRACE(c.setter);
        icon->beEqupment();
        icon->onLineUp();
        c.apply(*icon);
        EXPECT_EQ(equipped->parent() != nullptr, c.equippedStays);
        EXPECT_EQ(lineUp->parent() != nullptr, c.lineUpStays);
    }

    // The add mark: setDefault shows it, vo hides it, cardVO leaves it.
    icon->setDefault();
    ASSERT_NE(icon->addBtn(), nullptr);
    EXPECT_TRUE(icon->addBtn()->visible());
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeD").get());
    icon->setCardVO(iconCard(12));
    EXPECT_TRUE(icon->addBtn()->visible());
    // The rarity B given here is the frame that setDefault(false) must keep below. It differs from
    // both the default D and the A of card 12.
    icon->setVo(skill(3, "B").get());
    EXPECT_FALSE(icon->addBtn()->visible());

    // setDefault(false) keeps the last frame.
    icon->setDefault(false);
    EXPECT_TRUE(icon->addBtn()->visible());
    EXPECT_EQ(icon->pan()->texture(), texture("u_StoneframeB").get());

    // The name follows the record at each call.
    icon->addName();
    EXPECT_EQ(icon->nameTf()->text(), "Storm");
    icon->setVo(gear(4, 30, "A", "Shield").get());
    icon->addName();
    EXPECT_EQ(icon->nameTf()->text(), "Shield");
    EXPECT_EQ(icon->nameTf()->y(), 100);
}

TEST_F(EquipmentItemIconTest, WithoutRarityNoBannerEver) {
    auto icon = make<EquipmentItemIcon>(false);
    icon->setVo(gear(1, 30, "A").get());
    icon->setVo(skill(2, "B").get());
    EXPECT_EQ(icon->rarity(), nullptr);
    // Must cope with an icon that has no banner. Despite its name it leaves the frame visible,
    // here and for the icon with a banner below.
    icon->hidePanAndRarityIcon();
    EXPECT_TRUE(icon->pan()->visible());
    auto banner = make<EquipmentItemIcon>();
    banner->setVo(gear(1, 30, "X").get());
    // X is none of A to D, so the banner falls back to D.
    EXPECT_EQ(banner->rarity()->texture(), texture("u_scbannerD").get()) << "the safe form";
    banner->hidePanAndRarityIcon();
    EXPECT_FALSE(banner->rarity()->visible());
    EXPECT_TRUE(banner->pan()->visible());
}

TEST_F(EquipmentItemIconTest, TapsReportTheRecordAndWithDetailsTheWindow) {
    // The second argument turns taps on and the third adds the details window. The icon built with
    // the defaults further down reports no taps.
    auto plain = make<EquipmentItemIcon>(true, true);
    show(plain);
    record(plain.get(), EquipmentItemIcon::CLICK_PROPS_PAN);
    auto blade = gear(5, 30, "A");
    plain->setVo(blade.get());
    tapOn(plain->pan());
    ASSERT_EQ(events.size(), 1u);
    // The event carries the record object itself, not a description of it, so the pointers are
    // equal.
    EXPECT_EQ(events[0].asObject(), blade.get());
    EXPECT_EQ(windowsOpen(), 0) << "an icon without details opens no window";

    auto detailed = make<EquipmentItemIcon>(true, true, true);
    // Each icon gets its own place on the stage, clear of the 104 wide frame of the others, so a
    // tap reaches only the one meant.
    show(detailed, 300, 100);
    record(detailed.get(), EquipmentItemIcon::CLICK_PROPS_PAN);
    tapOn(detailed->pan());
    EXPECT_EQ(windowsOpen(), 0) << "an icon that holds nothing opens nothing";
    // The tap is still reported although the icon is empty; only the window is held back.
    EXPECT_EQ(events.size(), 2u);

    auto deaf = make<EquipmentItemIcon>();
    show(deaf, 100, 400);
    record(deaf.get(), EquipmentItemIcon::CLICK_PROPS_PAN);
    tapOn(deaf->pan());
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace game_test
