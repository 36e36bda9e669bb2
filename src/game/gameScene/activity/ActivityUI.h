#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/gameScene/Scene.h"
#include "game/gameScene/activity/Activity.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/HorizontalLayout.h"

namespace engine::events {
class Event;
}

namespace game::gameScene::activity {

// The activity hub's pages: a horizontally paged list, one page a panel, the default activities
// in their fixed order and then one page a skill chapter. Panels are made by type code.
class ActivityUI : public Scene {
public:
    static constexpr int32_t PAGEH = 680;

    // Makes the panel of a type code; statusFun and mergeFun are the hub's callbacks.
    using PanelMaker = std::function<platform::Ref<Activity>(const platform::Function& statusFun,
                                                             const platform::Function& mergeFun)>;
    // A panel that replaces the plain page of its type code (an empty maker takes it back).
    static void registerPanel(int32_t type, PanelMaker maker);

    ActivityUI();
    ~ActivityUI() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity::ActivityUI")

    void addActivityItem();
    void addChapterItem(bool isFirst);
    void removeChapItem(int32_t index);
    void addAllItem(bool isFirst = false);
    void setRoll();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    itemRendererFactory();
    virtual void scrollComplete(engine::events::Event* evt);
    virtual void statusCallBack(int32_t status);
    virtual void mergeCallBack(int32_t chapIndex);
    // The panel of a type code (the icon record names a page not built yet), or null for a
    // code without a page.
    platform::Ref<Activity> getActivityPan(int32_t type,
                                           const platform::Json& iconRecord = platform::Json());

    size_t pageCount() const { return _scenes ? _scenes->size() : 0; }
    // The panel of page p, or null.
    Activity* panelAt(size_t p) const;
    toolkit::controls::List* cardList() const { return _cardList.get(); }

protected:
    std::vector<platform::Value> _defaults, _chapters;
    // The list's data; empty until the first build.
    std::optional<std::vector<platform::Value>> _scenes;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> iconListConllection;

private:
    void showScenes();
    platform::Ref<toolkit::layout::HorizontalLayout> _layout;
};

}  // namespace game::gameScene::activity
