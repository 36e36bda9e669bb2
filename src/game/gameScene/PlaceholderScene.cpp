/*
 * Shows a titled page with a back button for a slot that has no registered screen. The
 * controller's switchScene calls initialize, which builds the children on the first visit and
 * signals SCENEREADY if the mode is AtOnce; that signal lets the controller show the page. The
 * battle slot takes a step before this: handOver answers "setBattleData" by calling the load-over
 * callback, and the controller switches to the page from there.
 */
#include "game/gameScene/PlaceholderScene.h"

#include <map>
#include <utility>

#include "engine/display/Quad.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/tools/Lang.h"

namespace game::gameScene {

namespace {
// The title of a slot: the caption of the button that opens it, where there is one.
std::string slotTitle(const std::string& slot) {
    using tools::Lang;
    // The table holds functions, not texts, so it is built once while the caption is looked up in
    // Lang at each call.
    static const std::map<std::string, std::string (*)()> captions{
        {"equipOffice", [] { return Lang::gi().getBtn("equipment"); }},
        {"skillOffice", [] { return Lang::gi().getBtn("skilloffice"); }},
        {"cardOffice", [] { return Lang::gi().getBtn("cardoffice"); }},
        {"campBattle", [] { return Lang::gi().getUI("camptitle"); }},
        {"duplication", [] { return Lang::gi().getBtn("stages"); }},
        {"duelInfo", [] { return Lang::gi().getBtn("duel"); }},
        {"grudge", [] { return Lang::gi().getBtn("friends"); }},
        {"allCardShow", [] { return Lang::gi().getBtn("handbook"); }},
        {"sendMsg", [] { return Lang::gi().getBtn("mail"); }},
        {"setting", [] { return Lang::gi().getBtn("setting"); }},
        {"practiceInfo", [] { return Lang::gi().getBtn("practice"); }},
        {"store", [] { return Lang::gi().getBtn("store"); }},
        {"package", [] { return Lang::gi().getBtn("bag"); }},
        {"activity", [] { return Lang::gi().getBtn("activity"); }}};
    // A slot without a row, or with an empty caption, is titled by its own name: "equipStrength"
    // has no row and shows as "equipStrength".
    const auto it = captions.find(slot);
    const std::string worded = it == captions.end() ? std::string() : it->second();
    return worded.empty() ? slot : worded;
}
}  // namespace

PlaceholderScene::PlaceholderScene(std::string slot, Ready readyMode, platform::Function loadOver)
    : ready(readyMode), mSlot(std::move(slot)), mLoadOver(std::move(loadOver)) {}

void PlaceholderScene::build() {
    auto title = platform::make<engine::text::TextField>(640, 60, slotTitle(mSlot),
                                                         Global::BASEFONT, 28, 0xFFFFFF);
    title->setY(220);
    addChild(title.get());
    // The back button: a plate at the top left, below the header, that goes back the way the
    // scene came.
    auto back = platform::make<engine::display::Quad>(120, 60, 0xC0392B);
    back->setName("back");
    back->setX(20);
    back->setY(BACK_Y);
    mBack = back.get();
    back->addEventListener(engine::events::TouchEvent::TOUCH,
                           platform::Function::weak(this, &PlaceholderScene::onBackTouch));
    addChild(back.get());
    auto caption = platform::make<engine::text::TextField>(120, 60, tools::Lang::gi().getBtn("back"),
                                                           Global::BASEFONT, 28, 0xFFFFFF);
    // The caption lies over the plate, so it must not take touches itself; onBackTouch looks for
    // touches on mBack alone.
    caption->setTouchable(false);
    caption->setX(back->x());
    caption->setY(back->y());
    addChild(caption.get());
    _isInit = true;
}

void PlaceholderScene::onBackTouch(engine::events::Event* e) {
    // Acts when the finger lifts, not on press or move.
    if (!static_cast<engine::events::TouchEvent*>(e)->getTouch(mBack,
                                                               engine::events::TouchPhase::ENDED))
        return;
    // Home comes back with its own frame (the main background), the other scenes as they were.
    auto* c = SceneController::gi();
    // switchScene records a last scene only with saveLast, so a slot such as "campBattle", opened
    // without it, has none unless it was set elsewhere, and goes home.
    if (lastScene() && lastScene() != c->_homeScene)
        c->backLastScene(true);
    else
        c->backHome();
}

void PlaceholderScene::initialize() {
    if (!_isInit) build();
    // The shared window background, as most screens show it.
    setMainBg(false, true);
    // Needed on every visit, not just the first, since switchScene adds the ready listener anew
    // each time.
    if (ready == Ready::AtOnce) signalReady();
}

void PlaceholderScene::handOver(std::string_view name, const std::vector<platform::Value>&,
                                const platform::Function&) {
    if (name == "setBattleData" && mLoadOver) mLoadOver();
}

void PlaceholderScene::signalReady() {
    dispatchEventWith(SCENEREADY);
}

}  // namespace game::gameScene
