/*
 * Draws the buff offer from the climb record and hands the chosen kind on. Three item sprites are
 * built once, hidden, and refilled by setData, which pairs each entry of the "type" list with the
 * rate and price stored under that kind's name. A click travels from the item's button through a
 * shared function to clickCallBack and from there to the page's callback. Outside callers reach
 * the parts of an item by slot number, because the item class is private to the panel.
 */
#include "game/gameScene/activity/dash/DashAddtionPan.h"

#include <utility>

#include "game/Global.h"
#include "game/gameScene/activity/Activity.h"
#include "game/gameScene/activity/dash/RowPart.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "toolkit/display/Scale9Image.h"

namespace game::gameScene::activity::dash {

namespace {

using engine::text::TextField;
using items::TextBgItem;
using tools::Lang;
using tools::Record;

// The parent holds the text as a child, so a caller may drop the returned reference, as the item
// does with its cost label.
platform::Ref<TextField> offerText(engine::display::Sprite* panel, int32_t width, int32_t height,
                                   const std::string& text, uint32_t colour, const char* align,
                                   double x, double y) {
    auto tf = platform::make<TextField>(width, height, text, Global::BASEFONT, 25, colour, true);
    tf->setHAlign(align);
    tf->setX(x);
    tf->setY(y);
    panel->addChild(tf.get());
    return tf;
}

// The strip is 34 high, the same as the info texts, so a text placed at the strip's own position
// lies exactly in it.
platform::Ref<tools::DrawRectangle> band(engine::display::Sprite* panel, double x, double y,
                                         double width) {
    auto rect = platform::make<tools::DrawRectangle>(int32_t(width), 34, 0x000000, 0.5,
                                                     tools::DrawRectangle::RECT);
    rect->setX(x);
    rect->setY(y);
    panel->addChild(rect.get());
    return rect;
}

}  // namespace

// One offered buff.
class DashAddtionPan::AddtionItem : public engine::display::Sprite {
public:
    PLATFORM_CLASS_NAME("game.gameScene.activity.dash::AddtionItem")

    explicit AddtionItem(std::function<void(const std::string&)> clickFun)
        : _clickFun(std::move(clickFun)) {
        auto frame = ui::WidgetAssets::getScale9BgUI("u_inputmsg");
        auto plate = platform::make<toolkit::display::Scale9Image>(frame.get(), 1.0);
        plate->setWidth(180);
        plate->setHeight(350);
        addChild(plate.get());
        auto icon = ui::WidgetAssets::getIconUI("pra_xue");
        _img = platform::make<engine::display::Image>(icon.get());
        _img->setX(40);
        _img->setY(23);
        _img->setScaleX(0.8);
        _img->setScaleY(0.8);
        addChild(_img.get());
        _addItem = platform::make<TextBgItem>("", TextBgItem::SMALL, 25, 0xFFFFFF, true);
        _addItem->setX(49);
        _addItem->setY(_img->y() + 120);
        addChild(_addItem.get());
        auto cost =
            offerText(this, 80, 35, Lang::gi().getActivity("dashcost"), 0xFFFFFF, "left", 15, 210);
        _starItem = platform::make<TextBgItem>("", TextBgItem::SMALL, 20, 0xEAC34E, true);
        _starItem->setBgSize(50);
        // The price row is laid out from the cost label: label at 15, price plate at 65, star
        // picture at 125. Moving the label moves the whole row.
        _starItem->setX(cost->x() + 50);
        _starItem->setY(cost->y());
        addChild(_starItem.get());
        if (auto star = ui::WidgetAssets::getIconUI("u_star")) {
            auto image = platform::make<engine::display::Image>(star.get());
            image->setX(_starItem->x() + 60);
            image->setY(cost->y() - 2);
            addChild(image.get());
        }
        _selBtn = platform::make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &AddtionItem::onSelectClick),
            Lang::gi().getBtn("selected"));
        _selBtn->setName("choose");
        _selBtn->setX(32);
        _selBtn->setY(270);
        addChild(_selBtn.get());
        // Stays hidden until setData gives it a kind, so an item never shows with empty texts.
        setVisible(false);
    }

    // star is the price and lstar the stars the player has left.
    void setData(int32_t rate, int32_t star, int32_t lstar, const std::string& type) {
        _type = type;
        _addItem->setText(std::to_string(rate) + "%");
        _starItem->setText(std::to_string(star));
        const std::string icon = iconOf(type);
        // The picture changes only if the kind has an icon name and its texture is found;
        // otherwise the one already set stays.
        if (!icon.empty())
            if (auto texture = ui::WidgetAssets::getIconUI(icon)) _img->setTexture(texture.get());
        setVisible(true);
        // An exact match is enough: with 10 stars left a price of 10 can be chosen, 11 cannot.
        _selBtn->setEnabled(star <= lstar);
    }

    void onSelectClick() {
        if (_clickFun) _clickFun(_type);
    }

    // Removes index 0 until the item is empty, because the remaining children move down after each
    // removal. The children are disposed of before the base class does its own part.
    void dispose() override {
        while (numChildren() > 0) removeChildAt(0, true);
        Sprite::dispose();
    }

    // These are public because the outer panel's accessors name them through member pointers, and
    // an outer class has no special access to a nested one.
    platform::Ref<engine::display::Image> _img;
    platform::Ref<TextBgItem> _addItem;
    platform::Ref<TextBgItem> _starItem;
    platform::Ref<ui::button::GreenBigButton> _selBtn;
    std::string _type;

private:
    std::function<void(const std::string&)> _clickFun;
};

DashAddtionPan::DashAddtionPan(platform::Function addCallBack)
    : _addCallBack(std::move(addCallBack)) {
    const double w = Activity::stageWidth();
    _bbg1 = band(this, 60, 80, w - 120);
    _topInfo1 = offerText(this, 150, 34, "", 0xFFFFFF, "left", _bbg1->x() + 10, _bbg1->y());
    _topInfo2 = offerText(this, 150, 34, "", 0xFFFFFF, "left", _bbg1->x() + 210, _bbg1->y());
    _topInfo3 = offerText(this, 150, 34, "", 0xFFFFFF, "left", _bbg1->x() + 400, _bbg1->y());
    _bbg2 = band(this, _bbg1->x(), _bbg1->y() + 70, w - 120);
    _info = offerText(this, int32_t(w - 120), 34, Lang::gi().getActivity("dashaddpro"), 0xF8CE2C,
                      "center", _bbg2->x(), _bbg2->y());
    // The items hold this function and the panel holds the items, so a strong reference would form
    // a cycle. lock() also keeps the panel alive for the length of the call.
    auto chosen = [self = platform::WeakRef<DashAddtionPan>(this)](const std::string& type) {
        if (auto pan = self.lock()) pan->clickCallBack(type);
    };
    // Left, centre and right places for items 180 wide. On a stage 640 wide they are 20, 230 and
    // 440, which leaves 20 at both edges and 30 between items.
    const double xs[] = {20, (w - 180) / 2, w - 200};
    // Pointers to the fields themselves, so the loop can assign all three.
    platform::Ref<AddtionItem>* items[] = {&_item1, &_item2, &_item3};
    for (int k = 0; k < 3; ++k) {
        *items[k] = platform::make<AddtionItem>(chosen);
        (*items[k])->setX(xs[k]);
        (*items[k])->setY(220);
        addChild(items[k]->get());
    }
}

DashAddtionPan::~DashAddtionPan() = default;

// The empty result matters: it tells the item to leave its picture alone.
std::string DashAddtionPan::iconOf(const std::string& kind) {
    if (kind == "hp") return "pra_xue";
    if (kind == "atk") return "pra_gong";
    if (kind == "def") return "pra_fang";
    if (kind == "wis") return "pra_yi";
    return "";
}

void DashAddtionPan::setData(const platform::Json& data) {
    const auto& lang = Lang::gi();
    // Members missing from the record show as empty text, which also clears what an earlier record
    // left.
    _topInfo1->setText(lang.getActivity(
        "dashstage", {platform::Value(Record::textField(data, "current_stage").value_or(""))}));
    _topInfo2->setText(lang.getActivity("dashgstar") +
                       Record::textField(data, "all_star").value_or(""));
    _topInfo3->setText(lang.getActivity("dashlast") +
                       Record::textField(data, "left_star").value_or(""));
    static const platform::Json none;
    const auto* info = Record::member(data, "buff_info");
    const auto* kinds = info ? Record::member(*info, "type") : nullptr;
    const auto* offerPtr = info ? Record::member(*info, "prop_buff") : nullptr;
    // Falls back to a null value, so the reads in the loop need no check of their own.
    const platform::Json& offer = offerPtr ? *offerPtr : none;
    // "left_star" is read a second time as a number, to compare with the prices; above it was only
    // text for the label.
    const int32_t left = Record::intField(data, "left_star");
    AddtionItem* items[] = {_item1.get(), _item2.get(), _item3.get()};
    for (size_t k = 0; k < 3; ++k) {
        // No kind results when the list is missing, is not an array, is too short, or its entry
        // gives no text. The index is tested before the entry is touched.
        const auto kind = kinds && kinds->is_array() && k < kinds->size()
                              ? Record::textValue((*kinds)[k])
                              : std::nullopt;
        if (!kind) {
            items[k]->setVisible(false);
            continue;
        }
        // The member names are built from the kind. For "atk" with "atk_rate" 15, "atk_star_cost"
        // 6 and 5 stars left, the item shows 15%, price 6 and a disabled button.
        items[k]->setData(Record::intField(offer, *kind + "_rate"),
                          Record::intField(offer, *kind + "_star_cost"), left, *kind);
    }
}

void DashAddtionPan::clickCallBack(const std::string& type) {
    // Calls a copy, so the function stays alive even if the call leads to this panel being
    // dropped.
    if (auto callback = _addCallBack) callback(type);
}

// An index outside 0 to 2 gives null, which the accessors below pass on to rowPart.
engine::display::Sprite* DashAddtionPan::item(int k) const {
    return k == 0 ? _item1.get() : k == 1 ? _item2.get() : k == 2 ? _item3.get() : nullptr;
}

engine::display::Image* DashAddtionPan::itemIcon(int k) const {
    return rowPart(item(k), &AddtionItem::_img);
}

items::TextBgItem* DashAddtionPan::itemRate(int k) const {
    return rowPart(item(k), &AddtionItem::_addItem);
}

items::TextBgItem* DashAddtionPan::itemPrice(int k) const {
    return rowPart(item(k), &AddtionItem::_starItem);
}

ui::button::GreenBigButton* DashAddtionPan::itemButton(int k) const {
    return rowPart(item(k), &AddtionItem::_selBtn);
}

std::string DashAddtionPan::itemType(int k) const {
    // The cast holds because item() returns nothing but AddtionItem objects or null. A hidden slot
    // still reports the kind it was last filled with, so check visibility before relying on it.
    auto* it = static_cast<AddtionItem*>(item(k));
    return it ? it->_type : std::string();
}

}  // namespace game::gameScene::activity::dash
