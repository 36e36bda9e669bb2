/*
 * Shows the practice rows, opens the feeding panel over them and exchanges both with the server.
 * initialize builds the frame once and asks for the rows when needed; onResult turns the reply
 * into rows, and a row's button leads through clickItem to the panel. The panel's confirmation
 * comes back to onSureClick, and onPraResult writes the answer into the stored list, the row and
 * the player's cards. _mainSpr and _contSpr take turns: the list is visible or the panel is.
 * _asking and _feeding are separate, so a list request and a feed may be out at the same time.
 */
#include "game/gameScene/practice/PracticeInfoScene.h"

#include <cmath>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/practice/PracticeData.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Config.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"

namespace game::gameScene::practice {

using platform::Json;
using platform::make;
using platform::Value;
using tools::Record;

// The table's "type" part is copied here, so the annex table has to be loaded before the scene is
// made; a later change to the table does not reach this scene.
PracticeInfoScene::PracticeInfoScene() : Scene("") {
    const Json* type = Record::member(tools::Config::gi().annex, "type");
    if (type && type->is_object()) _config = *type;
}

PracticeInfoScene::~PracticeInfoScene() = default;

void PracticeInfoScene::registerScene() {
    // Every call of the factory makes a new scene, which starts with no rows and so asks the
    // server on its first entry.
    SceneController::registerFactory("practiceInfo", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(make<PracticeInfoScene>());
    });
}

void PracticeInfoScene::initialize() {
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    _winBg->setWindowsBg(2, 2);
    // initialize runs on each entry, but the sprites are built on the first one only. What follows
    // this block is done every time.
    if (!_isInit) {
        _labSpr = make<engine::display::Sprite>();
        addChild(_labSpr.get());
        _mainSpr = make<engine::display::Sprite>();
        _mainSpr->setY(187);
        addChild(_mainSpr.get());
        _contSpr = make<engine::display::Sprite>();
        _contSpr->setY(160);
        addChild(_contSpr.get());
        auto labImg =
            items::ItemArt::image(ui::WidgetAssets::getButtonUI("u_buttenC01"), "u_buttenC01");
        _labSpr->addChild(labImg.get());
        auto labTf = make<engine::text::TextField>(212, 40, tools::Lang::gi().getBtn("practice"),
                                                   Global::BASEFONT, 30, 0xffffff, true);
        labTf->setX(labImg->x());
        labTf->setY(10);
        _labSpr->addChild(labTf.get());
        _infoTf = make<engine::text::TextField>(static_cast<int32_t>(Global::stageWidth), 70,
                                                tools::Lang::gi().getSentence("practiceinfo"),
                                                Global::BASEFONT, 25, 0xffffff, true);
        _infoTf->setHAlign("center");
        addChild(_infoTf.get());
        _isInit = true;
    }
    // Until a reply has come (the first request failed), every entry asks again; so does one
    // after a level-up since the reply (the rows the new level opens).
    if ((_listData.is_null() || _listLevel != managers::UserInfo::gi().level) && !_asking)
        sendURL();
    _winBg->setLaberPos(_labSpr.get(), static_cast<int32_t>(_winBg->y()), 1);
    _infoTf->setY(_labSpr->y() + 62);
    // Every entry starts on the list, even if the scene was left with the panel open.
    onCancelClick();
    // A choice left open when the scene was left would be sent with the next feed although the
    // panel's next preview starts without it: it goes back.
    if (_typePan) _typePan->revertChoice();
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(false);
        frame->setSideButtonsVisible(false);
    }
    dispatchEventWith(SCENEREADY);
}

void PracticeInfoScene::sendURL() {
    // Set before the request goes out, so that a handler called at once would still find it set
    // and clear it. While it is set, initialize sends no second request.
    _asking = true;
    make<net::ApiLoader>(true)->load(
        net::ApiLoader::PRACTICE, {}, platform::Function::weak(this, &PracticeInfoScene::onResult),
        platform::Function::weak(this, &PracticeInfoScene::onResultFailed), true);
}

void PracticeInfoScene::onResultFailed() {
    _asking = false;
}

void PracticeInfoScene::onResult(const Json& data) {
    _asking = false;
    // The level is taken when the reply arrives, and initialize compares it with the player's
    // level on later entries.
    _listLevel = managers::UserInfo::gi().level;
    const Json* list = Record::member(data, "list");
    // A reply without a usable list stores an empty object, not null. Null means that no reply has
    // come, so an empty list is not asked again until the level changes.
    _listData = list && list->is_object() ? *list : Json::object();
    _itemArr.clear();
    _rows.clear();
    // One row per attribute the reply holds, in the fixed order, each typed by its key.
    for (const auto& [key, record] : PracticeData::readList(data)) {
        const Json* config = Record::member(_config, key);
        auto row = make<PracticeInfoItem>(
            record, config ? *config : Json::object(), PracticeData::typeOf(key),
            [this](const Json& d, int32_t type) { clickItem(d, type); });
        auto entry = make<platform::DynamicObject>();
        // The list's data is a set of records holding the finished row under "icon"; rows()
        // unwraps the same member. _rows refers to the same row objects by key, so a refresh
        // through rowOf shows in the list.
        entry->set("icon", Value(row.get()));
        _itemArr.emplace_back(entry);
        _rows[key] = row;
    }
    platform::testTrace("practice rows " + std::to_string(_itemArr.size()));
    if (!_mainSpr) return;  // not built yet: the first entry builds the list
    // The list control is made once; later replies refill it and keep the player's scroll
    // position.
    if (!_cardList)
        setListRoll();
    else
        ui::fillList(*_cardList, _iconListConllection, _itemArr, ui::Refill::KeepScroll);
}

// Reads _itemArr, so the rows must be in place before it is called. onResult calls it only while
// _cardList is null, as a further call would add another list to _mainSpr.
void PracticeInfoScene::setListRoll() {
    _cardList = make<toolkit::controls::List>();
    ui::fillList(*_cardList, _iconListConllection, _itemArr);
    _layout = ui::stackRows(*_cardList, {.top = 5, .bottom = 5, .left = 3});
    _layout->setHasVariableItemDimensions(true);
    // The rows stand at the top: the list's layout does not centre them.
    _cardList->setWidth(Global::stageWidth);
    _cardList->setHeight(630);
    _cardList->setY(10);
    _mainSpr->addChild(_cardList.get());
}

void PracticeInfoScene::clickItem(const Json& data, int32_t type) {
    // _contSpr is built together with _mainSpr and _infoTf, so this one test covers all three.
    if (!_contSpr) return;
    _mainSpr->setVisible(false);
    // The panel is made at the first click and then reused for every attribute; setTypeData below
    // gives it the clicked row's record each time.
    if (!_typePan) {
        _typePan = make<PracticeTypePan>(
            [this](const std::vector<int32_t>& cards, const std::string& shadows, int32_t t) {
                onSureClick(cards, shadows, t);
            },
            [this] { onCancelClick(); });
        _contSpr->addChild(_typePan.get());
    }
    if (_winBg) _winBg->setBtnLine(1);
    _contSpr->setVisible(true);
    _infoTf->setVisible(false);
    _typePan->setTypeData(data, type);
    // Kept for the success message, which is put together after the reply, when the row's record
    // is no longer at hand.
    _selName = Record::textField(data, "name").value_or("");
}

void PracticeInfoScene::onSureClick(const std::vector<int32_t>& scards, const std::string& shStr,
                                    int32_t type) {
    // One feed at a time: a second confirmation while one is out sends nothing.
    if (_feeding) return;
    const std::string key = PracticeData::keyOf(type);
    if (key.empty()) {
        platform::trace("[PracticeInfoScene] no attribute of type " + std::to_string(type));
        return;
    }
    // Written only past the _feeding test, so until the reply comes they keep naming the attribute
    // that was sent. onPraResult relies on this, since it takes the key from _seltyp and not from
    // the reply.
    _stype = type;
    _seltyp = key;
    net::ApiParams params;
    params.add("type", Value(_seltyp));
    if (!scards.empty()) {
        // The ids are joined by hand into array text: 12 and 15 become "[12,15]". With no cards
        // chosen the parameter is left out.
        std::string list = "[";
        for (size_t i = 0; i < scards.size(); ++i)
            list.append(i ? "," : "").append(std::to_string(scards[i]));
        params.add("card_list", Value(list + "]"));
    }
    if (!shStr.empty()) params.add("shadow_list", Value("{" + shStr + "}"));
    // Set only once nothing can return early any more; both handlers clear it, otherwise no
    // further feed could be sent.
    _feeding = true;
    make<net::ApiLoader>(true)->load(
        net::ApiLoader::PRACTICECARD, params,
        platform::Function::weak(this, &PracticeInfoScene::onPraResult),
        platform::Function::weak(this, &PracticeInfoScene::onAbsorbFailed), true);
}

void PracticeInfoScene::onAbsorbFailed() {
    // The panel keeps the choice and the preview: the player may confirm again or dismiss.
    _feeding = false;
}

void PracticeInfoScene::onPraResult(const Json& result) {
    _feeding = false;
    if (result.is_object()) {
        const Json record = PracticeData::readAttribute(result);
        // The stored list is kept in step with the row, so listData() shows the level after the
        // feed without a new request.
        if (_listData.is_object()) _listData[_seltyp] = record;
        // The row is looked up by key now, not remembered from the click: onResult may have
        // replaced all rows while the feed was out. Without such a row only the stored list
        // changes.
        if (PracticeInfoItem* row = rowOf(_seltyp)) row->updataItem(record);
        // The attribute raised every card's values, which come back with it.
        if (const Json* cards = Record::member(result, "user_cards"); cards && cards->is_array())
            for (const Json& card : *cards) managers::CardManager::gi().changAUserCardvo(card);
        platform::testTrace("practice fed " + _seltyp + " level " +
                            std::to_string(Record::intField(record, "level")));
    } else {
        platform::trace("[PracticeInfoScene] the feed reply holds no attribute; the row stays");
    }
    onCancelClick();
    if (_typePan) _typePan->updateList();
    tools::IAlertManager::gi().alertFlySentence(_selName +
                                                tools::Lang::gi().getSentence("success"));
}

// Goes back from the panel to the list, undoing what clickItem showed and hid. It serves as the
// panel's cancel callback and also runs on each entry and after a feed, so it tests each member
// and may be called when the list is already showing.
void PracticeInfoScene::onCancelClick() {
    if (_mainSpr) _mainSpr->setVisible(true);
    if (_contSpr) _contSpr->setVisible(false);
    if (_infoTf) _infoTf->setVisible(true);
    if (_winBg) _winBg->setBtnLine(2);
}

// Goes through _itemArr because _rows is a map sorted by key: it would give atk, def, hp, wis
// where the list shows hp, wis, def, atk.
std::vector<PracticeInfoItem*> PracticeInfoScene::rows() const {
    std::vector<PracticeInfoItem*> result;
    for (const Value& entry : _itemArr)
        if (auto* record = dynamic_cast<platform::DynamicObject*>(entry.asObject()))
            if (auto* row = dynamic_cast<PracticeInfoItem*>(record->get("icon").asObject()))
                result.push_back(row);
    return result;
}

PracticeInfoItem* PracticeInfoScene::rowOf(const std::string& key) const {
    auto it = _rows.find(key);
    return it == _rows.end() ? nullptr : it->second.get();
}

}  // namespace game::gameScene::practice
