#pragma once

#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/RunState.h"
#include "platform/Function.h"
#include "platform/dialogs/NativeTextField.h"
#include "platform/dialogs/TextInputDialog.h"
#include "platform/events/Event.h"

namespace game::tools {

// The gateway to the native text-input dialog: one field and the "sure" and "cancel" buttons.
// A text longer than the open's maximum (in UTF-16 units) is refused with a native alert;
// otherwise the first button hands the text to the callback. Each open handles one close.
class MessageAlert : public engine::display::Sprite {
public:
    static constexpr const char* FIELD_NAME = "velkmessage";
    static constexpr const char* TOO_LONG = "输入的文字超出了最大限制范围";
    static constexpr const char* TOO_LONG_TITLE = "温馨提示";

    static MessageAlert* gi();
    MessageAlert();
    PLATFORM_CLASS_NAME("game.tools::MessageAlert")

    // The callback receives the text; a new open before the close replaces all three values.
    void openTextInputDialog(const std::string& title, platform::Function sureCallBack,
                             int32_t maxFont);

    platform::dialogs::TextInputDialog* textInputDialog() const { return mTextInputDialog.get(); }
    const std::vector<std::string>& buttons() const { return mButtons; }

    // Put back by `resetGame()`: drops the single instance (with its dialog).
    static const RunState::Entry runState;

private:
    void onCloseTextInputDialogHandler(platform::events::Event* event);

    platform::Ref<platform::dialogs::TextInputDialog> mTextInputDialog;
    std::vector<platform::Ref<platform::dialogs::NativeTextField>> mNtextV;
    std::vector<std::string> mButtons;
    std::string mTitle;
    platform::Function mSureCallBack;
    int32_t mMaxFont = 0;
};

}  // namespace game::tools
