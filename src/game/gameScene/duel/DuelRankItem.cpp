/*
 * Builds one ranking row once and refills it for different entries. setItemData first resets what
 * the previous entry showed, then takes one of two paths: the player's own row is filled and
 * reported at once, while another player's row gets a button and starts its card heads. Each
 * finished head comes back through loadOverFun, and the last one leads to report and loadOver.
 * _tidx, _dlen, _starting and _reported together make sure that one fill reports once, and
 * stopWaiting cuts off a fill that is replaced or disposed.
 */
#include "game/gameScene/duel/DuelRankItem.h"

#include <algorithm>

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"

namespace game::gameScene::duel {

using engine::text::TextField;
using platform::Json;
using platform::make;
using tools::Lang;
using tools::Record;

namespace {

// The row's skin is dark: what the design gives in dark brown (the scores, the player's own
// name) reads in white, apart from the gold of the other names.
constexpr uint32_t BROWN = 0xFFFFFF;
constexpr uint32_t GOLD = 0xECCB96;

platform::Ref<TextField> rankRowText(int32_t w, int32_t h, double size, uint32_t color,
                                     const char* align,
                                     const std::string& font = Global::BASEFONT) {
    auto tf = make<TextField>(w, h, "", font, size, color, true);
    tf->setHAlign(align);
    return tf;
}

// A player id as the row keeps it: text of decimal digits (a whole number from the server is
// taken as its digits); anything else gives an empty id, and the row no buttons.
std::string userIdOf(const Json& entry) {
    const Json* id = Record::member(entry, "userId");
    if (!id) return "";
    std::string text;
    if (id->is_string())
        text = id->get<std::string>();
    else if (id->is_number_unsigned() || (id->is_number_integer() && id->get<int64_t>() >= 0))
        text = std::to_string(id->get<int64_t>());
    // The number 42 and the text "42" both give "42", while -5, 1.5 and "12a" give an empty id. At
    // most 18 digits are accepted, so an accepted id always fits a signed 64-bit integer.
    const bool digits =
        !text.empty() && text.size() <= 18 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? text : "";
}

}  // namespace

DuelRankItem::DuelRankItem(platform::Function duelFun, platform::Function viewFun)
    : _duelFun(std::move(duelFun)), _viewFun(std::move(viewFun)) {
    setItemUI();
}

DuelRankItem::~DuelRankItem() = default;

// Each part is built only while its field is still empty, so another call adds nothing twice. The
// parts stay for the life of the row; setItemData changes only their text, colour and visibility.
void DuelRankItem::setItemUI() {
    if (!_showSpr) {
        _showSpr = make<engine::display::Sprite>();
        addChild(_showSpr.get());
    }
    if (!_cardSpr) {
        _cardSpr = make<engine::display::Sprite>();
        _showSpr->addChild(_cardSpr.get());
    }
    if (_decks.empty()) {
        for (size_t i = 0; i < HEADS; ++i) {
            auto head = make<items::CardHeadIcon>(false, true, false);
            head->setScaleX(0.7);
            head->setScaleY(0.7);
            // The three heads stand at x 200, 280 and 360. They share this area with the own row's
            // score texts, so setItemData shows one group or the other.
            head->setX(200 + 80 * static_cast<double>(i));
            head->setY(50);
            head->setVisible(false);
            _cardSpr->addChild(head.get());
            _decks.push_back(head);
        }
    }
    if (!_rankTf) {
        _rankTf = rankRowText(100, 60, 40, 0xFFFFFF, "center");
        _rankTf->setX(0);
        _rankTf->setY(40);
        _showSpr->addChild(_rankTf.get());
    }
    if (!_nameTf) {
        _nameTf = rankRowText(190, 40, 25, GOLD, "center", Global::NAMEFONT);
        _nameTf->setX(100);
        _nameTf->setY(6);
        _showSpr->addChild(_nameTf.get());
    }
    if (!_lvImg) {
        _lvImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_bannerLV"), "u_bannerLV");
        _lvImg->setX(300);
        _lvImg->setY(13);
        _showSpr->addChild(_lvImg.get());
    }
    if (!_levelItem) {
        _levelItem = make<items::TextBgItem>("0", items::TextBgItem::SMALL, 22, 0xFFFFFF, true);
        _levelItem->setX(330);
        _levelItem->setY(8);
        _showSpr->addChild(_levelItem.get());
    }
    if (!_scoreTf) {
        _scoreTf = rankRowText(170, 40, 25, BROWN, "center");
        _scoreTf->setX(450);
        _scoreTf->setY(6);
        _showSpr->addChild(_scoreTf.get());
    }
    if (!_scoreInfo) {
        _scoreInfo = rankRowText(130, 40, 24, BROWN, "left");
        _scoreInfo->setX(200);
        _scoreInfo->setY(50);
        _showSpr->addChild(_scoreInfo.get());
    }
    if (!_scoItem) {
        _scoItem = make<items::TextBgItem>("", items::TextBgItem::SMALL, 22, 0xFFFFFF, true);
        _scoItem->setX(335);
        _scoItem->setY(52);
        _scoItem->setVisible(false);
        _showSpr->addChild(_scoItem.get());
    }
    if (!_keepInfo) {
        _keepInfo = rankRowText(400, 40, 25, BROWN, "left");
        _keepInfo->setX(200);
        _keepInfo->setY(94);
        _showSpr->addChild(_keepInfo.get());
    }
    if (!_duelBtn) {
        _duelBtn = make<ui::button::GreenButton>(
            platform::Function::weak(this, &DuelRankItem::onDuelClick),
            Lang::gi().getBtn("battle"));
        _duelBtn->setName("duel");
        _duelBtn->setBackSize(140, 64);
        _duelBtn->setX(470);
        _duelBtn->setY(56);
        _duelBtn->setVisible(false);
        _showSpr->addChild(_duelBtn.get());
    }
    if (!_viewBtn) {
        _viewBtn = make<ui::button::GreenButton>(
            platform::Function::weak(this, &DuelRankItem::onViewClick),
            Lang::gi().getBtn("viewlineup"));
        _viewBtn->setName("lineup");
        _viewBtn->setBackSize(140, 64);
        _viewBtn->setX(470);
        // Both buttons have the same place and size, which works because setItemData shows at most
        // one of them.
        _viewBtn->setY(56);
        _viewBtn->setVisible(false);
        _showSpr->addChild(_viewBtn.get());
    }
}

void DuelRankItem::setItemData(const Json& obj, const std::vector<int32_t>& attRankArr,
                               int32_t srank, int32_t totalScore) {
    // The row holds a reference to itself until the method ends, because loadOver may run inside
    // it and its handler could let go of the row.
    platform::Ref<DuelRankItem> self(this);
    // Heads still loading for the previous entry must lose their callback before the counters are
    // reused, or they would be counted for the new one.
    stopWaiting();
    setVisible(true);
    _cardSpr->setVisible(false);
    _duelBtn->setVisible(false);
    _viewBtn->setVisible(false);
    for (const auto& head : _decks) head->setVisible(false);
    // What only the own row shows is cleared, so another player's row never keeps it.
    _scoreInfo->setText("");
    _keepInfo->setText("");
    _scoreInfo->setVisible(false);
    _keepInfo->setVisible(false);
    _scoItem->setVisible(false);

    const Json entry = obj.is_object() ? obj : Json::object();
    _userId = userIdOf(entry);
    const int32_t rank = Record::intField(entry, "rank");
    const int32_t score = Record::intField(entry, "score");
    _scoreTf->setText(std::to_string(score) + Lang::gi().getSentence("score"));
    _rankTf->setText(std::to_string(rank));
    // The own row is recognised by its rank, not by the user id, so srank has to come from the
    // same list as the entry.
    _own = rank == srank;
    if (_own) {
        const auto& user = managers::UserInfo::gi();
        _userName = user.name;
        _nameTf->setText(user.name);
        _levelItem->setText(std::to_string(user.level));
        _scoreInfo->setText(Lang::gi().getSentence("currentscore"));
        _scoreInfo->setVisible(true);
        _keepInfo->setVisible(true);
        // totalScore is the player's current score and goes to the plate; the entry's own score is
        // what the rank earns and goes into the text below.
        updataScore(totalScore);
        _scoItem->setVisible(true);
        _keepInfo->setText(Lang::gi().getSentence("keeprankgetscore") + std::to_string(score));
        _nameTf->setColor(BROWN);
        report();
        return;
    }
    _userName = Record::shownText(entry, "name");
    _nameTf->setText(_userName);
    _levelItem->setText(std::to_string(Record::intField(entry, "level")));
    _nameTf->setColor(GOLD);
    if (!_userId.empty()) {
        const bool challengeable =
            std::find(attRankArr.begin(), attRankArr.end(), rank) != attRankArr.end();
        // With srank 15 and challengeable ranks 12 and 13, rank 12 gets the duel button, rank 3
        // the line-up button and rank 14 none. A challengeable rank in the top ten, such as 8,
        // gets the duel button, since that test comes first.
        if (challengeable && rank < srank)
            _duelBtn->setVisible(true);
        else if (rank < 11)
            _viewBtn->setVisible(true);
    }
    // The heads: the first three known cards of the deck. The row waits for the heads it
    // started, and a head whose picture cannot be had counts as loaded.
    _cardSpr->setVisible(true);
    _tidx = 0;
    _dlen = 0;
    const Json* deck = Record::member(entry, "deck");
    std::vector<int32_t> cards;
    if (deck && deck->is_array()) {
        for (const Json& id : *deck) {
            // Ids that are not positive or have no card configuration are skipped without leaving
            // a gap. If 21, 22, 23 and 24 are known cards, the deck 0, 21, 22, 23, 24 shows 21, 22
            // and 23.
            if (cards.size() == HEADS) break;
            if (!id.is_number() && !id.is_string()) continue;
            const int32_t cardId = Record::intValue(id);
            if (cardId <= 0) continue;
            if (!managers::CardManager::gi().getCardConfigData(cardId)) continue;
            cards.push_back(cardId);
        }
    }
    _dlen = static_cast<int32_t>(cards.size());
    _reported = false;
    // A head may finish inside its own loadIcon call. While this flag is set, loadOverFun only
    // counts, so the row cannot report from within the loop and then again after it.
    _starting = true;
    for (size_t i = 0; i < cards.size(); ++i) {
        auto& head = _decks[i];
        // The callback is set before loadIcon starts, so that a load ending at once is counted
        // too.
        head->loadOverFun = platform::Function::weak(this, &DuelRankItem::loadOverFun);
        head->setCardId(cards[i]);
        const Json* row = managers::CardManager::gi().getCardConfigData(cards[i]);
        const std::string letter = row ? Record::textField(*row, "rarity").value_or("") : "";
        head->setBoxIcon(items::ItemArt::rarity(letter));
        head->setVisible(true);
        head->loadIcon(true);
    }
    _starting = false;
    // With three heads of which two ended at once, 2 is below 3 and the third reports later
    // through loadOverFun. With no known cards, 0 reaches 0 and the row reports here.
    if (_tidx >= _dlen) report();
}

void DuelRankItem::loadOverFun() {
    // After a report or stopWaiting, further calls are ignored, so the counter cannot pass the
    // expected number and report again.
    if (_reported) return;
    ++_tidx;
    if (!_starting && _tidx >= _dlen) report();
}

void DuelRankItem::report() {
    // The flag is set before the handler runs. If the handler refills the row, setItemData clears
    // the flag for the new fill, and setting it afterwards would lose that fill's report.
    _reported = true;
    if (loadOver) loadOver();
}

void DuelRankItem::stopWaiting() {
    for (const auto& head : _decks) head->loadOverFun = nullptr;
    // Marking the row as reported makes loadOverFun ignore a call that still gets through.
    _reported = true;
    _tidx = 0;
    _dlen = 0;
}

// Counts the whole deck, without the limit of three and without looking up the cards: 0, 7, null,
// 9 gives 2. Anything but an array gives 0.
int32_t DuelRankItem::getDeckLen(const Json& deck) {
    if (!deck.is_array()) return 0;
    int32_t n = 0;
    for (const Json& id : deck)
        if ((id.is_number() || id.is_string()) && Record::intValue(id) > 0) ++n;
    return n;
}

void DuelRankItem::updataScore(int32_t score) {
    // Only the plate's text changes. The plate is visible on the own row alone, so on another
    // player's row the new score stays hidden.
    _scoItem->setText(std::to_string(score));
}

void DuelRankItem::onDuelClick() {
    if (_duelFun && !_userId.empty()) _duelFun(_userId, _userName);
}

void DuelRankItem::onViewClick() {
    if (_viewFun && !_userId.empty()) _viewFun(_userId, _userName);
}

void DuelRankItem::dispose() {
    // Waiting ends while _decks still holds the heads, since their callbacks are reached through
    // it.
    stopWaiting();
    loadOver = nullptr;
    _duelFun = nullptr;
    _viewFun = nullptr;
    // The children are removed from the inside out: the heads, then the parts of _showSpr
    // including _cardSpr, and last _showSpr itself.
    if (_cardSpr)
        while (_cardSpr->numChildren() > 0) _cardSpr->removeChildAt(0, true);
    if (_showSpr)
        while (_showSpr->numChildren() > 0) _showSpr->removeChildAt(0, true);
    while (numChildren() > 0) removeChildAt(0, true);
    _decks.clear();
    Sprite::dispose();
}

}  // namespace game::gameScene::duel
