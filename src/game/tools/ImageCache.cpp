/*
 * Draws display objects into render textures kept by key, and hands out new images that share the
 * stored texture. `cacheImage` fills the table, `getImage` reads it, and `highlineSkin` does both,
 * building its skin only when the key is absent.
 */
#include "game/tools/ImageCache.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/textures/RenderTexture.h"
#include "game/ui/WidgetAssets.h"
#include "toolkit/display/Scale9Image.h"

namespace game::tools {
namespace {

// The table's own drawn copy of each stored object.
std::map<std::string, platform::Ref<engine::display::Image>, std::less<>>& table() {
    // The map is never deleted, so no texture is released by static destruction at exit.
    static auto* t = new std::map<std::string, platform::Ref<engine::display::Image>, std::less<>>;
    return *t;
}

// 635.9 gives 635 and 0.4 gives 1. NaN and infinity, which have no valid cast to an integer, also
// give 1.
int32_t wholeSide(double side) {
    return std::isfinite(side) ? std::max<int32_t>(1, static_cast<int32_t>(side)) : 1;
}

platform::Ref<engine::textures::RenderTexture> renderTextureFor(double width, double height) {
    return platform::make<engine::textures::RenderTexture>(wholeSide(width), wholeSide(height),
                                                           true, -1);
}

}  // namespace

bool ImageCache::hasImage(std::string_view key) {
    return table().find(key) != table().end();
}

void ImageCache::cacheImage(const std::string& key, engine::display::DisplayObject* image) {
    if (!image) return;
    auto texture = renderTextureFor(image->width(), image->height());
    // The object as it is shown (scaled, stretched), without its place on the screen.
    platform::geom::Matrix matrix = image->transformationMatrix();
    // Subtracting the position, rather than zeroing tx and ty, keeps the shift that a pivot adds
    // to the matrix.
    matrix.tx -= image->x();
    matrix.ty -= image->y();
    texture->draw(image, &matrix, 1.0, 0);
    // An image already stored under the key is replaced.
    table()[key] = platform::make<engine::display::Image>(texture.get());
}

platform::Ref<engine::display::Image> ImageCache::getImage(std::string_view key) {
    auto it = table().find(key);
    if (it == table().end()) return nullptr;
    // Nothing draws into or disposes the stored texture: every image can show it.
    return platform::make<engine::display::Image>(it->second->texture());
}

// The old entries are moved out first and released when the lambda ends, so whatever their
// destruction triggers finds the table already empty.
const RunState::Entry ImageCache::runState{RunState::Part::Services, [] {
                                               auto old = std::move(table());
                                               table().clear();
                                           }};

platform::Ref<engine::display::DisplayObject> ImageCache::highlineSkin(const char* key,
                                                                       double width,
                                                                       double height) {
    // The size matters only on the first call: a later call with the same key and another width
    // gets the skin at its first size.
    if (!hasImage(key)) {
        auto frame = ui::WidgetAssets::getScale9BgUI("u_highline");
        if (!frame) return nullptr;
        auto skin = platform::make<toolkit::display::Scale9Image>(frame.get(), 1.0);
        skin->setWidth(width);
        skin->setHeight(height);
        cacheImage(key, skin.get());
    }
    return getImage(key);
}

}  // namespace game::tools
