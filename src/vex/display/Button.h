#pragma once

#include <optional>
#include <string>

#include "engine/display/DisplayObjectContainer.h"

namespace engine::display {
class Sprite;
}
namespace engine::events {
class TouchEvent;
}
namespace engine::text {
class TextField;
}

namespace vex::display {

// The animation-asset library's button: any display object is its skin, an optional yellow
// text with a black outline lies centred on it, the content shrinks to 0.9 around its centre
// while pressed, and "triggered" (bubbling) is dispatched when a touch that began on it ends
// without having left its bounds.
class Button : public engine::display::DisplayObjectContainer {
public:
    static constexpr double MAX_DRAG_DIST = 0;

    explicit Button(engine::display::DisplayObject* skin,
                    std::optional<std::string> text = std::nullopt,
                    std::optional<std::string> textFont = std::nullopt);
    ~Button() override;
    PLATFORM_CLASS_NAME("vex.display::Button")

    bool enabled = true;

    // Null until the first text write.
    std::optional<std::string> text() const;
    void setText(const std::string& value);
    // A font name; none means "Verdana". An existing text field takes it at once.
    void setTextFont(std::optional<std::string> value);
    engine::text::TextField* textField() const { return _textfield.get(); }
    engine::display::Sprite* content() const { return _content.get(); }
    engine::display::DisplayObject* skin() const { return _skin.get(); }
    bool isDown() const { return _isDown; }

    // Up: not down, content at (0, 0) and scale 1.
    void resetContents();
    // Makes the text field on first use and fits it to the skin's size.
    void createTextfield();
    void onTouch(engine::events::TouchEvent* event);
    // Disposes the text field and the skin, then the container.
    void dispose() override;

private:
    platform::Ref<engine::display::DisplayObject> _skin;
    platform::Ref<engine::display::Sprite> _content;
    platform::Ref<engine::text::TextField> _textfield;
    std::optional<std::string> _textFont;
    bool _isDown = false;
    double _w = 0;
    double _h = 0;
};

}  // namespace vex::display
