/*
 * Shows the handbook in three tabs filled from one reply. `initialize` builds the tab sprites and
 * buttons and asks for the handbook; `onResult` stores the three maps and selects the first tab;
 * `onLaberClick` builds a tab at its first selection and afterwards only switches visibility. A
 * tab's `CardData` makes its rows in a chain: `addAllCard` starts a row, the row's report reaches
 * `loadOver`, and that starts the next row or, after the last, puts the list over them.
 */
#include "game/gameScene/allcard/AllCardShowScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <string>

#include "game/Const.h"
#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/managers/StandIns.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/fillList.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::allcard {

namespace {

using platform::Json;

constexpr int32_t ALL_CARD_ROW_LENGTH = 5;

// A member of the reply that is no object counts as an empty map.
Json allCardMap(const Json* data, const char* key) {
    // Null data gives the empty map too, so a tab can still be built, with placeholders for its
    // listed ids.
    const Json* map = data ? tools::Record::member(*data, key) : nullptr;
    return map && map->is_object() ? *map : Json::object();
}

}  // namespace

AllCardShowScene::CardData::CardData(std::vector<int32_t> data, Json userCards, int32_t type)
    : _cardData(std::move(data)), _userCards(std::move(userCards)), _type(type) {
    _totalLen = static_cast<int32_t>(_cardData.size());
    // Rounds up, so a part-filled last row counts: 11 ids give (11 + 4) / 5 = 3 rows, 10 give 2.
    // With no ids no row would ever report, so the list is made at once.
    _itemLen = (_totalLen + ALL_CARD_ROW_LENGTH - 1) / ALL_CARD_ROW_LENGTH;
    if (_itemLen == 0) {
        makeList();
        return;
    }
    addAllCard();
}

void AllCardShowScene::CardData::addAllCard() {
    // `_itemIdx` counts the finished rows and is therefore the index of the next one. With 11 ids
    // the third row runs from 10 to min(15, 11) = 11 and holds one id.
    const auto from = static_cast<size_t>(_itemIdx) * ALL_CARD_ROW_LENGTH;
    const auto to = std::min(from + ALL_CARD_ROW_LENGTH, _cardData.size());
    std::vector<int32_t> ids(_cardData.begin() + static_cast<std::ptrdiff_t>(from),
                             _cardData.begin() + static_cast<std::ptrdiff_t>(to));
    // Stored before the row is filled, because a row of placeholders completes inside
    // `addListData` and `loadOver` then reads `_allCard`.
    _allCard = platform::make<AllCardList>(platform::Function::weak(this, &CardData::loadOver));
    _allCard->addListData(ids, _userCards, _type);
}

void AllCardShowScene::CardData::loadOver() {
    platform::Ref<CardData> self(this);
    ++_itemIdx;
    // The row travels as the "icon" member of a list entry, the same key by which `row` finds it
    // again.
    auto item = platform::make<platform::DynamicObject>();
    item->set("icon", platform::Value(_allCard));
    _cardItems.emplace_back(item);
    if (_itemIdx == _itemLen)
        makeList();
    else
        addAllCard();
}

// Runs once, either from the constructor for an empty tab or after the last row, so the list is
// filled with every row in place.
void AllCardShowScene::CardData::makeList() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, _cardItems);
    ui::stackRows(*_cardList, {.gap = 15, .left = 20});
    _cardList->setWidth(Global::stageWidth);
    _cardList->setHeight(660);
    _cardList->setY(50);
    addChild(_cardList.get());
}

AllCardList* AllCardShowScene::CardData::row(int32_t i) const {
    // A row still loading is not in `_cardItems` yet, so its index gives null like one out of
    // range.
    if (i < 0 || i >= static_cast<int32_t>(_cardItems.size())) return nullptr;
    auto* object =
        dynamic_cast<platform::DynamicObject*>(_cardItems[static_cast<size_t>(i)].asObject());
    return object ? dynamic_cast<AllCardList*>(object->get("icon").asObject()) : nullptr;
}

AllCardShowScene::AllCardShowScene() = default;

AllCardShowScene::~AllCardShowScene() = default;

void AllCardShowScene::install() {
    SceneController::registerFactory("allCardShow", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<AllCardShowScene>());
    });
}

void AllCardShowScene::initialize() {
    auto* winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    winBg->setWindowsBg(1, 2);
    // Entering again keeps the sprites, the buttons and any built tabs; only the window background
    // and the frame's visibility are set each time.
    if (!_isInit) {
        for (auto* spr : {&_cardSpr, &_equipSpr, &_skillSpr}) {
            *spr = platform::make<engine::display::Sprite>();
            (*spr)->setY(120);
            addChild(spr->get());
        }
        const auto& lang = tools::Lang::gi();
        _laber = platform::make<tools::ButtonGroup>(
            nullptr, nullptr,
            std::vector<platform::Value>{platform::Value(lang.getBtn("person")),
                                         platform::Value(lang.getBtn("equipment")),
                                         platform::Value(lang.getBtn("commskill"))});
        addChild(_laber.get());
        winBg->setLaberPos(_laber.get(), static_cast<int32_t>(winBg->y()), 1);
        _laber->addEventListener(tools::ButtonGroup::CLICK_BTN_GROUP,
                                 platform::Function::weak(this, &AllCardShowScene::onLaberClick));
        _isInit = true;
    }
    // Asked for again on every entry until a reply has come (a failed request shows its error
    // and leaves the tabs waiting).
    if (!_allCards) duelURL();
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(false);
        frame->setSideButtonsVisible(false);
    }
    // Sent without waiting for the handbook, so the scene can appear while its tabs are still
    // empty.
    dispatchEventWith(SCENEREADY);
}

void AllCardShowScene::duelURL() {
    auto& send = managers::StandIns::send;
    if (!managers::StandIns::has(send, "send")) return;
    platform::Ref<AllCardShowScene> self(this);
    // The callback holds a reference to the scene, so a reply that comes after the scene was left
    // still finds its object.
    send("/user/handbook", {}, [self](const Json& reply) { self->onResult(reply); }, {});
}

void AllCardShowScene::onResult(const Json& result) {
    // A second reply (an entry asked again before the first came) changes nothing.
    if (_allCards) return;
    const Json* data = tools::Record::member(result, "handbook_data");
    // Data that is no object is treated as absent. All three maps are then empty, yet this still
    // counts as a reply and stops further requests.
    if (data && !data->is_object()) data = nullptr;
    _allCards = allCardMap(data, "1");
    _allEquip = allCardMap(data, "2");
    _allSkills = allCardMap(data, "3");
    platform::testTrace("handbook ready");
    // Comes after the maps are stored, because `onLaberClick` builds a tab only once `_allCards`
    // is set.
    _laber->defaultSelectBtn(0);
}

void AllCardShowScene::onLaberClick(engine::events::Event* e) {
    // A call without an event selects the first tab.
    const int32_t idx = e ? platform::toInt32(e->data()) : 0;
    // Before the reply a tab only shows (empty); it is built once the handbook has come.
    if (_allCards && std::find(_cardsArr.begin(), _cardsArr.end(), idx) == _cardsArr.end()) {
        if (idx == 0)
            setCardsData();
        else if (idx == 1)
            setEquipData();
        else if (idx == 2)
            setSkillData();
        // Marks the tab as built, so choosing it again adds no second content to its sprite.
        _cardsArr.push_back(idx);
    }
    _cardSpr->setVisible(idx == 0);
    _equipSpr->setVisible(idx == 1);
    _skillSpr->setVisible(idx == 2);
    platform::testTrace("handbook tab " + std::to_string(idx));
}

std::vector<int32_t> AllCardShowScene::recordedFirst(const std::vector<int32_t>& ids,
                                                     const Json& recorded) {
    // With ids 3, 1, 2 and recorded keys "2", "9", "7": `first` is 2, `beyond` sorts to 7, 9 and
    // `rest` is 3, 1, which gives 2, 7, 9, 3, 1.
    std::vector<int32_t> first, beyond, rest;
    std::set<int32_t> listed(ids.begin(), ids.end());
    for (int32_t id : ids) (recorded.contains(std::to_string(id)) ? first : rest).push_back(id);
    if (recorded.is_object())
        for (const auto& [key, entry] : recorded.items()) {
            int32_t id = 0;
            const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
            // Takes only a plain positive number in its usual spelling: "7" passes, while "07",
            // "7x", "0" and a number too large for the type do not. The insert fails for an id
            // already in the list, which keeps it from appearing twice.
            if (ec == std::errc() && end == key.data() + key.size() && id > 0 &&
                std::to_string(id) == key && listed.insert(id).second)
                beyond.push_back(id);
        }
    // Sorted as numbers, since the keys are text and text order would put "10" before "9".
    std::sort(beyond.begin(), beyond.end());
    first.insert(first.end(), beyond.begin(), beyond.end());
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

void AllCardShowScene::setCardsData() {
    // A camp other than 1 or 2 has no list of its own, so its tab shows just the cards the
    // handbook records.
    const int32_t camp = managers::UserInfo::gi().camp;
    static const std::vector<int32_t> none;
    const auto& ids = camp == 1 ? Const::hyCards : camp == 2 ? Const::hzCards : none;
    _cardSpr->addChild(
        platform::make<CardData>(recordedFirst(ids, *_allCards), *_allCards, 1).get());
}

// `onLaberClick` tests only `_allCards`, which is enough because `onResult` fills all three maps
// together.
void AllCardShowScene::setEquipData() {
    _equipSpr->addChild(
        platform::make<CardData>(recordedFirst(Const::allEquips, *_allEquip), *_allEquip, 2).get());
}

void AllCardShowScene::setSkillData() {
    // The 3 makes the rows look their ids up among the skills; it has to match the map and the
    // list passed with it.
    _skillSpr->addChild(
        platform::make<CardData>(recordedFirst(Const::allSkills, *_allSkills), *_allSkills, 3)
            .get());
}

AllCardShowScene::CardData* AllCardShowScene::tab(int32_t idx) const {
    auto* spr = tabSprite(idx);
    // The content is the only child its sprite is given, so it is child 0. An unbuilt tab has no
    // child and gives null.
    return spr && spr->numChildren() > 0 ? dynamic_cast<CardData*>(spr->getChildAt(0)) : nullptr;
}

engine::display::Sprite* AllCardShowScene::tabSprite(int32_t idx) const {
    // The indices follow the order of the tab buttons. Before `initialize` has run the sprites
    // themselves are still null.
    switch (idx) {
        case 0:
            return _cardSpr.get();
        case 1:
            return _equipSpr.get();
        case 2:
            return _skillSpr.get();
        default:
            return nullptr;
    }
}

}  // namespace game::gameScene::allcard
