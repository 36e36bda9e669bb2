/*
 * Builds the face of one card and keeps it in step with its record. setVo stores the record, looks
 * up its template, and has addCardImg set the picture and, on a face with information, setCardInfo
 * make the missing pieces; updateCardInfo then refreshes those made for an earlier card. Level
 * box, experience bar and banner are placed from measured text, so they are laid out again after a
 * text changes. The faces share one atlas, which is restored when a face is built or comes on the
 * stage and may be released only while none is there.
 */
#include "game/items/Card.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "game/Global.h"
#include "game/RunState.h"
#include "game/gameScene/cardInfo/CardExpandInfo.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/ReleasableAtlas.h"
#include "game/tools/TextureCache.h"
#include "game/ui/MainPage.h"
#include "game/ui/WordColours.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace game::items {

using platform::make;
using platform::Ref;

namespace {
// The faces alive.
std::unordered_set<Card*>& liveFaces() {
    // Plain pointers that own nothing: the constructor adds a face and the destructor takes it
    // out, so no entry outlives its face.
    static std::unordered_set<Card*> faces;
    return faces;
}
managers::ReleasableAtlas& faceAtlas() {
    static managers::ReleasableAtlas atlas(Card::TACTF, Card::TAXML);
    return atlas;
}
}  // namespace

engine::textures::TextureAtlas* Card::textureAtlas() {
    return faceAtlas().atlas();
}

void Card::initTextureAlts() {
    // Assets that failed once are not read again.
    if (isUIinit && !faceAtlas().atlas()) return;
    // Set before the attempt, so that a failure leaves the flag true with no atlas, the pair
    // tested above. disposeUI clears the flag, which allows a new attempt.
    isUIinit = true;
    try {
        faceAtlas().restore();
    } catch (const platform::Error& e) {
        platform::trace("[Card] no card atlas: " + e.toString());
    }
}

Ref<engine::textures::Texture> Card::getCardTexture(const std::string& name) {
    return tools::TextureCache::gi()->fromAtlas(faceAtlas().atlas(), name);
}

void Card::releaseTextureAlts() {
    for (Card* face : liveFaces())
        if (face->stage()) return;
    faceAtlas().release();
}

void Card::disposeUI() {
    isUIinit = false;
    faceAtlas().dispose();
}

Card::Card(const platform::Value& vo, engine::textures::Texture*, bool, bool hasInfo, bool smallBg)
    : _hasInfo(hasInfo), _smallBg(smallBg) {
    // Must come before the first getBgTexture below, which looks in the atlas.
    initTextureAlts();
    liveFaces().insert(this);
    // A face kept off the stage (a kept screen's, a popup's) comes back with the atlas.
    addEventListener(engine::events::Event::ADDED_TO_STAGE,
                     platform::Function([] { initTextureAlts(); }));
    _cardBg = ItemArt::image(getBgTexture("D"), "cardbgD");
    _cardBg->setX(FRAME_X);
    _cardBg->setY(FRAME_Y);
    _cardBg->setVisible(false);
    addChild(_cardBg.get());
    // Added after the frame, so everything put into this sprite is drawn in front of it.
    cardSprite = make<engine::display::Sprite>();
    addChild(cardSprite.get());
    // The cast gives null for an empty value or another kind of object; the face then stays empty
    // with its frame hidden.
    if (auto* card = dynamic_cast<model::CardVo*>(vo.asObject())) setVo(Ref<model::CardVo>(card));
}

Card::~Card() {
    liveFaces().erase(this);
}

Ref<engine::textures::Texture> Card::getBgTexture(const std::string& rarity) const {
    return getCardTexture("cardbg" + ItemArt::rarity(rarity));
}

std::string Card::rarityName() const {
    return ItemArt::rarity(cardInfoVo ? cardInfoVo->rarity : std::nullopt);
}

std::string Card::cardName() const {
    return managers::CardManager::getCardName(cardInfoVo && cardInfoVo->name ? *cardInfoVo->name
                                                                             : std::string());
}

void Card::setVo(const Ref<model::CardVo>& value) {
    _vo = value;
    if (!_vo) {
        cardInfoVo = nullptr;
        // The pieces are hidden, not removed, so the next card reuses them.
        _cardBg->setVisible(false);
        cardSprite->setVisible(false);
        return;
    }
    // Made before addCardImg, which takes the rarity and the name from it.
    cardInfoVo = make<model::CardInfoVo>(_vo->cardId);
    _currentLevel = _vo->level;
    // On a small face the frame stays hidden, yet its position still anchors the level box.
    if (!_smallBg) _cardBg->setVisible(true);
    cardSprite->setVisible(true);
    addCardImg();
    updateCardInfo();
}

void Card::addCardImg() {
    ItemArt::retexture(*_cardBg, getBgTexture(rarityName()), "cardbg" + rarityName());
    if (!_cardItem) {
        _cardItem = make<CardItem>(_vo->cardId, nullptr, true,
                                   platform::Function::weak(this, &Card::loadOver));
        // So placed, the picture covers the frame.
        _cardItem->setX(FRAME_X);
        _cardItem->setY(FRAME_Y - CardItem::PICTURE_Y);
        cardSprite->addChild(_cardItem.get());
    } else {
        _cardItem->setCardId(_vo->cardId);
    }
    if (_hasInfo) setCardInfo();
}

void Card::loadOver() {
    // Holds the face while the owner's function runs, since that function may let go of it.
    Ref<Card> self(this);
    if (loadOverFun) loadOverFun();
}

// Makes the pieces that are still missing, placed from the frame's corner. With the frame at (33,
// 0) the bar lands at (99, 380), the level box at (23, 336), the level at (33, 351) and the
// breakthroughs at (73, 336). Level and breakthrough texts that already exist are left alone here;
// updateCardInfo refreshes them.
void Card::setCardInfo() {
    const double frameX = _cardBg->x();
    const double frameY = _cardBg->y();
    if (!_smallBg) {
        auto back = getCardTexture("cardexpbg");
        auto fill = getCardTexture("cardexpbar");
        // Without both pictures no bar is made and setExp does nothing; since _exSlot stays null,
        // the next call tries again.
        if (!_exSlot && (!back || !fill)) {
            platform::trace("[items] no picture cardexpbg or cardexpbar");
        } else if (!_exSlot) {
            _exSlot = make<ui::gameUI::ExSlot>("", "", ui::gameUI::ExSlot::SMALL, back.get(),
                                               fill.get(), ui::gameUI::ExSlot::HOR);
            _exSlot->fontSize(20);
            _exSlot->setX(frameX + 66);
            _exSlot->setY(frameY + 380);
            cardSprite->addChild(_exSlot.get());
        }
        setExp();
    }
    if (!_lvImg) {
        _lvImg = ItemArt::image(ui::MainPage::getMainTexture("u_levelbox"), "u_levelbox");
        _lvImg->setX(frameX - 10);
        _lvImg->setY(frameY + 336);
        cardSprite->addChild(_lvImg.get());
    }
    if (!_levelTf) {
        _levelTf = make<engine::text::TextField>(100, 45, "LV" + std::to_string(_currentLevel),
                                                 Global::BASEFONT, 40, 0, true);
        _levelTf->setHAlign("left");
        _levelTf->setX(_lvImg->x() + 10);
        _levelTf->setY(_lvImg->y() + 15);
        cardSprite->addChild(_levelTf.get());
    }
    // On the first pass the placeLevel inside setExp returned early, as the level box did not
    // exist yet. This call does the layout for it.
    placeLevel();
    if (!_starsTxt) {
        // On the light level box: the breakthroughs in its burnt orange, not white.
        _starsTxt = make<engine::text::TextField>(100, 30, "+" + std::to_string(_vo->breach), "",
                                                  22, ui::WordColours::PAPER_HIGHLIGHT, false);
        _starsTxt->setHAlign("left");
        _starsTxt->setX(_lvImg->x() + 50);
        _starsTxt->setY(_lvImg->y());
        cardSprite->addChild(_starsTxt.get());
    }
    if (_smallBg) return;
    if (!_nameTf) {
        _nameTf = make<engine::text::TextField>(366, 40, cardName(), Global::BASEFONT, 35, 0, true);
        _nameTf->setHAlign("center");
        // The box is 40 high, so its lower edge is at -4, just clear of the frame's top at 0.
        _nameTf->setY(-44);
        cardSprite->addChild(_nameTf.get());
    } else {
        _nameTf->setText(cardName());
    }
    if (!_qualityIcon) {
        _qualityIcon =
            ItemArt::image(ItemArt::banner(rarityName()), ItemArt::bannerName(rarityName()));
        cardSprite->addChild(_qualityIcon.get());
    }
    // Follows the name, because the banner is placed from the name's measured end.
    placeQualityIcon();
}

// Fits the level box to its text, then the bar to what the box leaves free. Say the box picture is
// 120 wide and the level measures 130: the text gets 132 and the box 152, ending at 23 + 152 =
// 175. The bar starts at 99, so the experience starts at 76 within it. If that measures 150, it
// asks for 76 + 150 + 14 = 240, but a 300-wide frame allows only 333 - 10 - 99 = 224.
void Card::placeLevel() {
    if (!_lvImg || !_levelTf) return;
    // The level keeps its size (the line-up shows the face at 0.3, where a smaller one could
    // not be read): its box keeps the picture's width for two digits and widens to the right
    // for more.
    constexpr double kInset = 10, kLeast = 100;
    // Taken from the texture, because the image may have been widened by an earlier call and could
    // then never shrink back for a shorter level.
    const double picture = _lvImg->texture() ? _lvImg->texture()->width() : _lvImg->width();
    _levelTf->setWidth(4 * picture);  // measured in a box wide enough for any level
    const double inked = std::ceil(_levelTf->textBounds().width);
    _levelTf->setWidth(std::max(kLeast, inked + 2));
    _lvImg->setWidth(std::max(picture, _levelTf->width() + 2 * kInset));
    // The box lies over the experience bar's left end: the experience stands on the rest of
    // the bar, which reaches further right (up to the frame's rim) for a long one, and shrinks
    // only beyond that (the card window shows the face at 0.6).
    if (_exSlot && _exSlot->numTf() && _exSlot->pan()) {
        engine::text::TextField& exp = *_exSlot->numTf();
        constexpr double kPadding = 6, kRim = 10;
        const double start = std::max(0.0, _lvImg->x() + _lvImg->width() - _exSlot->x());
        // Off while measuring, so that the result is the text at its full size; it is switched on
        // again once the bar has its width.
        exp.setAutoScale(false);
        exp.setWidth(4 * _exSlot->slotWidth);  // measured in a box wide enough for any value
        const double inked = std::ceil(exp.textBounds().width);
        const auto* back = _exSlot->pan()->texture();
        const double least = back ? back->width() : _exSlot->pan()->width();
        const double most = _cardBg->x() + _cardBg->width() - kRim - _exSlot->x();
        // The outer max lets the bar picture's own width win, even where the frame's limit would
        // be smaller.
        _exSlot->setBarWidth(std::max(least, std::min(most, start + inked + 2 * kPadding + 2)));
        exp.setAutoScale(true);
        exp.setX(start);
        exp.setWidth(std::max(0.0, _exSlot->slotWidth - start));
    }
}

void Card::placeQualityIcon() {
    if (!_qualityIcon || !_nameTf) return;
    // After the name, on its line: on the frame's top edge it would lie over the picture's seal.
    const auto drawn = _nameTf->textBounds();
    // With nothing drawn, the banner goes by the middle of the name box: 0 + 183 + 8 puts it at
    // 191.
    const double end = drawn.width > 0 ? drawn.right() : _nameTf->width() / 2;
    _qualityIcon->setX(std::floor(_nameTf->x() + end + QUALITY_GAP));
    _qualityIcon->setY(std::floor(_nameTf->y() + (_nameTf->height() - _qualityIcon->height()) / 2));
}

// Both arguments are ignored; the values come from the record held. The layout runs again because
// a longer value may need a wider bar.
void Card::setExp(int32_t, int32_t) {
    if (!_vo || !_exSlot) return;
    _exSlot->setTotalValue(_vo->nextExp);
    _exSlot->setValue(_vo->exp);
    placeLevel();
}

// Rereads the record held and skips pieces that were never made. Experience is not touched here;
// setExp does that.
void Card::updateCardInfo() {
    if (!_vo) return;
    if (_nameTf) _nameTf->setText(cardName());
    if (_qualityIcon) {
        ItemArt::retexture(*_qualityIcon, ItemArt::banner(rarityName()),
                           ItemArt::bannerName(rarityName()));
        placeQualityIcon();
    }
    ItemArt::retexture(*_cardBg, getBgTexture(rarityName()), "cardbg" + rarityName());
    if (_levelTf) _levelTf->setText("LV" + std::to_string(_vo->level));
    placeLevel();
    if (_starsTxt) _starsTxt->setText("+" + std::to_string(_vo->breach));
}

// The record and template change at once, but frame, name and level keep showing the old card
// until updateCardInfo is called.
void Card::updataCard(const Ref<model::CardVo>& cvo) {
    if (!cvo) return;
    _vo = cvo;
    cardInfoVo = make<model::CardInfoVo>(cvo->cardId);
    if (_cardItem) _cardItem->setCardId(cvo->cardId);
}

void Card::updataBaseInfo(const Ref<model::CardVo>& cvo) {
    if (!cvo) return;
    _vo = cvo;
    cardInfoVo = make<model::CardInfoVo>(cvo->cardId);
    _currentLevel = cvo->level;
    if (_levelTf) _levelTf->setText("LV" + std::to_string(_currentLevel));
    // Needed although setExp ends in the same call: on a face without a bar, setExp returns before
    // reaching it.
    placeLevel();
    if (_starsTxt) _starsTxt->setText("+" + std::to_string(cvo->breach));
    setExp();
}

void Card::addCardLaber() {
    // One label a face: a second call replaces the first.
    removeCardLaber();
    _cardLaber = gameScene::cardInfo::CardExpandInfo::gi()->getClickLineUpInfo(nullptr);
    // Inside cardSprite, so the label is hidden with the rest when the face is emptied.
    cardSprite->addChild(_cardLaber.get());
}

void Card::removeCardLaber() {
    if (!_cardLaber) return;
    _cardLaber->removeFromParent();
    _cardLaber->dispose();
    _cardLaber = nullptr;
}

namespace {
// A static object that hands disposeUI to RunState under its Services part.
const RunState::Entry cardRunState{RunState::Part::Services, &Card::disposeUI};
}  // namespace

}  // namespace game::items
