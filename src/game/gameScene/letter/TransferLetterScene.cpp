/*
 * Loads the notices of one mail tab, keeps them in _letterData and shows them as pooled rows in a
 * toolkit list. A tab click leads to onLaberClick, whose reply passes through onResult to
 * setLetterList, which builds the list once and refills it afterwards. _rows, _itemArr and
 * _listArr match by index. A collect press comes back through clickCallBack; _letterId and _index
 * then remember the claimed notice until onRewardResult marks it read, books the rewards and opens
 * the window.
 */
#include "game/gameScene/letter/TransferLetterScene.h"

#include <cmath>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/managers/GiftsManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/ImageCache.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"

namespace game::gameScene::letter {

using net::ApiLoader;
using platform::Json;
using platform::Value;
using tools::Lang;

TransferLetterScene::TransferLetterScene() : Scene("", "") {}

TransferLetterScene::~TransferLetterScene() = default;

void TransferLetterScene::registerScene() {
    // The factory ignores the function it is handed, and each call makes a new scene.
    SceneController::registerFactory("sendMsg", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<TransferLetterScene>());
    });
}

// Returns a copy and keeps two cases apart: an empty array is a valid list and clears the rows,
// while no list gives nullopt and leaves the former notices standing.
std::optional<Json> TransferLetterScene::lettersOf(const Json& data) {
    const Json* list = tools::Reply::listMember(data, "list");
    if (!list) return std::nullopt;
    return *list;
}

// Brings both reply shapes to one vector: a single object gives one entry, an array gives its
// object members in order, so an object, a 5 and another object give two entries. Anything else
// gives an empty vector.
std::vector<Json> TransferLetterScene::rewardsOf(const Json& data) {
    std::vector<Json> entries;
    const Json* reward = tools::Record::member(data, "reward");
    if (!reward) return entries;
    if (reward->is_array()) {
        for (const Json& entry : *reward)
            if (entry.is_object()) entries.push_back(entry);
    } else if (reward->is_object()) {
        entries.push_back(*reward);
    }
    return entries;
}

void TransferLetterScene::initialize() {
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    // A frame that has not shown the window background yet (a test's) gets it here: its line
    // is the reference of the layout.
    if (!_winBg->commLine()) _winBg->setWindowsBg();
    // Set on every entry, not just the first, and before setLaberPos below, which takes the
    // background's y to place the tabs.
    _winBg->setY(20);
    if (!_isInit) {
        if (!_laber) {
            _laber = platform::make<tools::ButtonGroup>(
                nullptr, nullptr,
                std::vector<Value>{Value(Lang::gi().getBtn("system")),
                                   Value(Lang::gi().getBtn("battlevs")),
                                   Value(Lang::gi().getBtn("levelmessage"))});
            addChild(_laber.get());
            _winBg->setLaberPos(_laber.get(), static_cast<int32_t>(_winBg->y()), 1);
            _laber->addEventListener(
                tools::ButtonGroup::CLICK_BTN_GROUP,
                platform::Function::weak(this, &TransferLetterScene::onLaberClick));
        }
        _labIdx = 0;
        _isInit = true;
    }
    // _labIdx is reset only on the first entry, so coming back to the scene selects the tab that
    // was open last.
    _laber->defaultSelectBtn(_labIdx);
    if (auto* frame = IMainFrame::current()) frame->setSideButtonsVisible(false);
    dispatchEventWith(SCENEREADY);
}

void TransferLetterScene::dispose() {
    // Rows of the pool that no list shows are outside the display tree.
    for (const auto& row : _rows) row->dispose();
    Scene::dispose();
}

void TransferLetterScene::onLaberClick(engine::events::Event* e) {
    // The event's data is the tab's index and goes to the server as "type": the third tab sends 2.
    // A null event stands for the first tab.
    _labIdx = e ? platform::toInt32(e->data()) : 0;
    platform::make<ApiLoader>(true)->load(
        ApiLoader::TRANSFERLET, net::ApiParams{{"type", std::to_string(_labIdx)}},
        platform::Function::weak(this, &TransferLetterScene::onResult), {}, true);
}

void TransferLetterScene::onResult(const Json& data) {
    // A reply without a list keeps what the list shows.
    if (auto letters = lettersOf(data)) _letterData = std::move(*letters);
    // Runs even when the reply had no list; the rows are then filled again from the kept records,
    // including any is_read set by a claim.
    setLetterList();
}

void TransferLetterScene::setLetterList() {
    // _letterData is no array until the first list has arrived, so no list control is made before
    // then.
    if (!_letterData.is_array()) return;
    const size_t n = _letterData.size();
    _itemLen = _rows.size();
    // The loop below indexes _rows and _itemArr up to n - 1, so the pool must be grown first.
    // "icon" has to match the field set in contentListItemRendererFactory, through which the list
    // finds the row to show.
    ui::growRowPool(_rows, _itemArr, n, "icon", [this](size_t) {
        return platform::make<LetterItem>(
            platform::Function::weak(this, &TransferLetterScene::clickCallBack));
    });
    _listArr.clear();
    for (size_t i = 0; i < n; ++i) {
        _rows[i]->setItemData(_letterData[i], static_cast<int32_t>(i));
        // Only the first n pool entries are listed: when 3 notices follow 8, the other 5 rows stay
        // in the pool, unlisted.
        _listArr.push_back(_itemArr[i]);
    }
    if (!_cardList)
        makeList();
    else
        ui::fillList(*_cardList, _listConllection, _listArr);
    platform::testTrace("mail rows " + std::to_string(n) + " tab " + std::to_string(_labIdx));
}

void TransferLetterScene::clickCallBack(int32_t letterId, int32_t index) {
    // Must come before the two assignments: they describe the claim under way, and overwriting
    // them would make its reply mark the wrong notice.
    if (_claim.out()) return;  // one claim at a time
    _letterId = letterId;
    _index = index;
    // One claim at a time: a second tap while one is out claims nothing more.
    _claim.send(ApiLoader::LETTERREWARD, net::ApiParams{{"id", std::to_string(letterId)}},
                platform::Function::weak(this, &TransferLetterScene::onRewardResult));
}

void TransferLetterScene::onRewardResult(const Json& data) {
    // The notice may be gone from the list (another tab listed meanwhile): only a record still
    // standing at that place with that id counts as read.
    if (_index >= 0 && static_cast<size_t>(_index) < _letterData.size()) {
        Json& notice = _letterData[static_cast<size_t>(_index)];
        const Json* id = tools::Record::member(notice, "id");
        // With is_read at 1 the next fill of this row shows no button. If notice 7 was claimed at
        // place 2 and another tab has since put notice 9 there, the ids differ and nothing is
        // marked.
        if (notice.is_object() && id && platform::toInt32(*id) == _letterId) notice["is_read"] = 1;
    }
    std::vector<Value> records;
    for (const Json& entry : rewardsOf(data)) {
        // An entry without a display record is left out of the window but still booked by
        // saveGifts, so the window can list fewer rewards than were saved.
        if (auto vo = managers::GiftsManager::getShowGiftVO(entry, false)) records.emplace_back(vo);
        managers::GiftsManager::saveGifts(entry, false);
    }
    platform::testTrace("mail reward collected: notice " + std::to_string(_letterId) + ", " +
                        std::to_string(records.size()) + " rewards");
    tools::AlertManager::gi()->alertReceiveWindow(records);
}

void TransferLetterScene::makeList() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, _listArr);
    _layout = ui::stackRows(*_cardList, {.gap = 10});
    _cardList->setItemRendererFactory([this] { return contentListItemRendererFactory(); });
    _cardList->setWidth(Global::stageWidth);
    _cardList->setHeight(LIST_HEIGHT);
    // Hangs the list LIST_GAP below the background's own top, so a winBgY of 100 gives 170.
    _cardList->setY((_winBg ? _winBg->winBgY() : 0) + LIST_GAP);
    addChild(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
TransferLetterScene::contentListItemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    // The stock renderer shows the whole LetterItem as its icon, read from the "icon" field of
    // each list entry.
    renderer->setIconField("icon");
    if (auto skin = getDefaultSkin()) renderer->setDefaultSkin(skin.get());
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

platform::Ref<engine::display::DisplayObject> TransferLetterScene::getDefaultSkin() {
    return tools::ImageCache::highlineSkin(tools::ImageCache::highline_3, LetterItem::ROW_WIDTH,
                                           LetterItem::ROW_HEIGHT);
}

// Checks _listArr as well because the pool can be longer than the list: with 3 rows shown out of 8
// pooled, index 5 gives null.
LetterItem* TransferLetterScene::row(size_t i) const {
    return i < _listArr.size() && i < _rows.size() ? _rows[i].get() : nullptr;
}

}  // namespace game::gameScene::letter
