#include "game/ui/windows/skillInfo/SkillInfoWindow.h"

#include <algorithm>

#include "game/items/ItemArt.h"
#include "game/managers/SkillManager.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Convert.h"

namespace game::ui::windows::skillInfo {

SkillInfoWindow* SkillInfoWindow::gi() {
    if (!instance) instance = create<SkillInfoWindow>();
    return instance.get();
}

const RunState::Entry SkillInfoWindow::runState{RunState::Part::Screens, [] {
                                                    if (instance) instance->destory(true);
                                                    instance = nullptr;
                                                    SKILL_TYPE = 0;
                                                    SELECT_PROPSVO = platform::Value();
                                                }};

void SkillInfoWindow::constructed() {
    EquipmentInfoWindow::constructed();
    _skillBg =
        items::ItemArt::image(UItextureAtlas->getTexture("pop_contentbg2"), "pop_contentbg2");
    content->addChild(_skillBg.get());
    _skillBg->setHeight(_skillBg->width());
    // The art's frame is square already: it stands where the equipment's does.
    _skillBg->setX(_contBg->x());
    _skillBg->setY(_contBg->y());
    _contBg->setVisible(false);
}

void SkillInfoWindow::makeAWindow(const platform::Value& data, int32_t type,
                                  const std::string& leftBtnName, platform::Function leftBtnFunc,
                                  const std::string& rightBtnName,
                                  platform::Function rightBtnFunc) {
    SELECT_PROPSVO = data;
    EquipmentInfoWindow::makeAWindow(data, type, leftBtnName, std::move(leftBtnFunc), rightBtnName,
                                     std::move(rightBtnFunc));
    _nameTf->setY(_leftBg->y() + 10);
    _rarityIcon->setY(_skillBg->y() - 20);
    if (_skillIcon) _skillIcon->setY(_skillBg->y());
    _levelBg->setY(_skillBg->y() + _skillBg->height() - 40);
    _levelTf->setY(_levelBg->y());
    // The kind line goes below the level plate, which overlaps the frame's lower corner.
    const double kindY = std::max(_attInfo->y(), _levelBg->y() + _levelBg->height() + 4);
    for (auto* part : {static_cast<engine::display::DisplayObject*>(_attInfo.get()),
                       static_cast<engine::display::DisplayObject*>(_attImg.get()),
                       static_cast<engine::display::DisplayObject*>(_attTf.get())})
        part->setY(kindY);
}

void SkillInfoWindow::setProperty() {
    const int32_t kind = platform::toInt32(member("type"));
    // The kinds of the skill table; any other shows no text rather than a missing key.
    auto& lang = tools::Lang::gi();
    std::string kindText;
    switch (kind) {
        case managers::SkillManager::SINGLE:
            kindText = lang.getSentence("aloneattack");
            break;
        case managers::SkillManager::GROUP:
            kindText = lang.getSentence("groupattack");
            break;
        case managers::SkillManager::STRENGTH:
            kindText = lang.getSentence("selfgain");
            break;
        default:
            break;
    }
    if (!_attInfo) {
        _attInfo = text(100, 35, kindText, 25, 0x71401F, true);
        _attInfo->setX(_contBg->x() + 30);
        _attInfo->setY(_contBg->y() + _contBg->height() + 15);
        content->addChild(_attInfo.get());
    } else {
        _attInfo->setText(kindText);
    }
    const int32_t attr = platform::toInt32(member("attr"));
    if (!_attImg) {
        _attImg = items::ItemArt::image(WidgetAssets::getIconUI("u_pqiang"), "u_pqiang");
        _attImg->setY(_attInfo->y());
        content->addChild(_attImg.get());
    } else if (attr == 0) {
        items::ItemArt::retexture(*_attImg, WidgetAssets::getIconUI("u_pqiang"), "u_pqiang");
    }
    if (attr > 0)
        items::ItemArt::retexture(*_attImg, WidgetAssets::getPropertyTexture(attr),
                                  "attribute " + std::to_string(attr));
    std::string value = memberText("property");
    if (kind == 3) value = "+" + value + "%";
    if (!_attTf) {
        _attTf = text(100, 35, value, 25, 0x71401F, true);
        _attTf->setY(_attImg->y());
        content->addChild(_attTf.get());
    } else {
        _attTf->setText(value);
    }
    placeKindLine();
}

void SkillInfoWindow::placeKindLine() {
    // The icon stands 90 after the kind, or after its drawn text where that is longer; the value
    // follows the icon. The line is centred in the left panel (the kind "个人收益" and a value
    // "+51%" from the panel's old offset ran past its right edge), never starting before its
    // margin.
    const auto kind = _attInfo->textBounds();
    const double iconAt = std::max(90.0, kind.x + kind.width + 4);
    const double valueAt = iconAt + _attImg->width() + 4;
    const auto value = _attTf->textBounds();
    const double line = valueAt + value.x + value.width;
    const double margin = 10;
    const double x = _leftBg->x() + std::max(margin, (_leftBg->width() - line) / 2);
    _attInfo->setX(x);
    _attImg->setX(x + iconAt);
    _attTf->setX(x + valueAt);
}

void SkillInfoWindow::forget() {
    if (instance.get() == this) instance = nullptr;
}

}  // namespace game::ui::windows::skillInfo
