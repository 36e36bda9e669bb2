/*
 * A display panel whose constructor builds the widgets and whose setData refills them, so one
 * panel can show several cards in turn.
 */
#pragma once

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/gameScene/cardInfo/CardBaseInfo.h"
#include "game/model/CardVo.h"

namespace game::gameScene::cardOffice {

// One side of the inheritance result: a card's level, experience, potential and its four values.
class CardInherInfo : public engine::display::Sprite {
public:
    CardInherInfo();
    ~CardInherInfo() override;
    PLATFORM_CLASS_NAME("game.gameScene.cardOffice::CardInherInfo")

    void setInfoUI();
    void setData(const platform::Ref<model::CardVo>& cardVO);

    // The accessors lend pointers that the panel's own references keep alive; do not hold one
    // beyond the panel.
    engine::text::TextField* levelTf() const { return _levelTf.get(); }
    engine::text::TextField* expTf() const { return _expTf.get(); }
    engine::text::TextField* potTf() const { return _potTf.get(); }
    cardInfo::CardBaseInfo* baseInfo() const { return _baseInfo.get(); }

private:
    // Parent of the widgets below and, once set, the sign that setInfoUI has run.
    platform::Ref<engine::display::Sprite> _spr;
    platform::Ref<engine::text::TextField> _levelTf;
    platform::Ref<engine::text::TextField> _expTf;
    platform::Ref<engine::text::TextField> _potinfo;
    platform::Ref<engine::text::TextField> _potTf;
    platform::Ref<cardInfo::CardBaseInfo> _baseInfo;
};

}  // namespace game::gameScene::cardOffice
