/*
 * Builds the store's tabs and fetches what they show: the recruitment state for tab 0, the shop
 * lists for tabs 1 and 2. initialize makes the parts once and on later entries only refreshes
 * them, while switchIn and switchOut start and stop the day watch and pass the shared item list to
 * and from the shop panel. A tab press reaches onLaberClick, which either requests the shop lists
 * or has the panel show what it holds. _labIdx keeps the tab, and _hasProps is true while the
 * lists still have to be requested.
 */
#include "game/gameScene/store/StoreScene.h"

#include <algorithm>
#include <cmath>

#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/store/ViewVIPRightPan.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Lang.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::store {

using platform::Json;
using platform::Value;

StoreScene::StoreScene() : Scene("") {}

StoreScene::~StoreScene() = default;

void StoreScene::registerScene() {
    SceneController::registerFactory("store", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<StoreScene>());
    });
}

void StoreScene::initialize() {
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    // Set before initStoreUI, which measures from it: 20 + 200 puts the tabs' contents at 220.
    _winBg->setY(20);
    if (!_isInit) {
        // The contents come before the tabs: onLaberClick works on them, and children added later
        // are drawn above them.
        initStoreUI();
        if (!_recLab) {
            _recLab = platform::make<tools::ButtonGroup>(
                nullptr, nullptr,
                std::vector<Value>{Value(tools::Lang::gi().getBtn("recruit")),
                                   Value(tools::Lang::gi().getBtn("props")),
                                   Value(tools::Lang::gi().getBtn("gifts"))});
            addChild(_recLab.get());
            _recLab->setScale(0.8, 1.0);
            _winBg->placeTabs(_recLab.get());
            // The recruit card starts hidden and is made visible in onLaberClick, so the listener
            // is in place before the first tab is selected.
            _recLab->addEventListener(tools::ButtonGroup::CLICK_BTN_GROUP,
                                      platform::Function::weak(this, &StoreScene::onLaberClick));
            _recLab->defaultSelectBtn(0);
        }
        // The player's VIP badge, right of the tabs, opens the VIP privileges.
        auto vip = ViewVIPRightPan::makeOpener(managers::UserInfo::gi().vipLevel);
        // Its right edge (the caption's box) 10 inside the stage's.
        vip->setX(Global::stageWidth - vip->width() - 10);
        // Centres the badge on the tabs: with tabs at 100 and 60 high, a badge 40 high goes to 100
        // + (60 - 40) / 2 = 110.
        vip->setY(_recLab->y() + (_recLab->height() - vip->height()) / 2);
        addChild(vip.get());
        _isInit = true;
        recruitURL();
    } else {
        // Its storage went when the store was left; uploaded before the store shows again.
        recruit::RecruitCard::initTextureAlts();
        // The free draws are the server's day's: kept ones of an earlier day are asked again.
        if (_recruitDay.turned()) recruitURL();
        // The bag shows its rows through the same list, so the shop's rows are put back on return.
        // Before the first request there is nothing to restore.
        if (!_hasProps) updataStoreProps();
    }
    if (auto* frame = IMainFrame::current()) {
        frame->setSideButtonsVisible(false);
        frame->setHeaderUIBg(1);
    }
    dispatchEventWith(SCENEREADY);
}

void StoreScene::initStoreUI() {
    const double top = _winBg ? _winBg->y() + 200 : 220;
    if (!_recruit) {
        _recruit = platform::make<recruit::RecruitCard>();
        _recruit->askAgain = platform::Function::weak(this, &StoreScene::askRecruitAgain);
        addChild(_recruit.get());
        _recruit->setVisible(false);
        _recruit->setY(top);
    }
    if (!_props) {
        _props = IStorePropsPanel::make();
        // _props owns the panel and _propsPanel is a plain pointer to the same object, so the two
        // must be set and cleared together. Users of the panel test the pointer, since it stays
        // null without a usable maker.
        _propsPanel = dynamic_cast<IStorePropsPanel*>(_props.get());
        if (!_propsPanel) {
            platform::trace(
                "[StoreScene] IStorePropsPanel is not wired: the props and gifts tabs stay empty");
            _props = nullptr;
        } else {
            addChild(_propsPanel->display());
            _propsPanel->display()->setVisible(false);
            _propsPanel->display()->setY(top);
        }
    }
    if (!_infoTf) {
        const int32_t width = static_cast<int32_t>(Global::stageWidth);
        _infoTf = platform::make<engine::text::TextField>(
            width, 35, tools::Lang::gi().getSentence("buypropsgift"), Global::BASEFONT, 25,
            0xFFFFFF, true);
        _infoTf->setY(top - 22);
        _infoTf->setVisible(false);
        addChild(_infoTf.get());
    }
}

void StoreScene::recruitURL() {
    _recruitRequest.send(net::ApiLoader::RECRUITINFO, {},
                         platform::Function::weak(this, &StoreScene::onRcruitData));
}

void StoreScene::askRecruitAgain() {
    _recruitDay.forget();
    recruitURL();
}

void StoreScene::onRcruitData(const Json& data) {
    // The day is noted when the reply arrives, not when the request leaves, so a request that
    // brings no reply does not count as today's state.
    _recruitDay.note();
    if (_recruit) _recruit->setRcruitData(data);
}

void StoreScene::propsURL() {
    // Cleared before the request leaves, so another tab press in the meantime sends no second one;
    // it goes to the panel, which shows no rows until the lists come. onPropsFailed sets it again.
    _hasProps = false;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::STOREPROPS, {}, platform::Function::weak(this, &StoreScene::onPropsData),
        platform::Function::weak(this, &StoreScene::onPropsFailed), true);
}

void StoreScene::onPropsFailed() {
    // Asked again at the next visit of a shop tab.
    _hasProps = true;
}

void StoreScene::onPropsData(const Json& data) {
    if (!_propsPanel) return;
    // A missing key or a reply that is no object gives an empty list, so the panel still learns
    // that the answer came.
    auto listOf = [&data](const char* key) {
        if (!data.is_object()) return std::vector<Value>{};
        auto it = data.find(key);
        return it == data.end() ? std::vector<Value>{} : getStoreData(*it);
    };
    _propsPanel->onStoreData(listOf("shopItems"), listOf("packItems"));
    // Uses the tab selected now, which may differ from the one whose press sent the request.
    _propsPanel->setStoreLaber(_labIdx);
}

// Takes an object or an array and drops the keys. Entries without an "id" count as 0, and equal
// ids keep their order: ids 7, none, 3 come out as none, 3, 7. Anything else gives an empty list.
std::vector<Value> StoreScene::getStoreData(const Json& obj) {
    std::vector<std::pair<int32_t, Json>> entries;
    if (obj.is_object() || obj.is_array())
        for (const auto& value : obj) {
            const Json* id = value.is_object() && value.contains("id") ? &value["id"] : nullptr;
            entries.emplace_back(id ? platform::toInt32(*id) : 0, value);
        }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Value> list;
    for (auto& [id, value] : entries) list.push_back(Value::fromJson(std::move(value)));
    return list;
}

void StoreScene::onLaberClick(engine::events::Event* e) {
    // A call without an event counts as a press of the recruit tab.
    _labIdx = e ? platform::toInt32(e->data()) : 0;
    if (_recruit) {
        _recruit->setVisible(_labIdx == 0);
        if (_propsPanel) _propsPanel->display()->setVisible(_labIdx == 1 || _labIdx == 2);
        // initStoreUI makes this text along with the recruit card, so the test of _recruit covers
        // it too.
        _infoTf->setVisible(_labIdx != 0);
    }
    if (_hasProps) {
        if (_labIdx == 1 || _labIdx == 2) propsURL();
    } else if (_propsPanel) {
        _propsPanel->setStoreLaber(_labIdx);
    }
}

void StoreScene::updataStoreProps() {
    if (_labIdx > 0 && _propsPanel) _propsPanel->setStoreLaber(_labIdx);
}

void StoreScene::switchOut() {
    // While the store is away a turn of the day requests nothing; the next initialize checks for
    // it instead.
    if (_recruitWatch) _recruitWatch->stop();
    if (_recruit) _recruit->closePan();
    // Lets the shared list go so that the bag can take it in.
    if (_propsPanel) _propsPanel->removeList();
    // No other screen shows the recruitment atlas (1 MiB).
    recruit::RecruitCard::releaseTextureAlts();
}

void StoreScene::switchIn() {
    if (!_recruitWatch)
        _recruitWatch = platform::make<tools::ServerDayWatch>(
            _recruitDay, platform::Function::weak(this, &StoreScene::recruitURL));
    _recruitWatch->start();
    // _goon is false only at the first showing, when no countdown has been left to resume; from
    // the second on the card's countdowns go on.
    if (_goon && _recruit) _recruit->goonCd();
    _goon = true;
    if (_propsPanel) _propsPanel->addList();
}

void StoreScene::noviceRecruit(int32_t step, platform::Function callback) {
    if (_recruit) _recruit->noviceRecruit(step, std::move(callback));
}

// Lets other code reach the scene by a name instead of its type. Without arguments the step is 0,
// and an unknown name is only traced.
void StoreScene::handOver(std::string_view name, const std::vector<Value>& args,
                          const platform::Function& callback) {
    if (name == "noviceRecruit")
        noviceRecruit(args.empty() ? 0 : platform::toInt32(args[0]), callback);
    else
        platform::trace("[StoreScene] no hand-over named " + std::string(name));
}

}  // namespace game::gameScene::store
