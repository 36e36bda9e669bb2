/*
 * Lists the outcome of several battles in a scrolling popup and hands each drop to GiftsManager.
 * gi() creates the popup and has setRoll add the list; openWindow then stores the gain and the
 * close handler and calls setData, which fills one TextInfo row per battle. _itemArr is the pool
 * of row objects, _infos the part of it now shown. onClose empties both and forgets the instance,
 * so a popup serves until its first close.
 */
#include "game/gameScene/duplication/ContinueBattlePan.h"

#include <string>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/BaseManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/GiftsManager.h"
#include "game/managers/SkillManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"

namespace game::gameScene::duplication {

using platform::Json;
using tools::Lang;
using tools::Record;

namespace {

platform::Ref<engine::text::TextField> batchText(engine::display::Sprite& owner, int32_t width,
                                                 int32_t height, const std::string& text,
                                                 int32_t size, uint32_t color, double x, double y) {
    auto field = platform::make<engine::text::TextField>(width, height, text, Global::BASEFONT,
                                                         size, color, true);
    field->setHAlign("left");
    field->setX(x);
    field->setY(y);
    owner.addChild(field.get());
    return field;
}

// A value of an entry as text: a number or a text as it is, anything else nothing.
std::string batchValueText(const Json& entry, const char* key) {
    const Json* value = Record::member(entry, key);
    if (!value) return "";
    if (value->is_string()) return value->get<std::string>();
    if (value->is_number()) return std::to_string(static_cast<long long>(Record::intValue(*value)));
    return "";
}

// One battle's row.
class TextInfo : public engine::display::Sprite {
public:
    // Builds the fixed labels and pictures once; the texts that differ by battle start empty and
    // are written by setItemData, so a row can be used again for other data.
    TextInfo() {
        // On the row's dark green: the heading in the screens' cream, not black.
        _timeTf = platform::make<engine::text::TextField>(498, 32, "", Global::BASEFONT, 26,
                                                          ui::WordColours::DARK_WORDS, true);
        _timeTf->setY(6);
        addChild(_timeTf.get());
        _nameTf =
            batchText(*this, 140, 32, Lang::gi().getSentence("selfteam"), 25, 0xFFFFFF, 20, 44);
        _weiImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_pwei"), "u_pwei");
        _weiImg->setX(170);
        _weiImg->setY(44);
        addChild(_weiImg.get());
        // Beside the 48-wide icon (from 170), not under its right part.
        _weiTf = batchText(*this, 100, 32, "", 25, 0xFFFFFF, 226, 44);
        _coinImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_banner02"), "u_banner02");
        _coinImg->setX(320);
        _coinImg->setY(44);
        addChild(_coinImg.get());
        _coinTf = batchText(*this, 100, 34, "", 25, 0xFFFFFF, 360, 44);
        _expInfo =
            batchText(*this, 200, 32, Lang::gi().getSentence("personexp"), 25, 0xFFFFFF, 20, 80);
        _infoTf = batchText(*this, 460, 64, "", 22, 0xFFFFFF, 20, 112);
        _infoTf->setVAlign("top");
        _awInfo =
            batchText(*this, 120, 34, Lang::gi().getSentence("suddenget"), 25, 0xFFFFFF, 20, 178);
        _awardTf = batchText(*this, 300, 34, "", 25, 0xFF0000, 150, 178);
    }
    PLATFORM_CLASS_NAME("game.gameScene.duplication::TextInfo")

    void setItemData(int32_t idx, const Json& data, const std::string& addExp) {
        // Battles are numbered from 1 for the player: idx 0 shows as battle 1.
        _timeTf->setText(Lang::gi().getSentence("ontime", {idx + 1}));
        _weiTf->setText(batchValueText(data, "user_exp"));
        _coinTf->setText(batchValueText(data, "coin"));
        _infoTf->setText(addExp);
        // Cleared before the award is looked at, since a reused row would otherwise still show the
        // drop of its earlier battle when the new one has none.
        _awInfo->setVisible(false);
        _awardTf->setText("");
        const Json* award = Record::member(data, "award");
        if (!award || !award->is_object() || !award->contains("type")) return;
        // Worked on as a copy, because the reply is const and a "num" may be added.
        Json entry = *award;
        const Json& type = entry["type"];
        const Json& info = entry.contains("info") ? entry["info"] : Json();
        // Only equipment and skills are named in the row, with a count of 1. A drop of another
        // type stays unseen here but still reaches saveGifts below.
        if (type == "equipment" || type == "skill") {
            entry["num"] = 1;
            std::optional<std::string> name;
            if (type == "equipment") {
                if (auto eq = managers::EquipmentManager::gi().getConfigEqVOById(
                        Record::intField(info, "eqTypeId")))
                    name = eq->name;
            } else if (auto skill = managers::SkillManager::gi().getConfigSkillVOById(
                           Record::intField(info, "skillId"))) {
                name = skill->name;
            }
            // An id that the configuration does not know leaves the name empty, so the row shows
            // just "×1".
            _awardTf->setText(name.value_or("") + "×1");
            _awInfo->setVisible(true);
        }
        // Filling a row therefore has an effect beyond the screen: calling setData again with the
        // same battles hands their drops over again.
        managers::GiftsManager::saveGifts(entry, false);
    }

    // The children are taken out from the front until none is left, and only then does the base
    // dispose the row itself.
    void dispose() override {
        while (numChildren() > 0) removeChildAt(0, true);
        Sprite::dispose();
    }

    engine::text::TextField* timeTf() const { return _timeTf.get(); }

private:
    platform::Ref<engine::text::TextField> _timeTf, _nameTf;
    platform::Ref<engine::display::Image> _weiImg;
    platform::Ref<engine::text::TextField> _weiTf;
    platform::Ref<engine::display::Image> _coinImg;
    platform::Ref<engine::text::TextField> _coinTf, _expInfo, _infoTf, _awInfo, _awardTf;
};

// Null if the value is no DynamicObject or its "icon" is no TextInfo. The same key is written in
// setData and given to the renderer as its icon field.
TextInfo* textInfoOf(const platform::Value& row) {
    auto* object = dynamic_cast<platform::DynamicObject*>(row.asObject());
    return object ? dynamic_cast<TextInfo*>(object->get("icon").asObject()) : nullptr;
}

}  // namespace

ContinueBattlePan::ContinueBattlePan() : BasePopUp("", BIG) {}

ContinueBattlePan* ContinueBattlePan::gi() {
    if (!instance) {
        instance = create<ContinueBattlePan>();
        instance->setRoll();
    }
    return instance.get();
}

// The close handler is dropped first, so that a reset closes the popup without calling back into
// the opener.
const RunState::Entry ContinueBattlePan::runState{RunState::Part::Screens, [] {
                                                      if (instance) {
                                                          instance->_onCloseFun = nullptr;
                                                          instance->onClose(true);
                                                      }
                                                      instance = nullptr;
                                                  }};

void ContinueBattlePan::initPopUpUI() {
    BasePopUp::initPopUpUI();
}

void ContinueBattlePan::openWindow(const Json& data, int32_t addExp,
                                   platform::Function onCloseFun) {
    _addExp = addExp;
    _onCloseFun = std::move(onCloseFun);
    setPopUpType(Lang::gi().getUI("continuebattle"), BIG);
    // Centred again because contentWidth may have changed with the popup type since setRoll: a
    // width of 600 puts the 500-wide list at x 50.
    if (_cardList) _cardList->setX((contentWidth - 500) / 2);
    setData(data);
}

// Makes one text of the line-up's gains, grows the pool to the number of battles and shows that
// many rows. With cards A and B and a gain of 20 the text is "A+20，B+20", and the same text goes
// into each row.
void ContinueBattlePan::setData(const Json& data) {
    std::string cards;
    auto& team = managers::FightingTeamManager::gi();
    // The cards in line-up order, "name+exp" each, parted by the full-width comma with none
    // after the last: a trailing one was left alone at the start of a line when it wrapped.
    for (int32_t p = 1; p <= team.cardNum; ++p) {
        const int32_t id = team.cardIdAt(p);
        if (p > 1) cards += "，";
        cards += managers::CardManager::gi().getCardConfigName(id).value_or("") + "+" +
                 std::to_string(_addExp);
    }
    // Data that is no array counts as no battles and leaves the list empty.
    const size_t count = data.is_array() ? data.size() : 0;
    _itemLen = static_cast<int32_t>(_itemArr.size());
    // The pool only grows here: after 5 battles, a call with 3 keeps 5 row objects and shows the
    // first 3, and a later call with 7 makes 2 more.
    while (_itemArr.size() < count) {
        auto row = platform::make<platform::DynamicObject>();
        row->set("icon", platform::Value(platform::make<TextInfo>()));
        _itemArr.emplace_back(row);
    }
    _infos.clear();
    for (size_t i = 0; i < count; ++i) {
        if (auto* info = textInfoOf(_itemArr[i]))
            info->setItemData(static_cast<int32_t>(i), data[i], cards);
        _infos.push_back(_itemArr[i]);
    }
    // _infos is only the source, so the list shows the new rows after it is filled again.
    if (_cardList) ui::fillList(*_cardList, _listConllection, _infos);
}

// Adds the list to _popUp, so it needs the popup already created, which is why gi() calls it after
// create. The rows are still empty at that point and come with setData.
void ContinueBattlePan::setRoll() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, _infos);
    _layout = ui::stackRows(*_cardList, {.gap = 10, .top = 5, .bottom = 5});
    _cardList->setItemRendererFactory([this] { return tileListItemRendererFactory(); });
    _cardList->setWidth(500);
    _cardList->setHeight(580);
    _cardList->setX((contentWidth - 500) / 2);
    _cardList->setY(100);
    _popUp->addChild(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
ContinueBattlePan::tileListItemRendererFactory() {
    // Each renderer gets a background image of its own, since a display object can have only one
    // parent at a time.
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    renderer->setDefaultSkin(
        items::ItemArt::image(ui::WidgetAssets::getButtonUI("u_contbatbg"), "u_contbatbg").get());
    renderer->setIconField("icon");
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

engine::display::Sprite* ContinueBattlePan::row(size_t i) const {
    // An index past the shown rows gives null, even if the pool holds more.
    return i < _infos.size() ? textInfoOf(_infos[i]) : nullptr;
}

void ContinueBattlePan::onClose(bool) {
    // The handler below may itself close the popup; the flag ends such a nested call at once, so
    // that the handler and the disposal run a single time. It is not set back, as a closed popup
    // is not used again.
    if (_closing) return;
    _closing = true;
    // Clearing the instance at the end may release the last reference, so the popup holds itself
    // until the method returns.
    platform::Ref<ContinueBattlePan> self(this);
    // Runs while the rows and the instance still exist, so the opener can still read them. The
    // copy keeps the function alive even if the member is replaced during the call.
    if (auto fun = _onCloseFun) fun();
    BasePopUp::onClose(true);
    // The list and its collection are disposed before the row values are cleared, so the list is
    // done with the rows when they are let go.
    managers::BaseManager::gi().disposeList(_listConllection.get(), _cardList.get());
    _layout = nullptr;
    _infos.clear();
    _itemArr.clear();
    // Only this popup's own entry is cleared, not that of another instance.
    if (instance == this) instance = nullptr;
}

}  // namespace game::gameScene::duplication
