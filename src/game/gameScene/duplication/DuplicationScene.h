#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/duplication/DupMainUI.h"
#include "game/tools/ServerDay.h"
#include "game/tools/ServerDayWatch.h"
#include "platform/Value.h"

namespace game::gameScene::duplication {

// The story stages: the rules and every request of the mode. The stage data is asked for on
// the first visit and counts as loaded only once its reply came (a visit after a failed load
// asks again); later visits show the kept data and are ready at once. The missions' daily
// counts are the server's day's: the data is asked again on a visit once the server's day
// turned since it came, while the scene shows when the day turns, and after a refused battle or
// reset; its reply redraws the area shown, which keeps its place. A mission's battle is
// fought by the server and handed to the replay; a win updates the lists before the replay
// begins. A mission at its daily limit offers the paid reset (VIP 3 and up); passed missions
// offer batch battles with their cool-down and its paid clear; a completed area offers its
// meal. The scene lives for the whole run: leaving it disposes nothing.
class DuplicationScene : public DupMainUI, public ISceneHandOver {
public:
    DuplicationScene();
    PLATFORM_CLASS_NAME("game.gameScene.duplication::DuplicationScene")

    // Registers the scene as the "duplication" slot's factory.
    static void registerScene();

    void initialize() override;

    // Built and drawn first in one frame, it outlasted the frame.
    bool warmsUpBeforeShowing() const override { return true; }
    void addScene();
    void sendURL() override;
    void onDupData(const platform::Json& data);
    void onEatClick() override;
    void onEatData(const platform::Json& data);
    void onNextDup() override;
    void selectArea(int32_t areaId, int32_t idx) override;
    void setRollData();
    void battleURL(model::DuplicateVO* vo, int32_t index, int32_t state) override;
    void onBattleData(const platform::Json& data);
    void onFailed();
    // Forgets the day of the data and asks for it again.
    void askAgain();
    void onBattleInitOver();
    void sureResetBattle();
    void onResetResult(const platform::Json& data);
    void clickContinue(model::DuplicateVO* vo, int32_t index, bool ready, int32_t times) override;
    void onContinueData(const platform::Json& data);
    void onContinueFailed();
    void onContinueClose();
    void clearCDBack();
    void onClearResult(const platform::Json& data);
    engine::display::Sprite* getBattleCost();
    void dispose() override;
    void switchOut() override;
    void switchIn() override;
    void disposeScene() override;
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    // The row of mission i of the shown area, accounting for an open mission info row.
    DuplicateItem* missionRow(int32_t i) const;
    bool dataLoaded() const { return _dataLoaded; }
    engine::text::TextField* msgTf() const { return _msgTf.get(); }

private:
    std::string _areaName;
    int32_t _cardExp = 0;
    int32_t _coin = 0;
    int32_t _selectId = 0;
    int32_t _selectIdx = 0;
    int32_t _currStatus = 0;
    int32_t _dupType = 0;
    DuplicateItem* _battleItem = nullptr;
    bool _isWin = false;
    int32_t _conTime = 0;
    platform::Ref<engine::display::Sprite> _msgSpr;
    platform::Ref<engine::text::TextField> _msgTf;
    bool _dataLoaded = false;
    bool _dataOut = false;
    tools::ServerDay _dataDay;
    platform::Ref<tools::ServerDayWatch> _watch;
};

}  // namespace game::gameScene::duplication
