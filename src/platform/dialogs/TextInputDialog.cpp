/*
 * Shows a titled row of text fields through the shared dialog panel and reports the closing button
 * as an event.
 */
#include "platform/dialogs/TextInputDialog.h"

#include "platform/dialogs/NativeDialogEvent.h"

namespace platform::dialogs {

void TextInputDialog::show(const std::vector<Ref<NativeTextField>>& fields,
                           const std::vector<std::string>& buttons) {
    mFields = fields;
    open(mTitle, "", fields, buttons);
}

// Searches the fields last passed to show(), also after closing. Null entries are skipped, and the
// first of several equal names wins.
NativeTextField* TextInputDialog::getTextInputByName(const std::string& name) const {
    for (const auto& field : mFields) {
        if (field && field->name == name) return field.get();
    }
    return nullptr;
}

void TextInputDialog::closed(int index) {
    dispatchEvent(make<NativeDialogEvent>(NativeDialogEvent::CLOSED, std::to_string(index)).get());
}

}  // namespace platform::dialogs
