/*
 * Lists the rivals who can be attacked for one fragment and runs the attack. A single shared
 * instance keeps a fixed pool of rows, which setData refills from a reply, with the refresh button
 * as the last entry of the scrolling list. A tap on a rival sends the attack, and its reply opens
 * the battle scene with a callback that passes the outcome to attackResultFun. The owner must set
 * attackResultFun and closeBackFun to hear of results and closing. The skill and fragment given to
 * setData are kept for later refreshes and attacks.
 */
#include "game/gameScene/activity/r_chapter/RChapterBattlePan.h"

#include <cmath>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/activity/r_chapter/RCBattleItem.h"
#include "game/items/Backgound.h"
#include "game/managers/DuplicateManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/button/BlueButton.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/fillList.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::activity::r_chapter {

namespace {

// The holder is allocated once and not deleted, so no destructor runs for it at program exit. The
// reference inside can be emptied and filled again.
platform::Ref<RChapterBattlePan>& snatchListInstance() {
    static auto* single = new platform::Ref<RChapterBattlePan>;
    return *single;
}

platform::Value snatchListRow(engine::display::DisplayObject* content) {
    auto record = platform::make<platform::DynamicObject>();
    // The key "content" must match the icon field set in tileListItemRendererFactory, or the rows
    // would come out without their display object.
    record->set("content", platform::Value(platform::Ref<engine::display::DisplayObject>(content)));
    return platform::Value(record);
}

// A stage size that is not yet known is NaN, which must not reach the integer casts in the
// constructor.
double snatchStageSize(double value, double fallback) {
    return std::isnan(value) ? fallback : value;
}

}  // namespace

RChapterBattlePan* RChapterBattlePan::gi() {
    auto& single = snatchListInstance();
    // Built on first use, and again on the next call after the runState entry below has cleared
    // it.
    if (!single) single = platform::make<RChapterBattlePan>();
    return single.get();
}

const RunState::Entry RChapterBattlePan::runState{RunState::Part::Screens, [] {
                                                      auto& single = snatchListInstance();
                                                      // Nothing to tear down if the list was not opened.
                                                      // Otherwise it leaves the display tree, is disposed
                                                      // while the reference still holds it, and is
                                                      // released last.
                                                      if (!single) return;
                                                      single->removeFromParent();
                                                      single->dispose();
                                                      single = nullptr;
                                                  }};

RChapterBattlePan::RChapterBattlePan() {
    const auto& lang = tools::Lang::gi();
    setY(120);
    const double width = snatchStageSize(Global::stageWidth, 640);
    const double height = snatchStageSize(Global::stageHeight, 960);
    auto dimmer = platform::make<tools::DrawRectangle>(int32_t(width), int32_t(height), 0, 0.3,
                                                       tools::DrawRectangle::RECT, 0);
    // The panel sits at y 120, so -140 puts the dimmer's top at -20 in the parent, above the panel
    // itself.
    dimmer->setY(-140);
    // The dimmer is for show and takes no touches.
    dimmer->setTouchable(false);
    addChild(dimmer.get());
    auto bg = platform::make<items::Backgound>("u_backgroundB");
    bg->setY(59);
    bg->setHeight(700);
    bg->setTouchable(false);
    addChild(bg.get());
    if (auto line = ui::WidgetAssets::getBgUI("u_buttonline")) {
        // Lines across the stage above and (turned over) below the background, whatever size
        // the picture has.
        _upperLine = platform::make<engine::display::Image>(line.get());
        ui::windows::WindowsBgB::stretchLine(*_upperLine);
        _upperLine->setY(59);
        addChild(_upperLine.get());
        _lowerLine = platform::make<engine::display::Image>(line.get());
        ui::windows::WindowsBgB::stretchLine(*_lowerLine);
        // Negating the current scale turns the picture over and keeps the height that stretchLine
        // left it with; a plain -1 could change that height.
        _lowerLine->setScaleY(-_lowerLine->scaleY());
        _lowerLine->setY(755);
        addChild(_lowerLine.get());
    }
    // The tab is as wide as its caption's box ("普通技能残章" at 30 runs past the picture's own
    // width), the title after it.
    constexpr double tabX = 32, tabWidth = 212, tabHeight = 60;
    if (auto tabTexture = ui::WidgetAssets::getButtonUI("u_buttenC01")) {
        _tabImg = platform::make<engine::display::Image>(tabTexture.get());
        _tabImg->setX(tabX);
        _tabImg->setWidth(tabWidth);
        _tabImg->setHeight(tabHeight);
        addChild(_tabImg.get());
    }
    _tabLabel = platform::make<engine::text::TextField>(
        int32_t(tabWidth), int32_t(tabHeight), lang.getBtn("commskill") + lang.getBtn("chapter"),
        Global::BASEFONT, 30, 0xFFFFFF, true);
    _tabLabel->setHAlign("center");
    _tabLabel->setX(tabX);
    addChild(_tabLabel.get());
    _titleTf =
        platform::make<engine::text::TextField>(200, 35, "", Global::BASEFONT, 25, 0xFFFFFF, true);
    _titleTf->setHAlign("left");
    // 32 + 212 + 12 = 256: the title starts 12 past the tab's right edge and moves with the tab's
    // constants.
    _titleTf->setX(tabX + tabWidth + 12);
    _titleTf->setY(26);
    addChild(_titleTf.get());
    _backBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &RChapterBattlePan::onCloseClick), lang.getBtn("back"));
    _backBtn->setName("snatchBack");
    // Inside the stage's right edge (the face is 150 wide).
    _backBtn->setX(480);
    addChild(_backBtn.get());
    // The rows are a fixed pool of ROWS items made once. setData refills them, so a refresh
    // creates no new rows or listeners.
    for (size_t i = 0; i < ROWS; ++i)
        _rows.push_back(platform::make<RCBattleItem>(
            platform::Function::weak(this, &RChapterBattlePan::clickCallBack),
            platform::Function::weak(this, &RChapterBattlePan::loadOverFun)));
    // Made before showRows runs, because the button is an entry of the list.
    _refreshBtn = platform::make<ui::button::BlueButton>(
        platform::Function::weak(this, &RChapterBattlePan::onRefreshClick),
        lang.getBtn("chapchangerival"));
    _refreshBtn->setBackSize(200, 0);
    _refreshBtn->setName("snatchRefresh");
    // The list is built at once; the card pictures fill in as they arrive.
    showRows(0);
    // showRows has already prepared the entries by now. It could not fill the list itself, as
    // _cardList is still null at that point, so makeList does it.
    makeList();
}

RChapterBattlePan::~RChapterBattlePan() = default;

void RChapterBattlePan::dispose() {
    // The rows are the list's icons and live in the rows array too: the list lets go of them
    // first, then each goes with its listeners.
    if (_cardList) _cardList->dispose();
    // The whole pool is disposed here, including rows that are not in the list because there were
    // fewer rivals.
    for (auto& row : _rows) row->dispose();
    if (_refreshBtn) _refreshBtn->dispose();
    _listArr.clear();
    engine::display::Sprite::dispose();
}

// Rebuilds the entries as the first rows of the pool followed by the refresh button: 3 rivals give
// 4 entries, and 0 leave just the button, so another search remains possible.
void RChapterBattlePan::showRows(size_t rivals) {
    _listArr.clear();
    for (size_t i = 0; i < rivals && i < _rows.size(); ++i)
        _listArr.push_back(snatchListRow(_rows[i].get()));
    _listArr.push_back(snatchListRow(_refreshBtn.get()));
    if (_cardList) ui::fillList(*_cardList, _listConllection, _listArr);
}

void RChapterBattlePan::makeList() {
    // A second call would add a second list over the first.
    if (_cardList) return;
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, _listArr);
    auto layout = platform::make<toolkit::layout::VerticalLayout>();
    layout->setGap(20);
    layout->setPaddingTop(10);
    // Rival rows and the refresh button need not be equally high, so the layout has to measure
    // them one by one.
    layout->setHasVariableItemDimensions(true);
    layout->setHorizontalAlign("justify");
    _cardList->setLayout(toolkit::core::InterfaceRef<toolkit::layout::ILayout>(layout.get()));
    _cardList->setVerticalScrollPolicy("on");
    _cardList->setHorizontalScrollPolicy("off");
    _cardList->setItemRendererFactory([this] { return tileListItemRendererFactory(); });
    _cardList->setWidth(snatchStageSize(Global::stageWidth, 640));
    _cardList->setHeight(590);
    _cardList->setY(115);
    addChild(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
RChapterBattlePan::tileListItemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    // The renderer shows the display object of the entry as its icon, which is how whole rows with
    // their own buttons get into the list.
    renderer->setIconField("content");
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

void RChapterBattlePan::loadOverFun() {
    ++_itemIdx;
}

void RChapterBattlePan::setData(const std::string& title, const platform::Json& data,
                                int32_t skillId, int32_t chapId) {
    // Kept because onRefreshClick and clickCallBack send them again without going back to the
    // page.
    _skillId = skillId;
    _chapId = chapId;
    _titleTf->setText(title);
    size_t rivals = 0;
    if (data.is_array()) {
        for (const auto& entry : data) {
            if (rivals == _rows.size()) break;
            // Entries that are not objects are skipped without leaving a gap: an object, a null
            // and another object fill rows 0 and 1. Rivals beyond the pool's size are dropped by
            // the check above.
            if (!entry.is_object()) continue;
            _rows[rivals++]->setData(entry);
        }
    }
    // Rows past this number may still hold an earlier rival, but they are left out of the list.
    showRows(rivals);
    platform::testTrace("snatch list: " + std::to_string(rivals) + " rivals for fragment " +
                        std::to_string(chapId) + " of skill " + std::to_string(skillId));
}

void RChapterBattlePan::onRefreshClick() {
    net::ApiParams params;
    // _chapId already counts from 1, so it goes out unchanged, unlike the page's own index.
    params.add("itemId", _skillId).add("blockType", _chapId);
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::CHAPSEIZE, params,
        platform::Function::weak(this, &RChapterBattlePan::onListResult), nullptr, true);
}

void RChapterBattlePan::onListResult(const platform::Value& result) {
    const platform::Json reply = platform::toJson(result);
    const platform::Json* list = tools::Record::member(reply, "user_list");
    // A refresh changes just the rivals, so the title is read back from its field and the ids are
    // passed in again. A missing list clears the rivals.
    setData(_titleTf->text(), list ? *list : platform::Json(), _skillId, _chapId);
}

void RChapterBattlePan::clickCallBack(const platform::Value& userId) {
    // One attack at a time: a second tap while the reply is out would book a second battle.
    if (_attacking) return;
    // Checked before any state changes, so a refusal leaves the attack flag and the level-up
    // setting as they were.
    if (!managers::DuplicateManager::checkHasPower()) return;
    // Kept so that attackAgain can repeat the attack after the failure dialogue.
    _suserId = platform::toString(userId);
    // Saved before it is switched off, so onAttackFault can put back the earlier value, which may
    // itself have been false.
    _levelUpBefore = Global::showLevelUp;
    Global::showLevelUp = false;
    _attacking = true;
    net::ApiParams params;
    params.add("userid", _suserId).add("itemId", _skillId).add("blockType", _chapId);
    platform::testTrace("snatch: attacking " + _suserId);
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::CHAPATTACK, params,
        platform::Function::weak(this, &RChapterBattlePan::onAttackResult),
        platform::Function::weak(this, &RChapterBattlePan::onAttackFault), false);
}

void RChapterBattlePan::onAttackFault() {
    _attacking = false;
    // No battle follows: the level-up popup must not stay switched off.
    Global::showLevelUp = _levelUpBefore;
}

void RChapterBattlePan::attackAgain() {
    // Goes through the same checks as a tap, so a repeat is also refused while an attack is out or
    // when power is lacking.
    clickCallBack(platform::Value(_suserId));
}

void RChapterBattlePan::onAttackResult(const platform::Value& result) {
    // Cleared as soon as the reply is in, so that a later attackAgain is not refused.
    _attacking = false;
    platform::Ref<RChapterBattlePan> self(this);
    const platform::Json reply = platform::toJson(result);
    // The callback may run long after this method returns, so it holds its own copy of the reply
    // and a reference that keeps the list alive.
    auto battleInitOver = [self, reply] {
        const auto outcome = attackOutcome(reply);
        const bool isGet = outcome.first;
        const bool won = outcome.second;
        platform::testTrace(std::string("snatch: fragment ") + (isGet ? "won" : "not won") +
                            ", battle " + (won ? "won" : "lost"));
        if (auto callback = self->attackResultFun) callback(isGet, won);
    };
    SceneController::gi()->gotoBattleScene(result, managers::DuplicateManager::CHAP,
                                           platform::Function(battleInitOver));
}

// Two fields are called "result": the outer one tells whether the fragment was gained, the one
// inside "battle" whether the battle was won. An outer false with an inner true gives {false,
// true}. A missing field counts as false.
std::pair<bool, bool> RChapterBattlePan::attackOutcome(const platform::Json& reply) {
    const platform::Json* battle = tools::Record::member(reply, "battle");
    const platform::Json* won = battle ? tools::Record::member(*battle, "result") : nullptr;
    const platform::Json* got = tools::Record::member(reply, "result");
    return {got && platform::toBoolean(*got), won && platform::toBoolean(*won)};
}

void RChapterBattlePan::onCloseClick() {
    // The owner is told first and brings its page back, then the list leaves the display tree. It
    // is not disposed, so gi() returns the same object for the next opening.
    if (auto callback = closeBackFun) callback();
    removeFromParent();
}

}  // namespace game::gameScene::activity::r_chapter
