#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/TextureAtlas.h"
#include "game/gameScene/store/recruit/RecruitReply.h"
#include "game/gameScene/store/recruit/RecruitShadowGifts.h"
#include "game/items/Backgound.h"
#include "game/items/Card.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/gameUI/CardBaseProperty.h"
#include "game/ui/gameUI/CardCombInfo.h"
#include "motion/MotionTween.h"
#include "platform/Function.h"

namespace game::gameScene::store::recruit {

// The full-screen show of a draw: over the recruitment background a door and a turning swirl
// appear while the drawn card grows from the centre of the screen; then the two result buttons
// appear, or first the gift roulette runs and the buttons appear when it stops. A new card shows
// its partner combinations, fragments the fragment mark and count. Built once and reused.
class RecruitResultPan : public engine::display::Sprite {
public:
    // How long the show waits for the card face before it starts without it.
    static constexpr double FACE_WAIT_SECONDS = 3;

    RecruitResultPan(platform::Function leftFun, platform::Function rightFun,
                     engine::textures::TextureAtlas* atlas, platform::Function loadBgOver);
    ~RecruitResultPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.store.recruit::RecruitResultPan")

    // The background has loaded (or failed to): fits it to the screen and stacks the parts.
    void onLoadOver();
    void setData(int32_t cardId, int32_t amount, const std::string& type,
                 const std::optional<RecruitReply::Gift>& shadowG);
    void playShow();
    // The card face is ready.
    void loadOverFun();
    void giftCallBack();
    void dispose() override;

    platform::Function loadOver;
    platform::Function showOver;

    engine::display::Sprite* result() const { return _result.get(); }
    items::Backgound* bbg() const { return _bbg.get(); }
    engine::display::Image* doorImg() const { return _doorImg.get(); }
    engine::display::Image* xwImg() const { return _xwImg.get(); }
    ui::button::GreenBigButton* leftBtn() const { return _leftBtn.get(); }
    ui::button::GreenBigButton* rightBtn() const { return _rightBtn.get(); }
    engine::text::TextField* numTf() const { return _numTf.get(); }
    engine::text::TextField* infoTf() const { return _infoTf.get(); }
    engine::display::Image* iconImg() const { return _iconImg.get(); }
    ui::gameUI::CardCombInfo* combInfo() const { return _combInfo.get(); }
    ui::gameUI::CardBaseProperty* baseInfo() const { return _baseInfo.get(); }
    RecruitShadowGifts* shGifts() const { return _shGifts.get(); }
    items::Card* card() const { return _card.get(); }
    bool showing() const { return _showing; }

private:
    void onShow();

    platform::Ref<engine::display::Sprite> _result;
    platform::Ref<engine::display::DisplayObject> _bgImg;
    platform::Ref<ui::gameUI::CardBaseProperty> _baseInfo;
    platform::Ref<items::Card> _card;
    platform::Ref<ui::button::GreenBigButton> _leftBtn;
    platform::Ref<ui::button::GreenBigButton> _rightBtn;
    platform::Ref<engine::text::TextField> _infoTf;
    platform::Ref<engine::text::TextField> _numInfo;
    platform::Ref<engine::text::TextField> _numTf;
    platform::Ref<engine::display::Image> _iconImg;
    platform::Ref<ui::gameUI::CardCombInfo> _combInfo;
    platform::Ref<items::Backgound> _bbg;
    platform::Ref<engine::display::Image> _doorImg;
    platform::Ref<engine::display::Image> _xwImg;
    platform::Ref<RecruitShadowGifts> _shGifts;
    platform::Ref<engine::textures::TextureAtlas> _texAt;
    platform::Ref<motion::MotionTween> _lite;
    platform::Ref<motion::MotionTween> _faceWait;
    bool _hasInit = false;
    bool _showing = false;
    platform::Function _loadBgOver;
    bool _hasGift = false;
    int32_t _sx = 0;
    int32_t _sy = 0;
};

}  // namespace game::gameScene::store::recruit
