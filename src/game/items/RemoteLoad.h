#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "game/ui/PictureLoader.h"
#include "platform/Object.h"

namespace game::items {

// The loading side of a widget that shows a picture by name: one picture loader, made on the
// first load and kept, and whether a load for the key wanted now is under way. A load that a
// newer key (served from the cache: `cancel`) or the widget's end (`dispose`) overtook is
// ignored when it ends, so the widget only ever shows the picture it wants now. The loader
// keeps what it loads in the texture cache. A failed load of the key wanted now is reported to
// `failed` when the widget gave one.
class RemoteLoad : public platform::Object {
public:
    using Arrived = std::function<void(engine::textures::Texture*)>;
    using Failed = std::function<void()>;

    explicit RemoteLoad(Arrived arrived, Failed failed = nullptr);
    ~RemoteLoad() override;
    PLATFORM_CLASS_NAME("game.items::RemoteLoad")

    // Asks for the picture; a load still under way is replaced.
    void load(const std::string& key, int32_t kind);
    // The picture wanted now came from the cache: the load under way no longer counts.
    void cancel() { mWaiting = false; }
    // Lets the loader go; nothing arrives afterwards.
    void dispose();
    bool waiting() const { return mWaiting; }
    ui::PictureLoader* loader() const { return mLoader.get(); }

    // Shows texture in a widget's one image: made, added to owner and placed at (x, y) the
    // first time, re-textured afterwards (place and size kept); stretched to width x height
    // when both are above 0.
    static void show(engine::display::Sprite& owner, platform::Ref<engine::display::Image>& image,
                     engine::textures::Texture* texture, double x, double y, double width,
                     double height);

private:
    void loadTextureOver(engine::events::Event* e);
    void loadFault(engine::events::Event* e);

    Arrived mArrived;
    Failed mFailed;
    platform::Ref<ui::PictureLoader> mLoader;
    bool mWaiting = false;
};

}  // namespace game::items
