#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/LayoutCheck.h"
#include "game/ScreenShot.h"
#include "game/ServerStateCheck.h"
#include "game/gameScene/activity/ActivityFixture.h"
#include "game/gameScene/allcard/AllCardShowScene.h"
#include "game/gameScene/bag/GetAwardPopUp.h"
#include "game/gameScene/bag/PackageScene.h"
#include "game/gameScene/battle/BattleScene.h"
#include "game/gameScene/battle/item/BattleCardItem.h"
#include "game/gameScene/campbattle/CampBattlePan.h"
#include "game/gameScene/campbattle/CampBattleScene.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/cardOffice/CardOfficeScene.h"
#include "game/gameScene/duel/DuelInfoScene.h"
#include "game/gameScene/duel/DuelRankPanel.h"
#include "game/gameScene/equipmentScene/EquipOfficeScene.h"
#include "game/gameScene/grudge/GrudgeScene.h"
#include "game/gameScene/letter/TransferLetterScene.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/main/MainRolePan.h"
#include "game/gameScene/practice/PracticeInfoScene.h"
#include "game/gameScene/setting/SettingScene.h"
#include "game/gameScene/skillScene/SkillOfficeScene.h"
#include "game/gameScene/store/StoreList.h"
#include "game/gameScene/store/StorePropsItem.h"
#include "game/gameScene/store/StoreScene.h"
#include "game/managers/ItemManager.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/baseUI/UserDetailInfo.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"
#include "game/ui/windows/SelectNumWindow.h"

namespace game_test {
namespace {

using game::Global;
using game::gameScene::SceneController;
using game::gameScene::main::HomeScene;
using game::ui::baseUI::MainSetting;

// A fault the veteran's screens show that is known and mended elsewhere: a report of the layout
// check on a screen (both named by a part of their text) is left out until it is mended, when
// its entry goes. None is left out today.
struct KnownFault {
    const char* screen;
    const char* report;
    const char* fault;
};
const std::vector<KnownFault> kKnownFaults = {};

// A long-standing player (the server's "--new-player-veteran": level 36, VIP 7, sixty cards, a
// full line-up, strengthened pieces, items of every kind, friends, mail, yesterday's tourney)
// with a name the player typed, walked through every screen under the strict layout check.
class VeteranFlowTest : public ActivityFixture {
protected:
    // The veteran is made before the server starts (its making takes longer than a request's
    // wait), on the server's clock; the server then runs on that clock.
    void SetUp() override {
        ActivityFixture::SetUp();
        storePlayer("veteran", "%E6%9D%8E%E5%A8%9C", nullptr, clock.load(), true);
        serverOnClock();
    }
    HomeScene* home() const { return dynamic_cast<HomeScene*>(game::ui::MainPage::gi()->home()); }
    template <typename T>
    T* scene(const char* slot) const {
        return dynamic_cast<T*>(SceneController::gi()->scene(slot));
    }
    // The screen as the player sees it once its lists are laid out, under the strict check; the
    // known faults are left out and told.
    void look(engine::display::DisplayObject* root, const std::string& where) {
        play(400);
        validateLists(root);
        checkNow(root, where);
        saveShot(engineObject.get(), "veteran-" + std::to_string(screens));
        // A long list is looked at once more scrolled to its end, as a finger scrolls it.
        std::vector<toolkit::controls::List*> lists;
        listsOf(root, lists);
        for (auto* list : lists) {
            if (!(list->maxVerticalScrollPosition() > 0)) continue;
            list->setVerticalScrollPosition(list->maxVerticalScrollPosition());
            play(400);
            validateLists(root);
            checkNow(root, where + ", a list scrolled to its end");
            list->setVerticalScrollPosition(0);
            play(200);
        }
        ++screens;
    }
    void checkNow(engine::display::DisplayObject* root, const std::string& where) {
        for (const std::string& report : kStrictLayout.run(root)) {
            const KnownFault* known = nullptr;
            for (const auto& fault : kKnownFaults)
                if (*fault.report && where.find(fault.screen) != std::string::npos &&
                    report.find(fault.report) != std::string::npos)
                    known = &fault;
            if (known)
                std::printf("known fault on %s (%s): %s\n", where.c_str(), known->fault,
                            report.c_str());
            else
                ADD_FAILURE() << "the layout of " << where << ": " << report;
        }
    }
    static void listsOf(engine::display::DisplayObject* root,
                        std::vector<toolkit::controls::List*>& lists) {
        if (!root || !root->visible()) return;
        if (auto* list = dynamic_cast<toolkit::controls::List*>(root)) {
            if (list->stage()) lists.push_back(list);
            return;
        }
        if (auto* container = dynamic_cast<engine::display::DisplayObjectContainer*>(root))
            for (int32_t i = 0; i < container->numChildren(); ++i)
                listsOf(container->getChildAt(i), lists);
    }
    void lookAtStage(const std::string& where) { look(Global::gameLayer.get(), where); }
    static void validateLists(engine::display::DisplayObject* root) {
        if (auto* list = dynamic_cast<toolkit::controls::List*>(root)) list->validate();
        if (auto* container = dynamic_cast<engine::display::DisplayObjectContainer*>(root))
            for (int32_t i = 0; i < container->numChildren(); ++i)
                validateLists(container->getChildAt(i));
    }
    void goHome() {
        tapHome();
        settle();
        play(600);
    }
    void tapHomeButton(void (HomeScene::*handler)()) {
        goHome();
        ASSERT_NE(home(), nullptr);
        tapOn(buttonWith(home(), platform::Function::weak(home(), handler)));
        settle();
    }
    void tapSideButton(void (MainSetting::*handler)()) {
        goHome();
        tapSide(handler);
        settle();
    }
    // The screen as it opens (its first tab), then each other tab in turn.
    void eachTab(game::tools::ButtonGroup* tabs, const std::string& where) {
        ASSERT_NE(tabs, nullptr) << where;
        lookAtStage(where + ", tab 1");
        for (size_t i = 1; i < tabs->btns().size(); ++i) {
            tapOn(tabs->btns()[i].get());
            settle();
            lookAtStage(where + ", tab " + std::to_string(i + 1));
        }
    }
    // The fighters standing on the stage (shown, with every parent) on the player's half and
    // on the rival's.
    static void standing(engine::display::DisplayObject* root, size_t& self, size_t& rivals) {
        if (!root || !root->visible()) return;
        if (auto* fighter = dynamic_cast<game::gameScene::battle::item::BattleCardItem*>(root)) {
            if (!fighter->stage()) return;
            const auto bounds = fighter->getBounds(fighter->stage());
            ++(bounds.x + bounds.width / 2 < 320 ? self : rivals);
            return;
        }
        if (auto* container = dynamic_cast<engine::display::DisplayObjectContainer*>(root))
            for (int32_t i = 0; i < container->numChildren(); ++i)
                standing(container->getChildAt(i), self, rivals);
    }
    static int32_t held(int32_t itemId) {
        auto vo = game::managers::ItemManager::gi().getAItemVo(itemId);
        return vo ? vo->num : 0;
    }
    int screens = 0;
};

TEST_F(VeteranFlowTest, ALongStandingPlayerWalksEveryScreen) {
    logInStored("veteran");
    closeActivityList();
    ASSERT_EQ(game::managers::UserInfo::gi().level, 36);
    ASSERT_EQ(game::managers::UserInfo::gi().vipLevel, 7);
    ASSERT_EQ(game::managers::CardManager::gi().allCard().size(), 60u);
    lookAtStage("the home page");
    expectClientMatchesServer("the home page");

    tapOn(game::ui::baseUI::MainHeader::gi());
    settle();
    ASSERT_NE(game::ui::baseUI::UserDetailInfo::current(), nullptr);
    EXPECT_EQ(game::ui::baseUI::UserDetailInfo::current()->nameTxt()->text(), "李娜");
    look(game::ui::baseUI::UserDetailInfo::current(), "the player detail");
    tapClose(game::ui::baseUI::UserDetailInfo::current());

    // The card detail of the line-up's eight.
    tapRow(home()->rolePan()->iconList.get(), 0);
    settle();
    ASSERT_NE(scene<game::gameScene::cardInfo::CardInfoScene>("cardInfo"), nullptr);
    lookAtStage("the card detail");
    tapRow(scene<game::gameScene::cardInfo::CardInfoScene>("cardInfo")->rolePan()->iconList.get(),
           7);
    settle();
    lookAtStage("the card detail of the eighth card");

    // The stages, and a battle of the line-up of eight: the current stage's eight rivals stand
    // the line-up long enough for the finale, which all eight reach standing (three rows on
    // the player's half, above its name plate).
    goHome();
    auto* stages = openStages();
    ASSERT_NE(stages, nullptr);
    lookAtStage("the stages");
    tapCurrentMission(stages);
    settle();
    size_t selfInFinale = 0, rivalsInFinale = 0;
    const auto moments = watchBattle("the veteran's battle", [&](const std::string& moment) {
        if (moment == "in the finale")
            standing(dynamic_cast<game::gameScene::battle::BattleScene*>(
                         SceneController::gi()->_battleScene),
                     selfInFinale, rivalsInFinale);
    });
    EXPECT_NE(std::find(moments.begin(), moments.end(), "in the finale"), moments.end())
        << "the veteran's battle reaches the finale";
    EXPECT_EQ(selfInFinale, 8u) << "the line-up stands whole in the finale";
    EXPECT_GE(rivalsInFinale, 1u);
    closeBattle("the veteran's battle");
    expectClientMatchesServer("the stages after a battle");

    tapHomeButton(&HomeScene::clickCardOfficeBtn);
    auto* office = scene<game::gameScene::cardOffice::CardOfficeScene>("cardOffice");
    ASSERT_NE(office, nullptr);
    eachTab(office->labs(), "the card office");
    tapFooter(0);
    settle();
    auto* equipment = scene<game::gameScene::equipmentScene::EquipOfficeScene>("equipOffice");
    ASSERT_NE(equipment, nullptr);
    eachTab(equipment->laber(), "the equipment office");
    tapFooter(1);
    settle();
    auto* skills = scene<game::gameScene::skillScene::SkillOfficeScene>("skillOffice");
    ASSERT_NE(skills, nullptr);
    eachTab(skills->labBtn(), "the skill office");
    tapHomeButton(&HomeScene::clickPracticeBtn);
    lookAtStage("practice");
    expectClientMatchesServer("practice");

    goHome();
    tapFooter(3);
    settle();
    auto* store = scene<game::gameScene::store::StoreScene>("store");
    ASSERT_NE(store, nullptr);
    eachTab(store->recLab(), "the store");
    // A pack of the gifts' tab (the last) bought: the shop offers it no more.
    auto* packs = game::gameScene::store::StoreList::gi();
    ASSERT_GE(packs->listData().size(), 1u);
    ASSERT_NE(listRow(packs->cardList(), 0), nullptr);
    tapOn(packs->row(0)->buyBtn());
    ASSERT_NE(game::ui::windows::SelectNumWindow::current(), nullptr);
    tapOn(game::ui::windows::SelectNumWindow::current()->sureBtn());
    settle();
    if (auto* dialogue = game::ui::windows::DialoguePopUp::current()) tapClose(dialogue);
    if (auto* rewards = game::ui::windows::ReceiveAwardPopUp::current();
        rewards && rewards->stage()) {
        look(rewards, "the pack's rewards");
        tapClose(rewards);
    }
    expectClientMatchesServer("the store, a pack bought");
    tapSideButton(&MainSetting::onPackageClick);
    auto* bag = scene<game::gameScene::bag::PackageScene>("package");
    ASSERT_NE(bag, nullptr);
    eachTab(bag->laber(), "the bag");
    // A hundred boxes opened at once, as VIP 7 may: the box's row of the keys' and boxes' tab
    // offers "开启100个" (a key for each of them is held).
    tapOn(bag->laber()->btns()[1].get());
    settle();
    auto* bagList = game::gameScene::store::StoreList::gi();
    int32_t boxRow = -1;
    for (size_t i = 0; i < bagList->listData().size() && boxRow < 0; ++i)
        if (auto* row = bagList->row(i);
            row && row->itemVO() && row->itemVO()->type == game::managers::ItemManager::TREASURE &&
            row->openNum() == 100)
            boxRow = int32_t(i);
    ASSERT_GE(boxRow, 0) << "a box's row offers a hundred at once";
    const int32_t box = bagList->row(size_t(boxRow))->itemVO()->itemId;
    const int32_t boxes = held(box);
    EXPECT_EQ(bagList->row(size_t(boxRow))->openBtn()->text(), "开启100个");
    lookAtStage("the bag's boxes");
    ASSERT_NE(listRow(bagList->cardList(), boxRow), nullptr);
    tapOn(bagList->row(size_t(boxRow))->openBtn());
    settle();
    auto* opened = game::gameScene::bag::GetAwardPopUp::current();
    ASSERT_TRUE(opened && opened->stage()) << "the hundred boxes' awards show";
    look(opened, "the hundred boxes' awards");
    tapClose(opened);
    settle();
    EXPECT_EQ(held(box), boxes - 100);
    lookAtStage("the bag after a hundred boxes");
    expectClientMatchesServer("the bag, a hundred boxes opened");
    tapSideButton(&MainSetting::onAllCardClick);
    auto* handbook = scene<game::gameScene::allcard::AllCardShowScene>("allCardShow");
    ASSERT_NE(handbook, nullptr);
    eachTab(handbook->laber(), "the handbook");
    tapSideButton(&MainSetting::clickGrudge);
    auto* grudge = scene<game::gameScene::grudge::GrudgeScene>("grudge");
    ASSERT_NE(grudge, nullptr);
    eachTab(grudge->laber(), "the friends");
    expectClientMatchesServer("the friends");
    tapSideButton(&MainSetting::onSendMsgClick);
    auto* mail = scene<game::gameScene::letter::TransferLetterScene>("sendMsg");
    ASSERT_NE(mail, nullptr);
    eachTab(mail->laber(), "the mail");
    expectClientMatchesServer("the mail");
    tapSideButton(&MainSetting::onSettingClick);
    lookAtStage("the settings");

    tapHomeButton(&HomeScene::clickDuelBtn);
    auto* duel = scene<game::gameScene::duel::DuelInfoScene>("duelInfo");
    ASSERT_NE(duel, nullptr);
    waitFor([duel] { return duel->duelRank() && duel->duelRank()->cardList()->visible(); });
    lookAtStage("the duel ranking");
    tapOn(duel->laber()->getChildAt(1));
    settle();
    lookAtStage("the duel rewards");
    expectClientMatchesServer("the duel");
    tapOn(duel->laber()->getChildAt(0));
    settle();

    tapHomeButton(&HomeScene::onCampClick);
    waitFor([this] {
        return scene<game::gameScene::campbattle::CampBattleScene>("campBattle") &&
               scene<game::gameScene::campbattle::CampBattleScene>("campBattle")->type() != 0;
    });
    lookAtStage("the camp tourney");
    expectClientMatchesServer("the camp tourney");
    // The battle period's panel covers the footer and has a way back of its own.
    if (auto* pan = scene<game::gameScene::campbattle::CampBattleScene>("campBattle")->battlePan();
        pan && pan->visible()) {
        tapOn(pan->closeBtn());
        settle();
    }

    // Every page of the activity hub.
    goHome();
    openPage(0);
    for (int32_t position = 0; position < int32_t(hub()->pageCount()); ++position) {
        if (position > 0) {
            tapRow(game::gameScene::activity::ActivityScene::activityHead->cardList(), position);
            settle();
        }
        play(600);
        lookAtStage("activity page " + std::to_string(position + 1));
        expectClientMatchesServer("activity page " + std::to_string(position + 1));
    }
    EXPECT_GE(screens, 30);
    goHome();
    expectClientMatchesServer("the end");
}

}  // namespace
}  // namespace game_test
