#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/display/Image.h"
#include "engine/textures/Texture.h"

namespace engine::text {
class TextField;
}

namespace game::items {

// The pictures the item widgets share: the rarity frames and banners, and images that never
// take a null texture. A picture an atlas lacks is traced by name; a new image then shows a
// transparent stand-in until a picture comes, and an existing one keeps the picture it had.
class ItemArt {
public:
    ItemArt() = delete;

    using Texture = engine::textures::Texture;
    using Image = engine::display::Image;

    // "A" to "D" as given; any other text, or none, is "D".
    static std::string rarity(std::string_view letter);
    static std::string rarity(const std::optional<std::string>& letter);
    static std::string rarity(const std::string& letter) {
        return rarity(std::string_view(letter));
    }
    static std::string rarity(const char* letter) { return rarity(std::string_view(letter)); }
    // The main-page atlas's frame "u_Stoneframe" + rarity(letter).
    static std::string frameName(std::string_view letter);
    static platform::Ref<Texture> frame(std::string_view letter);
    // The icon atlas's banner "u_scbanner" + rarity(letter).
    static std::string bannerName(std::string_view letter);
    static platform::Ref<Texture> banner(std::string_view letter);

    static platform::Ref<Image> image(const platform::Ref<Texture>& texture,
                                      const std::string& name);
    // Gives image the texture (its own size when it showed the stand-in).
    static void retexture(Image& image, const platform::Ref<Texture>& texture,
                          const std::string& name);
    // An icon's count plate (`icon_numbg`) and its count, its right edge at `right`: the plate
    // keeps its picture's width for a short count and widens to the left for a longer one, so
    // that every digit (counts run to five) stands on it; the count is centred on it.
    static void fitCountPlate(Image& plate, engine::text::TextField& count,
                              double right = COUNT_PLATE_RIGHT);
    // Where the icons' count plate ends: its picture stands at x 75 on the 104-wide frame.
    static constexpr double COUNT_PLATE_RIGHT = 75 + 48;
};

}  // namespace game::items
