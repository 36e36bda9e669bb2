/*
 * Builds and updates the screen that strengthens one piece of equipment: the piece with its level
 * and attribute on the left, before/after panels on the right. initialize creates the parts once,
 * in an order where later ones take their place from earlier ones, then returns to the single
 * panel and shows the piece in _equipVO. setStrenProType switches to two panels, a result above a
 * new preview. The numbers arrive through setPreviewData and setResultData, and updataBasePropery
 * refreshes the piece's own level and value.
 */
#include "game/gameScene/equipmentScene/EquipStrengthUI.h"

#include <algorithm>
#include <cmath>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/items/ItemArt.h"
#include "game/tools/Lang.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/BasePopUp.h"

namespace game::gameScene::equipmentScene {

namespace {

using engine::text::TextField;

// Keeps the two numbers of a line apart. The line is centred in the panel, so the gap falls near
// the middle, where the arrow stands.
constexpr const char* kEightSpaces = "        ";
// The piece's picture: its widget's place in the frame, the picture's inset in the widget, and
// its side.
constexpr double PICTURE_X = 3;
constexpr double PICTURE_Y = 5;
constexpr double PICTURE_INSET = 5;
constexpr double PICTURE_SIDE = 240;

platform::Ref<TextField> strengthText(int32_t width, int32_t height, const std::string& text,
                                      double size, uint32_t color, bool bold, const char* align) {
    auto tf = platform::make<TextField>(width, height, text, Global::BASEFONT, size, color, bold);
    tf->setHAlign(align);
    return tf;
}

// If the popup atlas is not there, a null texture is passed on together with the name, instead of
// calling into a null atlas.
platform::Ref<engine::display::Image> strengthPopupImage(const char* name) {
    auto* atlas = ui::windows::BasePopUp::UItextureAtlas.get();
    return items::ItemArt::image(atlas ? atlas->getTexture(name) : nullptr, name);
}

}  // namespace

// One before/after comparison: a title, the attribute icon with the attribute's two values, the
// level's two values and the cost in gold. An arrow stands between the two numbers of a line.
class EquipStrengthUI::StrengthProperty : public engine::display::Sprite {
public:
    // Creates the parts and sets mainly their x; the heights come from the layoutUI call at the
    // end, which therefore needs every part to exist. The values stay empty until setData.
    explicit StrengthProperty(int32_t bgWid) : _bgWid(bgWid) {
        using ui::WidgetAssets;
        _strenInfo = strengthText(bgWid - 60, 36, "", 26, 0xE7E1D3, true, "center");
        _strenInfo->setX(30);
        addChild(_strenInfo.get());
        _strenIconItem = platform::make<items::PropertyIcon>();
        _strenIconItem->setX(30);
        _strenIconItem->setY(60);
        addChild(_strenIconItem.get());
        _arrow1 = items::ItemArt::image(WidgetAssets::getIconUI("u_jt"), "u_jt");
        _arrow1->setScaleX(0.5);
        _arrow1->setScaleY(0.5);
        // Centres the arrow, taking its shown width as 32: in a panel 270 wide it starts at 119
        // and ends at 151, around the middle at 135.
        _arrow1->setX((bgWid - 32) / 2.0);
        addChild(_arrow1.get());
        _attNumTf = strengthText(bgWid, 35, "", 25, 0xFFFFFF, true, "center");
        addChild(_attNumTf.get());
        _levelinfo = strengthText(128, 36, tools::Lang::gi().getSentence("level_zh"), 25, 0xE7E1D3,
                                  true, "left");
        _levelinfo->setX(_strenIconItem->x());
        addChild(_levelinfo.get());
        _arrow2 = items::ItemArt::image(WidgetAssets::getIconUI("u_jt"), "u_jt");
        _arrow2->setScaleX(0.5);
        _arrow2->setScaleY(0.5);
        _arrow2->setX(_arrow1->x());
        addChild(_arrow2.get());
        _levelTf = strengthText(bgWid, 35, "", 26, 0xFFFFFF, true, "center");
        addChild(_levelTf.get());
        // Wide enough for the four characters of the label at its size.
        _needinfo = strengthText(130, 30, tools::Lang::gi().getSentence("strengthneed"), 26,
                                 0xE7E1D3, true, "left");
        _needinfo->setX(_levelinfo->x());
        addChild(_needinfo.get());
        _goldIcon = items::ItemArt::image(WidgetAssets::getIconUI("u_banner02"), "u_banner02");
        addChild(_goldIcon.get());
        _needTf = strengthText(100, 30, "", 25, 0xFFFF00, true, "left");
        // The field's width is fixed by layoutUI, so a long price shrinks to fit instead of being
        // cut off.
        _needTf->setAutoScale(true);
        addChild(_needTf.get());
        layoutUI(1, true);
    }
    PLATFORM_CLASS_NAME("game.gameScene.equipmentScene::StrengthProperty")

    void setTitle(const std::string& title, const std::string& align) {
        _strenInfo->setText(title);
        _strenInfo->setHAlign(align);
    }

    // Each pair is the value before and after the step, so level 9 and nextLv 10 show as "9" and
    // "10" with the gap between them.
    void setData(int32_t proType, int32_t improve, int32_t nextImprove, int32_t level,
                 int32_t nextLv, int32_t price) {
        // The icon is changed only when the kind differs from the last one, which is why _proType
        // is stored at the end, after this comparison.
        if (proType != _proType) _strenIconItem->setPropertyIcon(proType);
        _attNumTf->setText(std::to_string(improve) + kEightSpaces + std::to_string(nextImprove));
        _levelTf->setText(std::to_string(level) + kEightSpaces + std::to_string(nextLv));
        _needTf->setText(std::to_string(price));
        _proType = proType;
    }

    // Layout 1 is the tall single panel; any other value the tighter one of the two panels.
    // Without the cost line its three parts are hidden for good.
    void layoutUI(int32_t spacingY = 1, bool showGold = true) {
        // Each height is derived from the part above it, so the lines have to run from top to
        // bottom. The tall layout puts the icon at 60, the attribute values at 95, the level label
        // at 155, its values at 190, the cost label at 260 and the cost at 300. The tight one
        // gives 40, 65, 90, 115, and 155 for both label and cost.
        const bool tall = spacingY == 1;
        _strenIconItem->setY(tall ? 60 : 40);
        _arrow1->setY(_strenIconItem->y() + (tall ? 35 : 25));
        _attNumTf->setY(_arrow1->y());
        _levelinfo->setY(_attNumTf->y() + (tall ? 60 : 25));
        _arrow2->setY(_levelinfo->y() + (tall ? 35 : 25));
        _levelTf->setY(_arrow2->y());
        if (showGold) {
            _needinfo->setY(_levelTf->y() + (tall ? 70 : 40));
            _goldIcon->setY(_needinfo->y() + (tall ? 40 : 0));
            _needTf->setY(_goldIcon->y());
            // Beside the label's words in the tight layout, below them in the tall one; the
            // cost ends inside the panel, five digits at its size.
            _goldIcon->setX(_needinfo->x() + (tall ? 10 : _needinfo->textBounds().width + 8));
            // In a panel 270 wide, the tall layout puts the coin at 40 and the cost at 80, leaving
            // the cost 180 wide. In the tight one, a label whose words measure 104 puts the coin
            // at 142 and the cost at 182, leaving 78. The limit at 0 keeps a very narrow panel
            // from giving a negative width.
            _needTf->setX(_goldIcon->x() + 40);
            _needTf->setWidth(std::max(0.0, _bgWid - 10 - _needTf->x()));
        } else {
            _needinfo->setVisible(false);
            _needTf->setVisible(false);
            _goldIcon->setVisible(false);
        }
    }

    // The kind the icon was last set for; it is also handed out by viewOf.
    int32_t _proType = 0;
    platform::Ref<TextField> _strenInfo;
    platform::Ref<TextField> _attNumTf;
    platform::Ref<TextField> _levelinfo;
    platform::Ref<TextField> _levelTf;
    platform::Ref<TextField> _needinfo;
    platform::Ref<TextField> _needTf;
    // Kept because layoutUI may run again later and needs the panel's width to end the cost 10
    // before its right edge.
    const int32_t _bgWid;
    platform::Ref<items::PropertyIcon> _strenIconItem;
    platform::Ref<engine::display::Image> _arrow1;
    platform::Ref<engine::display::Image> _arrow2;
    platform::Ref<engine::display::Image> _goldIcon;
};

EquipStrengthUI::EquipStrengthUI() = default;

EquipStrengthUI::~EquipStrengthUI() = default;

// Translates the kind of a piece into the kind of attribute icon that setPropertyIcon expects.
int32_t EquipStrengthUI::getPropertyType(int32_t type) {
    return items::PropertyIcon::getEquipType(type);
}

void EquipStrengthUI::initialize() {
    // The frame is one instance shared between screens, so it is fetched and attached on each
    // call, outside the guard that builds the rest once.
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    // The frame in its plain style, whichever screen styled it last (the card detail leaves it
    // unset).
    _winBg->setWindowsBg(1, 1);
    // Beside this guard, each part has a check of its own, so one that already exists is kept and
    // serves as the anchor for those after it.
    if (!_uiBuilt) {
        if (!_leftBg) {
            _leftBg = strengthPopupImage("pop_contentbg1");
            _leftBg->setX(30);
            _leftBg->setY(240);
            addChild(_leftBg.get());
        }
        if (!_rightBg) {
            _rightBg = platform::make<tools::DrawRectangle>(270, 406, 0, 0.7,
                                                            tools::DrawRectangle::ROUNDRECT, 0);
            // The left background stands at 30, so the right column starts at 346. The two split
            // panels take their x from here as well.
            _rightBg->setX(_leftBg->x() + 316);
            _rightBg->setY(_leftBg->y());
            addChild(_rightBg.get());
        }
        if (!_rightsu) {
            _rightsu = platform::make<tools::DrawRectangle>(270, 160, 0, 0.7,
                                                            tools::DrawRectangle::ROUNDRECT, 0);
            _rightsu->setX(_rightBg->x());
            _rightsu->setY(_leftBg->y());
            addChild(_rightsu.get());
        }
        // The upper panel covers 240 to 400 and the lower one starts 170 further down, at 410, and
        // ends at 648. The pair thus fills nearly the same area as the single panel, which ends at
        // 646, with a gap of 10 between them.
        if (!_rightsd) {
            _rightsd = platform::make<tools::DrawRectangle>(270, 238, 0, 0.7,
                                                            tools::DrawRectangle::ROUNDRECT, 0);
            _rightsd->setX(_rightBg->x());
            _rightsd->setY(_rightsu->y() + 170);
            addChild(_rightsd.get());
        }
        if (!_contBg) {
            _contBg = strengthPopupImage("pop_contentbg2");
            _contBg->setX(_leftBg->x() + 17);
            _contBg->setY(_leftBg->y() + 50);
            // The frame holds the 240-wide picture (the art's frame is smaller), as the level
            // box's and the value's places below it expect.
            _contBg->setWidth(PICTURE_X + PICTURE_INSET + PICTURE_SIDE + PICTURE_X + PICTURE_INSET);
            // The height adds up to 260 and the width to 256, so the picture keeps the same
            // distance from opposite sides.
            _contBg->setHeight(PICTURE_Y + PICTURE_INSET + PICTURE_SIDE + PICTURE_Y +
                               PICTURE_INSET);
            addChild(_contBg.get());
        }
        if (!_levelBg) {
            _levelBg =
                items::ItemArt::image(ui::MainPage::getMainTexture("u_levelbox"), "u_levelbox");
            _levelBg->setX(_contBg->x() - 10);
            // The frame starts at 290 and is 260 high, so the level box at 532 overlaps its lowest
            // 18.
            _levelBg->setY(_contBg->y() + 242);
            addChild(_levelBg.get());
        }
        // These calls come last because they read the places of _rightBg, _rightsu and _winBg.
        // Being added later, their parts are also drawn above the backgrounds.
        addStrenPro();
        addStrenResult();
        addButton();
        _uiBuilt = true;
    }
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(true);
        frame->setHeaderUIBg(2);
        frame->setSideButtonsVisible(false);
    }
    dispatchEventWith(SCENEREADY);
    // Type 1 sets only title, layout and height, so the lines after it restore the visibility
    // themselves. Without them, a screen left with two panels would open again with both still
    // shown.
    setStrenProType(1);
    _rightsu->setVisible(false);
    _rightsd->setVisible(false);
    _rightBg->setVisible(true);
    _strenResult->setVisible(false);
    setEquipInfo();
}

void EquipStrengthUI::addStrenPro() {
    if (_strenPro) return;
    _strenPro = platform::make<StrengthProperty>(270);
    _strenPro->setX(_rightBg->x());
    _strenPro->setY(_rightBg->y() + 10);
    addChild(_strenPro.get());
}

// This panel shows a step already taken, so it has a fixed title and no cost line. It hangs on
// _rightsu, which has to exist before.
void EquipStrengthUI::addStrenResult() {
    if (_strenResult) return;
    _strenResult = platform::make<StrengthProperty>(270);
    _strenResult->setTitle(tools::Lang::gi().getSentence("equipupresult"), "left");
    _strenResult->setX(_rightBg->x());
    _strenResult->setY(_rightsu->y() + 10);
    _strenResult->layoutUI(2, false);
    addChild(_strenResult.get());
}

void EquipStrengthUI::addButton() {
    if (!_exitBtn) {
        _exitBtn = getBtn(tools::Lang::gi().getBtn("exit"),
                          platform::Function::weak(this, &EquipStrengthUI::onExit));
        addChild(_exitBtn.get());
    }
    if (!_strenBtn) {
        _strenBtn = getBtn(tools::Lang::gi().getBtn("equipupgrade"),
                           platform::Function::weak(this, &EquipStrengthUI::onStren));
        addChild(_strenBtn.get());
    }
    if (!_strenFastBtn) {
        _strenFastBtn = getBtn(tools::Lang::gi().getBtn("strengthfast"),
                               platform::Function::weak(this, &EquipStrengthUI::onStrenFast));
        addChild(_strenFastBtn.get());
        // Placed by the buttons' shown width, so that the three stand side by side.
        const double w = Global::stageWidth;
        _exitBtn->setX(80);
        // On a stage 640 wide with buttons 150 wide, the three stand at 80, 245 and 410. The last
        // is placed by the middle button's width, which takes all three to be equally wide.
        _strenBtn->setX((w - _strenBtn->width()) / 2);
        _strenFastBtn->setX(w - _strenBtn->width() - 80);
        for (auto* b : {_exitBtn.get(), _strenBtn.get(), _strenFastBtn.get()}) b->setY(720);
    }
    if (!_strenLab) {
        _strenLab = platform::make<tools::ButtonGroup>(
            nullptr, nullptr,
            std::vector<platform::Value>{platform::Value(tools::Lang::gi().getBtn("strenequip"))});
        addChild(_strenLab.get());
        // The tab is placed relative to the shared frame, so _winBg has to be set before this
        // runs.
        _winBg->setLaberPos(_strenLab.get(), static_cast<int32_t>(_winBg->y()), 1);
        _strenLab->defaultSelectBtn(0);
    }
}

platform::Ref<ui::button::GreenBigButton> EquipStrengthUI::getBtn(const std::string& caption,
                                                                  platform::Function clickFun) {
    return platform::make<ui::button::GreenBigButton>(std::move(clickFun), caption);
}

// Shows the piece in _equipVO. The first call creates the parts, later calls only change what they
// show, so it can run again after the piece was exchanged.
void EquipStrengthUI::setEquipInfo() {
    // An empty piece stands in for a missing one, so that the code below can use it without
    // further checks.
    if (!_equipVO) _equipVO = platform::make<model::EquipmentVo>(platform::Json());
    auto& vo = *_equipVO;
    auto& lang = tools::Lang::gi();
    if (!_icon) {
        _icon = platform::make<items::Equipment>(_equipVO.get(), true);
        _icon->setX(_contBg->x() + PICTURE_X);
        _icon->setY(_contBg->y() + PICTURE_Y);
        // The size is stored after the item was made, so a picture already put up by its
        // constructor has not received it and is resized below.
        _icon->iconWidth = PICTURE_SIDE;
        _icon->iconHeight = PICTURE_SIDE;
        // A picture the cache held is shown already, at its own size.
        if (_icon->icon) {
            _icon->icon->setWidth(PICTURE_SIDE);
            _icon->icon->setHeight(PICTURE_SIDE);
        }
        addChild(_icon.get());
    } else {
        // The item holds its own reference to a piece, so the new one has to be assigned before
        // the picture is loaded again.
        _icon->evo = _equipVO;
        _icon->addCardIcon();
    }
    const std::string rarity = vo.rarity.value_or("");
    if (!_rarityIcon) {
        _rarityIcon = items::ItemArt::image(items::ItemArt::banner(rarity),
                                            items::ItemArt::bannerName(rarity));
        // Puts the banner at 277, 270, across the frame's upper right corner, as the frame reaches
        // from 47 to 303 and starts at 290.
        _rarityIcon->setX(_contBg->x() + 230);
        _rarityIcon->setY(_contBg->y() - 20);
        addChild(_rarityIcon.get());
    } else {
        items::ItemArt::retexture(*_rarityIcon, items::ItemArt::banner(rarity),
                                  items::ItemArt::bannerName(rarity));
    }
    if (!_nameTf) {
        _nameTf = strengthText(256, 64, vo.name.value_or(""), 30, 0x000000, true, "center");
        _nameTf->setX(40);
        _nameTf->setY(230);
        addChild(_nameTf.get());
    } else {
        _nameTf->setText(vo.name.value_or(""));
    }
    // There is no branch for an existing label: on later calls its text is set by
    // updataBasePropery at the end, and the same holds for the attribute value.
    if (!_lvTf) {
        _lvTf = strengthText(116, 36, lang.getSentence("level") + std::to_string(vo.level), 30,
                             0x000000, false, "left");
        // A level of three digits shrinks to the box rather than lose its digits.
        _lvTf->setAutoScale(true);
        _lvTf->setX(_levelBg->x() + 10);
        _lvTf->setY(_levelBg->y() + 15);
        addChild(_lvTf.get());
    }
    if (!_iconItem) {
        _iconItem = platform::make<items::PropertyIcon>();
        _iconItem->setX(_contBg->x() + 90);
        _iconItem->setY(_contBg->y() + 306);
        addChild(_iconItem.get());
    }
    // Runs on every call, as the next piece may be of another kind. It also comes before the value
    // is placed, because that place depends on the icon's width.
    _iconItem->setPropertyIcon(getPropertyType(vo.type));
    if (!_attTxt) {
        _attTxt = strengthText(256, 64, std::to_string(vo.improve), 25, 0x482300, false, "left");
        // After the icon and its plus badge.
        _attTxt->setX(_iconItem->x() + _iconItem->width() + 6);
        _attTxt->setY(_iconItem->y() - 15);
        addChild(_attTxt.get());
    }
    updataBasePropery();
}

// Refreshes just the two numbers that strengthening changes and leaves picture, name and banner
// alone. It returns quietly if called before setEquipInfo has made the labels.
void EquipStrengthUI::updataBasePropery() {
    if (!_equipVO || !_lvTf || !_attTxt) return;
    _lvTf->setText(tools::Lang::gi().getSentence("level") + std::to_string(_equipVO->level));
    _attTxt->setText(std::to_string(_equipVO->improve));
}

// Type 1 prepares the single preview panel; any other value moves the preview into the lower panel
// and shows the result above it. Only the second case changes visibility, so going back to one
// panel takes the further steps that initialize performs.
void EquipStrengthUI::setStrenProType(int32_t type) {
    auto& lang = tools::Lang::gi();
    if (type == 1) {
        _strenPro->setTitle(lang.getSentence("strengthview"), "center");
        _strenPro->layoutUI(1, true);
        _strenPro->setY(_rightBg->y() + 10);
        return;
    }
    _strenPro->setTitle(lang.getSentence("agin") + lang.getSentence("strengthview"), "left");
    _strenPro->layoutUI(2, true);
    // Moves the preview from 250 in the single panel to 420, which is 10 below the top of the
    // lower one.
    _strenPro->setY(_rightsd->y() + 10);
    _rightsu->setVisible(true);
    _rightsd->setVisible(true);
    _rightBg->setVisible(false);
    _strenResult->setVisible(true);
}

// The numbers are not stored apart from the panel, so a call before initialize has built it is
// lost and has to be repeated.
void EquipStrengthUI::setPreviewData(int32_t proType, int32_t improve, int32_t nextImprove,
                                     int32_t level, int32_t nextLv, int32_t price) {
    if (_strenPro) _strenPro->setData(proType, improve, nextImprove, level, nextLv, price);
}

void EquipStrengthUI::setResultData(int32_t proType, int32_t improve, int32_t nextImprove,
                                    int32_t level, int32_t nextLv, int32_t price) {
    if (_strenResult) _strenResult->setData(proType, improve, nextImprove, level, nextLv, price);
}

// Copies what a panel shows now into a plain value, so the caller holds no reference to its parts
// and later changes do not reach the copy. A panel not built yet gives a default BlockView. The
// visible field is the panel's own flag, and costShown needs both the number and the coin to be
// visible.
EquipStrengthUI::BlockView EquipStrengthUI::viewOf(const StrengthProperty* block) {
    BlockView view;
    if (!block) return view;
    view.title = block->_strenInfo->text();
    view.attribute = block->_attNumTf->text();
    view.level = block->_levelTf->text();
    view.cost = block->_needTf->text();
    view.iconType = block->_proType;
    view.visible = block->visible();
    view.costShown = block->_needTf->visible() && block->_goldIcon->visible();
    return view;
}

EquipStrengthUI::BlockView EquipStrengthUI::preview() const {
    return viewOf(_strenPro.get());
}

// The result panel was laid out without its cost line, so costShown is false here even when the
// cost field holds a number from setResultData.
EquipStrengthUI::BlockView EquipStrengthUI::result() const {
    return viewOf(_strenResult.get());
}

}  // namespace game::gameScene::equipmentScene
