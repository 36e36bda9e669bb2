#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/cardInfo/CardEquipment.h"
#include "game/gameScene/cardInfo/CardInfoFixture.h"

namespace game_test {
namespace {

using game::gameScene::cardInfo::CardEquipment;
using game::model::CardVo;
using game::ui::windows::equipmentInfo::EquipmentInfoWindow;
using game::ui::windows::skillInfo::SkillInfoWindow;
using Strings = std::vector<std::string>;

class CardEquipmentTest : public CardInfoFixture {
protected:
    void SetUp() override {
        CardInfoFixture::SetUp();
        player(10, {11, 12, 13});
        for (int kind : {Row::SKILL, Row::EQUIPMENT}) {
            auto row = platform::make<Row>(kind);
            row->setX(kind == Row::SKILL ? 20 : 520);
            row->setY(308);
            row->onOpenClick = platform::Function(
                [this](bool isOpen) { opens.push_back(isOpen ? "open" : "hide"); });
            root()->addChild(row.get());
            rows.push_back(row);
        }
    }
    void TearDown() override {
        rows.clear();
        CardInfoFixture::TearDown();
    }
    static platform::Ref<CardVo> card(int32_t cid) {
        return game::managers::CardManager::gi().getAUserCardVo(cid);
    }
    // What is up: an info window with its two captions, or the scene switched to.
    static std::string shown() {
        if (auto* w = SkillInfoWindow::current(); w && w->parent())
            return "skill window " + w->leftBtn()->text() + "/" + w->rightBtn()->text();
        if (auto* w = EquipmentInfoWindow::current(); w && w->parent())
            return "equipment window " + w->leftBtn()->text() + "/" + w->rightBtn()->text();
        return currentSlot();
    }
    // The arguments the scene of a slot was handed, by hand-over name.
    static std::vector<platform::Value> handed(std::string_view slot, const std::string& name) {
        auto* scene = placeholder(slot);
        if (!scene) return {};
        for (size_t i = scene->calls.size(), k = scene->handedArgs.size(); i-- > 0;) {
            if (scene->calls[i] == "initialize" || scene->calls[i] == "switchIn" ||
                scene->calls[i] == "switchOut" || scene->calls[i] == "disposeScene")
                continue;
            --k;
            if (scene->calls[i] == name) return scene->handedArgs[k];
        }
        return {};
    }
    std::vector<platform::Ref<Row>> rows;
    Strings opens;
};

TEST_F(CardEquipmentTest, RowsShowTheCardsSlotsAndListTheirTemplates) {
    auto& skills = *rows[0];
    auto& equips = *rows[1];
    EXPECT_EQ(skills.props(1)->y(), 150);
    EXPECT_EQ(skills.props(2)->y(), 300);
    skills.setEquipments(card(110));
    equips.setEquipments(card(110));
    EXPECT_EQ(Row::SKILLS, (std::vector<int32_t>{511}));
    EXPECT_TRUE(Row::EQUIPS.empty());
    EXPECT_FALSE(skills.props(1)->hasEquip);
    EXPECT_EQ(skills.props(1)->nameItem()->textTf()->text(), "");
    EXPECT_EQ(equips.props(0)->nameItem()->textTf()->text(), "Weapon");
    skills.setEquipments(card(120));
    equips.setEquipments(card(120));
    EXPECT_EQ(Row::SKILLS, (std::vector<int32_t>{512, 501}));
    EXPECT_EQ(Row::EQUIPS, (std::vector<int32_t>{601, 602, 603}));
    // The own skill shows the card's level, not the template's.
    EXPECT_EQ(skills.props(0)->lvTxt()->text().find("4") != std::string::npos, true);
    // The level badge and its text stand at the frame's top right, clear of the picture's seal
    // (its top left, under half the picture's width), and end at most 10 past the frame.
    for (auto* cell : {skills.props(0), equips.props(0)}) {
        EXPECT_GE(cell->lvBg()->x(), cell->equipmentIcon->x() + 104 / 2);
        EXPECT_LE(cell->lvBg()->x() + cell->lvBg()->width(), 104 + 10);
        EXPECT_EQ(cell->lvTxt()->x(), cell->lvBg()->x());
    }
    EXPECT_EQ(skills.props(1)->nameItem()->textTf()->text(), "Fire");
    // No card: empty cells of the same kinds, nothing to fill.
    equips.hasWear = true;
    equips.setDefaultInfo();
    EXPECT_FALSE(equips.hasWear);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(equips.props(i)->hasEquip);
    EXPECT_EQ(equips.props(2)->type, 6);
    // The exchange scenes' row kind switch refills the cells.
    equips.changeCardEquip(card(120), Row::SKILL);
    EXPECT_EQ(equips.type(), Row::SKILL);
    EXPECT_EQ(equips.props(1)->type, 2);
    EXPECT_EQ(Row::SKILLS, (std::vector<int32_t>{512, 501}));
}

TEST_F(CardEquipmentTest, ATapOpensTheCellsWindowOrItsChoiceOrNothing) {
    struct Case {
        int row;
        int32_t cid;  // 0: no card shown
        bool hasWear;
        int cell;
        std::string shown;
        Strings opens;
    };
    const std::vector<Case> cases{
        {0, 110, true, 0, "skill window Ponder/Cancel", {"hide"}},
        {0, 120, true, 1, "skill window Swap/Ponder", {"hide"}},
        {0, 110, true, 1, "skillExchange", {}},
        {0, 110, false, 2, "", {}},
        {0, 0, true, 0, "", {}},
        {1, 120, true, 2, "equipment window Change/Upgrade", {"hide"}},
        {1, 110, false, 0, "", {}},
        {1, 110, true, 1, "equipExchange", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.cid) + " " +
                     std::to_string(c.cell));
        restart();
        opens.clear();
        auto& row = *rows[c.row];
        if (c.cid)
            row.setEquipments(card(c.cid));
        else
            row.setDefaultInfo();
        row.hasWear = c.hasWear;
        loop().runFrames(1);
        tap(row.props(c.cell));
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(opens, c.opens);
    }
    // The empty armor asks for a piece of its kind, with nothing to replace.
    EXPECT_EQ(EquipmentInfoWindow::EQUIP_TYPE, 2);
    EXPECT_TRUE(EquipmentInfoWindow::SELECT_PROPSVO.isNull());
    EXPECT_EQ(handed("equipExchange", "equipTy"), (std::vector<platform::Value>{2}));
}

TEST_F(CardEquipmentTest, TheWindowsButtonsOpenTheirScenes) {
    auto& skills = *rows[0];
    auto& equips = *rows[1];
    for (auto* row : {&skills, &equips}) {
        row->hasWear = true;
        row->setEquipments(card(120));
    }
    loop().runFrames(1);

    // Exchanging the worn adorn: its kind, and the adorn as the piece to replace.
    tap(equips.props(2));
    tap(EquipmentInfoWindow::current()->leftBtn());
    EXPECT_EQ(currentSlot(), "equipExchange");
    EXPECT_EQ(handed("equipExchange", "equipTy"), (std::vector<platform::Value>{3}));
    EXPECT_EQ(EquipmentInfoWindow::EQUIP_TYPE, 3);
    auto* adorn = EquipmentInfoWindow::SELECT_PROPSVO.as<game::model::EquipmentVo>();
    ASSERT_NE(adorn, nullptr);
    EXPECT_EQ(adorn->id, 303);
    EXPECT_EQ(opens, (Strings{"hide", "open", "open"}));

    // Strengthening the weapon.
    tap(equips.props(0));
    tap(EquipmentInfoWindow::current()->rightBtn());
    EXPECT_EQ(currentSlot(), "equipStrength");
    auto* weapon = handed("equipStrength", "equipVO").at(0).as<game::model::EquipmentVo>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->id, 301);

    // Exchanging the first slot's skill keeps it as the one to replace.
    tap(skills.props(1));
    tap(SkillInfoWindow::current()->leftBtn());
    EXPECT_EQ(currentSlot(), "skillExchange");
    EXPECT_EQ(SkillInfoWindow::SKILL_TYPE, 1);
    ASSERT_NE(SkillInfoWindow::SELECT_PROPSVO.as<game::model::SkillVo>(), nullptr);
    EXPECT_EQ(SkillInfoWindow::SELECT_PROPSVO.as<game::model::SkillVo>()->id, 201);

    // Strengthening a slot skill passes the flag false; the own skill passes the card's level
    // and value and the flag true.
    struct Ponder {
        int cell;
        int32_t level;
        bool talent;
    };
    for (const Ponder& p : {Ponder{1, 2, false}, Ponder{0, 4, true}}) {
        SCOPED_TRACE(p.cell);
        tap(skills.props(p.cell));
        auto* window = SkillInfoWindow::current();
        tap(p.cell == 0 ? window->leftBtn() : window->rightBtn());
        EXPECT_EQ(currentSlot(), "skillUpgrade");
        auto* skill = handed("skillUpgrade", "skillVO").at(0).as<game::model::SkillVo>();
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->level, p.level);
        EXPECT_EQ(handed("skillUpgrade", "cardId"), (std::vector<platform::Value>{120}));
        EXPECT_EQ(handed("skillUpgrade", "hasTalentSkill"),
                  (std::vector<platform::Value>{p.talent}));
        if (p.talent) {
            EXPECT_EQ(skill->property, 7);
            EXPECT_EQ(skill->money, 40);
        }
    }

    // The own skill's cancel only closes its window and brings the owner's list back.
    opens.clear();
    tap(skills.props(0));
    tap(SkillInfoWindow::current()->rightBtn());
    EXPECT_EQ(SkillInfoWindow::current(), nullptr);
    EXPECT_EQ(opens.front(), "hide");
    EXPECT_EQ(opens.back(), "open");
    EXPECT_EQ(currentSlot(), "skillUpgrade");
}

TEST_F(CardEquipmentTest, TutorialTapsTheWeaponThenStrengthensIt) {
    auto& equips = *rows[1];
    // Before any tap and on cells never filled nothing happens.
    equips.noviceCard(2);
    equips.noviceCard(1);
    EXPECT_EQ(shown(), "");
    equips.hasWear = true;
    equips.setEquipments(card(120));
    equips.noviceCard(1);
    EXPECT_EQ(shown(), "equipment window Change/Upgrade");
    equips.noviceCard(2);
    EXPECT_EQ(currentSlot(), "equipStrength");
    EXPECT_EQ(EquipmentInfoWindow::current(), nullptr);
}

}  // namespace
}  // namespace game_test
