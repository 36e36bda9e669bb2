/*
 * Stages one drawn card, from the loaded background to the result buttons. The constructor builds
 * the parts, but onLoadOver puts them on display once the background reports. For a draw, setData
 * fills the result group, shrinks it to the screen's centre and starts the wait for the card face,
 * which loadOverFun ends by calling `loadOver`. playShow is left to the owner; it grows the group
 * to the resting place kept in _sx and _sy. onShow then runs the gift roulette or goes straight to
 * giftCallBack, which reveals the buttons.
 */
#include "game/gameScene/store/recruit/RecruitResultPan.h"

#include <cmath>

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "motion/core/Vars.h"
#include "platform/Trace.h"

namespace game::gameScene::store::recruit {
namespace {

using platform::Ref;
using tools::Lang;

// The content plate of the result group.
constexpr double PLATE_Y = 130;
constexpr double PLATE_WIDTH = 600;
constexpr double PLATE_HEIGHT = 680;
constexpr double FACE_WIDTH = 366;
constexpr double CARD_Y = 160;
constexpr double FACE_HEIGHT = 420;
constexpr double BUTTON_Y = 820;
// With a gift the group stands 90 higher; the gift's plate lies between the values and the
// buttons, both clear of it.
constexpr double GIFT_Y = PLATE_Y + 660;
// Measured inside the group: with the group at -90 the buttons stand at 936 - 90 = 846, a little
// lower than the 820 of a draw without a gift.
constexpr double GIFT_BUTTON_Y = 936;
constexpr double GIFT_WIDTH = 560;

Ref<engine::text::TextField> blackText(const std::string& text) {
    auto field = platform::make<engine::text::TextField>(300, 40, text, Global::BASEFONT, 20,
                                                         0x000000, false);
    field->setHAlign("left");
    return field;
}

}  // namespace

RecruitResultPan::RecruitResultPan(platform::Function leftFun, platform::Function rightFun,
                                   engine::textures::TextureAtlas* atlas,
                                   platform::Function loadBgOver)
    : _texAt(atlas), _loadBgOver(std::move(loadBgOver)) {
    // With no atlas the image is still made, from a null texture and the name, so the members set
    // below are assigned either way.
    auto atlasImage = [this](const std::string& name) {
        return items::ItemArt::image(_texAt ? _texAt->getTexture(name) : nullptr, name);
    };
    _doorImg = atlasImage("rec_rdoor");
    _doorImg->setX(std::floor((Global::stageWidth - 360) / 2));
    _doorImg->setY(std::floor((Global::stageHeight - 408) / 2));
    _doorImg->setVisible(false);
    _xwImg = atlasImage("rec_xuanwo");
    // The pivot makes the swirl turn about its point (106, 106) instead of its top left corner; x
    // and y below therefore place that point.
    _xwImg->setPivotX(106);
    _xwImg->setPivotY(106);
    _xwImg->setX(Global::stageWidth / 2);
    _xwImg->setY(Global::stageHeight / 2 + 30);
    _xwImg->setVisible(false);

    _result = platform::make<engine::display::Sprite>();
    _result->setVisible(false);
    auto plate = items::ItemArt::image(ui::WidgetAssets::getBgUI("u_contentbgb"), "u_contentbgb");
    plate->setWidth(PLATE_WIDTH);
    plate->setHeight(PLATE_HEIGHT);
    plate->setBlendMode("none");
    plate->setX(std::floor((Global::stageWidth - PLATE_WIDTH) / 2));
    plate->setY(PLATE_Y);
    _bgImg = plate;
    _result->addChild(_bgImg.get());

    // Fills the given member and leaves x to the caller. The button starts hidden because
    // giftCallBack is what reveals it.
    auto button = [this](Ref<ui::button::GreenBigButton>& field, const std::string& label,
                         platform::Function fn) {
        field = platform::make<ui::button::GreenBigButton>(std::move(fn), label);
        field->setWidth(200);
        field->setY(BUTTON_Y);
        field->setVisible(false);
        _result->addChild(field.get());
    };
    button(_leftBtn, Lang::gi().getBtn("shadowlist"), std::move(leftFun));
    button(_rightBtn, Lang::gi().getBtn("continue"), std::move(rightFun));
    // The margins match: the left button starts at 80, and the right one, 200 wide, starts at
    // stageWidth - 280 and so ends 80 before the edge.
    _leftBtn->setX(120 - 40);
    _rightBtn->setX(Global::stageWidth - 240 - 40);

    // Below the face's 420-high frame.
    const double below = CARD_Y + FACE_HEIGHT + 10;
    // Starts at 160 + 420 + 10 = 590, the same height as _infoTf. The two may overlap because
    // setData shows just one of them.
    _combInfo = platform::make<ui::gameUI::CardCombInfo>();
    _combInfo->setX(plate->x() + 40);
    _combInfo->setY(below);
    _result->addChild(_combInfo.get());
    _infoTf = blackText(Lang::gi().getSentence("cardchangeshadow"));
    _infoTf->setX(plate->x() + 60);
    _infoTf->setY(below);
    _result->addChild(_infoTf.get());
    _numInfo = blackText(Lang::gi().getSentence("getshadownum"));
    _numInfo->setX(_infoTf->x());
    _numInfo->setY(below + 40);
    _result->addChild(_numInfo.get());
    _numTf =
        platform::make<engine::text::TextField>(100, 40, "", Global::BASEFONT, 26, 0xFF0000, true);
    _numTf->setHAlign("left");
    _numTf->setX(_numInfo->x() + 170);
    _numTf->setY(_numInfo->y());
    _result->addChild(_numTf.get());
    _baseInfo = platform::make<ui::gameUI::CardBaseProperty>(1, -30, 0, true);
    _baseInfo->setScale(0.7);
    _baseInfo->setX(plate->x() + 30);
    _baseInfo->setY(PLATE_Y + PLATE_HEIGHT - 50);
    _result->addChild(_baseInfo.get());

    // The background comes last: a picture already cached stacks everything at once.
    _bbg = platform::make<items::Backgound>(
        items::Backgound::RECRUIT_BG,
        platform::Function::weak(this, &RecruitResultPan::onLoadOver));
    _hasInit = true;
}

RecruitResultPan::~RecruitResultPan() = default;

void RecruitResultPan::onLoadOver() {
    // A margin of at least 1 beyond the stage is covered by widening the picture to the whole
    // width and moving it left by that margin; the height works the same way.
    if (Global::stageSpaceW >= 1) {
        _bbg->setWidth(Global::stageAllWidth);
        _bbg->setX(-Global::stageSpaceW);
    }
    if (Global::stageSpaceH >= 1) {
        _bbg->setHeight(Global::stageAllHeight);
        _bbg->setY(-Global::stageSpaceH);
    }
    // Added from back to front: the result group must come last to grow over the door and the
    // swirl.
    addChild(_bbg.get());
    addChild(_doorImg.get());
    addChild(_xwImg.get());
    addChild(_result.get());
    if (_loadBgOver) _loadBgOver();
}

// Prepares a draw without starting its animation. It can be called again on the same pan, so it
// sets back whatever the previous draw moved, hid or turned.
void RecruitResultPan::setData(int32_t cardId, int32_t amount, const std::string& type,
                               const std::optional<RecruitReply::Gift>& shadowG) {
    _hasGift = shadowG.has_value();
    _showing = true;
    _doorImg->setVisible(true);
    _xwImg->setVisible(true);
    // playShow turns towards a fixed angle, so a swirl left part way by the last show has to start
    // from 0 again.
    _xwImg->setRotation(0);
    _result->setVisible(false);
    auto& cards = managers::CardManager::gi();
    // Only the type "card" tries the first lookup. Other types, and a card without a record there,
    // use getCardShaVO, whose result may be null too; the text setters below check for that.
    Ref<model::CardVo> record = type == "card" ? cards.getCardVoByCardId(cardId) : nullptr;
    if (!record) record = cards.getCardShaVO(cardId);

    // The face and the fragment mark are made on the first draw and reused. Index 1 puts the face
    // right above the plate, which is child 0, and below the buttons and texts.
    if (!_card) {
        _card = platform::make<items::Card>(platform::Value(), nullptr, true, false, true);
        _card->setX(std::floor((Global::stageWidth - FACE_WIDTH) / 2));
        _card->setY(CARD_Y);
        _card->loadOverFun = platform::Function::weak(this, &RecruitResultPan::loadOverFun);
        _result->addChildAt(_card.get(), 1);
        _iconImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_scying"), "u_scying");
        _iconImg->setX(_card->x() + 40);
        _iconImg->setY(_card->y() + 2);
        _iconImg->setVisible(false);
        _result->addChild(_iconImg.get());
    }
    // Undoes the raised layout that an earlier draw with a gift may have left.
    if (!shadowG) {
        _result->setY(0);
        _leftBtn->setY(BUTTON_Y);
        _rightBtn->setY(BUTTON_Y);
        if (_shGifts) _shGifts->setVisible(false);
    } else {
        if (!_shGifts) {
            _shGifts = platform::make<RecruitShadowGifts>(
                _texAt.get(), platform::Function::weak(this, &RecruitResultPan::giftCallBack));
            _shGifts->setX(std::floor((Global::stageWidth - GIFT_WIDTH) / 2));
            _shGifts->setY(GIFT_Y);
            _result->addChild(_shGifts.get());
        }
        _result->setY(-90);
        _leftBtn->setY(GIFT_BUTTON_Y);
        _rightBtn->setY(GIFT_BUTTON_Y);
        // The roulette is filled now but stays hidden until onShow starts it, after the group has
        // grown.
        _shGifts->setVisible(false);
        _shGifts->setData(shadowG->ids, shadowG->cardId, shadowG->amount);
    }
    const bool shadow = type == "shadow";
    _combInfo->setVisible(!shadow);
    _infoTf->setVisible(shadow);
    _numInfo->setVisible(shadow);
    _numTf->setVisible(shadow);
    _iconImg->setVisible(shadow);
    _leftBtn->setText(shadow ? Lang::gi().getBtn("shadowlist") : Lang::gi().getBtn("usercardlist"));
    if (shadow)
        _numTf->setText(std::to_string(amount));
    else if (record)
        _combInfo->setCombInfo(*record, false);
    if (record) _baseInfo->setBaseData(*record);

    _leftBtn->setVisible(false);
    _rightBtn->setVisible(false);
    _result->setVisible(true);
    // The show comes to rest at the left edge and at the height set above, not where a show
    // still under way stands now.
    _sx = 0;
    // Read before the group is moved to the centre: 0 without a gift, -90 with one.
    _sy = static_cast<int32_t>(_result->y());
    _result->setX(Global::stageWidth / 2);
    _result->setY(Global::stageHeight / 2);
    // Scale and position run together in playShow, so the group seems to grow out of the centre:
    // at scale 0.5 its x is stageWidth / 4, and its middle is still at stageWidth / 2.
    _result->setScaleX(0);
    _result->setScaleY(0);

    // A face that cannot be drawn must not keep the screen waiting.
    if (_faceWait) _faceWait->kill();
    _faceWait = motion::MotionTween::delayedCall(
        FACE_WAIT_SECONDS, platform::Function::weak(this, &RecruitResultPan::loadOverFun));
    // Must follow the start of the timer: loadOverFun drops a report that arrives while _faceWait
    // is null, so a face reporting from inside setVo would otherwise be lost.
    _card->setVo(record);
}

// Reached from the card's callback and from the timer, whichever is first. A set _faceWait means
// the draw is still waiting; clearing it makes the later call return without a second `loadOver`.
void RecruitResultPan::loadOverFun() {
    if (_faceWait) {
        _faceWait->kill();
        _faceWait = nullptr;
    } else {
        return;  // this draw's face has reported already
    }
    // Keeps the pan alive if the handler drops the last other reference to it.
    Ref<RecruitResultPan> self(this);
    if (loadOver) loadOver();
}

void RecruitResultPan::playShow() {
    if (_lite) _lite->kill();
    // The swirl's 100 is far longer than the show's delay of 1 plus 2, so onShow stops it during
    // its first turn.
    _lite = motion::MotionTween::to(
        _xwImg.get(), 100, motion::core::Vars::of({{"rotation", -2 * M_PI}, {"repeat", -1}}));
    // Ends a show still under way; two tweens would pull the group to different places, and the
    // old one could call onShow too early.
    motion::MotionTween::killTweensOf(_result.get());
    motion::MotionTween::to(
        _result.get(), 2,
        motion::core::Vars::of(
            {{"delay", 1},
             {"x", _sx},
             {"y", _sy},
             {"scaleX", 1},
             {"scaleY", 1},
             {"onComplete", platform::Function::weak(this, &RecruitResultPan::onShow)}}));
}

void RecruitResultPan::onShow() {
    Ref<RecruitResultPan> self(this);
    if (_lite) {
        _lite->kill();
        _lite = nullptr;
    }
    _doorImg->setVisible(false);
    _xwImg->setVisible(false);
    // Without a gift the buttons appear before `showOver` is called. With one, `showOver` comes
    // while the roulette is still running, and the buttons wait for its callback.
    if (!_hasGift || !_shGifts) {
        giftCallBack();
    } else {
        _shGifts->setVisible(true);
        _shGifts->startRound();
    }
    if (showOver) showOver();
}

// The end of both paths, with or without a gift. _showing limits the trace to one for each
// setData, even if this is called again.
void RecruitResultPan::giftCallBack() {
    if (_showing) platform::testTrace("recruit result shown");
    _showing = false;
    _leftBtn->setVisible(true);
    _rightBtn->setVisible(true);
}

void RecruitResultPan::dispose() {
    // The timer and tweens are stopped before the base class disposes the display parts they act
    // on.
    if (_faceWait) _faceWait->kill();
    if (_lite) _lite->kill();
    motion::MotionTween::killTweensOf(_result.get());
    Sprite::dispose();
}

}  // namespace game::gameScene::store::recruit
