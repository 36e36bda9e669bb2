/*
 * Draws and runs a text field whose typing is done by a separate editor object. Setters only store
 * a value and mark what became stale; draw then creates the editor and prompt through their
 * factories, pushes the stored values into them, picks a background, sizes and lays out. Touches
 * go the other way: onTouch decides when a tap gives the editor focus, and onEditorEvent turns
 * what the editor reports into the control's text, focus state and events. Focus or a selection
 * asked for before the editor exists is kept and carried out at the end of a later draw.
 */
#include "toolkit/controls/TextInput.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "platform/Text16.h"
#include "platform/ui/Mouse.h"
#include "toolkit/core/IFocusManager.h"
#include "toolkit/core/Numbers.h"

namespace toolkit::controls {

using platform::make;
using platform::Ref;
using platform::geom::Point;

namespace {}

TextInput::TextInput() : mOriginalSkinWidth(kNaN), mOriginalSkinHeight(kNaN) {
    setIsQuickHitAreaEnabled(true);
    // Weak: a bag handed in by the caller, and the editor, can outlive the control.
    mChildPropertiesOnChange = platform::Function::weak(this, &TextInput::childPropertiesChanged);
    mEditorListener = platform::Function::weak(this, &TextInput::onEditorEvent);
    addEventListener(engine::events::TouchEvent::TOUCH,
                     [this](engine::events::TouchEvent* e) { onTouch(e); });
    // Off the stage the control can miss the end of a touch or the pointer leaving, so the
    // followed touch, the focus state and the I-beam cursor are reset here.
    addEventListener(engine::events::Event::REMOVED_FROM_STAGE, [this] {
        mTextEditorHasFocus = false;
        mIsWaitingToSetFocus = false;
        mTouchPointID = -1;
        restoreCursor();
    });
}

void TextInput::childPropertiesChanged() {
    invalidate(INVALIDATION_FLAG_STYLES);
}

// An empty mOldMouseCursor means no cursor was saved, so repeated calls do nothing. Clearing it
// afterwards lets the next hover save the cursor afresh.
void TextInput::restoreCursor() {
    if (!platform::ui::Mouse::supportsCursor() || mOldMouseCursor.empty()) return;
    platform::ui::Mouse::setCursor(mOldMouseCursor);
    mOldMouseCursor.clear();
}

TextInput::~TextInput() = default;

bool TextInput::isFocusEnabled() const {
    return mIsEditable && ToolkitControl::isFocusEnabled();
}

// Typing and callers both come through here, so "change" is sent for either. The equality test
// stops an unchanged text from sending it again. The event goes out at once, while the editor gets
// the text only in the next draw.
void TextInput::setText(std::string value) {
    if (value == mText) return;
    mText = std::move(value);
    invalidate(INVALIDATION_FLAG_DATA);
    dispatchEventWith("change");
}

// The generated setters do nothing for an equal value. Otherwise they store it and set the flag
// that makes draw hand it on, so the editor and prompt see the new value only at the next draw.
#define TEXT_INPUT_SETTER(Name, Type, field, flag) \
    void TextInput::Name(Type value) {             \
        if (field == value) return;                \
        field = std::move(value);                  \
        invalidate(flag);                          \
    }
TEXT_INPUT_SETTER(setPrompt, std::string, mPrompt, INVALIDATION_FLAG_STYLES)
TEXT_INPUT_SETTER(setTypicalText, std::string, mTypicalText, INVALIDATION_FLAG_DATA)
TEXT_INPUT_SETTER(setMaxChars, int32_t, mMaxChars, INVALIDATION_FLAG_STYLES)
TEXT_INPUT_SETTER(setRestrict, std::string, mRestrict, INVALIDATION_FLAG_STYLES)
TEXT_INPUT_SETTER(setDisplayAsPassword, bool, mDisplayAsPassword, INVALIDATION_FLAG_STYLES)
TEXT_INPUT_SETTER(setIsEditable, bool, mIsEditable, INVALIDATION_FLAG_STYLES)
TEXT_INPUT_SETTER(setPaddingTop, double, mPaddingTop, INVALIDATION_FLAG_STYLES)
TEXT_INPUT_SETTER(setPaddingRight, double, mPaddingRight, INVALIDATION_FLAG_STYLES)
TEXT_INPUT_SETTER(setPaddingBottom, double, mPaddingBottom, INVALIDATION_FLAG_STYLES)
TEXT_INPUT_SETTER(setPaddingLeft, double, mPaddingLeft, INVALIDATION_FLAG_STYLES)
#undef TEXT_INPUT_SETTER

void TextInput::setPadding(double value) {
    setPaddingTop(value);
    setPaddingRight(value);
    setPaddingBottom(value);
    setPaddingLeft(value);
}

// There is no equality test, since std::function objects cannot be compared. Assigning a factory
// therefore makes draw build a new editor even when it is the same factory.
void TextInput::setTextEditorFactory(TextEditorFactory value) {
    mTextEditorFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_TEXT_EDITOR);
}

void TextInput::setPromptFactory(TextRendererFactory value) {
    mPromptFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_PROMPT_FACTORY);
}

// Creating the bag on first read, with the listener already attached, means a caller can write
// into the returned bag and have the styles refreshed.
core::PropertyProxy* TextInput::promptProperties() {
    if (!mPromptProperties) mPromptProperties = make<core::PropertyProxy>(mChildPropertiesOnChange);
    return mPromptProperties.get();
}

void TextInput::setPromptProperties(const platform::Value& value) {
    // The listener comes off the old bag first; otherwise later writes to a bag no longer in use
    // would still invalidate this control. Passing the same bag again also ends with one
    // registration instead of two.
    if (mPromptProperties) mPromptProperties->removeOnChangeCallback(mChildPropertiesOnChange);
    // An existing PropertyProxy is kept as it is, shared with the caller, so later writes to it
    // still reach the prompt. Other values go through fromObject.
    auto* bag = dynamic_cast<core::PropertyProxy*>(value.asObject());
    mPromptProperties =
        bag ? Ref<core::PropertyProxy>(bag) : core::PropertyProxy::fromObject(value);
    mPromptProperties->addOnChangeCallback(mChildPropertiesOnChange);
    invalidate(INVALIDATION_FLAG_STYLES);
}

core::PropertyProxy* TextInput::textEditorProperties() {
    if (!mTextEditorProperties)
        mTextEditorProperties = make<core::PropertyProxy>(mChildPropertiesOnChange);
    return mTextEditorProperties.get();
}

// Works like setPromptProperties. The bag belongs to the control and not to the editor, so its
// values are copied again into an editor built later by another factory.
void TextInput::setTextEditorProperties(const platform::Value& value) {
    if (mTextEditorProperties)
        mTextEditorProperties->removeOnChangeCallback(mChildPropertiesOnChange);
    auto* bag = dynamic_cast<core::PropertyProxy*>(value.asObject());
    mTextEditorProperties =
        bag ? Ref<core::PropertyProxy>(bag) : core::PropertyProxy::fromObject(value);
    mTextEditorProperties->addOnChangeCallback(mChildPropertiesOnChange);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextInput::replaceSkin(Ref<engine::display::DisplayObject>& slot,
                            engine::display::DisplayObject* value) {
    if (slot.get() == value) return;
    engine::display::DisplayObject* old = slot.get();
    // One display object may fill several slots. With the same skin as normal and focused, uses is
    // 2 when one slot is replaced, so it stays a child for the other. The count includes this slot
    // and so must be taken before the slot is overwritten.
    int uses = (mBackgroundSkin.get() == old) + (mBackgroundFocusedSkin.get() == old) +
               (mBackgroundDisabledSkin.get() == old);
    if (old && uses == 1 && old->parent() == this) removeChild(old);
    slot = value;
    // A skin new to the control starts hidden and untouchable until layout shows the chosen one.
    // Index 0 puts it behind the editor and prompt. One already in another slot is left alone, so
    // a skin on show does not vanish.
    if (value && value->parent() != this) {
        value->setVisible(false);
        value->setTouchable(false);
        addChildAt(value, 0);
    }
    invalidate(INVALIDATION_FLAG_SKIN);
}

void TextInput::setBackgroundSkin(engine::display::DisplayObject* value) {
    replaceSkin(mBackgroundSkin, value);
}
void TextInput::setBackgroundFocusedSkin(engine::display::DisplayObject* value) {
    replaceSkin(mBackgroundFocusedSkin, value);
}
void TextInput::setBackgroundDisabledSkin(engine::display::DisplayObject* value) {
    replaceSkin(mBackgroundDisabledSkin, value);
}

// Hiding also cancels a pending focus request, so a later draw cannot focus the editor of a hidden
// control.
void TextInput::setVisible(bool value) {
    if (!value) {
        mIsWaitingToSetFocus = false;
        if (mTextEditorHasFocus && mTextEditor) mTextEditor->clearFocus();
    }
    ToolkitControl::setVisible(value);
}

void TextInput::setFocus() {
    if (mTextEditorHasFocus || !visible()) return;
    if (mTextEditor) {
        mIsWaitingToSetFocus = false;
        mTextEditor->setFocus(nullptr);
    } else {
        // No editor yet: the request is remembered, and the invalidation brings on a draw, whose
        // last step is doPendingActions.
        mIsWaitingToSetFocus = true;
        invalidate(INVALIDATION_FLAG_SELECTED);
    }
}

// Both sides are compared as IFocusDisplayObject pointers, because the manager holds its focus by
// that interface.
bool TextInput::hasManagerFocus() const {
    return focusManager() &&
           focusManager()->focus() == static_cast<const core::IFocusDisplayObject*>(this);
}

void TextInput::showFocus() {
    if (!hasManagerFocus()) return;
    // The end comes from the same length function that selectRange checks against, so selecting
    // the whole text is in range, with an empty text giving 0 to 0.
    selectRange(0, static_cast<int32_t>(platform::length16(mText)));
    ToolkitControl::showFocus();
}

// When the editor was focused first, mTextEditorHasFocus is already true, so setFocus returns at
// once and the manager and editor do not call each other in a loop.
void TextInput::focusInHandler(engine::events::Event* event) {
    if (!focusManager()) return;
    ToolkitControl::focusInHandler(event);
    setFocus();
}

void TextInput::focusOutHandler(engine::events::Event* event) {
    if (!focusManager()) return;
    ToolkitControl::focusOutHandler(event);
    if (mTextEditor) mTextEditor->clearFocus();
}

void TextInput::selectRange(int32_t startIndex, int32_t endIndex) {
    if (startIndex < 0)
        throw platform::RangeError("Expected start index >= 0. Received " +
                                   std::to_string(startIndex) + ".");
    // A negative end means a caret without a selection: selectRange(3) becomes 3 to 3.
    if (endIndex < 0) endIndex = startIndex;
    auto length = static_cast<int32_t>(platform::length16(mText));
    if (endIndex > length)
        throw platform::RangeError("Expected start index > " + std::to_string(length) +
                                   ". Received " + std::to_string(endIndex) + ".");
    if (mTextEditor) {
        // A direct selection replaces one still waiting, which would otherwise override it at the
        // next draw.
        mPendingSelectionStartIndex = mPendingSelectionEndIndex = -1;
        mTextEditor->selectRange(startIndex, endIndex);
    } else {
        mPendingSelectionStartIndex = startIndex;
        mPendingSelectionEndIndex = endIndex;
        invalidate(INVALIDATION_FLAG_SELECTED);
    }
}

void TextInput::copyProperties(core::PropertyProxy* bag, platform::Object& target) {
    if (!bag) return;
    // Index 0 both starts the walk and marks its end. Names the target has no property for are
    // skipped, so a bag may hold entries meant for another kind of editor or renderer.
    for (int32_t i = bag->nextNameIndex(0); i != 0; i = bag->nextNameIndex(i)) {
        std::string name = bag->nextName(i);
        if (!platform::hasProperty(target, name)) continue;
        platform::Value v = bag->nextValue(i);
        // An undefined entry is assigned as null.
        platform::setProperty(target, name, v.isUndefined() ? platform::Value(nullptr) : v);
    }
}

void TextInput::draw() {
    bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    bool skinInvalid = isInvalid(INVALIDATION_FLAG_SKIN);
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    bool editorInvalid = isInvalid(INVALIDATION_FLAG_TEXT_EDITOR);
    bool promptInvalid = isInvalid(INVALIDATION_FLAG_PROMPT_FACTORY);
    bool focusInvalid = isInvalid(INVALIDATION_FLAG_FOCUS);

    // Creation comes first because the steps below use mTextEditor without a null test. A new
    // editor also makes the later steps run, since it starts without the stored text, settings and
    // enabled state.
    if (editorInvalid) createTextEditor();
    if (promptInvalid) createPrompt();
    if (editorInvalid || stylesInvalid) refreshTextEditorProperties();
    if (promptInvalid || stylesInvalid) refreshPromptProperties();
    if (editorInvalid || dataInvalid) {
        // Setting the text may make the editor send "change". The flag keeps onEditorEvent from
        // treating that as typing, and the earlier value is put back rather than false in case the
        // calls are nested.
        bool old = mIgnoreTextChanges;
        mIgnoreTextChanges = true;
        mTextEditor->setText(mText);
        mIgnoreTextChanges = old;
    }
    // The prompt shows only when there is a prompt and the text is empty, so it depends on data as
    // well as on styles.
    if (mPromptTextRenderer && (promptInvalid || dataInvalid || stylesInvalid))
        mPromptTextRenderer->asDisplayObject()->setVisible(!mPrompt.empty() && mText.empty());
    if (editorInvalid || stateInvalid) {
        mTextEditor->setIsEnabled(isEnabled());
        if (!isEnabled()) restoreCursor();
    }
    // This must precede autoSizeIfNeeded, which relies on the skin size measured here.
    if (editorInvalid || stateInvalid || skinInvalid) refreshBackground();
    // The call stands on the left of the || so that it runs even when the size is already invalid.
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    if (editorInvalid || promptInvalid || sizeInvalid || stylesInvalid || skinInvalid ||
        stateInvalid)
        layout();
    if (sizeInvalid || focusInvalid) refreshFocusIndicator();
    doPendingActions();
}

// Works out the sides that have no explicit size from the larger of the skin's original size and
// the measured text plus padding. The result tells draw whether a new layout is needed.
bool TextInput::autoSizeIfNeeded() {
    bool needsWidth = std::isnan(explicitWidth), needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    double tw = 0, th = 0;
    if (!mTypicalText.empty()) {
        bool old = mIgnoreTextChanges;
        mIgnoreTextChanges = true;
        // NaN lifts the size limits so the typical text is measured at its natural size. The real
        // text goes back in before the flag is restored, so neither swap reaches setText.
        mTextEditor->setSize(kNaN, kNaN);
        mTextEditor->setText(mTypicalText);
        Point p = mTextEditor->measureText();
        mTextEditor->setText(mText);
        mIgnoreTextChanges = old;
        tw = p.x;
        th = p.y;
    }
    if (!mPrompt.empty() && mPromptTextRenderer) {
        mPromptTextRenderer->setSize(kNaN, kNaN);
        Point p = mPromptTextRenderer->measureText();
        tw = std::max(tw, p.x);
        th = std::max(th, p.y);
    }
    // With a skin 100 wide, text 120 wide and 10 of padding on both sides, the width is max(100,
    // 140) = 140. With a skin 200 wide it stays 200.
    double w = needsWidth ? std::max(mOriginalSkinWidth, tw + mPaddingLeft + mPaddingRight)
                          : explicitWidth;
    double h = needsHeight ? std::max(mOriginalSkinHeight, th + mPaddingTop + mPaddingBottom)
                           : explicitHeight;
    if (std::isnan(mOriginalSkinWidth) && needsWidth) w = kNaN;
    if (std::isnan(mOriginalSkinHeight) && needsHeight) h = kNaN;
    // Undoes the NaN size set for measuring. If the control's size turns out unchanged, layout may
    // not run, and the editor would be left without a width and height.
    if (!mTypicalText.empty())
        mTextEditor->setSize(actualWidth - mPaddingLeft - mPaddingRight,
                             actualHeight - mPaddingTop - mPaddingBottom);
    // Without a background skin the measured size is unknown: the control keeps its size until
    // it is given one.
    if (std::isnan(w) || std::isnan(h)) return false;
    return setSizeInternal(w, h, false);
}

void TextInput::createTextEditor() {
    if (mTextEditor) {
        // The listeners come off before the old editor is removed, so events it sends on its way
        // out do not change this control's text or focus state.
        engine::events::EventDispatcher* d = mTextEditor->asEventDispatcher();
        for (const char* type : {"change", "enter", "focusIn", "focusOut"})
            d->removeEventListener(type, mEditorListener);
        removeChild(mTextEditor->asDisplayObject(), true);
        mTextEditor = nullptr;
    }
    const TextEditorFactory& factory =
        mTextEditorFactory ? mTextEditorFactory : defaultTextEditorFactory;
    mTextEditor = factory();
    engine::events::EventDispatcher* d = mTextEditor->asEventDispatcher();
    for (const char* type : {"change", "enter", "focusIn", "focusOut"})
        d->addEventListener(type, mEditorListener);
    addChild(mTextEditor->asDisplayObject());
}

void TextInput::createPrompt() {
    if (mPromptTextRenderer) {
        removeChild(mPromptTextRenderer->asDisplayObject(), true);
        mPromptTextRenderer = nullptr;
    }
    // An unset factory falls back to the toolkit's default.
    const TextRendererFactory& factory =
        mPromptFactory ? mPromptFactory : defaultTextRendererFactory;
    mPromptTextRenderer = factory();
    addChild(mPromptTextRenderer->asDisplayObject());
}

// The bag is copied last, so an entry that names one of the properties set here wins over the
// control's own value.
void TextInput::refreshTextEditorProperties() {
    mTextEditor->setDisplayAsPassword(mDisplayAsPassword);
    mTextEditor->setMaxChars(mMaxChars);
    mTextEditor->setRestrict(mRestrict);
    mTextEditor->setIsEditable(mIsEditable);
    if (auto* o = dynamic_cast<platform::Object*>(mTextEditor->asDisplayObject()))
        copyProperties(mTextEditorProperties.get(), *o);
}

void TextInput::refreshPromptProperties() {
    if (!mPromptTextRenderer) return;
    mPromptTextRenderer->setText(mPrompt);
    if (auto* o = dynamic_cast<platform::Object*>(mPromptTextRenderer->asDisplayObject()))
        copyProperties(mPromptProperties.get(), *o);
}

void TextInput::refreshBackground() {
    // Disabled takes precedence over focused, and a state without its own skin falls back to the
    // normal one.
    bool useDisabled = !isEnabled() && mBackgroundDisabledSkin;
    bool useFocused = mTextEditorHasFocus && mBackgroundFocusedSkin;
    mCurrentBackground = useDisabled  ? mBackgroundDisabledSkin.get()
                         : useFocused ? mBackgroundFocusedSkin.get()
                                      : mBackgroundSkin.get();
    auto hide = [](engine::display::DisplayObject* skin) {
        if (!skin) return;
        skin->setVisible(false);
        skin->setTouchable(false);
    };
    if (!useDisabled && !useFocused) {
        hide(mBackgroundFocusedSkin.get());
        hide(mBackgroundDisabledSkin.get());
    } else {
        hide(mBackgroundSkin.get());
    }
    if (mCurrentBackground) {
        // The size is taken once, from the first background shown, before layout stretches it.
        // Reading it later would return the control's own size and auto-sizing could never shrink.
        if (std::isnan(mOriginalSkinWidth)) mOriginalSkinWidth = mCurrentBackground->width();
        if (std::isnan(mOriginalSkinHeight)) mOriginalSkinHeight = mCurrentBackground->height();
    }
}

void TextInput::layout() {
    if (mCurrentBackground) {
        mCurrentBackground->setVisible(true);
        mCurrentBackground->setTouchable(true);
        mCurrentBackground->setWidth(actualWidth);
        mCurrentBackground->setHeight(actualHeight);
    }
    // The editor and prompt share one box inside the padding: a width of 200 with 10 on the left
    // and 10 on the right leaves them 180, starting at x 10.
    double w = actualWidth - mPaddingLeft - mPaddingRight;
    double h = actualHeight - mPaddingTop - mPaddingBottom;
    for (core::IToolkitControl* child :
         {static_cast<core::IToolkitControl*>(mTextEditor.get()),
          static_cast<core::IToolkitControl*>(mPromptTextRenderer.get())}) {
        if (!child) continue;
        child->asDisplayObject()->setX(mPaddingLeft);
        child->asDisplayObject()->setY(mPaddingTop);
        child->setSize(w, h);
    }
}

void TextInput::doPendingActions() {
    if (mIsWaitingToSetFocus) {
        // Cleared before the call, because focusing can send events back into this control.
        mIsWaitingToSetFocus = false;
        if (!mTextEditorHasFocus) mTextEditor->setFocus(nullptr);
    }
    // Runs after the focus request, so the requested selection is applied last. The pending range
    // is reset before selectRange, so a RangeError does not come back at the next draw.
    if (mPendingSelectionStartIndex >= 0) {
        int32_t start = mPendingSelectionStartIndex, end = mPendingSelectionEndIndex;
        mPendingSelectionStartIndex = mPendingSelectionEndIndex = -1;
        selectRange(start, end);
    }
}

// Gives the editor focus at the touched place. It uses mTextEditor unchecked, so callers test it
// first.
void TextInput::setFocusOnTextEditorWithTouch(engine::events::Touch* touch) {
    if (!isFocusEnabled() || !stage()) return;
    Point global = touch->getLocation(stage());
    engine::display::DisplayObject* hit = stage()->hitTest(global, true);
    bool over = false;
    // The hit object is usually a child such as the editor or skin, so the walk up the parents
    // decides whether it lies within this control. A finger that slid off, or an object covering
    // the field, gives no focus.
    for (auto* o = hit; o; o = o->parent())
        if (o == this) over = true;
    if (mTextEditorHasFocus || !over) return;
    // The editor sits at the padding offset, so the point is moved into its coordinates: x 30 in
    // the control with a left padding of 10 becomes 20.
    Point local = globalToLocal(global);
    local.x -= mPaddingLeft;
    local.y -= mPaddingTop;
    mIsWaitingToSetFocus = false;
    mTextEditor->setFocus(&local);
}

void TextInput::onTouch(engine::events::TouchEvent* event) {
    if (!isEnabled()) {
        mTouchPointID = -1;
        return;
    }
    auto touches = event->getTouches(this);
    if (touches.empty()) {
        // The pointer has left.
        restoreCursor();
        return;
    }
    // One touch is followed at a time, with -1 for none. Other fingers and hovering are ignored
    // until the followed one ends.
    if (mTouchPointID >= 0) {
        engine::events::Touch* followed = nullptr;
        for (auto& t : touches)
            if (t->id() == mTouchPointID) followed = t.get();
        if (!followed) return;
        if (followed->phase() == "ended") {
            mTouchPointID = -1;
            // The editor chooses whether focus comes on release or, in the branch below, on press,
            // so a tap sets it in just one of the two places.
            if (mTextEditor && mTextEditor->setTouchFocusOnEndedPhase())
                setFocusOnTextEditorWithTouch(followed);
        }
        return;
    }
    for (auto& t : touches) {
        if (t->phase() == "began") {
            mTouchPointID = t->id();
            if (mTextEditor && !mTextEditor->setTouchFocusOnEndedPhase())
                setFocusOnTextEditorWithTouch(t.get());
            return;
        }
        if (t->phase() == "hover") {
            // The cursor is saved only when none is held. Saving on later hover events would
            // record the I-beam itself and restoreCursor could not bring back the earlier one.
            if (platform::ui::Mouse::supportsCursor() && mOldMouseCursor.empty()) {
                mOldMouseCursor = platform::ui::Mouse::cursor();
                platform::ui::Mouse::setCursor(platform::ui::Mouse::IBEAM);
            }
            return;
        }
    }
}

void TextInput::onEditorEvent(engine::events::Event* event) {
    const std::string& type = event->type();
    if (type == "change") {
        // Changes caused by draw or by measuring are ignored; the rest become the control's text,
        // and setText sends the control's own "change".
        if (!mIgnoreTextChanges) setText(mTextEditor->text());
    } else if (type == "enter") {
        dispatchEventWith("enter");
    } else if (type == "focusIn") {
        mTouchPointID = -1;
        // An editor that gains focus while the control is hidden gives it straight back, and
        // neither the manager nor listeners are told.
        if (!visible()) {
            mTextEditor->clearFocus();
            return;
        }
        // Set before the manager is called, because its focus change can lead to focusInHandler
        // and setFocus, which rely on this being true to stop.
        mTextEditorHasFocus = true;
        invalidate(INVALIDATION_FLAG_STATE);
        if (focusManager())
            focusManager()->setFocus(core::InterfaceRef<core::IFocusDisplayObject>(this));
        else
            dispatchEventWith("focusIn");
    } else if (type == "focusOut") {
        mTextEditorHasFocus = false;
        invalidate(INVALIDATION_FLAG_STATE);
        if (focusManager()) {
            // The manager's focus is cleared only while it is still this control. If it has
            // already moved to another one, clearing it would take focus from that control.
            if (hasManagerFocus()) focusManager()->setFocus(nullptr);
        } else {
            dispatchEventWith("focusOut");
        }
    }
}

}  // namespace toolkit::controls
