#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/Equipment.h"
#include "game/items/PropertyIcon.h"
#include "game/items/SkillIcon.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/ReelWindow.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::ui::windows::equipmentInfo {

// The detail window of one piece of equipment (or, through the skill window, one skill): its
// name, icon with level plate and rarity banner and attribute line on the left, price and
// description on the right, and up to two buttons whose captions and callbacks the opener
// chooses. The window does nothing by itself: the callbacks close it when they want to.
// A lone left or right button stands in its place of the pair.
//
// Closing calls `onWindowClose` with true, disposes the window and forgets it, so the next
// `gi()` builds a new one (a close callback that opens the window again gets a new one too).
// The skill window is a window of its own: closing one never touches the other.
class EquipmentInfoWindow : public ReelWindow {
public:
    EquipmentInfoWindow();
    ~EquipmentInfoWindow() override;
    PLATFORM_CLASS_NAME("game.ui.windows.equipmentInfo::EquipmentInfoWindow")

    static EquipmentInfoWindow* gi();
    static EquipmentInfoWindow* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    // Makes the equipment and skill last shown the selection the slot saves read
    // (`managers::StandIns::equipSelectPropsId`, `skillSelectPropsId`).
    static void install();

    virtual void makeAWindow(const platform::Value& data, int32_t type = 1,
                             const std::string& leftBtnName = "",
                             platform::Function leftBtnFunc = nullptr,
                             const std::string& rightBtnName = "",
                             platform::Function rightBtnFunc = nullptr);
    void destory(bool dispose = false) override;

    // Called with true when the window closes.
    platform::Function onWindowClose;

    // The card's equipment slot being exchanged (1 weapon, 2 armor, 3 adorn).
    static inline int32_t EQUIP_TYPE = 0;
    // The record last shown.
    static inline platform::Value SELECT_PROPSVO;

    const platform::Value& vo() const { return _vo; }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* levelTf() const { return _levelTf.get(); }
    engine::display::Image* levelBg() const { return _levelBg.get(); }
    engine::display::Image* rarityIcon() const { return _rarityIcon.get(); }
    engine::display::Image* contBg() const { return _contBg.get(); }
    items::PropertyIcon* iconItem() const { return _iconItem.get(); }
    engine::text::TextField* proTf() const { return _proTf.get(); }
    engine::text::TextField* priceTf() const { return _priceTf.get(); }
    engine::text::TextField* discription() const { return _discription.get(); }
    engine::text::TextField* msgInfo() const { return _msgInfo.get(); }
    items::Equipment* equipIcon() const { return _equipIcon.get(); }
    items::SkillIcon* skillIcon() const { return _skillIcon.get(); }
    button::GreenBigButton* leftBtn() const { return _leftBtn.get(); }
    button::GreenBigButton* rightBtn() const { return _rightBtn.get(); }

protected:
    void constructed() override;
    void onClose(bool dispose = false) override;
    void setVo(const platform::Value& data);
    void setLeftInfo();
    virtual void setProperty();
    void setRightInfo();
    void setButtons();
    // Forgets the class's window when it is this one.
    virtual void forget();

    // A member of the record, read by name (undefined when it has none).
    platform::Value member(std::string_view key) const;
    // The member as text; empty when the record lacks it.
    std::string memberText(std::string_view key) const;
    static platform::Ref<engine::text::TextField> text(int32_t width, int32_t height,
                                                       const std::string& value, int32_t size,
                                                       uint32_t color, bool bold,
                                                       const char* align = "left");

    platform::Ref<engine::display::Sprite> _iconSpr;
    platform::Ref<button::GreenBigButton> _leftBtn;
    platform::Ref<button::GreenBigButton> _rightBtn;
    std::string _leftBtnName;
    platform::Function _leftBtnFunc;
    std::string _rightBtnName;
    platform::Function _rightBtnFunc;
    platform::Value _vo;
    platform::Ref<items::Equipment> _equipIcon;
    platform::Ref<items::SkillIcon> _skillIcon;
    platform::Ref<engine::display::Image> _contBg;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::display::Image> _levelBg;
    platform::Ref<engine::text::TextField> _levelTf;
    platform::Ref<engine::display::Image> _rarityIcon;
    platform::Ref<items::PropertyIcon> _iconItem;
    platform::Ref<engine::text::TextField> _proTf;
    platform::Ref<engine::text::TextField> _msgInfo;
    platform::Ref<engine::text::TextField> _discription;
    platform::Ref<engine::text::TextField> _prTf;
    platform::Ref<engine::display::Image> _silver;
    platform::Ref<engine::text::TextField> _priceTf;

private:
    // Shows the button when it has a caption and a callback, made on first need; it calls the
    // callback of the opening it shows.
    void button(platform::Ref<button::GreenBigButton>& slot, const std::string& name,
                const platform::Function& func, void (EquipmentInfoWindow::*press)());
    void onLeftBtn();
    void onRightBtn();

    static inline platform::Ref<EquipmentInfoWindow> instance;
};

}  // namespace game::ui::windows::equipmentInfo
