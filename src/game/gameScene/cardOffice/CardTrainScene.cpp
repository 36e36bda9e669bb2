/*
 * Trains one card through the server and lets the player keep or drop the outcome. The card
 * arrives through handOver before initialize, which builds the widgets on the first entry, fills
 * them and shows the choice. _type then steers both big buttons: in the choice they leave or send
 * a run, in the result view they drop or confirm it. onTrainSucc shows the answered values without
 * writing them to _cardVO, and onKeepTrainSucc takes over the card record once the confirmation is
 * answered. Both requests go through _training, so a run and a confirmation are not out together.
 */
#include "game/gameScene/cardOffice/CardTrainScene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/StandIns.h"
#include "game/tools/IconManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::cardOffice {

namespace {

using engine::text::TextField;
using platform::Json;
using tools::Record;

// The reply's keys of the four trained values and the card's base fields, in screen order.
constexpr std::array<const char*, 4> CARD_TRAIN_KEYS = {"hp", "atk", "def", "wis"};
// Index i means the same value in both arrays, in cardTrainBase and in _changeTfs: 1 is atk,
// baseAtk and the second change text. A moved or added entry has to be changed in all of these
// places.
constexpr std::array<const char*, 4> CARD_TRAIN_BASE_FIELDS = {"baseHp", "baseAtk", "baseDef",
                                                               "baseWis"};

// Adds the text to parent and returns it. Callers drop the result for fixed labels, which then
// live on as children of parent; texts that change later are kept in a member.
platform::Ref<TextField> cardTrainText(engine::display::Sprite* parent, int32_t width,
                                       int32_t height, const std::string& text, double size,
                                       uint32_t color, const char* align, double x, double y) {
    auto tf = platform::make<TextField>(width, height, text, Global::BASEFONT, size, color, true);
    tf->setHAlign(align);
    tf->setX(x);
    tf->setY(y);
    parent->addChild(tf.get());
    return tf;
}

// Reads a base value by its index in CARD_TRAIN_BASE_FIELDS. There is no range check, so i has to
// stay below 4; the loop in onTrainSucc over the four keys keeps to that.
int32_t cardTrainBase(const model::CardVo& card, size_t i) {
    const int32_t values[] = {card.baseHp, card.baseAtk, card.baseDef, card.baseWis};
    return values[i];
}

}  // namespace

CardTrainScene::CardTrainScene() = default;

CardTrainScene::~CardTrainScene() = default;

void CardTrainScene::install() {
    SceneController::registerFactory("cardTrain", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<CardTrainScene>());
    });
}

// Takes one kind of hand-over, "cardVO" with the card as the first argument. Another name, or
// empty args, leaves the current card in place and is traced.
void CardTrainScene::handOver(std::string_view name, const std::vector<platform::Value>& args,
                              const platform::Function&) {
    if (name == "cardVO" && !args.empty())
        setCardVO(platform::Ref<model::CardVo>(args[0].as<model::CardVo>()));
    else
        platform::trace("CardTrainScene: no hand-over \"" + std::string(name) + "\"");
}

// Sets the card and its info together, so that name and rarity belong to the same cardId as the
// values; a null card clears both. Nothing is redrawn here: setTrainData or refreshCardData has to
// follow.
void CardTrainScene::setCardVO(const platform::Ref<model::CardVo>& card) {
    _cardVO = card;
    _cardInfo = card ? platform::make<model::CardInfoVo>(card->cardId) : nullptr;
}

void CardTrainScene::initialize() {
    ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    // A later entry reuses the widgets. Building them again would stack duplicates on the scene
    // and append four more texts to _changeTfs, while onTrainSucc writes to the first four. Both
    // builders have to run before setTrainData, which also fills texts of the hidden result view.
    if (!_isInit) {
        setTrainUI();
        setAfterTrainUI();
        _isInit = true;
    }
    _type = 1;
    setTrainData();
    changeTrainUI(1);
    if (auto* frame = IMainFrame::current()) frame->setHeaderUIBg(2);
    // Readiness is announced last, when the data is in and the choice is showing.
    dispatchEventWith(SCENEREADY);
}

void CardTrainScene::setTrainUI() {
    using ui::WidgetAssets;
    _baseSpr = platform::make<engine::display::Sprite>();
    _baseSpr->setX(70);
    _baseSpr->setY(270);
    addChild(_baseSpr.get());
    _cenSpr = platform::make<engine::display::Sprite>();
    _cenSpr->setX(70);
    _cenSpr->setY(385);
    addChild(_cenSpr.get());
    auto frame = items::ItemArt::image(WidgetAssets::getButtonUI("u_midframe"), "u_midframe");
    // Centred on the stage: at the panel's left it would run off the right edge.
    frame->setX(std::floor((Global::stageWidth - frame->width()) / 2) - _cenSpr->x());
    // This top enters the frame's height below. With option rows 240 high in all, the height is at
    // least 100 + 240 + 12 - 43 = 309, so the frame ends at 352, 12 below the last row.
    frame->setY(43);
    _cenSpr->addChild(frame.get());
    _info = cardTrainText(content(), static_cast<int32_t>(Global::stageWidth), 40,
                          tools::Lang::gi().getSentence("triancardinfo"), 25, 0xD0BCA2, "center", 0,
                          210);
    _trainLab = platform::make<tools::ButtonGroup>(
        WidgetAssets::getButtonUI("u_buttenD02").get(),
        WidgetAssets::getButtonUI("u_buttenD01").get(),
        std::vector<platform::Value>{platform::Value(tools::Lang::gi().getBtn("trainning"))});
    addChild(_trainLab.get());
    auto* winBg = ui::windows::WindowsBgB::gi();
    winBg->setLaberPos(_trainLab.get(), static_cast<int32_t>(winBg->y()), 1);
    _trainLab->defaultSelectBtn(0);

    _headIcon = platform::make<items::CardHeadIcon>(false, true, false);
    _baseSpr->addChild(_headIcon.get());
    // As tall as the line above the rarity banner.
    _nameTf = cardTrainText(_baseSpr.get(), 256, 30, "", 25, 0xFFFFFF, "left", 110, 0);
    cardTrainText(_baseSpr.get(), 100, 50, tools::Lang::gi().getSentence("rarity"), 25, 0xFFFFFF,
                  "left", 110, 30);
    _rankImg = items::ItemArt::image(WidgetAssets::getIconUI("u_scbannerD"), "u_scbannerD");
    _rankImg->setX(185);
    _rankImg->setY(30);
    _baseSpr->addChild(_rankImg.get());
    auto levelInfo =
        cardTrainText(_baseSpr.get(), 100, 50, tools::Lang::gi().getSentence("level_zh"), 25,
                      0xFFFFFF, "left", 110, 60);
    _levelTf = cardTrainText(_baseSpr.get(), 100, 50, "", 24, 0xEFDB6E, "left", _rankImg->x(),
                             levelInfo->y());
    _cinfo = platform::make<cardInfo::CardBaseInfo>(1, 2, 150, false, nullptr);
    _cinfo->setX(300);
    _cinfo->setY(270);
    addChild(_cinfo.get());

    cardTrainText(_cenSpr.get(), 100, 40, tools::Lang::gi().getSentence("potence"), 25, 0xFFFFFF,
                  "left", 15, 0);
    _potTf = cardTrainText(_cenSpr.get(), 100, 40, "", 25, 0xF7D40A, "left", 80, 0);
    cardTrainText(_cenSpr.get(), 150, 40, tools::Lang::gi().getSentence("potencemedic"), 25,
                  0xFFFFFF, "left", 200, 0);
    _medTf = cardTrainText(_cenSpr.get(), 200, 40, "", 25, 0xF7D40A, "left", 330, 0);
    // The order of the options is part of the request: onTrainClick sends the index plus one as
    // the type, so these are types 1 to 4 from top to bottom.
    _radioBtn = platform::make<tools::RadioButton>(std::vector<platform::Value>{
        platform::Value(tools::Lang::gi().getBtn("trainning")),
        platform::Value(tools::Lang::gi().getBtn("thortrainning")),
        platform::Value(tools::Lang::gi().getBtn("trainningten")),
        platform::Value(tools::Lang::gi().getBtn("thortrainningten"))});
    _radioBtn->setX(60);
    _radioBtn->setY(100);
    // The frame reaches below the last option (the art is shorter than the four rows).
    frame->setHeight(
        std::max(frame->height(), _radioBtn->y() + _radioBtn->height() + 12 - frame->y()));
    // _selectIdx already holds this index, so the listener added next has nothing to learn from
    // the preselection.
    _radioBtn->defaultSelectBtn(_selectIdx);
    _radioBtn->addEventListener(tools::RadioButton::CLICK_RADIO,
                                platform::Function::weak(this, &CardTrainScene::onRadioClick));
    _cenSpr->addChild(_radioBtn.get());
    auto silver = items::ItemArt::image(WidgetAssets::getIconUI("u_banner01"), "u_banner01");
    silver->setX(370);
    silver->setY(160);
    _cenSpr->addChild(silver.get());
    cardTrainText(_cenSpr.get(), 100, 50, "1", 25, 0xF7D40A, "left", silver->x() + 40,
                  silver->y() - 10);
    auto silver10 = items::ItemArt::image(WidgetAssets::getIconUI("u_banner01"), "u_banner01");
    silver10->setX(silver->x());
    silver10->setY(silver->y() + 100);
    _cenSpr->addChild(silver10.get());
    cardTrainText(_cenSpr.get(), 100, 50, "10", 25, 0xF7D40A, "left", silver10->x() + 40,
                  silver10->y() - 10);
    setButton();
}

// The callbacks stay the same while changeTrainUI swaps the captions; the handlers look at _type
// to decide what a press means. They are bound weakly because the scene holds the buttons, and a
// strong reference back would keep both alive.
void CardTrainScene::setButton() {
    _leftBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &CardTrainScene::onExitClick),
        tools::Lang::gi().getBtn("exit"));
    _leftBtn->setX(100);
    _leftBtn->setY(750);
    addChild(_leftBtn.get());
    _rightBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &CardTrainScene::onTrainClick),
        tools::Lang::gi().getBtn("trainning"));
    // Mirrored by the drawn width (the skin is narrower than the button's nominal 275).
    _rightBtn->setX(Global::stageWidth - _rightBtn->width() - 100);
    _rightBtn->setY(_leftBtn->y());
    addChild(_rightBtn.get());
}

// Builds the result view, hidden until a run is answered. The plates are 230 wide at x 40 and 370,
// so the gap between them runs from 270 to 370: the potence texts, 100 wide, fill it exactly, and
// the arrow starts at 290 inside it.
void CardTrainScene::setAfterTrainUI() {
    using ui::WidgetAssets;
    _aftSpr = platform::make<engine::display::Sprite>();
    _aftSpr->setY(400);
    _aftSpr->setVisible(false);
    addChild(_aftSpr.get());
    auto plate = [this](double x) {
        auto bg = items::ItemArt::image(WidgetAssets::getButtonUI("u_midframe"), "u_midframe");
        bg->setWidth(230);
        bg->setHeight(260);
        bg->setX(x);
        _aftSpr->addChild(bg.get());
        return bg;
    };
    auto leftBg = plate(40);
    auto rightBg = plate(leftBg->x() + 330);
    const auto& ui = tools::Lang::gi().UILang;
    cardTrainText(_aftSpr.get(), 230, 32, Record::textField(ui, "baeproperty").value_or(""), 25,
                  0xFFFFFF, "center", leftBg->x(), 0);
    cardTrainText(_aftSpr.get(), 230, 32, Record::textField(ui, "newbaseprop").value_or(""), 25,
                  0xFFFFFF, "center", rightBg->x(), 0);
    auto arrow = items::ItemArt::image(WidgetAssets::getIconUI("u_jt"), "u_jt");
    arrow->setX(leftBg->x() + 250);
    arrow->setY(110);
    _aftSpr->addChild(arrow.get());
    auto potInfo = cardTrainText(_aftSpr.get(), 100, 50, tools::Lang::gi().getSentence("potence"),
                                 22, 0xFFFFFF, "center", leftBg->x() + 230, 40);
    _potTf1 = cardTrainText(_aftSpr.get(), 100, 50, "", 25, 0xFFFFFF, "center", potInfo->x(),
                            potInfo->y() + 30);
    cardTrainText(_aftSpr.get(), 150, 50, tools::Lang::gi().getSentence("potencemedic"), 25,
                  0xFFFFFF, "center", 200, 270);
    _medTf1 = cardTrainText(_aftSpr.get(), 200, 50, "", 25, 0xF6EB2F, "left", 350, 270);
    // The left block gets the card's stored values from refreshCardData, the right one the
    // answered values from onTrainSucc, so the two plates are filled at different times.
    _cinfo1 = platform::make<cardInfo::CardBaseInfo>(1, 3, 150, false, nullptr);
    _cinfo1->setX(leftBg->x() + 15);
    _cinfo1->setY(leftBg->y() + 40);
    _aftSpr->addChild(_cinfo1.get());
    _cinfo2 = platform::make<cardInfo::CardBaseInfo>(1, 3, 150, false, nullptr);
    _cinfo2->setX(rightBg->x() + 15);
    _cinfo2->setY(_cinfo1->y());
    _aftSpr->addChild(_cinfo2.get());
    // One change text for each key, 50 apart, starting level with the top of _cinfo2: offsets 0,
    // 50, 100 and 150. The spacing has to match the rows that block draws, or a change would stand
    // beside the wrong value.
    for (size_t i = 0; i < CARD_TRAIN_KEYS.size(); ++i)
        _changeTfs.push_back(cardTrainText(_aftSpr.get(), 100, 35, "", 24, 0xFFFF00, "left",
                                           _cinfo2->x() + 160,
                                           _cinfo2->y() + 50 * static_cast<double>(i)));
}

// Fills both views from the current card. Without a card it stops before touching a widget, so the
// texts keep what they showed before, the medicine count included.
void CardTrainScene::setTrainData() {
    if (!_cardVO) {
        platform::trace("CardTrainScene: no card handed over");
        return;
    }
    _headIcon->setVo(_cardVO);
    _headIcon->loadIcon(true);
    _nameTf->setText(_cardInfo && _cardInfo->name ? *_cardInfo->name : "");
    // Missing info or rarity is passed on as an empty string. The banner image built in setTrainUI
    // is given a new texture rather than replaced, so its position holds.
    const std::string banner = tools::IconManager::returnQualityString(
        _cardInfo && _cardInfo->rarity ? *_cardInfo->rarity : "");
    items::ItemArt::retexture(*_rankImg, ui::WidgetAssets::getIconUI(banner), banner);
    _levelTf->setText(std::to_string(_cardVO->level));
    refreshCardData();
    refreshItemData();
}

// Refreshes the values in the choice and the left plate of the result view in one go, so both
// agree on the stored card. The right plate is left alone. The null check matters for
// onKeepTrainSucc, which calls this without checking the card itself.
void CardTrainScene::refreshCardData() {
    if (!_cardVO) return;
    _cinfo->setBaseDate(platform::Value(_cardVO), 2, false, 0xFFFFFF, 80, true);
    _potTf->setText(std::to_string(_cardVO->potence));
    _potTf1->setText(std::to_string(_cardVO->potence));
    _cinfo1->setBaseDate(platform::Value(_cardVO), 3, false, 0xFFFFFF, 45, true);
}

// Reads the count from ItemManager, so a new count has to be stored there first. No medicine
// record counts as 0.
void CardTrainScene::refreshItemData() {
    auto medicine = managers::ItemManager::gi().getAItemVo(MEDICINE_ID);
    _medicNum = medicine ? medicine->num : 0;
    _medTf->setText(std::to_string(_medicNum));
    _medTf1->setText(std::to_string(_medicNum));
}

// Switches between the views; a type other than 2 shows the choice. Captions, visibility and _type
// change together here, so the buttons do what they say.
void CardTrainScene::changeTrainUI(int32_t type) {
    _type = type;
    const bool result = type == 2;
    _info->setVisible(!result);
    _cinfo->setVisible(!result);
    _cenSpr->setVisible(!result);
    _aftSpr->setVisible(result);
    // These replace the position given in setTrainUI: the head block stands at 70, 255 in the
    // choice and at 210, 210 above the plates in the result.
    _baseSpr->setX(result ? 210 : 70);
    _baseSpr->setY(result ? 210 : 255);
    const auto& lang = tools::Lang::gi();
    _leftBtn->setText(result ? lang.getBtn("miss") : lang.getBtn("exit"));
    _rightBtn->setText(result ? lang.getBtn("receive") : lang.getBtn("trainning"));
    platform::testTrace(result ? "card training: result" : "card training: choice");
}

// A null event falls back to the first option.
void CardTrainScene::onRadioClick(engine::events::Event* e) {
    _selectIdx = e ? platform::toInt32(e->data()) : 0;
}

void CardTrainScene::onTrainClick() {
    auto& send = managers::StandIns::send;
    // The checks come before take(), because returning after it without calling release would
    // leave the request marked as out and block further presses. Confirming needs no card, as that
    // request carries no cid.
    if (!managers::StandIns::has(send, "send")) return;
    if (_type != 2 && !_cardVO) return;
    // A second tap while the run or the keep is out sends nothing.
    const auto release = _training.take();
    if (!release) return;
    // The reply handlers hold this reference, so the scene still exists when a reply comes after
    // the player has left it.
    platform::Ref<CardTrainScene> self(this);
    if (_type == 2) {
        send(
            "/card/train_confirm", {},
            [self, release](const Json& reply) {
                release();
                self->onKeepTrainSucc(reply);
            },
            release);
        return;
    }
    // The server counts the options from 1: the third option has _selectIdx 2 and is sent as "3".
    // The cid names the player's own copy of the card, not the cardId that setCardVO looks up.
    send(
        "/card/train",
        {{"cid", std::to_string(_cardVO->cid)}, {"type", std::to_string(_selectIdx + 1)}},
        [self, release](const Json& reply) {
            release();
            self->onTrainSucc(reply);
        },
        release);
}

// Shows the outcome of a run without touching _cardVO. The left plate therefore keeps the old
// values, and dropping the result needs no undo.
void CardTrainScene::onTrainSucc(const Json& reply) {
    // Has to happen before refreshItemData below, which reads the count back from ItemManager. A
    // reply without the number leaves the held count as it was.
    if (const auto left = tools::Reply::intMember(reply, "potencenum"))
        managers::ItemManager::gi().addItemInfo(Json{{"itemId", MEDICINE_ID}, {"num", *left}},
                                                false);
    // A key missing from this reply would otherwise still show the change of the run before.
    for (auto& tf : _changeTfs) tf->setText("");
    // A reply without either object, or a value of another type, reads as empty: no change, and
    // the card's own value.
    const Json* changes = tools::Reply::objectMember(reply, "propertyChange");
    const Json* numbers = tools::Reply::objectMember(reply, "changeNumber");
    Json values = Json::object();
    for (size_t i = 0; i < CARD_TRAIN_KEYS.size(); ++i) {
        const char* key = CARD_TRAIN_KEYS[i];
        if (const auto v = changes ? tools::Reply::intMember(*changes, key) : std::nullopt) {
            // A negative number brings its own sign, so the plus is added by hand for gains alone:
            // 5 reads "+5" in GAIN_COLOR, -3 reads "-3" in LOSS_COLOR.
            _changeTfs[i]->setText(*v > 0 ? "+" + std::to_string(*v) : std::to_string(*v));
            _changeTfs[i]->setColor(*v > 0 ? GAIN_COLOR : LOSS_COLOR);
        }
        const auto number = numbers ? tools::Reply::intMember(*numbers, key) : std::nullopt;
        // Picks the new value, else the card's stored one, else 0 when there is no card. With hp
        // 120 answered, atk missing and a stored baseAtk of 80, the right plate gets baseHp 120
        // and baseAtk 80.
        values[CARD_TRAIN_BASE_FIELDS[i]] = number    ? *number
                                            : _cardVO ? cardTrainBase(*_cardVO, i)
                                                      : 0;
    }
    refreshItemData();
    changeTrainUI(2);
    _cinfo2->setBaseDate(platform::Value::fromJson(values), 3, false, 0xFFFFFF, 45, true);
}

// Hands the answered record to CardManager, then reads the card back by its cid, so the scene
// shows what the manager holds. If the manager does not find it, the previous card stays. With or
// without a record the scene returns to the choice.
void CardTrainScene::onKeepTrainSucc(const Json& reply) {
    // Without the server's record the card stays as it was shown.
    const Json* card = Record::member(reply, "cardInfo");
    if (card && card->is_object()) {
        auto& cards = managers::CardManager::gi();
        cards.changAUserCardvo(*card);
        if (_cardVO) {
            if (auto updated = cards.getAUserCardVo(_cardVO->cid)) setCardVO(updated);
        }
    } else {
        platform::trace("CardTrainScene: the kept result came without the card");
    }
    // Comes after setCardVO, so the choice and the left plate of the next result start from the
    // kept values. The medicine count is not read again, since onTrainSucc has already done so.
    refreshCardData();
    changeTrainUI(1);
    Global::refreshCards = true;
    platform::testTrace("card training kept");
}

// Leaving takes two presses from the result view: the first drops the result and shows the choice,
// the second goes back a scene.
void CardTrainScene::onExitClick() {
    if (_type == 2) {
        changeTrainUI(1);
        return;
    }
    SceneController::gi()->backLastScene(true);
}

}  // namespace game::gameScene::cardOffice
