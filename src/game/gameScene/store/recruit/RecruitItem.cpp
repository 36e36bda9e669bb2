/*
 * Builds one tier's card and switches it between two faces: the buy button with price and
 * countdown, or the free button with the count of free draws. `setTimeData` picks the face; a
 * countdown is kept as its end in `_saveTime` and compared with `Global::serverTime`, so stopping
 * the tick loses no time. Once the end is reached, `callFun` or `goon` goes through `onTimerOver`
 * to the free face. Taps are only passed to the function given at construction, and the owner
 * reports the outcome back through `lowerFreeTime`, `setFirstRecruit` and `setCostTime`.
 */
#include "game/gameScene/store/recruit/RecruitItem.h"

#include <cmath>

#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "game/Global.h"
#include "game/gameScene/store/recruit/ShadowGiftPan.h"
#include "game/items/ItemArt.h"
#include "game/tools/ImageCache.h"
#include "game/tools/Lang.h"
#include "game/tools/TimeCountDown.h"
#include "game/tools/TimerUtil.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Trace.h"

namespace game::gameScene::store::recruit {
namespace {

using engine::display::Image;
using platform::Ref;
using tools::Lang;

// The size of the plate; the buttons are centred on this width.
constexpr double ITEM_WIDTH = 200;
constexpr double ITEM_HEIGHT = 530;
// The buttons are narrowed to the card so that the three tiers' buttons stay apart.
constexpr double BUTTON_WIDTH = 180;
constexpr uint32_t BROWN = 0x482300;

Ref<engine::text::TextField> text(int32_t w, int32_t h, const std::string& s, int32_t size,
                                  uint32_t color, bool bold, const char* align) {
    auto field =
        platform::make<engine::text::TextField>(w, h, s, Global::BASEFONT, size, color, bold);
    field->setHAlign(align);
    return field;
}

}  // namespace

RecruitItem::RecruitItem(engine::textures::TextureAtlas* ta, int32_t type, const std::string& ziStr,
                         const std::string& imgId, int32_t money, platform::Function clickFun)
    : _mainT(ta), _type(type), _clickFun(std::move(clickFun)) {
    initUI(ziStr, imgId, money);
}

// Takes a running tick off the shared timer, which outlives the item.
RecruitItem::~RecruitItem() {
    stopCDTime();
}

// Makes a new function value at each call, so taking a tick off relies on the timer treating two
// values from the same object and method as equal.
platform::Function RecruitItem::tick() {
    return platform::Function::weak(this, &RecruitItem::callFun);
}

// Makes only the parts that are still null. The order counts, as later parts are placed from
// earlier ones: the quality line at y 360 puts the ranks at 400, the time line at 445 and the
// price at 485.
void RecruitItem::initUI(const std::string& ziStr, const std::string& imgId, int32_t money) {
    auto atlasImage = [this](const std::string& name) {
        return items::ItemArt::image(_mainT ? _mainT->getTexture(name) : nullptr, name);
    };
    if (!_showSpr) {
        _showSpr = platform::make<engine::display::Sprite>();
        addChild(_showSpr.get());
    }
    if (!_bg) {
        // One stretched plate shared by the three tiers through the image cache.
        if (tools::ImageCache::hasImage(tools::ImageCache::contentbgb_1)) {
            _bg = tools::ImageCache::getImage(tools::ImageCache::contentbgb_1);
        } else {
            auto plate =
                items::ItemArt::image(ui::WidgetAssets::getBgUI("u_contentbgb"), "u_contentbgb");
            plate->setWidth(ITEM_WIDTH);
            plate->setHeight(ITEM_HEIGHT);
            // Sized before it is cached, because the branch above sets no size on what it gets
            // from the cache.
            tools::ImageCache::cacheImage(tools::ImageCache::contentbgb_1, plate.get());
            _bg = plate;
        }
        _bg->setBlendMode("none");
        _showSpr->addChild(_bg.get());
    }
    if (!_ziImg) {
        _ziImg = atlasImage(ziStr);
        _ziImg->setX(20);
        _ziImg->setY(15);
        _showSpr->addChild(_ziImg.get());
    }
    if (!_img) {
        _img = atlasImage("rec_headbg");
        _img->setBlendMode("none");
        _img->setX(15);
        _img->setY(80);
        _showSpr->addChild(_img.get());
    }
    if (!_head) {
        _head = atlasImage(imgId);
        // Offsets from the frame at (15, 80): the portrait lands at (35, 130) for tier 1, (23,
        // 106) for tier 2 and (23, 102) for tier 3.
        _head->setX(_img->x() + (_type == HUNDRED ? 20 : 8));
        _head->setY(_img->y() + (_type == THOUSAND ? 26 : _type == HUNMILLION ? 22 : 50));
        // A tap on the portrait shows the tier's gift card.
        _head->addEventListener(engine::events::TouchEvent::TOUCH,
                                platform::Function::weak(this, &RecruitItem::onHeadTouch));
        // Added to the item itself and not to `_showSpr`, so it lies above everything in there,
        // including parts added further down.
        addChild(_head.get());
    }
    if (!_info) {
        _info = text(120, 40, Lang::gi().getSentence("cardquality"), 25, BROWN, true, "center");
        _info->setX(40);
        _info->setY(360);
        _showSpr->addChild(_info.get());
    }
    if (!_timeTf) {
        // Wide enough for "今日免费次数：5/5" on the card.
        _timeTf = text(180, 40, "", 20, BROWN, false, "center");
        _timeTf->setVAlign("center");
        _timeTf->setX(10);
        _timeTf->setY(_info->y() + 85);
        _showSpr->addChild(_timeTf.get());
    }
    Ref<Image>* ranks[] = {&_rankImg1, &_rankImg2, &_rankImg3};
    // Tier 3 has two ranks, at x 48 and 113; the others have three, at 33, 83 and 133. The third
    // pointer stays null for tier 3.
    for (int32_t i = 0; i < (_type == HUNMILLION ? 2 : 3); ++i) {
        if (*ranks[i]) continue;
        const std::string name = getRankImg(i);
        *ranks[i] = items::ItemArt::image(ui::WidgetAssets::getIconUI(name), name);
        const double step = _type == HUNMILLION ? 65 : 50;
        (*ranks[i])->setX(i == 0 ? (_type == HUNMILLION ? 48 : 33) : (*ranks[i - 1])->x() + step);
        (*ranks[i])->setY(_info->y() + 40);
        _showSpr->addChild(ranks[i]->get());
    }
    if (!_moneyImg) {
        _moneyImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_banner01"), "u_banner01");
        _moneyImg->setX(50);
        _moneyImg->setY(_timeTf->y() + 40);
        _showSpr->addChild(_moneyImg.get());
    }
    if (!_moneyTf) {
        _moneyTf = text(70, 40, std::to_string(money), 25, BROWN, true, "left");
        _moneyTf->setX(_moneyImg->x() + 40);
        _moneyTf->setY(_moneyImg->y());
        _showSpr->addChild(_moneyTf.get());
    }
    auto button = [this](Ref<ui::button::GreenBigButton>& field, const std::string& label,
                         void (RecruitItem::*handler)()) {
        if (field) return;
        field = platform::make<ui::button::GreenBigButton>(platform::Function::weak(this, handler),
                                                           label);
        field->setWidth(BUTTON_WIDTH);
        // Rounded down to a whole pixel: (200 - 180) / 2 = 10. Both buttons get the same place, as
        // at most one is visible.
        field->setX(std::floor((ITEM_WIDTH - field->width()) / 2));
        field->setY(536);
        field->setVisible(false);
        _showSpr->addChild(field.get());
    };
    button(_buyBtn, Lang::gi().getBtn("buy"), &RecruitItem::onByClick);
    button(_freeBtn, Lang::gi().getBtn("free"), &RecruitItem::onFreeClick);
    setBtn(true);
    // Until `setTimeData` has brought the tier's state neither button shows, only the price, so
    // there is nothing to tap for a draw yet.
    _buyBtn->setVisible(false);
    _moneyImg->setVisible(true);
    _moneyTf->setVisible(true);
}

void RecruitItem::onHeadTouch(engine::events::Event* event) {
    // The cast gives null for another kind of event. Only the end of a touch counts, so one tap
    // opens the window once and not at its start or on a move.
    auto* touchEvent = dynamic_cast<engine::events::TouchEvent*>(event);
    if (touchEvent && _head && touchEvent->getTouch(_head.get(), engine::events::TouchPhase::ENDED))
        onGiftClick();
}

void RecruitItem::onByClick() {
    if (_clickFun) _clickFun(COST, _type);
}

void RecruitItem::onFreeClick() {
    // The free count is lowered when the draw succeeds (lowerFreeTime): a refused draw keeps it.
    if (_clickFun) _clickFun(FREE, _type);
}

// Stops at 0. Only the number changes; the text follows when `showFree` next runs. With 3 of 5
// left, a free draw makes it 2, and the end of the countdown then shows "2/5".
void RecruitItem::lowerFreeTime() {
    if (_freeTime > 0) --_freeTime;
}

void RecruitItem::setFirstRecruit(int32_t flag) {
    if (flag != 0) {
        engine::display::DisplayObject* parts[] = {_fimg.get(), _firstTf.get(), _firstSp.get(),
                                                   _ricon.get()};
        for (engine::display::DisplayObject* part : parts) {
            if (!part) continue;
            part->removeFromParent();
            part->dispose();
        }
        // Set even if no banner was ever built, so that a later 0 in the data cannot bring one up.
        _firstGone = true;
        return;
    }
    // Once gone, the banner does not come back.
    if (_firstGone || _type == HUNDRED) return;
    if (!_firstSp) {
        _firstSp = platform::make<engine::display::Sprite>();
        // The banner is 40 high and ends at y 344, above the quality line at 360.
        _firstSp->setY(304);
        addChild(_firstSp.get());
    }
    if (!_fimg) {
        _fimg = items::ItemArt::image(ui::WidgetAssets::getIconUI("icon_actname"), "icon_actname");
        _fimg->setWidth(180);
        _fimg->setHeight(40);
        _firstSp->addChild(_fimg.get());
    }
    if (!_firstTf) {
        // The text ends where the rank badge begins.
        _firstTf = text(114, 40, Lang::gi().getBtn("firstrecruit"), 26, 0xFFFFFF, true, "left");
        // 28 + 114 = 142, the x of the badge.
        _firstTf->setX(28);
        _firstSp->addChild(_firstTf.get());
    }
    if (!_ricon) {
        const std::string name = std::string("u_scbanner") + (_type == THOUSAND ? "B" : "A");
        _ricon = items::ItemArt::image(ui::WidgetAssets::getIconUI(name), name);
        _ricon->setX(142);
        _firstSp->addChild(_ricon.get());
    }
}

void RecruitItem::setTimeData(int32_t freeTimes, int32_t totalTimes, int32_t cooldown,
                              const platform::Value& activity, int32_t first) {
    if (first >= 0) setFirstRecruit(first);
    // Without an activity the gift card set earlier stays.
    if (!activity.isNull() && !activity.isUndefined()) _shaGift = platform::toInt32(activity);
    _freeTime = freeTimes;
    _totalTime = totalTimes;
    if (cooldown <= 0) {
        stopCDTime();
        // With no end moment `counting()` is false, and a later `goon` shows the free face instead
        // of resuming an old countdown.
        _saveTime = 0;
        showFree(std::to_string(freeTimes) + "/" + std::to_string(totalTimes));
    } else {
        setCostTime(cooldown);
    }
}

void RecruitItem::setCostTime(double seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0)) return;
    setBtn(true);
    // At server time 1000, 60 seconds give an end of 1060. Each tick takes the difference anew, so
    // a late or skipped tick does not add up to an error.
    _saveTime = Global::serverTime + seconds;
    goon();
}

void RecruitItem::callFun() {
    _cutTime = _saveTime - Global::serverTime;
    _timeTf->setText(tools::TimeCountDown::foramtNumberToTimeString(_cutTime, false, false));
    // At zero the countdown text just set is replaced in the same call by the free count.
    if (_cutTime <= 0) onTimerOver();
}

// Looks at the end moment and not at `_ticking`: a countdown whose tick was stopped still counts
// until its end passes.
bool RecruitItem::counting() const {
    return _saveTime > Global::serverTime;
}

void RecruitItem::goon() {
    if (_saveTime > Global::serverTime) {
        _cutTime = _saveTime - Global::serverTime;
        // Shown at once, or the old text would stand until the first tick.
        _timeTf->setText(tools::TimeCountDown::foramtNumberToTimeString(_cutTime, false, false));
        tools::TimerUtil::addCallback(tick());
        _ticking = true;
    } else {
        // Reached when the end passed while the tick was off, and also when no countdown was ever
        // set.
        onTimerOver();
    }
}

void RecruitItem::stopCDTime() {
    // Only a registered tick is taken off: the shared timer is not made for nothing.
    if (!_ticking) return;
    _ticking = false;
    tools::TimerUtil::removeCallback(tick());
}

void RecruitItem::onTimerOver() {
    stopCDTime();
    // Every tier shows the free draws left of its total, as its recruit data showed them.
    showFree(std::to_string(_freeTime) + "/" + std::to_string(_totalTime));
}

void RecruitItem::showFree(const std::string& countText) {
    _timeTf->setText(Lang::gi().getSentence("todayfreetime", {platform::Value(countText)}));
    setBtn(false);
}

// The price belongs to the buy face and is switched with its button; the time line stays in both.
void RecruitItem::setBtn(bool hasBuy) {
    _buyBtn->setVisible(hasBuy);
    _moneyImg->setVisible(hasBuy);
    _moneyTf->setVisible(hasBuy);
    _freeBtn->setVisible(!hasBuy);
}

std::string RecruitItem::getRankImg(int32_t idx) const {
    static const char* const letters[3][3] = {{"B", "C", "D"}, {"A", "B", "C"}, {"A", "B", ""}};
    // Checked before the table is read, as the type is a plain number from the constructor. For
    // type 1 and index 2 the table gives "D", so the name is "u_scbannerD".
    if (_type < 1 || _type > 3 || idx < 0 || idx > 2) return "u_scbanner";
    return std::string("u_scbanner") + letters[_type - 1][idx];
}

// Null for an index outside 0 to 2, and for a rank the tier does not have.
engine::display::Image* RecruitItem::rankImg(int32_t i) const {
    return i == 0 ? _rankImg1.get() : i == 1 ? _rankImg2.get() : i == 2 ? _rankImg3.get() : nullptr;
}

void RecruitItem::onGiftClick() {
    // The field starts at 0, so a tap does nothing until a gift card has been set.
    if (_shaGift <= 0) return;
    // The window is shared, so it is given this tier's card before it opens.
    ShadowGiftPan::gi()->setData(_shaGift);
    ShadowGiftPan::gi()->addPopUp();
}

}  // namespace game::gameScene::store::recruit
