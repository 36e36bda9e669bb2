#include "game/ui/windows/lineup/LineUpCardItem.h"

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/TouchManager.h"
#include "game/managers/TouchObject.h"
#include "game/tools/Lang.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Convert.h"

namespace game::ui::windows::lineup {

using items::ItemArt;

namespace {

constexpr double FACE_SCALE = 0.3;
// The breakthrough count's size and box at the name plate's right end.
constexpr int32_t BREACH_SIZE = 14;
constexpr int32_t BREACH_WIDTH = 24;

}  // namespace

LineUpCardItem::LineUpCardItem() {
    initUI();
}

LineUpCardItem::~LineUpCardItem() = default;

void LineUpCardItem::initUI() {
    _cardBg = ItemArt::image(WidgetAssets::getBgUI("u_panbg"), "u_panbg");
    addChild(_cardBg.get());
    _lockImg = ItemArt::image(MainPage::getMainTexture("u_lock"), "u_lock");
    _lockImg->setX(5);
    _lockImg->setY(15);
    addChild(_lockImg.get());
}

void LineUpCardItem::setVo(const platform::Ref<model::CardVo>& value) {
    _vo = value;
    if (!_vo) return;
    addHasCard();
    _card->setVo(_vo);
    showCardTexts();
}

void LineUpCardItem::showCardTexts() {
    _cardInfo = platform::make<model::CardInfoVo>(_vo->cardId);
    _nameTf->setText(_cardInfo->name.value_or(""));
    _breachTf->setText(std::string("+").append(std::to_string(_vo->breach)));
    const std::string rarity = _cardInfo->rarity.value_or("");
    ItemArt::retexture(*_qualityIcon, ItemArt::banner(rarity), ItemArt::bannerName(rarity));
}

void LineUpCardItem::addHasCard() {
    if (_lockImg) {
        _lockImg->removeFromParent(true);
        _lockImg = nullptr;
    }
    if (_card) return;
    ItemArt::retexture(*_cardBg, WidgetAssets::getBgUI("b_bgr01"), "b_bgr01");
    _selectBg = ItemArt::image(WidgetAssets::getBgUI("u_EmBattlebg02"), "u_EmBattlebg02");
    addChildAt(_selectBg.get(), 0);
    _selectBg->setX(-20);
    _selectBg->setY(-20);
    _selectBg->setVisible(false);
    _card = platform::make<items::Card>(platform::Value(_vo.get()), nullptr, true, true, true);
    // The face's picture, as large as its frame, centred on the slot: its level box then ends
    // above the name plate.
    const engine::display::Image* frame = _card->cardBg();
    _card->setX((_cardBg->width() - frame->width() * FACE_SCALE) / 2 - frame->x() * FACE_SCALE);
    _card->setY((_cardBg->height() - frame->height() * FACE_SCALE) / 2 - frame->y() * FACE_SCALE);
    _card->setScaleX(FACE_SCALE);
    _card->setScaleY(FACE_SCALE);
    // At this scale the face's breakthrough count would be too small to read: the slot shows
    // it on the name plate instead.
    if (auto* breach = _card->starsTxt()) breach->setVisible(false);
    addChild(_card.get());
    auto to = platform::make<managers::TouchObject>(_card.get());
    to->click = platform::Function::weak(this, &LineUpCardItem::onCardClick);
    platform::make<managers::TouchManager>()->add(to.get());
    _changeBtn = platform::make<button::GreenButton>(
        platform::Function::weak(this, &LineUpCardItem::clickFun),
        tools::Lang::gi().getBtn("onchange"));
    // The skin takes the button's size and the caption keeps its own: scaled down as a whole,
    // the caption would be too small to read.
    _changeBtn->setBackSize(70, 30);
    _changeBtn->setFontSize(16);
    _changeBtn->setX(10);
    addChild(_changeBtn.get());
    _nameBg = ItemArt::image(WidgetAssets::getBgUI("b_bgr02"), "b_bgr02");
    _nameBg->setX(-10);
    _nameBg->setY(_cardBg->height() + 8);
    _nameBg->setHeight(40);
    addChild(_nameBg.get());
    _changeBtn->setY(_nameBg->y() + _nameBg->height() + 4);
    // The name is centred in the plate's part left of the breakthrough count.
    _nameTf = platform::make<engine::text::TextField>(
        platform::toInt32(_nameBg->width()) - BREACH_WIDTH - 4,
        platform::toInt32(_nameBg->height()), "", Global::BASEFONT, 20, 0xFFFFFF, false);
    _nameTf->setHAlign("center");
    _nameTf->setX(_nameBg->x());
    _nameTf->setY(_nameBg->y());
    addChild(_nameTf.get());
    _breachTf =
        platform::make<engine::text::TextField>(BREACH_WIDTH, platform::toInt32(_nameBg->height()),
                                                "", Global::BASEFONT, BREACH_SIZE, 0xFFFFFF, false);
    _breachTf->setHAlign("right");
    _breachTf->setX(_nameBg->x() + _nameBg->width() - BREACH_WIDTH - 4);
    _breachTf->setY(_nameBg->y());
    addChild(_breachTf.get());
    _qualityIcon = ItemArt::image(ItemArt::banner("D"), ItemArt::bannerName("D"));
    _qualityIcon->setX(_cardBg->width() - 15);
    _qualityIcon->setY(0);
    _qualityIcon->setScaleX(0.8);
    _qualityIcon->setScaleY(0.8);
    addChild(_qualityIcon.get());
}

void LineUpCardItem::changeCard(const platform::Ref<model::CardVo>& cvo) {
    // An empty slot takes part in no swap.
    if (!cvo || !_card) return;
    _vo = cvo;
    _card->updataCard(cvo);
    _card->updataBaseInfo(cvo);
    showCardTexts();
}

void LineUpCardItem::setChangeBtnVis(bool value) {
    if (_changeBtn) _changeBtn->setVisible(value);
    if (_selectBg) _selectBg->setVisible(!value);
}

void LineUpCardItem::onCardClick(engine::events::Event*) {
    platform::Ref<LineUpCardItem> self(this);
    setChangeBtnVis(false);
    if (clickHeadFun) clickHeadFun(index);
}

void LineUpCardItem::clickFun() {
    platform::Ref<LineUpCardItem> self(this);
    if (changeFun) changeFun(index);
}

void LineUpCardItem::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

}  // namespace game::ui::windows::lineup
