#pragma once

#include <string>
#include <string_view>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "game/RunState.h"

namespace game::tools {

// Ready-made display objects by a size key ("635*200"): list-item backgrounds and plates. The
// screens show the object they built themselves and store it here; later requesters get a new
// image of what was stored. The table keeps its own drawn copy of a stored object (made when it
// is stored), so disposing or changing the object afterwards spoils no later copy; the images it
// hands out all show that one copy (a list's rows share one texture, not one each).
class ImageCache {
public:
    ImageCache() = delete;

    static constexpr const char* highline_1 = "635*200";
    static constexpr const char* highline_2 = "550*120";
    static constexpr const char* highline_3 = "653*145";
    static constexpr const char* highline_4 = "635*116";
    static constexpr const char* highline_5 = "630*215";
    static constexpr const char* contentbgb_1 = "530*200";

    static bool hasImage(std::string_view key);
    // Draws the object (its width and height cut to whole numbers, at least 1) into a persistent
    // render texture that the table keeps under key. Needs a GPU context; a null object stores
    // nothing.
    static void cacheImage(const std::string& key, engine::display::DisplayObject* image);
    // A new image of the stored copy's texture, or null when nothing is stored under key.
    static platform::Ref<engine::display::Image> getImage(std::string_view key);
    // The highlight row skin: the "u_highline" frame stretched to width x height, made once under
    // key and shared from then on; nothing when the frame's picture is missing.
    static platform::Ref<engine::display::DisplayObject> highlineSkin(const char* key, double width,
                                                                      double height);
    // Put back by `resetGame()`: forgets everything.
    static const RunState::Entry runState;
};

}  // namespace game::tools
