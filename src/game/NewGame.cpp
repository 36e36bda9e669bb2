/*
 * Takes the game from an empty stage to its main page in steps driven by callbacks. Being added to
 * the stage fills the Global metrics, then startUpGame builds the display tree under _mainSpr and
 * starts the loader. After that the object waits: onLoadOver and gameReady each set a flag and try
 * initScene, which goes on only when all its conditions hold. The main page entry later calls
 * loadMainBgOver, which clears the login parts and fills gameLayer.
 */
#include "game/NewGame.h"

#include "engine/core/Engine.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "game/Global.h"
#include "game/IMainPageEntry.h"
#include "game/SceneLine.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/FontManager.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/SoundManager.h"
#include "game/net/NewGameLoader.h"
#include "game/tools/FingerTouches.h"
#include "game/ui/SystemPan.h"
#include "platform/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "vex/VexConstant.h"

namespace game {

NewGame::NewGame() {
    addEventListener(engine::events::Event::ADDED_TO_STAGE,
                     platform::Function::weak(this, &NewGame::addedToStageHandler));
}

NewGame::~NewGame() = default;

void NewGame::addedToStageHandler() {
    // Everything below builds new objects, so the listener goes first: being added to the stage
    // again must not build a second set.
    removeEventListener(engine::events::Event::ADDED_TO_STAGE,
                        platform::Function::weak(this, &NewGame::addedToStageHandler));
    Global::stageWidth = 640;
    Global::stageHeight = 960;
    vex::VexConstant::StageWidth = 640;
    vex::VexConstant::StageHeight = 960;
    auto* stage = engine::core::Engine::current()->stage();
    Global::stageAllWidth = stage->stageWidth();
    Global::stageAllHeight = stage->stageHeight();
    // The surplus over the design size is split evenly and a fraction is dropped: a 640 x 1136
    // stage gives 0 across and (1136 - 960) / 2 = 88 down. A smaller stage gives a negative
    // margin, which the later "> 0" tests treat as none.
    Global::stageSpaceW = static_cast<int32_t>((Global::stageAllWidth - Global::stageWidth) / 2);
    Global::stageSpaceH = static_cast<int32_t>((Global::stageAllHeight - Global::stageHeight) / 2);

    if (auto bitmap = managers::NAssetManager::getBitmapFromLib(sceneBg)) {
        auto texture = engine::textures::Texture::fromBitmap(bitmap.get(), false, false, 1, "bgra");
        _bgImg = platform::make<engine::display::Image>(texture.get());
        _bgImg->setTouchable(false);
        _bgImg->setWidth(Global::stageAllWidth);
        _bgImg->setHeight(Global::stageAllHeight);
        // Index 0 keeps the picture behind _mainSpr, which startUpGame adds afterwards.
        addChildAt(_bgImg.get(), 0);
    } else {
        platform::trace("the login background " + std::string(sceneBg) + " is missing");
    }
    startUpGame();
    if (Global::stageSpaceH > 0) {
        // The first gi() places the strips from the margins, so it must follow their computation.
        // They stay hidden while the login background fills the whole stage; loadMainBgOver shows
        // them.
        SceneLine::gi()->setVisible(false);
        addChild(SceneLine::gi());
    }
}

void NewGame::startUpGame() {
    managers::SoundManager::setSceneSoundOpen(true);
    managers::SoundManager::setActionSoundOpen(true);
    _mainSpr = platform::make<engine::display::Sprite>();
    addChild(_mainSpr.get());
    _gamerLoader = platform::make<net::NewGameLoader>();
    _mainSpr->addChild(_gamerLoader.get());
    initFontGame();
    initGameLayer();
    // Shifting the common parent centres the loader and all layers at once, so their children can
    // count from the design area's corner.
    if (Global::stageSpaceW > 0) _mainSpr->setX(Global::stageSpaceW);
    if (Global::stageSpaceH > 0) _mainSpr->setY(Global::stageSpaceH);
    // Started last, so that fonts and layers exist by the time the loader makes progress.
    _gamerLoader->startProcessVersion();
}

void NewGame::initFontGame() {
    managers::FontManager::gi()->registbb_Font();
}

// The order of the addChild calls is the stacking order: debugLayer lowest, systemLayer on top,
// and all of them above the loader added earlier. Each layer except debugLayer is also published
// in Global for other code.
void NewGame::initGameLayer() {
    Global::root = this;
    debugLayer = platform::make<engine::display::Sprite>();
    _mainSpr->addChild(debugLayer.get());
    gameLayer = platform::make<engine::display::Sprite>();
    _mainSpr->addChild(gameLayer.get());
    Global::gameLayer = gameLayer;
    windowLayer = platform::make<engine::display::Sprite>();
    _mainSpr->addChild(windowLayer.get());
    Global::windowLayer = windowLayer;
    tools::FingerTouches::watchWindows(windowLayer.get());
    duplicationLayer = platform::make<engine::display::Sprite>();
    _mainSpr->addChild(duplicationLayer.get());
    Global::duplicationLayer = duplicationLayer;
    systemLayer = platform::make<engine::display::Sprite>();
    _mainSpr->addChild(systemLayer.get());
    Global::systemLayer = systemLayer;
    // One of the conditions initScene tests, so it is set only after every layer exists.
    Global::hasReadyGame = true;
}

void NewGame::onLoadOver() {
    _isLoadAnim = true;
    platform::trace("animationover");
    initScene();
}

void NewGame::gameReady() {
    _isReady = true;
    initScene();
}

void NewGame::initScene() {
    // An early return leaves nothing pending: whichever condition comes last, initScene has to be
    // called again after it.
    if (!_isLoadAnim || !_isReady || !Global::hasCheckedVersion || !Global::hasReadyGame) return;
    // Both completions may arrive more than once; the page is asked for once.
    if (mPageAsked) return;
    mPageAsked = true;
    // Stored before the callback is handed over, because loadMainBgOver reads the page from it.
    mEntry = IMainPageEntry::current();
    if (!mEntry) {
        platform::trace("NewGame: no main page to hand over to (IMainPageEntry is not installed)");
        return;
    }
    mEntry->setLoadMainBgOver(platform::Function::weak(this, &NewGame::loadMainBgOver));
}

void NewGame::loadMainBgOver() {
    if (mHandedOver) return;
    mHandedOver = true;
    platform::testTrace("main page");
    ui::SystemPan::gi().removeFromStage();
    managers::ActivityManager::initActivityUI();
    if (_gamerLoader) {
        _gamerLoader->removeFromParent(true);
        _gamerLoader = nullptr;
    }
    removeBgImg();
    // The page goes in after the loader and background are gone; without a page gameLayer simply
    // gets nothing.
    if (auto* page = mEntry ? mEntry->page() : nullptr) gameLayer->addChild(page);
    if (Global::stageSpaceH > 0) SceneLine::gi()->setVisible(true);
}

void NewGame::removeBgImg() {
    if (!_bgImg) return;
    _bgImg->removeFromParent(true);
    _bgImg = nullptr;
}

}  // namespace game
