/*
 * Owns the atlas shared by the battle pictures and assembles the screen's display tree. The
 * constructor readies the atlas; setBattleUI then makes the parts in drawing order and ties the
 * events of the layers and the control to virtual handlers for a subclass to fill. The atlas is
 * static state: it can give up its storage and gets it back through initBattleTexture, which
 * getBattleTexture calls on every lookup.
 */
#include "game/gameScene/battle/BattleMainUI.h"

#include <cmath>

#include "engine/textures/ConcreteTexture.h"
#include "game/Global.h"
#include "game/gameScene/battle/BatPersonLayer.h"
#include "game/gameScene/battle/BattleBg.h"
#include "game/gameScene/battle/BattleInfo.h"
#include "game/gameScene/battle/BattleLast.h"
#include "game/gameScene/battle/EnterField.h"
#include "game/gameScene/battle/manager/BattleControl.h"
#include "game/managers/NAssetManager.h"
#include "game/tools/Lang.h"
#include "game/tools/TextureCache.h"
#include "game/ui/button/GreenBigButton.h"
#include "platform/Trace.h"

namespace game::gameScene::battle {

BattleMainUI::BattleMainUI() {
    initBattleTexture();
}

// Defined here because the header only forward-declares several of the types its Refs hold, and
// destroying those needs the full types.
BattleMainUI::~BattleMainUI() = default;

namespace {
// The atlas that `initBattleTexture` built, and whether its storage went.
engine::textures::TextureAtlas* builtAtlas = nullptr;
bool builtReleased = false;
}  // namespace

// Three cases: without an atlas one is built, an atlas built here whose storage went is uploaded
// again, and any other is left as it is. Repeated calls cost only the checks.
void BattleMainUI::initBattleTexture() {
    if (battleTextureAtlas) {
        // Compared by address: an atlas put in from outside differs from builtAtlas and is not
        // reloaded.
        if (battleTextureAtlas.get() == builtAtlas && builtReleased) {
            // The upload goes into the existing texture, so cached regions and the images that use
            // them stay valid.
            managers::NAssetManager::uploadCtfAgain(battleTextureAtlas->texture(), battleCTF);
            builtReleased = false;
        }
        return;
    }
    battleTextureAtlas = managers::NAssetManager::makeTextureAtlasFromCTF(battleCTF, battleXML);
    builtAtlas = battleTextureAtlas.get();
    builtReleased = false;
}

void BattleMainUI::releaseBattleTexture() {
    // Does nothing without an atlas, for one set from outside, or when the storage is already
    // gone. The atlas object and its regions remain, but have no picture data until
    // initBattleTexture runs.
    if (!battleTextureAtlas || battleTextureAtlas.get() != builtAtlas || builtReleased) return;
    battleTextureAtlas->texture()->root()->releaseStorage();
    builtReleased = true;
}

platform::Ref<engine::textures::Texture> BattleMainUI::getBattleTexture(const std::string& name) {
    // Comes before the cache lookup, because a cached region is of no use while the atlas storage
    // is gone.
    initBattleTexture();
    auto* cache = tools::TextureCache::gi();
    if (auto* cached = cache->getTexture(name)) return cached;
    auto texture = battleTextureAtlas->getTexture(name);
    if (texture) cache->cacheTexture(name, texture.get());
    return texture;
}

// Clears the address and the flag along with the atlas; otherwise a later atlas at the same
// address could pass for the released one.
const RunState::Entry BattleMainUI::runState{RunState::Part::Services, [] {
                                                 if (battleTextureAtlas)
                                                     battleTextureAtlas->dispose();
                                                 battleTextureAtlas = nullptr;
                                                 builtAtlas = nullptr;
                                                 builtReleased = false;
                                             }};

// A repeated call makes only what is missing. Some parts read earlier ones, so the order must
// hold: the title text takes its position from the plate, and the rival layer its x from the
// player's.
void BattleMainUI::setBattleUI() {
    const double w = Global::stageWidth;
    const double h = Global::stageHeight;
    if (!_contSpr) {
        _contSpr = platform::make<engine::display::Sprite>();
        addChild(_contSpr.get());
    }
    if (!_battleBg) {
        _battleBg = platform::make<BattleBg>();
        _contSpr->addChild(_battleBg.get());
    }
    if (!_sinfo) {
        _sinfo = platform::make<BattleInfo>();
        _sinfo->setX(30);
        _sinfo->setY(SELF_INFO_Y);
        _contSpr->addChild(_sinfo.get());
    }
    if (!_rinfo) {
        _rinfo = platform::make<BattleInfo>();
        _rinfo->setX(30);
        _rinfo->setY(RIVAL_INFO_Y);
        _contSpr->addChild(_rinfo.get());
    }
    if (!_titleImg) {
        auto plate = getBattleTexture("b_baomu");
        if (!plate) {
            platform::trace("BattleMainUI: the battle atlas has no b_baomu");
            plate = engine::textures::Texture::fromColor(338, 94, 0x00000000u);
        }
        _titleImg = platform::make<engine::display::Image>(plate.get());
        // On a stage 640 wide this is (640 - 338) / 2 + 10 = 161.
        _titleImg->setX((w - 338) / 2 + 10);
        _titleImg->setY(50);
        _titleImg->setVisible(false);
        _contSpr->addChild(_titleImg.get());
    }
    if (!_titleTf) {
        _titleTf = platform::make<engine::text::TextField>(320, 94, "", Global::BASEFONT, 40,
                                                           0xFFFFFF, true);
        _titleTf->setHAlign("center");
        _titleTf->setX(_titleImg->x());
        _titleTf->setY(_titleImg->y());
        _contSpr->addChild(_titleTf.get());
    }
    if (!_pSpr) {
        _pSpr = platform::make<engine::display::Sprite>();
        _contSpr->addChild(_pSpr.get());
    }
    if (!_selfLayer) {
        _selfLayer = platform::make<BatPersonLayer>(true);
        _selfLayer->setX(-100);
        _pSpr->addChild(_selfLayer.get());
        // Both layers report LAY_OVER to the same handler, so onReadyBattle has to expect a call
        // from each; loadOver is set on the rival's layer alone.
        _selfLayer->addEventListener(BatPersonLayer::LAY_OVER,
                                     platform::Function::weak(this, &BattleMainUI::onReadyBattle));
    }
    if (!_rivalLayer) {
        _rivalLayer = platform::make<BatPersonLayer>(false);
        _rivalLayer->setX(_selfLayer->x());
        _pSpr->addChild(_rivalLayer.get());
        _rivalLayer->loadOver = platform::Function::weak(this, &BattleMainUI::beginBattle);
        _rivalLayer->addEventListener(BatPersonLayer::LAY_OVER,
                                      platform::Function::weak(this, &BattleMainUI::onReadyBattle));
    }
    if (!_battleControl) {
        // Not added as a display child: it is handed content() and reports back through the three
        // events below.
        _battleControl = platform::make<manager::BattleControl>(content());
        _battleControl->addEventListener(
            manager::BattleControl::ROUND_OVER,
            platform::Function::weak(this, &BattleMainUI::onNextRound));
        _battleControl->addEventListener(
            manager::BattleControl::BATTLE_OVER,
            platform::Function::weak(this, &BattleMainUI::onBattleResult));
        _battleControl->addEventListener(
            manager::BattleControl::SKILL_ATTACK,
            platform::Function::weak(this, &BattleMainUI::showBlackBg));
    }
    if (!_jumpBtn) {
        _jumpBtn = platform::make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &BattleMainUI::onJumpClick),
            tools::Lang::gi().getBtn("jump"));
        _jumpBtn->setVisible(false);
        _jumpBtn->setX((w - _jumpBtn->width()) / 2);
        _jumpBtn->setY(h - 100);
        _contSpr->addChild(_jumpBtn.get());
    }
    if (!_roundEnter) {
        // Takes the atlas directly, so the atlas must exist by now; the constructor has seen to
        // that. Being a child of the screen itself and not of _contSpr, the banner covers
        // everything in there.
        _roundEnter = platform::make<EnterField>(battleTextureAtlas.get());
        // Shown only while a banner runs: at rest its parts wait beyond the stage's edges.
        _roundEnter->setVisible(false);
        addChild(_roundEnter.get());
    }
    // Cancels the layers' own x of -100, so their net offset is 0.
    _pSpr->setX(100);
    // The battle plays in the design area: fighters waiting to enter, the banner at rest and
    // cleared fighters stand beyond its edges and are never seen.
    const platform::geom::Rectangle area(0, 0, w, h);
    setClipRect(&area);
}

void BattleMainUI::showBlackBg(engine::events::Event* e) {
    // A null event gives an empty value, and data that is not a string gives an empty name; both
    // bring the background back.
    const platform::Value& data = e ? e->data() : platform::Value();
    const std::string name = data.isString() ? data.asString() : std::string();
    if (name.empty()) {
        _battleBg->setVisible(true);
        _titleImg->setVisible(false);
        // The text field itself is not hidden, so emptying it is what takes the name off the
        // screen.
        _titleTf->setText("");
    } else {
        _battleBg->setVisible(false);
        _titleImg->setVisible(true);
        _titleTf->setText(name);
    }
}

}  // namespace game::gameScene::battle
