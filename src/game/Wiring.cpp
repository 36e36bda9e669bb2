#include "game/Wiring.h"

#include "game/IMainPageEntry.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/activity/ActivityScene.h"
#include "game/gameScene/activity/dash/DashActivityPan.h"
#include "game/gameScene/activity/dash/DashRankPan.h"
#include "game/gameScene/activity/forge/ForgeActivityPan.h"
#include "game/gameScene/activity/forge/ForgeEMapScene.h"
#include "game/gameScene/activity/gow/GodOfWealthActivityPan.h"
#include "game/gameScene/activity/lottery/LotteryActivityPan.h"
#include "game/gameScene/activity/lottery/LotterySelfGiftsPan.h"
#include "game/gameScene/activity/r_chapter/RChapterActivityPan.h"
#include "game/gameScene/activity/r_chapter/RChapterBattlePan.h"
#include "game/gameScene/allcard/AllCardShowScene.h"
#include "game/gameScene/bag/GetAwardPopUp.h"
#include "game/gameScene/bag/PackageScene.h"
#include "game/gameScene/battle/BattleScene.h"
#include "game/gameScene/battle/result/BattleResultScreen.h"
#include "game/gameScene/campbattle/CampBattleScene.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/cardInfo/ViewRivalCardPan.h"
#include "game/gameScene/cardOffice/CardBreachScene.h"
#include "game/gameScene/cardOffice/CardInheritanceScene.h"
#include "game/gameScene/cardOffice/CardOfficeScene.h"
#include "game/gameScene/cardOffice/CardTrainScene.h"
#include "game/gameScene/duel/DuelInfoScene.h"
#include "game/gameScene/duplication/CostRecoverPan.h"
#include "game/gameScene/duplication/DuplicationScene.h"
#include "game/gameScene/equipmentScene/EquipExchangeScene.h"
#include "game/gameScene/equipmentScene/EquipOfficeScene.h"
#include "game/gameScene/equipmentScene/EquipmentStrengthScene.h"
#include "game/gameScene/grudge/GrudgeScene.h"
#include "game/gameScene/letter/TransferLetterScene.h"
#include "game/gameScene/novice/NoviceControl.h"
#include "game/gameScene/practice/PracticeInfoScene.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/gameScene/setting/IActivityPan.h"
#include "game/gameScene/setting/SettingScene.h"
#include "game/gameScene/skillScene/SkillExchangeScene.h"
#include "game/gameScene/skillScene/SkillOfficeScene.h"
#include "game/gameScene/skillScene/SkillSelectPonderScene.h"
#include "game/gameScene/skillScene/SkillUpgradeScene.h"
#include "game/gameScene/skillScene/list/CardList.h"
#include "game/gameScene/store/IStorePropsPanel.h"
#include "game/gameScene/store/StoreList.h"
#include "game/gameScene/store/StorePropsPanel.h"
#include "game/gameScene/store/StoreScene.h"
#include "game/gameScene/store/ViewVIPRightPan.h"
#include "game/gameScene/store/recruit/RecruitCard.h"
#include "game/gameScene/store/recruit/ShadowGiftPan.h"
#include "game/managers/StandIns.h"
#include "game/net/INewPlayerFlow.h"
#include "game/tools/AlertManager.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/IReceiveAwardPopUp.h"
#include "game/tools/ISelectNumWindow.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/baseUI/IUserDetailInfo.h"
#include "game/ui/baseUI/IUserUpgradePan.h"
#include "game/ui/baseUI/UserDetailInfo.h"
#include "game/ui/baseUI/UserUpgradePan.h"
#include "game/ui/login/NewPlayerScreens.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"
#include "game/ui/windows/SelectNumWindow.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/lineup/LayLineUpWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"

namespace game {

void Wiring::connect() {
    tools::IAlertManager::install(tools::AlertManager::gi());
    ui::MainPage::installEntry();
    net::INewPlayerFlow::install(&ui::login::NewPlayerScreens::gi());
    // Unset, the widgets take the interface atlases, the picture loader and the sound manager.
    ui::WidgetAssets::reset();
    managers::StandIns::reset();
    // The windows the alert manager and the stage checks open.
    ui::windows::SelectNumWindow::install();
    gameScene::duplication::CostRecoverPan::install();
    // The header's popups and the settings screens.
    ui::baseUI::UserUpgradePan::installAsHeaderPopUp();
    ui::baseUI::UserDetailInfo::installAsHeaderPopUp();
    gameScene::setting::SettingScene::registerScenes();
    gameScene::setting::ActivityPan::installAsActivityPan();
    // The info windows and the reward list.
    ui::windows::ReceiveAwardPopUp::install();
    ui::windows::equipmentInfo::EquipmentInfoWindow::install();
    // The activity hub.
    gameScene::activity::ActivityScene::registerScene();
    // The battle scene for the slot "battle", its result screen and its award and gifts popups.
    gameScene::battle::BattleScene::registerScene();
    gameScene::battle::result::BattleResultScreen::install();
    // The card detail and line-up scene.
    gameScene::cardInfo::CardInfoScene::install();
    // The store: its scene and its shop panel.
    gameScene::store::StoreScene::registerScene();
    gameScene::store::StorePropsPanel::install();
    // The money roller's page of the activity hub.
    gameScene::activity::gow::GodOfWealthActivityPan::install();
    // The story stages for the slot "duplication".
    gameScene::duplication::DuplicationScene::registerScene();
    // Practice.
    gameScene::practice::PracticeInfoScene::registerScene();
    // Potential training and breakthrough.
    gameScene::cardOffice::CardTrainScene::install();
    gameScene::cardOffice::CardBreachScene::install();
    // The handbook.
    gameScene::allcard::AllCardShowScene::install();
    gameScene::cardOffice::CardOfficeScene::registerScene();
    gameScene::cardOffice::CardInheritanceScene::registerScene();
    // The equipment office, strengthening and the choice for a card's slot.
    gameScene::equipmentScene::EquipOfficeScene::registerScene();
    gameScene::equipmentScene::EquipmentStrengthScene::registerScene();
    gameScene::equipmentScene::EquipExchangeScene::registerScene();
    // The skill office, strengthening, its sacrifice chooser and the skill for a card's slot.
    gameScene::skillScene::SkillOfficeScene::registerScene();
    gameScene::skillScene::SkillUpgradeScene::registerScene();
    gameScene::skillScene::SkillSelectPonderScene::registerScene();
    gameScene::skillScene::SkillExchangeScene::registerScene();
    // The turntable lottery's page of the activity hub.
    gameScene::activity::lottery::LotteryActivityPan::install();
    // The duel ranking and its score rewards.
    gameScene::duel::DuelInfoScene::registerScene();
    // The daily stage climb's page of the activity hub.
    gameScene::activity::dash::DashActivityPan::install();
    // Friends and enemies.
    gameScene::grudge::GrudgeScene::registerScene();
    // The skill chapters' pages, the forge's page and its map chooser for the slot "equipMap".
    gameScene::activity::r_chapter::RChapterActivityPan::install();
    gameScene::activity::forge::ForgeActivityPan::install();
    gameScene::activity::forge::ForgeEMapScene::install();
    // The camp tourney.
    gameScene::campbattle::CampBattleScene::registerScene();
    // The mail for the slot "sendMsg".
    gameScene::letter::TransferLetterScene::registerScene();
    // The bag for the slot "package".
    gameScene::bag::PackageScene::registerScene();
    // The new player's tutorial, put up by the main page.
    gameScene::novice::NoviceControl::install();
}

const RunState::Entry Wiring::runState{
    RunState::Part::Services, [] {
        // The scenes' factories the slots were given.
        gameScene::SceneController::clearFactories();
        IMainPageEntry::install(nullptr);
        net::INewPlayerFlow::install(nullptr);
        ui::WidgetAssets::reset();
        managers::StandIns::reset();
        tools::ISelectNumWindow::gi = nullptr;
        ui::baseUI::IUserUpgradePan::install(nullptr);
        ui::baseUI::IUserDetailInfo::install(nullptr);
        gameScene::setting::IActivityPan::install(nullptr);
        tools::IReceiveAwardPopUp::gi = nullptr;
        // The store.
        gameScene::store::IStorePropsPanel::install(nullptr);
        gameScene::store::recruit::RecruitCard::disposeUI();
        // The money roller.
        gameScene::activity::gow::GodOfWealthActivityPan::uninstall();
        // The skill screens' hand-overs.
        gameScene::skillScene::SkillUpgradeScene::selectSkillId = 0;
        gameScene::skillScene::SkillSelectPonderScene::hasUpdata = true;
        // The turntable lottery.
        gameScene::activity::lottery::LotteryActivityPan::uninstall();
        // The daily stage climb.
        gameScene::activity::dash::DashActivityPan::uninstall();
        // The skill chapters and the forge.
        gameScene::activity::r_chapter::RChapterActivityPan::uninstall();
        gameScene::activity::forge::ForgeActivityPan::uninstall();
        // The tutorial: the main page's stand-in again.
        gameScene::novice::INoviceControl::install(nullptr);
    }};

std::vector<std::string> Wiring::unfilled() {
    std::vector<std::string> names;
    if (!tools::IAlertManager::installed()) names.emplace_back("IAlertManager");
    if (!IMainPageEntry::current()) names.emplace_back("IMainPageEntry");
    if (!net::INewPlayerFlow::current()) names.emplace_back("INewPlayerFlow");
    if (!tools::ISelectNumWindow::gi) names.emplace_back("ISelectNumWindow");
    if (!tools::IReceiveAwardPopUp::gi) names.emplace_back("IReceiveAwardPopUp");
    if (!gameScene::battle::IBattleResultScreen::current())
        names.emplace_back("IBattleResultScreen");
    if (!gameScene::store::IStorePropsPanel::installed()) names.emplace_back("IStorePropsPanel");
    if (!gameScene::novice::INoviceControl::installed()) names.emplace_back("INoviceControl");
    for (const std::string& name : managers::StandIns::unset())
        names.push_back("StandIns::" + name);
    return names;
}

}  // namespace game
