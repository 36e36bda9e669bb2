/*
 * Turns a comma-separated caption list into a dialog's button row and hands the pressed button's
 * number to a callback.
 */
#include "platform/dialogs/NativeAlert.h"

#include <sstream>
#include <vector>

namespace platform::dialogs {

namespace {

int& shownCount() {
    static int count = 0;
    return count;
}

}  // namespace

Ref<NativeAlert> NativeAlert::show(const std::string& message, const std::string& title,
                                   const std::string& closeLabel, const std::string& otherLabels,
                                   Function closeHandler, bool cancelable, int theme) {
    auto alert = make<NativeAlert>();
    alert->mCloseHandler = std::move(closeHandler);
    alert->mCancelable = cancelable;
    alert->mTheme = theme;
    std::vector<std::string> buttons{closeLabel};
    std::istringstream others(otherLabels);
    // Empty captions are skipped, so the numbers stay contiguous: "A,,B" gives the close button 0,
    // A 1 and B 2.
    for (std::string caption; std::getline(others, caption, ',');) {
        if (!caption.empty()) buttons.push_back(caption);
    }
    ++shownCount();
    // An open alert keeps itself alive until a button closes it.
    if (alert->open(title, message, {}, buttons)) alert->mSelf = alert;
    return alert;
}

int NativeAlert::shownCountForTesting() {
    return shownCount();
}

void NativeAlert::resetForTesting() {
    shownCount() = 0;
}

void NativeAlert::closed(int index) {
    // Moving mSelf out ends the alert's hold on itself, while the local reference keeps the object
    // alive until the handler has returned.
    Ref<NativeAlert> self = std::move(mSelf);
    if (mCloseHandler) mCloseHandler(std::to_string(index));
}

}  // namespace platform::dialogs
