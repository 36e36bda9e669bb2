/*
 * Builds one practice attribute as a row of the list and hands its record to the scene when the
 * upgrade button is pressed. The constructor reduces the record with PracticeData, decides once
 * from "status" whether the row is open, builds the shared parts and then either fills the texts
 * or adds the lock and the opening level. The record kept in _data also carries "need", "grow" and
 * "name", which updataItem adds because the feeding panel reads them from there. The texts and the
 * button exist in an open row only, so the code that fills them must first test _hasOpen.
 */
#include "game/gameScene/practice/PracticeInfoItem.h"

#include <cmath>

#include "engine/display/Quad.h"
#include "game/Global.h"
#include "game/gameScene/practice/PracticeData.h"
#include "game/items/ItemArt.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "toolkit/display/Scale9Image.h"

namespace game::gameScene::practice {

using engine::text::TextField;
using platform::Json;
using platform::make;
using tools::Record;

namespace {

// The row's skin is dark (its values are white): the labels in cream, the opening level in a
// light red.
constexpr uint32_t LABEL = ui::WordColours::DARK_WORDS;

platform::Ref<TextField> rowText(int32_t w, int32_t h, const std::string& content, uint32_t color,
                                 double size, bool bold, const char* align) {
    auto tf = make<TextField>(w, h, content, Global::BASEFONT, size, color, bold);
    tf->setHAlign(align);
    return tf;
}

}  // namespace

// _hasOpen is read from _data, not from the raw argument, so _data has to stay declared before it
// in the class. Only status 1 opens the row; a missing status reads as 0 and gives the locked
// form.
PracticeInfoItem::PracticeInfoItem(const Json& data, const Json& config, int32_t type,
                                   ClickFun clickFun)
    : _data(PracticeData::readAttribute(data)),
      _config(config.is_object() ? config : Json::object()),
      _type(type),
      _hasOpen(Record::intField(_data, "status") == 1),
      _clickFun(std::move(clickFun)) {
    initItemUI();
    if (_hasOpen)
        updataItem(nullptr);
    else
        setNoOpen();
}

PracticeInfoItem::~PracticeInfoItem() = default;

// The cases follow the order of PracticeData::TYPES: 1 is hp, 2 wis, 3 def, 4 atk. A change to
// that order has to be made here and in the icon names too.
std::string PracticeInfoItem::getItemName(int32_t type) {
    auto& lang = tools::Lang::gi();
    switch (type) {
        case 1:
            return lang.getSentence("bloodannex");
        case 2:
            return lang.getSentence("resolveannex");
        case 3:
            return lang.getSentence("defenseannex");
        case 4:
            return lang.getSentence("attackannex");
        default:
            return "";
    }
}

platform::Ref<engine::display::Image> PracticeInfoItem::getItemIcon() const {
    static const char* const names[] = {"pra_xue", "pra_yi", "pra_fang", "pra_gong"};
    // The range test comes before the index: type 4 reads names[3], while 0 or 5 gives no image,
    // which initItemUI then leaves out.
    if (_type < 1 || _type > 4) return nullptr;
    return items::ItemArt::image(ui::WidgetAssets::getIconUI(names[_type - 1]), names[_type - 1]);
}

// Each part is built only while its member is null, so a second call would add nothing twice.
// Children are drawn in the order they are added, which is why the background comes first.
void PracticeInfoItem::initItemUI() {
    if (!_itemBg) {
        if (auto textures = ui::WidgetAssets::getScale9BgUI("u_highline")) {
            auto plate = make<toolkit::display::Scale9Image>(textures.get(), 1.0);
            plate->setWidth(ROW_WIDTH);
            plate->setHeight(ROW_HEIGHT);
            _itemBg = plate;
        } else {
            // Without the plate's textures an invisible quad of the same size takes its place, so
            // _itemBg is set either way and the row keeps its 636 x 216 extent.
            auto plate = make<engine::display::Quad>(ROW_WIDTH, ROW_HEIGHT, 0x000000);
            plate->setAlpha(0);
            _itemBg = plate;
        }
        addChild(_itemBg.get());
    }
    if (!_logoImg) {
        _logoImg = getItemIcon();
        if (_logoImg) {
            _logoImg->setX(25);
            _logoImg->setY(40);
            addChild(_logoImg.get());
        }
    }
    // A locked row stops here: its name, value, level, experience and button members stay null,
    // and so do the results of their accessors.
    if (!_hasOpen) return;
    auto& lang = tools::Lang::gi();
    if (!_nameTf) {
        _nameTf = rowText(200, 40, getItemName(_type), LABEL, 25, true, "left");
        _nameTf->setX(157);
        _nameTf->setY(10);
        addChild(_nameTf.get());
    }
    if (!_currInfo) {
        _currInfo = rowText(100, 40, lang.getSentence("current"), LABEL, 25, true, "left");
        _currInfo->setX(157);
        _currInfo->setY(70);
        addChild(_currInfo.get());
    }
    if (!_iconSpr) {
        _iconSpr = make<items::PropertyIcon>();
        _iconSpr->setPropertyIcon(_type);
        _iconSpr->setX(217);
        _iconSpr->setY(70);
        addChild(_iconSpr.get());
    }
    if (!_numItem) {
        _numItem = make<items::TextBgItem>("0", items::TextBgItem::SMALL, 25, 0xffffff, true);
        _numItem->setX(237);
        _numItem->setY(70);
        addChild(_numItem.get());
    }
    if (!_levelItem) {
        _levelItem = make<items::TextBgItem>("", items::TextBgItem::SMALL, 25, 0xffffff, true);
        _levelItem->addIcon(items::TextBgItem::ILEVEL, -50);
        _levelItem->setX(207);
        _levelItem->setY(130);
        addChild(_levelItem.get());
    }
    if (!_soulInfo) {
        _soulInfo = rowText(100, 40, lang.getSentence("soulnum"), LABEL, 25, true, "left");
        _soulInfo->setX(407);
        _soulInfo->setY(130);
        addChild(_soulInfo.get());
    }
    if (!_soulTf) {
        // Beside its caption, not over it.
        _soulTf = rowText(120, 40, "", 0xffffff, 25, false, "center");
        _soulTf->setAutoScale(true);
        _soulTf->setX(507);
        _soulTf->setY(130);
        addChild(_soulTf.get());
    }
    if (!_upBtn) {
        _upBtn = make<ui::button::GreenButton>(
            platform::Function::weak(this, &PracticeInfoItem::onUpgradeClick),
            lang.getBtn("upgrade"));
        _upBtn->setBackSize(130, 60);
        // Placed from the right edge, so the size must be set first: a width of 130 gives 636 -
        // 130 - 80 = 426.
        _upBtn->setX(ROW_WIDTH - _upBtn->width() - 80);
        _upBtn->setY(50);
        addChild(_upBtn.get());
    }
}

// The locked form is made of three parts side by side: the lock, the level right-aligned in a box
// from 376 to 476, and the sentence starting at 476, so number and words meet whatever the
// number's length.
void PracticeInfoItem::setNoOpen() {
    if (!_stillImg) {
        // The lock stands left of the opening level, clear of the sentence.
        _stillImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("pra_jinzhi"), "pra_jinzhi");
        _stillImg->setX(300);
        _stillImg->setY(75);
        addChild(_stillImg.get());
    }
    if (!_lvTf) {
        const std::string level = std::to_string(Record::countField(_config, "unlock_level"));
        _lvTf = rowText(100, 50, level, ui::WordColours::DARK_WARNING, 28, true, "right");
        _lvTf->setX(376);
        _lvTf->setY(80);
        addChild(_lvTf.get());
    }
    if (!_lvInfo) {
        _lvInfo = rowText(150, 50, tools::Lang::gi().getSentence("oflevelopen"), 0xffffff, 28, true,
                          "left");
        _lvInfo->setX(476);
        _lvInfo->setY(80);
        addChild(_lvInfo.get());
    }
}

void PracticeInfoItem::updataItem(const Json& data) {
    // readAttribute returns just its four fields, so a new record drops "need", "grow" and "name";
    // they are written again below on every call.
    if (data.is_object()) _data = PracticeData::readAttribute(data);
    const int32_t growExp = Record::countField(_config, "grow_exp");
    _data["need"] = growExp;
    const double grow = Record::numberField(_config, "grow_attr");
    _data["grow"] = std::isfinite(grow) ? grow : 0;
    _data["name"] = getItemName(_type);
    // A locked row takes the new record but has no texts to refresh, and it does not turn into an
    // open one even if the status is now 1.
    if (!_hasOpen) return;
    _numItem->setText(std::to_string(Record::countField(_data, "val")));
    _levelItem->setText(std::to_string(Record::countField(_data, "level")));
    // Shows the experience against what the current level needs: with a step of 100, level 2 and
    // 40 experience read "40/300".
    _soulTf->setText(
        std::to_string(Record::countField(_data, "exp")) + "/" +
        std::to_string(PracticeData::requirement(growExp, Record::countField(_data, "level"))));
}

void PracticeInfoItem::onUpgradeClick() {
    // Holds a reference to the row until the callback has returned, so the row and the _data
    // passed by reference outlive whatever the callback does to the list.
    platform::Ref<PracticeInfoItem> self(this);
    if (_clickFun) _clickFun(_data, _type);
}

}  // namespace game::gameScene::practice
