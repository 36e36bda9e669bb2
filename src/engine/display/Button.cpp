/*
 * Turns touches on a textured background with an optional label into button states and a TRIGGERED
 * event. Touches and the enabled flag lead to setState, which picks the texture for the state and
 * shrinks the contents during a press. Background, label and overlay sit in one inner sprite, so
 * they shrink together while the button's own position and scale stay with its user. The label is
 * created when text, a font setting or text bounds first need it. States without a texture of
 * their own borrow the up texture and follow its changes.
 */
#include "engine/display/Button.h"

#include <cmath>

#include "engine/display/ButtonState.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "platform/Error.h"
#include "platform/ui/Mouse.h"

namespace engine::display {

namespace {

// Drops the fraction, 48.9 giving 48. NaN and infinity become 0, because converting them to an
// integer is undefined; a finite value must fit in int32_t.
int32_t integerPart(double value) {
    return std::isfinite(value) ? static_cast<int32_t>(value) : 0;
}

}  // namespace

Button::Button(textures::Texture* upState, const std::string& text, textures::Texture* downState,
               textures::Texture* overState, textures::Texture* disabledState) {
    if (!upState) throw platform::ArgumentError("Texture cannot be null");
    mUpState = upState;
    mDownState = downState ? downState : upState;
    mOverState = overState ? overState : upState;
    mDisabledState = disabledState ? disabledState : upState;
    mDownFollowsUp = !downState;
    mOverFollowsUp = !overState;
    mDisabledFollowsUp = !disabledState;
    mState = ButtonState::UP;
    mBackground = platform::make<Image>(upState);
    // Without a down texture the press is shown by shrinking to 0.9 instead; with one, the size
    // stays.
    mScaleWhenDown = downState ? 1.0 : 0.9;
    mAlphaWhenDisabled = disabledState ? 1.0 : 0.5;
    mTextBounds = platform::geom::Rectangle(0, 0, upState->width(), upState->height());

    mContents = platform::make<Sprite>();
    mContents->addChild(mBackground.get());
    addChild(mContents.get());
    // Bound to the button itself, so it does not keep the button alive.
    addEventListener(events::TouchEvent::TOUCH, platform::Function::bind(this, &Button::onTouch));
    setTouchGroup(true);
    // Comes last because a label needs the text bounds and the contents sprite set up above.
    setText(text);
}

Button::~Button() = default;

void Button::dispose() {
    // An attached label goes with the contents; only a detached one needs its own dispose.
    if (mTextField && !mTextField->parent()) mTextField->dispose();
    DisplayObjectContainer::dispose();
}

void Button::onTouch(events::TouchEvent* event) {
    // Set ahead of the enabled check, so a disabled button also puts the cursor back to AUTO.
    platform::ui::Mouse::setCursor(mUseHandCursor && mEnabled && event->interactsWith(this)
                                       ? platform::ui::Mouse::BUTTON
                                       : platform::ui::Mouse::AUTO);
    events::Touch* touch = event->getTouch(this);
    if (!mEnabled) return;

    // No touch on the button any more, for instance when the pointer has left it: back to up,
    // without a trigger.
    if (!touch) {
        setState(ButtonState::UP);
        return;
    }
    const std::string& phase = touch->phase();
    if (phase == events::TouchPhase::HOVER) {
        setState(ButtonState::OVER);
    } else if (phase == events::TouchPhase::BEGAN && mState != ButtonState::DOWN) {
        setState(ButtonState::DOWN);
    } else if (phase == events::TouchPhase::MOVED && mState == ButtonState::DOWN) {
        // Dragging further than MAX_DRAG_DIST outside the bounds cancels the press. The later
        // MOVED and ENDED phases then find the state no longer down, so moving back neither
        // presses again nor triggers.
        const platform::geom::Rectangle buttonRect = getBounds(stage());
        if (touch->globalX() < buttonRect.x - MAX_DRAG_DIST ||
            touch->globalY() < buttonRect.y - MAX_DRAG_DIST ||
            touch->globalX() > buttonRect.x + buttonRect.width + MAX_DRAG_DIST ||
            touch->globalY() > buttonRect.y + buttonRect.height + MAX_DRAG_DIST) {
            setState(ButtonState::UP);
        }
    } else if (phase == events::TouchPhase::ENDED && mState == ButtonState::DOWN) {
        // The state changes before the event goes out, so a listener that disables the button is
        // not overruled afterwards.
        setState(ButtonState::UP);
        // A touch ended by the application leaving the foreground is no release.
        if (!touch->cancelled()) dispatchEventWith(events::Event::TRIGGERED, true);
    }
}

void Button::setState(const std::string& value) {
    mState = value;
    // Undoes the shrinking of an earlier press; the states other than down rely on this and only
    // reset the position.
    mContents->setScaleY(1.0);
    mContents->setScaleX(1.0);
    if (value == ButtonState::DOWN) {
        mBackground->setTexture(mDownState.get());
        const double scale = mScaleWhenDown;
        mContents->setScaleX(scale);
        mContents->setScaleY(scale);
        // Half of the lost size goes to each side, which keeps the contents centred. With a width
        // of 100 and a scale of 0.9, x is 0.05 * 100 = 5 and the background spans 5 to 95.
        mContents->setX((1.0 - scale) / 2.0 * mBackground->width());
        mContents->setY((1.0 - scale) / 2.0 * mBackground->height());
    } else if (value == ButtonState::UP || value == ButtonState::OVER ||
               value == ButtonState::DISABLED) {
        mBackground->setTexture(value == ButtonState::UP     ? mUpState.get()
                                : value == ButtonState::OVER ? mOverState.get()
                                                             : mDisabledState.get());
        mContents->setX(0);
        mContents->setY(0);
    } else {
        throw platform::ArgumentError("Invalid button state: " + value);
    }
}

void Button::setEnabled(bool value) {
    // Setting the same value again must not reach setState, or enabling an enabled button would
    // lift a press in progress.
    if (mEnabled == value) return;
    mEnabled = value;
    setState(value ? ButtonState::UP : ButtonState::DISABLED);
}

// Makes the label on first need and brings it to the current text bounds on every call. It does
// not attach the label: setText does that once there is text, so font settings made earlier wait
// in a detached field.
void Button::createTextField() {
    if (!mTextField) {
        mTextField = platform::make<text::TextField>(integerPart(mTextBounds.width),
                                                     integerPart(mTextBounds.height), "");
        mTextField->setVAlign("center");
        mTextField->setHAlign("center");
        mTextField->setTouchable(false);
        mTextField->setAutoScale(true);
        mTextField->setBatchable(true);
    }
    // Repeated for an existing label, since the bounds may have changed since it was made.
    mTextField->setWidth(mTextBounds.width);
    mTextField->setHeight(mTextBounds.height);
    mTextField->setX(mTextBounds.x);
    mTextField->setY(mTextBounds.y);
}

std::string Button::text() const {
    return mTextField ? mTextField->text() : std::string();
}

void Button::setText(const std::string& value) {
    if (!value.empty()) {
        createTextField();
        mTextField->setText(value);
        if (!mTextField->parent()) mContents->addChild(mTextField.get());
    } else if (mTextField) {
        // The field is detached but kept, so its font and alignment are still there when text
        // returns.
        mTextField->setText("");
        mTextField->removeFromParent();
    }
}

// This getter and those below never create the label; until one exists they answer with fixed
// defaults.
std::string Button::fontName() const {
    return mTextField ? mTextField->fontName() : "Verdana";
}

void Button::setFontName(const std::string& value) {
    createTextField();
    mTextField->setFontName(value);
}

double Button::fontSize() const {
    return mTextField ? mTextField->fontSize() : 12;
}

void Button::setFontSize(double value) {
    createTextField();
    mTextField->setFontSize(value);
}

uint32_t Button::fontColor() const {
    return mTextField ? mTextField->color() : 0;
}

void Button::setFontColor(uint32_t value) {
    createTextField();
    mTextField->setColor(value);
}

bool Button::fontBold() const {
    return mTextField ? mTextField->bold() : false;
}

void Button::setFontBold(bool value) {
    createTextField();
    mTextField->setBold(value);
}

std::string Button::textVAlign() const {
    return mTextField ? mTextField->vAlign() : "center";
}

void Button::setTextVAlign(const std::string& value) {
    createTextField();
    mTextField->setVAlign(value);
}

std::string Button::textHAlign() const {
    return mTextField ? mTextField->hAlign() : "center";
}

void Button::setTextHAlign(const std::string& value) {
    createTextField();
    mTextField->setHAlign(value);
}

void Button::setTextBounds(const platform::geom::Rectangle& value) {
    mTextBounds = value;
    // Creates the label if needed, so the new bounds apply at once, even before there is text.
    createTextField();
}

void Button::setStateTexture(const std::string& state, textures::Texture* texture) {
    // Only the state on show needs its background changed now; for another state setState picks up
    // the stored texture when it is entered.
    if (mState == state) mBackground->setTexture(texture);
}

void Button::setUpState(textures::Texture* value) {
    if (value == mUpState.get()) return;
    // Must be stored before the followUp calls, which copy mUpState.
    mUpState = value;
    setStateTexture(ButtonState::UP, value);
    // A state without a texture of its own shows the up texture of now (a switch turned off
    // shows its off face under the pointer too).
    if (mDownFollowsUp) followUp(ButtonState::DOWN, mDownState);
    if (mOverFollowsUp) followUp(ButtonState::OVER, mOverState);
    if (mDisabledFollowsUp) followUp(ButtonState::DISABLED, mDisabledState);
}

// The texture argument is the state's own member, overwritten here with the up texture.
void Button::followUp(const std::string& state, platform::Ref<textures::Texture>& texture) {
    texture = mUpState;
    setStateTexture(state, texture.get());
}

void Button::setDownState(textures::Texture* value) {
    // Updated before the early return, so that naming the texture already in use still counts. If
    // down follows up texture A, setDownState(A) changes no picture, but a later setUpState(B)
    // then leaves down at A. Null makes the state follow the up texture again.
    mDownFollowsUp = !value;
    if (!value) value = mUpState.get();
    if (value == mDownState.get()) return;
    mDownState = value;
    setStateTexture(ButtonState::DOWN, value);
}

void Button::setOverState(textures::Texture* value) {
    // As in setDownState, the flag has to change even when the texture does not.
    mOverFollowsUp = !value;
    if (!value) value = mUpState.get();
    if (value == mOverState.get()) return;
    mOverState = value;
    setStateTexture(ButtonState::OVER, value);
}

void Button::setDisabledState(textures::Texture* value) {
    mDisabledFollowsUp = !value;
    if (!value) value = mUpState.get();
    if (value == mDisabledState.get()) return;
    mDisabledState = value;
    setStateTexture(ButtonState::DISABLED, value);
}

uint32_t Button::color() const {
    return mBackground->color();
}

void Button::setColor(uint32_t value) {
    mBackground->setColor(value);
}

Sprite* Button::overlay() {
    if (!mOverlay) mOverlay = platform::make<Sprite>();
    // Done on every call, so an overlay taken out of the contents is put back. Being inside the
    // contents, it shrinks with a press.
    mContents->addChild(mOverlay.get());
    return mOverlay.get();
}

// A size of zero or less leaves that dimension alone: (120, 0) changes only the background's
// width. The text bounds take the new size too, so a label created later fits it.
void Button::setBackSize(int32_t mwidth, int32_t mhight) {
    if (mwidth > 0) {
        mBackground->setWidth(mwidth);
        mTextBounds.width = mwidth;
    }
    if (mhight > 0) {
        mBackground->setHeight(mhight);
        mTextBounds.height = mhight;
    }
    if (mTextField) {
        mTextField->setWidth(mBackground->width());
        mTextField->setHeight(mBackground->height());
    }
}

}  // namespace engine::display
