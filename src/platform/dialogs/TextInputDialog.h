#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/NativeDialog.h"
#include "platform/dialogs/NativeTextField.h"

namespace platform::dialogs {

// A native dialog with a title, text fields and one button per caption. When a button closes
// it, the fields' descriptions hold the typed texts and, on a later turn, the dialog dispatches
// "nativeDialog_closed" (a NativeDialogEvent) whose index is the button's number as text.
class TextInputDialog : public NativeDialog {
public:
    // -1 is the default theme; the desktop has one look for every theme.
    explicit TextInputDialog(int theme = -1) : mTheme(theme) {}
    PLATFORM_CLASS_NAME("platform.dialogs::TextInputDialog")

    int theme() const { return mTheme; }
    const std::string& title() const { return mTitle; }
    void setTitle(const std::string& value) { mTitle = value; }
    // Nothing is shown without a stage or without a caption.
    void show(const std::vector<Ref<NativeTextField>>& fields,
              const std::vector<std::string>& buttons);
    // The description of that name among those last shown, or null.
    NativeTextField* getTextInputByName(const std::string& name) const;

protected:
    void closed(int index) override;

private:
    int mTheme;
    std::string mTitle;
    std::vector<Ref<NativeTextField>> mFields;
};

}  // namespace platform::dialogs
