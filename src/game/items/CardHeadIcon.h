#pragma once

#include <cstdint>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "game/items/CardHead.h"
#include "game/model/CardInfoVo.h"
#include "game/model/CardVo.h"
#include "platform/Function.h"

namespace game::items {

// A card as a 104 x 104 icon: the head picture (90 x 90 at (7, 7)) in a stone frame of the
// card's rarity; without a card the "D" frame and an add marker. It can show a selection box
// and the line-up mark. A tap dispatches "clickOnCardHead" with the card; an icon built to show
// details also opens the card's info window.
class CardHeadIcon : public engine::display::Sprite {
public:
    static constexpr const char* CLICK_ON_CARD_HEAD = "clickOnCardHead";

    explicit CardHeadIcon(bool onlyHead = false, bool hasClick = true, bool showDetail = false);
    ~CardHeadIcon() override;
    PLATFORM_CLASS_NAME("game.items::CardHeadIcon")

    model::CardVo* vo() const { return _vo.get(); }
    // A null record brings back the empty look.
    virtual void setVo(const platform::Ref<model::CardVo>& value);
    int32_t type() const { return _type; }
    void setType(int32_t value) { _type = value; }
    // The head of a card number without a record; the frame is kept.
    virtual void setCardId(int32_t value);
    int32_t cardId() const { return _cardId; }
    // Shows the head (90 x 90) in place of the add marker; it loads only when forced.
    void loadIcon(bool isForced = false);
    void setIconNull();
    void setSelectBox(bool value = false);
    void setBoxIcon(const std::string& rarity = "D");
    void onLineUp();
    void setPanImg(engine::display::DisplayObject* obj);
    static platform::Ref<engine::textures::Texture> getRarity(const std::string& rarity);
    double iconWidth() const { return 104; }
    double iconHight() const { return 104; }
    void dispose() override;

    CardHead* head() const { return _head.get(); }
    engine::display::Image* pan() const { return _pan.get(); }
    engine::display::Image* btn() const { return _btn.get(); }
    engine::display::Image* selBox() const { return _selBox.get(); }
    engine::display::Image* allpImg() const { return _allpImg.get(); }
    engine::display::Sprite* spr() const { return _spr.get(); }
    model::CardInfoVo* cif() const { return _cif.get(); }

    platform::Function loadOverFun;

    // Opens the card info window for the card with the train and inherit buttons; each closes
    // the window, then switches to its scene.
    static void openCardInfo(const platform::Ref<model::CardVo>& card);

protected:
    void onClick(engine::events::Event* e);
    void showCardDetail();
    void makePan(bool onlyHead);
    void makeHead();
    void onHeadLoader();

    platform::Ref<model::CardVo> _vo;
    platform::Ref<model::CardInfoVo> _cif;

private:
    platform::Ref<engine::display::Image> _pan;
    platform::Ref<engine::display::Image> _selBox;
    int32_t _cardId = 0;
    int32_t _type = 0;
    platform::Ref<CardHead> _head;
    bool _showDetail = false;
    platform::Ref<engine::display::Sprite> _spr;
    platform::Ref<engine::display::Image> _btn;
    platform::Ref<engine::display::Image> _allpImg;
};

}  // namespace game::items
