#pragma once

#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "game/ui/PictureLoader.h"
#include "platform/Function.h"

namespace game::items {

// A full background picture loaded by name and shown opaque and untouchable. The owner's
// `loadBgOver` is called each time a picture is put in place, and also when the picture cannot
// be loaded (the name is traced), so that an owner waiting for it goes on.
class Backgound : public engine::display::Sprite {
public:
    static constexpr const char* MIAN = "u_mainbg";
    static constexpr const char* SCENE_B = "u_backgroundB";
    static constexpr const char* CAMP_BG = "u_campbg";
    static constexpr const char* RECRUIT_BG = "u_recruitbg";
    static constexpr const char* CREATE_BG = "u_createman";
    static constexpr const char* STORY_BG1 = "story_1";
    static constexpr const char* STORY_BG2 = "story_2";
    static constexpr const char* STORY_BG3 = "story_3";

    // A cached picture is in place before the constructor returns.
    explicit Backgound(const std::string& link, platform::Function loadBgOver = nullptr);
    ~Backgound() override;
    PLATFORM_CLASS_NAME("game.items::Backgound")

    // Loads `iconLink` (again); a later picture replaces the texture of the same image.
    void loadIcon();
    // Lets the picture go while its owner shows nothing of it: the image and the texture are
    // dropped, and the table of pictures disposes the texture once nothing else holds it (a full
    // screen of it is 2.3 MiB). Nothing is drawn until `restorePicture`.
    void releasePicture();
    // Loads the picture again after `releasePicture` (else nothing): it is in place, flattened
    // as it was, when the owner's `loadBgOver` is called.
    void restorePicture();
    // Between `releasePicture` and the picture's coming back (or its failing to).
    bool pictureAway() const { return mAway; }

    const std::string& iconLink() const { return mIconLink; }
    void setIconLink(const std::string& value) { mIconLink = value; }
    engine::display::Image* bgImg() const { return mBgImg.get(); }
    ui::PictureLoader* ttLoader() const { return mTtLoader.get(); }

    // When both are positive as the first picture arrives, it is stretched to this size.
    double bgWidth = -1;
    double bgHeight = -1;
    platform::Ref<engine::textures::Texture> texture;

protected:
    virtual void makeLink();

    int32_t romoteType = ui::PictureLoader::BACKGOUND;

private:
    void loadTextureOver(engine::events::Event* evt);
    void loadFault(engine::events::Event* evt);
    void setImage();

    std::string mIconLink;
    platform::Ref<engine::display::Image> mBgImg;
    platform::Function mLoadBgOver;
    platform::Ref<ui::PictureLoader> mTtLoader;
    bool mAway = false;
    bool mFlattenOnReturn = false;
};

}  // namespace game::items
