#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"

namespace game::ui::baseUI {

// The one-line strip at the top of the main page that runs short messages from right to left:
// made-up news about other players and game tips, made on the client from built-in lists. Two
// text fields take turns so that the next message follows the current one at a fixed distance.
// The scrolling runs on a 17 ms interval once setData has started it; the interval is started
// once however often setData is called.
class SysMsgScroll : public engine::display::Sprite {
public:
    static SysMsgScroll* gi();
    // Put back by `resetGame()`: drops the single strip and its interval.
    static const RunState::Entry runState;
    // Seeds the program's random numbers (platform::Random), which the strip draws from (tests).
    static void setRandomSeed(uint32_t seed);
    PLATFORM_CLASS_NAME("game.ui.baseUI::SysMsgScroll")

    SysMsgScroll();
    ~SysMsgScroll() override;

    void init();
    std::string getSysMsg();
    // Appends the messages and starts the scrolling.
    void setData(const std::vector<std::string>& list);
    void updataText(engine::text::TextField* tf, int32_t which);
    void callFun();
    void checkText1();
    void checkText2();

    platform::Ref<engine::display::Sprite> _staticSprite;
    platform::Ref<engine::display::Sprite> _msgSprite;
    platform::Ref<engine::textures::TextureAtlas> UItextureAtlas;
    platform::Ref<engine::text::TextField> _text1;
    platform::Ref<engine::text::TextField> _text2;
    std::vector<std::string> _mssages;
    int32_t _stageWidth = 640;
    uint32_t _interval = 0;
    int32_t fontSize = 24;
    int32_t delay = 17;
    int32_t _len1 = 0;
    int32_t _len2 = 0;
    int32_t _leng = 0;
    int32_t _index = 0;
    int32_t _type = 1;
    int32_t _point1 = 0;
    int32_t _point2 = 0;
    int32_t _langN = 0, _nameN = 0, _manN = 0, _itemN = 0, _ranN = 0;
    std::vector<std::string> _randLang;
    std::vector<std::string> _randName;
    std::vector<std::string> _manName;
    std::vector<std::string> _itemName;
    std::vector<std::string> _ranArr;

private:
    double random();
};

}  // namespace game::ui::baseUI
