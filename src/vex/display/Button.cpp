/*
 * Wraps a skin in an inner sprite and turns touches on it into press feedback and a TRIGGERED
 * event. The constructor measures the skin once, and the two stored sizes later drive both the
 * text field's box and the shift of the shrunken content. onTouch switches between up and down
 * through _isDown, and resetContents is the way back to up. Scaling acts on the inner sprite, so
 * the button's own position and scale are left to its owner.
 */
#include "vex/display/Button.h"

#include <cmath>

#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "engine/text/TextField.h"
#include "platform/Function.h"
#include "platform/filters/GlowFilter.h"
#include "platform/geom/Rectangle.h"

namespace vex::display {

namespace {

int32_t integerPart(double value) {
    // NaN and infinity become 0, because casting them to an integer is undefined; 80.7 becomes 80.
    return std::isfinite(value) ? static_cast<int32_t>(value) : 0;
}

// (1 - 0.9) / 2 in double precision: the offset that keeps the shrunken content centred.
constexpr double kDownOffset = 0.04999999999999999;
constexpr double kDownScale = 0.9;

}  // namespace

Button::Button(engine::display::DisplayObject* skin, std::optional<std::string> text,
               std::optional<std::string> textFont) {
    enabled = true;
    _content = platform::make<engine::display::Sprite>();
    addChild(_content.get());
    _skin = skin;
    _content->addChild(skin);
    // Read only here: a skin resized later changes neither the text box nor the press offset.
    _w = skin->width();
    _h = skin->height();
    _textFont = std::move(textFont);
    // Must come after the sizes and the font, since setText builds the field from them. An empty
    // string still makes a field; only nullopt skips it.
    if (text) setText(*text);
    addEventListener(engine::events::TouchEvent::TOUCH,
                     platform::Function::bind(this, &Button::onTouch));
}

Button::~Button() = default;

std::optional<std::string> Button::text() const {
    if (!_textfield) return std::nullopt;
    return _textfield->text();
}

void Button::setText(const std::string& value) {
    createTextfield();
    _textfield->setText(value);
}

void Button::setTextFont(std::optional<std::string> value) {
    _textFont = std::move(value);
    if (_textfield) _textfield->setFontName(_textFont.value_or("Verdana"));
}

void Button::resetContents() {
    _isDown = false;
    _content->setX(0);
    _content->setY(0);
    _content->setScaleX(1);
    _content->setScaleY(1);
}

void Button::createTextfield() {
    if (!_textfield) {
        _textfield = platform::make<engine::text::TextField>(
            integerPart(_w), integerPart(_h), "", _textFont.value_or("Verdana"), 12, 0, false);
        _textfield->setVAlign("center");
        _textfield->setHAlign("center");
        _textfield->setTouchable(false);
        _textfield->setColor(0xFFFF00);
        _textfield->setNativeFilters(
            {platform::make<platform::filters::GlowFilter>(0x000000, 1, 6, 6, 6)});
        _content->addChild(_textfield.get());
    }
    // Runs for an existing field too, so each setText refits and recentres it. The constructor got
    // whole numbers; these calls pass the exact sizes.
    _textfield->setWidth(_w);
    _textfield->setHeight(_h);
    _textfield->setX(0);
    _textfield->setY(0);
}

void Button::onTouch(engine::events::TouchEvent* event) {
    engine::events::Touch* touch = event->getTouch(this);
    if (!enabled || !touch) return;
    const std::string& phase = touch->phase();
    if (phase == engine::events::TouchPhase::BEGAN && !_isDown) {
        _content->setScaleY(kDownScale);
        _content->setScaleX(kDownScale);
        // A skin 200 wide shrinks to 180, so x moves to 10 and 10 is left free on either side.
        _content->setX(_w * kDownOffset);
        _content->setY(_h * kDownOffset);
        _isDown = true;
    } else if (phase == engine::events::TouchPhase::MOVED && _isDown) {
        // Taken in stage coordinates to match globalX and globalY. After a move outside has reset
        // the button, moving back does not press it again, as that needs a new BEGAN.
        const platform::geom::Rectangle bounds = getBounds(stage());
        if (touch->globalX() < bounds.x - MAX_DRAG_DIST ||
            touch->globalY() < bounds.y - MAX_DRAG_DIST ||
            touch->globalX() > bounds.x + bounds.width + MAX_DRAG_DIST ||
            touch->globalY() > bounds.y + bounds.height + MAX_DRAG_DIST) {
            resetContents();
        }
    } else if (phase == engine::events::TouchPhase::ENDED && _isDown) {
        // Reset before the dispatch, so listeners find isDown() false and the content at full
        // size.
        resetContents();
        // A cancelled touch (the player did not end it) is no release.
        if (!touch->cancelled()) dispatchEventWith(engine::events::Event::TRIGGERED, true);
    }
}

void Button::dispose() {
    // Clearing the references makes a second call skip both blocks.
    if (_textfield) {
        _textfield->removeFromParent();
        _textfield->dispose();
        _textfield = nullptr;
    }
    if (_skin) {
        _skin->removeFromParent();
        _skin->dispose();
        _skin = nullptr;
    }
    DisplayObjectContainer::dispose();
}

}  // namespace vex::display
