/*
 * Builds the list rows that carry no mission, with the kind passed to the constructor deciding
 * which children are made. A DEPICT row starts with an empty text, which setDepictInfo fills later
 * whenever the shown text changes. An ADDPH row is complete once constructed: its text is fixed
 * there and its button reports taps through the function handed in.
 */
#include "game/gameScene/duplication/DepictItem.h"

#include "game/Const.h"
#include "game/Global.h"
#include "game/gameScene/duplication/DuplicateItem.h"
#include "game/items/ItemArt.h"
#include "game/managers/ItemManager.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"

namespace game::gameScene::duplication {

DepictItem::DepictItem(int32_t type, platform::Function clickEatFun) {
    if (type == DEPICT) {
        if (!_infoImg) {
            _infoImg = items::ItemArt::image(ui::WidgetAssets::getBgUI("u_infobg"), "u_infobg");
            addChild(_infoImg.get());
        }
        if (!_infoTf) {
            _infoTf = platform::make<engine::text::TextField>(596, 158, "", Global::BASEFONT, 25,
                                                              0xE8DCB2, true);
            _infoTf->setHAlign("left");
            _infoTf->setVAlign("top");
            _infoTf->setX(20);
            _infoTf->setY(20);
            addChild(_infoTf.get());
        }
    } else if (type == ADDPH) {
        if (!_infoImg) {
            _infoImg =
                items::ItemArt::image(ui::WidgetAssets::getBgUI("u_contenA01"), "u_contenA01");
            // Stretched to a mission row's 600 by 140, so the meal row lines up with the missions
            // above it.
            _infoImg->setWidth(DuplicateItem::ROW_WIDTH);
            _infoImg->setHeight(DuplicateItem::ROW_HEIGHT);
            addChild(_infoImg.get());
        }
        if (!_props) {
            _props = platform::make<items::PropsItem>(false);
            _props->setX(30);
            _props->setY(20);
            // The item's config may be missing; the row then keeps its text and button but gets no
            // item data.
            if (auto item = managers::ItemManager::gi().getItemConfigVO(Const::energyMed))
                _props->setData(item);
            _props->loadItemIcon();
            addChild(_props.get());
        }
        auto text = platform::make<engine::text::TextField>(
            300, 90, tools::Lang::gi().getSentence("allthrstareatfood"), Global::BASEFONT, 25,
            0xFFFFFF, true);
        text->setHAlign("left");
        text->setX(140);
        text->setY(25);
        addChild(text.get());
        // The function is moved into the button, so clickEatFun is empty afterwards and must not
        // be used below this point.
        _eatBtn = platform::make<ui::button::GreenBigButton>(std::move(clickEatFun),
                                                             tools::Lang::gi().getBtn("eat"));
        _eatBtn->setName("eat");
        _eatBtn->setX(440);
        _eatBtn->setY(40);
        addChild(_eatBtn.get());
    }
}

void DepictItem::setDepictInfo(const std::string& depict) {
    // The text field exists on DEPICT rows alone; on other kinds the call changes nothing.
    if (_infoTf) _infoTf->setText(depict);
}

}  // namespace game::gameScene::duplication
