/*
 * Builds a bar with a home button and a scrolling icon list, and turns taps on them into scene
 * changes. The first gi() call runs the constructor, which takes the shared atlas from MainPage
 * and builds all the children, so the atlas has to be loaded before then or the bar comes up
 * without pictures. The order of iconArr ties the parts together: a row's place in the list is the
 * index that clickFooterFun switches on.
 */
#include "game/ui/baseUI/MainFooter.h"

#include <cmath>

#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/tools/AlertManager.h"
#include "game/tools/BaseButton.h"
#include "game/tools/Lang.h"
#include "game/ui/MainPage.h"
#include "game/ui/fillList.h"
#include "game/utils/DisplayObjectUtils.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/HorizontalLayout.h"

namespace game::ui::baseUI {

namespace {
// The holder is allocated once and not freed, so it stays valid during static destruction. It is
// returned by reference so that gi() can fill it and the reset entry can empty it.
platform::Ref<MainFooter>& mainFooterInstance() {
    static auto* single = new platform::Ref<MainFooter>;
    return *single;
}

}  // namespace

MainFooter* MainFooter::gi() {
    auto& single = mainFooterInstance();
    if (!single) single = platform::make<MainFooter>();
    return single.get();
}

MainFooter* MainFooter::current() {
    return mainFooterInstance().get();
}

// The reset only drops the reference; the next gi() builds a new bar from whatever atlas MainPage
// holds by then.
const RunState::Entry MainFooter::runState{RunState::Part::Screens,
                                           [] { mainFooterInstance() = nullptr; }};

// The names must stay in the order of the cases in clickFooterFun, because only the position links
// a picture to its action.
MainFooter::MainFooter()
    : iconArr{"u_framebutten04", "u_framebutten03", "u_framebutten05", "u_framebutten06",
              "u_framebutten07"} {
    Ta = MainPage::UItextureAtlas;
    makeUI();
}

void MainFooter::makeUI() {
    // Gives null without an atlas, so each user below tests the result and leaves its picture out.
    auto texture = [this](const char* name) {
        return Ta ? Ta->getTexture(name) : platform::Ref<engine::textures::Texture>();
    };
    if (auto bg = texture("u_mianfootbg")) {
        pan = platform::make<engine::display::Image>(bg.get());
        addChild(pan.get());
    }
    _listSpr = platform::make<engine::display::Sprite>();
    _listSpr->setY(15);
    addChild(_listSpr.get());
    if (auto home = texture("u_framebutten01")) {
        // The weak binding keeps the button from owning the bar that already owns it through
        // _listSpr.
        auto button = platform::make<tools::BaseButton>(
            home.get(), platform::Function::weak(this, &MainFooter::onClick));
        button->setName("home");
        button->setX(20);
        _listSpr->addChild(button.get());
    }
    for (const auto& name : iconArr) {
        // A row is added even when its picture is missing; skipping it would shift the later rows
        // onto the wrong action.
        auto item = platform::make<platform::DynamicObject>();
        if (auto t = texture(name.c_str()))
            item->set("itemIcon", platform::Value(platform::make<engine::display::Image>(t.get())));
        iconDataArr.emplace_back(item);
    }
    // Comes last because the list is filled from the rows collected above and is added to
    // _listSpr.
    bottomLink();
}

void MainFooter::bottomLink() {
    list = platform::make<toolkit::controls::List>();
    // With the list starting at x 110, its right edge lies 5 units inside the stage: a stage of
    // 640 gives a width of 525, from 110 to 635.
    list->setWidth(Global::stageWidth - 115);
    list->setHeight(90);
    list->setX(110);
    _listSpr->addChild(list.get());
    platform::Ref<toolkit::data::ListCollection> rows;
    ui::fillList(*list, rows, iconDataArr);
    list->setAllowMultipleSelection(true);
    list->setItemRendererFactory([this] { return tileListItemRendererFactory(); });
    auto layout = platform::make<toolkit::layout::HorizontalLayout>();
    layout->setVerticalAlign(toolkit::layout::HorizontalLayout::VERTICAL_ALIGN_JUSTIFY);
    layout->setGap(10);
    layout->setPaddingLeft(10);
    list->setLayout(toolkit::core::InterfaceRef<toolkit::layout::ILayout>(layout.get()));
    list->onClickItemFunction = platform::Function::weak(this, &MainFooter::clickFooterFun);
    list->setVerticalScrollPolicy("off");
    list->setHorizontalScrollPolicy("on");
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
MainFooter::tileListItemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    // Must be the same key under which makeUI stores the picture in each row.
    renderer->setIconField("itemIcon");
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// Each init call comes before switchScene because the scene field passed to it is read only
// afterwards. An index outside 0 to 4 does nothing.
void MainFooter::clickFooterFun(int32_t index) {
    auto* c = gameScene::SceneController::gi();
    switch (index) {
        case 0:
            c->initEquipOfficeScene();
            c->switchScene(c->currentSnece, c->_equipScene, false, false, false);
            break;
        case 1:
            c->initSkillOfficeScene();
            c->switchScene(c->currentSnece, c->_skillScene, false, false, false);
            break;
        case 2:
            tools::AlertManager::gi()->alertFlySentence(
                tools::Lang::gi().getSentence("actionnoopen"));
            break;
        case 3:
            c->initStoreScene();
            c->switchScene(c->currentSnece, c->_storeScene, false, true, false);
            break;
        case 4:
            c->gotoActivityScene(0);
            break;
        default:
            break;
    }
}

void MainFooter::onClick() {
    gameScene::SceneController::gi()->backHome();
}

// Finds the name's position in iconArr and handles it like a tap on that row: "u_framebutten05" is
// at index 2 and so shows the flying text. Unknown names and values that aren't strings are
// ignored.
void MainFooter::onBtnClick(const platform::Value& name) {
    if (!name.isString()) return;
    for (size_t i = 0; i < iconArr.size(); ++i)
        if (iconArr[i] == name.asString()) clickFooterFun(static_cast<int32_t>(i));
}

void MainFooter::onDuplicationClick() {
    auto* c = gameScene::SceneController::gi();
    c->initDuplicationScene();
    c->switchScene(c->currentSnece, c->_duplicationScene, true, false, false);
}

void MainFooter::disable() {
    // The veil is made on first use and kept, so it takes the stage width of that moment and later
    // calls add the same image again.
    if (!mask)
        mask = utils::DisplayObjectUtils::drawRoundRectImage(Global::stageWidth, 128, 0, 0.6, 0);
    addChild(mask.get());
}

void MainFooter::enable() {
    // The parent test lets enable() be called without an earlier disable(), or twice in a row.
    if (mask && mask->parent() == this) removeChild(mask.get());
}

}  // namespace game::ui::baseUI
