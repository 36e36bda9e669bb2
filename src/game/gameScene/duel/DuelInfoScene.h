#pragma once

#include <cstdint>
#include <optional>

#include "game/gameScene/Scene.h"
#include "game/gameScene/duel/DuelRankPanel.h"
#include "game/gameScene/duel/DuelRewardPanel.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Value.h"

namespace game::gameScene::duel {

// The duel: the ranking tab (the ranking panel) and the rewards tab (the score rewards panel),
// from one "/duel/getList" sent at every visit. Every reply opens the ranking tab; each panel
// takes a reply's data the first time its tab shows after it. Leaving the scene disposes both
// panels; a reply arriving after that changes nothing.
class DuelInfoScene : public Scene {
public:
    DuelInfoScene();
    ~DuelInfoScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.duel::DuelInfoScene")

    // Registers the scene for the controller's "duelInfo" slot.
    static void registerScene();

    void initialize() override;
    void onLaberClick(engine::events::Event* e);
    void setLaber();
    // The rewards panel's callback: the new score reaches the player's own row.
    void rewardBack(int32_t score);
    void duelURL();
    void onDuelData(const platform::Json& result);
    void switchOut() override;
    void switchIn() override;
    void disposeScene() override;

    int32_t index() const { return _index; }
    tools::ButtonGroup* laber() const { return _laber.get(); }
    DuelRankPanel* duelRank() const { return _duelRank.get(); }
    DuelRewardPanel* duelReward() const { return _duelReward.get(); }
    bool hasResult() const { return _result.has_value(); }

private:
    ui::windows::WindowsBgB* _winBg = nullptr;
    platform::Ref<tools::ButtonGroup> _laber;
    int32_t _index = 0;
    bool _hasRank = false;
    bool _hasAward = false;
    platform::Ref<DuelRankPanel> _duelRank;
    platform::Ref<DuelRewardPanel> _duelReward;
    // The last list reply; none before the first.
    std::optional<platform::Json> _result;
    // Between an initialisation and the switch-out.
    bool _shown = false;
};

}  // namespace game::gameScene::duel
