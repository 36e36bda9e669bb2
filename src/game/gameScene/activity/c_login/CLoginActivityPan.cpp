/*
 * Shows the login rewards as seven day rows and lets the player claim them. sendURL asks for the
 * login state; onResult combines the reply's day states with the reward table of the player's
 * camp, and setItem rebuilds every row from the two. A row sends its own claim and, on success,
 * updates its own button and shows what was received. A refused claim goes back to the page, which
 * asks for the days again. The base's refresh flag is down while a request is out, and both
 * outcomes raise it.
 */
#include "game/gameScene/activity/c_login/CLoginActivityPan.h"

#include "engine/display/BlendMode.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/items/Backgound.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/ItemArt.h"
#include "game/items/PropsItem.h"
#include "game/managers/CardManager.h"
#include "game/managers/GiftsManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"
#include "game/model/CardInfoVo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Config.h"
#include "game/tools/ImageCache.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/button/BlueButton.h"
#include "game/ui/fillList.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/display/Scale9Image.h"

namespace game::gameScene::activity::c_login {

namespace {

using engine::text::TextField;
using platform::Value;
using tools::Lang;
using tools::Record;

// One day: its number, its rewards (icon, name, count) and the claim button.
class LoginItem : public engine::display::Sprite {
public:
    PLATFORM_CLASS_NAME("game.gameScene.activity.c_login::LoginItem")

    LoginItem(const platform::Json& arr, int32_t idx, int32_t recType,
              platform::Function loadOverFun, platform::Function refusedFun)
        : _index(idx), _loadOverFun(std::move(loadOverFun)), _refusedFun(std::move(refusedFun)) {
        auto label = platform::make<TextField>(200, 40, Lang::gi().getSentence("actclogin"),
                                               Global::BASEFONT, 25, 0xECCB96, true);
        label->setHAlign("left");
        label->setX(10);
        addChild(label.get());
        auto number = platform::make<TextField>(50, 40, std::to_string(idx), Global::BASEFONT, 25,
                                                0xFFFFFF, true);
        number->setHAlign("left");
        number->setX(110);
        addChild(number.get());
        // The button reaches the row through a weak callback, so it does not keep its own row
        // alive.
        _receiveBtn = platform::make<ui::button::BlueButton>(
            platform::Function::weak(this, &LoginItem::onClick), Lang::gi().getBtn("actreceive"));
        _receiveBtn->setName("claim");
        _receiveBtn->setBackSize(120, 60);
        _receiveBtn->setX(435);
        _receiveBtn->setY(70);
        addChild(_receiveBtn.get());
        // 0 not reached and 2 claimed cannot be claimed; any other state can.
        if (recType == 2) _receiveBtn->setText(Lang::gi().getBtn("alreceive"));
        _receiveBtn->setEnabled(recType != 0 && recType != 2);
        // A day without a reward list still shows its number and button.
        if (!arr.is_array()) return;
        int32_t i = 0;
        for (const auto& entry : arr) {
            // An entry needs kind, id and count. i counts only the entries accepted, so a
            // malformed one leaves no gap.
            if (!entry.is_array() || entry.size() < 3) continue;
            // The label's x is 10, which puts the first three rewards at 10, 144 and 278.
            addReward(entry, label->x() + 134 * i);
            ++i;
        }
    }

    void onClick() {
        // The button stays enabled while a claim is under way, so _claiming is what stops a second
        // tap from sending the same day twice.
        if (!_receiveBtn->btnEnabel() || _claiming) return;
        _claiming = true;
        platform::make<net::ApiLoader>(true)->load(
            net::ApiLoader::EVEREWARD, net::ApiParams{{"day", Value(_index)}},
            platform::Function::weak(this, &LoginItem::onResult),
            platform::Function::weak(this, &LoginItem::onFault), true);
    }

    // Lowers _claiming first, so the row can be tapped again even if the page's new request fails
    // as well.
    void onFault() {
        _claiming = false;
        // A refused claim (taken on another device, say) asks the page's days again.
        if (auto refused = _refusedFun) refused();
    }

    // Only this row's button changes; the other rows stay as the last login reply built them.
    void onResult(const Value& result) {
        _claiming = false;
        _receiveBtn->setEnabled(false);
        _receiveBtn->setText(Lang::gi().getBtn("alreceive"));
        const platform::Json data = platform::toJson(result);
        std::vector<Value> shown;
        if (const platform::Json* reward = Record::member(data, "reward");
            reward && (reward->is_object() || reward->is_array())) {
            // The loop visits the values of either form, so a reward object keyed by name works
            // like a plain array.
            for (const auto& value : *reward) {
                if (!value.is_object()) continue;
                // Each reward object is saved before its display form is looked up, so one that
                // has nothing to show is still credited and is only left out of the window.
                managers::GiftsManager::saveGifts(value, false);
                if (auto vo = managers::GiftsManager::getShowGiftVO(value, false))
                    shown.emplace_back(vo);
            }
        }
        platform::trace("login day " + std::to_string(_index) + " claimed, " +
                        std::to_string(shown.size()) + " rewards");
        tools::AlertManager::gi()->alertReceiveWindow(shown, Lang::gi().getUI("receivereward"),
                                                      Lang::gi().getSentence("congreceive"));
    }

    // Passes a finished picture on to the page; a row made without a callback ignores it.
    void loadOverF() {
        if (_loadOverFun) _loadOverFun();
    }

    ui::button::BlueButton* receiveBtn() const { return _receiveBtn.get(); }

private:
    // An entry [kind, id, count]: the icon only for a known kind whose id its table holds.
    void addReward(const platform::Json& entry, double x) {
        // A kind that is not text becomes empty and matches no branch below, so the reward is
        // drawn without an icon.
        const std::string kind = entry[0].is_string() ? entry[0].get<std::string>() : "";
        // idField reads a named field, so the bare id is wrapped in a small record to go through
        // the same conversion.
        const std::optional<int32_t> id = Record::idField(platform::Json{{"id", entry[1]}}, "id");
        const int32_t count = Record::countValue(entry[2]);
        // The kind itself is the fallback name: an entry of kind "gold" with count 500 matches no
        // branch and shows "gold" and "×500".
        std::string name = kind;
        platform::Ref<engine::display::DisplayObject> icon;
        const auto onLoaded = platform::Function::weak(this, &LoginItem::loadOverF);
        if (id && kind == "item") {
            // The table is checked first because the item's record is used below without a null
            // test.
            if (Record::member(tools::Config::gi().items, std::to_string(*id))) {
                auto vo = managers::ItemManager::gi().getItemConfigVO(*id);
                name = vo->name;
                auto props = platform::make<items::PropsItem>(false);
                // Set before the load starts, so a picture that is ready at once is reported too.
                props->loadOverFun = onLoaded;
                props->setData(vo);
                props->loadItemIcon();
                icon = props;
            }
        } else if (id && kind == "skill") {
            if (auto vo = managers::SkillManager::gi().getConfigSkillVOById(*id)) {
                // A skill without a name shows an empty text, not the word "skill", since the
                // fallback has been overwritten by then.
                name = vo->name.value_or("");
                auto props = platform::make<items::PropsItem>(false);
                props->loadOverFun = onLoaded;
                props->setData(vo);
                props->loadItemIcon();
                icon = props;
            }
        } else if (id && kind == "card") {
            // The name lookup doubles as the test that the card exists; without a name no head is
            // made.
            if (auto cardName = managers::CardManager::gi().getCardConfigName(*id)) {
                name = *cardName;
                auto head = platform::make<items::CardHeadIcon>(false, true, false);
                head->loadOverFun = onLoaded;
                head->setCardId(*id);
                head->loadIcon(true);
                // The frame follows the card's rarity, read from a temporary record built from the
                // id alone.
                head->setBoxIcon(items::ItemArt::rarity(model::CardInfoVo(*id).rarity));
                icon = head;
            }
        }
        if (icon) {
            icon->setX(x);
            icon->setY(42);
            addChild(icon.get());
        } else {
            platform::trace("[CLoginActivityPan] day " + std::to_string(_index) +
                            ": no picture for a reward of kind \"" + kind + "\"");
        }
        auto nameTf =
            platform::make<TextField>(134, 40, name, Global::BASEFONT, 25, 0xFFFFFF, false);
        nameTf->setHAlign("center");
        // Starting 15 left of the icon makes the 134-wide text columns meet exactly: the second
        // reward's name runs from 129 to 263, where the third begins.
        nameTf->setX(x - 15);
        nameTf->setY(140);
        addChild(nameTf.get());
        auto countTf = platform::make<TextField>(134, 40, "×" + std::to_string(count),
                                                 Global::BASEFONT, 25, 0xFFFFFF, false);
        countTf->setHAlign("center");
        countTf->setX(nameTf->x());
        // Below the name's glyphs, not over them; the row is tall enough to hold both above
        // its bottom rail.
        countTf->setY(nameTf->y() + 28);
        addChild(countTf.get());
    }

    // The one-based day, shown in the row and sent as "day" with the claim.
    int32_t _index;
    platform::Ref<ui::button::BlueButton> _receiveBtn;
    platform::Function _loadOverFun;
    platform::Function _refusedFun;
    // Up from the tap until the claim's result or fault arrives.
    bool _claiming = false;
};

// Undoes the wrapping done in setItem; null when the record holds no row.
LoginItem* loginItemOf(const Value& record) {
    auto* object = dynamic_cast<platform::DynamicObject*>(record.asObject());
    return object ? dynamic_cast<LoginItem*>(object->get("icon").asObject()) : nullptr;
}

}  // namespace

CLoginActivityPan::CLoginActivityPan(platform::Function statusFun)
    : _statusFun(std::move(statusFun)) {
    const int32_t width = int32_t(stageWidth());
    // The band behind the title, down to the page's background (at 66), across the stage.
    _lineImg = ui::windows::WindowsBgB::addLine(*this, "u_buttonhline", 66, true);
    _bg = platform::make<items::Backgound>("u_backgroundB");
    _bg->setY(66);
    addChild(_bg.get());
    auto title = platform::make<TextField>(width, 40, Lang::gi().getActivity("cloginaward"),
                                           Global::BASEFONT, 25, 0xECCB96, true);
    title->setHAlign("center");
    title->setY(6);
    addChild(title.get());
    // Empty until the first reply, when onResult writes the number of days into it.
    _dayTf = platform::make<TextField>(width, 40, "", Global::BASEFONT, 23, 0xFFFFFF, true);
    _dayTf->setHAlign("center");
    _dayTf->setY(title->y() + 25);
    addChild(_dayTf.get());
}

CLoginActivityPan::~CLoginActivityPan() = default;

// Pairs with hubSwitchOut: the background picture is released when the hub leaves the screen and
// must be restored before the page shows again.
void CLoginActivityPan::hubOpening() {
    _bg->restorePicture();
}

void CLoginActivityPan::hubSwitchOut() {
    _bg->releasePicture();
}

// The keys run crosswise: camp 1 reads table "2" and every other camp reads "1". A missing or
// malformed table gives a null record, which setItem turns into rows without rewards.
platform::Json CLoginActivityPan::campTable(int32_t camp) {
    const platform::Json* table =
        Record::member(tools::Config::gi().activity_clogin, camp == 1 ? "2" : "1");
    return table && table->is_object() ? *table : platform::Json();
}

void CLoginActivityPan::sendURL() {
    // One request at a time; every showing asks again, since the days follow the clock.
    if (!refresh) return;
    // Lowered before the load starts, so an outcome that arrives at once is not overwritten
    // afterwards.
    refresh = false;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::EVELOGIN, {}, platform::Function::weak(this, &CLoginActivityPan::onResult),
        platform::Function::weak(this, &CLoginActivityPan::onFault), true);
}

// Without this a single failed request would block every later one.
void CLoginActivityPan::onFault() {
    refresh = true;
}

void CLoginActivityPan::onResult(const Value& result) {
    refresh = true;
    _dataDay.note();
    const platform::Json data = platform::toJson(result);
    // The camp is read when the reply arrives, not when the request was sent.
    const platform::Json table = campTable(managers::UserInfo::gi().camp);
    const int32_t days = Record::countField(data, "day");
    _dayTf->setText(Lang::gi().getActivity("alloginday", {Value(days)}));
    const platform::Json* info = Record::member(data, "user_clogin_info");
    // Either level may be missing; the rows are then built from an empty state record instead of
    // being skipped.
    const platform::Json* states = info ? Record::member(*info, "login_data") : nullptr;
    setItem(table, states && states->is_object() ? *states : platform::Json());
    platform::testTrace("login days " + std::to_string(days));
}

// Replaces all rows rather than updating them, so a pointer obtained from row() must not be kept
// across a reply.
void CLoginActivityPan::setItem(const platform::Json& data, const platform::Json& result) {
    _itemIdx = 0;
    _data = data;
    _result = result;
    _items.clear();
    _len = 7;
    // Days count from 1 because they form the keys: day 3 takes its rewards from "3" in the table
    // and its state from "day_3" in the reply.
    for (int32_t day = 1; day <= _len; ++day) {
        const platform::Json* list = Record::member(data, std::to_string(day));
        const int32_t state = Record::intField(result, "day_" + std::to_string(day));
        auto item = platform::make<LoginItem>(
            list ? *list : platform::Json(), day, state,
            platform::Function::weak(this, &CLoginActivityPan::loadOverFun),
            platform::Function::weak(this, &CLoginActivityPan::onClaimRefused));
        auto record = platform::make<platform::DynamicObject>();
        // The key must match the renderer's icon field and the one loginItemOf reads.
        record->set("icon", Value(item));
        _items.emplace_back(record);
    }
    // The list shows the rows at once; their pictures fill in as they load.
    if (!_cardList)
        makeList();
    else
        ui::fillList(*_cardList, _listConllection, _items, ui::Refill::KeepScroll);
}

// If a request is already out, sendURL returns at once and that request's reply refreshes the rows
// instead.
void CLoginActivityPan::onClaimRefused() {
    _dataDay.forget();
    sendURL();
}

// Counts the pictures loaded since setItem last reset the counter; no row waits for it.
void CLoginActivityPan::loadOverFun() {
    ++_itemIdx;
}

// Runs for the first set of rows only. Later replies refill this same list, which is how the
// scroll position can be kept.
void CLoginActivityPan::makeList() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, _items);
    _layout = platform::make<toolkit::layout::VerticalLayout>();
    _layout->setGap(10);
    _layout->setPaddingLeft(5);
    _cardList->setLayout(toolkit::core::InterfaceRef<toolkit::layout::ILayout>(_layout.get()));
    _cardList->setVerticalScrollPolicy("on");
    _cardList->setHorizontalScrollPolicy("off");
    _cardList->setItemRendererFactory([this] { return tileListItemRendererFactory(); });
    _cardList->setWidth(stageWidth());
    // With y at 82 the list ends at 662, inside the hub's page height of 680.
    _cardList->setHeight(580);
    _cardList->setY(82);
    addChild(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
CLoginActivityPan::tileListItemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    renderer->setIconField("icon");
    // Without a skin the renderer is left as made, and the row still shows.
    if (auto skin = getDefaultSkin()) renderer->setDefaultSkin(skin.get());
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

platform::Ref<engine::display::DisplayObject> CLoginActivityPan::getDefaultSkin() {
    return tools::ImageCache::highlineSkin(tools::ImageCache::highline_1, 635, ROW_HEIGHT);
}

// Takes the one-based day. Day 0, day 8 and any day asked for before the first reply give null.
engine::display::Sprite* CLoginActivityPan::row(int32_t day) const {
    return day >= 1 && size_t(day) <= _items.size() ? loginItemOf(_items[size_t(day - 1)])
                                                    : nullptr;
}

}  // namespace game::gameScene::activity::c_login
