/*
 * Builds one button of a demo column, places it by its index and adds it to the parent. The
 * trigger handler writes the label to the trace before it runs the caller's action, so the trace
 * shows the press ahead of anything the action writes.
 */
#include "app/DemoColumn.h"

#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "platform/Trace.h"

namespace app {

platform::Ref<engine::display::Button> addDemoButton(engine::display::Sprite& parent, size_t index,
                                                     double x, uint32_t colour,
                                                     const std::string& label,
                                                     platform::Function action) {
    const auto face =
        engine::textures::Texture::fromColor(DEMO_BUTTON_WIDTH, DEMO_BUTTON_HEIGHT, colour);
    auto button = platform::make<engine::display::Button>(face.get(), label);
    button->setFontSize(26);
    button->setFontColor(0xFFFFFF);
    // The layout report leaves the demos' own buttons out: their English labels are a
    // developer's, not texts a player reads.
    button->setName(DEMO_BUTTON_NAME);
    button->setX(x);
    // Rows are 70 + 12 = 82 apart: index 0 lies at y 20, index 2 at 184.
    button->setY(20 + double(index) * (DEMO_BUTTON_HEIGHT + 12));
    // Label and action are captured by copy because the listener outlives this call.
    button->addEventListener(engine::events::Event::TRIGGERED, platform::Function([label, action] {
                                 platform::testTrace("button: " + label);
                                 action();
                             }));
    parent.addChild(button.get());
    return button;
}

}  // namespace app
