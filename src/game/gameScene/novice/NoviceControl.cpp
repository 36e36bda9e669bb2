/*
 * Runs the new-player tutorial as an overlay: a dimming mask, a guide figure with a message, and a
 * ring to tap. The player's tutorial value picks the first step, and each accepted tap on the ring
 * then runs that step's scene call, moves _stepIndex on and places the parts for the next step.
 * Scene calls go through a Scenes object, which a test can replace. Calls whose request belongs to
 * the tutorial are wrapped in routed, which sets the global route flag just for their duration.
 * finish takes the overlay apart and releases the single instance and the shared atlas.
 */
#include "game/gameScene/novice/NoviceControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/display/Quad.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "engine/utils/HAlign.h"
#include "engine/utils/VAlign.h"
#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/novice/NoviceLang.h"
#include "game/gameScene/setting/IActivityPan.h"
#include "game/managers/CardManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/net/Gameinitialization.h"
#include "game/ui/baseUI/MainFooter.h"
#include "game/ui/baseUI/MainHeader.h"
#include "game/ui/baseUI/SysMsgScroll.h"
#include "motion/easing/Linear.h"
#include "platform/Error.h"
#include "platform/Trace.h"
#include "platform/gpu/GpuContext.h"
#include "toolkit/display/Scale9Image.h"

namespace game::gameScene::novice {

namespace {

struct Point {
    double x;
    double y;
};

// The ring's centre at each step (index = step - 1).
constexpr std::array<Point, NoviceLang::STEPS> kBtnPos = {{
    {75, 565},  {530, 560}, {470, 840}, {475, 900}, {530, 810}, {460, 850}, {320, 400},
    {540, 280}, {565, 80},  {70, 910},  {75, 565},  {530, 710}, {460, 840}, {450, 810},
    {575, 360}, {550, 270}, {565, 80},  {575, 360}, {450, 770}, {320, 750}, {70, 910},
}};
// The figure group's four places.
constexpr std::array<Point, 4> kManPos = {{{-40, 200}, {200, 200}, {-40, 350}, {-40, 100}}};
// The steps at places 1, 2 and 3; every other step is at place 0.
constexpr std::array<int32_t, 2> kIndexs = {1, 11};
// Step 20 is looked up in its own list below; a step must stand in only one of the three, since
// setBtnPos takes the first list that holds it.
constexpr std::array<int32_t, 9> kIndexs1 = {3, 4, 5, 6, 7, 8, 9, 14, 16};
constexpr std::array<int32_t, 1> kIndexs2 = {20};
// The checkpoint reached by the tap on each step (step 21 leaves it as it is).
constexpr std::array<int32_t, NoviceLang::STEPS> kBigStep = {1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4,
                                                             5, 5, 5, 5, 5, 6, 6, 6, 7, 0};

// Half the side of a 150 pixel ring picture, so that it turns about its centre.
constexpr double kRingPivot = 75;
// The side of the ring's touch square about its centre: inside the ring, and on the stage at
// every step's place.
constexpr double kRingTouch = 100;
constexpr double kBoxX = 110;
constexpr int32_t kBoxWidth = 300;
constexpr int32_t kBoxHeight = 150;

template <size_t N>
bool among(const std::array<int32_t, N>& steps, int32_t step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

// The Ref is allocated once and never deleted, so no display object is released during static
// destruction at program exit.
platform::Ref<NoviceControl>& instance() {
    static auto* single = new platform::Ref<NoviceControl>;
    return *single;
}

NoviceControl::Scenes& realScenes() {
    static NoviceControl::Scenes scenes;
    return scenes;
}

NoviceControl::Scenes*& testScenes() {
    static NoviceControl::Scenes* scenes = nullptr;
    return scenes;
}

// Asked anew on each use, so a replacement set by setScenes takes effect at the next tap.
NoviceControl::Scenes& scenes() {
    return testScenes() ? *testScenes() : realScenes();
}

// The end's reply carries what the end granted (cards, fragments, items, the leader's weapon).
void tutorialEnded(const platform::Json& data) {
    // The local value is set here too, so that the client agrees with the server without loading
    // the user again.
    managers::UserInfo::gi().guide = 1;
    net::Gameinitialization::takeOverHoldings(data);
    platform::testTrace("tutorial ended on the server");
}

// The main page's tutorial: the overlay goes up on the system layer once every screen its
// hooks press is built; over placeholders it says so and puts nothing up, so that no new
// player is left in a tutorial that cannot go on.
class Installed : public INoviceControl {
public:
    void addTo(engine::display::Sprite* systemLayer) override {
        std::string missing;
        // Collects every slot without a factory, separated by spaces, so the trace names them all
        // at once: "battle store" when those two are missing.
        for (const auto& slot : NoviceControl::hookedSlots())
            if (!SceneController::hasFactory(slot)) missing += (missing.empty() ? "" : " ") + slot;
        if (!missing.empty()) {
            platform::trace("tutorial overlay: not built yet (tutorial value " +
                            std::to_string(managers::UserInfo::gi().guide) +
                            "; placeholders: " + missing + ")");
            return;
        }
        if (!systemLayer) {
            platform::trace("tutorial overlay: no system layer");
            return;
        }
        // The first call builds the overlay, and its constructor reads the tutorial value to
        // choose the step, so that value must be loaded before addTo is called.
        auto* overlay = NoviceControl::gi();
        systemLayer->addChild(overlay);
        platform::trace("tutorial overlay: step " + std::to_string(overlay->stepIndex()) +
                        " (tutorial value " + std::to_string(managers::UserInfo::gi().guide) + ")");
    }
};

}  // namespace

platform::Ref<engine::textures::TextureAtlas> NoviceControl::UItextureAtlas;

// The names must match the slots SceneController registers its factories under; a name it does not
// know would keep the overlay from going up. A step that calls into a further screen needs that
// screen's slot here.
const std::vector<std::string>& NoviceControl::hookedSlots() {
    static const std::vector<std::string> slots = {"duplication",  "battle",     "store",
                                                   "cardInfo",     "cardOffice", "equipExchange",
                                                   "equipStrength"};
    return slots;
}

// The real controller and frame.
void NoviceControl::Scenes::gotoDuplicationScene() {
    SceneController::gi()->gotoDuplicationScene();
}
void NoviceControl::Scenes::gotoStoreScene() {
    SceneController::gi()->gotoStoreScene();
}
void NoviceControl::Scenes::gotoCardInfoScene(int32_t cardId, int32_t index) {
    SceneController::gi()->gotoCardInfoScene(cardId, index);
}
void NoviceControl::Scenes::backHome() {
    SceneController::gi()->backHome();
}
void NoviceControl::Scenes::backLastScene(bool dispose) {
    SceneController::gi()->backLastScene(dispose);
}
void NoviceControl::Scenes::noviceDuplication(int32_t row) {
    SceneController::gi()->noviceDuplication(row);
}
void NoviceControl::Scenes::noviceRecuit(int32_t step, platform::Function callback) {
    SceneController::gi()->noviceRecuit(step, std::move(callback));
}
void NoviceControl::Scenes::noviceCard(int32_t a, int32_t b) {
    SceneController::gi()->noviceCard(a, b);
}
void NoviceControl::Scenes::noviceSelectCard(int32_t step) {
    SceneController::gi()->noviceSelectCard(step);
}
void NoviceControl::Scenes::noviceBattle(int32_t type) {
    SceneController::gi()->noviceBattle(type);
}
void NoviceControl::Scenes::noviceEquip(int32_t step) {
    SceneController::gi()->noviceEquip(step);
}
void NoviceControl::Scenes::noviceStrenEquip(platform::Function callback) {
    SceneController::gi()->noviceStrenEquip(std::move(callback));
}
void NoviceControl::Scenes::setBattleOverFun(platform::Function callback) {
    SceneController::gi()->battleOverFun = std::move(callback);
}
// Only ever turns parts on: false leaves a part as it is and does not hide it. A header or footer
// that does not exist at the moment is passed over.
void NoviceControl::Scenes::showFrame(bool tips, bool header, bool footer) {
    if (tips) ui::baseUI::SysMsgScroll::gi()->setVisible(true);
    if (header)
        if (auto* bar = ui::baseUI::MainHeader::current()) bar->setVisible(true);
    if (footer)
        if (auto* bar = ui::baseUI::MainFooter::current()) bar->setVisible(true);
}

// The pointer is not owned, so the object must outlive its use here; null goes back to the real
// controller.
void NoviceControl::setScenes(Scenes* scenes) {
    testScenes() = scenes;
}

NoviceControl* NoviceControl::gi() {
    auto& single = instance();
    if (!single) single = platform::make<NoviceControl>();
    return single.get();
}

// Unlike gi, this never builds an overlay, so it can be used to ask whether one exists.
NoviceControl* NoviceControl::current() {
    return instance().get();
}

void NoviceControl::install() {
    static Installed installed;
    INoviceControl::install(&installed);
}

// Resets the static state between runs. It reads instance() and not gi(), which would build an
// overlay just to drop it. The ring's tween is killed first, because it would go on turning a ring
// that no longer belongs to a running overlay.
const RunState::Entry NoviceControl::runState{
    RunState::Part::Screens, [] {
        if (auto single = instance()) {
            motion::MotionTween::killTweensOf(single->_ringImg.get());
            single->removeFromParent(false);
        }
        instance() = nullptr;
        UItextureAtlas = nullptr;
        isUIinit = false;
        testScenes() = nullptr;
    }};

NoviceControl::NoviceControl() {
    // A second overlay after the end finds the atlas released and builds it again.
    if (!isUIinit || !UItextureAtlas) {
        isUIinit = true;
        // Its guide figure and turning ring are drawn over the dimmed page on every frame of
        // the tutorial: at four bytes a pixel the software rasteriser fills them by its fast
        // path, at two by its general one. The atlas is small (512 x 512: 0.5 MiB more).
        auto* engine = engine::core::Engine::current();
        // A named object, so that it lives to the end of this block and still covers the atlas
        // creation on the next line.
        const platform::gpu::GpuContext::FullDepthDecodes fullDepth(engine ? engine->context()
                                                                           : nullptr);
        UItextureAtlas = managers::NAssetManager::makeTextureAtlasFromCTF(TACTF, TAXML);
    }
    // Children are added from back to front: mask, figure group, touch square, ring. The ring and
    // its square must stay in front of the mask that covers the stage.
    _mask = platform::make<tools::DrawRectangle>(static_cast<int32_t>(Global::stageWidth),
                                                 static_cast<int32_t>(Global::stageHeight), 0, 0.4);
    addChild(_mask.get());
    _manSpr = platform::make<engine::display::Sprite>();
    addChild(_manSpr.get());
    _msgSpr = platform::make<engine::display::Sprite>();
    _manSpr->addChild(_msgSpr.get());
    _msgSpr->setX(kBoxX);
    if (auto slices = managers::NAssetManager::getScale9BgUI("u_msgbox", 20)) {
        auto box = platform::make<toolkit::display::Scale9Image>(slices.get(), 1);
        box->setWidth(kBoxWidth);
        box->setHeight(kBoxHeight);
        _msgSpr->addChild(box.get());
    } else {
        platform::trace("NoviceControl: no message box background \"u_msgbox\"");
    }
    _msgTf =
        platform::make<engine::text::TextField>(260, 150, "", Global::BASEFONT, 25, 0xFFFFFF, true);
    _msgTf->setHAlign(engine::utils::HAlign::LEFT);
    _msgTf->setVAlign(engine::utils::VAlign::TOP);
    _msgTf->setX(20);
    _msgTf->setY(10);
    _msgSpr->addChild(_msgTf.get());
    const bool hy = managers::UserInfo::gi().camp == managers::UserInfo::CAMP_HY;
    _person = platform::make<engine::display::Image>(texture(hy ? "n_hy" : "n_hz").get());
    _manSpr->addChild(_person.get());
    // The message starts at the lower edge of the figure, so this has to wait until the figure's
    // picture is made and its height is known.
    _msgSpr->setY(_person->height());
    _stepBtn = platform::make<engine::display::Sprite>();
    // The square is fully transparent and only takes the touches; the visible ring is a separate
    // picture, so its turning does not turn the touch area.
    auto square = platform::make<engine::display::Quad>(kRingTouch, kRingTouch, 0);
    square->setAlpha(0);
    _stepBtn->addChild(square.get());
    _stepBtn->addEventListener(engine::events::TouchEvent::TOUCH,
                               platform::Function::weak(this, &NoviceControl::onRingTouch));
    addChild(_stepBtn.get());
    _stepBtn->setPivotX(kRingTouch / 2);
    _stepBtn->setPivotY(kRingTouch / 2);
    _ringImg = platform::make<engine::display::Image>(texture("n_roll").get());
    _ringImg->setPivotX(kRingPivot);
    _ringImg->setPivotY(kRingPivot);
    // The ring picture lies over the square and would otherwise take the taps meant for it.
    _ringImg->setTouchable(false);
    addChild(_ringImg.get());
    completeHandler();
    // Must come last: it sets the text and moves the figure, the square and the ring, which all
    // have to exist by then.
    initNoviceData(1);
}

NoviceControl::~NoviceControl() = default;

platform::Ref<engine::textures::Texture> NoviceControl::texture(const std::string& name) const {
    auto found = UItextureAtlas ? UItextureAtlas->getTexture(name) : nullptr;
    if (found) return found;
    // A damaged atlas still gives an overlay that works: the part is a small grey square.
    platform::trace("NoviceControl: the tutorial atlas has no \"" + name + "\"");
    // The side of 150 is twice kRingPivot, so a grey square in place of the ring is still centred
    // on its step's place.
    return engine::textures::Texture::fromColor(150, 150, 0xFF808080);
}

// Also the tween's own completion callback, so it starts a new turn whenever it is called. The
// tween is kept in _tw, and the callback is weak so that it does not keep the overlay alive.
void NoviceControl::completeHandler() {
    if (!_ringImg) return;
    _tw = motion::MotionTween::to(
        _ringImg.get(), 80,
        motion::MotionTween::Vars::of(
            {{"rotation", 360},
             {"ease", motion::easing::Linear::easeNone},
             {"repeat", -1},
             {"onComplete", platform::Function::weak(this, &NoviceControl::completeHandler)}}));
}

// Turns the saved checkpoint into the step to go on from. Steps that only leave a screen are
// skipped, as that screen is not open after a restart: checkpoint 2 goes on at step 4, past step
// 3, which just closes the last scene. For checkpoints 3, 5 and 6 _isStep becomes false, and a
// resume message with its own ring place is shown in place of the step's usual layout.
void NoviceControl::initNoviceData(int32_t start) {
    _stepIndex = start;
    _bigStep = managers::UserInfo::gi().guide;
    _isStep = true;
    int32_t resumedRingX = 220;
    switch (_bigStep) {
        case 0:
            _stepIndex = 1;
            break;
        case 2:
            _stepIndex = 4;
            break;
        case 3:
            _stepIndex = 6;
            _isStep = false;
            resumedRingX = 225;
            break;
        case 4:
            _stepIndex = 11;
            break;
        case 5:
            _stepIndex = 14;
            _isStep = false;
            break;
        case 6:
            _stepIndex = 18;
            _isStep = false;
            break;
        case 7:
            _stepIndex = 18;
            break;
        default:
            // Any other value (1, negative, above 7) starts from the beginning.
            break;
    }
    if (_isStep) {
        setStep();
        return;
    }
    // _stepIndex already names the step to run, so the tap on this ring runs that step: after
    // checkpoint 3 it is step 6. From the following step on, setStep uses the normal places again.
    _msgTf->setText(NoviceLang::resumeText(_bigStep));
    _manSpr->setX(200);
    _manSpr->setY(200);
    placeRing(resumedRingX, 320);
    traceRing();
}

void NoviceControl::setStep() {
    setBtnPos();
    showMessage(_stepIndex);
    traceRing();
}

void NoviceControl::traceRing() const {
    // Where the ring stands now, on the stage (a window test taps it there).
    platform::testTrace("tutorial ring " + std::to_string(_stepIndex) + " " +
                        std::to_string(static_cast<int>(std::lround(_stepBtn->x()))) + " " +
                        std::to_string(static_cast<int>(std::lround(_stepBtn->y()))));
}

// Both parts have their pivot at their centre, 50 for the square and 75 for the picture, so the
// same coordinates put one exactly over the other.
void NoviceControl::placeRing(double x, double y) {
    for (engine::display::DisplayObject* part :
         {static_cast<engine::display::DisplayObject*>(_stepBtn.get()),
          static_cast<engine::display::DisplayObject*>(_ringImg.get())}) {
        part->setX(x);
        part->setY(y);
    }
}

// Counts as a tap only when the touch both began and ended on the ring. _ringPressed carries the
// first half over to the later event, and is cleared before the step runs so that one press gives
// one step.
void NoviceControl::onRingTouch(engine::events::Event* event) {
    auto* touches = dynamic_cast<engine::events::TouchEvent*>(event);
    if (!touches) return;
    if (touches->getTouch(_stepBtn.get(), engine::events::TouchPhase::BEGAN)) {
        _ringPressed = true;
        return;
    }
    auto* ended = touches->getTouch(_stepBtn.get(), engine::events::TouchPhase::ENDED);
    if (!ended || !_ringPressed) return;
    _ringPressed = false;
    const platform::geom::Point at(ended->globalX(), ended->globalY());
    // The finger may have slid off before lifting, so the end point is tested against the square
    // again. Without a stage the ring is no longer shown and the tap is dropped.
    if (_stepBtn->stage() && _stepBtn->hitTest(_stepBtn->globalToLocal(at), true)) onStepClick();
}

void NoviceControl::showRing(bool shown) {
    _stepBtn->setVisible(shown);
    _ringImg->setVisible(shown);
}

// Steps count from 1 and texts from 0. A step below 1 wraps to a huge index in the cast, but the
// first test rejects it before the array is read; a step past the last text shows an empty
// message.
void NoviceControl::showMessage(int32_t step) {
    const auto langs = NoviceLang::Langs();
    const auto index = static_cast<size_t>(step - 1);
    _msgTf->setText(step >= 1 && index < langs.size() ? langs[index] : std::string());
}

// Step 11, for example, puts the ring at (75, 565), the twelfth-from-last...
void NoviceControl::setBtnPos() {
    const auto& ring =
        kBtnPos[static_cast<size_t>(std::clamp(_stepIndex, 1, NoviceLang::STEPS) - 1)];
    placeRing(ring.x, ring.y);
    size_t place = 0;
    if (among(kIndexs, _stepIndex))
        place = 1;
    else if (among(kIndexs1, _stepIndex))
        place = 2;
    else if (among(kIndexs2, _stepIndex))
        place = 3;
    _manSpr->setX(kManPos[place].x);
    _manSpr->setY(kManPos[place].y);
    // At place 1 the figure stands at x 200, so the box moves to 0 within the group and ends at
    // 200 + 300 = 500 instead of 610.
    _msgSpr->setX(place == 1 ? 0 : kBoxX);
}

// The hook has to send its request before it returns, since the flag is cleared right after it.
// noviceStep is left at the checkpoint: the tap on step 5 sets it to 3.
template <typename Hook>
void NoviceControl::routed(int32_t checkpoint, Hook hook) {
    Global::isNoviceURL = true;
    Global::noviceStep = checkpoint;
    hook();
    // Only the hooked call's own request goes to the tutorial route: a level-up check or a
    // countdown sent later goes to its own.
    Global::isNoviceURL = false;
}

// Only hides the parts; the overlay stays on its layer and keeps its step. onStepClick still moves
// on after a hidden step, so showOver reveals the next step already laid out.
void NoviceControl::hide() {
    showRing(false);
    _manSpr->setVisible(false);
    _mask->setVisible(false);
    platform::testTrace("tutorial hidden");
}

// The guard matters because this is handed out as a callback and can be called after finish has
// emptied the overlay.
void NoviceControl::showOver() {
    if (_ended) return;
    showRing(true);
    _manSpr->setVisible(true);
    _mask->setVisible(true);
    platform::testTrace("tutorial shown");
}

void NoviceControl::onStepClick() {
    if (_ended) return;
    // The end releases the single instance: this object stays until the tap is handled.
    platform::Ref<NoviceControl> keep(this);
    Global::isNoviceURL = false;
    auto& s = scenes();
    const int32_t step = _stepIndex;
    platform::testTrace("tutorial step " + std::to_string(step));
    switch (step) {
        case 1:
        case 11:
            s.gotoDuplicationScene();
            break;
        case 2:
        case 12:
            hide();
            s.setBattleOverFun(platform::Function::weak(this, &NoviceControl::showOver));
            // One case serves both battles: step 2 reports checkpoint 2 and opens row 1, step 12
            // reports checkpoint 5 and opens row 2. The callback is set before this call so that
            // it is in place when the battle ends.
            routed(step == 2 ? 2 : 5, [&s, step] { s.noviceDuplication(step == 2 ? 1 : 2); });
            break;
        case 3:
            s.showFrame(true, true, false);
            s.backLastScene(true);
            break;
        case 4:
            s.gotoStoreScene();
            break;
        case 5:
            hide();
            routed(3, [this, &s] {
                s.noviceRecuit(1, platform::Function::weak(this, &NoviceControl::showOver));
            });
            break;
        case 6:
            s.noviceRecuit(2, nullptr);
            s.gotoCardInfoScene(0, 1);
            s.showFrame(true, false, true);
            break;
        case 7:
            s.noviceCard(2, 1);
            s.showFrame(true, false, false);
            break;
        case 8:
            s.noviceSelectCard(1);
            break;
        case 9:
            routed(4, [&s] { s.noviceSelectCard(2); });
            break;
        case 10:
            s.backHome();
            break;
        case 13:
            s.noviceBattle(1);
            break;
        case 14:
            s.noviceBattle(2);
            s.gotoCardInfoScene(0, 1);
            break;
        case 15:
            s.noviceCard(1, 1);
            break;
        case 16:
            s.noviceEquip(1);
            break;
        case 17:
            // After a resume at step 6 or 14 the flag is still false. Setting it here lets step 18
            // run its normal branch when the player gets there by playing on.
            _isStep = true;
            routed(6, [&s] { s.noviceEquip(2); });
            break;
        case 18:
            // Only a resume from checkpoint 6 arrives here with the flag false. It returns without
            // moving on, so the next tap is step 18 once more.
            if (!_isStep) {
                resumedStep18();
                return;
            }
            s.noviceCard(1, 1);
            break;
        case 19:
            s.noviceCard(1, 2);
            break;
        case 20:
            routed(7, [this, &s] {
                s.noviceStrenEquip(platform::Function::weak(this, &NoviceControl::strenBack));
            });
            break;
        default:
            finish();
            return;
    }
    // If the overlay was ended during the hook, its groups are already emptied and no further step
    // may be laid out.
    if (_ended) return;
    // The table agrees with the checkpoints given to routed: steps 2, 5, 9, 12, 17 and 20 are
    // where the value rises to 2, 3, 4, 5, 6 and 7.
    if (kBigStep[static_cast<size_t>(step - 1)] > 0)
        _bigStep = kBigStep[static_cast<size_t>(step - 1)];
    ++_stepIndex;
    setStep();
}

// Decides how a resume from checkpoint 6 goes on, by the weapon of the card in the second line-up
// position. With level 2 or more the tutorial ends and the result is false; otherwise, also when
// there is no such card, step 18 is prepared and the result is true.
bool NoviceControl::resumedStep18() {
    const int32_t secondSlot = managers::FightingTeamManager::gi().cardId2;
    const auto card =
        secondSlot > 0 ? managers::CardManager::gi().getCardVoByCardId(secondSlot) : nullptr;
    if (card && card->weaponLevel >= 2) {
        // The weapon is already strengthened: the tutorial ends here as its last step does.
        platform::trace("tutorial: the second card's weapon is at level " +
                        std::to_string(card->weaponLevel) + ", the tutorial ends");
        strenBack();
        finish();
        return false;
    }
    // Makes the next tap take the normal branch of step 18; left false, each tap would come back
    // here.
    _isStep = true;
    _manSpr->setX(0);
    _manSpr->setY(200);
    placeRing(570, 360);
    showMessage(18);
    traceRing();
    scenes().gotoCardInfoScene(0, 1);
    return true;
}

// Ends the overlay for good. The extra reference keeps this object alive after instance() lets go
// of it, and _ended is set before anything else so that callbacks arriving during the teardown do
// nothing.
void NoviceControl::finish() {
    platform::Ref<NoviceControl> keep(this);
    _ended = true;
    auto& s = scenes();
    s.backHome();
    if (_ringImg) motion::MotionTween::killTweensOf(_ringImg.get());
    _tw = nullptr;
    // The controller would otherwise keep calling into the released overlay after each battle.
    s.setBattleOverFun(nullptr);
    // The inner groups are emptied before the overlay itself. The members still hold references to
    // the groups, so the pointers in this list stay valid while their parents drop them.
    for (auto* group : {_manSpr.get(), _msgSpr.get(), static_cast<engine::display::Sprite*>(this)})
        while (group && group->numChildren() > 0) group->removeChildAt(0, true);
    removeFromParent(false);
    // Comes after the pictures are removed, as they draw from this atlas. Clearing the pointer and
    // isUIinit makes a later overlay build a new one.
    if (UItextureAtlas) UItextureAtlas->dispose();
    UItextureAtlas = nullptr;
    isUIinit = false;
    // Another overlay may have become the single instance by now; only this one's own entry is
    // cleared.
    if (instance().get() == this) instance() = nullptr;
    platform::testTrace("tutorial over");
    setting::IActivityPan::gi().openWindow();
}

// Tells the server that the tutorial is over. The route flag is cleared first, because this can be
// called while routed still has it set, and the closing request must not go to the tutorial route.
// The reply handler captures nothing, so it works without the overlay.
void NoviceControl::strenBack() {
    Global::isNoviceURL = false;
    // The reply may come after the overlay is gone (the resumed end releases it at once).
    platform::make<net::ApiLoader>(true)->load(net::ApiLoader::GUIDEOVER, {},
                                               platform::Function([](const platform::Value& data) {
                                                   tutorialEnded(platform::toJson(data));
                                               }),
                                               nullptr, true);
}

// Ends the tutorial locally with an empty reply, so no granted holdings are passed on.
void NoviceControl::onResult() {
    tutorialEnded(platform::Json());
}

}  // namespace game::gameScene::novice
