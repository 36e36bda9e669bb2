#pragma once

#include <cstdint>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "game/items/Card.h"
#include "game/model/CardInfoVo.h"
#include "game/model/CardVo.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Function.h"

namespace game::ui::windows::lineup {

// One slot of the line-up window: locked until it first receives a card, then a small card face
// on a slot background with its name plate, rarity banner, a selection glow and a change button.
// A tap on the face selects the slot (`clickHeadFun(index)`); the change button calls
// `changeFun(index)`.
class LineUpCardItem : public engine::display::Sprite {
public:
    LineUpCardItem();
    ~LineUpCardItem() override;
    PLATFORM_CLASS_NAME("game.ui.windows.lineup::LineUpCardItem")

    model::CardVo* vo() const { return _vo.get(); }
    // A null card leaves the slot as it looks.
    void setVo(const platform::Ref<model::CardVo>& value);
    // Another card in the filled slot: picture, name, banner, level and breakthrough.
    void changeCard(const platform::Ref<model::CardVo>& cvo);
    // The change button shown (glow hidden) or hidden (glow shown).
    void setChangeBtnVis(bool value);
    void onCardClick(engine::events::Event* e = nullptr);
    void clickFun();
    void dispose() override;

    engine::display::Image* lockImg() const { return _lockImg.get(); }
    engine::display::Image* selectBg() const { return _selectBg.get(); }
    engine::display::Image* qualityIcon() const { return _qualityIcon.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* breachTf() const { return _breachTf.get(); }
    engine::display::Image* nameBg() const { return _nameBg.get(); }
    button::GreenButton* changeBtn() const { return _changeBtn.get(); }
    items::Card* card() const { return _card.get(); }

    int32_t index = 0;
    platform::Function changeFun;
    platform::Function clickHeadFun;

private:
    void initUI();
    void addHasCard();
    void showCardTexts();

    platform::Ref<button::GreenButton> _changeBtn;
    platform::Ref<model::CardVo> _vo;
    platform::Ref<model::CardInfoVo> _cardInfo;
    platform::Ref<items::Card> _card;
    platform::Ref<engine::display::Image> _selectBg;
    platform::Ref<engine::display::Image> _cardBg;
    platform::Ref<engine::display::Image> _nameBg;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _breachTf;
    platform::Ref<engine::display::Image> _qualityIcon;
    platform::Ref<engine::display::Image> _lockImg;
};

}  // namespace game::ui::windows::lineup
