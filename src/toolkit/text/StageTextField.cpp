/*
 * Presents a classic text field as a stage-level text entry widget. Most setters go straight to
 * the field, while the style setters change one shared format and push it to the field as a whole.
 * Events travel the other way: the relay listens on the field and dispatches them again from this
 * object. The field is ready once it has both a stage and a non-empty view port, in either order,
 * and COMPLETE is dispatched then. Disposal drops the field, which nearly every method
 * dereferences, so it must come last.
 */
#include "toolkit/text/StageTextField.h"

#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/KeyboardEvent.h"

namespace toolkit::text {

using platform::make;
using platform::text::TextField;

namespace {

constexpr const char* kRelayed[] = {"change", "focusIn", "focusOut", "keyDown", "keyUp"};

// Only a real boolean true counts: a string "true", a number 1, a missing key or JSON that is not
// an object all give a single-line field.
bool readsMultiline(const platform::Value& options) {
    if (options.isJson()) {
        const platform::Json& j = *options.asJson();
        if (!j.is_object()) return false;
        auto it = j.find("multiline");
        return it != j.end() && it->is_boolean() && it->get<bool>();
    }
    if (platform::Object* o = options.asObject()) {
        if (!platform::hasProperty(*o, "multiline")) return false;
        platform::Value v = platform::getProperty(*o, "multiline");
        return v.isBool() && v.asBool();
    }
    return false;
}

}  // namespace

StageTextField::StageTextField(const platform::Value& initOptions)
    : mTextField(make<TextField>()),
      mTextFormat(std::nullopt, 11.0, 0x000000u, false, false, false) {
    mTextField->setType(TextField::TYPE_INPUT);
    bool multiline = readsMultiline(initOptions);
    mTextField->setMultiline(multiline);
    mTextField->setWordWrap(multiline);
    // Weak: the field may outlive this object (the stage can still hold it as its focus).
    mRelay = platform::Function::weak(this, &StageTextField::relay);
    for (const char* type : kRelayed) mTextField->addEventListener(type, mRelay);
    // The default format is enough here because the field has no text yet; later style changes go
    // through applyFormat, which also restyles existing text.
    mTextField->setDefaultTextFormat(&mTextFormat);
}

// After an explicit dispose the field is already null and nothing is left to do.
StageTextField::~StageTextField() {
    if (!mTextField) return;
    // Nothing is passed on from here: a weak binding to an object being destroyed would still
    // call it (and take a reference to it).
    for (const char* type : kRelayed) mTextField->removeEventListener(type, mRelay);
    dispose();
}

// Key events are copied with all their key data as non-bubbling, cancelable events. When a
// listener cancels the copy, dispatchEvent returns false and the original is cancelled too, which
// is how the key is kept from the field. Other events are passed on by type alone, so their
// remaining details do not reach listeners.
void StageTextField::relay(platform::events::Event* event) {
    using platform::events::KeyboardEvent;
    if (auto* key = dynamic_cast<KeyboardEvent*>(event)) {
        auto copy =
            make<KeyboardEvent>(key->type(), false, true, key->charCode(), key->keyCode(),
                                key->keyLocation(), key->ctrlKey(), key->altKey(), key->shiftKey());
        if (!dispatchEvent(copy.get())) event->preventDefault();
        return;
    }
    dispatchEventType(event->type());
}

// Two calls are needed: the default format governs text entered later, and setTextFormat restyles
// the text already there. Style setters return early on an unchanged value to avoid this work.
void StageTextField::applyFormat() {
    mTextField->setDefaultTextFormat(&mTextFormat);
    mTextField->setTextFormat(&mTextFormat);
}

uint32_t StageTextField::color() const {
    return mTextFormat.color.value_or(0);
}
void StageTextField::setColor(uint32_t v) {
    if (mTextFormat.color == v) return;
    mTextFormat.color = v;
    applyFormat();
}

bool StageTextField::displayAsPassword() const {
    return mTextField->displayAsPassword();
}
void StageTextField::setDisplayAsPassword(bool v) {
    mTextField->setDisplayAsPassword(v);
}

bool StageTextField::editable() const {
    return mTextField->type() == TextField::TYPE_INPUT;
}
void StageTextField::setEditable(bool v) {
    mTextField->setType(v ? TextField::TYPE_INPUT : TextField::TYPE_DYNAMIC);
}

std::string StageTextField::fontFamily() const {
    return mTextFormat.font.value_or("");
}
void StageTextField::setFontFamily(const std::string& v) {
    // An unset font differs from every string, so even an empty name, which the getter already
    // reports, is stored the first time.
    if (mTextFormat.font == v) return;
    mTextFormat.font = v;
    applyFormat();
}

std::string StageTextField::fontPosture() const {
    return mTextFormat.italic.value_or(false) ? "italic" : "normal";
}
void StageTextField::setFontPosture(const std::string& v) {
    // The comparison uses the getter's two words, and any word but "italic" is stored as not
    // italic. Setting "oblique" on a normal field therefore just reapplies the same format.
    if (v == fontPosture()) return;
    mTextFormat.italic = v == "italic";
    applyFormat();
}

int32_t StageTextField::fontSize() const {
    return static_cast<int32_t>(mTextFormat.size.value_or(0));
}
void StageTextField::setFontSize(int32_t v) {
    if (v == fontSize()) return;
    mTextFormat.size = v;
    applyFormat();
}

std::string StageTextField::fontWeight() const {
    return mTextFormat.bold.value_or(false) ? "bold" : "normal";
}
void StageTextField::setFontWeight(const std::string& v) {
    if (v == fontWeight()) return;
    mTextFormat.bold = v == "bold";
    applyFormat();
}

int32_t StageTextField::maxChars() const {
    return mTextField->maxChars();
}
void StageTextField::setMaxChars(int32_t v) {
    mTextField->setMaxChars(v);
}

bool StageTextField::multiline() const {
    return mTextField->multiline();
}

const std::string& StageTextField::restrict() const {
    return mTextField->restrict();
}
void StageTextField::setRestrict(std::string v) {
    mTextField->setRestrict(std::move(v));
}

int32_t StageTextField::selectionActiveIndex() const {
    return mTextField->selectionBeginIndex();
}
int32_t StageTextField::selectionAnchorIndex() const {
    return mTextField->selectionEndIndex();
}

platform::display::Stage* StageTextField::stage() const {
    return mTextField->stage();
}
// Moves the field by leaving the old display list before joining the new one. Null only removes
// it, and assigning the current stage again returns early, without changing the stacking order or
// dispatching COMPLETE.
void StageTextField::setStage(platform::display::Stage* value) {
    if (mTextField->stage() == value) return;
    if (mTextField->stage() && mTextField->parent())
        mTextField->parent()->removeChild(mTextField.get());
    if (value) {
        value->addChild(mTextField.get());
        dispatchCompleteIfPossible();
    }
}

const std::string& StageTextField::text() const {
    return mTextField->text();
}
void StageTextField::setText(const std::string& v) {
    mTextField->setText(v);
}

void StageTextField::setTextAlign(const std::string& v) {
    if (v == mTextAlign) return;
    mTextAlign = v;
    // The format receives only the resolved side, while mTextAlign keeps the caller's word: after
    // "end" the format holds "right" but the getter still returns "end".
    mTextFormat.align = v == "start" ? "left" : v == "end" ? "right" : v;
    applyFormat();
}

void StageTextField::setViewPort(const platform::geom::Rectangle* value) {
    // Checked before anything is stored, so a rejected rectangle leaves the previous view port and
    // the field's position as they were. A zero size is accepted but counts as empty, so it does
    // not lead to COMPLETE.
    if (!value || value->width < 0 || value->height < 0)
        throw platform::RangeError(INVALID_VIEW_PORT);
    mViewPort = *value;
    mTextField->setX(value->x);
    mTextField->setY(value->y);
    mTextField->setWidth(value->width);
    mTextField->setHeight(value->height);
    dispatchCompleteIfPossible();
}

bool StageTextField::visible() const {
    return mTextField->visible();
}
void StageTextField::setVisible(bool v) {
    mTextField->setVisible(v);
}

void StageTextField::assignFocus() {
    if (!mTextField->parent()) return;
    if (platform::display::Stage* s = mTextField->stage()) s->setFocus(mTextField.get());
}

void StageTextField::selectRange(int32_t anchorIndex, int32_t activeIndex) {
    mTextField->setSelection(anchorIndex, activeIndex);
}

void StageTextField::drawViewPortToBitmapData(platform::display::BitmapData* bitmap) {
    if (!bitmap) throw platform::Error(NULL_BITMAP);
    // The sizes are compared exactly, without rounding: a view port 100.5 wide matches no bitmap
    // of whole pixels.
    if (bitmap->width() != mViewPort.width || bitmap->height() != mViewPort.height)
        throw platform::ArgumentError(BITMAP_SIZE);
    bitmap->draw(static_cast<const platform::display::DisplayObject*>(mTextField.get()));
}

// Called after a stage change and after each view port assignment, so COMPLETE can be dispatched
// repeatedly, once for every new view port while the field is on a stage.
void StageTextField::dispatchCompleteIfPossible() {
    if (mTextField->stage() && !mViewPort.isEmpty())
        dispatchEventType(platform::events::Event::COMPLETE);
}

// The order matters. Focus is released while the stage can still be reached through the field,
// then the field is removed, and the reference is dropped last because setStage and the listener
// removal need it. The relay stays connected until after the removal, so a direct call can still
// pass on events these steps cause; the destructor disconnects it beforehand. A second call does
// nothing.
void StageTextField::dispose() {
    if (!mTextField) return;
    if (platform::display::Stage* s = mTextField->stage()) {
        if (s->focus() == mTextField.get()) s->setFocus(nullptr);
    }
    setStage(nullptr);
    for (const char* type : kRelayed) mTextField->removeEventListener(type, mRelay);
    mTextField = nullptr;
}

}  // namespace toolkit::text
