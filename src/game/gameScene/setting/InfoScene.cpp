/*
 * Builds and shows a page of framed text panels whose content comes from the subclass. The first
 * initialize makes the tab, passes panelData to setHelpUI and adds the back button; later ones
 * only set the background, hide the main frame's header and side buttons and report ready.
 * setHelpUI has makePanel turn each object entry into a panel and wraps it in a record for the
 * list. setRoll creates that list once, and later data refills it.
 */
#include "game/gameScene/setting/InfoScene.h"

#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "toolkit/display/Scale9Image.h"

namespace game::gameScene::setting {

namespace {

using engine::text::TextField;
using platform::Value;

constexpr double PANEL_WIDTH = 610;
constexpr double PANEL_HEIGHT = 200;

platform::Ref<engine::display::DisplayObject> frame() {
    if (auto textures = ui::WidgetAssets::getScale9BgUI("u_frameH")) {
        auto plate = platform::make<toolkit::display::Scale9Image>(textures.get(), 1.0);
        plate->setWidth(PANEL_WIDTH);
        plate->setHeight(PANEL_HEIGHT);
        return plate;
    }
    // No frame picture: an unframed panel of the same size.
    auto plate = platform::make<engine::display::Quad>(PANEL_WIDTH, PANEL_HEIGHT, 0x000000);
    // Invisible, yet the quad still has its full size, so the panel keeps its bounds and the rows
    // stack as they would with the picture.
    plate->setAlpha(0);
    return plate;
}

}  // namespace

InfoScene::~InfoScene() = default;

platform::Ref<engine::display::Sprite> InfoScene::framedPanel(const platform::Json& data,
                                                              const PanelStyle& style) {
    auto panel = platform::make<engine::display::Sprite>();
    panel->addChild(frame().get());
    if (style.withIcon) {
        // The icon needs both a name in the data and a texture for it; if either is missing, the
        // panel is built without one and the texts stay where they are.
        if (const auto name = tools::Record::textField(data, "icon")) {
            if (auto texture = ui::WidgetAssets::getIconUI(*name)) {
                auto icon = platform::make<engine::display::Image>(texture.get());
                icon->setName("icon");
                icon->setX(30);
                icon->setY(30);
                panel->addChild(icon.get());
            }
        }
    }
    auto title =
        platform::make<TextField>(200, 40, tools::Record::textField(data, "title").value_or(""),
                                  Global::BASEFONT, style.titleSize, 0xF8CE2C, true);
    title->setName("title");
    title->setHAlign("left");
    title->setX(style.titleX);
    title->setY(10);
    panel->addChild(title.get());
    auto body =
        platform::make<TextField>(510, 140, tools::Record::textField(data, "content").value_or(""),
                                  Global::BASEFONT, style.bodySize, 0xFFFFFF, true);
    body->setName("content");
    body->setHAlign("left");
    body->setVAlign("top");
    body->setX(title->x());
    // With the title at 10 and a gap of 40 the body starts at 50 and, being 140 high, ends at 190,
    // inside the 200-high frame.
    body->setY(title->y() + style.bodyGap);
    panel->addChild(body.get());
    return panel;
}

void InfoScene::initialize() {
    // Comes first because placing the tab and, in setRoll, the list both read _winBg.
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    _winBg->setWindowsBg(1, 2);
    if (!_isInit) {
        if (!_laber) {
            _laber = platform::make<tools::ButtonGroup>(nullptr, nullptr,
                                                        std::vector<Value>{Value(tabTitle())});
            addChild(_laber.get());
            _winBg->setLaberPos(_laber.get(), int32_t(_winBg->y()), 1);
            _laber->defaultSelectBtn(0);
        }
        setHelpUI(panelData());
        mBack = platform::make<ui::button::BlueButton>(
            platform::Function::weak(this, &InfoScene::onBackClick),
            tools::Lang::gi().getBtn("back"));
        addChild(mBack.get());
        mBack->setBackSize(100, 50);
        mBack->setX(Global::stageWidth - 120);
        // Follows the tab's y, so the tab must have been placed by now.
        mBack->setY(_laber->y() - 6);
        _isInit = true;
    }
    // Outside the first-time block, so each showing hides them again; without a main frame there
    // is nothing to hide.
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(false);
        frame->setSideButtonsVisible(false);
    }
    dispatchEventWith(SCENEREADY);
}

void InfoScene::setHelpUI(const platform::Json& data) {
    // Cleared before the check, so data that is no list leaves no panels behind.
    _items.clear();
    if (data.is_array()) {
        for (const auto& entry : data) {
            if (!entry.is_object()) continue;
            auto record = platform::make<platform::DynamicObject>();
            // panelAt reads the panel back under this same key.
            record->set("icon", Value(makePanel(entry)));
            _items.emplace_back(record);
        }
    }
    // Later calls refill the existing list; another setRoll would add a second one over it.
    if (!_cardList)
        setRoll();
    else
        ui::fillList(*_cardList, iconListConllection, _items);
}

void InfoScene::setRoll() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, iconListConllection, _items);
    _layout = ui::stackRows(*_cardList, {.gap = 10, .top = 5});
    _cardList->setWidth(610);
    _cardList->setHeight(680);
    _cardList->setX(15);
    // A background top of 60 puts the list at 110; without a background it starts at 50.
    _cardList->setY(_winBg ? _winBg->winBgY() + 50 : 50);
    addChild(_cardList.get());
}

void InfoScene::onBackClick() {
    SceneController::gi()->backLastScene(true);
}

// Gives null for an index past the end, and also when the record holds no sprite.
engine::display::Sprite* InfoScene::panelAt(size_t i) const {
    if (i >= _items.size()) return nullptr;
    auto* record = dynamic_cast<platform::DynamicObject*>(_items[i].asObject());
    return record ? dynamic_cast<engine::display::Sprite*>(record->get("icon").asObject())
                  : nullptr;
}

}  // namespace game::gameScene::setting
