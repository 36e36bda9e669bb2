#pragma once

#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "game/gameScene/Scene.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::ui::button {
class GreenBigButton;
}

namespace game::gameScene::battle {

class BattleBg;
class BattleInfo;
class BattleLast;
class BatPersonLayer;
class EnterField;
namespace manager {
class BattleControl;
}

// The base of the battle screen, and the owner of the battle atlas: one texture atlas built into
// the application with every picture of the battle screens. The atlas is built the first time a
// battle picture is needed; its storage goes when the battle is left and is uploaded again into
// the same texture as the next battle loads.
//
// The screen (built once by `setBattleUI`, bottom to top): the background, the two name bars,
// the skill-name plate, the two fighter layers, the skip button, and above them the round
// banner; the finale comes on top when it is first needed.
class BattleMainUI : public Scene {
public:
    // The embedded assets of the atlas: its compressed texture and its atlas XML.
    static constexpr const char* battleCTF = "battleUI_ctf";
    static constexpr const char* battleXML = "battleUI_xml";
    // Where the sides' name plates stand: the rival's at the top, the player's at the foot.
    static constexpr double RIVAL_INFO_Y = 10;
    static constexpr double SELF_INFO_Y = 880;
    // Null until first built.
    static inline platform::Ref<engine::textures::TextureAtlas> battleTextureAtlas;

    // Builds the atlas (scale 1, with mip maps) unless it exists, or uploads it again after
    // `releaseBattleTexture`.
    static void initBattleTexture();
    // Lets the storage of the atlas built here go (an atlas set from outside stays).
    static void releaseBattleTexture();
    // The region of that name, from the shared texture cache when it holds the name (region
    // names share the cache's one name space), else from the atlas, then cached. A name the
    // atlas lacks gives null and leaves no entry.
    static platform::Ref<engine::textures::Texture> getBattleTexture(const std::string& name);

    // Put back by `resetGame()`: drops the atlas (the application keeps it to its end).
    static const RunState::Entry runState;

    ~BattleMainUI() override;

    virtual void setBattleUI();
    // A skill's name shows the plate over a black field; an empty one takes it away.
    virtual void showBlackBg(engine::events::Event* e);
    virtual void onJumpClick() {}
    virtual void beginBattle() {}
    virtual void onReadyBattle() {}
    virtual void onNextRound(engine::events::Event*) {}
    virtual void onBattleResult() {}
    virtual void setBattleResult() {}

    BattleBg* battleBg() const { return _battleBg.get(); }
    engine::display::Sprite* contSpr() const { return _contSpr.get(); }
    BattleInfo* sinfo() const { return _sinfo.get(); }
    BattleInfo* rinfo() const { return _rinfo.get(); }
    engine::display::Image* titleImg() const { return _titleImg.get(); }
    engine::text::TextField* titleTf() const { return _titleTf.get(); }
    EnterField* roundEnter() const { return _roundEnter.get(); }
    BatPersonLayer* selfLayer() const { return _selfLayer.get(); }
    BatPersonLayer* rivalLayer() const { return _rivalLayer.get(); }
    ui::button::GreenBigButton* jumpBtn() const { return _jumpBtn.get(); }
    manager::BattleControl* battleControl() const { return _battleControl.get(); }
    BattleLast* batLast() const { return _batLast.get(); }

protected:
    BattleMainUI();

    platform::Ref<BattleBg> _battleBg;
    platform::Ref<engine::display::Sprite> _pSpr;
    platform::Ref<engine::display::Image> _titleImg;
    platform::Ref<engine::text::TextField> _titleTf;
    platform::Ref<engine::display::Sprite> _contSpr;
    platform::Ref<BattleInfo> _sinfo;
    platform::Ref<BattleInfo> _rinfo;
    platform::Ref<EnterField> _roundEnter;
    platform::Ref<BatPersonLayer> _selfLayer;
    platform::Ref<BatPersonLayer> _rivalLayer;
    platform::Ref<ui::button::GreenBigButton> _jumpBtn;
    platform::Ref<manager::BattleControl> _battleControl;
    platform::Ref<BattleLast> _batLast;
};

}  // namespace game::gameScene::battle
