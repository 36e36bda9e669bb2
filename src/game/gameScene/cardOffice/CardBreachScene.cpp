/*
 * Shows a card's breakthrough stage and potential and asks the server to raise them. handOver
 * passes the fragment record to setCardVO, which resolves the owned card and the rarity from it;
 * initialize builds the widgets once and then writes the stored records into them through setData.
 * A tap runs onBreachClick, whose reply goes to onResult, which updates the records, works out the
 * cost and gain of the next stage and calls setData again. The record has to be handed over before
 * initialize, since setCardVO itself redraws nothing.
 */
#include "game/gameScene/cardOffice/CardBreachScene.h"

#include <cmath>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/StandIns.h"
#include "game/tools/Config.h"
#include "game/tools/IconManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/ButtonLayout.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Trace.h"

namespace game::gameScene::cardOffice {

namespace {

using engine::text::TextField;
using platform::Json;
using tools::Record;

platform::Ref<TextField> cardBreachText(engine::display::Sprite* parent, int32_t width,
                                        int32_t height, const std::string& text, uint32_t color,
                                        const char* align, double x, double y) {
    auto tf = platform::make<TextField>(width, height, text, Global::BASEFONT, 26, color, true);
    tf->setHAlign(align);
    tf->setX(x);
    tf->setY(y);
    parent->addChild(tf.get());
    return tf;
}

// The "upgrade" rule of card_merge for a rarity code, or nullptr.
const Json* cardBreachRule(int32_t rarity) {
    // The rules are keyed by the rarity code written as text, so code 3 reads the member "3" of
    // upgrade. A missing member or a rule that is not an object gives nullptr, which onResult
    // answers with a trace and with zero cost and gain.
    const Json* upgrade = Record::member(tools::Config::gi().card_merge, "upgrade");
    const Json* rule = upgrade ? Record::member(*upgrade, std::to_string(rarity)) : nullptr;
    return rule && rule->is_object() ? rule : nullptr;
}

}  // namespace

// The number is right-aligned in a box 100 wide that starts at 15 + offset. With offset 50 it
// spans 65 to 165 and the gain starts at 175; with offset 100 it ends at 215, still inside the 260
// wide plate. _addTf stays null unless hasAdd is set, which is why setAddNum and clearAdd test it.
CardBreachScene::TextBg::TextBg(const std::string& label, bool hasAdd, uint32_t color,
                                int32_t offset) {
    _plate =
        platform::make<items::TextBgItem>("", items::TextBgItem::LONG, 25, 0xFFFFFF, true, nullptr);
    _plate->setBgSize(260, 45);
    addChild(_plate.get());
    cardBreachText(this, 200, 46, label, 0xFFFFFF, "left", 15, 0);
    _rightTf = cardBreachText(this, 100, 46, "", color, "right", 15 + offset, 0);
    if (hasAdd)
        _addTf = cardBreachText(this, 100, 46, "", 0x2FD627, "left", _rightTf->x() + 110, 0);
}

void CardBreachScene::TextBg::setTxtNum(int32_t value) {
    _rightTf->setText(std::to_string(value));
}

void CardBreachScene::TextBg::setAddNum(int32_t value) {
    if (_addTf && value > 0) _addTf->setText("+" + std::to_string(value));
}

void CardBreachScene::TextBg::clearAdd() {
    if (_addTf) _addTf->setText("");
}

CardBreachScene::CardBreachScene() = default;

CardBreachScene::~CardBreachScene() = default;

void CardBreachScene::install() {
    // The factory ignores the callback it is passed and makes a new scene on each call.
    SceneController::registerFactory("cardBreach", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<CardBreachScene>());
    });
}

// Understands only "cardVO" with at least one argument; anything else is traced and changes
// nothing.
void CardBreachScene::handOver(std::string_view name, const std::vector<platform::Value>& args,
                               const platform::Function&) {
    if (name == "cardVO" && !args.empty())
        setCardVO(platform::Ref<model::CardVo>(args[0].as<model::CardVo>()));
    else
        platform::trace("CardBreachScene: no hand-over \"" + std::string(name) + "\"");
}

// A null record is treated as template 0, so the lookups below still run. _cardVO may end up null
// when no owned card matches, and setData then shows 0 for level, stage and potential.
void CardBreachScene::setCardVO(const platform::Ref<model::CardVo>& shadow) {
    _shadowVO = shadow;
    const int32_t cardId = shadow ? shadow->cardId : 0;
    _cardInfo = platform::make<model::CardInfoVo>(cardId);
    _cardVO = managers::CardManager::gi().getCardVoByCardId(cardId);
    if (!_cardVO)
        platform::trace("CardBreachScene: no owned card of template " + std::to_string(cardId));
    _rarity = managers::CardManager::getRarityCode(_cardInfo->rarity.value_or(""), 1);
}

void CardBreachScene::initialize() {
    auto* winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    // Widgets are made once and kept, so whatever may differ between two visits has to be
    // refreshed below this block.
    if (!_isInit) {
        _labs = platform::make<tools::ButtonGroup>(
            nullptr, nullptr,
            std::vector<platform::Value>{platform::Value(tools::Lang::gi().getBtn("cardinfo"))});
        addChild(_labs.get());
        winBg->setLaberPos(_labs.get(), static_cast<int32_t>(winBg->y()), 1);
        _labs->defaultSelectBtn(0);
        // setCenterUI reads the y of _baseSpr, so setBreachUI has to come first.
        setBreachUI();
        setCenterUI();
        _exitBtn = platform::make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &CardBreachScene::onExitClick),
            tools::Lang::gi().getBtn("exit"));
        addChild(_exitBtn.get());
        _breachBtn = platform::make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &CardBreachScene::onBreachClick),
            tools::Lang::gi().getBtn("breakthrough"));
        addChild(_breachBtn.get());
        ui::ButtonLayout::layoutTowButton(_exitBtn.get(), _breachBtn.get(), winBg, -60);
        _isInit = true;
    }
    // The gain of a breakthrough seen earlier is not carried into this visit.
    _potItem->clearAdd();
    // This call would not erase an old gain, because setAddNum ignores 0; hence the separate clear
    // before it.
    setData(0);
    if (auto* frame = IMainFrame::current()) frame->setSideButtonsVisible(false);
    dispatchEventWith(SCENEREADY);
}

void CardBreachScene::setBreachUI() {
    using ui::WidgetAssets;
    const auto& lang = tools::Lang::gi();
    auto addInfo = cardBreachText(content(), 300, 40, lang.getSentence("breachafterinfo"), 0xFFFFFF,
                                  "left", 120, 210);
    _addTf =
        cardBreachText(content(), 100, 40, "", 0xFFFFFF, "left", addInfo->x() + 300, addInfo->y());
    _baseSpr = platform::make<engine::display::Sprite>();
    _baseSpr->setX(190);
    _baseSpr->setY(300);
    addChild(_baseSpr.get());
    _headIcon = platform::make<items::CardHeadIcon>(false, true, false);
    _baseSpr->addChild(_headIcon.get());
    // As tall as the line above the rarity banner.
    _nameTf = cardBreachText(_baseSpr.get(), 256, 30, "", 0xFFFFFF, "left", 110, 0);
    cardBreachText(_baseSpr.get(), 100, 50, lang.getSentence("rarity"), 0xFFFFFF, "left", 110, 30);
    _rankImg = items::ItemArt::image(WidgetAssets::getIconUI("u_scbannerD"), "u_scbannerD");
    _rankImg->setX(185);
    _rankImg->setY(30);
    _baseSpr->addChild(_rankImg.get());
    _levelImg = items::ItemArt::image(WidgetAssets::getIconUI("u_bannerLV"), "u_bannerLV");
    _levelImg->setX(110);
    _levelImg->setY(73);
    _baseSpr->addChild(_levelImg.get());
    _levelTf = cardBreachText(_baseSpr.get(), 100, 40, "", 0xEFDB6E, "left", _levelImg->x() + 44,
                              _levelImg->y() - 7);
}

void CardBreachScene::setCenterUI() {
    const auto& lang = tools::Lang::gi();
    _centerSpr = platform::make<engine::display::Sprite>();
    // _baseSpr sits at 300, which puts this block at 480.
    _centerSpr->setY(_baseSpr->y() + 180);
    addChild(_centerSpr.get());
    // Centres a 260 wide plate: a stage 640 wide would give 190. The two lower plates keep 30 from
    // either edge, as the 290 used for the right one is the plate plus that margin.
    const double x = (Global::stageWidth - 260) / 2;
    auto place = [this](const platform::Ref<TextBg>& item, double px, double py) {
        item->setX(px);
        item->setY(py);
        _centerSpr->addChild(item.get());
    };
    _stageItem = platform::make<TextBg>(lang.getSentence("stage"), false, 0xFFFFFF, 50);
    place(_stageItem, x, 0);
    _potItem = platform::make<TextBg>(lang.getSentence("potential"), true, 0xFFFFFF, 50);
    place(_potItem, x, 55);
    _needItem = platform::make<TextBg>(lang.getSentence("breachneed"), false, 0xEFDB6E, 100);
    place(_needItem, 30, 180);
    _numItem = platform::make<TextBg>(lang.getSentence("hasshadow"), false, 0xEFDB6E, 100);
    place(_numItem, Global::stageWidth - 290, 180);
}

// Writes the stored records into the widgets. gained is the potential just won: 0 also redraws the
// head, name, rarity banner and level, while another value touches only the figures below that
// block. Missing records show as 0 or as empty text.
void CardBreachScene::setData(int32_t gained) {
    // _stageItem is made in setCenterUI, so a call before the widgets exist does nothing.
    if (!_stageItem) return;
    if (gained == 0) {
        if (_shadowVO) {
            _headIcon->setVo(_shadowVO);
            _headIcon->loadIcon(true);
        }
        _nameTf->setText(_cardInfo && _cardInfo->name ? *_cardInfo->name : "");
        const std::string banner = tools::IconManager::returnQualityString(
            _cardInfo && _cardInfo->rarity ? *_cardInfo->rarity : "");
        items::ItemArt::retexture(*_rankImg, ui::WidgetAssets::getIconUI(banner), banner);
        _levelTf->setText(std::to_string(_cardVO ? _cardVO->level : 0));
    }
    // This is the gain the next breakthrough would bring, whereas gained is written beside the
    // potential as the one just received.
    _addTf->setText(std::to_string(_shadowVO ? _shadowVO->addPotence : 0));
    _stageItem->setTxtNum(_cardVO ? _cardVO->breach : 0);
    _potItem->setTxtNum(_cardVO ? _cardVO->potence : 0);
    _potItem->setAddNum(gained);
    _needItem->setTxtNum(_shadowVO ? _shadowVO->breachNum : 0);
    _numItem->setTxtNum(_shadowVO ? _shadowVO->amount : 0);
}

void CardBreachScene::onBreachClick() {
    auto& send = managers::StandIns::send;
    // These checks come before take(), so a tap that cannot be sent does not occupy the request
    // slot.
    if (!_shadowVO || !managers::StandIns::has(send, "send")) return;
    // A second tap while the breakthrough is out sends nothing.
    const auto release = _breaching.take();
    if (!release) return;
    // The reference held by the reply handler keeps the scene alive until the handler is let go.
    // The slot is released before onResult runs, so it is free again even when onResult returns
    // early.
    platform::Ref<CardBreachScene> self(this);
    send(
        "/card/shadow_breach", {{"cardId", std::to_string(_shadowVO->cardId)}},
        [self, release](const Json& reply) {
            release();
            self->onResult(reply);
        },
        release);
}

void CardBreachScene::onResult(const Json& reply) {
    if (!_shadowVO) return;
    auto& cards = managers::CardManager::gi();
    const Json* shadow = tools::Reply::objectMember(reply, "shadow", tools::Reply::REQUIRED);
    // Without a readable amount the old fragment count stays, both in the record and in the store.
    if (const auto amount = shadow
                                ? tools::Reply::intMember(*shadow, "amount", tools::Reply::REQUIRED)
                                : std::nullopt) {
        _shadowVO->amount = *amount;
        // The store holds the server's count rather than a count worked out here.
        cards.addCardShadow(_shadowVO->cardId, _shadowVO->amount, false);
    }
    // A stage or potential of another type leaves the card's own.
    const int32_t stage =
        Record::hasOwn(reply, "breach")
            ? tools::Reply::intMember(reply, "breach").value_or(_cardVO ? _cardVO->breach : 0)
            : 0;
    // An absent breach or potence counts as 0, while one that is present but unreadable keeps the
    // card's own value; hasOwn tells the two cases apart.
    if (_cardVO) {
        _cardVO->breach = stage;
        if (const auto potence = tools::Reply::intMember(reply, "potence"))
            _cardVO->potence = *potence;
        else if (!Record::hasOwn(reply, "potence"))
            _cardVO->potence = 0;
    }
    if (const Json* card = Record::member(reply, "card_info"); card && card->is_object())
        cards.changAUserCardvo(*card);
    // The gain is read before the next lines overwrite it: addPotence still describes the stage
    // just done and is about to describe the one after it.
    const int32_t gained = _shadowVO->addPotence;
    _shadowVO->breachNum = 0;
    _shadowVO->addPotence = 0;
    if (const Json* rule = cardBreachRule(_rarity)) {
        // Both figures belong to the stage after the one reached: at stage 2 with an amount of 10,
        // next is 3, the cost is 30 and the gain is potence[3]. Past the end of the array the gain
        // stays 0, though the cost is still worked out.
        const int32_t next = Record::clampedSum(stage, 1);
        _shadowVO->breachNum = Record::clampedInt(Record::numberField(*rule, "amount") * next);
        const Json* potence = Record::member(*rule, "potence");
        if (potence && potence->is_array() && next >= 0 &&
            static_cast<size_t>(next) < potence->size())
            _shadowVO->addPotence = Record::intValue((*potence)[static_cast<size_t>(next)]);
    } else {
        platform::trace("CardBreachScene: card_merge has no upgrade rule for rarity " +
                        std::to_string(_rarity));
    }
    setData(gained);
    Global::refreshCards = true;
}

void CardBreachScene::onExitClick() {
    SceneController::gi()->backLastScene(true);
}

}  // namespace game::gameScene::cardOffice
