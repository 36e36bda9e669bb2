/*
 * Runs the recruit tab from a tap on a tier to the closed show. `clickFun` sets `_drawOut` and
 * sends one request; `onRecruitSucc` books the reply, copies it into the draw fields and hands it
 * to the result panel, whose load callback puts the show on the window layer. `removeResult` or
 * `closePan` takes the panel off again and clears `_drawOut`, as do a failed request and a reply
 * without a card. The atlas sits in one holder shared by the static functions, apart from the life
 * of a single tab.
 */
#include "game/gameScene/store/recruit/RecruitCard.h"

#include "game/Global.h"
#include "game/RunState.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/managers/BaseManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/ReleasableAtlas.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/ui/baseUI/SysMsgScroll.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace game::gameScene::store::recruit {
namespace {

using platform::Json;

// A table that is not an array, or is too short, gives 0 instead of a read past its end; a tier
// with one free draw then shows "1/0".
int32_t tableEntry(const Json& table, size_t i) {
    return table.is_array() && table.size() > i ? RecruitReply::count(table[i]) : 0;
}

// The scene under the show, the header, the footer and the tips line.
void showMainParts(bool visible) {
    // Each part is looked up and checked for itself, so a missing one does not keep the others
    // from being switched.
    if (auto* controller = SceneController::gi(); controller && controller->currentSnece)
        if (auto* scene = controller->currentSnece->display()) scene->setVisible(visible);
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(visible);
        frame->setFooterVisible(visible);
        if (visible)
            frame->setMainBg(false, true);
        else
            frame->setMainBg(false, false);
    }
    if (auto* tips = ui::baseUI::SysMsgScroll::gi()) tips->setVisible(visible);
}

}  // namespace

namespace {
// Made at the first call and kept to the end of the program. Restore, release and dispose all act
// on this one holder, so every tab sees the same atlas.
managers::ReleasableAtlas& recruitAtlas() {
    static managers::ReleasableAtlas atlas(RecruitCard::TACTF, RecruitCard::TAXML);
    return atlas;
}
}  // namespace

engine::textures::TextureAtlas* RecruitCard::textureAtlas() {
    return recruitAtlas().atlas();
}

void RecruitCard::initTextureAlts() {
    // Assets that failed once are not read again.
    if (isUIinit && !textureAtlas()) return;
    // Set before the attempt, so a failed load counts as done and the check above ends the next
    // call. Only `disposeUI` clears it and allows another try.
    isUIinit = true;
    // A failure is traced and goes no further: the tab is still built, and its items and result
    // panel are given whatever `textureAtlas()` returns, null included.
    try {
        recruitAtlas().restore();
    } catch (const platform::Error& e) {
        platform::trace("[RecruitCard] no recruitment atlas: " + e.toString());
    }
}

void RecruitCard::releaseTextureAlts() {
    recruitAtlas().release();
}

void RecruitCard::disposeUI() {
    isUIinit = false;
    recruitAtlas().dispose();
}

// The order matters: the items take the atlas pointer when they are made, so the atlas has to be
// there before `initRecruitUI`. The free-draw totals used by `setRcruitData` come from the
// configuration read here.
RecruitCard::RecruitCard() {
    initTextureAlts();
    _recruitCon = managers::BaseManager::gi().getRecruitConfig();
    initRecruitUI();
}

RecruitCard::~RecruitCard() = default;

// Makes only what is still null, so a second call adds nothing twice.
void RecruitCard::initRecruitUI() {
    if (!_sprite) {
        _sprite = platform::make<engine::display::Sprite>();
        _sprite->setX(12);
        _sprite->setY(20);
        addChild(_sprite.get());
    }
    auto make = [this](platform::Ref<RecruitItem>& field, int32_t tier, const char* banner,
                       const char* head, int32_t price) {
        if (field) return;
        // Bound weakly because the card owns the item: a strong binding back would make each keep
        // the other alive.
        field = platform::make<RecruitItem>(textureAtlas(), tier, banner, head, price,
                                            platform::Function::weak(this, &RecruitCard::clickFun));
        _sprite->addChild(field.get());
    };
    make(_hanItem, RecruitItem::HUNDRED, "rec_scbanner03", "rec_head11", 10);
    make(_thouItem, RecruitItem::THOUSAND, "rec_scbanner04", "rec_head12", 100);
    make(_hmiItem, RecruitItem::HUNMILLION, "rec_scbanner05", "rec_head13", 300);
    // The tiers stand at x 0, 208 and 416; with plates 200 wide that leaves a gap of 8.
    _thouItem->setX(208);
    _hmiItem->setX(_thouItem->x() + 208);
}

// Tiers count from 1. Any other number gives null, which callers have to check.
RecruitItem* RecruitCard::item(int32_t tier) const {
    return tier == 1   ? _hanItem.get()
           : tier == 2 ? _thouItem.get()
           : tier == 3 ? _hmiItem.get()
                       : nullptr;
}

void RecruitCard::setRcruitData(const Json& data) {
    // Index i of the result holds tier i + 1, and the configured totals are indexed the same way.
    const auto tiers = RecruitReply::readTiers(data, RecruitReply::knownCard);
    const auto& t = tiers.tiers;
    // A null activity and a first of -1 tell the item to leave its gift card and its banner alone.
    _hanItem->setTimeData(t[0].freeTimes, tableEntry(_recruitCon, 0), t[0].cooldown,
                          platform::Value(nullptr), -1);
    RecruitItem* upper[] = {_thouItem.get(), _hmiItem.get()};
    for (int i = 1; i <= 2; ++i) {
        const platform::Value activity =
            t[i].activity ? platform::Value(*t[i].activity) : platform::Value(nullptr);
        // The free count of the upper tiers is fixed at 1 here. With a total of 1 and no cooldown
        // they show "1/1".
        upper[i - 1]->setTimeData(1, tableEntry(_recruitCon, static_cast<size_t>(i)), t[i].cooldown,
                                  activity, t[i].first);
    }
}

void RecruitCard::clickFun(int32_t kind, int32_t tier) {
    // One draw at a time: a tap while one is out (until its show is closed) sends nothing.
    if (_drawOut) return;
    // Set before `load`, so that a handler which clears it has the last word even if it is called
    // from inside `load`.
    _drawOut = true;
    // The reply is matched to its tier through this field alone; as a second draw cannot start
    // meanwhile, it still names the right one.
    _stype = tier;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::RECUIRTCARD,
        // The server learns which button it was: a free tap is free or refused, never paid
        // (taken on another device, say: then the tiers are asked again).
        net::ApiParams{{"type", tier}, {"free", kind == RecruitItem::FREE ? 1 : 0}},
        platform::Function::weak(this, &RecruitCard::onRecruitSucc),
        platform::Function::weak(this, &RecruitCard::onRecruitFault), true);
}

void RecruitCard::onRecruitFault() {
    _drawOut = false;
    // Works on a copy, so the callback may replace `askAgain` while it runs.
    if (auto ask = askAgain) ask();
}

void RecruitCard::onRecruitSucc(const Json& data) {
    Global::refreshCards = true;
    const auto draw = RecruitReply::readDraw(data, RecruitReply::knownCard);
    auto& cards = managers::CardManager::gi();
    // Every entry is booked, but the fields for the show keep the last one: of two entries, the
    // second is shown. Only "shadow" entries are booked here; a whole card comes through
    // `cardInfo`.
    for (const auto& entry : draw.cards) {
        _cardId = entry.cardId;
        _amount = entry.amount;
        _type = entry.type;
        if (_type == "shadow") cards.addCardShadow(entry.cardId, entry.amount, true);
    }
    if (draw.cardInfo) cards.addAUserCadVo(*draw.cardInfo);
    // Overwritten even when there is no gift, or an earlier draw's gift would be shown again.
    _gift = draw.gift;
    if (_gift) cards.addCardShadow(_gift->cardId, _gift->amount, true);

    // A reply without a drawn card shows nothing; the tier still follows the reply. A draw
    // stays out until its show is closed, so that a tap begun while it was out (and ended
    // over the show) does not draw again.
    if (!draw.cards.empty())
        showResult();
    else
        _drawOut = false;

    RecruitItem* tier = item(_stype);
    if (!tier) return;
    // A cost of 100 is a paid draw and removes the banner of an upper tier; a cost of 0 is a free
    // draw and lowers the free count. Without a cost in the reply neither happens.
    const bool paid = draw.costMoney && *draw.costMoney > 0;
    if (paid && _stype != RecruitItem::HUNDRED) tier->setFirstRecruit(1);
    if (draw.costMoney && !paid) tier->lowerFreeTime();
    if (draw.cooldown) tier->setCostTime(*draw.cooldown);
}

void RecruitCard::showResult() {
    // The first draw only makes the panel and returns; its data waits in the fields until the
    // panel calls the function given last. Later draws find the panel there and set their data at
    // once.
    if (!_result) {
        platform::WeakRef<RecruitCard> weak(this);
        _result = platform::make<RecruitResultPan>(
            platform::Function::weak(this, &RecruitCard::onLeftClick),
            platform::Function::weak(this, &RecruitCard::onContinueClick), textureAtlas(),
            platform::Function([weak] {
                auto self = weak.lock();
                // The callback has an effect only after `_result` is assigned and while the card
                // is alive.
                if (!self || !self->_result) return;
                self->_result->loadOver =
                    platform::Function::weak(self.get(), &RecruitCard::loadOverFun);
                // `noviceRecruit` can store its callback before there is a panel; it is handed
                // over here, unless `guide` is 1.
                if (managers::UserInfo::gi().guide != 1)
                    self->_result->showOver = self->_showResultOver;
                self->_result->setData(self->_cardId, self->_amount, self->_type, self->_gift);
            }));
        return;
    }
    _result->setData(_cardId, _amount, _type, _gift);
}

void RecruitCard::loadOverFun() {
    // Without a panel or a window layer there is no show to close, so the draw is ended here and
    // not in `removeResult`.
    if (!_result || !Global::windowLayer) {
        _drawOut = false;
        if (!_result) return;
    }
    platform::testTrace("recruit show " + std::to_string(_cardId) + " " + _type);
    _result->playShow();
    if (Global::windowLayer) Global::windowLayer->addChild(_result.get());
    showMainParts(false);
}

void RecruitCard::removeResult() {
    // The draw is over once its show is closed: a tap begun under it drew nothing more.
    _drawOut = false;
    if (!_result) return;
    if (_result->parent()) platform::testTrace("recruit result closed");
    // Only taken off the stage: `_result` keeps the panel, and the next draw fills it again.
    _result->removeFromParent(false);
    showMainParts(true);
    if (auto* window = ui::windows::WindowsBgB::gi()) window->setY(20);
}

void RecruitCard::onLeftClick() {
    // Closing first brings the scene, header and footer back before the scene changes. `_type`
    // survives it and still tells fragments (1) from a card (0).
    removeResult();
    if (auto* controller = SceneController::gi())
        controller->gotoCardOfficeScene("DEFAULT_LIST", _type == "shadow" ? 1 : 0);
}

void RecruitCard::onContinueClick() {
    removeResult();
}

void RecruitCard::closePan() {
    // Ends the draw only when its show is up; a request still waiting for its reply stays marked
    // as out.
    if (_result && _result->parent() == Global::windowLayer.get()) {
        _result->removeFromParent(false);
        _drawOut = false;
    }
    for (RecruitItem* tier : {_hanItem.get(), _thouItem.get(), _hmiItem.get()})
        if (tier) tier->stopCDTime();
}

// The counterpart of `closePan`. Each item keeps the end of its countdown as a server moment, so
// the time spent stopped is counted, and a tier whose end has passed turns free at once.
void RecruitCard::goonCd() {
    for (RecruitItem* tier : {_hanItem.get(), _thouItem.get(), _hmiItem.get()})
        if (tier) tier->goon();
}

void RecruitCard::noviceRecruit(int32_t step, platform::Function callback) {
    if (step == 1) {
        // Stored before the draw is sent, because a first draw makes its panel later and takes the
        // callback from this field.
        _showResultOver = std::move(callback);
        if (_result) _result->showOver = _showResultOver;
        // The tutorial draws the first tier, whose free draw a new player has.
        _hanItem->onFreeClick();
    } else {
        removeResult();
    }
}

namespace {
// Ties `disposeUI` to the run state, as the atlas and `isUIinit` are static and outlast any single
// tab.
const RunState::Entry recruitCardRunState{RunState::Part::Services, &RecruitCard::disposeUI};
}  // namespace

}  // namespace game::gameScene::store::recruit
