/*
 * Runs the bag screen, from choosing a tab to using an item and showing what it gave. A tab choice
 * filters the held items and hands them to the panel, whose row presses come back through
 * `userCallBack`. That method remembers the pressed item, kind and count, then opens a dialogue,
 * changes scene or sends a request. The reply handlers take the item off using the remembered
 * values, and `updatePackage` then redraws the list. A single request slot is shared by renaming
 * and using, so one reply is awaited at a time.
 */
#include "game/gameScene/bag/PackageScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Const.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/bag/GetAwardPopUp.h"
#include "game/managers/GiftsManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::bag {

using managers::ItemManager;
using platform::Json;
using tools::Lang;

namespace {

// Gold, equipment, skills, items, cards, fragments and silver, as the gift manager numbers them.
bool knownKind(const Json& type) {
    // Text kinds are accepted for these three names, while the other kinds must come as numbers.
    if (type.is_string()) {
        const auto& text = type.get_ref<const std::string&>();
        return text == "equipment" || text == "skill" || text == "item";
    }
    if (!type.is_number()) return false;
    const double n = type.get<double>();
    // Takes whole numbers from 1 to 7, whether written as integers or not: 4 and 4.0 pass, 2.5 and
    // 8 do not.
    return n == std::floor(n) && n >= 1 && n <= 7;
}

// Both spellings of the item kind are covered, as `readUseResult` looks up an id for this kind
// alone.
bool isItemKind(const Json& type) {
    return (type.is_string() && type.get_ref<const std::string&>() == "item") ||
           (type.is_number() && type.get<double>() == 4);
}

}  // namespace

PackageScene::PackageScene() : Scene("", "") {}

PackageScene::~PackageScene() = default;

void PackageScene::registerScene() {
    SceneController::registerFactory("package", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<PackageScene>());
    });
}

void PackageScene::initialize() {
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    _winBg->setY(20);
    // The panel and the tabs are built on the first entry; later entries reuse them and keep the
    // tab chosen before.
    if (!_isInit) {
        if (!_propPanel) {
            _propPanel = platform::make<store::StorePropsPanel>();
            addChild(_propPanel.get());
            // The scene owns the panel, so a strong reference in this callback would form a cycle
            // and keep both alive.
            _propPanel->bagClickFun = [self = platform::WeakRef<PackageScene>(this)](
                                          int32_t id, int32_t type, int32_t num) {
                if (auto scene = self.lock()) scene->userCallBack(id, type, num);
            };
            _propPanel->setY(220);
            // The shared list comes here at once: the bag is shown right after.
            _propPanel->addList();
        }
        if (!_laber) {
            _laber = platform::make<tools::ButtonGroup>(
                managers::NAssetManager::getButtonUI("u_buttenD02"),
                managers::NAssetManager::getButtonUI("u_buttenD01"),
                std::vector<platform::Value>{platform::Value(Lang::gi().getBtn("totalbtn")),
                                             platform::Value(Lang::gi().getBtn("treasure")),
                                             platform::Value(Lang::gi().getBtn("gem")),
                                             platform::Value(Lang::gi().getBtn("other"))});
            addChild(_laber.get());
            _laber->setScale(0.8, 1.0);
            _laber->addEventListener(tools::ButtonGroup::CLICK_BTN_GROUP,
                                     platform::Function::weak(this, &PackageScene::onLaberClick));
        }
        _labIdx = 0;
        _isInit = true;
    }
    _winBg->placeTabs(_laber.get());
    // Selects the remembered tab, which is 0 on the first entry.
    _laber->defaultSelectBtn(_labIdx);
    if (auto* frame = IMainFrame::current()) frame->setSideButtonsVisible(false);
    dispatchEventWith(SCENEREADY);
}

void PackageScene::onLaberClick(engine::events::Event* e) {
    // A call without an event selects the first tab.
    _labIdx = e ? platform::toInt32(e->data()) : 0;
    setItemData();
}

std::vector<platform::Ref<model::ItemVo>> PackageScene::tabItems(int32_t tab) {
    // This is a local vector, so erasing from it leaves the manager's list of items unchanged.
    std::vector<platform::Ref<model::ItemVo>> held = ItemManager::gi().returnItemType();
    // The kind lists keep an item used up by its last use (with the count 0).
    std::erase_if(held, [](const auto& vo) { return !vo || vo->num <= 0; });
    // Walks the held items from front to back, so each filtered list keeps their relative order.
    const auto ofKind = [&held](auto keep) {
        std::vector<platform::Ref<model::ItemVo>> list;
        for (const auto& vo : held)
            if (keep(vo->type)) list.push_back(vo);
        return list;
    };
    switch (tab) {
        case 0:
            return held;
        // Two passes put keys before boxes. Held items of box A, key B, box C are listed as B, A,
        // C.
        case 1: {
            auto list = ofKind([](int32_t kind) { return kind == ItemManager::LOCK_OPNER; });
            auto boxes = ofKind([](int32_t kind) { return kind == ItemManager::TREASURE; });
            list.insert(list.end(), boxes.begin(), boxes.end());
            return list;
        }
        case 2:
            return ofKind([](int32_t kind) { return kind == GEM; });
        case 3:
            // Takes whatever the two tabs before it leave out, so an item of a kind unknown here
            // still has a tab beside the full list.
            return ofKind([](int32_t kind) {
                return kind != ItemManager::LOCK_OPNER && kind != ItemManager::TREASURE &&
                       kind != GEM;
            });
        default:
            return {};
    }
}

void PackageScene::setItemData() {
    // Leaves the panel as it is for an index outside the four tabs, or when the panel has not been
    // built yet.
    if (_labIdx < 0 || _labIdx > 3 || !_propPanel) return;
    _propPanel->onPackageData(tabItems(_labIdx));
}

void PackageScene::userCallBack(int32_t id, int32_t type, int32_t num) {
    if (_use.out()) return;  // one use at a time
    // The reply handlers read these three fields, and the check above keeps another press from
    // changing them while a request is out.
    _selectId = id;
    _selectType = type;
    _num = num;
    // Particular ids are tested before the kind, so an item named here takes its own path whatever
    // its type. The card office and activity branches send no request and take nothing off the
    // count.
    if (id == Const::chNameCard) {
        // A new nickname panel at every opening: the dialogue disposes the one it showed.
        if (_namePan) _namePan->destroy();
        _namePan = platform::make<ui::login::ChooseNamePan>();
        // Nothing is sent yet: the request goes out from `changeNameFun` once the dialogue is
        // confirmed.
        tools::AlertManager::gi()->dialogue(
            Lang::gi().getUI("selectname"), "", Lang::gi().getBtn("sure"),
            platform::Function::weak(this, &PackageScene::changeNameFun), "", nullptr, true,
            _namePan.get(), 0);
    } else if (id == Const::highInherMed || id == Const::commInherMed ||
               id == Const::potentialMed) {
        SceneController::gi()->gotoCardOfficeScene("DEFAULT_LIST", 0);
    } else if (type == ItemManager::EQUIPCHAP) {
        SceneController::gi()->gotoActivityScene(5);
    } else {
        // One use at a time: a second tap while one is out opens nothing more.
        _use.send(net::ApiLoader::BAGUSE, net::ApiParams{{"itemId", id}, {"num", num}},
                  platform::Function::weak(this, &PackageScene::onUseResult));
    }
}

void PackageScene::changeNameFun() {
    if (_use.out()) return;  // one use at a time
    // The name is copied because the reply must store what was sent, even if the panel's text has
    // changed or the panel has been replaced by then.
    _sentName = _namePan ? _namePan->nickName() : std::string();
    _use.send(net::ApiLoader::USENAMECARD, net::ApiParams{{"name", _sentName}},
              platform::Function::weak(this, &PackageScene::changeNameResult));
}

void PackageScene::changeNameResult(const Json&) {
    platform::trace("bag renamed");
    // The item is taken off before `updatePackage` runs, so the redrawn list has the new count.
    ItemManager::gi().removeItem(_selectId, _num, _selectType);
    managers::UserInfo::gi().setName(_sentName);
    tools::AlertManager::gi()->alertFlySentence(Lang::gi().getSentence("usepropsucc"));
    updatePackage();
}

// Reads the reply defensively: a missing or misshapen part gives the default result, with no
// awards and 0 gold, rather than an error.
PackageScene::UseResult PackageScene::readUseResult(const Json& data) {
    UseResult result;
    const Json* use =
        data.is_object() && data.contains("use_result") ? &data["use_result"] : nullptr;
    if (!use || !use->is_object()) return result;
    // The gold is read before the awards are checked, so a reply without an award list still
    // returns it.
    if (auto coin = use->find("mustcoin"); coin != use->end())
        result.mustcoin = tools::Record::intValue(*coin);
    auto awards = use->find("award_info");
    if (awards == use->end() || !awards->is_array()) return result;
    const Json& itemsTable = tools::Config::gi().items;
    for (const Json& entry : *awards) {
        if (!entry.is_object()) continue;
        auto type = entry.find("type");
        if (type == entry.end() || !knownKind(*type)) continue;
        if (isItemKind(*type)) {
            const Json* id = tools::Record::member(entry, "id");
            // The table is keyed by text, so the integer id 12 is looked up as "12". An id that is
            // missing or not an integer finds no row, and the entry is dropped.
            const Json* row =
                id && id->is_number_integer()
                    ? tools::Record::member(itemsTable, std::to_string(id->get<int64_t>()))
                    : nullptr;
            if (!row || !row->is_object()) continue;
        }
        // Entries keep the reply's order. Given an item with an id not in the table, a gold entry
        // of type 1 and an entry of type 9, just the gold is kept.
        result.awards.push_back(entry);
    }
    return result;
}

void PackageScene::onUseResult(const Json& data) {
    // Keeps the scene alive to the end of the handler, which calls out to the item manager, the
    // alerts and the popup.
    platform::Ref<PackageScene> self(this);
    platform::testTrace("bag used " + std::to_string(_selectId) + " x" + std::to_string(_num));
    ItemManager::gi().removeItem(_selectId, _num, _selectType);
    // These three items end with a short message: their reply is not read for rewards and no award
    // window opens.
    if (_selectId == Const::battleBook || _selectId == Const::energyMed ||
        _selectId == Const::powerMed) {
        updatePackage();
        tools::AlertManager::gi()->alertFlySentence(Lang::gi().getSentence("usepropsucc"));
        return;
    }
    const UseResult result = readUseResult(data);
    std::vector<platform::Value> records;
    for (const Json& entry : result.awards) {
        const Json& type = entry["type"];
        // Numeric equipment (2) and skill (3) entries carry their pieces in an `info` array, and
        // each piece gets its own row.
        const bool pieces =
            type.is_number() && (type.get<double>() == 3 || type.get<double>() == 2);
        if (pieces) {
            const Json* info = tools::Record::member(entry, "info");
            if (info && info->is_array())
                for (const Json& element : *info) {
                    // Each piece is wrapped as an entry with a count of 1, so an equipment entry
                    // with three elements in `info` gives up to three rows.
                    Json one{{"info", element}, {"type", type}, {"num", 1}};
                    if (auto record = managers::GiftsManager::getShowGiftVO(one, true))
                        records.emplace_back(record);
                }
        } else if (auto record = managers::GiftsManager::getShowGiftVO(entry, false)) {
            records.emplace_back(record);
        }
        // Booking is done once for the whole entry, outside the loop over pieces, so several rows
        // do not book it several times. It also runs when no row could be made.
        managers::GiftsManager::saveGifts(entry, true);
    }
    // The opening's gold comes as a bare number, so it is given the form of a reward entry to get
    // a row in the upper list.
    const Json gold{{"type", 1}, {"num", result.mustcoin}, {"item_id", Const::userCoin}};
    std::vector<platform::Value> upper;
    if (auto record = managers::GiftsManager::getShowGiftVO(gold, false))
        upper.emplace_back(record);
    auto* popUp = GetAwardPopUp::gi();
    // The header counts what this use opened.
    popUp->openWindow(upper, records, _num);
    popUp->addPopUp();
    updatePackage();
}

void PackageScene::updatePackage() {
    // The flag asks for a full rebuild of the current tab and is cleared as it is used. Without
    // it, the panel just updates its present list for the kind last used.
    if (ItemManager::refreshList) {
        ItemManager::refreshList = false;
        setItemData();
    } else if (_propPanel) {
        _propPanel->updateBagList(_selectType);
    }
}

void PackageScene::switchOut() {
    // Gives up the shared item list when the scene is left; `switchIn` takes it back.
    if (_propPanel) _propPanel->removeList();
}

void PackageScene::switchIn() {
    if (_propPanel) _propPanel->addList();
}

}  // namespace game::gameScene::bag
