#pragma once

#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"
#include "game/tools/BaseButton.h"
#include "platform/Value.h"

namespace game::tools {

// A horizontal row of tabs of which one is chosen. A tap on another tab than the last chosen
// one selects it and dispatches "CLICK_BTN_GROUP" (not bubbling) with its index as data. A
// caption stands on one line above the chosen tab's underline, shrunk when it is too long.
class ButtonGroup : public engine::display::Sprite {
public:
    static constexpr const char* CLICK_BTN_GROUP = "CLICK_BTN_GROUP";

    // Both textures or the atlas's tab faces; the tabs are made at once when names are given.
    explicit ButtonGroup(engine::textures::Texture* upTextr = nullptr,
                         engine::textures::Texture* downTextr = nullptr,
                         const std::vector<platform::Value>& names = {});
    PLATFORM_CLASS_NAME("game.tools::ButtonGroup")

    // Makes the tabs of a row built without names (only once; an empty list waits).
    void initData(const std::vector<platform::Value>& arr);
    // New labels for the first arr.size() tabs (none for a null entry).
    void refreshData(const std::vector<platform::Value>& arr);
    // Tabs 0 to idx enabled, the others disabled.
    void setEnabled(int32_t idx);
    int32_t hSpace() const { return mHSpace; }
    void setHSpace(int32_t value);
    // A new tab of the row's textures whose data is idx; not added to the row.
    platform::Ref<BaseButton> getBtn(int32_t idx, const std::string& btnName);
    // Whatever the arguments: tabs of 120 x 55, placed with the gap.
    void setScale(double sx = 1, double sy = 1);
    void setSize(double swid = 0, double shig = 0);
    void defaultSelectBtn(int32_t idx = 0);
    using Sprite::setVisible;
    // b true shows every tab; false shows only tab idx.
    void setVisible(int32_t idx, bool b = false);

    const std::vector<platform::Ref<BaseButton>>& btns() const { return mBtns; }
    int32_t index() const { return mIndex; }

    platform::Ref<engine::textures::Texture> grayedBtn;

private:
    void init(const std::vector<platform::Value>& nameAry);
    void onClick(platform::Value data);
    void selectBtn(int32_t idx);

    platform::Ref<BaseButton> mBtn;
    std::vector<platform::Ref<BaseButton>> mBtns;
    int32_t mIndex = 0;
    platform::Ref<engine::textures::Texture> mUpTextr;
    platform::Ref<engine::textures::Texture> mDownTextr;
    bool mIsInit = false;
    int32_t mHSpace = 5;
    int32_t mBtnWid = 166;
};

}  // namespace game::tools
