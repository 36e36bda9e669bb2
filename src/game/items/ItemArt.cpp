/*
 * Maps rarity letters to atlas names and textures, and makes images that cope with a missing
 * picture. The name functions all pass their letter through rarity, so unknown text leads to the
 * "D" art. image and retexture work as a pair: the first may show a shared blank texture, and the
 * second recognises it by identity to decide whether the image needs a new size.
 */
#include "game/items/ItemArt.h"

#include <algorithm>
#include <cmath>

#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/tools/IconManager.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Trace.h"

namespace game::items {

namespace {

platform::WeakRef<engine::textures::Texture>& standIn() {
    // Allocated once and never deleted, so it cannot be destroyed before a late user at exit. The
    // weak reference does not itself keep the texture alive.
    static auto* single = new platform::WeakRef<engine::textures::Texture>;
    return *single;
}

// The stand-in is made in a run's graphics context.
const RunState::Entry itemArtRunState{
    RunState::Part::Services, [] { standIn() = platform::WeakRef<engine::textures::Texture>(); }};

void traceMissing(const std::string& name) {
    platform::trace("[items] no picture " + name);
}

}  // namespace

std::string ItemArt::rarity(std::string_view letter) {
    // The match is exact: "a" or "AB" gives "D".
    if (letter == "A" || letter == "B" || letter == "C") return std::string(letter);
    return "D";
}

std::string ItemArt::rarity(const std::optional<std::string>& letter) {
    return rarity(letter ? std::string_view(*letter) : std::string_view());
}

std::string ItemArt::frameName(std::string_view letter) {
    return "u_Stoneframe" + rarity(letter);
}

platform::Ref<engine::textures::Texture> ItemArt::frame(std::string_view letter) {
    return ui::MainPage::getMainTexture(frameName(letter));
}

std::string ItemArt::bannerName(std::string_view letter) {
    return tools::IconManager::returnQualityString(rarity(letter));
}

platform::Ref<engine::textures::Texture> ItemArt::banner(std::string_view letter) {
    return ui::WidgetAssets::getIconUI(bannerName(letter));
}

platform::Ref<engine::display::Image> ItemArt::image(const platform::Ref<Texture>& texture,
                                                     const std::string& name) {
    if (texture) return platform::make<Image>(texture.get());
    traceMissing(name);
    // An existing blank is shared while something still holds it; otherwise a new one is made.
    auto blank = standIn().lock();
    if (!blank) {
        blank = Texture::fromColor(1, 1, 0);
        standIn() = blank;
    }
    return platform::make<Image>(blank.get());
}

void ItemArt::fitCountPlate(Image& plate, engine::text::TextField& count, double right) {
    constexpr double kPadding = 7;
    // Taken from the texture because the plate itself may have been widened by an earlier call,
    // and a shorter count must let it shrink again.
    const double least = plate.texture() ? plate.texture()->width() : plate.width();
    // Measured in a box wide enough for any count, then laid on the plate.
    count.setWidth(std::max(right, least));
    const double inked = count.textBounds().width;
    // With right at 123 and a picture 48 wide, 50.2 of ink needs 64.2, so the plate becomes 65
    // wide at x 58. With 20 of ink, 34 is under 48, so it stays 48 wide at x 75.
    const double width = std::max(least, std::ceil(inked + 2 * kPadding));
    plate.setWidth(width);
    plate.setX(right - width);
    count.setHAlign("center");
    count.setX(plate.x());
    count.setWidth(width);
    count.setY(plate.y());
    count.setHeight(plate.height());
}

void ItemArt::retexture(Image& image, const platform::Ref<Texture>& texture,
                        const std::string& name) {
    if (!texture) {
        traceMissing(name);
        return;
    }
    // Checked before setTexture, which replaces the texture being compared.
    const bool wasBlank = image.texture() == standIn().lock().get();
    image.setTexture(texture.get());
    // An image born with the blank is 1 by 1 and must take the picture's size. Others keep the
    // size their owner gave them, such as a fitted plate.
    if (wasBlank) image.readjustSize();
}

}  // namespace game::items
