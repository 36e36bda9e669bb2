#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/textures/Texture.h"
#include "game/RunState.h"
#include "platform/Function.h"

namespace game::gameScene::novice {

// The opening story, told once after a new player has been created: three full-screen
// pictures with a caption band each, side by side in a strip. A tap on page 1 or 2 slides the
// strip one page to the left (1 second); a tap on page 3 calls `endFun` and takes the panel
// down. A later gi() builds a new panel.
class StorylinePan : public engine::display::Sprite {
public:
    static constexpr const char* STORY1 =
        "时空裂缝在天际骤然撕开，将素不相识的星辰旅团与荒原部族一同卷进了这片陌生的新大陆。";
    static constexpr const char* STORY2 = "两方阵营相遇，由于资源匮乏而大打出手。";
    static constexpr const char* STORY3 =
        "你本来是一个21世纪好少年，却因登山看流星雨也被时空乱流卷入了新大陆。在这里，你必须加入一方"
        "阵营，扮演一名角色，通过不断的试炼生存下去，并且借机找到回家的路！";
    // The embedded pictures of the three pages.
    static constexpr const char* STORY_1_JPG = "story_1_jpg";
    static constexpr const char* STORY_2_JPG = "story_2_jpg";
    static constexpr const char* STORY_3_JPG = "story_3_jpg";

    static StorylinePan* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    StorylinePan();
    ~StorylinePan() override;
    PLATFORM_CLASS_NAME("game.gameScene.novice::StorylinePan")

    // A page's tap: 1 and 2 slide the strip to -1 and -2 stage widths, 3 ends the story.
    void storyClick(int32_t id);
    void onEnd();
    // A texture of an embedded picture (mip maps, scale 1, "bgra"); a black page (traced) when
    // the picture is missing or does not decode.
    static platform::Ref<engine::textures::Texture> getImageTex(const std::string& cls);
    // Takes the pages down and forgets the single instance; safe twice.
    void dispose() override;

    // Called without arguments when the story ends; may stay unset.
    platform::Function endFun;

    engine::display::Sprite* spr() const { return _spr.get(); }
    // The page (1 to 3) as a display object.
    engine::display::Sprite* page(int32_t id) const;

private:
    class StoryClick;

    std::string _story1;
    std::string _story2;
    std::string _story3;
    platform::Ref<engine::display::Sprite> _spr;
    platform::Ref<StoryClick> _stClick1;
    platform::Ref<StoryClick> _stClick2;
    platform::Ref<StoryClick> _stClick3;
    bool _disposed = false;
};

}  // namespace game::gameScene::novice
