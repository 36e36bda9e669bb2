/*
 * Runs the screen on which one target skill is strengthened by consuming up to five others. The
 * target and the card details arrive through handOver; initialize then builds the display objects
 * once and on later runs only refreshes them. The chosen sacrifices live in SceneController's
 * selectSkillItems, which upgradeInfo copies into the scene, and clickUpgrade sends the ids from
 * that copy. onStrenSucc switches to the result view and writes the reply into the target and the
 * skill or card manager. From there goonUpgrade returns to the selection view by running
 * initialize again.
 */
#include "game/gameScene/skillScene/SkillUpgradeScene.h"

#include <algorithm>
#include <cmath>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/skillScene/SkillScenes.h"
#include "game/gameScene/skillScene/SkillSelectPonderScene.h"
#include "game/items/Card.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/SkillUpgradeManager.h"
#include "game/managers/SoundManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/IconManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::skillScene {

namespace {

using engine::text::TextField;
using items::ItemArt;
using platform::Json;
using platform::Value;
using tools::Record;

// The strengthening buttons stand three in a row (and two in the result view): narrower than
// the button's face.
constexpr int32_t kSkillUpgradeButtonWidth = 160;
constexpr int32_t kSkillUpgradeButtonHeight = 64;
constexpr double kSkillUpgradeButtonsY = 750;

// Adds the field to parent before returning it, so callers only store the reference; x and y count
// from parent's origin.
platform::Ref<TextField> skillUpgradeText(engine::display::Sprite* parent, int32_t width,
                                          int32_t height, const std::string& text, double size,
                                          uint32_t color, bool bold, const char* align, double x,
                                          double y) {
    auto tf = platform::make<TextField>(width, height, text, Global::BASEFONT, size, color, bold);
    tf->setHAlign(align);
    tf->setX(x);
    tf->setY(y);
    parent->addChild(tf.get());
    return tf;
}

// The plate starts without text, which onStrenSucc fills in. An icon of 0 or below adds none.
platform::Ref<items::TextBgItem> skillUpgradePlate(engine::display::Sprite* parent, int32_t type,
                                                   uint32_t color, int32_t icon, double x,
                                                   double y) {
    auto plate = platform::make<items::TextBgItem>("", type, 25, color, true, nullptr);
    if (icon > 0) plate->addIcon(icon, -10, 0);
    plate->setX(x);
    plate->setY(y);
    parent->addChild(plate.get());
    return plate;
}

// A reply's skill value: a number, or the "rate" of a record; anything else 0.
// The strengthened value: "property" as a number, or its "rate"; without one of those, the
// value held.
double skillUpgradeValue(const Json& info, double held) {
    const Json* property = Record::member(info, "property");
    // A record is searched for its "rate", anything else is read directly: 30 gives 30 and
    // {"rate": 12} gives 12. A record without a rate leaves value null, which ends in the held
    // value.
    const Json* value =
        property && property->is_object() ? Record::member(*property, "rate") : property;
    const auto n = value ? tools::Reply::numberOf(*value, "property") : std::nullopt;
    if (!n) return held;
    // NaN or infinity becomes 0, so neither reaches the target or the labels.
    return std::isfinite(*n) ? *n : 0;
}

// "result" 1 as a number; anything else is a failure.
bool skillUpgradeSucceeded(const Json& data) {
    const Json* result = Record::member(data, "result");
    // 1.0 passes as well, but true and the string "1" are not JSON numbers and count as failure.
    return result && result->is_number() && result->get<double>() == 1;
}

}  // namespace

SkillUpgradeScene::SkillUpgradeScene() = default;

SkillUpgradeScene::~SkillUpgradeScene() = default;

// The factory ignores its argument; the target reaches the scene through handOver instead.
void SkillUpgradeScene::registerScene() {
    SceneController::registerFactory("skillUpgrade", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<SkillUpgradeScene>());
    });
}

// Only the first argument is read and the callback is not used. An unknown name changes nothing
// but leaves a trace line.
void SkillUpgradeScene::handOver(std::string_view name, const std::vector<Value>& args,
                                 const platform::Function&) {
    const Value arg = args.empty() ? Value() : args[0];
    if (name == "skillVO")
        setSkillVO(platform::Ref<model::SkillVo>(arg.as<model::SkillVo>()));
    else if (name == "cardId")
        setCardId(platform::toInt32(arg));
    else if (name == "hasTalentSkill")
        setHasTalentSkill(platform::toBoolean(arg));
    else
        platform::trace("SkillUpgradeScene: no hand-over \"" + std::string(name) + "\"");
}

// The earlier choice was made for another target and might contain the new one, so it is dropped.
// The scene's own copy in _itemArr follows at the next upgradeInfo. A null target is stored too,
// with selectSkillId keeping its former id; initialize deals with the null.
void SkillUpgradeScene::setSkillVO(const platform::Ref<model::SkillVo>& vo) {
    _skillVO = vo;
    SceneController::gi()->selectSkillItems.clear();
    if (vo) selectSkillId = vo->id;
}

// Serves the first opening, later openings with another target, and the way back from the result
// view. Only the block under _upgradeBuilt is limited to the first run; everything else must bear
// being repeated.
void SkillUpgradeScene::initialize() {
    // Its panels are the card faces' atlas's, whose storage goes on the home page.
    items::Card::initTextureAlts();
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    // The frame as the skill office shows it, whichever screen opened this one.
    _winBg->setWindowsBg(2, 1);
    // The code below dereferences _skillVO without further checks, so a missing target is replaced
    // by a skill made from an empty record.
    if (!_skillVO) {
        platform::trace("SkillUpgradeScene: no target skill");
        _skillVO = platform::make<model::SkillVo>(Json::object());
    }
    if (!_upgradeBuilt) {
        _propsPan = platform::make<items::EquipmentItemIcon>(false, false, false);
        _propsPan->setVo(_skillVO.get());
        _propsPan->loadItemIcon();
        _selId = _skillVO->id;
        _propsPan->setX(160);
        _propsPan->setY(260);
        addChild(_propsPan.get());
        const std::string banner = ItemArt::bannerName(_skillVO->rarity.value_or(""));
        _rankImg = ItemArt::image(ui::WidgetAssets::getIconUI(banner), banner);
        _rankImg->setX(265);
        // The panel stands at 260, so the banner comes to 305 and the level image, 20 lower, to
        // 325.
        _rankImg->setY(_propsPan->y() + 45);
        addChild(_rankImg.get());
        _lvImg = ItemArt::image(ui::WidgetAssets::getIconUI("u_bannerLV"), "u_bannerLV");
        _lvImg->setX(310);
        _lvImg->setY(_rankImg->y() + 20);
        addChild(_lvImg.get());
        // Holds the whole selection view, so that setResult can hide slots, chance and cost in one
        // step. Its children count their y from 370 on the scene.
        _selSpr = platform::make<engine::display::Sprite>();
        _selSpr->setY(370);
        addChild(_selSpr.get());
        items::Card::initTextureAlts();
        const double width = SkillScenes::stageWidth();
        _centBg = ItemArt::image(items::Card::getCardTexture("stren_mainbg"), "stren_mainbg");
        // Centres art 630 wide: a stage of 640 gives 5.
        _centBg->setX((width - 630) / 2);
        _selSpr->addChild(_centBg.get());
        _lineBg = ItemArt::image(items::Card::getCardTexture("stren_linebg"), "stren_linebg");
        _lineBg->setX((width - 602) / 2);
        _lineBg->setY(_centBg->y() + 100);
        _selSpr->addChild(_lineBg.get());
        // Needs _selSpr, _centBg and _lineBg in place, because the slots are centred on the strip
        // and the panel's height is stretched in there.
        setUpgradeInfo();
        _upgradeBuilt = true;
    }
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderUIBg(2);
        frame->setHeaderVisible(true);
    }
    // Has to run before the visibility calls below: on the first run it creates _allputBtn and
    // _upBtn.
    setSkillInfo();
    // These four lines undo setResult, which matters when goonUpgrade comes here with the result
    // view showing.
    _upResult->setVisible(false);
    _upBtn->setVisible(true);
    _selSpr->setVisible(true);
    _allputBtn->setVisible(true);
    // Reads the shared choice afresh. After a strengthening it is empty, so the slots return to
    // their default and the hint is shown.
    upgradeInfo();
    _isInit = true;
    dispatchEventWith(SCENEREADY);
    if (auto* frame = IMainFrame::current()) frame->setSideButtonsVisible(false);
}

// Builds both interchangeable views once: the selection view's contents in _selSpr, with chance
// and cost grouped in _upView, and the result view in _upResult. _upView and _upResult start
// hidden until there is something to show in them.
void SkillUpgradeScene::setUpgradeInfo() {
    auto& lang = tools::Lang::gi();
    const double width = SkillScenes::stageWidth();
    auto title = skillUpgradeText(_selSpr.get(), 200, 50, lang.getSentence("ponderskill"), 30,
                                  0xE5D741, true, "center", (width - 200) / 2, 30);
    // The strengthening panel is a dark sheet (its title and figures are light): its brown
    // labels read in cream.
    _upInfoTf = skillUpgradeText(_selSpr.get(), 500, 50, lang.getSentence("clickputskillinfo"), 25,
                                 ui::WordColours::DARK_WORDS, false, "center", (width - 500) / 2,
                                 title->y() + 225);
    for (size_t i = 0; i < SLOTS; ++i) {
        auto icon = platform::make<items::EquipmentItemIcon>(false, true, false);
        // The five slots stand at 50, 160, 270, 380 and 490.
        icon->setX(50 + 110 * static_cast<double>(i));
        // Centred on the slots' strip: the art's 104-high frames at 96 below the title would
        // run past its foot.
        icon->setY(icon->height() > 0 && icon->height() < _lineBg->height()
                       ? _lineBg->y() + (_lineBg->height() - icon->height()) / 2
                       : title->y() + 96);
        // onAddClick ignores the event, so it makes no difference which slot was tapped.
        icon->addEventListener(items::EquipmentItemIcon::CLICK_PROPS_PAN,
                               platform::Function::weak(this, &SkillUpgradeScene::onAddClick));
        _selSpr->addChild(icon.get());
        _props[i] = icon;
    }
    _upView = platform::make<engine::display::Sprite>();
    _upView->setVisible(false);
    _selSpr->addChild(_upView.get());
    // The chance stands beside its label, the gold icon and the cost after the cost's label.
    _strenInfo =
        skillUpgradeText(_upView.get(), 110, 40, lang.getSentence("ponderperfail"), 26,
                         ui::WordColours::DARK_WORDS, true, "left", 90, _upInfoTf->y() + 20);
    // "0%" here and "1000" below are only starting texts; upgradeInfo overwrites both before it
    // shows _upView.
    _perTf = skillUpgradeText(_upView.get(), 90, 40, "0%", 26, 0xE5D741, true, "left",
                              _strenInfo->x() + 112, _strenInfo->y());
    _needinfo = skillUpgradeText(_upView.get(), 110, 40, lang.getSentence("strengthneed"), 26,
                                 ui::WordColours::DARK_WORDS, true, "left", 330, _strenInfo->y());
    _goldIcon = ItemArt::image(ui::WidgetAssets::getIconUI("u_banner02"), "u_banner02");
    _goldIcon->setX(_needinfo->x() + 112);
    _goldIcon->setY(_needinfo->y() + 6);
    _upView->addChild(_goldIcon.get());
    _needTf = skillUpgradeText(_upView.get(), 100, 40, "1000", 26, 0xE5D741, true, "left",
                               _goldIcon->x() + 32, _needinfo->y());
    // The panel reaches below the chance and cost line (the art is shorter than the lines).
    _centBg->setHeight(
        std::max(_centBg->height(), _strenInfo->y() + _strenInfo->height() + 8 - _centBg->y()));

    // A child of the scene and not of _selSpr, since setResult hides _selSpr while this one is
    // shown.
    _upResult = platform::make<engine::display::Sprite>();
    _upResult->setY(300);
    _upResult->setVisible(false);
    addChild(_upResult.get());
    const double height = Global::stageHeight;
    // A light red on the dark value plate (pure red read at 1.5:1 on it).
    _resultTf = platform::make<items::TextBgItem>("", items::TextBgItem::LONG, 30,
                                                  ui::WordColours::DARK_WARNING, true, nullptr);
    _resultTf->setBgSize(200, 50);
    _resultTf->setX((width - 200) / 2);
    // Counted inside _upResult: a stage 960 high gives 180, which is 480 on the scene. The level
    // plates then follow at 280 and the value plates at 330.
    _resultTf->setY(height / 2 - 300);
    _upResult->addChild(_resultTf.get());
    const double plates = _resultTf->y() + 100;
    // The left plates at 120 show the state before the attempt, the right ones at 410 the state
    // after it, with the arrow between them.
    _lvItem1 = skillUpgradePlate(_upResult.get(), items::TextBgItem::MIDDLE, 0xFFFF00,
                                 items::TextBgItem::ILEVEL, 120, plates);
    _lvItem2 = skillUpgradePlate(_upResult.get(), items::TextBgItem::MIDDLE, 0xFFFF00,
                                 items::TextBgItem::ILEVEL, 410, plates);
    _proItem1 = skillUpgradePlate(_upResult.get(), items::TextBgItem::MIDDLE, 0xECCB96,
                                  items::TextBgItem::IFORCE, 120, plates + 50);
    _proItem2 = skillUpgradePlate(_upResult.get(), items::TextBgItem::MIDDLE, 0xECCB96,
                                  items::TextBgItem::IFORCE, 410, plates + 50);
    _arrIcon = ItemArt::image(ui::WidgetAssets::getIconUI("u_jt"), "u_jt");
    _arrIcon->setWidth(100);
    _arrIcon->setX((width - 100) / 2);
    _arrIcon->setY(plates + 5);
    _upResult->addChild(_arrIcon.get());
    // Belongs to _upResult and so appears and vanishes with it, unlike the exit button, which
    // serves both views.
    _goonBtn = getBtn(tools::Lang::gi().getBtn("goonupgrade"),
                      platform::Function::weak(this, &SkillUpgradeScene::goonUpgrade));
    _goonBtn->setX(420);
    // 750 - 300 = 450 inside _upResult, which puts the button on the same row as the exit button
    // on the scene.
    _goonBtn->setY(kSkillUpgradeButtonsY - _upResult->y());
    _upResult->addChild(_goonBtn.get());
}

// Returns the button without a parent; the caller places it, adds it and keeps the reference. The
// explicit size gives each button the same width, which the spacing of the row relies on.
platform::Ref<ui::button::GreenButton> SkillUpgradeScene::getBtn(const std::string& label,
                                                                 platform::Function handler) {
    auto button = platform::make<ui::button::GreenButton>(std::move(handler), label);
    button->setBackSize(kSkillUpgradeButtonWidth, kSkillUpgradeButtonHeight);
    return button;
}

// Values of a type 3 skill read as percentages: 12.5 becomes "12.5%", and plain "12.5" for any
// other type.
std::string SkillUpgradeScene::valueText(double value) const {
    return platform::numberToString(value) + (_skillVO && _skillVO->type == 3 ? "%" : "");
}

// Each widget is created on the first call and afterwards only gets a new text or texture, so
// reusing the scene for another target does not stack a second copy on the first. _propsPan,
// _rankImg and _lvImg must exist already, as the positions are taken from them.
void SkillUpgradeScene::setSkillInfo() {
    const model::SkillVo& target = *_skillVO;
    const std::string name = target.name.value_or("");
    if (!_nameTf)
        _nameTf = skillUpgradeText(content(), 256, 50, name, 30, 0xFFFFFF, true, "left",
                                   _propsPan->x() + 114, _propsPan->y());
    else
        _nameTf->setText(name);
    // The next target may be of another rarity, so the banner that initialize made is given its
    // texture again here.
    const std::string banner = ItemArt::bannerName(target.rarity.value_or(""));
    ItemArt::retexture(*_rankImg, ui::WidgetAssets::getIconUI(banner), banner);
    if (!_levelItem) {
        _levelItem = platform::make<items::TextBgItem>(
            std::to_string(target.level), items::TextBgItem::SMALL, 25, 0xFFFFFF, true, nullptr);
        _levelItem->setX(_lvImg->x() + 40);
        _levelItem->setY(_lvImg->y() - 5);
        addChild(_levelItem.get());
    } else {
        _levelItem->setText(std::to_string(target.level));
    }
    // An attribute of 0 or below has no texture of its own and takes the u_pqiang icon. The name
    // below is chosen by the same test, so that it matches the texture.
    auto attTexture = target.attr > 0 ? ui::WidgetAssets::getPropertyTexture(target.attr)
                                      : ui::WidgetAssets::getIconUI("u_pqiang");
    const std::string attName =
        target.attr > 0 ? "attribute " + std::to_string(target.attr) : "u_pqiang";
    if (!_attImg) {
        _attImg = ItemArt::image(attTexture, attName);
        _attImg->setX(_levelItem->x() + 90);
        _attImg->setY(_levelItem->y());
        addChild(_attImg.get());
    } else {
        ItemArt::retexture(*_attImg, attTexture, attName);
    }
    if (!_attTxt)
        _attTxt = skillUpgradeText(content(), 150, 35, valueText(target.property), 24, 0xFFFFFF,
                                   true, "left", _attImg->x() + 40, _levelItem->y());
    else
        _attTxt->setText(valueText(target.property));
    if (!_exitBtn) {
        _exitBtn = getBtn(tools::Lang::gi().getBtn("exit"),
                          platform::Function::weak(this, &SkillUpgradeScene::clickExit));
        _exitBtn->setY(kSkillUpgradeButtonsY);
        addChild(_exitBtn.get());
    }
    // Set on each call and not just at creation: onStrenSucc moves the button to 100 for the
    // result view, and this brings it back.
    _exitBtn->setX(50);
    // One test covers both buttons, so _upBtn exists whenever _allputBtn does.
    if (!_allputBtn) {
        _allputBtn = getBtn(tools::Lang::gi().getBtn("keyputin"),
                            platform::Function::weak(this, &SkillUpgradeScene::clickAllPut));
        // 50 + 210 = 260, and 470 for _upBtn: buttons 160 wide leave gaps of 50.
        _allputBtn->setX(_exitBtn->x() + 210);
        _allputBtn->setY(kSkillUpgradeButtonsY);
        addChild(_allputBtn.get());
        _upBtn = getBtn(tools::Lang::gi().getBtn("ponderskill"),
                        platform::Function::weak(this, &SkillUpgradeScene::clickUpgrade));
        _upBtn->setX(_allputBtn->x() + 210);
        _upBtn->setY(kSkillUpgradeButtonsY);
        addChild(_upBtn.get());
    }
    // The group has a single entry, selected at once, so it offers nothing to switch between.
    if (!_strenLab) {
        _strenLab = platform::make<tools::ButtonGroup>(
            nullptr, nullptr, std::vector<Value>{Value(tools::Lang::gi().getBtn("ponderskill"))});
        addChild(_strenLab.get());
        _winBg->setLaberPos(_strenLab.get(), static_cast<int32_t>(_winBg->y()), 1);
        _strenLab->defaultSelectBtn(0);
    }
}

// Brings slots, chance and cost in line with the shared choice. It runs from initialize and
// clickAllPut, so a choice changed elsewhere becomes visible when the scene is initialized again.
void SkillUpgradeScene::upgradeInfo() {
    model::SkillVo& target = *_skillVO;
    // In a reused scene the large icon may still show the former target; it is loaded again only
    // when the id differs.
    if (target.id != _selId) {
        _selId = target.id;
        _propsPan->setVo(_skillVO.get());
        _propsPan->loadItemIcon();
    }
    // Starts from the empty state, so the early return below has only the slots left to reset.
    _upView->setVisible(false);
    _upInfoTf->setVisible(true);
    // A copy, so that clickUpgrade works from the list shown here even if the shared one is
    // changed afterwards.
    _itemArr = SceneController::gi()->selectSkillItems;
    // Capped because setSelectsEmp uses it as a number of slots: seven entries give 5, two give 2.
    _selLeng = static_cast<int32_t>(std::min(_itemArr.size(), SLOTS));
    if (_selLeng == 0) {
        for (auto& slot : _props) slot->setDefault(true);
        return;
    }
    for (size_t i = 0; i < SLOTS; ++i) {
        // A slot past the end of the choice and an entry that is not a skill both come out null
        // and show the default.
        auto* skill = i < _itemArr.size() ? _itemArr[i].as<model::SkillVo>() : nullptr;
        if (skill) {
            _props[i]->setVo(skill);
            _props[i]->loadItemIcon();
        } else {
            _props[i]->setDefault(true);
        }
    }
    const std::string rarity = target.rarity.value_or("");
    // The price depends on the target's rarity and level alone, so adding sacrifices raises the
    // chance but not the cost.
    _needTf->setText(
        std::to_string(managers::SkillUpgradeManager::gi().getSkillUpCost(rarity, target.level)));
    _perTf->setText(std::to_string(successChance(target, _itemArr)) + "%");
    _upView->setVisible(true);
    _upInfoTf->setVisible(false);
    // Prepares the result plates' icons ahead of the reply, which then only has to set their
    // texts.
    if (target.attr >= 1) {
        _proItem1->setPropertyIcon(target.attr, nullptr);
        _proItem2->setPropertyIcon(target.attr, nullptr);
    }
}

int32_t SkillUpgradeScene::successChance(const model::SkillVo& target,
                                         const std::vector<Value>& sacrifices) {
    const std::string rarity = target.rarity.value_or("");
    // 64 bits hold the sum of five rates of any int32 size, so it cannot overflow before the cap
    // is applied.
    int64_t sum = 0;
    // A negative rate counts as 0 and cannot lower what the others add; entries that are not
    // skills add nothing.
    for (size_t i = 0; i < sacrifices.size() && i < SLOTS; ++i)
        if (const auto* skill = sacrifices[i].as<model::SkillVo>())
            sum += std::max(0, managers::SkillUpgradeManager::gi().getSkillSuccPer(
                                   rarity, skill->rarity.value_or("")));
    // Rates of 30 and 45 give 75; a third of 40 makes 115, which is cut to 100. The cap also makes
    // the cast to int32_t lossless.
    return static_cast<int32_t>(std::min<int64_t>(sum, 100));
}

// The flag is written before the chooser is opened, so that it is in place when that scene starts:
// true with nothing chosen, false with one to five sacrifices.
void SkillUpgradeScene::onAddClick(engine::events::Event*) {
    SkillSelectPonderScene::hasUpdata = _selLeng < 1;
    SceneController::gi()->gotoSkillSelectPonderScene();
}

// Replaces the present choice instead of adding to it. Eight eligible skills are cut to the first
// five in the manager's order, while two leave three slots at their default. The result goes into
// the shared list first, because upgradeInfo reads it from there.
void SkillUpgradeScene::clickAllPut() {
    auto eligible = managers::SkillManager::gi().getTypeSkill(0, _skillVO->id, true, true);
    if (eligible.size() > SLOTS) eligible.resize(SLOTS);
    SceneController::gi()->selectSkillItems = SkillScenes::values(eligible);
    upgradeInfo();
    platform::testTrace("skill put all: " + std::to_string(_selLeng) + " sacrifices");
}

// Sends the sacrifices that still exist and notes their ids in _sentIds, from which the reply
// later deletes exactly what was sent.
void SkillUpgradeScene::clickUpgrade() {
    if (_strengthening.out()) return;  // one strengthening at a time
    net::ApiParams params;
    // Must stay behind the guard above: a second click during a request would otherwise wipe the
    // ids its reply has to delete.
    _sentIds.clear();
    auto& skills = managers::SkillManager::gi();
    for (size_t i = 0; i < _itemArr.size() && i < SLOTS; ++i) {
        const auto* skill = _itemArr[i].as<model::SkillVo>();
        // A choice made before the skill went (sold, fed elsewhere) is not sent.
        if (!skill || !skills.getSkillInfo(skill->id)) continue;
        // Adding the id first makes the size the number of the parameter, counted from 1 without
        // gaps. If the second of three skills is gone, the keys are still skillId_1 and skillId_2.
        _sentIds.push_back(skill->id);
        params.add("skillId_" + std::to_string(_sentIds.size()), Value(skill->id));
    }
    params.add("id", Value(_skillVO->id));
    // A card's own skill needs the card's id as well. Without a positive one the request goes out
    // in the form used for other skills.
    if (_hasTalentSkill && _cardId > 0) {
        params.add("type", Value("talent"));
        params.add("cid", Value(_cardId));
    }
    _strengthening.send(net::ApiLoader::STRENGTHENSKILL, params,
                        platform::Function::weak(this, &SkillUpgradeScene::onStrenSucc));
}

// Handles success and failure alike up to the result plates. The target itself changes only when
// the result is 1 and the reply carries a skill_info object.
void SkillUpgradeScene::onStrenSucc(const Json& data) {
    managers::SoundManager::playActionSound(4);
    Global::refreshSkills = true;
    const bool succ = skillUpgradeSucceeded(data);
    setResult(succ);
    auto& skills = managers::SkillManager::gi();
    // Not tied to succ, since a failed attempt consumes the skills too.
    for (int32_t id : _sentIds) skills.deleteASkill(id);
    _sentIds.clear();
    // Left in place, the shared list would put deleted skills back into the slots when goonUpgrade
    // runs initialize.
    SceneController::gi()->selectSkillItems.clear();
    _itemArr.clear();
    // The exit button's place in the result view, where it shares the row with _goonBtn at 420.
    _exitBtn->setX(100);
    model::SkillVo& target = *_skillVO;
    // Taken as text before the target is overwritten: the left plates show these, and so do the
    // right ones when nothing changed.
    const std::string oldLevel = std::to_string(target.level);
    const std::string oldValue = valueText(target.property);
    _lvItem1->setText(oldLevel);
    _proItem1->setText(oldValue);
    const Json* info = tools::Reply::objectMember(data, "skill_info");
    if (succ && info) {
        // What the reply brings of another type leaves the value held.
        const int32_t level = tools::Reply::countMember(*info, "level").value_or(target.level);
        const double value = skillUpgradeValue(*info, target.property);
        // The target is changed in place, so after goonUpgrade the next price is worked out from
        // the new level.
        target.level = level;
        target.property = value;
        _lvItem2->setText(std::to_string(level));
        _levelItem->setText(std::to_string(level));
        _proItem2->setText(valueText(value));
        _attTxt->setText(valueText(value));
        // The new figures of a card's own skill are stored in that card's record; for any other
        // skill the reply's skill_info goes to SkillManager.
        if (_hasTalentSkill) {
            auto& cards = managers::CardManager::gi();
            if (Json* card = cards.getUserCardObj(_cardId)) {
                (*card)["skillLevel"] = level;
                (*card)["property"] = value;
                // Passes a copy, so that the manager does not read from the very record it may be
                // replacing.
                cards.changAUserCardvo(Json(*card));
            } else {
                platform::trace("SkillUpgradeScene: no card " + std::to_string(_cardId));
            }
        } else {
            skills.changeSkillVO(*info);
        }
        // The card whose copies of the skill's level changed comes with the reply.
        if (const Json* card = tools::Reply::objectMember(data, "card_info"))
            managers::CardManager::gi().changAUserCardvo(*card);
        // Either case ties the skill to a card, whose display then has to be refreshed too.
        if (_hasTalentSkill || target.belonging > 0) Global::refreshCurrCard = true;
    } else {
        if (succ) platform::trace("strengthening reply without the skill: nothing changed");
        _lvItem2->setText(oldLevel);
        _proItem2->setText(oldValue);
    }
    SkillSelectPonderScene::hasUpdata = true;
    platform::testTrace("skill " + std::to_string(target.id) + " strengthened: result " +
                        (succ ? "1" : "0") + ", level " + std::to_string(target.level));
}

// Exchanges the selection view for the result view. The exit button is left visible because it
// serves both; initialize reverses the exchange.
void SkillUpgradeScene::setResult(bool succ) {
    _selSpr->setVisible(false);
    _allputBtn->setVisible(false);
    _upBtn->setVisible(false);
    _upResult->setVisible(true);
    auto& lang = tools::Lang::gi();
    _resultTf->setText(succ ? lang.getSentence("upgradesucc") : lang.getSentence("upgradefail"));
}

// Nothing is rebuilt on this run: initialize restores the visibility, then shows the target's new
// level and the emptied choice.
void SkillUpgradeScene::goonUpgrade() {
    initialize();
}

// The shared choice is emptied before the previous scene returns, so that scene finds no leftovers
// from this one.
void SkillUpgradeScene::clickExit() {
    SceneController::gi()->selectSkillItems.clear();
    SceneController::gi()->backLastScene(true);
    setSelectsEmp();
}

// Goes by the count from the last upgradeInfo, because the shared list is already empty when
// clickExit calls this.
void SkillUpgradeScene::setSelectsEmp() {
    for (size_t i = 0; i < static_cast<size_t>(_selLeng) && i < SLOTS; ++i)
        _props[i]->setDefault(false);
}

}  // namespace game::gameScene::skillScene
