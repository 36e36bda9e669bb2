/*
 * Turns a ranking reply into a list of pooled rows that are filled one at a time. setRankData
 * sorts the entries and pairs each shown one with a row, and fill then walks _itemIdx from 0 to
 * _itemLen. A row answers through loadOverFun, which moves the index on and either lets the
 * running loop continue or restarts fill. The list stays hidden until the index reaches the end.
 * Once _disposed is set, late answers and new replies change nothing.
 */
#include "game/gameScene/duel/DuelRankUI.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Image.h"
#include "game/Global.h"
#include "game/managers/BaseManager.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"

namespace game::gameScene::duel {

using platform::Json;
using platform::Value;
using tools::Record;

namespace {

// Null when the record holds no object or its "content" is no rank row, so callers test the result
// before using it.
DuelRankItem* rankRowOf(const Value& record) {
    auto* object = dynamic_cast<platform::DynamicObject*>(record.asObject());
    return object ? dynamic_cast<DuelRankItem*>(object->get("content").asObject()) : nullptr;
}

// The objects of an array member of the reply (anything else in it is left out).
std::vector<Json> entriesOf(const Json& data, std::string_view key) {
    std::vector<Json> list;
    // A missing or non-array member gives an empty list, so that part of the ranking simply has no
    // rows.
    const Json* member = Record::member(data, key);
    if (!member || !member->is_array()) return list;
    for (const Json& entry : *member)
        if (entry.is_object()) list.push_back(entry);
    return list;
}

}  // namespace

DuelRankUI::DuelRankUI() {
    addRankList();
}

DuelRankUI::~DuelRankUI() = default;

// The callbacks are bound to virtual methods, so rows made during this constructor still reach a
// subclass's clickDuel and clickView when they are tapped later.
Value DuelRankUI::newRow() {
    auto row = platform::make<DuelRankItem>(platform::Function::weak(this, &DuelRankUI::clickDuel),
                                            platform::Function::weak(this, &DuelRankUI::clickView));
    row->loadOver = platform::Function::weak(this, &DuelRankUI::loadOverFun);
    auto record = platform::make<platform::DynamicObject>();
    record->set("content", Value(row));
    return Value(record);
}

void DuelRankUI::addRankList() {
    setRoll();
    for (size_t i = 0; i < POOL; ++i) _rankList.push_back(newRow());
}

void DuelRankUI::setRoll() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _iconListConllection);
    _layout = ui::stackRows(*_cardList, {.gap = 6, .top = 5, .bottom = 5, .left = 3});
    _layout->setVerticalAlign("center");
    _layout->setHasVariableItemDimensions(true);
    _cardList->setItemRendererFactory([this] { return tileListItemRendererFactory(); });
    _cardList->setWidth(Global::stageWidth);
    _cardList->setHeight(580);
    _cardList->setY(80);
    addChild(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
DuelRankUI::tileListItemRendererFactory() {
    auto renderer = ui::plateRowRenderer(0, 0);
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// Negative puts a first: ranks 3 and 7 give -4. A difference that is not a number counts as a tie.
int32_t DuelRankUI::sortByRank(const Json& a, const Json& b) {
    const double d = Record::numberField(a, "rank") - Record::numberField(b, "rank");
    return std::isnan(d) ? 0 : Record::clampedInt(std::trunc(d));
}

void DuelRankUI::setRankData(const Json& data) {
    if (_disposed) return;
    // The reply is read, never changed: the own entry joins a copy of the attack list.
    std::vector<Json> top = entriesOf(data, "top_list");
    std::vector<Json> attack = entriesOf(data, "attack_list");
    const Json* rankInfo = Record::member(data, "rank_info");
    _selfRank = rankInfo ? Record::intField(*rankInfo, "rank") : 0;
    _selfScore = Record::intField(data, "score_info");
    const auto byRank = [](const Json& a, const Json& b) { return sortByRank(a, b) < 0; };
    // With own rank 57 and attack ranks 40, 50 and 60, the list becomes 40, 50, 57, 60, and the
    // top list keeps the reply's order. With own rank 4, or without rank_info, nothing is added
    // and the top list is sorted instead.
    if (_selfRank > TOP && rankInfo && rankInfo->is_object())
        attack.push_back(*rankInfo);
    else
        std::stable_sort(top.begin(), top.end(), byRank);
    std::stable_sort(attack.begin(), attack.end(), byRank);

    // Rows still loading from an earlier fill report nothing any more.
    for (const Value& record : _rankList)
        if (auto* row = rankRowOf(record)) row->stopWaiting();
    _cardList->setVisible(false);
    _listArr.clear();
    _attRankArr.clear();
    // Points into the pool, whose rows are about to be handed to other players, so the old choice
    // must not survive a new reply.
    _selfItem = nullptr;
    _totalData.clear();
    size_t counter = 0;
    // A call must be paired with one push to _totalData: setItemData relies on _listArr[i] and
    // _totalData[i] belonging together.
    auto takeRow = [this, &counter] {
        // The pool grows when a reply needs more rows than it holds.
        if (counter == _rankList.size()) _rankList.push_back(newRow());
        _listArr.push_back(_rankList[counter++]);
    };
    for (const Json& entry : top) {
        takeRow();
        _totalData.push_back(entry);
    }
    for (const Json& entry : attack) {
        const int32_t rank = Record::intField(entry, "rank");
        // Recorded before the rank test on purpose: attack ranks 8, 12 and 15 all go to the rows
        // as challengeable ranks, but 8 gets no second row, as ranks up to 10 belong to the top
        // list.
        _attRankArr.push_back(rank);
        if (rank < TOP + 1) continue;
        takeRow();
        _totalData.push_back(entry);
    }
    ui::fillList(*_cardList, _iconListConllection, _listArr);
    _cardList->setVerticalScrollPosition(1);
    _itemIdx = 0;
    _itemLen = static_cast<int32_t>(_totalData.size());
    fill();
}

// If row 0 reports at once and row 1 later, the loop fills 0 and 1 and leaves; row 1's report then
// moves the index to 2 and calls fill again.
void DuelRankUI::fill() {
    // Rows that report at once are followed by the next in this loop, not by a call inside the
    // report, so that a long list never runs the stack out.
    _filling = true;
    while (!_disposed && _itemIdx < _itemLen) {
        // Cleared before the call because the row may report while setItemData is still running.
        _advanced = false;
        setItemData();
        if (!_advanced) break;
    }
    _filling = false;
    // The list shows once the last row is filled (at once when there is no row).
    if (!_disposed && _itemIdx >= _itemLen && !_cardList->visible()) {
        _cardList->setVisible(true);
        platform::testTrace("duel ranking shown " + std::to_string(_itemLen));
    }
}

void DuelRankUI::setItemData() {
    if (_disposed || _itemIdx < 0 || _itemIdx >= _itemLen) return;
    auto* row = rankRowOf(_listArr[static_cast<size_t>(_itemIdx)]);
    const Json& entry = _totalData[static_cast<size_t>(_itemIdx)];
    if (!row) return;
    // The player's row is recognised by its rank, and is known from the moment it is filled.
    if (Record::intField(entry, "rank") == _selfRank) _selfItem = row;
    row->setItemData(entry, _attRankArr, _selfRank, _selfScore);
}

// One report moves the fill on by exactly one row, which is why setRankData silences rows of an
// earlier fill before it resets the index.
void DuelRankUI::loadOverFun() {
    if (_disposed || _itemIdx >= _itemLen) return;
    ++_itemIdx;
    if (_filling)
        _advanced = true;
    else
        fill();
}

// Without effect while the player's row is not filled yet or the player is not listed.
void DuelRankUI::updataSelfSocre(int32_t socre) {
    if (_selfItem) _selfItem->updataScore(socre);
}

std::vector<DuelRankItem*> DuelRankUI::rows() const {
    std::vector<DuelRankItem*> list;
    for (const Value& record : _listArr)
        if (auto* row = rankRowOf(record)) list.push_back(row);
    return list;
}

void DuelRankUI::clickDuel(std::string, std::string) {}

void DuelRankUI::clickView(std::string, std::string) {}

// The flag is set first so that a report arriving during the teardown cannot restart the fill.
void DuelRankUI::dispose() {
    if (_disposed) return;
    _disposed = true;
    for (const Value& record : _rankList)
        if (auto* row = rankRowOf(record)) row->stopWaiting();
    // Taken while _listArr is still full. Listed rows are left to disposeList, and the loop below
    // skips them: of 25 pooled rows with 18 listed, it disposes 7.
    const std::vector<DuelRankItem*> listed = rows();
    if (_cardList) _cardList->removeFromParent(false);
    managers::BaseManager::gi().disposeList(_iconListConllection.get(), _cardList.get());
    // Pool rows the list did not hold are released here.
    for (const Value& record : _rankList)
        if (auto* row = rankRowOf(record);
            row && std::find(listed.begin(), listed.end(), row) == listed.end())
            row->dispose();
    _rankList.clear();
    _listArr.clear();
    _totalData.clear();
    _selfItem = nullptr;
    Sprite::dispose();
}

}  // namespace game::gameScene::duel
