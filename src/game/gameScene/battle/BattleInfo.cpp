/*
 * Builds a sprite with one left-aligned text field in the constructor and later writes the given
 * name into it; the force argument is ignored.
 */
#include "game/gameScene/battle/BattleInfo.h"

#include "game/Global.h"

namespace game::gameScene::battle {

BattleInfo::BattleInfo() {
    setUI();
}

void BattleInfo::setUI() {
    // The null checks let this run again without adding a second sprite or field.
    if (!_infoSpr) {
        _infoSpr = platform::make<engine::display::Sprite>();
        addChild(_infoSpr.get());
    }
    if (!_nameTf) {
        _nameTf = platform::make<engine::text::TextField>(200, 50, "", Global::NAMEFONT, 25,
                                                          0xFFFFFF, true);
        _infoSpr->addChild(_nameTf.get());
        _nameTf->setHAlign("left");
    }
}

void BattleInfo::setData(int32_t, const std::optional<std::string>& name) {
    _nameTf->setText(name.value_or(""));
}

}  // namespace game::gameScene::battle
