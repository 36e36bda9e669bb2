#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/PropsItem.h"
#include "game/model/ItemVo.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Array.h"
#include "platform/Function.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"

namespace game::gameScene::cardOffice {

// The chooser of the inheritance medicine: a row for the high medicine (1010) and one for the
// common medicine (1011), each shown while the player holds it, with its picture, name,
// description, count and a "use" button that reports the medicine's item id to clickCallBack.
class SelectItemPan : public engine::display::Sprite {
public:
    static constexpr int32_t ROWS = 2;
    // A row's background width.
    static constexpr int32_t ROW_WIDTH = 520;

    // One medicine's row; hidden while the player holds none of it.
    class SelectItem : public engine::display::Sprite {
    public:
        explicit SelectItem(platform::Function clickCallBack);
        PLATFORM_CLASS_NAME("game.gameScene.cardOffice::SelectItemPan::SelectItem")

        void clickBtn();
        void setData(const platform::Ref<model::ItemVo>& pvo);

        model::ItemVo* itemVO() const { return _itemVO.get(); }
        engine::text::TextField* nameTf() const { return _nameTf.get(); }
        engine::text::TextField* numTf() const { return _numTf.get(); }
        ui::button::GreenButton* useBtn() const { return _useBtn.get(); }

    private:
        platform::Function _clickCallBack;
        platform::Ref<model::ItemVo> _itemVO;
        platform::Ref<items::PropsItem> _pItem;
        platform::Ref<engine::text::TextField> _nameTf;
        platform::Ref<engine::text::TextField> _infoTf;
        platform::Ref<engine::text::TextField> _numInfo;
        platform::Ref<engine::text::TextField> _numTf;
        platform::Ref<ui::button::GreenButton> _useBtn;
    };

    SelectItemPan();
    ~SelectItemPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.cardOffice::SelectItemPan")

    static SelectItemPan* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void clickItemFun(int32_t itemid);
    // Shows the rows of the medicines held now; a row whose medicine is gone is hidden again.
    void setData();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    tileListItemRendererFactory();

    // Receives the chosen medicine's item id.
    platform::Function clickCallBack;

    SelectItem* row(int32_t i) const;
    toolkit::controls::List* cardList() const { return _cardList.get(); }

private:
    void makeList();

    platform::Ref<platform::Array> _listData;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
};

}  // namespace game::gameScene::cardOffice
