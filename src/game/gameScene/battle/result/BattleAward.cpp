/*
 * Shows one award in a popup with an icon, a name, a description and a button that either closes
 * it or leads on to the forge. One shared instance serves award after award: initPopUpUI builds
 * the texts and the button once, and setAwadData, which needs them built, fills them and sets
 * _action. onAction picks the way out from _action, and each way passes through onClose, which
 * calls closeFun. destory gives the instance up, and the next gi makes a new one.
 */
#include "game/gameScene/battle/result/BattleAward.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/SkillManager.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"

namespace game::gameScene::battle::result {

namespace {

using engine::text::TextField;
using tools::Record;

platform::Ref<TextField> battleAwardText(int32_t width, int32_t height, const std::string& text,
                                         uint32_t color, bool bold, const char* align) {
    auto tf = platform::make<TextField>(width, height, text, Global::BASEFONT, 25, color, bold);
    tf->setHAlign(align);
    return tf;
}

// The award's kind as text; none when missing.
std::optional<std::string> awardKind(const platform::Json& award) {
    return Record::textField(award, "type");
}

// An id of the award's "info".
int32_t infoId(const platform::Json& award, const char* key) {
    // An award without "info" gives 0, and named then turns the empty record for an unknown id
    // into null.
    const auto* info = Record::member(award, "info");
    return info ? Record::intField(*info, key) : 0;
}

// The record when it names something: the managers answer an id without a row with an empty
// record.
template <class Vo>
platform::Ref<Vo> named(platform::Ref<Vo> vo) {
    return vo && vo->name ? vo : nullptr;
}

}  // namespace

BattleAward::BattleAward() : ReelWindow(tools::Lang::gi().getUI("hahapickedup")) {}

BattleAward* BattleAward::gi() {
    if (!instance) instance = create<BattleAward>();
    return instance.get();
}

// A reset only lets go of the reference; closeFun is not called on this path.
const RunState::Entry BattleAward::runState{RunState::Part::Screens, [] { instance = nullptr; }};

// The base class runs first, because the positions below are taken from _leftBg and _rightBg. The
// null checks let this run again without adding a second set of fields.
void BattleAward::initPopUpUI() {
    ReelWindow::initPopUpUI();
    const auto& lang = tools::Lang::gi();
    if (!_nameTf) {
        _nameTf = battleAwardText(286, 40, "", 0x000000, true, "center");
        _nameTf->setX(_leftBg->x());
        _nameTf->setY(_leftBg->y() + 10);
        content->addChild(_nameTf.get());
    }
    if (!_decInfo) {
        _decInfo =
            battleAwardText(100, 40, lang.getSentence("discription"), 0xFFFFFF, true, "left");
        _decInfo->setX(_rightBg->x() + 10);
        _decInfo->setY(_rightBg->y() + 15);
        content->addChild(_decInfo.get());
    }
    if (!_decTf) {
        _decTf = battleAwardText(150, 400, "", 0xFFECC5, false, "left");
        _decTf->setVAlign("top");
        // Placed from _decInfo, so that has to exist first: together the offsets put the text 20
        // to the right of _rightBg's corner and 55 below it.
        _decTf->setX(_decInfo->x() + 10);
        _decTf->setY(_decInfo->y() + 40);
        content->addChild(_decTf.get());
    }
    if (!_leftBtn) {
        _leftBtn = platform::make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &BattleAward::onAction), lang.getBtn("open"));
        _leftBtn->setX(100);
        _leftBtn->setY(contentHight - 100);
        addStage(_leftBtn.get());
        // Mirrors the left button: with contentWidth 600 and a close button 150 wide, x is 350,
        // which leaves 100 free on the right as on the left.
        _closeBtnb->setX(contentWidth - _closeBtnb->width() - 100);
        _closeBtnb->setY(_leftBtn->y());
    }
}

void BattleAward::placeIcon(engine::display::DisplayObject& icon) {
    icon.setX(_leftBg->x() + 20);
    icon.setY(_leftBg->y() + 100);
    content->addChild(&icon);
}

// isBlock chooses where the award is read from: a block award carries "item_id" itself, while the
// others keep their id inside "info". Each shown kind sets the button's text and _action together,
// so that the label matches what onAction does.
void BattleAward::setAwadData(const platform::Json& award, bool isBlock) {
    const auto kind = awardKind(award);
    const std::string t = kind.value_or("");
    setBgType(BIG);
    // The icons of the previous award only leave the display; the members keep them, and a later
    // award of the same kind fills them again. Any of them may still be null.
    for (engine::display::DisplayObject* icon :
         std::initializer_list<engine::display::DisplayObject*>{_equipIcon.get(), _skillIcon.get(),
                                                                _propIcon.get()})
        if (icon) icon->removeFromParent(false);
    const auto& lang = tools::Lang::gi();

    if (isBlock) {
        if (t != EQUIPFRAG && t != "2") return;
        const int32_t id = Record::intField(award, "item_id");
        // The manager answers a missing row with an empty record: nothing to show.
        auto cfg = Record::member(tools::Config::gi().items, std::to_string(id))
                       ? managers::ItemManager::gi().getItemConfigVO(id)
                       : nullptr;
        if (cfg) {
            if (!_propIcon) {
                _propIcon = platform::make<items::PropsIcon>(id, true);
            } else {
                _propIcon->setImgKey(id);
            }
            placeIcon(*_propIcon);
        }
        _nameTf->setText(cfg ? cfg->name : "");
        _decTf->setText(cfg ? cfg->comment : "");
        _leftBtn->setText(lang.getBtn("use"));
        _action = Action::Forge;
        return;
    }

    if (t == EQUIP) {
        _leftBtn->setText(lang.getBtn("receive"));
        _action = Action::Take;
        auto vo =
            named(managers::EquipmentManager::gi().getConfigEqVOById(infoId(award, "eqTypeId")));
        // Without a record no icon is placed and both texts become empty, so nothing of the
        // previous award stays on show.
        if (vo) {
            if (!_equipIcon) {
                _equipIcon = platform::make<items::Equipment>(vo.get(), true);
                _equipIcon->setScaleX(0.9);
                _equipIcon->setScaleY(0.9);
            } else {
                // The kept icon gets its new record before addCardIcon is called. Its 0.9 scale
                // was set when it was made and is not set again.
                _equipIcon->evo = vo;
                _equipIcon->addCardIcon();
            }
            placeIcon(*_equipIcon);
        }
        _nameTf->setText(vo ? managers::CardManager::getCardName(vo->name.value_or("")) : "");
        _decTf->setText(vo ? vo->description.value_or("") : "");
    } else if (t == SKILL) {
        _leftBtn->setText(lang.getBtn("receive"));
        _action = Action::Take;
        auto vo = named(managers::SkillManager::gi().getSkillVo(infoId(award, "id")));
        if (vo) {
            if (!_skillIcon) {
                _skillIcon = platform::make<items::SkillIcon>(vo.get(), true);
            } else {
                _skillIcon->svo = vo;
                _skillIcon->addCardIcon();
            }
            placeIcon(*_skillIcon);
        }
        _nameTf->setText(vo ? managers::CardManager::getCardName(vo->name.value_or("")) : "");
        _decTf->setText(vo ? vo->description.value_or("") : "");
    }
}

void BattleAward::onAction() {
    switch (_action) {
        case Action::Forge:
            gotoEquipForge();
            break;
        case Action::Take:
            onClose(false);
            break;
        case Action::Close:
            onLeftClick();
            break;
    }
}

void BattleAward::onLeftClick() {
    // An award of a kind this popup does not show: the button still closes it.
    onClose(false);
}

void BattleAward::gotoEquipForge() {
    // Keeps the popup alive to the end of the method, since the scene change or the close may drop
    // the shared instance.
    platform::Ref<BattleAward> self(this);
    SceneController::gi()->gotoActivityScene(FORGE_ENTRY);
    onClose(false);
}

// closeFun runs before the base class closes the window, and self covers the case where it
// releases the popup. The argument is ignored: the base class is always given false.
void BattleAward::onClose(bool) {
    platform::Ref<BattleAward> self(this);
    if (closeFun) closeFun();
    ReelWindow::onClose(false);
}

// The argument is ignored and the popup is always disposed of. self is needed because clearing
// instance may drop the last other reference while this method is still running.
void BattleAward::destory(bool) {
    platform::Ref<BattleAward> self(this);
    ReelWindow::destory(true);
    removeFromParent(true);
    // Compared first, so that destroying an older popup does not drop a newer shared one.
    if (instance == this) instance = nullptr;
}

// Takes the same path as the button's close, so closeFun is called here too.
void BattleAward::noviceClose() {
    onClose(false);
}

}  // namespace game::gameScene::battle::result
