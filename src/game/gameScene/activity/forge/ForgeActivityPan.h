#pragma once

#include <cstdint>

#include "game/gameScene/activity/Activity.h"
#include "platform/Value.h"

namespace engine::events {
class Event;
}
namespace game::items {
class EquipmentItemIcon;
class PropsIcon;
class PropsItem;
class TextBgItem;
}  // namespace game::items
namespace game::ui::button {
class GreenBigButton;
}

namespace game::gameScene::activity::forge {

// The equipment forge (activity type 5): a forge map chosen in the map chooser goes into the
// slot, the plates show the two materials owned over what the map's recipe needs, and the forge
// button asks the server to turn map and materials into the equipment, which the panel shows.
class ForgeActivityPan : public Activity {
public:
    static constexpr int32_t MATERIAL1 = 1027;
    static constexpr int32_t MATERIAL2 = 1028;
    // Every forge map shows the picture of this item.
    static constexpr int32_t MAP_PICTURE = 1032;

    // The choice the chooser hands over: the map's item id and the equipment it forges (-1 when
    // cleared or after a forge, 0 before any choice), and whether it changed.
    static inline int32_t itemId = 0;
    static inline int32_t equipId = 0;
    static inline bool hasRefresh = false;

    ForgeActivityPan();
    ~ForgeActivityPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.forge::ForgeActivityPan")

    // Makes the hub build this page for type 5 (the wiring calls it).
    static void install();
    static void uninstall();

    void sendURL() override;
    void hubSwitchIn(bool current) override;
    void updataInfo();
    void refreshNum();
    void onTouch();
    void onClick();
    void onResult(const platform::Value& data);

    // The counts of the two materials a recipe of equipmentMerge needs for an equipment (0 for
    // a missing row, recipe or material).
    static std::pair<int32_t, int32_t> recipeOf(int32_t equipmentId);

    int32_t total1() const { return _total1; }
    int32_t total2() const { return _total2; }
    int32_t cutNum1() const { return _cutNum1; }
    int32_t cutNum2() const { return _cutNum2; }
    int32_t shownEquipId() const { return _equipId; }
    items::PropsItem* drawItem() const { return _drawItem.get(); }
    items::TextBgItem* numTf1() const { return _numTf1.get(); }
    items::TextBgItem* numTf2() const { return _numTf2.get(); }
    items::EquipmentItemIcon* equip() const { return _equip.get(); }
    ui::button::GreenBigButton* forgeBtn() const { return _forgeBtn.get(); }

private:
    // The slot's taps: the page listens itself, keeping no touch (the hub's pages live as long
    // as the program, and a kept touch would keep the whole display tree).
    void onSlotTouch(engine::events::Event* event);

    int32_t _total1 = 0;
    int32_t _total2 = 0;
    int32_t _cutNum1 = 0;
    int32_t _cutNum2 = 0;
    int32_t _equipId = 0;
    bool _forging = false;
    platform::Ref<items::PropsItem> _drawItem;
    platform::Ref<items::PropsIcon> _itemIcon1;
    platform::Ref<items::PropsIcon> _itemIcon2;
    platform::Ref<items::TextBgItem> _numTf1;
    platform::Ref<items::TextBgItem> _numTf2;
    platform::Ref<items::EquipmentItemIcon> _equip;
    platform::Ref<ui::button::GreenBigButton> _forgeBtn;
    platform::Ref<platform::Object> _equipVO;
    bool _pressed = false;
    double _pressX = 0;
    double _pressY = 0;
};

}  // namespace game::gameScene::activity::forge
