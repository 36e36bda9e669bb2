#include "game/ui/MainPage.h"

#include "engine/core/Engine.h"
#include "engine/display/Stage.h"
#include "game/Global.h"
#include "game/IMainPageEntry.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/main/HomeScene.h"
#include "game/gameScene/novice/INoviceControl.h"
#include "game/gameScene/setting/IActivityPan.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/TextureCache.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainHeader.h"
#include "game/ui/baseUI/MainSetting.h"
#include "game/ui/baseUI/SysMsgScroll.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/MainLoop.h"
#include "platform/gpu/GpuContext.h"
#include "platform/utils/timers.h"

namespace game::ui {

namespace {

platform::Ref<MainPage>& mainPageInstance() {
    static auto* single = new platform::Ref<MainPage>;
    return *single;
}

// Start-up's way to the page: the page is built when start-up first asks for it.
class PageEntry : public IMainPageEntry {
public:
    engine::display::DisplayObject* page() override { return MainPage::gi(); }
    void setLoadMainBgOver(platform::Function fn) override {
        MainPage::gi()->loadMainBgOver = std::move(fn);
    }
};

void setStageColor(uint32_t color) {
    if (auto* engine = engine::core::Engine::current(); engine && engine->stage())
        engine->stage()->setColor(color);
}

}  // namespace

void MainPage::initUI() {
    if (isUIinit) return;
    isUIinit = true;
    // Its pictures are most of what the home page draws blended (about one stage of pixels a
    // frame): at four bytes a pixel the software rasteriser fills them by its fast path, at two
    // by its general one, which costs the page a third of its raster time. 4 MiB more.
    auto* engine = engine::core::Engine::current();
    const platform::gpu::GpuContext::FullDepthDecodes fullDepth(engine ? engine->context()
                                                                       : nullptr);
    UItextureAtlas = managers::NAssetManager::makeTextureAtlasFromCTF(TACTF, TAXML);
}

platform::Ref<engine::textures::Texture> MainPage::getMainTexture(const std::string& name) {
    // A name the atlas lacks leaves no entry: a later call asks the atlas again.
    return tools::TextureCache::gi()->fromAtlas(UItextureAtlas.get(), name);
}

void MainPage::disposeUI() {
    isUIinit = false;
    if (UItextureAtlas) {
        UItextureAtlas->dispose();
        UItextureAtlas = nullptr;
    }
}

MainPage* MainPage::gi() {
    auto& single = mainPageInstance();
    if (!single) single = platform::make<MainPage>();
    return single.get();
}

MainPage* MainPage::current() {
    return mainPageInstance().get();
}

const RunState::Entry MainPage::runState{RunState::Part::Screens, [] {
                                             if (auto& page = mainPageInstance())
                                                 page->removeFromParent(false);
                                             mainPageInstance() = nullptr;
                                             gameScene::IMainFrame::setCurrent(nullptr);
                                             disposeUI();
                                         }};

void MainPage::installEntry() {
    static PageEntry entry;
    IMainPageEntry::install(&entry);
}

MainPage::MainPage() {
    initUI();
    _mainSpr = platform::make<items::Backgound>(
        items::Backgound::MIAN, platform::Function::weak(this, &MainPage::loadBgOver));
    _sysMsg = baseUI::SysMsgScroll::gi();
    _sysMsg->setY(0);
    _sceneLayer = platform::make<engine::display::Sprite>();
    Global::sceneLayer = _sceneLayer;
    auto* header = baseUI::MainHeader::gi();
    header->setY(_sysMsg->height());
    baseUI::MainSetting::gi()->setY(800);
    auto* footer = baseUI::MainFooter::gi();
    footer->setY(Global::stageHeight - footer->height());
    auto home = platform::make<gameScene::main::HomeScene>();
    _home = home;
    _homeScene = home.get();
    _home->setY(160);
    header->setHeadData();
    IMainFrame::setCurrent(this);
    if (managers::UserInfo::gi().guide == 1)
        gameScene::setting::IActivityPan::gi().openWindow();
    else
        gameScene::novice::INoviceControl::gi().addTo(Global::systemLayer.get());
    Global::LOGIN_STATE = 2;
    mConstructing = false;
    // A cached picture arrived inside the constructor: report it once start-up has had the
    // page and set its callback.
    if (mBgArrived) {
        platform::Ref<MainPage> self(this);
        platform::MainLoop::current().post([self] { self->loadBgOver(); });
    }
}

MainPage::~MainPage() {
    if (mReleaseTimer) platform::utils::clearTimeout(mReleaseTimer);
    if (IMainFrame::current() == this) IMainFrame::setCurrent(nullptr);
}

void MainPage::loadBgOver() {
    if (mConstructing) {
        mBgArrived = true;
        return;
    }
    if (mAssembled) return;
    mAssembled = true;
    platform::Ref<MainPage> keep(this);
    if (loadMainBgOver) loadMainBgOver();
    addChild(_mainSpr.get());
    _mainSpr->flatten();
    addChild(windows::WindowsBgB::gi());
    setMainBg(true, true);
    addChild(_sceneLayer.get());
    addChild(baseUI::MainHeader::gi());
    addChild(baseUI::MainSetting::gi());
    addChild(baseUI::MainFooter::gi());
    addChild(_sysMsg);
    gameScene::SceneController::gi()->initSceneController(_homeScene);
    // Nothing else starts the tips: they run from the moment the frame is shown.
    _sysMsg->setData({});
}

void MainPage::setMainBg(bool mainBg, bool withWindow) {
    mMainBgAsked = mainBg;
    mWithWindowAsked = withWindow;
    auto* window = windows::WindowsBgB::gi();
    // Placed with the ask, not with the picture's coming: a screen moves it after asking.
    if (withWindow) window->setY(0);
    // The window background's picture is a full screen of texture: the home page, which hides
    // it, does not ask for it.
    if (withWindow && !mainBg && !mCovered) {
        window->setWindowsBg(1, 1);
        if (!window->pictureShown())
            window->onPictureShown = platform::Function::weak(this, &MainPage::showBackgrounds);
    }
    showBackgrounds();
}

void MainPage::setBackgroundsCovered(bool covered) {
    if (mCovered == covered) return;
    mCovered = covered;
    if (!covered) {
        setMainBg(mMainBgAsked, mWithWindowAsked);
        return;
    }
    showBackgrounds();
}

bool MainPage::backgroundReady() const {
    if (mCovered || !mWithWindowAsked) return true;
    if (mMainBgAsked) return !_mainSpr->pictureAway();
    return windows::WindowsBgB::gi()->pictureShown();
}

void MainPage::showBackgrounds() {
    auto* window = windows::WindowsBgB::gi();
    if (mWithWindowAsked && !mCovered) {
        if (mMainBgAsked) _mainSpr->restorePicture();
        // Never the window without its picture (the stage colour alone for a frame or two).
        const bool mainBg = !backgroundReady() || mMainBgAsked;
        window->setVisible(!mainBg);
        setStageColor(mainBg ? 0 : WINDOW_STAGE_COLOR);
        _mainSpr->setVisible(mainBg);
    } else {
        window->setVisible(false);
        _mainSpr->setVisible(false);
        setStageColor(0);
        // A picture still on its way stops now; one in place goes a second on: the scene that hides
        // them may take the same picture from the table of pictures as it opens (the hub's login
        // page the window's), which letting it go now would have it decode again in the scene's
        // opening frames.
        if (_mainSpr->pictureAway()) _mainSpr->releasePicture();
        if (window->bgBImg() && window->bgBImg()->pictureAway()) window->releasePicture();
        if (!mReleaseTimer)
            mReleaseTimer = platform::utils::setTimeout(
                platform::Function::weak(this, &MainPage::releaseHiddenPictures), 1000);
    }
}

void MainPage::releaseHiddenPictures() {
    mReleaseTimer = 0;
    if (mWithWindowAsked && !mCovered) return;
    _mainSpr->releasePicture();
    windows::WindowsBgB::gi()->releasePicture();
}

void MainPage::setHeaderVisible(bool value) {
    baseUI::MainHeader::gi()->setVisible(value);
}

void MainPage::setHeaderUIBg(int type) {
    baseUI::MainHeader::gi()->setUIBg(type);
}

void MainPage::setSideButtonsVisible(bool value) {
    baseUI::MainSetting::gi()->setVisible(value);
}

void MainPage::setFooterVisible(bool value) {
    baseUI::MainFooter::gi()->setVisible(value);
}

}  // namespace game::ui
