/*
 * Runs three tabs and a search mode through one shared list: a tab click or mode change chooses
 * the records, setItem writes them into pooled rows, and the list shows as many of those rows as
 * there are records. Each tab has a flag telling whether its records are held; setData asks the
 * server when the flag is clear and redraws from memory when it is set. Row taps return a record
 * and a pool index, and what the later answer needs of them waits in members, because the success
 * handlers of those actions take no arguments. The list is made by the first setItem, so earlier
 * code must expect it to be null.
 */
#include "game/gameScene/grudge/GrudgeScene.h"

#include <cmath>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/cardInfo/ViewRivalCardPan.h"
#include "game/gameScene/grudge/ControlPopUp.h"
#include "game/gameScene/grudge/LeaveMsgPan.h"
#include "game/net/ApiLoader.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/ImageCache.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/display/Scale9Image.h"

namespace game::gameScene::grudge {

using net::ApiLoader;
using platform::Json;
using platform::Value;
using tools::Lang;

GrudgeScene::GrudgeScene() : Scene("", "") {}

GrudgeScene::~GrudgeScene() = default;

void GrudgeScene::registerScene() {
    SceneController::registerFactory("grudge", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<GrudgeScene>());
    });
}

// A null from listMember is answered with the held list, so a missing key has to be settled before
// that call. With two friends held, a reply of {} gives an empty list, while one whose
// "friends_list" is a text gives the two friends again.
Json GrudgeScene::listOf(const Json& data, const char* key, const Json& held) {
    if (!tools::Record::hasOwn(data, key)) return Json::array();
    const Json* list = tools::Reply::listMember(data, key);
    return list ? *list : held;
}

// A message without a "msg_id" matches nothing, and neither does a null msgId, so an answer to a
// record that had no id leaves the kept messages as they are.
bool GrudgeScene::sameMessage(const Json& message, const Json& msgId) {
    const Json* id =
        message.is_object() && message.contains("msg_id") ? &message["msg_id"] : nullptr;
    return id && !msgId.is_null() && platform::looseEquals(*id, msgId);
}

// Runs at every showing: the first one builds the widgets, later ones only drop the held flags and
// redraw. Both ways end with SCENEREADY.
void GrudgeScene::initialize() {
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    // A frame that has not shown the window background yet (a test's) gets it here: its line
    // is the reference of the layout.
    if (!_winBg->commLine()) _winBg->setWindowsBg();
    if (!_isInit) {
        _laber = platform::make<tools::ButtonGroup>(
            nullptr, nullptr,
            std::vector<Value>{Value(Lang::gi().getBtn("friends")),
                               Value(Lang::gi().getBtn("enemies")),
                               Value(Lang::gi().getBtn("message"))});
        addChild(_laber.get());
        // The tab row stands on the window background's line.
        _winBg->setLaberPos(_laber.get(), static_cast<int32_t>(_winBg->y()), 1);
        _laber->addEventListener(tools::ButtonGroup::CLICK_BTN_GROUP,
                                 platform::Function::weak(this, &GrudgeScene::onLaberClick));
        _laber->setScale();

        _addBtn = platform::make<ui::button::BlueButton>(
            platform::Function::weak(this, &GrudgeScene::onAddFriend),
            Lang::gi().getBtn("addfriend"));
        _addBtn->setName("add");
        // Narrow enough to leave the three tabs free.
        _addBtn->setBackSize(160, 60);
        // The width is read after setBackSize, so the right edge ends 10 short of the stage: with
        // a stage of 640 and a button 160 wide, x is 470.
        _addBtn->setX(Global::stageWidth - 10 - _addBtn->width());
        _addBtn->setY(_laber->y() - 10);
        addChild(_addBtn.get());

        auto face = ui::WidgetAssets::getButtonUI("u_buttenD01");
        _searchBtn = platform::make<tools::BaseButton>(
            face.get(), platform::Function::weak(this, &GrudgeScene::onSelaber),
            Lang::gi().getBtn("search"), face.get());
        _searchBtn->setName("searchTitle");
        _searchBtn->setX(_laber->x());
        _searchBtn->setY(_laber->y());
        _searchBtn->setScaleX(0.8);
        _searchBtn->setScaleY(0.8);
        // This title takes the tab row's place in search mode; onAddFriend switches the two so
        // that one of them is visible at a time.
        _searchBtn->setVisible(false);
        addChild(_searchBtn.get());

        _searchType = LIST_MODE;
        _searchPan =
            platform::make<SearchPan>(platform::Function::weak(this, &GrudgeScene::searchResult));
        _searchPan->setX(SearchPan::PANEL_X);
        // Stacked from the search title's y and height, so this must follow the placing and
        // scaling of that button.
        _searchPan->setY(_searchBtn->y() + _searchBtn->height() + 50);
        _searchPan->setVisible(false);
        addChild(_searchPan.get());

        // Last of the building steps: if the selection raises the click event, onLaberClick runs
        // setData, which needs the listener attached and _addBtn already made.
        _laber->defaultSelectBtn(0);
        _isInit = true;
    } else {
        // Shown again: the lists may have changed on the server meanwhile (a rival's answer, a
        // message, another player's request): every tab asks again, the one shown at once.
        _hasFri = _hasEne = _hasMsg = false;
        // In search mode the results stay on screen; the cleared flags take effect when
        // onAddFriend goes back to the lists.
        if (_searchType == LIST_MODE) setData();
    }
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderUIBg(2);
        frame->setSideButtonsVisible(false);
    }
    dispatchEventWith(SCENEREADY);
}

void GrudgeScene::onSelaber() {}

void GrudgeScene::dispose() {
    // Rows of the pool that no list shows are outside the display tree.
    for (const auto& row : _rows) row->dispose();
    Scene::dispose();
}

// Depends on the mode, so callers must set _searchType before they read it. With a background top
// of 100 the list stands at 150 in list mode and at 216 in search mode, where the search panel
// needs the room.
double GrudgeScene::listY() const {
    const double top = _winBg ? _winBg->winBgY() : 0;
    return top + (_searchType == SEARCH_MODE ? SEARCH_GAP : LIST_GAP);
}

// One button switches both ways. The mode is changed first because listY reads it further down.
void GrudgeScene::onAddFriend() {
    if (_searchType == LIST_MODE) {
        _searchType = SEARCH_MODE;
        _laber->setVisible(false);
        _searchBtn->setVisible(true);
        _addBtn->setText(Lang::gi().getBtn("back"));
        // The friends tab fills the list with recommended players. The enemies tab has none to
        // offer, so its list is hidden until searchResult shows it again. The messages tab cannot
        // lead here by a tap, since setData hides the button there.
        if (_index == 0)
            searchURL();
        else if (_index == 1 && _cardList)
            _cardList->setVisible(false);
        if (_cardList) _cardList->setY(listY());
        _searchPan->setVisible(true);
    } else {
        _searchType = LIST_MODE;
        _laber->setVisible(true);
        _searchBtn->setVisible(false);
        _addBtn->setText(Lang::gi().getBtn("addfriend"));
        // The search wrote its results into the same rows and list, so the tab's own records must
        // be drawn again. On the enemies tab this also replaces the button text set just above
        // with "addenemies".
        setData();
        if (_cardList) {
            _cardList->setVisible(true);
            _cardList->setY(listY());
        }
        _searchPan->setVisible(false);
    }
}

// Each request gets its own loader, and handlers are passed bound weakly to the scene. The failure
// handler is optional; sendMsg is the one caller that gives it, as its panel stays locked until it
// hears the outcome.
void GrudgeScene::request(const char* route, net::ApiParams params, platform::Function success,
                          platform::Function failure) {
    platform::make<ApiLoader>(true)->load(route, params, std::move(success), std::move(failure),
                                          true);
}

// Asks without looking at _hasFri, which lets onDeleteFriSucc force a fresh list; the test of the
// flag belongs to setData. The enemies and messages requests work the same way.
void GrudgeScene::friendsURL() {
    request(ApiLoader::FRIENDS, {}, platform::Function::weak(this, &GrudgeScene::onFriendsResult));
}

// The held list goes into listOf as the fallback, so a malformed member redraws what was there.
// The flag is set in that case too: nothing is asked again until some other step clears it.
void GrudgeScene::onFriendsResult(const Json& data) {
    _friendsData = listOf(data, "friends_list", _friendsData);
    setItem(_friendsData, GrudgeItem::FRI, platform::Function::weak(this, &GrudgeScene::leaveMsg));
    _hasFri = true;
}

void GrudgeScene::enemiesURL() {
    request(ApiLoader::ENEMIES, {}, platform::Function::weak(this, &GrudgeScene::onEnemiesResult));
}

void GrudgeScene::onEnemiesResult(const Json& data) {
    _enemiesData = listOf(data, "enemies_list", _enemiesData);
    // An enemy row's button opens the control popup, where a friend row's button opens the message
    // panel; the action passed here makes that difference.
    setItem(_enemiesData, GrudgeItem::ENE, platform::Function::weak(this, &GrudgeScene::showPopUp));
    _hasEne = true;
}

void GrudgeScene::messageURL() {
    request(ApiLoader::MESSAGELIST, {}, platform::Function::weak(this, &GrudgeScene::onMsgResult));
}

void GrudgeScene::onMsgResult(const Json& data) {
    _msgData = listOf(data, "message_list", _msgData);
    setItem(_msgData, GrudgeItem::MSG, platform::Function::weak(this, &GrudgeScene::leaveMsg));
    _hasMsg = true;
}

void GrudgeScene::searchURL() {
    request(ApiLoader::RECFRIENDS, {},
            platform::Function::weak(this, &GrudgeScene::onSearchResult));
}

// Sets no held flag: recommended players are asked for at each entry into search mode from the
// friends tab, and _searchData serves only as the fallback for a malformed answer.
void GrudgeScene::onSearchResult(const Json& data) {
    _searchData = listOf(data, "user_list", _searchData);
    setItem(_searchData, GrudgeItem::SEARCH,
            platform::Function::weak(this, &GrudgeScene::inviteFriend));
}

// The event carries the tab's position, 0 for friends, 1 for enemies and 2 for messages; a null
// event counts as friends.
void GrudgeScene::onLaberClick(engine::events::Event* e) {
    _index = e ? platform::toInt32(e->data()) : 0;
    setData();
}

void GrudgeScene::setData() {
    switch (_index) {
        case 0:
            _addBtn->setVisible(true);
            _addBtn->setText(Lang::gi().getBtn("addfriend"));
            if (_hasFri)
                setItem(_friendsData, GrudgeItem::FRI,
                        platform::Function::weak(this, &GrudgeScene::leaveMsg));
            else
                friendsURL();
            break;
        case 1:
            _addBtn->setVisible(true);
            _addBtn->setText(Lang::gi().getBtn("addenemies"));
            if (_hasEne)
                setItem(_enemiesData, GrudgeItem::ENE,
                        platform::Function::weak(this, &GrudgeScene::showPopUp));
            else
                enemiesURL();
            break;
        // Any index but 0 and 1 lands here. Messages have no search mode, so the button that
        // enters it is hidden.
        default:
            _addBtn->setVisible(false);
            if (_hasMsg)
                setItem(_msgData, GrudgeItem::MSG,
                        platform::Function::weak(this, &GrudgeScene::leaveMsg));
            else
                messageURL();
            break;
    }
}

// Record i always goes to row i, and growRowPool makes only the rows still missing. After a list
// of five, a list of three refills rows 0 to 2 and _friends takes the first three entries of
// _itemArr; a list of seven then adds rows 5 and 6. A value that is no array shows no rows.
void GrudgeScene::setItem(const Json& list, int32_t kind, platform::Function action) {
    _friends.clear();
    const size_t n = list.is_array() ? list.size() : 0;
    ui::growRowPool(_rows, _itemArr, n, "icon", [&](size_t index) {
        auto row = platform::make<GrudgeItem>(action);
        row->agreeFun = platform::Function::weak(this, &GrudgeScene::agreeCallBack);
        row->refuseFun = platform::Function::weak(this, &GrudgeScene::refuseCallBack);
        row->clickBgFun = platform::Function::weak(this, &GrudgeScene::showPopUp);
        row->index = static_cast<int32_t>(index);
        return row;
    });
    for (size_t i = 0; i < n; ++i) {
        // A reused row still holds the action of its former list, such as inviting a player, so it
        // is replaced each time. The agree, refuse and background actions are the same for every
        // list and are set once, when the row is made.
        _rows[i]->setClickFun(action);
        _rows[i]->setItemData(list[i], kind);
        _friends.push_back(_itemArr[i]);
    }
    if (!_cardList)
        makeList();
    else
        ui::fillList(*_cardList, _listConllection, _friends);
    platform::testTrace("grudge rows " + std::to_string(n) + " kind " + std::to_string(kind));
}

// Gives null for a pooled row beyond those shown, which may still hold an old record. A negative
// index cast to size_t becomes huge and gives null as well.
GrudgeItem* GrudgeScene::row(size_t i) const {
    return i < _friends.size() && i < _rows.size() ? _rows[i].get() : nullptr;
}

void GrudgeScene::showPopUp(const Json& record, int32_t index) {
    const auto id = GrudgeItem::userIdOf(record);
    if (!id) return;
    // Kept because the popup's line-up and delete callbacks bring no record with them.
    _userId = *id;
    const int32_t kind = _index == 0 ? ControlPopUp::FRI : ControlPopUp::ENE;
    const platform::WeakRef<GrudgeScene> scene(this);
    // The popup's button is tapped after this call has returned, so the record is copied into the
    // closure instead of kept by reference. The scene is held weakly, so the closure does not keep
    // it alive.
    const Json kept = record;
    auto leave = platform::Function([scene, kept, index] {
        if (auto s = scene.lock()) s->leaveMsg(kept, index);
    });
    const Json* name = record.is_object() && record.contains("name") ? &record["name"] : nullptr;
    ControlPopUp::gi()->openWindow(name ? platform::toString(*name) : "", leave,
                                   platform::Function::weak(this, &GrudgeScene::lineUpFun),
                                   platform::Function::weak(this, &GrudgeScene::deleteFriend),
                                   kind);
    ControlPopUp::gi()->addPopUp();
}

void GrudgeScene::lineUpFun() {
    if (_userId.empty()) return;
    cardInfo::ViewRivalCardPan::gi()->openView(_userId);
}

// The receiver is stored before the panel opens, since sendMsg reads _userId when the player taps
// send. A record without a usable id opens nothing.
void GrudgeScene::leaveMsg(const Json& record, int32_t) {
    const auto id = GrudgeItem::userIdOf(record);
    if (!id) return;
    _userId = *id;
    LeaveMsgPan::gi()->openWindow(platform::Function::weak(this, &GrudgeScene::sendMsg));
    LeaveMsgPan::gi()->addPopUp();
    platform::testTrace("grudge message panel open");
}

void GrudgeScene::sendMsg() {
    auto* pan = LeaveMsgPan::current();
    request(ApiLoader::SENDMSG,
            net::ApiParams{{"receiver_userid", _userId},
                           {"content", pan ? pan->message() : std::string()}},
            platform::Function::weak(this, &GrudgeScene::onLeaveMsgSucc),
            platform::Function::weak(this, &GrudgeScene::onLeaveMsgFault));
}

// Uses current() with a null test, not gi(), which would build a new panel if the old one had gone
// before the answer came.
void GrudgeScene::onLeaveMsgSucc() {
    platform::testTrace("grudge message sent");
    if (auto* pan = LeaveMsgPan::current()) pan->sendDone(true);
}

void GrudgeScene::onLeaveMsgFault() {
    if (auto* pan = LeaveMsgPan::current()) pan->sendDone(false);
}

void GrudgeScene::inviteFriend(const Json& record, int32_t index) {
    const auto id = GrudgeItem::userIdOf(record);
    if (!id) return;
    // The answer brings no index, so the row whose button is to be hidden is remembered here.
    _selectIdx = index;
    request(ApiLoader::ADDFRIENDS, net::ApiParams{{"receiver_userid", *id}},
            platform::Function::weak(this, &GrudgeScene::onInviteSucc));
}

void GrudgeScene::onInviteSucc() {
    platform::testTrace("grudge request sent");
    tools::IAlertManager::gi().alertFlySentence(Lang::gi().getSentence("invitesent"));
    if (auto* r = row(static_cast<size_t>(_selectIdx))) r->setBtnVisible(false);
    // A rival accepts at once and writes: the friends and messages are asked again when shown.
    _hasFri = false;
    _hasMsg = false;
}

// A record without a "msg_id" sends an empty text and leaves _selectMsgId null, which sameMessage
// matches with no message.
void GrudgeScene::agreeCallBack(const Json& record, int32_t index) {
    _selectIdx = index;
    const Json* id = record.is_object() && record.contains("msg_id") ? &record["msg_id"] : nullptr;
    _selectMsgId = id ? *id : Json();
    request(ApiLoader::ACCEPTFRIEND,
            net::ApiParams{{"msg_id", id ? platform::toString(*id) : std::string()}},
            platform::Function::weak(this, &GrudgeScene::onAgreeSucc));
}

void GrudgeScene::onAgreeSucc() {
    // The row's record now stands for an accepted request: its first button opens the message
    // panel instead of accepting again.
    if (auto* r = row(static_cast<size_t>(_selectIdx))) r->markAgreed();
    // The kept messages follow: the request reads as accepted when the tab is shown again.
    for (Json& message : _msgData)
        if (sameMessage(message, _selectMsgId)) message["mtype"] = 2;
    // The new friend is not in the held list, so the friends are asked for again. _hasMsg stays
    // set because the kept messages were just edited in place.
    _hasFri = false;
    platform::testTrace("grudge request accepted");
}

void GrudgeScene::refuseCallBack(const Json& record, int32_t index) {
    _selectIdx = index;
    const Json* id = record.is_object() && record.contains("msg_id") ? &record["msg_id"] : nullptr;
    _selectMsgId = id ? *id : Json();
    request(ApiLoader::REFUSEFRIEND,
            net::ApiParams{{"msg_id", id ? platform::toString(*id) : std::string()}},
            platform::Function::weak(this, &GrudgeScene::onRefuseSucc));
}

// The refused row stays in the list with its buttons hidden, so the indexes of the other rows
// still hold; it goes at the next setItem for the messages.
void GrudgeScene::onRefuseSucc() {
    if (auto* r = row(static_cast<size_t>(_selectIdx))) r->markRefused();
    // The server deleted the request: so do the kept messages, and the tab shown again lists
    // none of it.
    Json kept = Json::array();
    // Messages are moved out one by one, which is allowed because the old array is replaced right
    // after. With ids 4, 7 and 9 and 7 refused, 4 and 9 remain in order.
    for (Json& message : _msgData)
        if (!sameMessage(message, _selectMsgId)) kept.push_back(std::move(message));
    _msgData = std::move(kept);
}

// The kind comes back from the popup and the player from _userId, stored by showPopUp. Nothing is
// removed locally: on success the whole list is asked for again.
void GrudgeScene::deleteFriend(int32_t kind) {
    if (kind == ControlPopUp::FRI)
        request(ApiLoader::DELETEFRIEND, net::ApiParams{{"f_userid", _userId}},
                platform::Function::weak(this, &GrudgeScene::onDeleteFriSucc));
    else
        request(ApiLoader::DELETEENEMIES, net::ApiParams{{"enemy_userid", _userId}},
                platform::Function::weak(this, &GrudgeScene::onDeleteEneSucc));
}

void GrudgeScene::onDeleteFriSucc() {
    friendsURL();
}

void GrudgeScene::onDeleteEneSucc() {
    enemiesURL();
}

// No held list is passed, so a malformed reply counts as no result and raises the alert. The empty
// list still goes through setItem, which takes the former rows off the screen.
void GrudgeScene::searchResult(const Json& data) {
    const Json list = listOf(data, "user_list");
    if (list.empty())
        tools::IAlertManager::gi().alertFlySentence(Lang::gi().getSentence("searchnone"));
    if (_index == 1)
        setItem(list, GrudgeItem::SEARENE,
                platform::Function::weak(this, &GrudgeScene::addEnemies));
    else
        setItem(list, GrudgeItem::SEARCH,
                platform::Function::weak(this, &GrudgeScene::inviteFriend));
    // Undoes the hiding done by onAddFriend on the enemies tab. It follows setItem, which has made
    // the list if there was none.
    if (_cardList) _cardList->setVisible(true);
}

void GrudgeScene::addEnemies(const Json& record, int32_t) {
    const auto id = GrudgeItem::userIdOf(record);
    if (!id) return;
    request(ApiLoader::ADDENEMIES, net::ApiParams{{"enemy_userid", *id}},
            platform::Function::weak(this, &GrudgeScene::addEnemiesSucc));
}

// The record is not added locally; the enemies are asked for again, so the held list is the
// server's.
void GrudgeScene::addEnemiesSucc() {
    enemiesURL();
}

// Called by setItem once _friends is filled, so the new list starts with its rows.
void GrudgeScene::makeList() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, _friends);
    _layout = ui::stackRows(*_cardList, {.gap = 10, .left = 3});
    _cardList->setItemRendererFactory([this] { return contentListItemRendererFactory(); });
    _cardList->setWidth(Global::stageWidth);
    _cardList->setHeight(605);
    // A list first made by a search result stands below the search panel.
    _cardList->setY(listY());
    addChild(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
GrudgeScene::contentListItemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    // Must be the same name that setItem gives growRowPool: the renderer finds the pooled row in
    // each list item under this field.
    renderer->setIconField("icon");
    if (auto skin = getDefaultSkin()) renderer->setDefaultSkin(skin.get());
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// The size equals GrudgeItem's ROW_WIDTH and ROW_HEIGHT; change them together, or the highlight no
// longer fits the row.
platform::Ref<engine::display::DisplayObject> GrudgeScene::getDefaultSkin() {
    return tools::ImageCache::highlineSkin(tools::ImageCache::highline_1, 635, 200);
}

}  // namespace game::gameScene::grudge
