/*
 * Builds the three rival rows under a strip of climb figures and carries a fight from a button
 * press to the battle scene. setData splits one climb record: the figures go to the head line and
 * each row gets the offer stored under its own key. A row reports only its kind; dashBattle turns
 * that into a request, and _battleOut drops further presses until the reply or the fault clears
 * it. The reply is repacked for the battle scene, and both a fault and the end of that scene's
 * setup run the page's refresh callback.
 */
#include "game/gameScene/activity/dash/DashBattlePan.h"

#include <string>
#include <utility>

#include "engine/display/Image.h"
#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/activity/Activity.h"
#include "game/gameScene/activity/dash/RowPart.h"
#include "game/managers/CardManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::activity::dash {

namespace {

using engine::text::TextField;
using items::TextBgItem;
using tools::Lang;
using tools::Record;

// Starts empty and is attached to the panel at once; the caller keeps the reference because
// setData writes the text later.
platform::Ref<TextField> headText(engine::display::Sprite* panel, int32_t width, double x,
                                  double y) {
    auto tf = platform::make<TextField>(width, 35, "", Global::BASEFONT, 25, 0xECCB96, true);
    tf->setHAlign("left");
    tf->setX(x);
    tf->setY(y);
    panel->addChild(tf.get());
    return tf;
}

// An absent value becomes an empty text, so a label built from it still shows its own wording.
std::string textOf(const platform::Json& data, const char* key) {
    return Record::textField(data, key).value_or("");
}

}  // namespace

// One rival offer: the head of its first card, the two line-up sizes either side of the versus
// picture, its star rate and the fight button.
class DashBattlePan::DashItem : public engine::display::Sprite {
public:
    PLATFORM_CLASS_NAME("game.gameScene.activity.dash::DashItem")

    DashItem(int32_t type, std::function<void(int32_t)> clickCallBack)
        : _type(type), _clickCallBack(std::move(clickCallBack)) {
        itemHight = 142;
        // Kinds 1, 2 and 3 pick entries 0, 1 and 2. The kind must be at least 1, since 0 would
        // give the index -1.
        static const char* const backgrounds[] = {"u_contenB02", "u_contenB01", "u_contenA01"};
        // Added before the other children so that it lies behind them; without the texture the row
        // simply has no background.
        if (auto texture = ui::WidgetAssets::getBgUI(backgrounds[(type - 1) % 3])) {
            auto bg = platform::make<engine::display::Image>(texture.get());
            addChild(bg.get());
        }
        _head = platform::make<items::CardHeadIcon>(false, true, false);
        _head->setX(30);
        _head->setY(20);
        // Stays hidden until setData finds a card to show.
        _head->setVisible(false);
        addChild(_head.get());
        _numItem = platform::make<TextBgItem>("", TextBgItem::MIDDLE, 25, 0xFFFFFF, true);
        // Wide enough for both figures with the thirteen spaces between them.
        _numItem->setBgSize(140);
        // The plate spans 160 to 300, and the versus picture, added after it at 190, is drawn over
        // the gap between the two figures.
        _numItem->setX(160);
        _numItem->setY(30);
        addChild(_numItem.get());
        if (auto vs = ui::WidgetAssets::getIconUI("u_vs")) {
            auto image = platform::make<engine::display::Image>(vs.get());
            image->setX(190);
            image->setY(24);
            addChild(image.get());
        }
        _starItem = platform::make<TextBgItem>("", TextBgItem::LONG, 24, 0xFFFFFF, true);
        _starItem->setHAlign("left");
        _starItem->setX(_numItem->x());
        _starItem->setY(_numItem->y() + 50);
        addChild(_starItem.get());
        auto up = ui::WidgetAssets::getButtonUI("u_jhbuttenhei");
        // The row owns the button, so the button's callback holds the row weakly; a strong one
        // would make the two keep each other alive.
        _batBtn = platform::make<tools::BaseButton>(
            up.get(), platform::Function::weak(this, &DashItem::onBattleClick), "", nullptr);
        _batBtn->setName("fight");
        // Inside the row and the stage: the button picture is 160 wide.
        _batBtn->setX(430);
        _batBtn->setY(30);
        addChild(_batBtn.get());
    }

    // The row knows nothing of requests; it passes its kind to the panel, which decides whether a
    // fight may start.
    void onBattleClick() {
        if (_clickCallBack) _clickCallBack(_type);
    }

    // Refills the whole row on each call, so nothing of an earlier offer stays visible. The head
    // comes from the first entry of "enemy" alone.
    void setData(const platform::Json& data) {
        // Only a card of the cards table shows its head.
        const platform::Json* enemy = Record::member(data, "enemy");
        std::optional<int32_t> cardId;
        if (enemy && enemy->is_array() && !enemy->empty())
            cardId = Record::idField((*enemy)[0], "cardId");
        // Null both when the offer names no card and when the table lacks it, so one test below
        // covers the two cases.
        const platform::Json* config =
            cardId ? managers::CardManager::gi().getCardConfigData(*cardId) : nullptr;
        if (config) {
            _head->setCardId(*cardId);
            // A card without a rarity text gets the "D" frame.
            _head->setBoxIcon(Record::textField(*config, "rarity").value_or("D"));
            _head->loadIcon(true);
        }
        _head->setVisible(config != nullptr);
        // Figures 8 and 10 give "8", thirteen spaces and "10"; the spaces keep the figures clear
        // of the versus picture.
        _numItem->setText(textOf(data, "my_group_num") + std::string(13, ' ') +
                          textOf(data, "emy_group_num"));
        _starItem->setText(Lang::gi().getActivity("dashstarb") + textOf(data, "star_rate"));
    }

    // Removes the child at index 0 until none is left, as the rest move down after each removal,
    // and only then disposes the base.
    void dispose() override {
        while (numChildren() > 0) removeChildAt(0, true);
        Sprite::dispose();
    }

    // The panel reads this to stack the rows, so it has to match the height of the row's picture.
    int32_t itemHight = 142;
    platform::Ref<items::CardHeadIcon> _head;
    platform::Ref<TextBgItem> _numItem;
    platform::Ref<TextBgItem> _starItem;
    platform::Ref<tools::BaseButton> _batBtn;

private:
    // Fixed for the row's life: it chose the background and is what a press reports.
    int32_t _type;
    std::function<void(int32_t)> _clickCallBack;
};

DashBattlePan::DashBattlePan(platform::Function refreshCallBack)
    : _refreshCallBack(std::move(refreshCallBack)) {
    // Covers 58 to 98, behind the texts at 60 that are added after it, and ends above the first
    // row at 110.
    auto strip = platform::make<tools::DrawRectangle>(int32_t(Activity::stageWidth()), 40, 0x000000,
                                                      0.4, tools::DrawRectangle::RECT);
    strip->setY(58);
    addChild(strip.get());
    _stageTf = headText(this, 110, 30, 60);
    _starTf = headText(this, 110, 150, 60);
    _lastTf = headText(this, 110, 300, 60);
    _lastStageTf = headText(this, 200, 420, 60);
    // The panel owns the rows and the rows own this function, so it holds the panel weakly. Once
    // the panel is gone, the lock fails and a press does nothing.
    auto fight = [self = platform::WeakRef<DashBattlePan>(this)](int32_t type) {
        if (auto pan = self.lock()) pan->dashBattle(type);
    };
    _highItem = platform::make<DashItem>(1, fight);
    _highItem->setX(5);
    _highItem->setY(110);
    addChild(_highItem.get());
    _middItem = platform::make<DashItem>(2, fight);
    _middItem->setX(_highItem->x());
    // Each row starts 10 below the one before: 110 + 142 + 10 = 262 for the second and 262 + 142 +
    // 10 = 414 for the third.
    _middItem->setY(_highItem->y() + _highItem->itemHight + 10);
    addChild(_middItem.get());
    _lowItem = platform::make<DashItem>(3, fight);
    _lowItem->setX(_highItem->x());
    _lowItem->setY(_middItem->y() + _middItem->itemHight + 10);
    addChild(_lowItem.get());
}

DashBattlePan::~DashBattlePan() = default;

// The same names are the keys of the offers in setData, so the two must change together. The
// result is never null, which lets dashBattle test its first character.
const char* DashBattlePan::battleTypeName(int32_t type) {
    switch (type) {
        case 1:
            return "dead_battle";
        case 2:
            return "power_battle";
        case 3:
            return "battle";
        default:
            return "";
    }
}

void DashBattlePan::dashBattle(int32_t type) {
    if (_battleOut) return;
    // Set before the request goes out, so a press on any row in the meantime returns above. Both
    // result handlers must clear it, or no further fight could start.
    _battleOut = true;
    net::ApiParams params;
    // An unknown kind still sends the request, but without "battle_type".
    if (*battleTypeName(type)) params.add("battle_type", battleTypeName(type));
    platform::testTrace("climb: fight " + std::string(battleTypeName(type)));
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::DASHBATTLE, params,
        platform::Function::weak(this, &DashBattlePan::onBattleResult),
        platform::Function::weak(this, &DashBattlePan::onBattleFault), false);
}

void DashBattlePan::onBattleFault() {
    _battleOut = false;
    // A refused fight may tell that the server ended the climb (a new day): the page asks.
    if (auto callback = _refreshCallBack) callback();
}

// Renames "blood_war_result" to "bloodwar_result", the key the result panel reads. Both keys are
// always set; a part absent from the reply becomes null.
platform::Json DashBattlePan::battleReply(const platform::Json& result) {
    platform::Json reply = platform::Json::object();
    const auto* battle = Record::member(result, "vsdata");
    const auto* outcome = Record::member(result, "blood_war_result");
    reply["battle"] = battle ? *battle : platform::Json();
    reply["bloodwar_result"] = outcome ? *outcome : platform::Json();
    return reply;
}

void DashBattlePan::onBattleResult(const platform::Value& result) {
    // Cleared before the handover, because the request is finished whatever the battle scene does
    // next.
    _battleOut = false;
    const platform::Json reply = battleReply(platform::toJson(result));
    platform::testTrace("climb: battle handed to the battle scene");
    // The scene receives its own shared copy of the repacked reply. The refresh waits for
    // battleInitOver instead of running here, so the page reloads only after the scene is set up.
    SceneController::gi()->gotoBattleScene(
        platform::Value(std::make_shared<platform::Json>(reply)), BATTLE_TYPE,
        platform::Function::weak(this, &DashBattlePan::battleInitOver));
}

void DashBattlePan::battleInitOver() {
    if (auto callback = _refreshCallBack) callback();
}

// Expects the whole climb record. The stage is stored in _currStage first and the text is made
// from the stored number.
void DashBattlePan::setData(const platform::Json& data) {
    tools::Reply::takeInt(data, "current_stage", _currStage);
    const auto& lang = Lang::gi();
    _stageTf->setText(lang.getActivity("dashstage", {platform::Value(_currStage)}));
    _starTf->setText(lang.getActivity("dashgstar") + textOf(data, "all_star"));
    _lastTf->setText(lang.getActivity("dashlast") + textOf(data, "left_star"));
    _lastStageTf->setText(
        lang.getActivity("dashcount", {platform::Value(textOf(data, "reward_stage_num"))}));
    // The lambda returns a reference, so the value for an absent offer has to outlive it. Such a
    // row is still refilled, with a null record, rather than left with its old offer.
    static const platform::Json none;
    auto offer = [&](const char* key) -> const platform::Json& {
        const auto* value = Record::member(data, key);
        return value ? *value : none;
    };
    _highItem->setData(offer("dead_battle"));
    _middItem->setData(offer("power_battle"));
    _lowItem->setData(offer("battle"));
}

// Any index outside 0 to 2 gives null, which the part getters below hand on to rowPart.
engine::display::Sprite* DashBattlePan::row(int k) const {
    return k == 0 ? _highItem.get() : k == 1 ? _middItem.get() : k == 2 ? _lowItem.get() : nullptr;
}

items::CardHeadIcon* DashBattlePan::rowHead(int k) const {
    return rowPart(row(k), &DashItem::_head);
}

items::TextBgItem* DashBattlePan::rowNumbers(int k) const {
    return rowPart(row(k), &DashItem::_numItem);
}

items::TextBgItem* DashBattlePan::rowStars(int k) const {
    return rowPart(row(k), &DashItem::_starItem);
}

tools::BaseButton* DashBattlePan::rowButton(int k) const {
    return rowPart(row(k), &DashItem::_batBtn);
}

}  // namespace game::gameScene::activity::dash
