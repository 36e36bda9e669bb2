/*
 * Shows the player's duel score above a list of offers and carries out the exchange or claim
 * behind a tapped one. The constructor builds the header; the list appears with the first
 * onRewardData, and later calls replace its rows. A tap runs from RewardItem::onExchangeClick to
 * exchangeFun, which stores the id, kind and index, then to sendURL and, with the reply, to
 * onResult. Those three stored fields tie the steps together: onResult uses them to find the
 * claimed row, and onGoonExchClick sends the same exchange again from them. Replies that come
 * after dispose are ignored.
 */
#include "game/gameScene/duel/DuelRewardPanel.h"

#include <cmath>

#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/managers/BaseManager.h"
#include "game/managers/ItemManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"

namespace game::gameScene::duel {

using engine::text::TextField;
using platform::Json;
using platform::make;
using platform::Value;
using tools::Lang;
using tools::Record;

namespace {

platform::Ref<TextField> rewardText(int32_t w, int32_t h, const std::string& content, double size,
                                    uint32_t color = 0xFFFFFF, const char* align = "left") {
    auto tf = make<TextField>(w, h, content, Global::BASEFONT, size, color, false);
    tf->setHAlign(align);
    return tf;
}

// Undoes rewardRecordOf. Gives null when the record holds no object or its "content" is no
// RewardItem.
DuelRewardPanel::RewardItem* rewardRowOf(const Value& record) {
    auto* object = dynamic_cast<platform::DynamicObject*>(record.asObject());
    return object ? dynamic_cast<DuelRewardPanel::RewardItem*>(object->get("content").asObject())
                  : nullptr;
}

Value rewardRecordOf(const platform::Ref<DuelRewardPanel::RewardItem>& row) {
    auto record = make<platform::DynamicObject>();
    record->set("content", Value(row));
    return Value(record);
}

}  // namespace

// ---- RewardItem ----

DuelRewardPanel::RewardItem::RewardItem(const Json& data, platform::Function clickFun, int32_t idx,
                                        std::string id)
    : _data(data.is_object() ? data : Json::object()),
      _clickFun(std::move(clickFun)),
      _idx(idx),
      _id(std::move(id)) {
    // "head" decides the picture. The fixed offers carry one; onRewardData strips it from server
    // awards, which therefore show the reward item's icon.
    if (Record::hasOwn(_data, "head")) {
        _cardHead = make<items::CardHeadIcon>(false, true, false);
        _cardHead->setCardId(Record::intField(_data, "head"));
        _cardHead->loadIcon(true);
        _cardHead->setX(5);
        _cardHead->setY(12);
        addChild(_cardHead.get());
    } else {
        _icon = make<items::PropsItem>(false);
        _icon->setData(managers::ItemManager::gi().getItemConfigVO(REWARD_ITEM));
        _icon->loadItemIcon();
        _icon->setX(5);
        _icon->setY(12);
        addChild(_icon.get());
    }
    _titleTf = rewardText(300, 40, Record::shownText(_data, "title"), 24);
    _titleTf->setX(128);
    _titleTf->setY(4);
    addChild(_titleTf.get());
    // An offer without a score of its own shows 0.
    const int32_t score = Record::hasOwn(_data, "score") ? Record::intField(_data, "score") : 0;
    _scoreItem =
        make<items::TextBgItem>(Lang::gi().getSentence("exchangeneedscore") + std::to_string(score),
                                items::TextBgItem::LONG, 24, ui::WordColours::DARK_WARNING, true);
    _scoreItem->setX(128);
    // The texts are stacked from one another: title at 4, score at 44, description at 84. Moving
    // the title moves the two below it.
    _scoreItem->setY(_titleTf->y() + 40);
    addChild(_scoreItem.get());
    _infoTf = rewardText(300, 50, Record::shownText(_data, "comment"), 22);
    _infoTf->setVAlign("top");
    _infoTf->setX(128);
    _infoTf->setY(_scoreItem->y() + 40);
    addChild(_infoTf.get());
    _exchBtn =
        make<ui::button::GreenButton>(platform::Function::weak(this, &RewardItem::onExchangeClick),
                                      Lang::gi().getBtn("exchange"));
    _exchBtn->setName("exchange");
    _exchBtn->setBackSize(150, 64);
    _exchBtn->setX(440);
    _exchBtn->setY(50);
    addChild(_exchBtn.get());
    const Json* status = Record::member(_data, "status");
    // A status of 0, as a number or as text, greys the button out. A missing status, or one of
    // another type such as null, leaves it enabled, which the type test is there for.
    if (status && Record::intValue(*status) == 0 && (status->is_number() || status->is_string()))
        _exchBtn->setEnabled(false);
}

DuelRewardPanel::RewardItem::~RewardItem() = default;

// A "type" marks a fixed offer: the first one reports its type, kind 1 and index 0. Without it the
// row is an award and reports the id it was built with and kind 2, so an award with key "7" listed
// right after the fixed offers gives ("7", 2, 2).
void DuelRewardPanel::RewardItem::onExchangeClick() {
    if (!_clickFun) return;
    if (Record::hasOwn(_data, "type"))
        _clickFun(Record::shownText(_data, "type"), 1, _idx);
    else
        _clickFun(_id, 2, _idx);
}

void DuelRewardPanel::RewardItem::dispose() {
    // Dropped first, so a tap that still arrives finds no callback and onExchangeClick returns.
    // The children are then taken from index 0 because the rest move down after a removal.
    _clickFun = nullptr;
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

// ---- DuelRewardPanel ----

DuelRewardPanel::DuelRewardPanel(platform::Function rewardFun) : _rewardFun(std::move(rewardFun)) {
    // The fixed offers trade 1000 score for 5 potions and 10000 for 50, the same rate of 200
    // apiece. "type" is what the exchange request sends, "head" picks the card picture, and a
    // status of 1 keeps the button enabled. The figures in "comment" are display text and must be
    // changed together with "score".
    chData.push_back(Json{{"type", 1},
                          {"title", "炼制潜能药剂"},
                          {"comment", "1000积分兑换5个潜能药剂"},
                          {"score", 1000},
                          {"head", 1040},
                          {"status", 1}});
    chData.push_back(Json{{"type", 2},
                          {"title", "精炼潜能药剂"},
                          {"comment", "10000积分兑换50个潜能药剂"},
                          {"score", 10000},
                          {"head", 1041},
                          {"status", 1}});
    setRewardUI();
}

DuelRewardPanel::~DuelRewardPanel() = default;

// Parts that exist are kept, so a repeated call adds no duplicates. The order matters: the plate
// goes in before the texts so that it lies behind them, and the later texts take their place from
// _scoInfo and _timeTf.
void DuelRewardPanel::setRewardUI() {
    if (!_sprite) {
        _sprite = make<engine::display::Sprite>();
        addChild(_sprite.get());
    }
    if (!_bgImg) {
        // When no plate is available _bgImg stays null and the header works without it; a later
        // call tries again.
        if (auto plate = ui::WidgetAssets::getBgUI("u_contenA01")) {
            _bgImg = make<engine::display::Image>(plate.get());
            _bgImg->setHeight(114);
            _bgImg->setX(5);
            _bgImg->setY(30);
            _sprite->addChild(_bgImg.get());
        }
    }
    if (!_scoInfo) {
        _scoInfo = rewardText(200, 40, Lang::gi().getSentence("currentscore"), 24);
        // Three lines 32 apart inside the plate (30 to 144), clear of its lit lines 4 in.
        _scoInfo->setX(90);
        _scoInfo->setY(34);
        _sprite->addChild(_scoInfo.get());
    }
    if (!_scoreTf) {
        _scoreTf = rewardText(200, 40, "0", 30);
        _scoreTf->setX(_scoInfo->x() + 140);
        _scoreTf->setY(_scoInfo->y());
        _sprite->addChild(_scoreTf.get());
    }
    if (!_timeTf) {
        _timeTf = rewardText(300, 35, "", 24);
        _timeTf->setX(_scoInfo->x());
        // With _scoInfo at 34 this line sits at 70 and the first-win note at 70 + 32 = 102.
        _timeTf->setY(_scoInfo->y() + 36);
        _sprite->addChild(_timeTf.get());
    }
    if (!_timeInfo) {
        _timeInfo = rewardText(300, 30, Lang::gi().getSentence("duelfirstwin"), 24);
        _timeInfo->setX(_scoInfo->x());
        _timeInfo->setY(_timeTf->y() + 32);
        // Hidden until onRewardData reports isNew as 0.
        _timeInfo->setVisible(false);
        _sprite->addChild(_timeInfo.get());
    }
    if (!_refreshBtn) {
        _refreshBtn = make<ui::button::OrangeButton>(
            platform::Function::weak(this, &DuelRewardPanel::onRefreshClick),
            Lang::gi().getBtn("refreshscore"));
        _refreshBtn->setName("refresh");
        _refreshBtn->setBackSize(0, 60);
        _refreshBtn->setX(480);
        _refreshBtn->setY(60);
        _sprite->addChild(_refreshBtn.get());
    }
}

// Goes out through a loader of its own and not through _claim, so a pending claim does not hold
// back a refresh.
void DuelRewardPanel::onRefreshClick() {
    if (_disposed) return;
    make<net::ApiLoader>(true)->load(net::ApiLoader::DUELTIME, {},
                                     platform::Function::weak(this, &DuelRewardPanel::onTimeResult),
                                     {}, true);
}

// Updates the score text alone: the offers stay as they are and the callback to the owner is not
// run.
void DuelRewardPanel::onTimeResult(const Json& result) {
    if (_disposed) return;
    _scoreTf->setText(std::to_string(Record::intField(result, "score_info")));
}

// Rebuilds the offers from the fixed ones and the reply. Indexes run on through both groups: the
// fixed offers take 0 and 1, the first award kept takes 2, and an award left out uses no index.
void DuelRewardPanel::onRewardData(const Json& data, int32_t score, int32_t rankSocre,
                                   int32_t isNew) {
    if (_disposed) return;
    _scoreTf->setText(std::to_string(score));
    updataCurrRankScore(rankSocre);
    _timeInfo->setVisible(isNew == 0);
    // The old records are held here until the list has been given its new rows. Their rows are
    // disposed at the end, so the list is not left showing a disposed row in between. The clear
    // puts the moved-from vector into a known state before it is filled again.
    const std::vector<Value> old = std::move(_rewardList);
    _rewardList.clear();
    const auto click = platform::Function::weak(this, &DuelRewardPanel::exchangeFun);
    int32_t idx = 0;
    for (const Json& offer : chData)
        _rewardList.push_back(rewardRecordOf(make<RewardItem>(offer, click, idx++, "")));
    // Only an object of awards lists any; an award already taken (status 2) is left out.
    if (data.is_object()) {
        for (const auto& [key, entry] : data.items()) {
            if (!entry.is_object()) continue;
            // Together with the row's own test this gives three cases: status 0 is listed with a
            // disabled button, 1 is listed and can be claimed, 2 is not listed.
            const Json* status = Record::member(entry, "status");
            if (status && (status->is_number() || status->is_string()) &&
                Record::intValue(*status) == 2)
                continue;
            // The reply is const, so the two members are removed from a copy. A leftover "type"
            // would make the row send an exchange instead of a claim, and a leftover "head" would
            // replace the item icon. The member's key becomes the award id.
            Json award = entry;
            // A server award is never a fixed offer.
            award.erase("type");
            award.erase("head");
            _rewardList.push_back(rewardRecordOf(make<RewardItem>(award, click, idx++, key)));
        }
    }
    // The list is made with the first reply; later ones refill the same list, so its size,
    // position and renderer factory are set up once.
    if (!_cardList)
        makeList();
    else
        ui::fillList(*_cardList, iconListConllection, _rewardList);
    for (const Value& record : old)
        if (auto* row = rewardRowOf(record)) row->removeFromParent(true);
}

void DuelRewardPanel::updataCurrRankScore(int32_t rankSocre) {
    _timeTf->setText(Lang::gi().getSentence("keeprankgetscore") + std::to_string(rankSocre));
}

void DuelRewardPanel::exchangeFun(std::string id, int32_t type, int32_t idx) {
    // One exchange or award's claim at a time: a second tap while one is out claims nothing.
    if (_disposed || _claim.out()) return;
    // These fields describe the request that is out. Changing them before its reply would make
    // onResult look for the wrong row, which is another reason for the check above.
    _itemId = std::move(id);
    _stype = type;
    _selectIdx = idx;
    sendURL();
}

// Kind 1 sends the id as the exchange "type", kind 2 as "award_id". An empty id, or the initial
// kind 0, sends nothing. The fields are left as they are so that the dialogue can repeat an
// exchange.
void DuelRewardPanel::sendURL() {
    if (_disposed || _itemId.empty()) return;
    const auto done = platform::Function::weak(this, &DuelRewardPanel::onResult);
    if (_stype == 1)
        _claim.send(net::ApiLoader::DUELEXCH, net::ApiParams{{"type", Value(_itemId)}}, done);
    else if (_stype == 2)
        _claim.send(net::ApiLoader::DUELAWARD, net::ApiParams{{"award_id", Value(_itemId)}}, done);
}

void DuelRewardPanel::onResult(const Json& result) {
    // A reply reaching a panel the scene let go of changes nothing.
    if (_disposed) return;
    const Json* info = Record::member(result, "itemInfo");
    // False when the reply carries no item object. The dialogue still opens, but without a count.
    const bool booked = info && info->is_object();
    if (booked) managers::ItemManager::gi().addItemInfo(*info, false);
    const int32_t score = Record::intField(result, "score");
    _scoreTf->setText(std::to_string(score));
    // A claimed award leaves the list, while a fixed exchange stays and can be used again.
    if (_stype == 2 && iconListConllection) {
        for (int32_t i = 0; i < iconListConllection->length(); ++i) {
            auto* row = rewardRowOf(iconListConllection->getItemAt(i));
            // Both must match: a list reply that arrives while the claim is out renumbers the
            // rows, so index 2 may by then belong to a different award.
            if (row && row->idx() == _selectIdx && row->id() == _itemId) {
                // Keeps the row alive while it is taken out of _rewardList and off the display,
                // since row itself is a plain pointer. Both loops stop right after the removal, as
                // their positions are no longer valid.
                const Value record = iconListConllection->removeItemAt(i);
                for (auto it = _rewardList.begin(); it != _rewardList.end(); ++it)
                    if (rewardRowOf(*it) == row) {
                        _rewardList.erase(it);
                        break;
                    }
                row->removeFromParent(true);
                break;
            }
        }
    }
    // Hands the new score to the owner before the dialogue is opened.
    if (_rewardFun) _rewardFun(score);
    const auto vo = managers::ItemManager::gi().getItemConfigVO(REWARD_ITEM);
    const std::string name = vo ? vo->name : "";
    auto content = getAwardWiondow(booked ? Record::intField(*info, "num") : 0, booked);
    // The first button leads to onTrainClick, the second to onGoonExchClick, which repeats a fixed
    // exchange.
    tools::AlertManager::gi()->dialogue(
        Lang::gi().getActivity("receive") + name, Lang::gi().getSentence("congreceive") + name,
        Lang::gi().getBtn("trainplayer"),
        platform::Function::weak(this, &DuelRewardPanel::onTrainClick),
        Lang::gi().getBtn("goonexch"),
        platform::Function::weak(this, &DuelRewardPanel::onGoonExchClick), false, content.get(), 0);
}

// A new sprite is built for each reply, and _itemSpr, _pItem and _numTf then refer to the latest
// dialogue. When the count is not known, the icon gets no number and the count line is empty
// instead of claiming 0. Name and comment are empty too when the item has no configuration.
platform::Ref<engine::display::Sprite> DuelRewardPanel::getAwardWiondow(int32_t totalNum,
                                                                        bool known) {
    _itemSpr = make<engine::display::Sprite>();
    const auto vo = managers::ItemManager::gi().getItemConfigVO(REWARD_ITEM);
    _pItem = make<items::PropsItem>(false);
    _pItem->setData(vo);
    _pItem->loadItemIcon();
    if (known) _pItem->addItemNum(totalNum);
    _itemSpr->addChild(_pItem.get());
    auto name = rewardText(200, 40, vo ? vo->name : "", 24);
    name->setX(120);
    _itemSpr->addChild(name.get());
    auto comment = rewardText(260, 80, vo ? vo->comment : "", 24);
    comment->setVAlign("top");
    comment->setX(120);
    comment->setY(40);
    _itemSpr->addChild(comment.get());
    _numTf = rewardText(
        200, 80,
        known ? Lang::gi().getSentence("havenumber") + "    " + std::to_string(totalNum) : "", 24);
    _numTf->setY(100);
    _itemSpr->addChild(_numTf.get());
    return _itemSpr;
}

void DuelRewardPanel::onTrainClick() {
    tools::AlertManager::gi()->closeDialogue();
    SceneController::gi()->gotoCardOfficeScene("DEFAULT_LIST", 0);
}

void DuelRewardPanel::onGoonExchClick() {
    // A claimed award has nothing to repeat, so kind 2 stops here. A fixed exchange is sent again
    // with the stored type.
    if (_disposed || _stype == 2) return;
    sendURL();
}

// Runs from onRewardData once _rewardList is filled, so the list starts with its rows in place.
void DuelRewardPanel::makeList() {
    _cardList = make<toolkit::controls::List>();
    ui::fillList(*_cardList, iconListConllection, _rewardList);
    ui::stackRows(*_cardList, {.gap = 6, .top = 5, .bottom = 5, .left = 3});
    _cardList->setItemRendererFactory([this] { return tileListItemRendererFactory(); });
    _cardList->setWidth(Global::stageWidth);
    _cardList->setHeight(504);
    // The plate ends at 30 + 114 = 144, which leaves 11 above the list.
    _cardList->setY(155);
    // Index 0 puts the list behind the header, which was added earlier by the constructor.
    addChildAt(_cardList.get(), 0);
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
DuelRewardPanel::tileListItemRendererFactory() {
    auto renderer = ui::plateRowRenderer(0, 0);
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// Reads the collection behind the list, so a row taken out by onResult is gone from here as well.
// Empty before the first onRewardData.
std::vector<DuelRewardPanel::RewardItem*> DuelRewardPanel::rows() const {
    std::vector<RewardItem*> list;
    if (!iconListConllection) return list;
    for (int32_t i = 0; i < iconListConllection->length(); ++i)
        if (auto* row = rewardRowOf(iconListConllection->getItemAt(i))) list.push_back(row);
    return list;
}

// The flag and the dropped callback come first, so that a reply arriving from here on reaches
// neither the panel nor its owner.
void DuelRewardPanel::dispose() {
    if (_disposed) return;
    _disposed = true;
    _rewardFun = nullptr;
    if (_sprite)
        while (_sprite->numChildren() > 0) _sprite->removeChildAt(0, true);
    // Taken off without being disposed, before the loop below disposes the remaining children: the
    // list and its collection are left to disposeList, which needs both.
    if (_cardList) _cardList->removeFromParent(false);
    while (numChildren() > 0) removeChildAt(0, true);
    managers::BaseManager::gi().disposeList(iconListConllection.get(), _cardList.get());
    _rewardList.clear();
    Sprite::dispose();
}

}  // namespace game::gameScene::duel
