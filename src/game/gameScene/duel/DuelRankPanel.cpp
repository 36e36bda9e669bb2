/*
 * Puts the player's rank and duel count above the ranking and answers the taps on its rows.
 * onDuelData fills the two plates and passes the whole reply on to setRankData. A duel tap goes
 * from clickDuel through the request to onDuel, which opens the battle, with _userName carrying
 * the rival's name across the wait.
 */
#include "game/gameScene/duel/DuelRankPanel.h"

#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/cardInfo/ViewRivalCardPan.h"
#include "game/managers/DuplicateManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "platform/Trace.h"

namespace game::gameScene::duel {

using engine::text::TextField;
using platform::Json;
using platform::Value;
using tools::Lang;
using tools::Record;

DuelRankPanel::DuelRankPanel() {
    setRankUI();
}

DuelRankPanel::~DuelRankPanel() = default;

void DuelRankPanel::setRankUI() {
    auto label = [this](const std::string& text, double x) {
        auto tf = platform::make<TextField>(170, 40, text, Global::BASEFONT, 25, 0xFFFFFF, true);
        tf->setHAlign("left");
        tf->setX(x);
        tf->setY(20);
        addChild(tf.get());
        return tf;
    };
    auto plate = [this](double x) {
        auto item = platform::make<items::TextBgItem>("0", items::TextBgItem::SMALL, 24, 0xFFFFFF,
                                                      true);
        item->setX(x);
        item->setY(20);
        addChild(item.get());
        return item;
    };
    if (!_rankInfo) _rankInfo = label(Lang::gi().getSentence("currentrnak"), 20);
    // Each plate is placed from its label's x, so the label must exist first: 20 + 130 puts this
    // one at 150, and 320 + 180 puts the other at 500.
    if (!_rankItem) _rankItem = plate(_rankInfo->x() + 130);
    if (!_timeInfo) _timeInfo = label(Lang::gi().getSentence("lastdeultime"), 320);
    if (!_timeItem) _timeItem = plate(_timeInfo->x() + 180);
}

void DuelRankPanel::onDuelData(const Json& data) {
    // dispose sets the plates to null, so this check must come before they are used. A missing
    // section of the reply shows as 0.
    if (_disposed) return;
    const Json* rankInfo = Record::member(data, "rank_info");
    _rankItem->setText(std::to_string(rankInfo ? Record::intField(*rankInfo, "rank") : 0));
    const Json* duelInfo = Record::member(data, "duel_info");
    _timeItem->setText(std::to_string(duelInfo ? Record::intField(*duelInfo, "duel_times") : 0));
    setRankData(data);
}

void DuelRankPanel::clickDuel(std::string userId, std::string userName) {
    if (_duel.out()) return;  // one duel at a time
    if (_disposed) return;
    if (!managers::DuplicateManager::checkHasPower()) return;
    // The name is stored only after every check has passed, so a tap refused during a pending duel
    // cannot replace the name that duel's reply will use.
    _userName = std::move(userName);
    platform::trace("[DuelRankPanel] duel with " + userId);
    // One duel at a time: a second tap while one is out fights nothing more.
    _duel.send(net::ApiLoader::DUEL, net::ApiParams{{"userid", Value(userId)}},
               platform::Function::weak(this, &DuelRankPanel::onDuel), {}, false);
}

void DuelRankPanel::onDuel(const Json& result) {
    // A reply reaching a panel the scene let go of changes nothing.
    if (_disposed) return;
    // The reply is copied because a member is added to it. One that is not an object is replaced
    // by an empty object, since a named member cannot be set on an array or a plain value.
    Json battle = result.is_object() ? result : Json::object();
    battle["rivalName"] = _userName;
    SceneController::gi()->gotoBattleScene(Value::fromJson(std::move(battle)),
                                           managers::DuplicateManager::DUEL, {});
}

// The row calls both of its handlers with an id and a name, so the unused name stays in the
// signature.
void DuelRankPanel::clickView(std::string userId, std::string) {
    if (_disposed) return;
    cardInfo::ViewRivalCardPan::gi()->openView(userId);
}

void DuelRankPanel::dispose() {
    // A repeated call ends here, so the base's dispose is not run a second time.
    if (_disposed) return;
    _rankInfo = nullptr;
    _rankItem = nullptr;
    _timeInfo = nullptr;
    _timeItem = nullptr;
    // The base releases the list, the rows and then every child left.
    DuelRankUI::dispose();
}

}  // namespace game::gameScene::duel
