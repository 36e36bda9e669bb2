/*
 * Builds the two faces of one page as sprites, _spr1 and _spr2, and switches between them. The
 * constructor creates both with their widgets and leaves both hidden, so nothing shows until data
 * comes. setFirstData fills and shows the first face, setFirstAddData the second, and each hides
 * the other, so at most one is visible. A tap ends in one of the two stored callbacks, with the
 * four attribute handlers going through chosen.
 */
#include "game/gameScene/activity/dash/DashFirstPan.h"

#include <utility>

#include "game/Global.h"
#include "game/gameScene/activity/Activity.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"

namespace game::gameScene::activity::dash {

namespace {

using items::TextBgItem;
using tools::Lang;

// Adds the plate to the given face and also returns a reference, which the panel keeps so that
// later setters can change the text. Position and height are in the face's own coordinates.
platform::Ref<TextBgItem> plate(engine::display::Sprite* face, const std::string& text,
                                int32_t kind, uint32_t colour, int32_t height, double x, double y) {
    auto item = platform::make<TextBgItem>(text, kind, 30, colour, true);
    item->setBgSize(300, height);
    item->setX(x);
    item->setY(y);
    face->addChild(item.get());
    return item;
}

}  // namespace

DashFirstPan::DashFirstPan(platform::Function clickEnterFun, platform::Function firstAddFun)
    : _clickEnterFun(std::move(clickEnterFun)), _firstAddFun(std::move(firstAddFun)) {
    const double width = Activity::stageWidth();
    const auto& lang = Lang::gi();
    _spr1 = platform::make<engine::display::Sprite>();
    _spr1->setY(400);
    _spr1->setVisible(false);
    addChild(_spr1.get());
    _spr2 = platform::make<engine::display::Sprite>();
    _spr2->setVisible(false);
    addChild(_spr2.get());

    _dashBtn = platform::make<ui::button::GreenButton>(
        platform::Function::weak(this, &DashFirstPan::onDashClick), lang.getBtn("dashbutton"));
    _dashBtn->setName("start");
    _dashBtn->setX((width - _dashBtn->btnWidth) / 2);
    _spr1->addChild(_dashBtn.get());
    _infoItem = plate(_spr1.get(), "", TextBgItem::MAIN_L, 0xFFFFFF, 40, (width - 300) / 2,
                      _dashBtn->y() + 80);

    _addInfo = platform::make<engine::text::TextField>(int32_t(width), 35, "", Global::BASEFONT, 30,
                                                       0xFFFFFF, true);
    _addInfo->setHAlign("center");
    _addInfo->setY(100);
    _spr2->addChild(_addInfo.get());
    _addItem = plate(_spr2.get(), "", TextBgItem::INPUTBG, 0xECCB96, 50, (width - 300) / 2,
                     _addInfo->y() + 100);
    // Placed from the plate above it: _addInfo at 100 puts _addItem at 200, and its height of 50
    // plus a gap of 10 puts this one at 260.
    _selItem = plate(_spr2.get(), lang.getActivity("dashselbeg"), TextBgItem::INPUTBG, 0xECCB96, 50,
                     _addItem->x(), _addItem->y() + 50 + 10);

    // Four equal columns after a left margin of 40. With a width of 640 the step is 150, so the
    // buttons stand at 40, 190, 340 and 490.
    const int32_t step = int32_t((width - 40) / 4);
    auto attribute = [&](const char* icon, void (DashFirstPan::*click)(), int k, const char* name) {
        auto texture = ui::WidgetAssets::getIconUI(icon);
        auto button = platform::make<tools::BaseButton>(
            texture.get(), platform::Function::weak(this, click), "", nullptr);
        button->setName(name);
        button->setScaleX(0.8);
        button->setScaleY(0.8);
        button->setX(40 + k * step);
        button->setY(400);
        _spr2->addChild(button.get());
        return button;
    };
    _hpBtn = attribute("pra_xue", &DashFirstPan::onHpClick, 0, "hp");
    _atkBtn = attribute("pra_gong", &DashFirstPan::onAtkClick, 1, "atk");
    _defBtn = attribute("pra_fang", &DashFirstPan::onDefClick, 2, "def");
    _wisBtn = attribute("pra_yi", &DashFirstPan::onWisClick, 3, "wis");
}

void DashFirstPan::setFirstData(int32_t totalT, int32_t warT) {
    // The text takes the climbs made first and those left second: a total of 3 with 1 made passes
    // 1 and 2. The subtraction is done in double, so it can't overflow int32_t.
    _infoItem->setText(Lang::gi().getActivity(
        "dashtimelast", {platform::Value(warT), platform::Value(double(totalT) - warT)}));
    _spr1->setVisible(true);
    _spr2->setVisible(false);
}

void DashFirstPan::setFirstAddData(int32_t lastStar, int32_t buffRate) {
    const auto& lang = Lang::gi();
    _addInfo->setText(lang.getActivity("dashaddinfo", {platform::Value(lastStar)}));
    _addItem->setText(lang.getActivity("dashaddtion") + std::to_string(buffRate) + "%");
    _spr2->setVisible(true);
    _spr1->setVisible(false);
}

void DashFirstPan::onDashClick() {
    // Calls a local copy, which stays valid even if the callback leads to this panel being
    // destroyed. An empty callback is skipped.
    if (auto callback = _clickEnterFun) callback();
}

void DashFirstPan::chosen(const char* kind) {
    if (auto callback = _firstAddFun) callback(std::string(kind));
}

void DashFirstPan::onHpClick() {
    chosen("hp");
}
void DashFirstPan::onAtkClick() {
    chosen("atk");
}
void DashFirstPan::onDefClick() {
    chosen("def");
}
void DashFirstPan::onWisClick() {
    chosen("wis");
}

}  // namespace game::gameScene::activity::dash
