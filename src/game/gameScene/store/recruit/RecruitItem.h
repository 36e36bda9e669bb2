#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "engine/textures/TextureAtlas.h"
#include "game/ui/button/GreenBigButton.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::store::recruit {

// One recruitment tier: its banner and portrait, the ranks its cards can have, its price, and
// either the free button with today's free draws or the buy button with the countdown to the
// next free draw. The countdown's end is a moment of the server clock (`Global::serverTime`);
// it ticks on the shared one-second timer only while it runs and is shown. Tiers 2 and 3 show
// a banner until their first paid draw. A tap on the portrait shows the tier's gift card.
class RecruitItem : public engine::display::Sprite {
public:
    static constexpr int32_t HUNDRED = 1;
    static constexpr int32_t THOUSAND = 2;
    static constexpr int32_t HUNMILLION = 3;
    static constexpr int32_t FREE = 1;
    static constexpr int32_t COST = 2;

    RecruitItem(engine::textures::TextureAtlas* ta, int32_t type, const std::string& ziStr,
                const std::string& imgId, int32_t money, platform::Function clickFun = {});
    ~RecruitItem() override;
    PLATFORM_CLASS_NAME("game.gameScene.store.recruit::RecruitItem")

    void initUI(const std::string& ziStr, const std::string& imgId, int32_t money);
    void onByClick();
    void onFreeClick();
    // 0 shows the first-paid-draw banner; any other value removes it for good.
    void setFirstRecruit(int32_t flag);
    void setShadowGift(int32_t shaGift) { _shaGift = shaGift; }
    // The tier's state from the recruitment data; first below 0 leaves the banner alone.
    void setTimeData(int32_t freeTimes, int32_t totalTimes, int32_t cooldown,
                     const platform::Value& activity, int32_t first);
    // Starts a countdown of that many seconds (nothing for 0 or less).
    void setCostTime(double seconds);
    // The countdown tick.
    void callFun();
    // Resumes the countdown's tick, or ends it when its end has passed.
    void goon();
    // Stops the tick; the end moment stays where it is.
    void stopCDTime();
    void onTimerOver();
    void setBtn(bool hasBuy);
    std::string getRankImg(int32_t idx) const;
    void onHeadTouch(engine::events::Event* event);
    // Opens the gift card's window (nothing without a gift card).
    void onGiftClick();
    // A free draw succeeded: one free draw less.
    void lowerFreeTime();

    int32_t type() const { return _type; }
    int32_t freeTime() const { return _freeTime; }
    int32_t totalTime() const { return _totalTime; }
    int32_t shaGift() const { return _shaGift; }
    double saveTime() const { return _saveTime; }
    bool counting() const;
    engine::text::TextField* timeTf() const { return _timeTf.get(); }
    engine::text::TextField* moneyTf() const { return _moneyTf.get(); }
    ui::button::GreenBigButton* buyBtn() const { return _buyBtn.get(); }
    ui::button::GreenBigButton* freeBtn() const { return _freeBtn.get(); }
    engine::display::Image* portrait() const { return _head.get(); }
    engine::display::Image* rankImg(int32_t i) const;
    engine::display::Sprite* firstSp() const { return _firstSp.get(); }
    engine::display::Image* ricon() const { return _ricon.get(); }

private:
    platform::Function tick();
    void showFree(const std::string& countText);

    platform::Ref<engine::textures::TextureAtlas> _mainT;
    int32_t _type;
    platform::Function _clickFun;
    platform::Ref<engine::display::Sprite> _showSpr;
    platform::Ref<engine::display::Image> _img;
    platform::Ref<engine::display::Image> _ziImg;
    platform::Ref<engine::display::DisplayObject> _bg;
    platform::Ref<engine::display::Image> _head;
    platform::Ref<engine::display::Image> _rankImg1, _rankImg2, _rankImg3;
    platform::Ref<engine::display::Image> _moneyImg;
    platform::Ref<engine::text::TextField> _info;
    platform::Ref<engine::text::TextField> _timeTf;
    platform::Ref<engine::text::TextField> _moneyTf;
    platform::Ref<ui::button::GreenBigButton> _buyBtn;
    platform::Ref<ui::button::GreenBigButton> _freeBtn;
    platform::Ref<engine::display::Sprite> _firstSp;
    platform::Ref<engine::display::Image> _fimg;
    platform::Ref<engine::text::TextField> _firstTf;
    platform::Ref<engine::display::Image> _ricon;
    bool _firstGone = false;
    bool _ticking = false;
    int32_t _shaGift = 0;
    int32_t _freeTime = 0;
    int32_t _totalTime = 0;
    double _saveTime = 0;
    double _cutTime = 0;
};

}  // namespace game::gameScene::store::recruit
