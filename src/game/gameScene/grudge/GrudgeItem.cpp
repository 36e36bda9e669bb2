/*
 * Shows one list row that can be a message, a friend, an enemy or a search result. The constructor
 * builds the parts once with the buttons hidden, and setItemData clears them and shows those that
 * fit the record and kind. Taps end in call, which hands the stored record and the row's index to
 * the owner's callback. markAgreed and markRefused change the row afterwards without a new record.
 */
#include "game/gameScene/grudge/GrudgeItem.h"

#include <cmath>

#include "game/Global.h"
#include "game/managers/TouchObject.h"
#include "game/tools/Lang.h"
#include "game/ui/WordColours.h"
#include "platform/Convert.h"

namespace game::gameScene::grudge {

using platform::Json;
using tools::Lang;

namespace {

// A record's value as shown: missing and null values show nothing.
std::string grudgeText(const Json& record, const char* key) {
    if (!record.is_object()) return "";
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return "";
    return platform::toString(*it);
}

platform::Ref<engine::text::TextField> grudgeField(int32_t width, int32_t height) {
    auto field = platform::make<engine::text::TextField>(width, height, "", Global::NAMEFONT, 20,
                                                         0xFFFFFF, false);
    field->setHAlign("left");
    return field;
}

}  // namespace

// The callback given here serves the green button, and also the agree button once the row counts
// as agreed.
GrudgeItem::GrudgeItem(platform::Function clickFun) : _clickFun(std::move(clickFun)) {
    // The row's background takes the taps that no button takes.
    _bgArea = platform::make<engine::display::Quad>(ROW_WIDTH, ROW_HEIGHT, 0x000000);
    // Fully transparent rather than hidden, because the quad must still take taps. It is added
    // first so that the buttons lie above it.
    _bgArea->setAlpha(0);
    addChild(_bgArea.get());
    auto to = platform::make<managers::TouchObject>(_bgArea.get());
    to->click = platform::Function::weak(this, &GrudgeItem::onBgClick);
    _tm = platform::make<managers::TouchManager>();
    _tm->add(to.get());

    _nameItem =
        platform::make<items::TextBgItem>("", items::TextBgItem::MIDDLE, 20, 0xE7DFBB, true);
    _nameItem->setFontName(Global::NAMEFONT);
    _nameItem->setBgSize(200, 0);
    _nameItem->setX(10);
    _nameItem->setY(40);
    addChild(_nameItem.get());

    // A light red: the level plate is dark (pure red read at 1.5:1 on it).
    _levelItem = platform::make<items::TextBgItem>("", items::TextBgItem::SMALL, 26,
                                                   ui::WordColours::DARK_WARNING, true);
    _levelItem->addIcon(items::TextBgItem::ILEVEL, -40, 0);
    _levelItem->setX(_nameItem->x() + 260);
    _levelItem->setY(_nameItem->y());
    addChild(_levelItem.get());

    _nameTf = grudgeField(150, 40);
    _nameTf->setX(10);
    _nameTf->setY(2);
    addChild(_nameTf.get());

    const double stageWidth = Global::stageWidth;
    _msgTf = grudgeField(static_cast<int32_t>(stageWidth - 40), 100);
    _msgTf->setVAlign("top");
    _msgTf->setX(_nameTf->x());
    _msgTf->setY(_nameTf->y() + 25);
    addChild(_msgTf.get());

    _agreeBtn = platform::make<ui::button::GreenButton>(
        platform::Function::weak(this, &GrudgeItem::onAgreeClick), Lang::gi().getBtn("agree"));
    _agreeBtn->setName("agree");
    _agreeBtn->setBackSize(90, 50);
    _agreeBtn->setX(500);
    _agreeBtn->setY(60);
    _agreeBtn->setVisible(false);
    addChild(_agreeBtn.get());

    // Stands left of the agree button: x 400 and width 90 end at 490, which leaves a gap of 10
    // before 500.
    _refuseBtn = platform::make<ui::button::GreenButton>(
        platform::Function::weak(this, &GrudgeItem::onRefuseClick), Lang::gi().getBtn("refuse"));
    _refuseBtn->setName("refuse");
    _refuseBtn->setBackSize(90, 50);
    _refuseBtn->setX(_agreeBtn->x() - 100);
    _refuseBtn->setY(_agreeBtn->y());
    _refuseBtn->setVisible(false);
    addChild(_refuseBtn.get());

    // Covers part of the same area as the agree and refuse pair (460 to 620 against 400 to 590),
    // so setItemData shows either this button or the pair.
    _greenBtn = platform::make<ui::button::GreenButton>(
        platform::Function::weak(this, &GrudgeItem::clickItem), Lang::gi().getBtn("levelmessage"));
    _greenBtn->setName("action");
    // The face's own 275 would run 100 past the row (and the stage): 160 ends 15 inside it.
    _greenBtn->setBackSize(160, 70);
    _greenBtn->setX(460);
    _greenBtn->setY(30);
    _greenBtn->setVisible(false);
    addChild(_greenBtn.get());

    _nameItem->setVisible(false);
    _levelItem->setVisible(false);
    // Texts and plates let taps through to the row's background.
    for (engine::display::DisplayObject* part :
         {static_cast<engine::display::DisplayObject*>(_nameItem.get()),
          static_cast<engine::display::DisplayObject*>(_levelItem.get()),
          static_cast<engine::display::DisplayObject*>(_nameTf.get()),
          static_cast<engine::display::DisplayObject*>(_msgTf.get())})
        part->setTouchable(false);
}

// Gives the user id as decimal text, or nothing when it can't be used. The number 42 and the text
// "42" both give "42"; -1, 12.5, "" and "12a" give nothing.
std::optional<std::string> GrudgeItem::userIdOf(const Json& record) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find("userid");
    if (it == record.end()) return std::nullopt;
    // Tested before the signed case, because is_number_integer also holds for unsigned values, and
    // a very large one would turn negative as int64_t.
    if (it->is_number_unsigned()) return std::to_string(it->get<uint64_t>());
    if (it->is_number_integer()) {
        const int64_t id = it->get<int64_t>();
        if (id < 0) return std::nullopt;
        return std::to_string(id);
    }
    if (!it->is_string()) return std::nullopt;
    const std::string& text = it->get_ref<const std::string&>();
    // Eighteen digits fit a signed 64-bit integer whatever the digits are.
    if (text.empty() || text.size() > 18) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return text;
}

bool GrudgeItem::mtypeIs(const Json& record, int32_t a, int32_t b) {
    if (!record.is_object()) return false;
    auto it = record.find("mtype");
    if (it == record.end()) return false;
    return platform::looseEquals(*it, Json(a)) || platform::looseEquals(*it, Json(b));
}

// Can be called again with another record: everything an earlier one may have set is cleared
// before the new parts are shown.
void GrudgeItem::setItemData(const Json& record, int32_t kind) {
    _data = record;
    _msgTy = kind;
    _nameItem->setVisible(false);
    _levelItem->setVisible(false);
    _nameTf->setText("");
    _msgTf->setText("");
    _greenBtn->setVisible(false);
    _agreeBtn->setVisible(false);
    _refuseBtn->setVisible(false);
    // setAlrAgree changes this caption, so it is put back for each record.
    _agreeBtn->setText(Lang::gi().getBtn("agree"));
    if (_agrTf) _agrTf->setText("");
    // A record without a usable user id still shows its texts, but gets no button here.
    const bool actionable = userIdOf(record).has_value();
    if (kind == MSG) {
        _nameTf->setText(grudgeText(record, "send_username"));
        _msgTf->setText(grudgeText(record, "content"));
        // For a record that is no object the iterator is only a placeholder; the test below stops
        // before reading it.
        const auto mtype = record.is_object() ? record.find("mtype") : record.end();
        const bool plain =
            !record.is_object() || mtype == record.end() || platform::looseEquals(*mtype, Json(0));
        // With mtype 1 both buttons show. With 2 or 4 setAlrAgree then hides refuse again, so it
        // has to come after the two setVisible calls.
        if (!plain && actionable) {
            _agreeBtn->setVisible(true);
            _refuseBtn->setVisible(true);
            if (mtypeIs(record, 4, 2)) setAlrAgree();
        }
        return;
    }
    _nameItem->setVisible(true);
    _levelItem->setVisible(true);
    _nameItem->setText(grudgeText(record, "name"));
    _levelItem->setText(grudgeText(record, "level"));
    _greenBtn->setVisible(actionable);
    switch (kind) {
        case FRI:
            _greenBtn->setText(Lang::gi().getBtn("levelmessage"));
            break;
        case ENE:
            _greenBtn->setText(Lang::gi().getBtn("view"));
            break;
        case SEARCH:
            _greenBtn->setText(Lang::gi().getBtn("invite"));
            break;
        case SEARENE:
            _greenBtn->setText(Lang::gi().getBtn("addenemies"));
            break;
        // A kind not listed keeps the caption the button had before.
        default:
            break;
    }
}

// Callers check that the function is set. The row holds itself and a copy of the function, because
// the callback may remove the row or replace its handlers while it runs.
void GrudgeItem::call(const platform::Function& fun) {
    platform::Ref<GrudgeItem> self(this);
    auto action = fun;
    action(platform::Value::fromJson(_data), platform::Value(index));
}

// Only friend and enemy rows with a usable user id react to a tap on the background.
void GrudgeItem::onBgClick() {
    if (!clickBgFun || (_msgTy != FRI && _msgTy != ENE) || !userIdOf(_data)) return;
    call(clickBgFun);
}

// On an agreed row the button reads as leave a message, so the tap goes to the constructor's
// callback instead of agreeing a second time.
void GrudgeItem::onAgreeClick() {
    if (!agreeFun) return;
    if (mtypeIs(_data, 4, 2))
        clickItem();
    else
        call(agreeFun);
}

void GrudgeItem::onRefuseClick() {
    if (refuseFun) call(refuseFun);
}

// Overrides what setItemData chose, until the next record is set.
void GrudgeItem::setBtnVisible(bool value) {
    _greenBtn->setVisible(value);
}

// Turns the pair into the agreed state: a text in the place of refuse, and agree captioned as
// leave a message. The text field is made on first use and kept. The stored record is not changed
// here.
void GrudgeItem::setAlrAgree() {
    if (!_agrTf) {
        _agrTf = platform::make<engine::text::TextField>(90, 50, "", Global::BASEFONT, 25, 0xFFFFFF,
                                                         false);
        _agrTf->setHAlign("center");
        _agrTf->setX(_refuseBtn->x());
        _agrTf->setY(_refuseBtn->y());
        _agrTf->setTouchable(false);
        addChild(_agrTf.get());
    }
    _agrTf->setText(Lang::gi().getSentence("alragree"));
    _refuseBtn->setVisible(false);
    _agreeBtn->setText(Lang::gi().getBtn("levelmessage"));
}

// Writes 2 into the stored record as well, since onAgreeClick decides by mtype; with the look
// alone changed, the next tap would call agreeFun again.
void GrudgeItem::markAgreed() {
    if (_data.is_object()) _data["mtype"] = 2;
    setAlrAgree();
}

// Leaves the record and the texts as they are, so setting the same record again would bring its
// buttons back.
void GrudgeItem::markRefused() {
    _agreeBtn->setVisible(false);
    _refuseBtn->setVisible(false);
    _greenBtn->setVisible(false);
}

void GrudgeItem::clickItem() {
    if (_clickFun) call(_clickFun);
}

// The touch manager goes before the sprite, as it watches the background quad that is a child of
// this row.
void GrudgeItem::dispose() {
    if (_tm) _tm->dispose();
    _tm = nullptr;
    Sprite::dispose();
}

}  // namespace game::gameScene::grudge
