#pragma once

#include <string>
#include <vector>

#include "platform/Function.h"
#include "platform/dialogs/NativeTextField.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextField.h"

namespace platform::dialogs {

// What the native dialogs share: a modal panel on the native stage's overlay with a title, an
// optional message, editable fields and a row of buttons, one per caption. While it is shown it
// takes every mouse and touch event of the stage (the game beneath hears none); a click on a
// button closes it, and the subclass hears of the pressed button on a later turn of the loop.
class NativeDialog : public events::EventDispatcher {
public:
    ~NativeDialog() override;
    PLATFORM_CLASS_NAME("platform.dialogs::NativeDialog")

    // The native stage the dialogs appear on (the program sets it once).
    static void setStage(display::Stage* stage);
    static display::Stage* stage();

    bool isShowing() const { return mLayer != nullptr; }
    // The title and captions of the dialog as shown (empty when it is not shown).
    const std::string& shownTitle() const { return mShownTitle; }
    const std::string& shownMessage() const { return mShownMessage; }
    const std::vector<std::string>& shownButtons() const { return mShownButtons; }
    // The stage rectangle of a shown button (for scripted clicks); empty when there is none.
    geom::Rectangle buttonBounds(int index) const;

    // Test hooks: replace the text of a shown field as typing would, and press a button.
    void typeForTesting(const std::string& fieldName, const std::string& text);
    void pressForTesting(int index);

    // The dialog shown last and still open, or null.
    static NativeDialog* topForTesting();

protected:
    NativeDialog() = default;

    // Shows the panel; refused (false) when there is no stage or no caption.
    bool open(const std::string& title, const std::string& message,
              const std::vector<Ref<NativeTextField>>& fields,
              const std::vector<std::string>& buttons);
    // Called on the turn after a button closed the dialog.
    virtual void closed(int index) = 0;

private:
    void onPointer(events::Event* event);
    void press(int index);
    void close();
    void layout(display::Stage* stage, const std::string& title, const std::string& message);

    Ref<display::Sprite> mLayer;
    std::vector<Ref<NativeTextField>> mFields;
    std::vector<Ref<text::TextField>> mInputs;
    std::vector<geom::Rectangle> mButtonRects;
    std::vector<geom::Rectangle> mInputRects;
    std::vector<std::string> mShownButtons;
    std::string mShownTitle;
    std::string mShownMessage;
    int mPressed = -1;
    Function mPointerListener;
};

}  // namespace platform::dialogs
