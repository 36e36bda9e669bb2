#pragma once

#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "platform/Value.h"

namespace game::tools {

// A column of radio rows, each a ring with a mark and a label beside it. A tap on a ring
// chooses its row and dispatches "CLICK_RADIO" (not bubbling) with the row's index, also when
// the row was chosen already. Every mark shows until the first choice.
class RadioButton : public engine::display::Sprite {
public:
    static constexpr const char* CLICK_RADIO = "CLICK_RADIO";

    explicit RadioButton(const std::vector<platform::Value>& names = {});
    ~RadioButton() override;
    PLATFORM_CLASS_NAME("game.tools::RadioButton")

    // Makes the rows; only the first call (the constructor's) does anything.
    void initData(const std::vector<platform::Value>& arr);
    // Has no effect.
    void refreshData(const std::vector<platform::Value>& arr);
    // Chooses the row without an event.
    void defaultSelectBtn(int32_t idx = 0);

    // The radios in row order.
    const std::vector<platform::Ref<engine::display::Sprite>>& btns() const { return mBtns; }

private:
    void init(const std::vector<platform::Value>& nameAry);
    void clickCallBack(int32_t index);
    void selectBtn(int32_t idx);
    static platform::Ref<engine::text::TextField> getTextF(const std::string& str, int32_t btnH);

    std::vector<platform::Ref<engine::display::Sprite>> mBtns;
    bool mIsInit = false;
};

}  // namespace game::tools
