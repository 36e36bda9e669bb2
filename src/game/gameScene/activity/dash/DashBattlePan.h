#pragma once

#include <cstdint>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/TextBgItem.h"
#include "game/tools/BaseButton.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::activity::dash {

// The climb's rival choice: the stage, the stars gathered and left, the stages to the next
// reward, and three rival rows (kinds 1 "dead_battle", 2 "power_battle", 3 "battle", top to
// bottom). A row's fight button asks the server to fight that kind; the reply goes to the
// battle scene as a climb battle (type 3), and once that scene is set up the climb page
// reloads. One battle request at a time.
class DashBattlePan : public engine::display::Sprite {
public:
    static constexpr int32_t BATTLE_TYPE = 3;

    explicit DashBattlePan(platform::Function refreshCallBack);
    ~DashBattlePan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.dash::DashBattlePan")

    void dashBattle(int32_t type);
    void onBattleResult(const platform::Value& result);
    void battleInitOver();
    void setData(const platform::Json& data);

    // The battle reply handed to the battle scene: "battle" and "bloodwar_result" of a reply.
    static platform::Json battleReply(const platform::Json& result);
    // "dead_battle", "power_battle" or "battle" for 1 to 3, else empty.
    static const char* battleTypeName(int32_t type);

    int32_t currStage() const { return _currStage; }
    engine::text::TextField* stageTf() const { return _stageTf.get(); }
    engine::text::TextField* starTf() const { return _starTf.get(); }
    engine::text::TextField* lastTf() const { return _lastTf.get(); }
    engine::text::TextField* lastStageTf() const { return _lastStageTf.get(); }
    // Row k (0 top, 2 bottom): the whole row, its head, figures, star line and fight button.
    engine::display::Sprite* row(int k) const;
    items::CardHeadIcon* rowHead(int k) const;
    items::TextBgItem* rowNumbers(int k) const;
    items::TextBgItem* rowStars(int k) const;
    tools::BaseButton* rowButton(int k) const;

private:
    class DashItem;
    void onBattleFault();

    platform::Ref<engine::text::TextField> _stageTf, _starTf, _lastTf, _lastStageTf;
    platform::Ref<DashItem> _highItem, _middItem, _lowItem;
    platform::Function _refreshCallBack;
    int32_t _currStage = 0;
    bool _battleOut = false;
};

}  // namespace game::gameScene::activity::dash
