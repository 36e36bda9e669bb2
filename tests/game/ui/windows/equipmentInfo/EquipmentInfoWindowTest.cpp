/*
 * Tests the equipment and skill windows, which show one record with up to two buttons, and the
 * icons whose taps open them or the card window. Records are built from Json by the fixture,
 * handed to makeAWindow with button keys and callbacks, and shown by addPopUp. Both windows leave
 * their record in one shared SELECT_PROPSVO, so whichever was filled last decides what the slot
 * saves in the last test read. IconDetailTest adds a scene controller with recording scenes, which
 * lets a button press be followed from the window to the screen it leads to.
 */
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/SceneFixture.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/managers/StandIns.h"
#include "game/model/CardVo.h"
#include "game/model/EquipmentVo.h"
#include "game/model/SkillVo.h"
#include "game/ui/windows/InfoWindowFixture.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"
#include "game/ui/windows/placeTwoButtons.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"

namespace game_test {
namespace {

using game::ui::windows::equipmentInfo::EquipmentInfoWindow;
using game::ui::windows::skillInfo::SkillInfoWindow;
using platform::Json;
using platform::Value;

class InfoWindowsTest : public InfoWindowFixture {
protected:
    void TearDown() override { InfoWindowFixture::TearDown(); }
    // The type picks the kind icon. The two prices differ, 250 and 125, so the price line shows
    // which of them was read.
    static Value equipment(int32_t type, int32_t id = 30) {
        auto vo = platform::make<game::model::EquipmentVo>(Json{{"id", id},
                                                                {"eqTypeId", 300 + id},
                                                                {"name", "Plate"},
                                                                {"level", 7},
                                                                {"rarity", "B"},
                                                                {"money", 250},
                                                                {"salePrice", 125},
                                                                {"description", "Heavy"},
                                                                {"type", type},
                                                                {"improve", 12}});
        return Value(vo);
    }
    // The type picks the kind text, while attr picks the icon and the way property is written. The
    // id 8 and the skillId 80 differ, so a check can tell which one was used.
    static Value skill(int32_t type, int32_t attr, double property) {
        auto vo = platform::make<game::model::SkillVo>(Json{{"id", 8},
                                                            {"skillId", 80},
                                                            {"name", "Blaze"},
                                                            {"level", 3},
                                                            {"rarity", "A"},
                                                            {"money", 90},
                                                            {"description", "Burns"},
                                                            {"type", type},
                                                            {"attr", attr},
                                                            {"property", property}});
        return Value(vo);
    }
    static EquipmentInfoWindow* openEquipment(const Value& vo, platform::Function left,
                                              platform::Function right) {
        // gi() returns the window already open, if there is one, so a second call refreshes it
        // rather than opening another.
        auto* w = EquipmentInfoWindow::gi();
        w->makeAWindow(vo, 1, "equipupgrade", std::move(left), "onclose", std::move(right));
        w->addPopUp();
        return w;
    }
};

TEST_F(InfoWindowsTest, TheEquipmentWindowShowsTheRecordAndPlacesTwoButtons) {
    auto* w = openEquipment(equipment(2), note("left"), note("right"));
    EXPECT_EQ(w->titleTf()->text(), "Equipment");
    EXPECT_EQ(w->nameTf()->text(), "Plate");
    EXPECT_EQ(w->levelTf()->text(), "Lv7");
    EXPECT_EQ(w->priceTf()->text(), "125") << "the sale price line shows what a sale pays";
    EXPECT_EQ(w->discription()->text(), "Heavy");
    EXPECT_EQ(w->proTf()->text(), "12");
    // Type 2 is shown with the armour icon; type 3 below gets another one.
    EXPECT_EQ(w->iconItem()->iconImg()->texture(), picture("icon_fang").get()) << "armour";
    EXPECT_EQ(EquipmentInfoWindow::SELECT_PROPSVO, w->vo());

    // The icon group on the background at y 160, the icon offset by 2 and 5.
    EXPECT_EQ(w->contBg()->y(), 160);
    ASSERT_NE(w->equipIcon(), nullptr);
    EXPECT_EQ(w->equipIcon()->x(), w->contBg()->x() + 2);
    EXPECT_EQ(w->equipIcon()->y(), 165);
    // The level plate starts 40 above the frame's lower edge and so lies over the picture. The
    // rarity icon stands 20 above the frame's top, at 160 - 20 = 140.
    EXPECT_EQ(w->levelBg()->y(), 160 + w->contBg()->height() - 40);
    EXPECT_EQ(w->rarityIcon()->y(), 140);

    ASSERT_NE(w->leftBtn(), nullptr);
    ASSERT_NE(w->rightBtn(), nullptr);
    EXPECT_EQ(w->leftBtn()->text(), "Upgrade");
    EXPECT_EQ(w->rightBtn()->text(), "Close");
    // Symmetric from the edges (by their drawn widths), on one line 130 above the bottom.
    const double margin = w->leftBtn()->x();
    // The margin is compared with the shared helper, so this test checks that the window uses it
    // with the drawn widths, not that its figure is right.
    EXPECT_EQ(margin, game::ui::windows::twoButtonMargin(w->popUpWidth(), w->leftBtn()->width(),
                                                         w->rightBtn()->width()));
    EXPECT_EQ(w->rightBtn()->x() + w->rightBtn()->width(), w->popUpWidth() - margin);
    EXPECT_EQ(w->leftBtn()->y(), w->popUpHight() - 130);
    EXPECT_EQ(w->rightBtn()->y(), w->leftBtn()->y());
    EXPECT_FALSE(w->closeBtnb()->visible());
    // Run directly, because these callbacks only note their name. Closing is left to the callback,
    // as the check after them shows.
    w->leftBtn()->callBackFunc()();
    w->rightBtn()->callBackFunc()();
    EXPECT_EQ(calls, (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(EquipmentInfoWindow::current(), w) << "a button closes nothing itself";

    // Again for an adorn, with a caption but no callback on the left: only the right button.
    w->makeAWindow(equipment(3), 1, "changeequip", nullptr, "equipupgrade", note("upgrade"));
    EXPECT_EQ(w->iconItem()->iconImg()->texture(), picture("icon_xue").get());
    // A caption is not enough: without a callback the button is hidden. It existed from the first
    // opening, so it has to be switched off rather than left unbuilt.
    EXPECT_FALSE(w->leftBtn()->visible());
    EXPECT_TRUE(w->rightBtn()->visible());
    EXPECT_EQ(w->rightBtn()->text(), "Upgrade");
    // The margin measured with the pair is used again, so the lone button must not be centred as
    // it is in the card window.
    EXPECT_EQ(w->rightBtn()->x() + w->rightBtn()->width(), w->popUpWidth() - margin)
        << "a lone right button keeps its place";
    // Both callbacks of the first opening have already been noted and would blur the next check.
    calls.clear();
    w->rightBtn()->callBackFunc()();
    EXPECT_EQ(calls, std::vector<std::string>{"upgrade"}) << "the button calls this opening's";
}

TEST_F(InfoWindowsTest, TheSkillWindowShowsKindEffectAndAttributeOnTheSquareBackground) {
    auto* w = SkillInfoWindow::gi();
    // Attribute 2 is written as a percentage with a plus sign, so 12.8 becomes "+12.8%". Type 3
    // gives the kind "Self".
    w->makeAWindow(skill(3, 2, 12.8), 1, "ponderskill", note("ponder"), "cancel", note("cancel"));
    w->addPopUp();
    EXPECT_EQ(w->titleTf()->text(), "Skill");
    EXPECT_EQ(w->attInfo()->text(), "Self");
    EXPECT_EQ(w->attTf()->text(), "+12.8%");
    EXPECT_EQ(w->attImg()->texture(), picture("icon_gong").get());
    EXPECT_EQ(SkillInfoWindow::SELECT_PROPSVO, w->vo());
    // Read through either class it is the same record: the two windows share one static.
    EXPECT_EQ(EquipmentInfoWindow::SELECT_PROPSVO, w->vo());
    EXPECT_EQ(EquipmentInfoWindow::current(), nullptr) << "the skill window is its own";

    EXPECT_EQ(w->skillBg()->y(), w->contBg()->y()) << "the square frame where the picture's is";
    EXPECT_EQ(w->skillBg()->height(), w->skillBg()->width());
    // The skill window hides the picture's frame and puts its own square one in the same place, so
    // the positions below are measured from the square frame.
    EXPECT_FALSE(w->contBg()->visible());
    ASSERT_NE(w->skillIcon(), nullptr);
    EXPECT_EQ(w->skillIcon()->y(), w->skillBg()->y());
    EXPECT_EQ(w->rarityIcon()->y(), w->skillBg()->y() - 20);
    EXPECT_EQ(w->levelBg()->y(), w->skillBg()->y() + w->skillBg()->height() - 40);
    EXPECT_EQ(w->levelTf()->y(), w->levelBg()->y());
    // The kind line, its icon and its value below the level plate, the value after the icon.
    EXPECT_GE(w->attInfo()->y(), w->levelBg()->y() + w->levelBg()->height());
    EXPECT_EQ(w->attImg()->y(), w->attInfo()->y());
    EXPECT_EQ(w->attTf()->y(), w->attInfo()->y());
    EXPECT_GE(w->attTf()->x(), w->attImg()->x() + w->attImg()->width());

    struct Case {
        int32_t type, attr;
        double property;
        const char *kind, *value, *icon;
    };
    // Attributes 0 and 4 show the bare number, without plus or percent, and a whole value has no
    // decimals: 12 gives "12", 7.5 gives "7.5". Type 9 is unknown and gives an empty kind, while
    // its value and icon are still shown.
    for (const Case& c :
         {Case{1, 0, 12, "Single", "12", "u_pqiang"}, Case{2, 4, 7.5, "Group", "7.5", "icon_yi"},
          Case{9, 0, 3, "", "3", "u_pqiang"}}) {
        SCOPED_TRACE(c.kind);
        w->makeAWindow(skill(c.type, c.attr, c.property), 1, "changeskill", note("swap"),
                       "ponderskill", note("ponder"));
        EXPECT_EQ(w->attInfo()->text(), c.kind);
        EXPECT_EQ(w->attTf()->text(), c.value);
        EXPECT_EQ(w->attImg()->texture(), picture(c.icon).get());
    }
}

TEST_F(InfoWindowsTest, ClosingCallsBackFirstAndLeavesTheOtherWindowOpen) {
    // Both windows are open at once, so anything the skill window wrongly closes or takes over
    // shows up on this one.
    auto* equip = openEquipment(equipment(1), note("left"), note("right"));
    auto* skillWindow = SkillInfoWindow::gi();
    skillWindow->makeAWindow(skill(1, 0, 5), 1, "ponderskill", note("p"), "cancel", note("c"));
    skillWindow->addPopUp();

    // The callback runs while the window is still shown, with true.
    std::vector<std::string> order;
    // Recorded as right only if the argument is true and the window still has its parent at the
    // moment of the call.
    skillWindow->onWindowClose = platform::Function([&](bool closed) {
        order.push_back(closed && skillWindow->parent() ? "called while shown" : "late");
    });
    // Keeps the window alive past its closing, since its parent is read afterwards.
    const platform::Ref<SkillInfoWindow> keep(skillWindow);
    skillWindow->closeWindow();
    EXPECT_EQ(order, std::vector<std::string>{"called while shown"});
    EXPECT_EQ(SkillInfoWindow::current(), nullptr);
    EXPECT_EQ(skillWindow->parent(), nullptr);

    // The equipment window stays open and whole.
    EXPECT_EQ(EquipmentInfoWindow::current(), equip);
    EXPECT_EQ(equip->parent(), game::Global::windowLayer.get());
    // The name field still sits in this window's own content, so closing the other window has not
    // emptied it.
    EXPECT_EQ(equip->nameTf()->parent(), equip->contentSprite());
    EXPECT_EQ(equip->nameTf()->text(), "Plate");

    // A close callback that opens the window again gets a new one, which stays.
    EquipmentInfoWindow* reopened = nullptr;
    // The callback runs in the middle of closeWindow, before the old window has been let go. gi()
    // must already make a new one at that point, and the rest of the closing must not take it away
    // again.
    equip->onWindowClose = platform::Function(
        [&](bool) { reopened = openEquipment(equipment(2, 31), note("l"), note("r")); });
    equip->closeWindow();
    ASSERT_NE(reopened, nullptr);
    // Compared by address only, as nothing here holds the old window. It was still alive when the
    // new one was made, so the two cannot share an address.
    EXPECT_NE(reopened, equip);
    EXPECT_EQ(EquipmentInfoWindow::current(), reopened);
    EXPECT_EQ(reopened->parent(), game::Global::windowLayer.get());
    EXPECT_EQ(reopened->nameTf()->text(), "Plate");
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

using game::gameScene::SceneController;

// The icons that show details, with a scene controller whose screens are placeholders.
class IconDetailTest : public InfoWindowsTest {
protected:
    void SetUp() override {
        InfoWindowsTest::SetUp();
        // Cleared first, so that only the recording scenes registered next can be made.
        SceneController::clearFactories();
        RecordingScene::registerForAllSlots();
        game::Global::sceneLayer = platform::make<engine::display::Sprite>();
        game::gameScene::IMainFrame::setCurrent(&frame);
        home = platform::make<RecordingScene>("home");
        // The layer and the main frame are set before the controller starts. It puts home on the
        // layer, which is the state onLayer() reports until a button switches.
        SceneController::gi()->initSceneController(home.get());
    }
    void TearDown() override {
        // The factories go before the base fixture takes down the rest, so none of them remains
        // for a later test.
        SceneController::clearFactories();
        home = nullptr;
        InfoWindowsTest::TearDown();
    }
    // Slot names of the scenes on the layer, from bottom to top; other children are left out. A
    // single name therefore means that the old screen was really removed.
    static std::vector<std::string> onLayer() {
        std::vector<std::string> names;
        auto* layer = game::Global::sceneLayer.get();
        for (int i = 0; i < layer->numChildren(); ++i)
            if (auto* p = dynamic_cast<RecordingScene*>(layer->getChildAt(i)))
                names.push_back(p->slot());
        return names;
    }

    // Its address is given to IMainFrame in SetUp, so it has to be a member and not a local there.
    FrameDouble frame;
    platform::Ref<RecordingScene> home;
};

TEST_F(IconDetailTest, ATapOpensTheRecordsWindowWhoseButtonsCloseItThenSwitch) {
    auto icon = platform::make<game::items::EquipmentItemIcon>(true, true, true);
    root()->addChild(icon.get());
    auto gear = platform::make<game::model::EquipmentVo>(Json{{"id", 5}, {"name", "Blade"}});
    // The icon accepts an equipment record or a skill record, and the kind of record decides which
    // window a tap opens.
    icon->setVo(gear.get());
    tap(icon->pan());
    auto* equip = EquipmentInfoWindow::current();
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(equip->parent(), game::Global::windowLayer.get());
    // The window gets the icon's own record, not a copy of it.
    EXPECT_EQ(equip->vo().asObject(), gear.get());
    EXPECT_EQ(equip->leftBtn()->text(), "Upgrade");
    EXPECT_EQ(equip->rightBtn()->text(), "Close");
    equip->rightBtn()->callBackFunc()();
    EXPECT_EQ(EquipmentInfoWindow::current(), nullptr) << "the close button closes";
    // The close button leads nowhere, so the home screen is still the one on the layer.
    EXPECT_EQ(onLayer(), std::vector<std::string>{"home"});

    tap(icon->pan());
    ASSERT_NE(EquipmentInfoWindow::current(), nullptr);
    EquipmentInfoWindow::current()->leftBtn()->callBackFunc()();
    // The upgrade button does two things: the window is gone and the screen has changed.
    EXPECT_EQ(EquipmentInfoWindow::current(), nullptr);
    EXPECT_EQ(onLayer(), std::vector<std::string>{"equipStrength"});

    auto skill = platform::make<game::model::SkillVo>(Json{{"id", 9}, {"belonging", 501}});
    // The same icon now holds a skill, so the next tap must open the skill window instead.
    icon->setVo(skill.get());
    tap(icon->pan());
    auto* skillWindow = SkillInfoWindow::current();
    ASSERT_NE(skillWindow, nullptr);
    EXPECT_EQ(skillWindow->leftBtn()->text(), "Ponder");
    EXPECT_EQ(skillWindow->rightBtn()->text(), "Cancel");
    skillWindow->leftBtn()->callBackFunc()();
    EXPECT_EQ(SkillInfoWindow::current(), nullptr);
    EXPECT_EQ(onLayer(), std::vector<std::string>{"skillUpgrade"});
    // Disposed before the card head is added, so the next taps cannot land on the old icon.
    icon->removeFromParent(true);

    // A card head built to show details opens the card's window.
    auto vo = platform::make<game::model::CardVo>(Json{{"cardId", 11}});
    vo->cardId = 11;
    auto head = platform::make<game::items::CardHeadIcon>(false, true, true);
    root()->addChild(head.get());
    head->setVo(vo);
    tap(head->pan());
    auto* cardWindow = game::ui::windows::cardInfo::CardInfoWindow::current();
    ASSERT_NE(cardWindow, nullptr);
    EXPECT_EQ(cardWindow->cardVo(), vo.get());
    EXPECT_EQ(cardWindow->leftBtn()->text(), "Train");
    // The middle button is the second one here, unlike in the two other windows, which have a left
    // and a right one.
    EXPECT_EQ(cardWindow->midBtn()->text(), "Inherit");
    cardWindow->leftBtn()->callBackFunc()();
    EXPECT_EQ(game::ui::windows::cardInfo::CardInfoWindow::current(), nullptr);
    EXPECT_EQ(onLayer(), std::vector<std::string>{"cardTrain"});
    // The first argument most recently handed to the slot's scene. Null if the scene is not a
    // recording one, was handed nothing, or last got an empty list, so a failed switch fails the
    // comparison instead of crashing.
    const auto handedCard = [](const char* slot) -> platform::Object* {
        auto* scene = dynamic_cast<RecordingScene*>(SceneController::gi()->scene(slot));
        if (!scene || scene->handedArgs.empty() || scene->handedArgs.back().empty()) return nullptr;
        return scene->handedArgs.back().at(0).asObject();
    };
    EXPECT_EQ(handedCard("cardTrain"), vo.get()) << "training gets the window's card";
    // Its middle button leads to the card's inheritance.
    tap(head->pan());
    ASSERT_NE(game::ui::windows::cardInfo::CardInfoWindow::current(), nullptr);
    game::ui::windows::cardInfo::CardInfoWindow::current()->midBtn()->callBackFunc()();
    EXPECT_EQ(game::ui::windows::cardInfo::CardInfoWindow::current(), nullptr);
    EXPECT_EQ(onLayer(), std::vector<std::string>{"cardInheritance"});
    head->removeFromParent(true);

    // An equipment icon that shows a card opens the card's window too.
    auto cardIcon = platform::make<game::items::EquipmentItemIcon>(false, true, true);
    root()->addChild(cardIcon.get());
    auto other = platform::make<game::model::CardVo>(Json{{"cardId", 12}});
    other->cardId = 12;
    // A card is set through its own method; setVo is used above for equipment and skills.
    cardIcon->setCardVO(other);
    tap(cardIcon->pan());
    ASSERT_NE(game::ui::windows::cardInfo::CardInfoWindow::current(), nullptr);
    EXPECT_EQ(game::ui::windows::cardInfo::CardInfoWindow::current()->cardVo(), other.get());
    game::ui::windows::cardInfo::CardInfoWindow::current()->leftBtn()->callBackFunc()();
    EXPECT_EQ(onLayer(), std::vector<std::string>{"cardTrain"});
    // Training was handed another card earlier in this test, so the check holds only if the
    // arguments of the latest switch are read.
    EXPECT_EQ(handedCard("cardTrain"), other.get());
    cardIcon->removeFromParent(true);
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// The equipment and the skill save each look at the shared record and answer only if it is of
// their own kind. Opening one kind therefore silences the other.
TEST_F(InfoWindowsTest, TheSlotSavesReadTheRecordsLastShown) {
    using game::managers::StandIns;
    EquipmentInfoWindow::install();
    // Nothing has been shown yet, so neither save has an id, even though the hooks are installed.
    EXPECT_EQ(StandIns::equipSelectPropsId(), std::nullopt);
    EXPECT_EQ(StandIns::skillSelectPropsId(), std::nullopt);
    openEquipment(equipment(2, 31), note("l"), note("r"));
    // Filling the window is enough to replace the shared record; it is not added to the stage
    // here.
    SkillInfoWindow::gi()->makeAWindow(skill(1, 0, 5), 1, "ponderskill", note("p"));
    EXPECT_EQ(StandIns::equipSelectPropsId(), std::nullopt) << "the skill was shown last";
    // This is the record's id 8, not its skillId 80.
    EXPECT_EQ(StandIns::skillSelectPropsId(), 8);
    openEquipment(equipment(2, 31), note("l"), note("r"));
    // Opening the equipment again moves the shared record back, and its id 31 can be read once
    // more.
    EXPECT_EQ(StandIns::equipSelectPropsId(), 31);
    // The hooks are shared state, so they are put back before another test runs.
    StandIns::reset();
}

}  // namespace
}  // namespace game_test
