#pragma once

#include <cstdint>

#include "engine/textures/TextureAtlas.h"
#include "game/RunState.h"
#include "game/gameScene/Scene.h"
#include "game/gameScene/campbattle/CampBattlePan.h"
#include "game/gameScene/campbattle/CampSignPan.h"
#include "game/items/Backgound.h"
#include "game/net/OneRequest.h"
#include "game/tools/ServerDay.h"
#include "game/tools/ServerDayWatch.h"
#include "platform/Value.h"

namespace game::gameScene::campbattle {

// The camp tourney: each visit asks the server for the tourney's state and shows the sign-up
// panel outside the battle period (a new one each visit) or the battle panel during it (built
// once and kept). The camp atlas is built once per run, by the first scene. The state holds until
// the period the server answered ends (its time left): while the scene shows, the scene asks
// again then, and until the server answers the next period (the sign-up turns into the battle at
// 12:00, the battle into the next day's sign-up at midnight); a refused sign-up, claim or battle
// and a collected reward ask again too.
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
    // Forgets the period of the state shown and asks for it again.
    void askAgain();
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
    void noteRemain(const platform::Json& reply);

    static inline bool isUIinit = false;
    static inline platform::Ref<engine::textures::TextureAtlas> _textureAtlas;

    platform::Ref<CampSignPan> _signPan;
    platform::Ref<CampBattlePan> _battlePan;
    int32_t _type = 0;
    // The state's request out (one at a time).
    net::OneRequest _dataRequest;
    tools::ServerDay _dataDay;
    platform::Ref<tools::ServerDayWatch> _watch;
    platform::Ref<items::Backgound> _bg;
    bool _bgReady = false;
    bool _bgArrivedEarly = false;
};

}  // namespace game::gameScene::campbattle
