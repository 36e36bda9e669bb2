/*
 * Lays out one list row for a card, a card's fragments, a piece of equipment or a skill.
 * addCardData(), addShodowData() and addItemData() each read the record in _vo, so it must be set
 * before they are called, and a record of the wrong class leads to showEmpty(). All of them work
 * on the same pieces, made once by initUI(). As a row can change from one kind to another, each
 * filler has to set again the texts, positions and visibility that another may have changed. Each
 * ends with setBgType(), which may hide the buttons again.
 */
#include "game/items/PropsSelectItem.h"

#include <initializer_list>

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/SkillManager.h"
#include "game/model/CardInfoVo.h"
#include "game/model/CardVo.h"
#include "game/model/EquipmentVo.h"
#include "game/model/SkillVo.h"
#include "game/tools/Lang.h"
#include "game/ui/WordColours.h"
#include "platform/Convert.h"

namespace game::items {

using platform::make;
using platform::Ref;

PropsSelectItem::PropsSelectItem(platform::Function) : SelectBgItem(DEFAULT) {
    initUI();
}

// Positions hang on one another: _stenItem at (30, 36) puts _levelItem at (30, 76), _priItem at
// (130, 76) and _attTxt at (130, 36). Moving _stenItem shifts them all, here and in the fillers
// that use it as their anchor.
void PropsSelectItem::initUI() {
    _stenItem = make<TextBgItem>("", TextBgItem::SMALL, 25, 0xFFFFFF, true);
    _stenItem->addIcon(TextBgItem::IFORCE, -40, 0);
    _stenItem->setX(30);
    _stenItem->setY(36);
    addChild(_stenItem.get());
    _levelItem = make<TextBgItem>("", TextBgItem::SMALL, 25, 0xFFFFFF, true);
    _levelItem->addIcon(TextBgItem::ILEVEL, -40, 0);
    _levelItem->setX(_stenItem->x());
    _levelItem->setY(_stenItem->y() + 40);
    addChild(_levelItem.get());
    _priItem = make<TextBgItem>("", TextBgItem::MIDDLE, 25, 0xEBD5A3, true);
    _priItem->addIcon(TextBgItem::IMONEY, -10, 0);
    _priItem->setX(_levelItem->x() + 100);
    _priItem->setY(_levelItem->y());
    addChild(_priItem.get());
    // On the row's dark skin: the attribute line in cream.
    _attTxt = make<engine::text::TextField>(200, 35, "", Global::BASEFONT, 25,
                                            ui::WordColours::DARK_WORDS, true);
    _attTxt->setHAlign("left");
    _attTxt->setX(_priItem->x());
    _attTxt->setY(_stenItem->y());
    addChild(_attTxt.get());
    _belTxt = make<engine::text::TextField>(200, 35, "", Global::BASEFONT, 25, 0xFFFFFF, true);
    _belTxt->setHAlign("right");
    _belTxt->setX(210);
    _belTxt->setY(-10);
    addChild(_belTxt.get());
    _rankImg = ItemArt::image(ItemArt::banner("D"), ItemArt::bannerName("D"));
    _rankImg->setX(130);
    // The banner gets no y here; setBanner() sets it with each record.
    addChild(_rankImg.get());
    _leftBtn =
        make<ui::button::BlueButton>(platform::Function::weak(this, &PropsSelectItem::onLeftClick),
                                     tools::Lang::gi().getBtn("inheritance"));
    _leftBtn->setBackSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    _leftBtn->setFontSize(BUTTON_FONT_SIZE);
    _leftBtn->setX(190);
    _leftBtn->setY(24);
    addChild(_leftBtn.get());
    _rightBtn = make<ui::button::GreenButton>(
        platform::Function::weak(this, &PropsSelectItem::onRightClick),
        tools::Lang::gi().getBtn("trainning"));
    _rightBtn->setBackSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    _rightBtn->setFontSize(BUTTON_FONT_SIZE);
    // 190 + 130 = 320, the place addShodowData() later borrows for the left button.
    _rightBtn->setX(_leftBtn->x() + 130);
    _rightBtn->setY(_leftBtn->y());
    addChild(_rightBtn.get());
}

// The height is passed in because skill rows use -10 while the other rows use 20.
void PropsSelectItem::setBanner(const std::optional<std::string>& rarity, double y) {
    const std::string letter = ItemArt::rarity(rarity);
    ItemArt::retexture(*_rankImg, ItemArt::banner(letter), ItemArt::bannerName(letter));
    _rankImg->setY(y);
}

// Callers return straight after this, so the row's background stays as it was.
void PropsSelectItem::showEmpty() {
    _cardName.clear();
    using Piece = engine::display::DisplayObject*;
    for (Piece piece : std::initializer_list<Piece>{
             _stenItem.get(), _levelItem.get(), _priItem.get(), _attTxt.get(), _belTxt.get(),
             _rankImg.get(), _leftBtn.get(), _rightBtn.get()}) {
        piece->setVisible(false);
    }
}

void PropsSelectItem::addCardData(int32_t bgType) {
    auto* card = dynamic_cast<model::CardVo*>(_vo.get());
    if (!card) return showEmpty();
    _needBtn = true;
    _levelItem->setText(std::to_string(card->level));
    _priItem->setText(std::to_string(card->money));
    model::CardInfoVo info(card->cardId);
    _cardName = info.name.value_or("");
    setBanner(info.rarity, 20);
    // The level takes the place of the hidden _stenItem, and the money goes below it at (30 - 30,
    // 36 + 40) = (0, 76).
    _levelItem->setX(30);
    _levelItem->setY(36);
    _priItem->setX(_stenItem->x() - 30);
    _priItem->setY(_stenItem->y() + 40);
    // Undoes the move to x = 320 made by addShodowData(); without it a reused row would show both
    // buttons on top of each other.
    _leftBtn->setX(190);
    _leftBtn->setText(tools::Lang::gi().getBtn("inheritance"));
    _rightBtn->setText(tools::Lang::gi().getBtn("trainning"));
    _leftBtn->setVisible(true);
    _rightBtn->setVisible(true);
    _stenItem->setVisible(false);
    _attTxt->setVisible(false);
    _belTxt->setVisible(false);
    _priItem->setVisible(true);
    _levelItem->setVisible(true);
    _rankImg->setVisible(true);
    _levelItem->setIconVisible(true);
    // Has to come after the buttons are shown: BGTYPE2 hides them, and an earlier call would be
    // undone by the lines above.
    setBgType(bgType);
}

void PropsSelectItem::addShodowData(int32_t bgType) {
    auto* card = dynamic_cast<model::CardVo*>(_vo.get());
    if (!card) return showEmpty();
    // Makes setBtnVisible() do nothing, so the choice of button made by updataShadowItem()
    // survives setBgType().
    _needBtn = false;
    _priItem->setVisible(false);
    // The level plate is borrowed for the fragment count, so its level icon is hidden; the other
    // fillers turn it back on.
    _levelItem->setIconVisible(false);
    _stenItem->setVisible(false);
    _belTxt->setVisible(true);
    _attTxt->setVisible(true);
    _levelItem->setVisible(true);
    _rankImg->setVisible(true);
    _levelItem->setX(30);
    _levelItem->setY(36);
    // The count's label ends just before its plate.
    _attTxt->setText(tools::Lang::gi().getSentence("number"));
    _attTxt->setHAlign("right");
    // The x is the plate's 30 less the gap and the field's own width. Right alignment is needed
    // too, as otherwise a short label would sit at the far end of the field.
    _attTxt->setX(_levelItem->x() - FRAGMENT_LABEL_GAP - _attTxt->width());
    model::CardInfoVo info(card->cardId);
    _cardName = info.name.value_or("");
    setBanner(info.rarity, 20);
    // Both buttons now share one place, which works because updataShadowItem() shows at most one
    // of them.
    _leftBtn->setX(_rightBtn->x());
    updataShadowItem();
    setBgType(bgType);
}

// Rewrites just the count, the message and the buttons. Both buttons are hidden and the message
// emptied first, so a shaStatus other than 1 or 2 leaves the bare count.
void PropsSelectItem::updataShadowItem() {
    auto* card = dynamic_cast<model::CardVo*>(_vo.get());
    if (!card) return;
    _leftBtn->setVisible(false);
    _rightBtn->setVisible(false);
    _levelItem->setText(std::to_string(card->amount));
    _belTxt->setText("");
    _belTxt->setY(20);
    auto& lang = tools::Lang::gi();
    if (card->shaStatus == 1) {
        if (card->hasBreach) {
            _leftBtn->setVisible(true);
            _leftBtn->setText(lang.getBtn("breakthrough"));
        } else {
            // The sentence gets the number still missing: with breachNum 10 and amount 7 it is
            // given 3. The recruit branch counts in the same way from recruitNum.
            _belTxt->setText(lang.getSentence("addbreach", {card->breachNum - card->amount}));
        }
    } else if (card->shaStatus == 2) {
        if (card->hasRecruit) {
            _rightBtn->setVisible(true);
            _rightBtn->setText(lang.getBtn("recruit"));
        } else {
            _belTxt->setText(lang.getSentence("addrecruit", {card->recruitNum - card->amount}));
        }
    }
}

// A kind outside these three gives an empty string, which leaves the attribute line blank.
std::string PropsSelectItem::skillKind(int32_t type) {
    // The skill manager names the kind; each name is looked up as it stands.
    const std::string kind = managers::SkillManager::getSkillType(type);
    auto& lang = tools::Lang::gi();
    if (kind == "aloneattack") return lang.getSentence("aloneattack");
    if (kind == "groupattack") return lang.getSentence("groupattack");
    if (kind == "selfgain") return lang.getSentence("selfgain");
    return "";
}

// A belonging of 0 or less means no owner. List types below DIFFERENT get the "belonging" words
// before the name; from DIFFERENT upwards the name stands alone.
std::string PropsSelectItem::ownerLine(int32_t belonging, int32_t listType) const {
    if (belonging <= 0) return "";
    auto owner = managers::CardManager::gi().getAUserCardVo(belonging);
    // A worn record whose card the player no longer has names nobody.
    if (!owner) return "";
    const std::string name = model::CardInfoVo(owner->cardId).name.value_or("");
    if (listType < DIFFERENT) return tools::Lang::gi().getSentence("belonging") + name;
    return name;
}

void PropsSelectItem::addItemData(int32_t listType, int32_t bgType) {
    // The list type decides which class is accepted: below SKILL only equipment, from SKILL on
    // only skills. An equipment record with a skill list type therefore gives an empty row. Past
    // the check below exactly one pointer is set, which the `equipment ? ... : skill` choices rely
    // on.
    auto* equipment = listType < SKILL ? dynamic_cast<model::EquipmentVo*>(_vo.get()) : nullptr;
    auto* skill = listType >= SKILL ? dynamic_cast<model::SkillVo*>(_vo.get()) : nullptr;
    if (!equipment && !skill) return showEmpty();
    _needBtn = true;
    auto& lang = tools::Lang::gi();
    _cardName = (equipment ? equipment->name : skill->name).value_or("");
    _levelItem->setText(std::to_string(equipment ? equipment->level : skill->level));
    // A piece's coin shows what selling it pays.
    _priItem->setText(std::to_string(equipment ? equipment->salePrice : skill->money));
    const int32_t strength = equipment ? equipment->improve : platform::toInt32(skill->property);
    _belTxt->setText(ownerLine(equipment ? equipment->belonging : skill->belonging, listType));
    if (equipment) {
        _stenItem->setText(std::to_string(strength));
        _rightBtn->setText(lang.getBtn("equipupgrade"));
        setBanner(equipment->rarity, 20);
        _attTxt->setVisible(false);
        _stenItem->setPropertyIcon(getPropertyType(equipment->type), nullptr);
    } else {
        _attTxt->setText(skillKind(skill->type));
        // Skills of type 3 show their strength as a percentage, so 15 becomes "15%"; other types
        // show the plain number.
        _stenItem->setText(std::to_string(strength) + (skill->type == 3 ? "%" : ""));
        _rightBtn->setText(lang.getBtn("ponderskill"));
        setBanner(skill->rarity, -10);
        _attTxt->setVisible(true);
        // A skill's attr is passed as it stands, while an equipment type first goes through
        // getPropertyType().
        _stenItem->setPropertyIcon(skill->attr, nullptr);
    }
    // Puts back what card and fragment rows moved: the level returns from y = 36 to 76, the money
    // to x = 130, and the two text lines to their first alignment and height.
    _levelItem->setX(_stenItem->x());
    _levelItem->setY(_stenItem->y() + 40);
    _priItem->setX(_levelItem->x() + 100);
    _priItem->setY(_levelItem->y());
    _attTxt->setHAlign("left");
    _attTxt->setX(_priItem->x());
    _belTxt->setY(-10);
    _leftBtn->setVisible(false);
    using Piece = engine::display::DisplayObject*;
    for (Piece piece :
         std::initializer_list<Piece>{_rightBtn.get(), _stenItem.get(), _belTxt.get(),
                                      _priItem.get(), _levelItem.get(), _rankImg.get()}) {
        piece->setVisible(true);
    }
    _levelItem->setIconVisible(true);
    // Comes after the loop that shows _rightBtn, since BGTYPE2 has to be able to hide it again.
    setBgType(bgType);
}

// Any other value leaves the background, the selection and the buttons as they are.
void PropsSelectItem::setBgType(int32_t bgType) {
    if (bgType == BGTYPE1) {
        setDefCardlistUI();
    } else if (bgType == BGTYPE2) {
        setChangeCardListUI();
    }
}

// Translates an equipment type for _stenItem's property icon: 1 gives 2, 2 gives 3, 3 gives 1, and
// the rest give 0. This table is separate from PropertyIcon::getEquipType(), whose results include
// 4, so one cannot stand in for the other.
int32_t PropsSelectItem::getPropertyType(int32_t type) {
    switch (type) {
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
            return 1;
        default:
            return 0;
    }
}

void PropsSelectItem::setDefCardlistUI() {
    setBg(DEFAULT);
}

void PropsSelectItem::setChangeCardListUI() {
    setBtnVisible(false);
    setBg(NOSELECT);
    setSelect(false);
}

void PropsSelectItem::setBtnVisible(bool visible) {
    // Fragment rows choose their button by status, and switching both here would override that
    // choice.
    if (!_needBtn) return;
    _leftBtn->setVisible(visible);
    _rightBtn->setVisible(visible);
}

// Hands over the record together with the row's index, so one handler can serve many rows. With no
// handler set the tap is dropped.
void PropsSelectItem::onLeftClick() {
    if (clickLeftFun) clickLeftFun(platform::Value(_vo.get()), index);
}

void PropsSelectItem::onRightClick() {
    if (clickFun) clickFun(platform::Value(_vo.get()), index);
}

}  // namespace game::items
