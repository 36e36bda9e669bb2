#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gameScene/Scene.h"
#include "game/gameScene/store/StorePropsPanel.h"
#include "game/net/OneRequest.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/login/ChooseNamePan.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Value.h"

namespace game::gameScene::bag {

// The bag: the player's items in four tabs (all, boxes and keys, gems, others) on the shared
// item list, shown through a shop panel in bag mode. A row's press renames the player (the
// renaming item), leads to the card office or the forge (items used there), or uses the item:
// "/item/useItem", after which the used count is taken off (a box takes its keys along, and the
// reverse), the rewards are booked and shown in the award popup, and the list is brought up to
// date. Nothing is taken off before the server has accepted.
class PackageScene : public Scene {
public:
    // What a use reply gives: the reward entries to book and show, and the gold of the opening.
    struct UseResult {
        std::vector<platform::Json> awards;
        int32_t mustcoin = 0;
    };

    PackageScene();
    ~PackageScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.bag::PackageScene")

    // Registers the bag as the "package" slot's factory.
    static void registerScene();

    void initialize() override;
    void onLaberClick(engine::events::Event* e);
    void setItemData();
    void changeNameFun();
    void changeNameResult(const platform::Json& data);
    void userCallBack(int32_t id, int32_t type, int32_t num);
    void onUseResult(const platform::Json& data);
    void updatePackage();
    void switchOut() override;
    void switchIn() override;

    // The entries of "use_result"'s "award_info" that can be shown and booked (known kinds; an
    // item of the items table), and its "mustcoin" (0 when absent or not a number).
    static UseResult readUseResult(const platform::Json& data);
    // The items a tab lists, from the held items by kind, in the order of the whole list: all;
    // keys, then boxes; gems (the strengthening and breakthrough stones); every other kind. A
    // used-up item is not listed.
    static std::vector<platform::Ref<model::ItemVo>> tabItems(int32_t tab);
    // The kind of the gems' tab.
    static constexpr int32_t GEM = 5;

    store::StorePropsPanel* propPanel() const { return _propPanel.get(); }
    tools::ButtonGroup* laber() const { return _laber.get(); }
    int32_t labIdx() const { return _labIdx; }
    ui::login::ChooseNamePan* namePan() const { return _namePan.get(); }

private:
    ui::windows::WindowsBgB* _winBg = nullptr;
    platform::Ref<tools::ButtonGroup> _laber;
    platform::Ref<store::StorePropsPanel> _propPanel;
    int32_t _labIdx = 0;
    int32_t _selectId = 0;
    int32_t _selectType = 0;
    int32_t _num = 0;
    // The nickname panel of the rename dialogue shown last, and the name the request carries.
    platform::Ref<ui::login::ChooseNamePan> _namePan;
    std::string _sentName;
    // The use of an item out.
    net::OneRequest _use;
};

}  // namespace game::gameScene::bag
