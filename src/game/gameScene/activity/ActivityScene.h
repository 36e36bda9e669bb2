#pragma once

#include <cstdint>

#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/activity/ActIconList.h"
#include "game/gameScene/activity/ActivityUI.h"

namespace game::gameScene::activity {

// The activity hub as a scene: the icon strip over the pages, kept in step with them. Made once
// and kept; re-entering it shows the page left unless a page is chosen (`iconIndex`, the
// one-based page position: 1 meal energy ... 7 money roller, 8 and on the chapters).
class ActivityScene : public ActivityUI, public ISceneHandOver {
public:
    ActivityScene();
    ~ActivityScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity::ActivityScene")

    // Registers the hub as the factory of the slot "activity".
    static void registerScene();

    // The icon strip of the hub (a page may hide it).
    static inline ActIconList* activityHead = nullptr;

    void initialize() override;
    void switchIn() override;
    void switchOut() override;
    void disposeScene() override {}
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    // A position past the last page shows the last page; 0 or less keeps the page.
    void setIconIndex(int32_t value);
    void setActivityUI();
    void defaultSelect();
    void clickIconFun(int32_t index);
    void scrollComplete(engine::events::Event* evt) override;
    void scrollList();
    void statusCallBack(int32_t status) override;
    void mergeCallBack(int32_t chapIndex) override;

    int32_t currentIndex() const { return _index; }
    Activity* currentPan() const { return _currentPan.lock().get(); }
    ActIconList* iconList() const { return _iconList.get(); }

private:
    void clampIndex();
    // Builds or refreshes the hub once its atlases hold their pictures, and signals ready.
    void atlasesIn();
    // Tells every page whether it shows: the current one while the hub is on screen.
    void markShown();

    bool _isFirst = true;
    // Between switchIn and switchOut.
    bool _onScreen = false;
    int32_t _index = 0;
    platform::WeakRef<Activity> _currentPan;
    platform::Ref<ActIconList> _iconList;
};

}  // namespace game::gameScene::activity
