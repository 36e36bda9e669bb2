#pragma once

#include <cstdint>

#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "game/gameScene/Scene.h"
#include "game/gameScene/campbattle/CampBattlePan.h"
#include "game/gameScene/campbattle/CampSignPan.h"
#include "game/items/Backgound.h"
#include "platform/Value.h"

namespace game::gameScene::campbattle {

// The camp tourney: each visit asks the server for the tourney's state and shows the sign-up
// panel outside the battle period (a new one each visit) or the battle panel during it (built
// once and kept). The camp atlas is built once per run, by the first scene. When the battle
// period runs out on the screen, the scene asks for the state again.
class CampBattleScene : public Scene {
public:
    static constexpr const char* battleCTF = "campUI_ctf";
    static constexpr const char* battleXML = "campUI_xml";

    CampBattleScene();
    PLATFORM_CLASS_NAME("game.gameScene.campbattle::CampBattleScene")

    // Registers the scene as the "campBattle" slot's factory.
    static void registerScene();
    // Put back by `resetGame()`: forgets the camp atlas and the awards window.
    static const RunState::Entry runState;
    static engine::textures::TextureAtlas* textureAtlas() { return _textureAtlas.get(); }

    void initialize() override;
    void loadBgOver();
    void sendURL();
    void onDataResult(const platform::Json& reply);
    void setCampUI(const platform::Json& reply);
    void switchOut() override;
    void switchIn() override;
    void disposeScene() override {}

    CampSignPan* signPan() const { return _signPan.get(); }
    CampBattlePan* battlePan() const { return _battlePan.get(); }
    int32_t type() const { return _type; }

private:
    void showFrame();

    static inline bool isUIinit = false;
    static inline platform::Ref<engine::textures::TextureAtlas> _textureAtlas;

    platform::Ref<CampSignPan> _signPan;
    platform::Ref<CampBattlePan> _battlePan;
    int32_t _type = 0;
    platform::Ref<items::Backgound> _bg;
    bool _bgReady = false;
    bool _bgArrivedEarly = false;
};

}  // namespace game::gameScene::campbattle
