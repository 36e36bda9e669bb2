#pragma once

#include <string>

#include "platform/Function.h"
#include "platform/dialogs/NativeDialog.h"

namespace platform::dialogs {

// A native message box: a title, a message, a close button and further buttons. The close
// handler, when given, is called on a later turn with the pressed button's number as text
// ("0": the close button).
class NativeAlert : public NativeDialog {
public:
    PLATFORM_CLASS_NAME("platform.dialogs::NativeAlert")

    // otherLabels is a comma-separated list of further captions ("" for none). The alert stays
    // alive while it is shown; it is returned for tests.
    static Ref<NativeAlert> show(const std::string& message, const std::string& title,
                                 const std::string& closeLabel, const std::string& otherLabels,
                                 Function closeHandler = nullptr, bool cancelable = true,
                                 int theme = -1);

    bool cancelable() const { return mCancelable; }
    int theme() const { return mTheme; }
    // How many alerts were shown since the last reset (for tests).
    static int shownCountForTesting();
    static void resetForTesting();

protected:
    void closed(int index) override;

private:
    Function mCloseHandler;
    bool mCancelable = true;
    int mTheme = -1;
    Ref<NativeAlert> mSelf;
};

}  // namespace platform::dialogs
