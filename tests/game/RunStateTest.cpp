#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/Const.h"
#include "game/Global.h"
#include "game/HeldState.h"
#include "game/RunState.h"
#include "game/StartUpFixture.h"
#include "game/Wiring.h"
#include "game/gameScene/cardInfo/CardInfoFixture.h"
#include "game/gameScene/setting/ActivityPan.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Config.h"
#include "game/ui/MainPage.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainHeader.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"

namespace game_test {
namespace {

using game::Global;
using platform::Json;

// What a case can see of the game's per-run state: the managers' data, the shared values, the
// single screens and windows, the services the wiring connects, the server client's sign-in and
// requests, and which configuration tables are filled.
Json runFingerprint() {
    Json f;
    f["held"] = game::testing::heldState();
    f["global"] = {
        Global::GAME_TYPE,           Global::platform_type,     Global::LOGIN_STATE,
        Global::noviceStep,          Global::isNoviceURL,       Global::stageWidth,
        Global::stageHeight,         Global::stageAllWidth,     Global::stageAllHeight,
        Global::stageSpaceW,         Global::stageSpaceH,       std::isnan(Global::serverTime),
        bool(Global::root),          bool(Global::gameLayer),   bool(Global::sceneLayer),
        bool(Global::windowLayer),   bool(Global::systemLayer), bool(Global::saveFile),
        Global::hasCheckedVersion,   Global::hasReadyGame,      Global::showLevelUp,
        Global::hasLevelUp,          Global::refreshCInfo,      Global::refreshCards,
        Global::refreshEquips,       Global::refreshSkills,     Global::refreshDups,
        Global::mainClass == nullptr};
    f["screens"] = {game::ui::MainPage::current() != nullptr,
                    game::ui::baseUI::MainHeader::current() != nullptr,
                    game::ui::baseUI::MainFooter::current() != nullptr,
                    game::ui::baseUI::MainSetting::current() != nullptr,
                    game::ui::windows::DialoguePopUp::current() != nullptr,
                    game::ui::windows::skillInfo::SkillInfoWindow::current() != nullptr,
                    game::gameScene::setting::ActivityPan::current() != nullptr};
    f["unconnected"] = game::Wiring::unfilled();
    f["net"] = {game::net::ApiLoader::openId.has_value(), game::net::ApiLoader::serverId,
                game::net::ApiLoader::pendingCount()};
    auto& c = game::tools::Config::gi();
    f["tables"] = {c.cards.is_null(), c.skill.is_null(),      c.equipments.is_null(),
                   c.items.is_null(), c.baseConfig.is_null(), c.langConfig.is_null()};
    return f;
}

// The fingerprint of the program before any case ran.
Json& initialFingerprint() {
    static Json initial;
    return initial;
}
class InitialState : public ::testing::Environment {
public:
    void SetUp() override { initialFingerprint() = runFingerprint(); }
};
[[maybe_unused]] auto* const initialState = ::testing::AddGlobalTestEnvironment(new InitialState);

// A case of the start-up's flows: a new player of the local server on the home page.
class StartUpCase : public StartUpFixture {
public:
    void TestBody() override {}
    void run() {
        SetUp();
        withGameServer();
        enterAsNewPlayer("runstate", {{"name", "Hana"}}, true);
        EXPECT_NE(game::ui::MainPage::current(), nullptr);
        EXPECT_FALSE(game::Const::userCards.empty());
        TearDown();
    }
};

// A case of the card detail's fixture: the player's cards and the detail scene opened.
class CardInfoCase : public CardInfoFixture {
public:
    void TestBody() override {}
    void run() {
        SetUp();
        player(10, {11, 12, 13});
        EXPECT_NE(open(0), nullptr);
        EXPECT_EQ(game::managers::FightingTeamManager::gi().cardNum, 3);
        TearDown();
    }
};

// Whatever ran before, a case's fixture starts from the program's initial state: cases of two
// fixtures run one after the other in both orders (start-up, card detail, start-up), and after
// each the game reads as it did before the first case of the program.
TEST(RunStateTest, ACaseAfterAnyOtherSeesTheInitialState) {
    game::resetGame();
    ASSERT_EQ(runFingerprint(), initialFingerprint());
    StartUpCase().run();
    EXPECT_EQ(runFingerprint(), initialFingerprint()) << "after the start-up";
    CardInfoCase().run();
    EXPECT_EQ(runFingerprint(), initialFingerprint()) << "after the card detail";
    StartUpCase().run();
    EXPECT_EQ(runFingerprint(), initialFingerprint()) << "after the start-up again";
}

// The resets run what is on the display first, then the services, then the shared values, each
// part in the order of registration.
std::vector<std::string>& ran() {
    static std::vector<std::string> names;
    return names;
}
const game::RunState::Entry valuesEntry{game::RunState::Part::Values,
                                        [] { ran().push_back("values"); }};
const game::RunState::Entry screensEntry{game::RunState::Part::Screens,
                                         [] { ran().push_back("screens"); }};
const game::RunState::Entry servicesEntry{game::RunState::Part::Services,
                                          [] { ran().push_back("services"); }};
const game::RunState::Entry screensAgainEntry{game::RunState::Part::Screens,
                                              [] { ran().push_back("screens again"); }};

TEST(RunStateTest, ThePartsRunInOrderEachInTheOrderOfRegistration) {
    ran().clear();
    game::resetGame();
    game::resetGame();  // again: a reset may run as often as wished
    EXPECT_EQ(ran(), (std::vector<std::string>{"screens", "screens again", "services", "values",
                                               "screens", "screens again", "services", "values"}));
}

}  // namespace
}  // namespace game_test
