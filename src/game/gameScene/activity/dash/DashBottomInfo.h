#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/TextBgItem.h"
#include "game/tools/DrawRectangle.h"
#include "platform/Value.h"

namespace game::gameScene::activity::dash {

// The strip at the bottom of the climb page. The day face shows today's best stage and stars
// and the expected place in the ranking; the climb face the buffs in force and today's best.
// Each face is built on its first use; later calls only change its values.
class DashBottomInfo : public engine::display::Sprite {
public:
    DashBottomInfo();
    PLATFORM_CLASS_NAME("game.gameScene.activity.dash::DashBottomInfo")

    // A rank text with "+" anywhere reads "20" and the "over" sentence; no text leaves the line
    // empty.
    void addLogin(int32_t topStar, int32_t topPoints, const std::optional<std::string>& topRank);
    // type 1 rival choice (both lines), 2 buff offer (the buff line lower, alone), 3 reward
    // stage (neither); another type leaves the lines as they were. A buff that is no object, or
    // lacks a rate, leaves that item empty.
    void addBattleBottom(const platform::Json& buff, int32_t stage, int32_t star, int32_t type = 1);

    int32_t bottomHig = 100;

    engine::display::Sprite* enSpr() const { return _enSpr.get(); }
    engine::display::Sprite* batSpr() const { return _batSpr.get(); }
    engine::display::Sprite* addInfo() const { return _addInfo.get(); }
    engine::display::Sprite* stageInfo() const { return _stageInfo.get(); }
    engine::text::TextField* infoTf1() const { return _infoTf1.get(); }
    engine::text::TextField* infoTf2() const { return _infoTf2.get(); }
    engine::text::TextField* infoTf3() const { return _infoTf3.get(); }
    engine::text::TextField* binfoTf2() const { return _binfoTf2.get(); }
    engine::text::TextField* binfoTf3() const { return _binfoTf3.get(); }
    items::TextBgItem* hpItem() const { return _hpItem.get(); }
    items::TextBgItem* atkItem() const { return _atkItem.get(); }
    items::TextBgItem* defItem() const { return _defItem.get(); }
    items::TextBgItem* wisItem() const { return _wisItem.get(); }

private:
    platform::Ref<tools::DrawRectangle> _bottomBg;
    platform::Ref<engine::display::Sprite> _enSpr;
    platform::Ref<engine::text::TextField> _info1, _infoTf1, _info2, _infoTf2, _info3, _infoTf3;
    platform::Ref<engine::display::Sprite> _batSpr;
    platform::Ref<engine::text::TextField> _binfo1, _binfo2, _binfoTf2, _binfo3, _binfoTf3;
    platform::Ref<items::TextBgItem> _hpItem, _atkItem, _defItem, _wisItem;
    platform::Ref<engine::display::Sprite> _addInfo;
    platform::Ref<engine::display::Sprite> _stageInfo;
};

}  // namespace game::gameScene::activity::dash
