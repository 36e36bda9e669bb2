/*
 * Lets the player choose cards and fragments to feed to one attribute and previews the level,
 * value and experience they would give. setTypeData loads a row's record, and each pick reported
 * by the two lists goes through selectPCard, which adds experience, and checkUpgrade, which turns
 * it into levels. The preview is worked out here without the server; confirming hands the choice
 * to the owner's callback. A choice ends in one of two ways: revertChoice gives it back,
 * updateList settles it after a feed. One of them has to run before the next setTypeData, which
 * clears the card ids but not the lists.
 */
#include "game/gameScene/practice/PracticeTypePan.h"

#include <cmath>

#include "game/Global.h"
#include "game/gameScene/practice/PracticeData.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/NAssetManager.h"
#include "game/model/CardInfoVo.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::practice {

using engine::text::TextField;
using platform::make;
using tools::Record;

namespace {

constexpr uint32_t CREAM = 0xffecc5;
constexpr int32_t BUTTON_WIDTH = 130;
constexpr int32_t BUTTON_HEIGHT = 60;

platform::Ref<TextField> text(int32_t w, int32_t h, const std::string& content, uint32_t color,
                              double size = 25, bool bold = true) {
    auto tf = make<TextField>(w, h, content, Global::BASEFONT, size, color, bold);
    return tf;
}

// A picture of the icon atlas for a bar; a stand-in of the bar's size when the atlas lacks it.
platform::Ref<engine::textures::Texture> barTexture(const std::string& name) {
    if (auto texture = ui::WidgetAssets::getIconUI(name)) return texture;
    platform::trace("[practice] no picture " + name);
    return engine::textures::Texture::fromColor(40, 420, 0);
}

// The popup atlas's plate behind each list.
platform::Ref<engine::display::Image> listPlate() {
    using ui::windows::BasePopUp;
    if (!BasePopUp::isUIinit) {
        // The flag and the atlas are statics of BasePopUp, so they are shared with its other users
        // and the atlas is built once at most. The flag is set even when the build gives nothing,
        // so this function does not try again.
        BasePopUp::isUIinit = true;
        BasePopUp::UItextureAtlas =
            managers::NAssetManager::makeTextureAtlasFromCTF("popUpUI_ctf", "popUpUI_xml");
    }
    platform::Ref<engine::textures::Texture> texture;
    // Without the atlas the texture stays null and the image is still made; the fixed size below
    // gives the plate the same extent in both cases.
    if (BasePopUp::UItextureAtlas)
        texture = BasePopUp::UItextureAtlas->getTexture("pop_contentbg1");
    auto plate = items::ItemArt::image(texture, "pop_contentbg1");
    plate->setWidth(286);
    plate->setHeight(538);
    return plate;
}

}  // namespace

// setShowUI comes last because it ends by starting the loading of the lists. The texts stay empty
// until setTypeData is called.
PracticeTypePan::PracticeTypePan(SureFun sureFun, CancelFun cancelFun)
    : _sureFun(std::move(sureFun)), _cancelFun(std::move(cancelFun)) {
    setPraUI();
    setShowUI();
}

PracticeTypePan::~PracticeTypePan() = default;

std::string PracticeTypePan::iconName(int32_t type) {
    // Indexed by type - 1 in the order of PracticeData::TYPES, with the same names as in
    // PracticeInfoItem::getItemIcon; the two must be changed together.
    static const char* const names[] = {"pra_xue", "pra_yi", "pra_fang", "pra_gong"};
    return type >= 1 && type <= 4 ? names[type - 1] : "";
}

platform::Ref<engine::textures::Texture> PracticeTypePan::getItemIcon() const {
    const std::string name = iconName(_type);
    return name.empty() ? nullptr : ui::WidgetAssets::getIconUI(name);
}

// Builds the buttons and the upper part with the attribute's values. What depends on the attribute
// is left open here and filled by setTypeData.
void PracticeTypePan::setPraUI() {
    auto& lang = tools::Lang::gi();
    if (!_disBtn) {
        _disBtn = make<ui::button::GreenButton>(
            platform::Function::weak(this, &PracticeTypePan::onDismissClick), lang.getBtn("miss"));
        _disBtn->setBackSize(BUTTON_WIDTH, BUTTON_HEIGHT);
        _disBtn->setX(340);
        // The negative y lifts both buttons above the panel's origin: the scene puts its container
        // at 160, so they stand at 40 in the scene.
        _disBtn->setY(-120);
        addChild(_disBtn.get());
    }
    if (!_okBtn) {
        _okBtn = make<ui::button::GreenButton>(
            platform::Function::weak(this, &PracticeTypePan::onSureClick), lang.getBtn("sure"));
        _okBtn->setBackSize(BUTTON_WIDTH, BUTTON_HEIGHT);
        _okBtn->setX(490);
        _okBtn->setY(-120);
        addChild(_okBtn.get());
    }
    if (!_logo) {
        // This picture only gives the image something to start with; setTypeData swaps in the one
        // of the chosen attribute.
        _logo = items::ItemArt::image(ui::WidgetAssets::getIconUI("pra_gong"), "pra_gong");
        _logo->setX(40);
        addChild(_logo.get());
    }
    if (!_nameTf) {
        _nameTf = text(160, 40, "", 0xffffff);
        _nameTf->setHAlign("left");
        _nameTf->setX(182);
        addChild(_nameTf.get());
    }
    if (!_levelItem) {
        _levelItem = make<items::TextBgItem>("", items::TextBgItem::SMALL, 25, CREAM, true);
        _levelItem->addIcon(items::TextBgItem::ILEVEL, -50);
        _levelItem->setX(342);
        _levelItem->setY(15);
        addChild(_levelItem.get());
    }
    if (!_currInfo) {
        _currInfo = text(100, 40, lang.getSentence("current"), CREAM);
        _currInfo->setHAlign("left");
        _currInfo->setX(182);
        _currInfo->setY(80);
        addChild(_currInfo.get());
    }
    if (!_aproIcon) {
        _aproIcon = make<items::PropertyIcon>();
        _aproIcon->setX(242);
        _aproIcon->setY(80);
        addChild(_aproIcon.get());
    }
    if (!_numItem) {
        _numItem = make<items::TextBgItem>("", items::TextBgItem::SMALL, 25, 0xffffff, true);
        _numItem->setX(292);
        _numItem->setY(80);
        addChild(_numItem.get());
    }
    if (!_nextInfo) {
        _nextInfo = text(200, 40, lang.getSentence("nextlevel"), CREAM);
        _nextInfo->setHAlign("left");
        _nextInfo->setX(392);
        _nextInfo->setY(80);
        addChild(_nextInfo.get());
    }
    if (!_bproIcon) {
        _bproIcon = make<items::PropertyIcon>();
        _bproIcon->setX(492);
        _bproIcon->setY(80);
        addChild(_bproIcon.get());
    }
    if (!_nextItem) {
        _nextItem = make<items::TextBgItem>("", items::TextBgItem::SMALL, 25, 0xffffff, true);
        _nextItem->setX(542);
        _nextItem->setY(80);
        addChild(_nextItem.get());
    }
}

// Builds the lower part: two lists with the experience bar between them. It has no guards like
// those in setPraUI, so it must run once only.
void PracticeTypePan::setShowUI() {
    const double w = Global::stageWidth;
    _showSpr = make<engine::display::Sprite>();
    _showSpr->setY(140);
    addChild(_showSpr.get());

    // Made first because both plates are placed from its x, but added after the bar so that it is
    // drawn on top. On a stage 640 wide it stands at (640 - 68) / 2 = 286, which puts the left
    // plate at 0 and the right one at 286 + 68 = 354, ending exactly at 640.
    _numImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("pra_levelbg"), "pra_levelbg");
    _numImg->setX((w - 68) / 2);
    _numImg->setY(-20);

    _leftBg = listPlate();
    _leftBg->setX(_numImg->x() - 286);
    _showSpr->addChild(_leftBg.get());
    _rightBg = listPlate();
    _rightBg->setX(_numImg->x() + 68);
    _showSpr->addChild(_rightBg.get());

    _expBar = make<ui::gameUI::ExSlot>("", "", 1, barTexture("pra_barbg").get(),
                                       barTexture("pra_expbar").get(), ui::gameUI::ExSlot::VER);
    _expBar->setX((w - 40) / 2);
    _expBar->setY(34);
    _showSpr->addChild(_expBar.get());
    _expBg = items::ItemArt::image(ui::WidgetAssets::getIconUI("pra_numbg"), "pra_numbg");
    _expBg->setX((w - 92) / 2);
    _expBg->setY(_expBar->y() + 460);
    _showSpr->addChild(_expBg.get());
    // Inside the plate's rim and lit line (4 in): large numbers shrink to the plate's inside.
    constexpr double rim = 8;
    // The rim is taken off on both sides: 92 - 2 x 8 leaves 76 for the text, and the x below moves
    // it in by the same 8.
    _expTf = text(92 - 2 * int32_t(rim), 50, "", 0xffff00, 26);
    _expTf->setHAlign("center");
    _expTf->setAutoScale(true);
    _expTf->setX(_expBg->x() + rim);
    _expTf->setY(_expBg->y() + 5);
    _showSpr->addChild(_expTf.get());

    _showSpr->addChild(_numImg.get());
    _levelTf = text(68, 68, "", 0xffffff);
    _levelTf->setHAlign("center");
    _levelTf->setX(_numImg->x());
    _levelTf->setY(_numImg->y());
    _showSpr->addChild(_levelTf.get());

    _leftPan = make<PracticeCard>(
        items::CardHeadItem::CARD,
        [this](int32_t cardId, int32_t cid, int32_t type) { selectPCard(cardId, cid, type); },
        [this] { loadCardOver(); });
    _leftPan->setX(_leftBg->x() + 15);
    _leftPan->setY(20);
    // Both lists stay hidden until loadCardOver has been called for the second time, so they
    // appear together.
    _leftPan->setVisible(false);
    _showSpr->addChild(_leftPan.get());
    _rightPan = make<PracticeCard>(
        items::CardHeadItem::SHADOW,
        [this](int32_t cardId, int32_t cid, int32_t type) { selectPCard(cardId, cid, type); },
        [this] { loadCardOver(); });
    _rightPan->setX(_rightBg->x() + 15);
    _rightPan->setY(20);
    _rightPan->setVisible(false);
    _showSpr->addChild(_rightPan.get());
    // Starts the loading and has to come last: the callback at its end calls into _rightPan, which
    // must exist by then.
    _leftPan->setCardData();
}

// Both lists report here when they are done, and the counter tells the calls apart. The one that
// finds 0 starts the right list, the one that finds 1 shows both, and later ones only raise the
// counter. The lists are thus filled one after the other.
void PracticeTypePan::loadCardOver() {
    const int32_t n = _loadIdx++;
    if (n == 0) {
        _rightPan->setCardData();
    } else if (n == 1) {
        _leftPan->setVisible(true);
        _rightPan->setVisible(true);
        platform::testTrace("practice lists shown " + std::to_string(_leftPan->heads().size()) +
                            " " + std::to_string(_rightPan->heads().size()));
    }
}

double PracticeTypePan::grow() const {
    const double g = Record::numberField(_data, "grow");
    return std::isfinite(g) ? g : 0;
}

// Starts a fresh preview from the record of the clicked row. It relies on "need", "grow" and
// "name", which PracticeInfoItem::updataItem adds to the server's fields.
void PracticeTypePan::setTypeData(const platform::Json& data, int32_t type) {
    _data = data.is_object() ? data : platform::Json::object();
    _type = type;
    _cardIds.clear();
    _currLv = Record::countField(_data, "level");
    _currVal = Record::countField(_data, "val");
    _currExp = Record::countField(_data, "exp");
    // With a step of 100, a record at level 2 needs 300 experience for the next level. A missing
    // step gives 0, which checkUpgrade takes as no levelling at all.
    _totalExp = PracticeData::requirement(Record::countField(_data, "need"), _currLv);
    const std::string name = iconName(type);
    // A type outside 1 to 4 has no icon name, and the logo then keeps its last picture.
    if (!name.empty()) items::ItemArt::retexture(*_logo, ui::WidgetAssets::getIconUI(name), name);
    _nameTf->setText(Record::textField(_data, "name").value_or(""));
    _aproIcon->setPropertyIcon(type);
    _bproIcon->setPropertyIcon(type);
    updataInfo();
}

void PracticeTypePan::updataInfo() {
    _levelItem->setText(std::to_string(_currLv));
    _levelTf->setText(std::to_string(_currLv));
    _numItem->setText(std::to_string(_currVal));
    // The growth may have a fraction, so the sum is formatted as a double: value 5 and growth 2.5
    // show 7.5.
    _nextItem->setText(platform::numberToString(static_cast<double>(_currVal) + grow()));
    updataExp();
}

void PracticeTypePan::updataExp() {
    _expBar->setData(_currExp, _totalExp);
    _expTf->setText(std::to_string(_currExp) + "/" + std::to_string(_totalExp));
}

// Adds one pick to the preview. The experience depends on the card's rarity code and on which list
// it came from; a code outside the table's row adds 0, yet the card is still part of the choice.
void PracticeTypePan::selectPCard(int32_t cardId, int32_t cid, int32_t type) {
    const int32_t code =
        managers::CardManager::configRarityCode(model::CardInfoVo(cardId).rarity.value_or(""));
    const platform::Json& annex = tools::Config::gi().annex;
    if (type == items::CardHeadItem::SHADOW) {
        _currExp = Record::clampedSum(_currExp, PracticeData::expOf(annex, "shadow", code));
    } else if (type == items::CardHeadItem::CARD) {
        _currExp = Record::clampedSum(_currExp, PracticeData::expOf(annex, "card", code));
        // Only cards are collected here, by cid and not by cardId, since the cids are what the
        // feed sends. Fragments are asked of the right list at the moment of confirming.
        _cardIds.push_back(cid);
    }
    // True means that the level stayed, so the bar and its text are enough; after a level-up the
    // level and both values have changed too.
    if (checkUpgrade())
        updataExp();
    else
        updataInfo();
}

bool PracticeTypePan::checkUpgrade() {
    // Returns true when no level was gained. The test for a requirement of 0 or less also keeps
    // the loop below from running forever, since subtracting 0 would never bring the experience
    // down.
    if (_totalExp <= 0 || _currExp < _totalExp) return true;
    const int32_t need = Record::countField(_data, "need");
    // Level after level while what remains still reaches the next requirement.
    while (_totalExp > 0 && _currExp >= _totalExp) {
        // With a step of 100 at level 0, 350 experience pays 100 and then 200, which leaves level
        // 2 with 50 of 300. Each pass takes off at least 1, so the loop ends.
        _currExp -= _totalExp;
        ++_currLv;
        _totalExp = PracticeData::requirement(need, _currLv);
    }
    // Worked out from the level itself and not added up per level, so several levels at once need
    // one step and fractions don't pile up: level 3 with growth 2.5 gives 7.5, cut to 7.
    _currVal = Record::clampedInt(std::trunc(static_cast<double>(_currLv) * grow()));
    return false;
}

// Confirming with nothing chosen counts as dismissing, so no empty feed reaches the owner.
// Otherwise the choice is left as it is, which allows a second try after a failed request.
void PracticeTypePan::onSureClick() {
    const std::string shadows = _rightPan->getShadowsStr();
    if (_cardIds.empty() && shadows.empty()) {
        onDismissClick();
        return;
    }
    if (_sureFun) _sureFun(_cardIds, shadows, _type);
}

void PracticeTypePan::onDismissClick() {
    // Keeps the panel alive through the callback, because its lists are still needed afterwards.
    platform::Ref<PracticeTypePan> self(this);
    if (_cancelFun) _cancelFun();
    revertChoice();
}

// Resets the choice in the lists only; the ids and the previewed numbers stay until the next
// setTypeData. The scene calls it on entry as well, for a panel that was left open.
void PracticeTypePan::revertChoice() {
    _leftPan->revertData();
    _rightPan->revertData();
}

// The counterpart of revertChoice for a feed that was answered: the scene calls it from
// onPraResult, after the updated cards have been passed to the CardManager.
void PracticeTypePan::updateList() {
    _leftPan->saveData();
    _rightPan->saveData();
    // The card office lists the player's cards anew on its next entry.
    Global::refreshCards = true;
}

}  // namespace game::gameScene::practice
