/*
 * Builds a modal panel out of display objects and runs it by testing pointer positions against
 * stored stage rectangles. open() lays out the panel, then registers one listener for the pointer
 * events. onPointer() pairs a press with its release and calls press(), which saves the typed
 * texts, takes the panel down and posts closed() to the main loop. A non-null mLayer is what marks
 * the dialog as showing, and close() resets the state belonging to one showing.
 */
#include "platform/dialogs/NativeDialog.h"

#include <algorithm>

#include "platform/MainLoop.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/text/TextFormat.h"

namespace platform::dialogs {

namespace {

constexpr double PANEL_MAX_WIDTH = 480;
constexpr double MARGIN = 20;
constexpr double TITLE_HEIGHT = 40;
constexpr double FIELD_HEIGHT = 40;
constexpr double BUTTON_HEIGHT = 52;
constexpr double GAP = 12;
// High, so that the dialog's listener runs before stage listeners of lower priority and can stop
// the event before they get it.
constexpr int LISTENER_PRIORITY = 1000;
constexpr uint32_t PANEL_COLOUR = 0xF2F2F2;
constexpr uint32_t BUTTON_COLOUR = 0xDDE6F0;
constexpr uint32_t TEXT_COLOUR = 0x202020;

const char* const POINTER_EVENTS[] = {
    events::MouseEvent::MOUSE_DOWN,  events::MouseEvent::MOUSE_MOVE,
    events::MouseEvent::MOUSE_UP,    events::MouseEvent::MOUSE_WHEEL,
    events::TouchEvent::TOUCH_BEGIN, events::TouchEvent::TOUCH_MOVE,
    events::TouchEvent::TOUCH_END};

WeakRef<display::Stage>& dialogStage() {
    static WeakRef<display::Stage> stage;
    return stage;
}

// Closing a dialog does not clear this reference, so a reader has to check isShowing() as well, as
// topForTesting() does.
WeakRef<NativeDialog>& topDialog() {
    static WeakRef<NativeDialog> top;
    return top;
}

// Wrapping at a fixed width together with auto-sizing lets the height follow the text. layout()
// depends on that height to place whatever comes below the title and message, and to centre button
// captions.
Ref<text::TextField> label(const std::string& value, double size, bool bold, double width) {
    auto field = make<text::TextField>();
    text::TextFormat format(std::string("_sans"), size, TEXT_COLOUR, bold);
    format.align = "center";
    field->setDefaultTextFormat(&format);
    field->setWordWrap(true);
    field->setMultiline(true);
    field->setWidth(width);
    field->setAutoSize(text::TextField::AUTO_SIZE_LEFT);
    field->setText(value);
    return field;
}

// The right and bottom edges are excluded, so a point on a border shared by two rectangles belongs
// to just one of them.
bool inside(const geom::Rectangle& r, double x, double y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

}  // namespace

NativeDialog::~NativeDialog() {
    close();
}

void NativeDialog::setStage(display::Stage* stage) {
    dialogStage() = stage;
}

display::Stage* NativeDialog::stage() {
    return dialogStage().get();
}

NativeDialog* NativeDialog::topForTesting() {
    NativeDialog* top = topDialog().get();
    return top && top->isShowing() ? top : nullptr;
}

bool NativeDialog::open(const std::string& title, const std::string& message,
                        const std::vector<Ref<NativeTextField>>& fields,
                        const std::vector<std::string>& buttons) {
    // Showing again replaces the panel that is up. This comes before the checks below, so a
    // refused call also leaves the dialog closed, and layout() starts with empty input and
    // rectangle lists.
    close();
    display::Stage* stage = NativeDialog::stage();
    if (!stage || buttons.empty()) return false;
    mFields = fields;
    mShownButtons = buttons;
    mShownTitle = title;
    mShownMessage = message;
    layout(stage, title, message);
    mPointerListener = Function::weak(this, &NativeDialog::onPointer);
    for (const char* type : POINTER_EVENTS) {
        stage->addEventListener(type, mPointerListener, false, LISTENER_PRIORITY);
    }
    topDialog() = this;
    if (!mInputs.empty()) stage->setFocus(mInputs.front().get());
    return true;
}

void NativeDialog::layout(display::Stage* stage, const std::string& title,
                          const std::string& message) {
    const double stageW = stage->stageWidth();
    const double stageH = stage->stageHeight();
    // On a stage 800 wide the panel is 480 and its inner width 440; on one 400 wide the panel
    // shrinks to 360 and the inner width to 320.
    const double panelW = std::min(PANEL_MAX_WIDTH, stageW - 2 * MARGIN);
    const double innerW = panelW - 2 * MARGIN;

    mLayer = make<display::Sprite>();
    auto shade = make<display::Sprite>();
    shade->graphics()->beginFill(0x000000, 0.45);
    shade->graphics()->drawRect(0, 0, stageW, stageH);
    shade->graphics()->endFill();
    mLayer->addChild(shade.get());

    auto panel = make<display::Sprite>();
    mLayer->addChild(panel.get());
    double y = MARGIN;
    auto titleField = label(title, 22, true, innerW);
    titleField->setX(MARGIN);
    titleField->setY(y);
    panel->addChild(titleField.get());
    // y is the running top of the next element, relative to the panel. A one-line title of height
    // 40 or less moves it from 20 to 72; a taller one pushes everything below it further down.
    y += std::max(TITLE_HEIGHT, titleField->height()) + GAP;
    if (!message.empty()) {
        auto messageField = label(message, 18, false, innerW);
        messageField->setX(MARGIN);
        messageField->setY(y);
        panel->addChild(messageField.get());
        y += messageField->height() + GAP;
    }
    std::vector<double> inputYs;
    for (const auto& description : mFields) {
        auto input = make<text::TextField>();
        text::TextFormat format(std::string("_sans"), 20, TEXT_COLOUR);
        input->setDefaultTextFormat(&format);
        input->setType(description->editable ? text::TextField::TYPE_INPUT
                                             : text::TextField::TYPE_DYNAMIC);
        input->setBorder(true);
        input->setBackground(true);
        input->setBackgroundColor(0xFFFFFF);
        input->setDisplayAsPassword(description->displayAsPassword);
        input->setWidth(innerW);
        input->setHeight(FIELD_HEIGHT);
        input->setText(description->text);
        // Puts the caret after the preset text, so typing continues it.
        input->setSelection(input->length(), input->length());
        input->setX(MARGIN);
        input->setY(y);
        panel->addChild(input.get());
        mInputs.push_back(input);
        inputYs.push_back(y);
        y += FIELD_HEIGHT + GAP;
    }
    const double count = static_cast<double>(mShownButtons.size());
    // The gaps between buttons are taken off before dividing. With an inner width of 440 and two
    // captions each button is (440 - 12) / 2 = 214 wide, at x 20 and 246. open() has already
    // refused an empty caption list, so count is at least 1.
    const double buttonW = (innerW - GAP * (count - 1)) / count;
    std::vector<double> buttonXs;
    for (size_t i = 0; i < mShownButtons.size(); ++i) {
        const double x = MARGIN + static_cast<double>(i) * (buttonW + GAP);
        auto button = make<display::Sprite>();
        button->graphics()->lineStyle(1, 0x8090A0);
        button->graphics()->beginFill(BUTTON_COLOUR);
        button->graphics()->drawRect(0, 0, buttonW, BUTTON_HEIGHT);
        button->graphics()->endFill();
        auto caption = label(mShownButtons[i], 20, true, buttonW);
        caption->setY((BUTTON_HEIGHT - caption->height()) / 2);
        button->addChild(caption.get());
        button->setX(x);
        button->setY(y);
        panel->addChild(button.get());
        buttonXs.push_back(x);
    }
    // The height is known only after the last row is placed, so the background is drawn here. It
    // still appears behind the fields and buttons, because a sprite's own graphics lie beneath its
    // children.
    const double panelH = y + BUTTON_HEIGHT + MARGIN;
    panel->graphics()->lineStyle(2, 0x5A6A7A);
    panel->graphics()->beginFill(PANEL_COLOUR);
    panel->graphics()->drawRect(0, 0, panelW, panelH);
    panel->graphics()->endFill();
    const double panelX = std::round((stageW - panelW) / 2);
    const double panelY = std::round((stageH - panelH) / 2);
    panel->setX(panelX);
    panel->setY(panelY);
    // Hit testing uses stage coordinates, so the panel's offset is added once it is known: on an
    // 800 wide stage panelX is 160, and a button at panel x 246 is stored at 406. The order
    // matches the captions, which makes a rectangle's index the button number.
    for (double x : buttonXs) {
        mButtonRects.emplace_back(panelX + x, panelY + y, buttonW, BUTTON_HEIGHT);
    }
    // Kept in step with mInputs, so an index found among these rectangles also selects the text
    // field to focus.
    for (double inputY : inputYs) {
        mInputRects.emplace_back(panelX + MARGIN, panelY + inputY, innerW, FIELD_HEIGHT);
    }
    stage->addChild(mLayer.get());
}

geom::Rectangle NativeDialog::buttonBounds(int index) const {
    // The rectangles are cleared on closing, so a closed dialog gives an empty rectangle for any
    // index.
    if (index < 0 || static_cast<size_t>(index) >= mButtonRects.size()) return {};
    return mButtonRects[index];
}

void NativeDialog::onPointer(events::Event* event) {
    // Done before looking at the position, so events outside the panel, moves and the wheel are
    // held back from later listeners too.
    event->stopImmediatePropagation();
    double x = 0;
    double y = 0;
    bool down = false;
    bool up = false;
    if (auto* mouse = dynamic_cast<events::MouseEvent*>(event)) {
        x = mouse->stageX();
        y = mouse->stageY();
        down = event->type() == events::MouseEvent::MOUSE_DOWN;
        up = event->type() == events::MouseEvent::MOUSE_UP;
    } else if (auto* touch = dynamic_cast<events::TouchEvent*>(event)) {
        x = touch->stageX();
        y = touch->stageY();
        down = event->type() == events::TouchEvent::TOUCH_BEGIN;
        up = event->type() == events::TouchEvent::TOUCH_END;
    }
    auto hit = [&](const std::vector<geom::Rectangle>& rects) {
        for (size_t i = 0; i < rects.size(); ++i) {
            if (inside(rects[i], x, y)) return static_cast<int>(i);
        }
        return -1;
    };
    if (down) {
        // Holds -1 when the press misses the buttons, which makes the following release do
        // nothing.
        mPressed = hit(mButtonRects);
        const int input = hit(mInputRects);
        if (input >= 0 && stage()) stage()->setFocus(mInputs[input].get());
    } else if (up) {
        // A click counts only when press and release hit the same button: down on button 1 and up
        // on button 0 closes nothing. mPressed is reset either way, so an old press cannot pair
        // with a later release.
        const int pressed = std::exchange(mPressed, -1);
        if (pressed >= 0 && hit(mButtonRects) == pressed) press(pressed);
    }
}

void NativeDialog::typeForTesting(const std::string& fieldName, const std::string& text) {
    for (size_t i = 0; i < mFields.size() && i < mInputs.size(); ++i) {
        if (mFields[i]->name == fieldName) mInputs[i]->setText(text);
    }
}

void NativeDialog::pressForTesting(int index) {
    if (isShowing() && index >= 0 && static_cast<size_t>(index) < mButtonRects.size()) {
        press(index);
    }
}

void NativeDialog::press(int index) {
    // The texts must be copied before close(), which empties mInputs. The field descriptions are
    // shared with the caller, who sees the new texts there.
    for (size_t i = 0; i < mFields.size() && i < mInputs.size(); ++i) {
        mFields[i]->text = mInputs[i]->text();
    }
    close();
    Ref<NativeDialog> self(this);
    // The captured reference keeps the dialog alive until closed() has run, even if its owner lets
    // go of it in between.
    MainLoop::current().post([self, index] { self->closed(index); });
}

void NativeDialog::close() {
    // Makes closing twice harmless; open(), press() and the destructor can call this without
    // checking first.
    if (!mLayer) return;
    if (display::Stage* stage = NativeDialog::stage()) {
        for (const char* type : POINTER_EVENTS) {
            stage->removeEventListener(type, mPointerListener);
        }
        for (const auto& input : mInputs) {
            // Focus is dropped only if it is on one of this dialog's inputs, so focus held
            // elsewhere on the stage is left alone.
            if (stage->focus() == input.get()) stage->setFocus(nullptr);
        }
        stage->removeChild(mLayer.get());
    }
    mLayer = nullptr;
    mInputs.clear();
    mButtonRects.clear();
    mInputRects.clear();
    mShownButtons.clear();
    mShownTitle.clear();
    mShownMessage.clear();
    mPressed = -1;
}

}  // namespace platform::dialogs
