/*
 * Shows the battle result screen and its popups from made-up replies, with no battle fought. A
 * button for the result screen puts a line-up and a reply into the shared managers before the
 * screen gets its data, and a repeat plays the reply kept there again. The popup buttons each
 * start a chain: when one popup has closed, the next step opens, until the table of steps ends.
 * The game's tables must be read before replies or line-ups are made, since their ids come from
 * there.
 */
#include "app/BattleResultDemo.h"

#include "app/DemoColumn.h"

#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "game/Global.h"
#include "game/gameScene/battle/result/BattleAward.h"
#include "game/gameScene/battle/result/BattleGifts.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/tools/AppFiles.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/MainPage.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"

namespace app {
namespace {

using game::gameScene::battle::result::BattleAward;
using game::gameScene::battle::result::BattleGifts;
using game::gameScene::battle::result::BattleResult;
using game::managers::DuplicateManager;
using platform::Json;

// The game's texts and the tables the screens read, from the application folder, once.
void readBattleDemoTables() {
    // The flag is set before the reading starts, so a missing table is traced once and not tried
    // again on later calls.
    static bool read = false;
    if (read) return;
    read = true;
    auto& config = game::tools::Config::gi();
    for (const char* name : {"lang", "cards", "equipments", "skill", "items"}) {
        const auto text =
            game::tools::AppFiles::readText(std::string("config_file/") + name + ".txt");
        if (!text || !config.fillFromText(name, *text))
            platform::trace(std::string("battle result demo: no table ") + name);
    }
    // Comes after the loop has filled the "lang" table, so that an instance made earlier does not
    // stay in use with what it held before.
    game::tools::Lang::resetInstance();
    // The card heads' frames come from the main page's atlas.
    if (!game::ui::MainPage::UItextureAtlas) game::ui::MainPage::initUI();
}

// The ids of the first n rows of a table, in its order.
std::vector<int32_t> firstIds(const Json& table, size_t n) {
    // The result has exactly n entries, which lets callers index it without a test. A table of 2
    // rows asked for 3 gives its two ids and a 0, and an empty or missing table gives zeros.
    std::vector<int32_t> ids;
    game::tools::Record::forEachRow(table, [&](const std::string&, const Json& row) {
        if (ids.size() < n) ids.push_back(game::tools::Record::intField(row, "id"));
    });
    while (ids.size() < n) ids.push_back(0);
    return ids;
}

// The player owns the first three cards and has them in the line-up.
void giveLineUp() {
    // The tables must have been read by now: this function does not read them itself, and without
    // them all three ids would be 0.
    const auto ids = firstIds(game::tools::Config::gi().cards, 3);
    Json cards = Json::array(), deck = Json::object();
    // The cards get the cids 900 to 902 and the levels 3 to 5. The line-up's keys count from 1, so
    // ids[0] goes under "cardId1".
    for (size_t i = 0; i < ids.size(); ++i) {
        cards.push_back(Json{{"cid", 900 + int32_t(i)},
                             {"cardId", ids[i]},
                             {"level", 3 + int32_t(i)},
                             {"exp", 40},
                             {"nextExp", 120}});
        deck["cardId" + std::to_string(i + 1)] = ids[i];
    }
    game::managers::CardManager::gi().initUserCards(cards, ids[0]);
    game::managers::FightingTeamManager::gi().setData(deck);
}

}  // namespace

BattleResultDemo::BattleResultDemo() {
    addButton("stage victory", platform::Function([this] {
                  showResult(stageVictory(), DuplicateManager::DUPLICATE, "stage victory");
              }));
    addButton("climb defeat", platform::Function([this] {
                  showResult(climbDefeat(), DuplicateManager::DASH, "climb defeat");
              }));
    addButton("award popups", platform::Function([this] { openAward(0); }));
    addButton("gifts popups", platform::Function([this] { openGifts(0); }));
}

// A win with three stars and nobody dead. The coin values differ on purpose for showResult, which
// compares them: 300 against 100 makes its last argument true. The "award" and "block" parts also
// serve as the first steps of the two popup chains.
Json BattleResultDemo::stageVictory() {
    readBattleDemoTables();
    const auto& config = game::tools::Config::gi();
    return Json{
        {"battle", {{"result", true}, {"star", 3}, {"record", {{"dead", Json::object()}}}}},
        {"add_exp", 12},
        {"add_coin", 300},
        {"coin", 100},
        {"cardExp", 30},
        {"award",
         {{"type", "equipment"},
          {"num", 1},
          {"info", {{"eqTypeId", firstIds(config.equipments, 1)[0]}}}}},
        {"block",
         {{"type", 1}, {"item_id", firstIds(config.skill, 1)[0]}, {"num", 1}, {"blockType", 2}}}};
}

// A loss whose dead list names the first two cards of the table. These are also in the line-up
// that giveLineUp sets, so the dead belong to the player's own side.
Json BattleResultDemo::climbDefeat() {
    readBattleDemoTables();
    const auto cards = firstIds(game::tools::Config::gi().cards, 2);
    return Json{
        {"battle",
         {{"result", false},
          {"star", 0},
          {"record", {{"dead", {{std::to_string(cards[0]), 2}, {std::to_string(cards[1]), 3}}}}}}},
        {"add_exp", 0},
        {"add_coin", 0},
        {"bloodwar_result",
         {{"battle_star", 2}, {"star_rate", 3}, {"buff_stage_num", 5}, {"reward_stage_num", 10}}}};
}

void BattleResultDemo::addButton(const std::string& label, platform::Function action) {
    // The number of buttons so far is the new one's position. It is read before the list grows, so
    // the first button gets 0.
    mButtons.push_back(
        addDemoButton(*this, mButtons.size(), 360, 0xFF8E44AD, label, std::move(action)));
}

// The reply must be made before this is called: making it reads the tables that giveLineUp needs.
// Line-up, battle data and type are all in place before the screen receives its values.
void BattleResultDemo::showResult(const Json& reply, int32_t type, const std::string& name) {
    giveLineUp();
    DuplicateManager::battleData = reply;
    DuplicateManager::battleType = type;
    // A repeat finds the screen still here and fills it again. After a close the reference is
    // null, and a new screen is made.
    if (!mResult) {
        mResult = BattleResult::create(platform::Function::weak(this, &BattleResultDemo::onRepeat),
                                       platform::Function::weak(this, &BattleResultDemo::onClose));
    }
    namespace R = game::tools;
    // Null when the reply has no battle part, which then counts as a loss with no stars. A result
    // that is not a JSON boolean, such as the number 1, counts as a loss too.
    const Json* battle = R::Record::member(reply, "battle");
    const bool win = battle && R::Record::member(*battle, "result") &&
                     R::Record::member(*battle, "result")->is_boolean() &&
                     R::Record::member(*battle, "result")->get<bool>();
    const int32_t coin = R::Record::countField(reply, "add_coin");
    // The last argument tells whether "add_coin" and "coin" differ.
    mResult->setData(3, R::Record::countField(reply, "add_exp"), coin,
                     battle ? R::Record::intField(*battle, "star") : 0, win,
                     coin != R::Record::countField(reply, "coin"));
    hidePage(true);
    mResult->addResultPan();
    mShown = name;
    platform::testTrace("result shown: " + name);
}

void BattleResultDemo::onRepeat() {
    // As the battle scene does: off the window layer, replayed, shown again.
    mResult->removeFromParent(false);
    platform::testTrace("result: repeat");
    // Reply and type come from the shared managers, where showResult left them, so the same
    // outcome appears again under the same name.
    showResult(DuplicateManager::battleData, DuplicateManager::battleType, mShown);
}

void BattleResultDemo::onClose() {
    // The screen is disposed here, while onRepeat passes false because it needs the screen again.
    if (mResult) mResult->removeFromParent(true);
    mResult = nullptr;
    hidePage(false);
    platform::testTrace("result closed: " + mShown);
}

void BattleResultDemo::hidePage(bool hidden) {
    if (hidden) {
        // A filled list means that the page is hidden already, as on a repeat, and a second pass
        // would add nothing useful. Without a parent there are no siblings to hide.
        if (!mHidden.empty() || !parent()) return;
        for (int32_t i = 0; i < parent()->numChildren(); ++i) {
            auto* child = parent()->getChildAt(i);
            // The window layer stays visible because the result is shown in it. Children that were
            // invisible before are not recorded, so closing the result does not reveal them. The
            // demo itself is among the children that are hidden.
            if (child == game::Global::windowLayer.get() || !child->visible()) continue;
            child->setVisible(false);
            mHidden.emplace_back(child);
        }
        return;
    }
    // The references are weak, so a child destroyed in the meantime is skipped. The list is
    // emptied afterwards, as hiding works only from an empty one.
    for (auto& weak : mHidden)
        if (auto child = weak.lock()) child->setVisible(true);
    mHidden.clear();
}

void BattleResultDemo::openAward(size_t step) {
    readBattleDemoTables();
    DuplicateManager::battleType = DuplicateManager::DUPLICATE;
    const auto& config = game::tools::Config::gi();
    // Built anew on each call, after the tables have been read, because the ids in it come from
    // them. The last flag is passed on to the popup and says whether the data has the form of a
    // reply's "block" or of its "award".
    const struct {
        const char* name;
        Json award;
        bool isBlock;
    } steps[] = {
        {"equipment award", stageVictory()["award"], false},
        {"skill award", Json{{"type", "skill"}, {"info", {{"id", firstIds(config.skill, 1)[0]}}}},
         false},
        {"fragment award", Json{{"type", 2}, {"item_id", 1027}, {"num", 1}}, true},
    };
    // Steps 0 to 2 open a popup. The call with 3, made after the last one closes, ends the chain.
    if (step >= std::size(steps)) return;
    auto* popup = BattleAward::gi();
    popup->setAwadData(steps[step].award, steps[step].isBlock);
    // It runs as the popup closes: the next one opens on a later turn, once this one is gone.
    const std::string name = steps[step].name;
    // The demo may be gone by the time the popup closes or the posted call runs. The lock then
    // fails and the chain stops there. Name and step are captured by value, since the locals end
    // with this call.
    platform::WeakRef<BattleResultDemo> self(this);
    popup->closeFun = platform::Function([name, self, step] {
        platform::testTrace(name + " closed");
        platform::MainLoop::current().post([self, step] {
            if (auto demo = self.lock()) demo->openAward(step + 1);
        });
    });
    popup->addPopUp();
    platform::testTrace(name + " shown");
}

void BattleResultDemo::openGifts(size_t step) {
    readBattleDemoTables();
    DuplicateManager::battleType = DuplicateManager::DUPLICATE;
    giveLineUp();
    // Three cards are asked for so that cards[2] exists. It is the third card of the line-up just
    // given, so the fragments are for a card the player owns.
    const auto cards = firstIds(game::tools::Config::gi().cards, 3);
    const struct {
        const char* name;
        Json block;
    } steps[] = {
        {"chapter piece gift", stageVictory()["block"]},
        {"card fragments gift", Json{{"type", 3}, {"item_id", cards[2]}, {"num", 5}}},
    };
    if (step >= std::size(steps)) return;
    auto* popup = BattleGifts::gi();
    popup->addPopUp();
    popup->setGiftData(steps[step].block);
    // Step and name are kept in members because watchGifts takes no arguments and runs on later
    // frames.
    mGiftsStep = step;
    mGiftsName = steps[step].name;
    platform::testTrace(mGiftsName + " shown");
    // Added once for each popup. The call that ends the chain returns before this point and leaves
    // no listener behind.
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &BattleResultDemo::watchGifts));
}

// Asks on each frame whether the popup still exists, and goes on to the next step on the first
// frame without one.
void BattleResultDemo::watchGifts() {
    // The popup disposes itself as it closes, so no listener of its own is left to tell.
    if (BattleGifts::current()) return;
    // The listener has to go before openGifts adds it again for the next popup. Removed
    // afterwards, it would take the new one away and the chain would stall.
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &BattleResultDemo::watchGifts));
    platform::testTrace(mGiftsName + " closed");
    openGifts(mGiftsStep + 1);
}

}  // namespace app
