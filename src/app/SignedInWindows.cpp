/*
 * Adds a column of buttons that open the game's windows on a logged-in player's records, and
 * traces where to click and what has closed. The login starts on the third frame event, and until
 * it succeeds each button only writes a refusal. An open method picks a record, opens the window
 * through the game's own code and hands the resulting window to shown(), which reports it, gives
 * the place of its close control and puts it on a watch list. From then on each frame checks that
 * list and reports the windows that have left the display tree.
 */
#include "app/SignedInWindows.h"

#include "app/DemoColumn.h"

#include <cmath>

#include "app/StateOption.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "game/Global.h"
#include "game/gameScene/duplication/CostRecoverPan.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/FontManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Lang.h"
#include "game/ui/MainPage.h"
#include "game/ui/windows/ReceiveAwardPopUp.h"
#include "game/ui/windows/SelectNumWindow.h"
#include "game/ui/windows/cardInfo/CardInfoWindow.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/lineup/LayLineUpWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace app {
namespace {

using game::ui::windows::BasePopUp;

// The sign-in starts on this frame, after the first ones have been drawn.
constexpr int SIGNEDIN_START_FRAME = 3;

// The control a test closes the window with: its close cross, else its close button.
engine::display::DisplayObject* closeControl(BasePopUp* window) {
    // A control that exists but is hidden is passed over. When neither can be used the result is
    // null, for which target() writes nothing.
    if (window->closeBtn() && window->closeBtn()->visible()) return window->closeBtn();
    if (window->closeBtnb() && window->closeBtnb()->visible()) return window->closeBtnb();
    return nullptr;
}

}  // namespace

SignedInWindows::SignedInWindows() {
    // Beside the demo's own buttons, below the battle column.
    setX(340);
    setY(360);
    // Without the fonts the column is still built; the error is only traced.
    try {
        game::managers::FontManager::gi()->registbb_Font();
    } catch (const platform::Error& e) {
        platform::trace("popup demo: no game fonts: " + e.toString());
    }
    // The windows take some pictures from the main page's atlas, which the game has built by
    // the time a window can be opened.
    game::ui::MainPage::initUI();
    addButton("card info", platform::Function::weak(this, &SignedInWindows::openCardInfo));
    addButton("equipment info",
              platform::Function::weak(this, &SignedInWindows::openEquipmentInfo));
    addButton("skill info", platform::Function::weak(this, &SignedInWindows::openSkillInfo));
    addButton("reward list", platform::Function::weak(this, &SignedInWindows::openRewardList));
    addButton("chooser", platform::Function::weak(this, &SignedInWindows::openChooser));
    addButton("buy-back", platform::Function::weak(this, &SignedInWindows::openBuyBack));
    addButton("line-up", platform::Function::weak(this, &SignedInWindows::openLineUp));
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &SignedInWindows::onFrame));
}

SignedInWindows::~SignedInWindows() {
    // Clears the global only while it still points to this object's layer, so a layer that someone
    // else has set since then is left alone.
    if (game::Global::systemLayer == mSystemLayer) game::Global::systemLayer = nullptr;
}

void SignedInWindows::addButton(const std::string& label, platform::Function action) {
    // The windows need the signed-in player's records.
    action = platform::Function([this, action] {
        if (!mSignedIn) return platform::trace("popup demo: not signed in yet");
        action();
    });
    mButtons.push_back(
        addDemoButton(*this, mButtons.size(), 0, 0xFF2E8B57, label, std::move(action)));
}

void SignedInWindows::onFrame() {
    // The count stops at 3, so the block runs once: events 1 and 2 only count, event 3 enters, and
    // later ones fail the first test. The listener stays on, because watch() needs every frame.
    if (mFrames < SIGNEDIN_START_FRAME && ++mFrames == SIGNEDIN_START_FRAME) {
        // The spinner of the windows' requests goes above the window layer.
        if (parent()) {
            // The layer goes into the parent, not into this column, because the column itself lies
            // below the parent's window layer. Added this late, it comes on top of that layer.
            mSystemLayer = platform::make<engine::display::Sprite>();
            parent()->addChild(mSystemLayer.get());
            game::Global::systemLayer = mSystemLayer;
        }
        // The answer may come after the column is gone; the weak reference then gives null and the
        // answer is dropped.
        StateOption::startUp(
            StateOption::account,
            [self = platform::WeakRef<SignedInWindows>(this)](bool ok, const std::string& failure) {
                if (auto windows = self.lock()) windows->onLoggedIn(ok, failure);
            });
    }
    watch();
}

void SignedInWindows::onLoggedIn(bool ok, const std::string& failure) {
    // mSignedIn stays false and the login is not tried again, so the buttons go on refusing.
    if (!ok) {
        platform::trace("popup demo: the login failed: " + failure);
        return;
    }
    // The synced texts replace the demo's own.
    game::tools::Lang::resetInstance();
    mSignedIn = true;
    platform::testTrace("signed in: " + game::managers::UserInfo::gi().name);
    // The ids follow in the order of the deck: 12 and 5 give "line-up: 12 5".
    std::string line = "line-up:";
    for (int32_t id : game::managers::FightingTeamManager::gi().deckArr)
        line.append(" ").append(std::to_string(id));
    platform::testTrace(line);
}

void SignedInWindows::shown(const std::string& name, engine::display::DisplayObject* window) {
    // A window that exists but has no parent is not on display. It is not watched either, so a
    // "closed" line only ever follows a "shown" line.
    if (!window || !window->parent()) {
        platform::testTrace(name + " not shown");
        return;
    }
    platform::testTrace(name + " shown");
    // Only windows based on BasePopUp have the close controls to point at; others are watched all
    // the same.
    if (auto* popUp = dynamic_cast<BasePopUp*>(window))
        target(name + ".close", closeControl(popUp));
    // The weak reference lets the window be destroyed while it is on the list, which watch() takes
    // as closed.
    mWatched.push_back({name, platform::WeakRef<engine::display::DisplayObject>(window)});
}

void SignedInWindows::target(const std::string& name, engine::display::DisplayObject* object) {
    // Without a stage there are no stage coordinates to give, so nothing is written and callers
    // may pass null.
    if (!object || !object->stage()) return;
    const auto bounds = object->getBounds(object->stage());
    // Gives the middle of the object in whole stage units. Bounds at 100, 40 with size 51 x 20
    // give 125.5 and 50, written as "126 50", since lround rounds halves away from zero.
    platform::testTrace("target " + name + " " +
                        std::to_string(std::lround(bounds.x + bounds.width / 2)) + " " +
                        std::to_string(std::lround(bounds.y + bounds.height / 2)));
}

void SignedInWindows::watch() {
    for (size_t i = 0; i < mWatched.size();) {
        auto window = mWatched[i].window.lock();
        if (window && window->parent()) {
            ++i;
            continue;
        }
        platform::testTrace(mWatched[i].name + " closed");
        // Erasing moves the next entry to index i, so i goes up only when an entry is kept. If the
        // first of two windows has closed, the second becomes entry 0 and is checked next.
        mWatched.erase(mWatched.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void SignedInWindows::openCardInfo() {
    using game::managers::CardManager;
    const int32_t leader = game::managers::FightingTeamManager::gi().cardIdAt(1);
    // The card is looked up by the id in position 1 of the team; without such a card no window is
    // opened.
    auto card = CardManager::gi().getCardVoByCardId(leader);
    if (!card) return platform::trace("popup demo: no leader card");
    game::items::CardHeadIcon::openCardInfo(card);
    shown("card info", game::ui::windows::cardInfo::CardInfoWindow::current());
}

void SignedInWindows::openEquipmentInfo() {
    // The method holds its own copy of the list, so the first piece stays valid while the window
    // is opened.
    const auto pieces = game::managers::EquipmentManager::gi().getAllEquipVo();
    if (pieces.empty()) return platform::trace("popup demo: no equipment");
    // The framed icon's detail tap, as the lists show it.
    auto icon = platform::make<game::items::EquipmentItemIcon>(true, true, true);
    icon->setVo(pieces.front().get());
    icon->showEquipmentDetail();
    auto* window = game::ui::windows::equipmentInfo::EquipmentInfoWindow::current();
    shown("equipment info", window);
    // shown() accepts null but the call to rightBtn() does not, hence the test. The button is
    // reported after the window so that a script reads the "shown" line first.
    if (window) target("equipment info.right", window->rightBtn());
}

void SignedInWindows::openSkillInfo() {
    const auto skills = game::managers::SkillManager::gi().getAllSkills();
    if (skills.empty()) return platform::trace("popup demo: no skill");
    auto icon = platform::make<game::items::EquipmentItemIcon>(true, true, true);
    // The icon class used for equipment takes a skill's record as well; only the detail call and
    // the window it leads to differ.
    icon->setVo(skills.front().get());
    icon->showSkillDetail();
    auto* window = game::ui::windows::skillInfo::SkillInfoWindow::current();
    shown("skill info", window);
    if (window) target("skill info.right", window->rightBtn());
}

void SignedInWindows::openRewardList() {
    // Holds at most one card, one piece of equipment and one skill, in that order. A kind the
    // player has none of is left out, so the list can be shorter or empty.
    std::vector<platform::Value> rewards;
    const int32_t leader = game::managers::FightingTeamManager::gi().cardIdAt(1);
    if (auto card = game::managers::CardManager::gi().getCardVoByCardId(leader))
        rewards.emplace_back(card);
    const auto pieces = game::managers::EquipmentManager::gi().getAllEquipVo();
    if (!pieces.empty()) rewards.emplace_back(pieces.front());
    const auto skills = game::managers::SkillManager::gi().getAllSkills();
    if (!skills.empty()) rewards.emplace_back(skills.front());
    game::tools::AlertManager::gi()->alertReceiveWindow(rewards);
    shown("reward list", game::ui::windows::ReceiveAwardPopUp::current());
}

void SignedInWindows::openChooser() {
    // Fetched at each press, so the labels come from the texts that replaced the demo's own at
    // login.
    auto& lang = game::tools::Lang::gi();
    game::tools::AlertManager::gi()->alertSelectNumWindow(
        lang.getBtn("sure"),
        platform::Function([](int32_t n) { platform::testTrace("chooser: " + std::to_string(n)); }),
        lang.getSentence("energymed"), 30, 1, 99);
    shown("chooser", game::ui::windows::SelectNumWindow::current());
}

void SignedInWindows::openBuyBack() {
    // The player's own allowance and purchases; only the energy is taken away here, so that
    // the check opens the window.
    auto& user = game::managers::UserInfo::gi();
    const int32_t energy = user.energy;
    user.energy = 0;
    game::managers::DuplicateManager::checkHasEnergy();
    // The check has run by now, so the real value goes back at once: 35 becomes 0 for the call and
    // 35 again after it. The window stays open with the player's record unchanged by this method.
    user.energy = energy;
    shown("buy-back", game::gameScene::duplication::CostRecoverPan::current());
}

void SignedInWindows::openLineUp() {
    using game::ui::windows::lineup::LayLineUpWindow;
    auto* window = LayLineUpWindow::gi();
    window->openLayLineUpWindow(
        platform::Function([](int32_t code) {
            std::string line = "line-up callback " + std::to_string(code);
            for (int32_t id : game::managers::FightingTeamManager::gi().deckArr)
                line.append(" ").append(std::to_string(id));
            platform::testTrace(line);
        }),
        0);
    // Must come before shown() and the targets: the first needs the window to have a parent, the
    // others need it on the stage.
    window->addPopUp();
    shown("line-up", window);
    // Slots are named from 0, so two open slots give "slot0", "change0", "slot1" and "change1". A
    // slot whose card is null gets no card line, as target() skips it.
    for (size_t i = 0; i < window->openSlots(); ++i) {
        auto* slot = window->item(i);
        target("line-up.slot" + std::to_string(i), slot->card());
        target("line-up.change" + std::to_string(i), slot->changeBtn());
    }
    target("line-up.sure", window->sureBtn());
}

}  // namespace app
