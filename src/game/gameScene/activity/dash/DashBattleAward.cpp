/*
 * Shows the reward stage of the climb and collects it. setData turns the record into texts and
 * into _itids, the entry list that both the visible slots and the later claim work from. A click
 * sends the claim; on success onResult books the stored entries, opens the receipt window and
 * calls the page back. The content of the reply is not read, so what is booked is whatever setData
 * stored last.
 */
#include "game/gameScene/activity/dash/DashBattleAward.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "game/Global.h"
#include "game/gameScene/activity/Activity.h"
#include "game/managers/ItemManager.h"
#include "game/model/ItemVo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Trace.h"

namespace game::gameScene::activity::dash {

namespace {

using engine::text::TextField;
using tools::Lang;
using tools::Record;

platform::Ref<TextField> awardText(engine::display::Sprite* panel, int32_t width, int32_t height,
                                   const std::string& text, double size, uint32_t colour, bool bold,
                                   const char* align, double x, double y) {
    auto tf = platform::make<TextField>(width, height, text, Global::BASEFONT, size, colour, bold);
    tf->setHAlign(align);
    tf->setX(x);
    tf->setY(y);
    panel->addChild(tf.get());
    return tf;
}

platform::Ref<toolkit::display::Scale9Image> awardPlate(engine::display::Sprite* panel, double x,
                                                        double y, double width, double height) {
    auto frame = ui::WidgetAssets::getScale9BgUI("u_inputmsg");
    auto plate = platform::make<toolkit::display::Scale9Image>(frame.get(), 1.0);
    plate->setX(x);
    plate->setY(y);
    plate->setWidth(width);
    plate->setHeight(height);
    panel->addChild(plate.get());
    return plate;
}

// Gives null and adds nothing when the texture is missing, so callers must not take positions from
// the result unchecked.
platform::Ref<engine::display::Image> awardIcon(engine::display::Sprite* panel, const char* name,
                                                double x, double y) {
    auto texture = ui::WidgetAssets::getIconUI(name);
    if (!texture) return nullptr;
    auto image = platform::make<engine::display::Image>(texture.get());
    image->setX(x);
    image->setY(y);
    panel->addChild(image.get());
    return image;
}

// One reward: the item's icon in its frame and its count below.
class AwardItem : public engine::display::Sprite {
public:
    PLATFORM_CLASS_NAME("game.gameScene.activity.dash::AwardItem")

    AwardItem() {
        _pitem = platform::make<items::PropsItem>(false);
        addChild(_pitem.get());
        _numTf = platform::make<TextField>(itemWid, 40, "", Global::BASEFONT, 25, 0xFFFFFF, false);
        _numTf->setHAlign("center");
        // The text box is 160 wide and begins 25 left of the slot, so the count is centred on x 55
        // of the slot.
        _numTf->setX(-25);
        _numTf->setY(_pitem->y() + 100);
        addChild(_numTf.get());
    }

    // The item must be set before its icon is loaded. The count is shown as the record's own text,
    // empty if missing; onResult reads it separately as a number.
    void setItemData(int32_t id, const platform::Json& entry) {
        _pitem->setData(managers::ItemManager::gi().getItemConfigVO(id));
        _pitem->loadItemIcon();
        _numTf->setText(Record::textField(entry, "num").value_or(""));
    }

    // Width of the count's text box, and the base for the distance between slots in the
    // constructor.
    static constexpr int32_t itemWid = 160;
    platform::Ref<items::PropsItem> _pitem;
    platform::Ref<TextField> _numTf;
};

// Slots are kept as plain sprites because AwardItem is known in this source only. The cast holds
// as long as the constructor puts nothing else into _itemArr.
AwardItem* awardItem(const platform::Ref<engine::display::Sprite>& slot) {
    return static_cast<AwardItem*>(slot.get());
}

}  // namespace

// The layout is a chain, each part placed from the one above: plate at 70, headline at 140, strip
// at 210, reward plate at 270, button at 450, message plate 40 below the button. Moving the first
// plate moves all the rest.
DashBattleAward::DashBattleAward(platform::Function receiveCallBack)
    : _receiveCallBack(std::move(receiveCallBack)) {
    const double w = Activity::stageWidth();
    const auto& lang = Lang::gi();
    _infoBg1 = awardPlate(this, 60, 70, w - 120, 50);
    _infoTf1 = awardText(this, int32_t(w - 120), 50, lang.getActivity("dashstaw"), 25, 0xFFFFFF,
                         true, "left", _infoBg1->x() + 20, _infoBg1->y());
    _starImg = awardIcon(this, "u_star", _infoTf1->x() + 260, _infoBg1->y());
    // Computed from the text rather than read from _starImg, which is null when its texture is
    // missing.
    const double starX = _infoTf1->x() + 260;
    _infoTf2 =
        awardText(this, 150, 50, "1=1500", 25, 0xFFFFFF, false, "left", starX + 48, _infoBg1->y());
    _coinImg = awardIcon(this, "u_banner02", starX + 160, _infoBg1->y() + 7);
    _infoTf3 = awardText(this, int32_t(w), 50, lang.getActivity("dashgst"), 30, 0xF8CE2C, true,
                         "center", 0, _infoBg1->y() + 70);
    _infoBg4 = platform::make<tools::DrawRectangle>(int32_t(w - 120), 34, 0x000000, 0.5,
                                                    tools::DrawRectangle::RECT);
    // Centres the strip; this comes to 60 for any stage width, in line with the plate above.
    _infoBg4->setX((w - (w - 120)) / 2);
    _infoBg4->setY(_infoTf3->y() + 70);
    addChild(_infoBg4.get());
    _infoTf4 = awardText(this, int32_t(w - 120), 34, "", 25, 0xFFFFFF, true, "center",
                         _infoBg4->x(), _infoBg4->y());
    _awardBg = awardPlate(this, 20, _infoBg4->y() + 60, w - 40, 160);
    _receiveBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &DashBattleAward::onReceiveClick),
        lang.getBtn("receiveaward"));
    _receiveBtn->setName("collect");
    _receiveBtn->setX((w - _receiveBtn->btnWidth) / 2);
    _receiveBtn->setY(_awardBg->y() + 160 + 20);
    addChild(_receiveBtn.get());
    _msgBg =
        awardPlate(this, _awardBg->x(), _receiveBtn->y() + _receiveBtn->btnHeight + 40, w - 40, 90);
    _msgTf = awardText(this, int32_t(w - 40), 90, "", 25, 0xFFFFFF, true, "center", _msgBg->x(),
                       _msgBg->y());
    // Slots stand 160 - 25 = 135 apart, at x 50, 185, 320 and 455. Entries after the fourth have
    // no slot but are still counted and collected.
    for (int i = 0; i < 4; ++i) {
        auto slot = platform::make<AwardItem>();
        slot->setX(_awardBg->x() + 30 + i * (AwardItem::itemWid - 25));
        slot->setY(_awardBg->y() + 14);
        slot->setVisible(false);
        addChild(slot.get());
        _itemArr.push_back(slot);
    }
}

DashBattleAward::~DashBattleAward() = default;

// The words "coin" and "money" are tested first, since they stand in place of a numeric id. Empty
// means the entry names no usable item, and callers skip it.
std::optional<int32_t> DashBattleAward::entryItemId(const platform::Json& entry) {
    const auto* id = Record::member(entry, "item_id");
    if (!id) return std::nullopt;
    if (Record::looseEquals(*id, "coin")) return COIN_ID;
    if (Record::looseEquals(*id, "money")) return MONEY_ID;
    return Record::idField(entry, "item_id");
}

void DashBattleAward::setData(const platform::Json& data) {
    const auto& lang = Lang::gi();
    const int32_t stars = Record::intField(data, "pass_five_stage_get_stars");
    const int32_t extra = Record::intField(data, "today_ex_star");
    // With start 1, end 5 and 12 stars the line reads "1-5", the translated phrase, then "12".
    _infoTf3->setText(Record::textField(data, "start_stage").value_or("") + "-" +
                      Record::textField(data, "end_stage").value_or("") +
                      lang.getActivity("dashgst") + std::to_string(stars));
    // A positive number is named as the surplus. Otherwise the text names the stars gathered plus
    // the shortfall: 10 stars and -3 give 13, and 0 gives the gathered number itself. Working in
    // double keeps the absolute value and the sum from overflowing int32_t.
    if (extra >= 1)
        _infoTf4->setText(lang.getActivity("dashoverstar", {platform::Value(extra)}));
    else
        _infoTf4->setText(lang.getActivity(
            "dashnooverstar", {platform::Value(double(stars) + std::abs(double(extra)))}));
    // Anything but a string clears the message, so no text of an earlier stage remains.
    const auto* intro = Record::member(data, "reward_introduce");
    _msgTf->setText(intro && intro->is_string() ? intro->get<std::string>() : "");

    // The list starts afresh on each drawing; otherwise a claim would also book the rewards of
    // earlier stages.
    _itids = platform::Json::array();
    if (const auto* list = Record::member(data, "reward_item"); list && list->is_array())
        for (const auto& entry : *list) {
            // Works on a copy. An entry that is not an object becomes an empty one, so it keeps
            // its place and still counts.
            platform::Json shown = entry.is_object() ? entry : platform::Json::object();
            // Replaces the word by its number: "coin" is stored as COIN_ID, so later reads of
            // _itids meet numeric ids.
            if (auto id = entryItemId(entry); id && (*id == COIN_ID || *id == MONEY_ID))
                shown["item_id"] = *id;
            _itids.push_back(std::move(shown));
        }
    // Counts entries without a usable id too. Zero means a stage without rewards, which changes
    // the button's label and skips the receipt window.
    _awLen = int32_t(_itids.size());
    for (size_t i = 0; i < _itemArr.size(); ++i) {
        // Hidden first and shown again only once filled, so slots left from a longer list
        // disappear. An entry without an id leaves its slot as a gap.
        _itemArr[i]->setVisible(false);
        if (i >= _itids.size()) continue;
        const auto id = entryItemId(_itids[i]);
        if (!id) continue;
        awardItem(_itemArr[i])->setItemData(*id, _itids[i]);
        _itemArr[i]->setVisible(true);
    }
    // Set on every drawing: a later stage with rewards reads "collect" again.
    _receiveBtn->setText(_awLen == 0 ? lang.getActivity("dashcont") : lang.getBtn("receiveaward"));
}

// The same request is sent when there is nothing to collect and the button only continues the
// climb. The flag blocks a second click until a handler lowers it; as onResult books from the
// stored list, two accepted claims would book it twice.
void DashBattleAward::onReceiveClick() {
    if (_receiving) return;
    _receiving = true;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::DASHRWARD, {}, platform::Function::weak(this, &DashBattleAward::onResult),
        platform::Function::weak(this, &DashBattleAward::onFault), true);
}

void DashBattleAward::onFault() {
    _receiving = false;
    // The page asks again what the server holds (a climb a new day ended, say).
    if (auto callback = _receiveCallBack) callback(0);
}

// Books the rewards locally from _itids, in the order they were drawn.
void DashBattleAward::onResult(const platform::Value&) {
    _receiving = false;
    std::vector<platform::Value> list;
    for (const auto& entry : _itids) {
        const auto id = entryItemId(entry);
        if (!id) continue;
        auto vo = managers::ItemManager::gi().getItemConfigVO(*id);
        // An item without a configuration is left out of both the window and the item store.
        if (!vo) continue;
        // The count is set before the item is listed and added, since both uses need it.
        vo->num = Record::countField(entry, "num");
        list.emplace_back(vo);
        // Coin and money are listed for the window but not passed to addItem.
        if (vo->id != COIN_ID && vo->id != MONEY_ID)
            managers::ItemManager::gi().addItem(vo->id, vo->num);
    }
    platform::testTrace("climb: reward collected, " + std::to_string(list.size()) + " entries");
    if (_awLen != 0) tools::AlertManager::gi()->alertReceiveWindow(list, "", "");
    // Called last, because the page answers by asking for the new record, and drawing that
    // replaces _itids and the slots.
    if (auto callback = _receiveCallBack) callback(1);
}

// Null for an index past the last slot, as in the two accessors below. A slot that exists is
// returned even while hidden, with the content of its last filling.
engine::display::Sprite* DashBattleAward::slot(size_t k) const {
    return k < _itemArr.size() ? _itemArr[k].get() : nullptr;
}

items::PropsItem* DashBattleAward::slotItem(size_t k) const {
    return k < _itemArr.size() ? awardItem(_itemArr[k])->_pitem.get() : nullptr;
}

engine::text::TextField* DashBattleAward::slotNum(size_t k) const {
    return k < _itemArr.size() ? awardItem(_itemArr[k])->_numTf.get() : nullptr;
}

}  // namespace game::gameScene::activity::dash
