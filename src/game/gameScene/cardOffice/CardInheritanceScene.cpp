/*
 * Feeds one card (the slave) to another (the master) in three states held in _type: INHER shows
 * the master and asks for a slave, INHER_BEFOR shows the pair with a preview, INHER_AFTER shows
 * the result. handOver stores cards, state and origin, and initialize draws them through
 * setInherData. A chosen slave triggers sendPreview, whose reply is kept in _initerData and read
 * per medicine; onInherClick sends the real request, and onInherSucc updates the local stores and
 * enters the last state. setCardVO drops the slave, so the master has to be handed over first.
 */
#include "game/gameScene/cardOffice/CardInheritanceScene.h"

#include <cmath>
#include <string>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/cardInfo/CardInfoScene.h"
#include "game/gameScene/cardOffice/SelectItemPan.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/SkillManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/IconManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::cardOffice {

namespace {

using engine::text::TextField;
using platform::Value;

platform::Ref<TextField> cardInherText(int32_t width, int32_t height, const std::string& text,
                                       int32_t size, uint32_t color, const char* align) {
    auto tf = platform::make<TextField>(width, height, text, Global::BASEFONT, size, color, true);
    tf->setHAlign(align);
    return tf;
}

// A value that holds anything but a CardVo becomes a null reference, which setCardVO and setSelVO
// take as no card.
platform::Ref<model::CardVo> cardInherCard(const Value& value) {
    return platform::Ref<model::CardVo>(dynamic_cast<model::CardVo*>(value.asObject()));
}

std::string cardInherName(const platform::Ref<model::CardInfoVo>& info) {
    return info && info->name ? *info->name : std::string();
}

// Without card info the rarity goes on as nullopt, so the fallback is left to ItemArt::rarity.
std::string cardInherRarity(const platform::Ref<model::CardInfoVo>& info) {
    return items::ItemArt::rarity(info ? info->rarity : std::nullopt);
}

void cardInherPlace(engine::display::DisplayObject* o, double x, double y) {
    o->setX(x);
    o->setY(y);
}

}  // namespace

CardInheritanceScene::CardInheritanceScene() : Scene("") {}

CardInheritanceScene::~CardInheritanceScene() = default;

void CardInheritanceScene::registerScene() {
    SceneController::registerFactory("cardInheritance", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(
            platform::make<CardInheritanceScene>());
    });
}

// comeFrom and sMasterCid are static and outlive each scene object, so this entry is what puts
// them back to 0. With comeFrom at 0, onExitClick takes the plain way back.
const RunState::Entry CardInheritanceScene::runState{RunState::Part::Values, [] {
                                                         comeFrom = 0;
                                                         sMasterCid = 0;
                                                     }};

// Only stores what it is given; the widgets follow at the next initialize. The "type" value also
// steers setLastScene, so INHER_BEFOR has to arrive before that call for the first way back to be
// kept.
void CardInheritanceScene::handOver(std::string_view name, const std::vector<Value>& args,
                                    const platform::Function&) {
    const Value arg = args.empty() ? Value() : args[0];
    if (name == "cardVO")
        setCardVO(cardInherCard(arg));
    else if (name == "selVO")
        setSelVO(cardInherCard(arg));
    else if (name == "type")
        setType(platform::toInt32(arg));
    else if (name == "comeFrom")
        comeFrom = platform::toInt32(arg);
    else
        platform::trace("CardInheritanceScene: no hand-over \"" + std::string(name) + "\"");
}

// Changing the master also drops the slave, so a pair never carries over to another master.
// sMasterCid follows along and is 0 without a master.
void CardInheritanceScene::setCardVO(const platform::Ref<model::CardVo>& value) {
    _cardVO = value;
    _cardInfo = value ? platform::make<model::CardInfoVo>(value->cardId) : nullptr;
    sMasterCid = value ? value->cid : 0;
    setSelVO(nullptr);
}

// Clearing the slave leaves _selInfo as it was, so code that needs to know whether a slave is
// chosen must test _selVO.
void CardInheritanceScene::setSelVO(const platform::Ref<model::CardVo>& value) {
    _selVO = value;
    if (value) _selInfo = platform::make<model::CardInfoVo>(value->cardId);
}

void CardInheritanceScene::setLastScene(IScene* value) {
    // The card office hands the slave back: the way back stays the one of the first opening,
    // else inheritance and office would each lead back to the other.
    if (_type == INHER_BEFOR && lastScene()) return;
    Scene::setLastScene(value);
}

double CardInheritanceScene::winY() const {
    return _winBg ? _winBg->y() : 0;
}

// _winBg has to be fetched first because winY and setInterUI read it. The widgets are built only
// the first time, while setInherData redraws for the current _type on each call.
void CardInheritanceScene::initialize() {
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    if (!_isInit) {
        _isInit = true;
        setInterUI();
        setButton();
        setInherShowUI();
        setAfterUI();
    }
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(true);
        frame->setHeaderUIBg(2);
        frame->setSideButtonsVisible(false);
    }
    setInherData();
    dispatchEventWith(SCENEREADY);
}

void CardInheritanceScene::setInterUI() {
    auto& lang = tools::Lang::gi();
    using ui::WidgetAssets;
    const double w = Global::stageWidth;
    // _baseSpr carries both heads with their texts and banners, so setInherData can move the row
    // as a whole.
    _baseSpr = platform::make<engine::display::Sprite>();
    addChild(_baseSpr.get());
    _trainLab = platform::make<tools::ButtonGroup>(
        nullptr, nullptr, std::vector<Value>{Value(lang.getBtn("inheritance"))});
    _trainLab->defaultSelectBtn(0);
    addChild(_trainLab.get());
    if (_winBg->commLine()) _winBg->setLaberPos(_trainLab.get(), static_cast<int32_t>(winY()), 1);
    _info = cardInherText(static_cast<int32_t>(w), 50, lang.getSentence("inherexp"), 25, 0xEBD5A3,
                          "center");
    _info->setY(winY() + 200);
    addChild(_info.get());

    _arrowImg = items::ItemArt::image(WidgetAssets::getIconUI("u_jt"), "u_jt");
    // The negative scale mirrors the arrow about its own origin, so it reaches left from x 200,
    // into the space between the two heads.
    _arrowImg->setScaleX(-1);
    cardInherPlace(_arrowImg.get(), 200, 25);
    _headIcon = platform::make<items::CardHeadIcon>(false, true, false);
    _empIcon = platform::make<items::CardHeadIcon>(false, true, false);
    // The second head doubles as the button for choosing a slave. The weak callback does not keep
    // the scene alive.
    _empIcon->addEventListener(
        items::CardHeadIcon::CLICK_ON_CARD_HEAD,
        platform::Function::weak(this, &CardInheritanceScene::onEmpCardHead));
    cardInherPlace(_empIcon.get(), 240, 0);
    _nameTf = cardInherText(200, 50, "", 25, 0xFFFFFF, "center");
    cardInherPlace(_nameTf.get(), -50, 95);
    _levelTf = cardInherText(200, 50, lang.getSentence("level_zh"), 25, 0xEBD5A3, "left");
    cardInherPlace(_levelTf.get(), 16, 135);
    // Rarity D is only a starting picture here and for _rarityImg; setInherData swaps in the
    // banner of the card shown.
    _rankImg = items::ItemArt::image(items::ItemArt::banner("D"), items::ItemArt::bannerName("D"));
    cardInherPlace(_rankImg.get(), -30, 135);
    _slInfo1 = cardInherText(400, 50, lang.getSentence("inherselinfo1"), 25, 0xFFFFFF, "center");
    cardInherPlace(_slInfo1.get(), 100, 95);
    _slInfo2 = cardInherText(400, 50, lang.getSentence("inherselinfo2"), 25, 0xEBD5A3, "center");
    cardInherPlace(_slInfo2.get(), 100, 135);
    _rarityImg =
        items::ItemArt::image(items::ItemArt::banner("D"), items::ItemArt::bannerName("D"));
    cardInherPlace(_rarityImg.get(), 215, 135);
    _rarityImg->setVisible(false);
    for (engine::display::DisplayObject* o : std::initializer_list<engine::display::DisplayObject*>{
             _arrowImg.get(), _headIcon.get(), _empIcon.get(), _nameTf.get(), _levelTf.get(),
             _rankImg.get(), _slInfo1.get(), _slInfo2.get(), _rarityImg.get()})
        _baseSpr->addChild(o);
}

void CardInheritanceScene::setButton() {
    auto& lang = tools::Lang::gi();
    _leftBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &CardInheritanceScene::onExitClick), lang.getBtn("exit"));
    cardInherPlace(_leftBtn.get(), 100, 750);
    addChild(_leftBtn.get());
    _rightBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &CardInheritanceScene::onInherClick),
        lang.getBtn("inheritance"));
    // Mirrored by the drawn width (the skin is narrower than the button's nominal 275).
    cardInherPlace(_rightBtn.get(), Global::stageWidth - _rightBtn->width() - 100, 750);
    addChild(_rightBtn.get());
}

// Builds the preview block hidden; setInherData shows it in INHER_BEFOR alone.
void CardInheritanceScene::setInherShowUI() {
    auto& lang = tools::Lang::gi();
    using ui::WidgetAssets;
    _showSpr = platform::make<engine::display::Sprite>();
    cardInherPlace(_showSpr.get(), 20, 451);
    _showSpr->setVisible(false);
    addChild(_showSpr.get());
    _bImg = items::ItemArt::image(WidgetAssets::getButtonUI("u_midframe"), "u_midframe");
    _bImg->setWidth(600);
    _bImg->setHeight(230);
    _infoTf = cardInherText(600, 30, lang.getUI("inhershow"), 26, 0xEBD5A3, "center");
    _pan = platform::make<items::PropsItem>(true);
    _pan->addEventListener(items::PropsItem::CLICK_ITEM,
                           platform::Function::weak(this, &CardInheritanceScene::onChangeClick));
    cardInherPlace(_pan.get(), 40, 60);
    // The preview's frame is dark: its brown words read in cream, the experience in a light
    // green.
    _propsTf = cardInherText(200, 50, "", 25, ui::WordColours::DARK_WORDS, "center");
    cardInherPlace(_propsTf.get(), 0, 170);
    _selNmTf = cardInherText(200, 150, "", 25, ui::WordColours::DARK_WORDS, "left");
    _selNmTf->setVAlign("top");
    cardInherPlace(_selNmTf.get(), 150, 65);
    // _selNmTf and _shInfoTf share font size, top alignment and y, and both have a blank line
    // between two entries, so their rows line up: the slave's name with its contribution, the
    // master's name with its level. A change to one field has to be made in the other.
    _shInfoTf = cardInherText(
        200, 150, lang.getSentence("contribution") + "\n\n" + lang.getSentence("level_zh"), 25,
        ui::WordColours::DARK_WORDS, "left");
    _shInfoTf->setVAlign("top");
    cardInherPlace(_shInfoTf.get(), 300, 65);
    auto expIcon = items::ItemArt::image(WidgetAssets::getIconUI("icon_exp"), "icon_exp");
    cardInherPlace(expIcon.get(), 400, 65);
    _expTf = cardInherText(200, 50, "", 25, ui::WordColours::DARK_GAIN, "left");
    cardInherPlace(_expTf.get(), 480, 57);
    _currLvTf = cardInherText(120, 40, "", 25, 0xFFFFFF, "center");
    cardInherPlace(_currLvTf.get(), 360, 110);
    // The half-size arrow sits in the gap of the level text, under it.
    _arrowImg1 = items::ItemArt::image(WidgetAssets::getIconUI("u_jt"), "u_jt");
    _arrowImg1->setScaleX(0.5);
    _arrowImg1->setScaleY(0.5);
    cardInherPlace(_arrowImg1.get(), 404, 114);
    // _arrowImg1 comes before _currLvTf in this order, which keeps the arrow under the level text.
    for (engine::display::DisplayObject* o : std::initializer_list<engine::display::DisplayObject*>{
             _bImg.get(), _infoTf.get(), _pan.get(), _propsTf.get(), _selNmTf.get(),
             _shInfoTf.get(), expIcon.get(), _expTf.get(), _arrowImg1.get(), _currLvTf.get()})
        _showSpr->addChild(o);
}

// Two panels 280 wide at 20 and 350 span 20 to 300 and 350 to 630, which leaves a gap of 50
// between them. The titles are centred by their box width: 200 wide on a stage of 640 gives 220.
void CardInheritanceScene::setAfterUI() {
    auto& lang = tools::Lang::gi();
    const double w = Global::stageWidth;
    _aftSpr = platform::make<engine::display::Sprite>();
    _aftSpr->setY(420);
    _aftSpr->setVisible(false);
    addChild(_aftSpr.get());
    _resInfo = cardInherText(200, 50, lang.getSentence("inherresult"), 28, 0xFFFFFF, "center");
    cardInherPlace(_resInfo.get(), (w - 200) / 2, 0);
    _arlInfo = cardInherText(500, 50, lang.getSentence("inhertip"), 28, 0xFFFFFF, "center");
    cardInherPlace(_arlInfo.get(), (w - 500) / 2, 290);
    _leftInfo = platform::make<CardInherInfo>();
    cardInherPlace(_leftInfo.get(), 20, 50);
    _rightInfo = platform::make<CardInherInfo>();
    cardInherPlace(_rightInfo.get(), 350, 50);
    for (engine::display::DisplayObject* o : std::initializer_list<engine::display::DisplayObject*>{
             _resInfo.get(), _arlInfo.get(), _leftInfo.get(), _rightInfo.get()})
        _aftSpr->addChild(o);
}

// Draws the state in _type. Both lower blocks are hidden and the two prompts restored first, so a
// branch only has to turn on what its state needs. The widgets must exist already, as none of them
// is tested here.
void CardInheritanceScene::setInherData() {
    auto& lang = tools::Lang::gi();
    _slInfo1->setFontSize(25);
    _slInfo2->setFontSize(25);
    _slInfo1->setText(lang.getSentence("inherselinfo1"));
    _slInfo2->setText(lang.getSentence("inherselinfo2"));
    _aftSpr->setVisible(false);
    _showSpr->setVisible(false);
    const std::string levelText = lang.getSentence("level_zh");
    if (_type == INHER) {
        _baseSpr->setX(150);
        _baseSpr->setY(winY() + 360);
        _rarityImg->setVisible(false);
        _headIcon->setVo(_cardVO);
        _headIcon->loadIcon(true);
        _empIcon->setIconNull();
        _nameTf->setText(cardInherName(_cardInfo));
        _levelTf->setText(levelText + (_cardVO ? std::to_string(_cardVO->level) : ""));
        items::ItemArt::retexture(*_rankImg, items::ItemArt::banner(cardInherRarity(_cardInfo)),
                                  items::ItemArt::bannerName(cardInherRarity(_cardInfo)));
    } else if (_type == INHER_BEFOR) {
        _showSpr->setVisible(true);
        // Raises the row by 108 against INHER (252 below winY instead of 360) to make room for the
        // preview block. The master's head, name and banner and the row's x are not written in
        // this branch; they stay from the INHER pass.
        _baseSpr->setY(winY() + 252);
        _selNmTf->setText(cardInherName(_selInfo) + "\n\n" + cardInherName(_cardInfo));
        // A new slave: the last pair's figures go until this pair's preview arrives.
        _initerData = nullptr;
        _expTf->setText("");
        _currLvTf->setText("");
        if (_selVO) {
            _rarityImg->setVisible(true);
            _empIcon->setVo(_selVO);
            _empIcon->loadIcon(true);
            // The medicine is picked before the request goes out, since the reply is looked up by
            // _selectMed.
            setItemData(0);
            sendPreview();
            _slInfo1->setText(cardInherName(_selInfo));
            _slInfo2->setText(levelText + std::to_string(_selVO->level));
            items::ItemArt::retexture(*_rarityImg,
                                      items::ItemArt::banner(cardInherRarity(_selInfo)),
                                      items::ItemArt::bannerName(cardInherRarity(_selInfo)));
        }
    } else if (_type == INHER_AFTER) {
        _rarityImg->setVisible(false);
        _aftSpr->setVisible(true);
        // onInherSucc has set both records by now: _befVO is the one held before the inheritance,
        // _cardVO the one looked up afterwards.
        _leftInfo->setData(_befVO);
        _rightInfo->setData(_cardVO);
        _empIcon->setIconNull();
        _levelTf->setText(levelText + (_cardVO ? std::to_string(_cardVO->level) : ""));
    }
}

void CardInheritanceScene::sendPreview() {
    // The number goes up even when nothing is sent, so a preview still on its way is dropped as
    // well. If pair A asked with 1 and pair B with 2, A's late reply compares 1 with 2 and is
    // ignored.
    const int32_t seq = ++mPreviewSeq;
    auto& cards = managers::CardManager::gi();
    if (!_cardVO || !_selVO || !cards.getAUserCardVo(_cardVO->cid) ||
        !cards.getAUserCardVo(_selVO->cid)) {
        platform::trace("inheritance preview not asked: a card of the pair is not owned");
        return;
    }
    // The weak reference lets the scene go while the request is out; the reply then finds nothing
    // to lock and ends there.
    platform::WeakRef<CardInheritanceScene> self(this);
    platform::make<net::ApiLoader>(false)->load(
        net::ApiLoader::CARDINTERLV,
        {{"master_cid", Value(_cardVO->cid)}, {"slave_cid", Value(_selVO->cid)}},
        platform::Function([self, seq](const platform::Json& result) {
            auto scene = self.lock();
            if (!scene || seq != scene->mPreviewSeq) {
                platform::trace("an earlier pair's inheritance preview is not shown");
                return;
            }
            scene->onCheckResult(result);
        }),
        {}, true);
}

void CardInheritanceScene::onCheckResult(const platform::Json& result) {
    // The whole reply is kept because its entries are keyed by medicine id; changing the medicine
    // then needs no new request.
    _initerData = result;
    updataIniterData();
}

// Shows the kept preview for the selected medicine. With no reply yet, no entry for this medicine
// or no master, both texts are emptied, so figures of another choice do not linger.
void CardInheritanceScene::updataIniterData() {
    const platform::Json* entry = tools::Record::member(_initerData, std::to_string(_selectMed));
    if (!entry || !entry->is_object() || !_cardVO) {
        _expTf->setText("");
        _currLvTf->setText("");
        return;
    }
    _expTf->setText(std::to_string(tools::Record::intField(*entry, "exp")));
    // The eight spaces leave room for the small arrow: level 12 rising to 15 reads as 12, the gap,
    // then 15.
    _currLvTf->setText(std::to_string(_cardVO->level) + "        " +
                       std::to_string(tools::Record::intField(*entry, "level")));
    platform::testTrace("inheritance preview of medicine " + std::to_string(_selectMed) + ": " +
                        _expTf->text() + " experience");
}

// An id of 0 asks for the default, HIGH_MEDICINE. When the wanted medicine is out of stock
// COMMON_MEDICINE is tried, and when that is out too the choice returns to HIGH_MEDICINE with its
// config entry, so the panel still has a name and icon to show. With none of the high and 3 of the
// common kind, the common one is selected.
void CardInheritanceScene::setItemData(int32_t sitemId) {
    auto& items = managers::ItemManager::gi();
    _selectMed = sitemId == 0 ? HIGH_MEDICINE : sitemId;
    auto item = items.getAItemVo(_selectMed);
    if (!item || item->num < 1) {
        _selectMed = COMMON_MEDICINE;
        item = items.getAItemVo(_selectMed);
        if (item && item->num < 1) item = nullptr;
    }
    if (!item) {
        _selectMed = HIGH_MEDICINE;
        item = items.getItemConfigVO(HIGH_MEDICINE);
    }
    _propsTf->setText(item ? item->name : std::string());
    _pan->setData(item);
    _pan->loadItemIcon();
}

void CardInheritanceScene::onChangeClick() {
    auto* chooser = SelectItemPan::gi();
    tools::AlertManager::gi()->dialogue(tools::Lang::gi().getUI("selectmed"), "", "", nullptr, "",
                                        nullptr, false, chooser, 2);
    // The callback is set on each opening, as the chooser is fetched through gi() rather than made
    // here. clickSelectItem closes the dialogue again.
    chooser->clickCallBack = platform::Function::weak(this, &CardInheritanceScene::clickSelectItem);
    chooser->setData();
}

void CardInheritanceScene::clickSelectItem(int32_t itemId) {
    // The selection has to change first, as updataIniterData looks the figures up by _selectMed.
    // If the preview is still out, the texts stay empty until onCheckResult fills them for the new
    // choice.
    setItemData(itemId);
    updataIniterData();
    tools::AlertManager::gi()->closeDialogue();
}

void CardInheritanceScene::onEmpCardHead() {
    // Leaves for the office's list; the chosen slave comes back through handOver as "selVO".
    SceneController::gi()->gotoCardOfficeScene("INHER_LIST", 0);
}

// Both cards are looked up in the store again, because the scene's own references keep a record
// alive even after its card has left the store.
void CardInheritanceScene::onInherClick() {
    if (_inheriting.out()) return;  // one inheritance at a time
    auto& cards = managers::CardManager::gi();
    // Only the player's own two cards are sent; without a slave there is nothing to feed.
    if (!_cardVO || !_selVO || !cards.getAUserCardVo(_cardVO->cid) ||
        !cards.getAUserCardVo(_selVO->cid)) {
        platform::trace("inheritance not sent: no slave chosen");
        return;
    }
    // One inheritance at a time: a second tap while one is out feeds nothing more.
    _inheriting.send(net::ApiLoader::CARDINHER,
                     {{"master_cid", Value(_cardVO->cid)},
                      {"slave_cid", Value(_selVO->cid)},
                      {"item_id", Value(_selectMed)}},
                     platform::Function::weak(this, &CardInheritanceScene::onInherSucc));
}

// Brings the local stores in line with a successful inheritance. The work on the slave comes
// before setCardVO, which sets _selVO to null.
void CardInheritanceScene::onInherSucc(const platform::Json& result) {
    if (!_cardVO || !_selVO) return;
    auto& cards = managers::CardManager::gi();
    managers::ItemManager::gi().removeItem(_selectMed, 1, 1);
    // What the slave wore is free again.
    for (int32_t piece : {_selVO->weapon, _selVO->armor, _selVO->adorn})
        if (auto* info = piece > 0 ? managers::EquipmentManager::gi().getEquipInfo(piece) : nullptr)
            (*info)["belonging"] = 0;
    // An id of 0 or below counts as an empty slot and is not looked up, here as for the equipment
    // above.
    for (int32_t skill : {_selVO->BSkillId1, _selVO->BSkillId2})
        if (auto* info = skill > 0 ? managers::SkillManager::gi().getSkillInfo(skill) : nullptr)
            (*info)["belonging"] = 0;
    cards.removeAUserCardVo(_selVO->cid);
    // card_info is passed on only when it is an object about the master; a reply without it, or
    // with another cid, changes nothing in the stored card.
    const platform::Json* card = tools::Record::member(result, "card_info");
    if (card && card->is_object() && tools::Record::intField(*card, "cid") == _cardVO->cid)
        cards.changAUserCardvo(*card);
    // The old record is put aside before setCardVO replaces it. If the store no longer has the
    // master, that record serves for both panels, so _cardVO is not null in the lines below.
    _befVO = _cardVO;
    auto now = cards.getAUserCardVo(_cardVO->cid);
    setCardVO(now ? now : _befVO);
    // setCardVO has already cleared the slave, so another tap on the inherit button stops at the
    // check in onInherClick.
    _type = INHER_AFTER;
    setInherData();
    Global::refreshCards = true;
    platform::testTrace("inheritance done: card " + std::to_string(_cardVO->cid) + " at level " +
                        std::to_string(_cardVO->level));
}

// comeFrom decides the way out: 2 leads to the office's default list, 1 to the card detail, and
// any other value, the reset 0 included, back to the last scene.
void CardInheritanceScene::onExitClick() {
    auto* controller = SceneController::gi();
    if (comeFrom == 2)
        controller->gotoCardOfficeScene("DEFAULT_LIST", 0);
    else if (comeFrom == 1)
        controller->gotoCardInfoScene(cardInfo::CardInfoScene::DEFAULT_CID, -1);
    else
        controller->backLastScene(true);
}

}  // namespace game::gameScene::cardOffice
