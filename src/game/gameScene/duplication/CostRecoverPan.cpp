/*
 * Sells a refill of energy or power for silver. openWindow works out from the VIP allowance and
 * the purchases left what the next refill costs, and a tap on the buy button sends one request.
 * The reply's new counts go into UserInfo, from which the next openWindow computes its price, and
 * the window closes. A reply can outlast the window, so the callbacks hold it weakly and the
 * counts are stored even when it is gone.
 */
#include "game/gameScene/duplication/CostRecoverPan.h"

#include <algorithm>
#include <string>

#include "game/Global.h"
#include "game/managers/StandIns.h"
#include "game/managers/UserInfo.h"
#include "game/managers/VipManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "game/ui/windows/placeTwoButtons.h"

namespace game::gameScene::duplication {
namespace {

using managers::UserInfo;
using managers::VipManager;
using tools::Lang;

// The restoring items whose pictures the window shows.
constexpr int32_t ENERGY_ITEM = 1025;
constexpr int32_t POWER_ITEM = 1026;

platform::Ref<engine::text::TextField> textField(int32_t width, int32_t height, uint32_t color,
                                                 const std::string& text = "") {
    auto field = platform::make<engine::text::TextField>(width, height, text, Global::BASEFONT, 30,
                                                         color, true);
    field->setHAlign("left");
    return field;
}

}  // namespace

CostRecoverPan::CostRecoverPan() : BasePopUp("", BIG) {}

// As destory clears _instance, the first call after a close builds a new window.
CostRecoverPan* CostRecoverPan::gi() {
    if (!_instance) _instance = create<CostRecoverPan>();
    return _instance.get();
}

// The hooks call gi() when they are used, not now, so installing them builds no window and they
// keep working after one has been closed. They must be installed before other code opens the
// window through StandIns.
void CostRecoverPan::install() {
    managers::StandIns::openWindow = [](int32_t type) { gi()->openWindow(type); };
    managers::StandIns::addPopUp = [] { gi()->addPopUp(); };
}

const RunState::Entry CostRecoverPan::runState{RunState::Part::Screens, [] {
                                                   if (_instance) _instance->destory(true);
                                                   _instance = nullptr;
                                               }};

// Lays out the fixed parts; openWindow writes the texts, the picture and the price, which depend
// on the type. The price row is chained from the lower text at 214, 400: label at x 214, silver
// picture at 280 and price at 320, all near y 500.
void CostRecoverPan::initPopUpUI() {
    BasePopUp::initPopUpUI();
    // The leader's portrait in its frame, as decoration: nothing listens to its tap.
    _head = platform::make<items::CardHeadIcon>(false, true, false);
    auto* head = _head.get();
    head->setX(100);
    head->setY(150);
    head->setCardId(2056);
    head->loadIcon(true);
    _popUp->addChild(head);

    _infoTf = textField(270, 120, 0x492100);
    _infoTf->setVAlign("top");
    _infoTf->setX(head->x() + 114);
    _infoTf->setY(head->y() + 6);
    _popUp->addChild(_infoTf.get());

    _item = platform::make<items::OtherItem>(nullptr, 0);
    _item->setX(head->x());
    _item->setY(400);
    _popUp->addChild(_item.get());

    _contentTf = textField(270, 80, 0x492100);
    _contentTf->setVAlign("top");
    _contentTf->setX(_infoTf->x());
    _contentTf->setY(_item->y());
    _popUp->addChild(_contentTf.get());

    // On the popup's light sheet: the price's label in its brown, the price in burnt orange.
    auto label = textField(100, 40, ui::WordColours::PAPER_WORDS, Lang::gi().getSentence("price"));
    label->setX(_contentTf->x());
    label->setY(_contentTf->y() + 100);
    _popUp->addChild(label.get());

    _priceTf = textField(100, 40, ui::WordColours::PAPER_HIGHLIGHT);
    _priceTf->setX(label->x() + 106);
    _priceTf->setY(label->y());
    _popUp->addChild(_priceTf.get());

    // Prices are in silver.
    auto silver =
        platform::make<engine::display::Image>(ui::WidgetAssets::getIconUI("u_banner01").get());
    silver->setX(label->x() + 66);
    silver->setY(label->y() + 5);
    _popUp->addChild(silver.get());

    _recoverBtn = platform::make<ui::button::GreenButton>(
        platform::Function::weak(this, &CostRecoverPan::onRecoverClick),
        Lang::gi().getBtn("restoration"));
    _recoverBtn->setY(contentHight - 100);
    _popUp->addChild(_recoverBtn.get());
    // The buy button at the left, the base's close button at the right, of one drawn size and
    // placed by their drawn faces.
    _recoverBtn->setBackSize(int32_t(_closeBtnb->width()), int32_t(_closeBtnb->height()));
    // Gives the close button the height of the buy button; their places across the width are set
    // by the next call.
    setClosePos(0, int32_t(_recoverBtn->y()));
    ui::windows::placeTwoButtons(_recoverBtn.get(), _closeBtnb.get(), contentWidth);
}

void CostRecoverPan::openWindow(int32_t type) {
    _type = type;
    // A type other than POWER is treated as energy, here and in the request.
    const bool power = type == POWER;
    auto& lang = Lang::gi();
    const std::string name = power ? lang.getSentence("power") : lang.getSentence("energy");
    const std::string itemName =
        power ? lang.getSentence("powermed") : lang.getSentence("energymed");
    const std::string title = name + Lang::gi().getBtn("restoration");

    auto& user = UserInfo::gi();
    const int32_t max = VipManager::purchasesPerDay(
        power ? VipManager::recovePower : VipManager::recoveEnergy, user.vipLevel);
    // A negative count is taken as 0, which disables the button below.
    const int32_t left = std::max(0, power ? user.recover_power_time : user.recover_energy_time);
    // More left than allowed (a raised VIP level, a generous server) counts as none used.
    const int32_t used = int32_t(std::max<int64_t>(0, int64_t(max) - left));
    const platform::Json& costs =
        power ? VipManager::recovePowerCost : VipManager::recoveEnergyCost;
    // The cost table is keyed by the number of the purchase, from "1". With 5 allowed and 3 left,
    // 2 are used and the key is "3"; with 7 left of 5, none are used and the key is "1". The sum
    // is made in 64 bits so that the largest count cannot overflow.
    const int32_t price = tools::Record::intField(costs, std::to_string(int64_t(used) + 1));

    setPopUpType(title, BIG);
    _infoTf->setText(Lang::gi().getSentence("recoverenergy1", {name, itemName, name}));
    _contentTf->setText(Lang::gi().getSentence("recoverenergy2", {used, itemName, max}));
    _priceTf->setText(std::to_string(price));
    // The item pictures.
    _item->setItemType(8);
    _item->setImgKey("props_" + std::to_string(power ? POWER_ITEM : ENERGY_ITEM));
    // Disabled with nothing left to buy, and also when the window is opened again while a request
    // is still out.
    _recoverBtn->setEnabled(left > 0 && !_requestOut);
}

void CostRecoverPan::onRecoverClick() {
    // A second tap before the answer is ignored, so one purchase is not sent twice.
    if (_requestOut) return;
    _requestOut = true;
    // The loader may answer after the window is gone. A weak reference neither keeps the window
    // alive for that nor leaves a dangling pointer.
    const platform::WeakRef<CostRecoverPan> window(this);
    // Given to both outcomes: it runs before a result is handled and is the whole handling of a
    // failure, after which the window stays open and can be tried again.
    const auto done = [window] {
        if (auto pan = window.lock()) pan->_requestOut = false;
    };
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::RECOVERTIME, net::ApiParams{{"type", _type == POWER ? "power" : "energy"}},
        platform::Function([window, done](const platform::Json& result) {
            done();
            if (auto pan = window.lock())
                pan->onResult(result);
            else
                storeCounts(result);
        }),
        platform::Function(done), true);
}

// Uses no window, so it also serves a reply that arrives after the window has been released. Both
// counts are read, whichever of the two was bought.
void CostRecoverPan::storeCounts(const platform::Json& data) {
    auto& user = UserInfo::gi();
    // A missing count is 0; one of another type keeps the count held.
    user.recover_energy_time =
        tools::Reply::intField(data, "user_can_buy_energy_times", user.recover_energy_time);
    user.recover_power_time =
        tools::Reply::intField(data, "user_can_buy_power_times", user.recover_power_time);
}

void CostRecoverPan::onResult(const platform::Json& result) {
    storeCounts(result);
    // A window the player closed meanwhile stays closed; another one opened since stays open.
    if (!_closed) onClose(false);
}

// _closed is set before the base tears the window down, so that a reply arriving later, while
// something still holds the window, does not close it a second time. The reference to itself keeps
// the object alive when _instance is cleared.
void CostRecoverPan::destory(bool) {
    platform::Ref<CostRecoverPan> self(this);
    _closed = true;
    BasePopUp::destory(true);
    // A newer window stays registered when an older one is destroyed.
    if (_instance == this) _instance = nullptr;
}

}  // namespace game::gameScene::duplication
