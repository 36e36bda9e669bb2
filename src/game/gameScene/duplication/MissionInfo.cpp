/*
 * Fills the one shared mission panel and works out how many battles its batch button offers. The
 * widgets are built once; setData then writes a mission into them, setContinueBattle decides which
 * batch parts show, and setConBattleBtn computes the count. The cool-down is static, apart from
 * the panel, so it can be set before a panel exists and is read afresh at each filling and tap.
 * Whoever changes the cool-down must call setContinueBattle or setData afterwards for an open
 * panel to follow.
 */
#include "game/gameScene/duplication/MissionInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"

namespace game::gameScene::duplication {

using items::TextBgItem;
using managers::DuplicateManager;
using model::DuplicateVO;

namespace {

// The icon sits 10 to the left of the plate's own origin, so a plate's x leaves room for it.
platform::Ref<TextBgItem> missionInfoPlate(int32_t type, uint32_t color, int32_t fontSize,
                                           int32_t icon, const std::string& text) {
    auto plate = platform::make<TextBgItem>(text, type, fontSize, color, true);
    plate->addIcon(icon, -10, 0);
    return plate;
}

}  // namespace

MissionInfo::MissionInfo() {
    initUI();
}

// Made on first use and again after a reset, so callers should ask for it each time and not keep
// the pointer.
MissionInfo* MissionInfo::gi() {
    if (!_instance) _instance = platform::make<MissionInfo>();
    return _instance.get();
}

// The countdown is stopped and the panel taken off its parent before the last shared reference is
// dropped, so neither stays behind on screen. Clearing _cdEnd alone makes coolDownLeft return 0,
// as that needs both values above 0.
const RunState::Entry MissionInfo::runState{RunState::Part::Screens, [] {
                                                if (_instance) {
                                                    _instance->stopCDTime();
                                                    _instance->removeFromParent(false);
                                                }
                                                _instance = nullptr;
                                                _cdEnd = 0;
                                            }};

void MissionInfo::setCoolDown(double seconds) {
    const bool running = seconds > 0 && std::isfinite(seconds);
    DuplicateManager::CDTime = running ? std::floor(seconds) : 0;
    // An unknown server time counts as 0, here and in coolDownLeft, so the end moment never
    // becomes not a number.
    const double now = std::isnan(Global::serverTime) ? 0 : Global::serverTime;
    _cdEnd = running ? now + DuplicateManager::CDTime : 0;
}

// With the end at 1090, server time 1030 gives 60 and 1100 gives 0 instead of -10. The negated
// comparisons also turn away values that are not a number.
double MissionInfo::coolDownLeft() {
    if (!(DuplicateManager::CDTime > 0) || !(_cdEnd > 0)) return 0;
    const double now = std::isnan(Global::serverTime) ? 0 : Global::serverTime;
    return std::max(0.0, _cdEnd - now);
}

// Adds the caption to the panel at once, so the order of the calls is also the drawing order. The
// returned reference lets the caller change or hide it later.
platform::Ref<engine::text::TextField> MissionInfo::label(const std::string& text, double x,
                                                          double y) {
    auto field = platform::make<engine::text::TextField>(150, 36, text, Global::BASEFONT, 25,
                                                         0xFFFFFF, true);
    field->setHAlign("left");
    field->setX(x);
    field->setY(y);
    addChild(field.get());
    return field;
}

// Runs once, from the constructor. Children are drawn in the order they are added, so the
// background comes first and each text follows the plate it lies on.
void MissionInfo::initUI() {
    _bg = items::ItemArt::image(ui::MainPage::getMainTexture("u_jhcontent02"), "u_jhcontent02");
    _bg->setWidth(PANEL_WIDTH);
    _bg->setHeight(PANEL_HEIGHT);
    addChild(_bg.get());

    _info = label(tools::Lang::gi().getSentence("summary"), 20, 12);
    _lvinfo = label(tools::Lang::gi().getSentence("proposelevel"), 300, 12);
    _lvImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_bannerLV"), "u_bannerLV");
    _lvImg->setX(420);
    _lvImg->setY(14);
    addChild(_lvImg.get());
    _lvTf =
        platform::make<engine::text::TextField>(120, 36, "", Global::BASEFONT, 25, 0xF6F05C, true);
    _lvTf->setHAlign("left");
    // Placed after the picture's real width, so the level text follows it with a gap of 4.
    _lvTf->setX(_lvImg->x() + _lvImg->width() + 4);
    _lvTf->setY(12);
    addChild(_lvTf.get());

    _infoBg = platform::make<tools::DrawRectangle>(422, 86, 0xE1BF7E, 1.0,
                                                   tools::DrawRectangle::ROUNDRECT);
    _infoBg->setX(20);
    _infoBg->setY(52);
    addChild(_infoBg.get());
    _infoTf =
        platform::make<engine::text::TextField>(422, 86, "", Global::BASEFONT, 25, 0x6B4D2B, true);
    _infoTf->setHAlign("left");
    _infoTf->setVAlign("top");
    _infoTf->setX(_infoBg->x() + 6);
    _infoTf->setY(_infoBg->y() + 4);
    addChild(_infoTf.get());

    _enerinfo = label(tools::Lang::gi().getSentence("physicaluse"), 20, 150);
    // The energy's green, lighter: its small bold digits soften the screens' green to 3.8:1 and
    // the gains' light green to 4.48:1 on the dark plate.
    _energyItem = missionInfoPlate(TextBgItem::MAIN_S, 0xA0F0A0, 20, TextBgItem::IENERGY, "1");
    _energyItem->setX(180);
    _energyItem->setY(148);
    addChild(_energyItem.get());

    _wininfo = label(tools::Lang::gi().getSentence("winreceive"), 20, 196);
    _winItem = missionInfoPlate(TextBgItem::MAIN_L, 0x24C3C8, 25, TextBgItem::IEXP, "");
    _winItem->setX(180);
    _winItem->setY(194);
    addChild(_winItem.get());
    _coinItem = missionInfoPlate(TextBgItem::MAIN_S, 0xF6F05C, 25, TextBgItem::ICOIN, "");
    // Depends on the width of the experience plate, so that one must be built and placed first.
    _coinItem->setX(_winItem->x() + _winItem->width() + 20);
    _coinItem->setY(194);
    addChild(_coinItem.get());

    _perinfo = label(tools::Lang::gi().getSentence("receiveper"), 20, 242);
    // Two icons, at x 20 and 134, are made hidden and reused for every mission. Their number is
    // the limit on the rewards setData shows.
    for (int32_t i = 0; i < 2; ++i) {
        auto icon = platform::make<items::EquipmentItemIcon>(false, false, false);
        icon->setX(20 + 114 * i);
        icon->setY(282);
        icon->setVisible(false);
        addChild(icon.get());
        _itemArr.push_back(icon);
    }

    _cdInfo = label(tools::Lang::gi().getSentence("cooldowntime"), 300, 242);
    _cdTf =
        platform::make<engine::text::TextField>(130, 40, "", Global::BASEFONT, 25, 0xFFFFFF, true);
    _cdTf->setHAlign("left");
    _cdTf->setX(450);
    _cdTf->setY(240);
    addChild(_cdTf.get());

    _continueBtn = platform::make<ui::button::BlueButton>(
        platform::Function::weak(this, &MissionInfo::onBtnClick), "");
    _continueBtn->setName("continueBattle");
    _continueBtn->setWidth(160);
    _continueBtn->setHeight(60);
    _continueBtn->setX(380);
    _continueBtn->setY(290);
    addChild(_continueBtn.get());

    _timeInfo = label(tools::Lang::gi().getSentence("todaybattletime"), 300, 370);
    _timeInfo->setWidth(180);
    _timeTf =
        platform::make<engine::text::TextField>(100, 40, "", Global::BASEFONT, 25, 0xFFFFFF, true);
    _timeTf->setHAlign("left");
    _timeTf->setX(490);
    _timeTf->setY(368);
    addChild(_timeTf.get());

    // Built last because it needs _cdTf. It counts down in that field and calls cdTimeOver at the
    // end.
    _cdTime = platform::make<tools::CDTime>(
        _cdTf.get(), platform::Function::weak(this, &MissionInfo::cdTimeOver), false);
}

// Refills the whole panel; a null mission leaves the former one standing. The mission must be
// stored first, because the batch methods called at the end read _dupVO.
void MissionInfo::setData(const platform::Ref<DuplicateVO>& dupVO) {
    if (!dupVO) return;
    _dupVO = dupVO;
    _infoTf->setText(dupVO->desc);
    _lvTf->setText(dupVO->level_notice);
    _winItem->setText(std::to_string(dupVO->exp));
    _coinItem->setText(std::to_string(dupVO->coin));

    const platform::Json& award = dupVO->award;
    const bool hasAward = award.is_array() && !award.empty();
    _perinfo->setVisible(hasAward);
    // All icons are hidden first, so a mission with fewer rewards does not show those of the one
    // before.
    for (auto& icon : _itemArr) icon->setVisible(false);
    if (hasAward) {
        // The slot moves on only after an entry was shown, so skipped entries leave no gap: with
        // an unknown kind, a known item and a known skill, the item takes icon 0 and the skill
        // icon 1.
        size_t slot = 0;
        for (const auto& entry : award) {
            if (slot >= _itemArr.size()) break;
            // Ids are read as integers and looked up first; an entry of no known kind or id
            // shows nothing.
            const int32_t type = tools::Record::intField(entry, "type");
            const int32_t id = tools::Record::intField(entry, "id");
            auto& icon = _itemArr[slot];
            if (type == 1) {
                auto eq = managers::EquipmentManager::gi().getConfigEqVOById(id);
                if (!eq) continue;
                icon->setVo(eq.get());
            } else if (type == 2) {
                auto skill = managers::SkillManager::gi().getConfigSkillVOById(id);
                if (!skill) continue;
                icon->setVo(skill.get());
            } else {
                continue;
            }
            icon->loadItemIcon();
            icon->addName();
            icon->setVisible(true);
            ++slot;
        }
    }
    // The count and button are worked out in both calls. The second does not undo the grey of a
    // running cool-down, since setConBattleBtn enables the button only when no time is left.
    setContinueBattle();
    setBattleTime(dupVO->times, dupVO->limit_time);
}

// Called by the countdown at its end, and by setContinueBattle when no time is left. It relies on
// _battleTime from the last setConBattleBtn.
void MissionInfo::cdTimeOver() {
    _cdInfo->setVisible(false);
    _cdTf->setVisible(false);
    // A batch of no battle keeps the grey look.
    _continueBtn->setEnabled(_battleTime > 0);
    _cdTf->setText("");
}

void MissionInfo::onBtnClick() {
    if (!clickContinueFun) return;
    // Holds the panel through the callback, which could otherwise lead to its last reference being
    // dropped while this method still runs.
    platform::Ref<MissionInfo> self(this);
    // While the cool-down runs the grey button asks for clearing it; a batch of no battle
    // sends nothing.
    if (coolDownLeft() > 0)
        clickContinueFun(false, _battleTime);
    else if (_battleTime > 0)
        clickContinueFun(true, _battleTime);
}

// Writes the day's battles as done/limit, such as 3/10. The batch size comes from the mission
// record and not from these arguments, so both must agree.
void MissionInfo::setBattleTime(int32_t times, int32_t limit_times) {
    _timeTf->setText(std::to_string(times) + "/" + std::to_string(limit_times));
    setConBattleBtn();
}

// Hides every batch part first and shows them again only for a mission whose status is BOVER, so
// nothing remains from the mission shown before.
void MissionInfo::setContinueBattle() {
    _continueBtn->setVisible(false);
    _timeTf->setVisible(false);
    _timeInfo->setVisible(false);
    _cdInfo->setVisible(false);
    _cdTf->setVisible(false);
    if (!_dupVO || _dupVO->status != DuplicateVO::BOVER) return;
    _timeTf->setVisible(true);
    _timeInfo->setVisible(true);
    _continueBtn->setVisible(true);
    // Takes back the visibility just given if the player is below VIP 3, and sets _battleTime,
    // which cdTimeOver needs below.
    setConBattleBtn();
    // The time really left of the cool-down's end moment; none once it passed or was cleared.
    const double left = coolDownLeft();
    if (!(left > 0)) {
        stopCDTime();
        cdTimeOver();
        return;
    }
    _cdInfo->setVisible(true);
    _cdTf->setVisible(true);
    // Rounded up, so the countdown does not end before the cool-down does: 59.2 seconds left start
    // it at 60.
    _cdTime->setCostTime(std::ceil(left), true);
    // Needed because setConBattleBtn leaves the button as it was during a cool-down, and it may
    // still be enabled from before.
    _continueBtn->setEnabled(false);
}

// The batch is the smallest of Global::battleTime, the battles left today and the energy. With 10,
// a limit of 20, 13 fought and 4 energy: 10 falls to 7, then to 4.
void MissionInfo::setConBattleBtn() {
    if (!_dupVO) return;
    _continueBtn->setVisible(managers::UserInfo::gi().vipLevel > 2 &&
                             _dupVO->status == DuplicateVO::BOVER);
    _battleTime = Global::battleTime;
    // Subtracted in 64 bits, so extreme counts from the server cannot overflow. More battles than
    // the limit give a negative rest, which becomes 0.
    const int64_t left = int64_t(_dupVO->limit_time) - _dupVO->times;
    if (left < _battleTime) _battleTime = int32_t(std::max<int64_t>(0, left));
    const int32_t energy = std::max(0, managers::UserInfo::gi().energy);
    if (energy < _battleTime) _battleTime = energy;
    _continueBtn->setText(tools::Lang::gi().getBtn("continuebattle", {_battleTime}));
    // No battle means a grey button in any case. Otherwise it is enabled only without a cool-down;
    // while one runs its state is left to setContinueBattle.
    if (_battleTime < 1)
        _continueBtn->setEnabled(false);
    else if (!(coolDownLeft() > 0))
        _continueBtn->setEnabled(true);
}

void MissionInfo::goonCDTime() {
    if (_cdTime) _cdTime->goonCDTime();
}

// The check covers a call before initUI has made the countdown, its last step. Stopping affects
// only the display: the end moment stays, so the next filling resumes with the right time.
void MissionInfo::stopCDTime() {
    if (_cdTime) _cdTime->stopCDTime();
}

}  // namespace game::gameScene::duplication
