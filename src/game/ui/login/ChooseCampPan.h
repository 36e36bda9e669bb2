#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "game/items/Backgound.h"
#include "game/tools/BaseButton.h"
#include "game/ui/login/ChooseNamePan.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::ui::login {

// The new player's first screen: the two camps, "hz" above and "hy" below, each with two leader
// figures, a glow and a ring under the chosen one, a plate with its base values and an arrow
// that switches between them; a random button in the middle. A tap on a figure that is not
// chosen moves the choice to it; a tap on the chosen figure (or the random button, which names
// no card) opens the name dialogue, whose confirmation asks the server to create the player.
// On success `chooseFun` runs and the screen takes itself down; after a refusal it stays as it
// was and every later opening of the dialogue shows a new name panel with the last name.
class ChooseCampPan : public engine::display::Sprite {
public:
    class CampMan;
    class ManProperty;

    static constexpr const char* TACTF = "chooseCampUI_ctf";
    static constexpr const char* TAXML = "chooseCampUI_xml";
    static inline platform::Ref<engine::textures::TextureAtlas> UItextureAtlas;
    static inline bool isUIinit = false;

    static ChooseCampPan* gi();
    // Put back by `resetGame()`: drops the single screen and the atlas.
    static const RunState::Entry runState;

    ChooseCampPan();
    ~ChooseCampPan() override;
    PLATFORM_CLASS_NAME("game.ui.login::ChooseCampPan")

    // Takes the screen down: the figures, the children, the atlas and the single instance.
    void dispose() override;

    void loadBgOver();
    void addHZUI();
    void onHZChange();
    void selectedHZRight();
    void selectedHZLeft();
    void onHZLeftClick(int32_t cardId);
    void onHZRightClick(int32_t cardId);
    void addHYUI();
    void onHYChange();
    void selectedHYRight();
    void selectedHYLeft();
    void onHYLeftClick(int32_t cardId);
    void onHYRightClick(int32_t cardId);
    void onChooseClick(int32_t cardId);
    void onRandomClick();
    void sureFun();
    void onCreateResult(const platform::Value& data);

    // Called without arguments after a successful creation (the login sequence sets it).
    platform::Function chooseFun;

    int32_t hzType() const { return _hzType; }
    int32_t hyType() const { return _hyType; }
    int32_t selectId() const { return _selectId; }
    bool isRandom() const { return _isRandom; }
    items::Backgound* bgImg() const { return _bgImg.get(); }
    tools::BaseButton* randomBtn() const { return _randomBtn.get(); }
    engine::display::Image* hzLight() const { return _hzLight.get(); }
    engine::display::Image* hyLight() const { return _hyLight.get(); }
    engine::display::Image* hzCircle() const { return _hzCircle.get(); }
    engine::display::Image* hyCircle() const { return _hyCircle.get(); }
    tools::BaseButton* hzBtn() const { return _hzBtn.get(); }
    tools::BaseButton* hyBtn() const { return _hyBtn.get(); }
    // The figures (1 left, 2 right) and the value plates, as display objects.
    engine::display::DisplayObject* hzImg(int32_t which) const;
    engine::display::DisplayObject* hyImg(int32_t which) const;
    engine::display::Sprite* hzmp() const;
    engine::display::Sprite* hymp() const;
    // The card id of a figure and the values its plate shows ("hp", "atk", "def", "wis").
    int32_t cardIdOf(engine::display::DisplayObject* figure) const;
    std::array<std::string, 4> plateTexts(engine::display::Sprite* plate) const;
    ChooseNamePan* chPan() const { return _chPan.get(); }

private:
    using Position = std::array<double, 2>;

    // The picture of the camp atlas; an invisible point (traced) when the atlas has none.
    static platform::Ref<engine::textures::Texture> campTexture(const std::string& name);
    platform::Ref<CampMan> makeMan(const char* camp, size_t entry,
                                   void (ChooseCampPan::*click)(int32_t), const Position& at,
                                   double scale);
    void openNameDialogue();
    static void setScale(engine::display::DisplayObject* object, double scale);

    platform::Ref<items::Backgound> _bgImg;
    platform::Ref<tools::BaseButton> _randomBtn;

    platform::Ref<engine::display::Sprite> _hzSpr;
    platform::Ref<CampMan> _hzImg1;
    platform::Ref<CampMan> _hzImg2;
    platform::Ref<engine::display::Image> _hzLight;
    platform::Ref<engine::display::Image> _hzCircle;
    platform::Ref<ManProperty> _hzmp;
    platform::Ref<tools::BaseButton> _hzBtn;
    Position _hzPos1{110, 120};
    Position _hzPos2{400, 120};
    int32_t _hzBtnWid = 0;
    int32_t _hzType = 1;

    platform::Ref<engine::display::Sprite> _hySpr;
    platform::Ref<CampMan> _hyImg1;
    platform::Ref<CampMan> _hyImg2;
    platform::Ref<engine::display::Image> _hyLight;
    platform::Ref<engine::display::Image> _hyCircle;
    platform::Ref<ManProperty> _hymp;
    platform::Ref<tools::BaseButton> _hyBtn;
    Position _hyPos1{50, 550};
    Position _hyPos2{390, 570};
    int32_t _hyType = 1;

    int32_t _selectId = 0;
    bool _isRandom = false;
    platform::Ref<ChooseNamePan> _chPan;
    bool _disposed = false;
    bool _bgArrived = false;
};

}  // namespace game::ui::login
