/*
 * Shows a button with a face from the button atlas, or a plain coloured one in its place, and
 * passes its trigger event on to one callback.
 */
#include "game/ui/windows/StandInButton.h"

#include <string_view>

#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "game/managers/NAssetManager.h"

namespace game::ui::windows {
namespace {

// A null texture and a thrown std::exception both lead to the plain face. Only BIG_FACE gets the
// 275 x 84 one; any other name gets 54 x 54.
platform::Ref<engine::textures::Texture> face(const char* name) {
    try {
        if (auto* texture = managers::NAssetManager::getButtonUI(name)) return texture;
    } catch (const std::exception&) {
        // No button atlas (tests without art): a plain face below.
    }
    const bool big = std::string_view(name) == StandInButton::BIG_FACE;
    return engine::textures::Texture::fromColor(big ? 275 : 54, big ? 84 : 54,
                                                big ? 0xFF2E8B3Au : 0xFF8B2E2Eu);
}

}  // namespace

StandInButton::StandInButton(const char* faceName, platform::Function click,
                             const std::string& text)
    : engine::display::Button(face(faceName).get(), text), mClick(std::move(click)) {
    // Measured once at construction, so resizing the button later leaves these two values as they
    // were.
    btnWidth = width();
    btnHeight = height();
    addEventListener(engine::events::Event::TRIGGERED,
                     platform::Function::weak(this, &StandInButton::onTriggered));
}

void StandInButton::onTriggered() {
    // The callback may dispose the window that holds this button.
    platform::Ref<StandInButton> self(this);
    mClick();
}

}  // namespace game::ui::windows
