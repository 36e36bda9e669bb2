#pragma once

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"

namespace app {

// "--widget-gallery": the game's shared widgets on one screen, over a background picture: the
// button skins, a tab row, a radio column, text plates with icons, the value and combination
// widgets of a card of the generated data, a value bar at 30/100, and a button that opens the
// native text-input window (at most 7 characters) and shows what was confirmed, and a button
// that turns to the page of item widgets (`ItemGallery`), whose own button turns back. Choices
// and taps are written to the trace output.
class WidgetGallery : public engine::display::Sprite {
public:
    WidgetGallery();
    ~WidgetGallery() override;
    PLATFORM_CLASS_NAME("app::WidgetGallery")

private:
    void addButtons();
    void addChoices();
    void addPlates();
    void addCard();
    void onConfirmed(std::string text);
    void showItems(bool value);

    platform::Ref<engine::display::Sprite> mPage;
    platform::Ref<engine::display::Sprite> mItems;
    platform::Ref<engine::display::Sprite> mWindows;
    platform::Ref<engine::text::TextField> mConfirmed;
};

}  // namespace app
