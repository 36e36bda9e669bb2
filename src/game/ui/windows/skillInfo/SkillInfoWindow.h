#pragma once

#include <cstdint>
#include <string>

#include "game/RunState.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"

namespace game::ui::windows::skillInfo {

// The detail window of one skill: the equipment window with the icon group on a square
// background and the skill's kind and effect (with its attribute icon) as the attribute line;
// a self-gain skill's effect reads "+value%". A window of its own, beside an equipment window.
class SkillInfoWindow : public equipmentInfo::EquipmentInfoWindow {
public:
    SkillInfoWindow() = default;
    PLATFORM_CLASS_NAME("game.ui.windows.skillInfo::SkillInfoWindow")

    static SkillInfoWindow* gi();
    static SkillInfoWindow* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void makeAWindow(const platform::Value& data, int32_t type = 1,
                     const std::string& leftBtnName = "", platform::Function leftBtnFunc = nullptr,
                     const std::string& rightBtnName = "",
                     platform::Function rightBtnFunc = nullptr) override;

    // The card's skill slot being changed (1 or 2).
    static inline int32_t SKILL_TYPE = 0;
    // The skill last shown.
    static inline platform::Value SELECT_PROPSVO;

    engine::display::Image* skillBg() const { return _skillBg.get(); }
    engine::text::TextField* attInfo() const { return _attInfo.get(); }
    engine::text::TextField* attTf() const { return _attTf.get(); }
    engine::display::Image* attImg() const { return _attImg.get(); }

protected:
    void constructed() override;
    void setProperty() override;
    void forget() override;

private:
    // Lays the kind, its icon and its value out as one line across the left panel.
    void placeKindLine();
    platform::Ref<engine::display::Image> _skillBg;
    platform::Ref<engine::text::TextField> _attInfo;
    platform::Ref<engine::text::TextField> _attTf;
    platform::Ref<engine::display::Image> _attImg;

    static inline platform::Ref<SkillInfoWindow> instance;
};

}  // namespace game::ui::windows::skillInfo
