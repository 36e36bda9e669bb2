/*
 * Builds a horizontal strip of icons: a band, two arrows and a list whose entries are icon sprites
 * wrapped in records. The default icons are made in the constructor, while chapter icons are
 * added, refilled or removed later. Each of those changes joins both groups into `_icons`,
 * defaults first, and fills the list again. A position in `_icons` is the index used for taps,
 * selection and lookups. A tap highlights its icon before the owner's function runs, and a
 * selection from outside also scrolls the strip.
 */
#include "game/gameScene/activity/ActIconList.h"

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/RunState.h"
#include "game/gameScene/activity/Activity.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"

namespace game::gameScene::activity {

namespace {

using managers::ActivityManager;
using platform::Value;
using tools::Record;

// One icon: a default activity's picture on a stone frame, or a chapter's skill icon, with a
// name plate and a selection frame.
class IconItem : public engine::display::Sprite {
public:
    PLATFORM_CLASS_NAME("game.gameScene.activity::IconItem")

    IconItem() {
        // The name plate lies inside the selection box's rim (5 wide) and the frame's lit line
        // (4 in), which would otherwise run through the name's last glyph and its foot.
        if (auto plate = ui::WidgetAssets::getIconUI("icon_actname")) {
            // NAME_RIGHT - 80 = 13, so a plate 80 wide ends at 93, the same edge the name is
            // aligned to.
            _nameBg = platform::make<engine::display::Image>(plate.get());
            _nameBg->setX(NAME_RIGHT - 80);
            _nameBg->setY(67);
            addChild(_nameBg.get());
        }
        if (auto frame = ui::MainPage::getMainTexture("u_icoframe02")) {
            _selectBox = platform::make<engine::display::Image>(frame.get());
            _selectBox->setX(-2);
            _selectBox->setY(-2);
            addChild(_selectBox.get());
        }
        // Display objects start visible, so the box has to be hidden before the icon is first
        // shown.
        setSelected(false);
    }

    // May run again on the same icon: the stone frame, skill icon and text field are made only
    // while their member is null, but a chapter's skill is looked up and loaded on each call. The
    // pictures go in at the bottom of the child list because the constructor has already added the
    // plate and the selection box, which must stay above them.
    void setIconData(const platform::Json& iconData) {
        _iconStr = Record::textField(iconData, "id").value_or("");
        const int32_t type = Record::intField(iconData, "type");
        // The camp number becomes part of the id: "clogin" with camp 2 turns into "clogin2", which
        // gives the picture name "act_clogin2_icon" and is also the id that `activityName` knows.
        if (type == ActivityManager::CLOGIN)
            _iconStr += std::to_string(managers::UserInfo::gi().camp);
        if (type == ActivityManager::RCHAPTER) {
            if (!_skillIcon) {
                _skillIcon = platform::make<items::EquipmentItemIcon>(false, false, false);
                addChildAt(_skillIcon.get(), 0);
            }
            _skillVo = managers::SkillManager::gi().getConfigSkillVOById(
                Record::intValue(platform::Json(_iconStr)));
            // A null result skips both calls, so the skill icon keeps what it had.
            if (_skillVo) {
                _skillIcon->setVo(_skillVo.get());
                _skillIcon->loadItemIcon();
            }
        } else if (!_pan) {
            if (auto frame = ui::MainPage::getMainTexture("u_StoneframeA")) {
                _pan = platform::make<engine::display::Image>(frame.get());
                addChildAt(_pan.get(), 0);
            }
            if (auto picture =
                    ActivityManager::getActivityTexture("act_" + _iconStr + "_icon", type)) {
                _icon = platform::make<engine::display::Image>(picture.get());
                // 5 + 94 + 5 = 104: the fixed size and offset centre the picture in the 104 frame,
                // whatever size its texture has.
                _icon->setX(5);
                _icon->setY(5);
                _icon->setWidth(94);
                _icon->setHeight(94);
                // Index 1 puts the picture just above the stone frame. Without a frame it takes
                // the bottom place itself.
                addChildAt(_icon.get(), _pan ? 1 : 0);
            }
        }
        if (!_nameTf) {
            const std::string text = type == ActivityManager::RCHAPTER
                                         ? Record::textField(iconData, "name").value_or("")
                                         : Activity::activityName(_iconStr);
            _nameTf = platform::make<engine::text::TextField>(int32_t(NAME_RIGHT), 36, text,
                                                              Global::BASEFONT, 24, 0xFFFFFF, true);
            // The box is NAME_RIGHT wide, so right-aligned text ends at 93 however short the name
            // is. With the plate at 67 the box's top lies at 58.
            _nameTf->setHAlign("right");
            // A chapter is named by its skill (three or four characters, 96 wide at size 24):
            // a longer name shrinks to fit inside the frame instead of losing its end.
            _nameTf->setAutoScale(true);
            // The glyphs' ink starts about 9 below the box's top: the name sits on its plate.
            _nameTf->setY((_nameBg ? _nameBg->y() : 67) - 9);
            addChild(_nameTf.get());
        }
    }

    void setSelected(bool value) {
        _selected = value;
        if (_selectBox) _selectBox->setVisible(value);
    }
    bool selected() const { return _selected; }
    const std::string& iconStr() const { return _iconStr; }

private:
    // Where the name and its plate end, inside the selection box's rim on the 104 frame.
    static constexpr double NAME_RIGHT = 93;
    bool _selected = false;
    platform::Ref<engine::display::Image> _pan, _icon, _nameBg, _selectBox;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<items::EquipmentItemIcon> _skillIcon;
    platform::Ref<model::SkillVo> _skillVo;
    std::string _iconStr;
};

// A failed cast gives null at either step, so callers must test the result before using the icon.
IconItem* iconItemOf(const Value& record) {
    auto* object = dynamic_cast<platform::DynamicObject*>(record.asObject());
    return object ? dynamic_cast<IconItem*>(object->get("iconField").asObject()) : nullptr;
}

// The list works on records, not on sprites. The key "iconField" must be the same here, in
// `iconItemOf` and in the renderer factory, or the rows lose their icons.
Value wrapIcon(const platform::Ref<IconItem>& item) {
    auto record = platform::make<platform::DynamicObject>();
    record->set("iconField", Value(item));
    return Value(record);
}

platform::Ref<IconItem> newIcon() {
    auto item = platform::make<IconItem>();
    // The icon is laid out at 104 and drawn at 0.83 of that, about 86, which fits the 115 high
    // list under its top padding of 5.
    item->setScaleX(0.83);
    item->setScaleY(0.83);
    return item;
}

}  // namespace

ActIconList::ActIconList(platform::Function clickFun) : _clickFun(std::move(clickFun)) {
    if (auto band = ui::WidgetAssets::getBgUI("u_cardbox")) {
        _bgImg = platform::make<engine::display::Image>(band.get());
        _bgImg->setX(-25);
        _bgImg->setY(30);
        _bgImg->setWidth(760);
        addChild(_bgImg.get());
    }
    // The arrows hang 50 below the band's top: 30 + 50 = 80, with or without the band picture.
    const double arrowY = (_bgImg ? _bgImg->y() : 30) + 50;
    if (auto arrow = ui::MainPage::UItextureAtlas
                         ? ui::MainPage::UItextureAtlas->getTexture("u_arrowbutton")
                         : nullptr) {
        _leftImg = platform::make<engine::display::Image>(arrow.get());
        _leftImg->setX(10);
        _leftImg->setY(arrowY);
        addChild(_leftImg.get());
        _rightImg = platform::make<engine::display::Image>(arrow.get());
        _rightImg->setX(Activity::stageWidth() - 10);
        _rightImg->setY(arrowY);
        // A negative scale mirrors the arrow about its x, so it extends to the left of that point.
        // On a 640 wide stage it ends at 630, matching the left arrow's margin of 10.
        _rightImg->setScaleX(-1);
        addChild(_rightImg.get());
    }
    addDefaultIcon();
}

ActIconList::~ActIconList() = default;

// Makes one icon for each entry in list order, which fixes the page positions. `_icons` must be
// filled before `setRoll`, which hands it to the new list. This also creates and adds the list
// itself, so it belongs to construction and is not a way to refresh the icons.
void ActIconList::addDefaultIcon() {
    int32_t i = 0;
    for (const auto& entry : ActivityManager::defaultActivityIcon) {
        auto item = newIcon();
        item->setIconData(entry);
        _defaults.push_back(wrapIcon(item));
        // Notes the position of "gow" for code that needs that page. If no entry has this id,
        // `ycsIdx` keeps its earlier value.
        if (item->iconStr() == "gow") ycsIdx = i;
        ++i;
    }
    _icons = _defaults;
    setRoll();
}

// Icons already made are kept and given their chapter's data again, and new ones are made only for
// the difference: with 2 icons and 3 chapters, one is added. A chapter list that is not an array
// counts as empty.
void ActIconList::addChapterIcon() {
    const auto& chapters = ActivityManager::chapterIcon;
    const size_t n = chapters.is_array() ? chapters.size() : 0;
    while (_chIcons.size() < n) _chIcons.push_back(wrapIcon(newIcon()));
    for (size_t i = 0; i < n; ++i)
        if (auto* item = iconItemOf(_chIcons[i])) item->setIconData(chapters[i]);
    rebuild();
}

void ActIconList::removeChapterIcon(int32_t index) {
    // Turns a page position into a chapter position: with 8 default icons, page 9 gives k = 1, the
    // second chapter. A default icon's position gives a negative k and is ignored.
    const int32_t k = index - ActivityManager::defaultIconNum;
    if (k < 0 || size_t(k) >= _chIcons.size()) return;
    if (auto* item = iconItemOf(_chIcons[size_t(k)])) {
        item->removeFromParent();
        item->dispose();
    }
    // `_icons` still holds the removed record at this point, so the rebuild has to follow before
    // positions are used again.
    _chIcons.erase(_chIcons.begin() + k);
    rebuild();
}

// Starts from the defaults each time, so repeated calls never add a chapter twice. The records are
// shared with `_defaults` and `_chIcons`, which means the icon sprites and their highlight
// survive.
void ActIconList::rebuild() {
    _icons = _defaults;
    _icons.insert(_icons.end(), _chIcons.begin(), _chIcons.end());
    ui::fillList(*_cardList, iconListConllection, _icons);
}

void ActIconList::setRoll() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, iconListConllection, _icons);
    _layout = platform::make<toolkit::layout::HorizontalLayout>();
    _layout->setGap(15);
    _layout->setPaddingTop(5);
    _cardList->setLayout(toolkit::core::InterfaceRef<toolkit::layout::ILayout>(_layout.get()));
    _cardList->setHorizontalScrollPolicy("on");
    _cardList->setVerticalScrollPolicy("off");
    _cardList->setItemRendererFactory([this] { return itemRendererFactory(); });
    // Bound weakly because this object owns the list: a strong reference back would keep both
    // alive.
    _cardList->onClickItemFunction = platform::Function::weak(this, &ActIconList::onListItemClick);
    _cardList->setX(60);
    _cardList->setY(54);
    // 60 is left free on each side for the arrows: on a 640 wide stage the list is 520 wide and
    // runs from 60 to 580.
    _cardList->setWidth(Activity::stageWidth() - 120);
    _cardList->setHeight(115);
    addChild(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
ActIconList::itemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    renderer->setIconField("iconField");
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// The highlight moves before the owner is told, so the owner need not select the icon again after
// a tap.
void ActIconList::onListItemClick(int32_t index) {
    setSelected(index);
    if (_clickFun) _clickFun(index);
}

void ActIconList::selectIconList(int32_t index) {
    _cardList->scrollToDisplayIndex(index, 1);
    setSelected(index);
}

// The old icon is cleared before the new one is set, so choosing the same index twice leaves it
// highlighted. An index out of range only clears the highlight.
void ActIconList::setSelected(int32_t index) {
    if (auto before = _befItem.lock()) static_cast<IconItem*>(before.get())->setSelected(false);
    auto* item =
        index >= 0 && size_t(index) < _icons.size() ? iconItemOf(_icons[size_t(index)]) : nullptr;
    // Both members are weak, so a removed chapter icon is not kept alive by having been selected.
    // The cast above relies on nothing but an `IconItem` being stored here.
    _currItem = platform::WeakRef<engine::display::Sprite>(item);
    if (item) item->setSelected(true);
    _befItem = _currItem;
}

engine::display::Sprite* ActIconList::iconAt(size_t index) const {
    return index < _icons.size() ? iconItemOf(_icons[index]) : nullptr;
}

// Gives the id with any camp number already added, and an empty string for a position out of
// range.
std::string ActIconList::iconStrAt(size_t index) const {
    auto* item = index < _icons.size() ? iconItemOf(_icons[index]) : nullptr;
    return item ? item->iconStr() : std::string();
}

bool ActIconList::selectedAt(size_t index) const {
    auto* item = index < _icons.size() ? iconItemOf(_icons[index]) : nullptr;
    return item && item->selected();
}

namespace {
const RunState::Entry actIconListRunState{RunState::Part::Values,
                                          RunState::restoring(ActIconList::ycsIdx)};
}  // namespace

}  // namespace game::gameScene::activity
