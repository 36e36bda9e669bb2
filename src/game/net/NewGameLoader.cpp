/*
 * Drives the login as a chain of callbacks: configuration sync, store sign-in, player check,
 * optional new-player screens, login, picture pre-load, and at last the root's gameReady(). Each
 * step is started by the answer to the one before or by a tap, and the receivers are weak
 * references to this sprite. `mRequestOut` keeps the login button from starting a second chain,
 * and `mDisposed` stops late answers at the top of their handlers. The account lives in two places
 * that are kept equal, the local account store and ApiLoader's static ids. The owner must call
 * startProcessVersion() after construction, since the constructor only builds the waiting screen.
 */
#include "game/net/NewGameLoader.h"

#include "engine/core/Engine.h"
#include "engine/utils/HAlign.h"
#include "game/Const.h"
#include "game/Global.h"
#include "game/NewGame.h"
#include "game/QZ_SDK.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/SoundManager.h"
#include "game/net/ApiLoader.h"
#include "game/net/INewPlayerFlow.h"
#include "game/net/InitCacheImage.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/tools/TextureLoader.h"
#include "game/tools/TimerUtil.h"
#include "game/ui/SystemPan.h"
#include "game/ui/login/ChooseNamePan.h"
#include "game/ui/login/NewPlayerScreens.h"
#include "platform/MainLoop.h"
#include "platform/Text16.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "platform/net/SharedObject.h"
#include "vex/VexConstant.h"

namespace game::net {
namespace {

using platform::Json;
using tools::Record;

constexpr double DESIGN_WIDTH = 640;
constexpr double DESIGN_HEIGHT = 960;

// The new player's screens: the game's own unless a test installed others.
INewPlayerFlow& newPlayerFlow() {
    INewPlayerFlow* flow = INewPlayerFlow::current();
    return flow ? *flow : ui::login::NewPlayerScreens::gi();
}

// Null when there is no engine or its root is not a NewGame; the callers then skip the root's step
// and go on.
NewGame* currentRoot() {
    auto* engine = engine::core::Engine::current();
    return engine ? dynamic_cast<NewGame*>(engine->root()) : nullptr;
}

std::string textOf(const Json& data, const char* key) {
    return Record::textField(data, key).value_or("");
}

// The name row shows no more than a nickname can hold, whatever the store or the server hand in.
std::string shownName(const std::string& name) {
    return platform::substring16(name, 0, ui::login::ChooseNamePan::MAX_NAME);
}

}  // namespace

// The atlas is static and may be absent, before the first loader is built or after a reset; a null
// texture is the answer then.
platform::Ref<engine::textures::Texture> NewGameLoader::loginTexture(const std::string& name) {
    return UItextureAtlas ? UItextureAtlas->getTexture(name) : nullptr;
}

std::string NewGameLoader::accountStoreName() {
    return Global::platform_type + STORE_NAME;
}

// The flag has to fall together with the atlas: left true, it would make the next constructor skip
// building a new one, and loginTexture would give null from then on.
const RunState::Entry NewGameLoader::runState{RunState::Part::Services, [] {
                                                  if (UItextureAtlas) UItextureAtlas->dispose();
                                                  UItextureAtlas = nullptr;
                                                  isUIinit = false;
                                              }};

NewGameLoader::NewGameLoader() {
    // Later login screens of the same run share the atlas, so it is built only by the first;
    // dispose() leaves it alone and the reset releases it.
    if (!isUIinit) {
        isUIinit = true;
        UItextureAtlas = managers::NAssetManager::makeTextureAtlasFromCTF(TACTF, TAXML);
    }
    // Fills `_uName`, which addLoginUI shows once the sync is over, and restores the ids of the
    // last account in ApiLoader.
    readAccountStore();
    managers::SoundManager::playSceneSound(managers::SoundManager::LOGINSCENE);

    addChild(platform::make<tools::DrawRectangle>(int32_t(DESIGN_WIDTH), int32_t(DESIGN_HEIGHT),
                                                  0x999999, 0, tools::DrawRectangle::RECT)
                 .get());
    if (auto logo = loginTexture("u_logo")) {
        _logoImg = platform::make<engine::display::Image>(logo.get());
        _logoImg->setX((DESIGN_WIDTH - 478) / 2);
        _logoImg->setY(30);
        addChild(_logoImg.get());
    }
    _checkTf = platform::make<engine::text::TextField>(int32_t(DESIGN_WIDTH), 40, CHECK_TEXT,
                                                       Global::BASEFONT, 25, 0xFFFFFF, true);
    _checkTf->setHAlign(engine::utils::HAlign::CENTER);
    _checkTf->setY(DESIGN_HEIGHT - 100);
    addChild(_checkTf.get());
}

NewGameLoader::~NewGameLoader() = default;

void NewGameLoader::readAccountStore() {
    auto store = platform::net::SharedObject::getLocal(accountStoreName());
    const Json& data = store->data();
    // A key the store lacks leaves the current value untouched, so a first run keeps an empty name
    // and whatever openId ApiLoader already holds.
    if (Record::hasOwn(data, "username")) _uName = textOf(data, "username");
    if (Record::hasOwn(data, "openId")) {
        if (auto id = Record::textField(data, "openId")) ApiLoader::openId = *id;
    }
    // A stored server id has no effect: there is one server.
    ApiLoader::serverId = _serverId;
    store->close();
}

// The listener goes on before startUp() so that the end of the sync cannot be missed. The
// controller is kept in `vc` for dispose() to take the listener back.
void NewGameLoader::startProcessVersion() {
    vc = platform::make<VersionControler>();
    vc->addEventListener(VersionControler::CONFIG_OVER,
                         platform::Function::weak(this, &NewGameLoader::configOver));
    vc->startUp();
}

void NewGameLoader::configOver() {
    platform::trace(VersionControler::CONFIG_OVER);
    platform::testTrace("configuration synced");
    addLoginUI();
}

void NewGameLoader::addText(platform::Ref<engine::text::TextField>& field, double width,
                            const std::string& text, const std::string& font, double x, double y) {
    field = platform::make<engine::text::TextField>(int32_t(width), 70, text, font, 25, 0, true);
    field->setHAlign(engine::utils::HAlign::LEFT);
    field->setTouchable(false);
    field->setX(x);
    field->setY(y);
    _loginSpr->addChild(field.get());
}

// The `_loginSpr` test makes a second call harmless: the rows and the button are built once.
void NewGameLoader::addLoginUI() {
    if (mDisposed || _loginSpr) return;
    _checkTf->setText("");
    _loginSpr = platform::make<engine::display::Sprite>();
    addChild(_loginSpr.get());

    auto box = loginTexture("login_box");
    _boxBtn1 = platform::make<tools::BaseButton>(
        box.get(), platform::Function::weak(this, &NewGameLoader::onNameClick), "", box.get());
    _boxBtn1->setX((DESIGN_WIDTH - 400) / 2);
    // On the 640 by 960 design the name row is at x 120 and y 640, the server row at y 720 and the
    // login button at y 840. The labels then start at x 140 and the values at x 260.
    _boxBtn1->setY(DESIGN_HEIGHT / 3 * 2);
    _loginSpr->addChild(_boxBtn1.get());
    _boxBtn2 = platform::make<tools::BaseButton>(
        box.get(), platform::Function::weak(this, &NewGameLoader::onAreaClick), "", box.get());
    _boxBtn2->setX(_boxBtn1->x());
    _boxBtn2->setY(_boxBtn1->y() + 80);
    _loginSpr->addChild(_boxBtn2.get());
    _loginBtn = platform::make<tools::BaseButton>(
        loginTexture("login_button").get(),
        platform::Function::weak(this, &NewGameLoader::onLoginClick));
    _loginBtn->setX((DESIGN_WIDTH - 214) / 2);
    _loginBtn->setY(DESIGN_HEIGHT / 8 * 7);
    _loginSpr->addChild(_loginBtn.get());

    auto& lang = tools::Lang::gi();
    addText(_uNameInfo, 150, lang.getSentence("exchaccount"), Global::BASEFONT, _boxBtn1->x() + 20,
            _boxBtn1->y());
    // The platform font, so that any name can be shown.
    addText(_uNameTf, 300, shownName(_uName), "", _uNameInfo->x() + 120, _boxBtn1->y());
    addText(_areaInfo, 150, lang.getSentence("selectarea"), Global::BASEFONT, _boxBtn1->x() + 20,
            _boxBtn2->y());
    addText(_areaTf, 300, AREA_TEXT, Global::BASEFONT, _uNameInfo->x() + 120, _boxBtn2->y());

    // The receiver must be in place before onNameClick() opens the store's view, because the token
    // of a sign-in comes back through it.
    QZ_SDK::gi().loginFun = platform::Function::weak(this, &NewGameLoader::loginCallBack);
    onNameClick();
}

// Serves both the tap on the name row and the automatic opening at the end of addLoginUI: a
// signed-in user gets the account page, anyone else the sign-in.
void NewGameLoader::onNameClick() {
    auto& sdk = QZ_SDK::gi();
    if (sdk.isLogin) {
        sdk.userCenter();
    } else {
        sdk.VarnekkaInit();
    }
}

// The token alone does not change the account; only the game server's answer to it, in onQZResult,
// brings the id that is stored.
void NewGameLoader::loginCallBack(const std::string& token) {
    if (mDisposed) return;
    ApiParams params;
    params.add("tokenkey", token);
    platform::make<ApiLoader>(true)->load(
        ApiLoader::QZLOGIN, params, platform::Function::weak(this, &NewGameLoader::onQZResult));
}

void NewGameLoader::onQZResult(const Json& data) {
    if (mDisposed) return;
    // Without an id that is a text or a number the account held stays; a name of another type
    // keeps the name held.
    const auto id = tools::Reply::textMember(data, "userid", tools::Reply::REQUIRED);
    if (!id) return;
    std::string name;
    // Three cases: a readable "username" is taken, an unreadable one falls back to the stored
    // name, and a reply without the key leaves the name empty. So {"userid": "42"} signs in
    // account 42 with an empty name, not with the name of the account before it.
    if (Record::hasOwn(data, "username")) {
        auto held = platform::net::SharedObject::getLocal(accountStoreName());
        name =
            tools::Reply::textMember(data, "username").value_or(textOf(held->data(), "username"));
    }
    loginUserName(name, *id);
}

void NewGameLoader::loginUserName(const std::string& name, const std::string& id) {
    // The row exists only after addLoginUI. It shows the shortened name, while the store below
    // keeps the full one.
    if (_uNameTf) _uNameTf->setText(shownName(name));
    auto store = platform::net::SharedObject::getLocal(accountStoreName());
    store->data()["username"] = name;
    store->data()["openId"] = id;
    store->data()["serverId"] = _serverId;
    store->close();
    // The same id goes to the store and to ApiLoader: the first is what readAccountStore finds at
    // the next start, the second serves the requests of this run.
    ApiLoader::openId = id;
    ApiLoader::serverId = _serverId;
}

void NewGameLoader::onLoginClick() {
    if (mDisposed || mRequestOut) return;
    auto& sdk = QZ_SDK::gi();
    // Without a sign-in the tap only opens the store's view and leaves `mRequestOut` false, so the
    // player can press the button again afterwards.
    if (!sdk.isLogin) {
        sdk.VarnekkaInit();
        return;
    }
    mRequestOut = true;
    platform::make<ApiLoader>(true)->load(
        ApiLoader::CHECKCREATE, {}, platform::Function::weak(this, &NewGameLoader::onCheckResult),
        platform::Function::weak(this, &NewGameLoader::onCheckFailed));
}

void NewGameLoader::onCheckFailed() {
    mRequestOut = false;
}

// Splits the chain: an existing player goes straight to loginURL with `mRequestOut` still set, so
// no tap gets in between. Any other reply, one without "existUser" included, leads to the new
// player's screens.
void NewGameLoader::onCheckResult(const Json& data) {
    if (mDisposed) return;
    const Json* exist = Record::member(data, "existUser");
    if (exist && Record::looseEquals(*exist, Json(1))) {
        loginURL();
        return;
    }
    // Those screens may stay open for long with no request out; loginURL sets the flag again when
    // the story ends.
    mRequestOut = false;
    if (auto* root = currentRoot()) root->removeBgImg();
    // Hidden, not removed: the screens' callbacks are weak, so the loader has to stay alive to
    // hear that the choice was made.
    setVisible(false);
    newPlayerFlow().chooseCamp(Global::gameLayer.get(),
                               platform::Function::weak(this, &NewGameLoader::sureChooseCamp));
}

void NewGameLoader::sureChooseCamp() {
    if (mDisposed) return;
    newPlayerFlow().playStory(Global::gameLayer.get(),
                              platform::Function::weak(this, &NewGameLoader::loginURL));
}

// Reached from the player check or from the end of the story, which is why it sets `mRequestOut`
// itself instead of relying on onLoginClick.
void NewGameLoader::loginURL() {
    if (mDisposed) return;
    mRequestOut = true;
    if (_loginSpr) _loginSpr->setVisible(false);
    _checkTf->setText(tools::Lang::gi().getRemote("loginmessge"));
    platform::make<ApiLoader>(true)->load(
        ApiLoader::LOGIN, {}, platform::Function::weak(this, &NewGameLoader::onLoginComplete),
        platform::Function::weak(this, &NewGameLoader::loginFailed));
}

// Also called by onLoginComplete for a reply without a player. It undoes the hiding and frees the
// button, so that the player can try again from the login screen.
void NewGameLoader::loginFailed() {
    if (mDisposed) return;
    mRequestOut = false;
    if (_loginSpr) _loginSpr->setVisible(true);
    // After the new player's screens the loader was hidden: it comes back with its controls.
    setVisible(true);
}

void NewGameLoader::onLoginComplete(const Json& data) {
    if (mDisposed) return;
    // Without the player's block there is no player to go on with.
    const Json* info = Record::member(data, "user_info");
    if (!info || !info->is_object()) {
        platform::trace("/user/login: the reply holds no player");
        loginFailed();
        return;
    }
    // The callback is a static function and not tied to this object, so the server clock goes on
    // ticking after the login screen is disposed. It is added only once the reply has proved to
    // hold a player. `mRequestOut` stays set from here on, which keeps the button dead during the
    // pre-load.
    tools::TimerUtil::addCallback(platform::Function(&NewGameLoader::callFun));
    gameInitialization = platform::make<Gameinitialization>();
    // Must come before the pre-load below, because it fills the Const lists that the pre-load
    // walks.
    gameInitialization->setLoginData(data);
    Global::hasCheckedVersion = true;
    auto& spinner = ui::SystemPan::gi();
    if (!spinner.isOnStage) spinner.addOnstage();
    auto& cache = InitCacheImage::gi();
    // Added before the first list starts, since an empty list dispatches LOADOVER from within
    // initCacheData.
    cache.addEventListener(InitCacheImage::LOADOVER,
                           platform::Function::weak(this, &NewGameLoader::onLoadOver));
    cache.initCacheData(Const::userCards, "cardHead_", tools::TextureLoader::CARDHEAD);
}

// Each flag names the list that has just ended, and the branch that sets it starts the next one:
// portraits, then card pictures from the same `userCards` ids, then equipment, then skills. The
// flag is set before initCacheData because an empty list calls this method again from inside that
// call. With no equipment and no skills, the end of the card pictures thus runs through the
// remaining branches in one nested chain.
void NewGameLoader::onLoadOver() {
    auto& cache = InitCacheImage::gi();
    if (!_isCH) {
        _isCH = true;
        platform::trace("cardheadover");
        cache.initCacheData(Const::userCards, "card_", tools::TextureLoader::CARD);
    } else if (!_isCD) {
        _isCD = true;
        platform::trace("cardover");
        cache.initCacheData(Const::userEquips, "equipment_", tools::TextureLoader::EQUIPMENT);
    } else if (!_isEQ) {
        _isEQ = true;
        platform::trace("equipmentover");
        cache.initCacheData(Const::userSkills, "skill_", tools::TextureLoader::SKILLEQUIPMENT);
    } else if (!_isSK) {
        _isSK = true;
        platform::trace("skillover");
        platform::testTrace("pictures pre-loaded");
        // The pre-load is finished, so the cache stops listening to the shared loader, which goes
        // on serving other pictures. gameReady() comes last, when both sets of listeners are off.
        cache.removeListener();
        cache.removeEventListener(InitCacheImage::LOADOVER,
                                  platform::Function::weak(this, &NewGameLoader::onLoadOver));
        if (auto* root = currentRoot()) root->gameReady();
    }
}

void NewGameLoader::callFun() {
    Global::serverTime += 1;
}

void NewGameLoader::dispose() {
    // A repeated call goes to the base class alone; the clean-up below runs once.
    if (mDisposed) {
        Sprite::dispose();
        return;
    }
    mDisposed = true;
    // A later store sign-in must not reach the server under the loaded player.
    auto& sdk = QZ_SDK::gi();
    // Compared first, so that a receiver installed meanwhile by another login screen is not
    // cleared by the disposal of this one.
    if (sdk.loginFun == platform::Function::weak(this, &NewGameLoader::loginCallBack))
        sdk.loginFun = nullptr;
    InitCacheImage::gi().removeEventListener(
        InitCacheImage::LOADOVER, platform::Function::weak(this, &NewGameLoader::onLoadOver));
    if (_loginSpr) {
        while (_loginSpr->numChildren() > 0) _loginSpr->removeChildAt(0, true);
    }
    while (numChildren() > 0) removeChildAt(0, true);
    // A sync still running may finish later; without the listener its end no longer reaches
    // configOver.
    if (vc) {
        vc->removeEventListener(VersionControler::CONFIG_OVER,
                                platform::Function::weak(this, &NewGameLoader::configOver));
        vc = nullptr;
    }
    Sprite::dispose();
}

}  // namespace game::net
