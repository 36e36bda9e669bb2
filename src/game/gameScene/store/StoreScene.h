#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/TextField.h"
#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/Scene.h"
#include "game/gameScene/store/IStorePropsPanel.h"
#include "game/gameScene/store/recruit/RecruitCard.h"
#include "game/net/OneRequest.h"
#include "game/tools/ButtonGroup.h"
#include "game/tools/ServerDay.h"
#include "game/tools/ServerDayWatch.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Value.h"

namespace game::gameScene::store {

// The store: the recruit tab (the recruitment tiers) and the props and gifts tabs (the shop
// panel). The recruitment state is asked for at the first entry, on a later entry once the
// server's day turned since it came, while the store shows when the day turns, and after a
// refused draw; the shop's lists once, at the first visit of the props or gifts tab. Later
// entries resume the tiers' countdowns; the selected tab stays selected.
class StoreScene : public Scene, public ISceneHandOver {
public:
    StoreScene();
    ~StoreScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.store::StoreScene")

    // Registers the store as the "store" slot's factory.
    static void registerScene();

    void initialize() override;
    // Built and drawn first in one frame, it outlasted the frame.
    bool warmsUpBeforeShowing() const override { return true; }
    void initStoreUI();
    void recruitURL();
    void onRcruitData(const platform::Json& data);
    // Forgets the day of the tiers shown and asks for them again.
    void askRecruitAgain();
    void propsURL();
    void onPropsData(const platform::Json& data);
    void onPropsFailed();
    void onLaberClick(engine::events::Event* e);
    void updataStoreProps();
    // The values of a reply object, ascending by their "id".
    static std::vector<platform::Value> getStoreData(const platform::Json& obj);
    void switchOut() override;
    void switchIn() override;
    void noviceRecruit(int32_t step, platform::Function callback);
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    recruit::RecruitCard* recruitCard() const { return _recruit.get(); }
    IStorePropsPanel* props() const { return _propsPanel; }
    tools::ButtonGroup* recLab() const { return _recLab.get(); }
    engine::text::TextField* infoTf() const { return _infoTf.get(); }
    int32_t labIdx() const { return _labIdx; }

private:
    ui::windows::WindowsBgB* _winBg = nullptr;
    platform::Ref<tools::ButtonGroup> _recLab;
    platform::Ref<recruit::RecruitCard> _recruit;
    platform::Ref<platform::Object> _props;
    IStorePropsPanel* _propsPanel = nullptr;
    platform::Ref<engine::text::TextField> _infoTf;
    bool _hasProps = true;
    int32_t _labIdx = 0;
    bool _goon = false;
    // The recruitment state's request out (one at a time).
    net::OneRequest _recruitRequest;
    tools::ServerDay _recruitDay;
    platform::Ref<tools::ServerDayWatch> _recruitWatch;
};

}  // namespace game::gameScene::store
