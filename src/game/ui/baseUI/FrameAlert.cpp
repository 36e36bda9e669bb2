/*
 * Hands a sentence key to one replaceable display function, or traces the key itself, not its
 * sentence, while that function is empty.
 */
#include "game/ui/baseUI/FrameAlert.h"

#include "platform/Trace.h"

namespace game::ui::baseUI {

namespace {
std::function<void(const std::string&)>& flyer() {
    // Allocated once and not deleted, so it stays usable during static destruction.
    static auto* f = new std::function<void(const std::string&)>;
    return *f;
}
}  // namespace

void FrameAlert::fly(const std::string& sentenceKey) {
    if (flyer())
        flyer()(sentenceKey);
    else
        platform::trace("flying text: " + sentenceKey);
}

void FrameAlert::setFlyer(std::function<void(const std::string&)> f) {
    flyer() = std::move(f);
}

}  // namespace game::ui::baseUI
