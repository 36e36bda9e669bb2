/*
 * Turns a won list in JSON into text rows inside a pop-up that is shared through one static
 * instance. gi() creates the window on demand, initPopUpUI builds the date field and setData
 * rebuilds the rows. The first setData with a list also makes the list control, and later ones
 * refill it. setData writes to the date field unchecked, so initPopUpUI must have run before it.
 * Both onClose and the runState hook drop the shared instance.
 */
#include "game/gameScene/activity/lottery/LotterySelfGiftsPan.h"

#include <cmath>
#include <string>

#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/managers/BaseManager.h"
#include "game/managers/GiftsManager.h"
#include "game/model/EquipmentVo.h"
#include "game/model/ItemVo.h"
#include "game/model/SkillVo.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "platform/ownProperty.h"
#include "platform/system/LocalDate.h"

namespace game::gameScene::activity::lottery {

namespace {

using engine::text::TextField;
using platform::Value;

// The display name of a won entry: the record's `name` when it has one.
std::string wonName(const platform::Json& entry) {
    // The typed records are tried first and anything else is looked up by property. A missing name
    // gives an empty string, so the row still appears.
    const Value vo(managers::GiftsManager::getShowGiftVO(entry, false));
    if (auto* item = vo.as<model::ItemVo>()) return item->name;
    if (auto* skill = vo.as<model::SkillVo>()) return skill->name.value_or("");
    if (auto* equipment = vo.as<model::EquipmentVo>()) return equipment->name.value_or("");
    const Value name = platform::ownProperty(vo, "name");
    return name.isNullish() ? std::string() : platform::toString(name);
}

// The count as the reply wrote it (a number in its shortest form, a text as it stands).
std::string wonCount(const platform::Json& entry) {
    const platform::Json* num = tools::Record::member(entry, "num");
    // A count that is absent, or neither a number nor a text, leaves the row ending in a bare "×".
    if (!num || !(num->is_number() || num->is_string())) return "";
    return tools::Record::textValue(*num).value_or("");
}

}  // namespace

LotterySelfGiftsPan::LotterySelfGiftsPan()
    : BasePopUp(tools::Lang::gi().getActivity("receiveList"), BIG) {}

LotterySelfGiftsPan::~LotterySelfGiftsPan() = default;

LotterySelfGiftsPan* LotterySelfGiftsPan::gi() {
    if (!instance) instance = create<LotterySelfGiftsPan>();
    return instance.get();
}

const RunState::Entry LotterySelfGiftsPan::runState{RunState::Part::Screens, [] {
                                                        // The window leaves its parent while the static
                                                        // reference still points to it; cleared first, there
                                                        // would be nothing to call through.
                                                        if (instance)
                                                            instance->removeFromParent(false);
                                                        instance = nullptr;
                                                    }};

void LotterySelfGiftsPan::initPopUpUI() {
    BasePopUp::initPopUpUI();
    setCloseBtnVis(false);
    // A repeated call stops here, so the date field is made and added once.
    if (_timeTf) return;
    const double width = Global::stageWidth;
    _timeTf =
        platform::make<TextField>(int32_t(width), 40, "", Global::BASEFONT, 30, 0x492100, true);
    _timeTf->setHAlign("center");
    _timeTf->setY(100);
    addStage(_timeTf.get());
}

void LotterySelfGiftsPan::openWindow(const platform::Json& data, double time) {
    setData(data, time);
}

void LotterySelfGiftsPan::setData(const platform::Json& data, double) {
    // Null changes nothing: before any other data the date stays blank and no list is made.
    if (data.is_null()) return;
    const auto today = platform::system::LocalDate::today();
    // The month counts from 0, so month 0 prints as 1; nothing is padded with zeros.
    _timeTf->setText(std::to_string(today.year) + "-" + std::to_string(today.month + 1) + "-" +
                     std::to_string(today.date));
    // A fresh vector on each call, so the new rows replace the earlier ones instead of following
    // them.
    _listArr.emplace();
    if (data.is_array() || data.is_object()) {
        const std::string receive = tools::Lang::gi().getActivity("receive");
        for (const auto& entry : data) {
            if (!entry.is_object()) continue;
            auto row =
                platform::make<TextField>(400, 35, receive + wonName(entry) + "×" + wonCount(entry),
                                          Global::BASEFONT, 25, 0x492100, true);
            row->setHAlign("left");
            auto record = platform::make<platform::DynamicObject>();
            // The text field travels as the record's "icon" property, and rowAt reads it back
            // under the same key.
            record->set("icon", Value(row));
            _listArr->emplace_back(record);
        }
    }
    platform::trace("lottery won list: " + std::to_string(_listArr->size()) + " rows");
    if (!_cardList)
        makeList();
    else
        ui::fillList(*_cardList, _listConllection, *_listArr);
}

// Dereferences _listArr, so the rows must exist first; setData fills them just before calling.
void LotterySelfGiftsPan::makeList() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, *_listArr);
    _layout = ui::stackRows(*_cardList, {.top = 10, .left = 100});
    _cardList->setWidth(contentWidth);
    _cardList->setHeight(550);
    _cardList->setY(150);
    _cardList->setX(contentX);
    addStage(_cardList.get());
}

TextField* LotterySelfGiftsPan::rowAt(size_t i) const {
    if (!_listArr || i >= _listArr->size()) return nullptr;
    auto* record = dynamic_cast<platform::DynamicObject*>((*_listArr)[i].asObject());
    return record ? dynamic_cast<TextField*>(record->get("icon").asObject()) : nullptr;
}

void LotterySelfGiftsPan::onClose(bool) {
    // Keeps the window alive until the method ends, since leaving the parent and clearing instance
    // may drop the last other references.
    platform::Ref<LotterySelfGiftsPan> self(this);
    BasePopUp::onClose(true);
    // A window closed before any row was made has no list.
    if (_cardList) managers::BaseManager::gi().disposeList(_listConllection.get(), _cardList.get());
    _listArr.reset();
    _layout = nullptr;
    removeFromParent(true);
    // Cleared only if it is this window, so closing an older one leaves a newer instance in place.
    if (instance == this) instance = nullptr;
}

}  // namespace game::gameScene::activity::lottery
