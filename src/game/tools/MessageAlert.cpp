/*
 * Asks the player for a text through a native dialog and passes it to the callback given at the
 * opening. The shared instance is made on first use and discarded by the run-state entry, so the
 * next use starts afresh. Each opening stores its callback and limit, attaches the close listener
 * and shows the dialog; the close handler reads the field, decides by length and button, then
 * detaches the listener.
 */
#include "game/tools/MessageAlert.h"

#include "game/tools/Lang.h"
#include "platform/Text16.h"
#include "platform/dialogs/NativeAlert.h"
#include "platform/dialogs/NativeDialogEvent.h"

namespace game::tools {

namespace {

platform::Ref<MessageAlert>& messageAlertInstance() {
    static platform::Ref<MessageAlert> single;
    return single;
}

}  // namespace

MessageAlert* MessageAlert::gi() {
    if (!messageAlertInstance()) messageAlertInstance() = platform::make<MessageAlert>();
    return messageAlertInstance().get();
}

const RunState::Entry MessageAlert::runState{
    RunState::Part::Screens, [] {
        // The listener goes before the instance does, because the matching weak Function has to be
        // built from the object that is about to be dropped.
        if (messageAlertInstance() && messageAlertInstance()->mTextInputDialog) {
            messageAlertInstance()->mTextInputDialog->removeEventListener(
                platform::dialogs::NativeDialogEvent::CLOSED,
                platform::Function::weak(messageAlertInstance().get(),
                                         &MessageAlert::onCloseTextInputDialogHandler));
        }
        messageAlertInstance() = nullptr;
    }};

MessageAlert::MessageAlert() {
    auto field = platform::make<platform::dialogs::NativeTextField>(FIELD_NAME);
    field->prompText = "";
    field->softKeyboardType = "url";
    mNtextV.push_back(field);
    // The order matters: the close handler takes index "0" as the confirming button.
    mButtons = {Lang::gi().getBtn("sure"), Lang::gi().getBtn("cancel")};
}

void MessageAlert::openTextInputDialog(const std::string& title, platform::Function sureCallBack,
                                       int32_t maxFont) {
    mTitle = title;
    mSureCallBack = std::move(sureCallBack);
    mMaxFont = maxFont;
    // Made on the first opening and reused by later ones.
    if (!mTextInputDialog)
        mTextInputDialog = platform::make<platform::dialogs::TextInputDialog>(-1);
    mTextInputDialog->addEventListener(
        platform::dialogs::NativeDialogEvent::CLOSED,
        platform::Function::weak(this, &MessageAlert::onCloseTextInputDialogHandler));
    mTextInputDialog->setTitle(title);
    mTextInputDialog->show(mNtextV, mButtons);
}

void MessageAlert::onCloseTextInputDialogHandler(platform::events::Event* event) {
    // The callback may lead to a reset that drops the single instance; this reference keeps the
    // object alive until the listener is removed below.
    platform::Ref<MessageAlert> self(this);
    event->preventDefault();
    const auto* field = mTextInputDialog->getTextInputByName(FIELD_NAME);
    const std::string text = field ? field->text : std::string();
    const auto* closed = dynamic_cast<platform::dialogs::NativeDialogEvent*>(event);
    // The maximum itself is accepted: with a limit of 10, 10 units pass and 11 are refused.
    if (static_cast<int64_t>(platform::length16(text)) > mMaxFont) {
        platform::dialogs::NativeAlert::show(TOO_LONG, TOO_LONG_TITLE, "OK", "", nullptr, true, -1);
    } else if (closed && closed->index == "0" && mSureCallBack) {
        mSureCallBack(text);
    }
    mTextInputDialog->removeEventListener(
        platform::dialogs::NativeDialogEvent::CLOSED,
        platform::Function::weak(this, &MessageAlert::onCloseTextInputDialogHandler));
}

}  // namespace game::tools
