/*
 * Turns the reward JSON into text lines once, then shows one tab's lines at a time in a list.
 * openAward fills the two line arrays and selects the first tab; a tab click goes through onClick
 * to showTab, which writes the lines into reusable records and hands those to the list. The row
 * renderers read their text from the record's "laber" field, so that key must stay the same in all
 * places. destory empties the arrays and clears the shared instance.
 */
#include "game/gameScene/campbattle/CampAwardPan.h"

#include "engine/display/Image.h"
#include "game/Global.h"
#include "game/gameScene/campbattle/CampRewards.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/layout/VerticalLayout.h"
#include "toolkit/text/BitmapFontTextFormat.h"

namespace game::gameScene::campbattle {

using platform::Json;
using platform::Value;
using tools::Lang;
using tools::Record;

CampAwardPan::CampAwardPan() : BasePopUp(Lang::gi().getUI("viewaward"), BIG) {}

CampAwardPan* CampAwardPan::gi() {
    if (!_instance) _instance = create<CampAwardPan>();
    return _instance.get();
}

// Closing through destory, rather than just dropping the reference, also takes the window off its
// parent and disposes the list.
const RunState::Entry CampAwardPan::runState{RunState::Part::Screens, [] {
                                                 if (_instance) _instance->destory(true);
                                                 _instance = nullptr;
                                             }};

// Key "1" with 3 of item A and 10 of item B gives "1.    A×3    B×10    "; the four spaces
// separate the rewards and also follow the last one.
std::string CampAwardPan::rankLine(const std::string& key, const Json& rewards) {
    std::string line = key + ".    ";
    for (const auto& reward : CampRewards::entries(rewards))
        line += CampRewards::itemName(reward.id) + "×" + std::to_string(reward.num) + "    ";
    return line;
}

// Returns an empty text for a reward that CampRewards::entry rejects; openAward filters those out
// beforehand, so they add no blank row.
std::string CampAwardPan::campLine(const Json& reward) {
    const auto entry = CampRewards::entry(reward);
    if (!entry) return "";
    return CampRewards::itemName(entry->id) + "×" + std::to_string(entry->num);
}

void CampAwardPan::initPopUpUI() {
    BasePopUp::initPopUpUI();
    if (!_groupBtn) {
        _groupBtn = platform::make<tools::ButtonGroup>(
            nullptr, nullptr,
            std::vector<Value>{Value(Lang::gi().getBtn("personaward")),
                               Value(Lang::gi().getBtn("campaward"))});
        // Inside the window, below its title.
        _groupBtn->setX(10);
        _groupBtn->setY(70);
        _groupBtn->addEventListener(tools::ButtonGroup::CLICK_BTN_GROUP,
                                    platform::Function::weak(this, &CampAwardPan::onClick));
        _popUp->addChild(_groupBtn.get());
        if (auto line = ui::WidgetAssets::getBgUI("u_buttonline")) {
            _divider = platform::make<engine::display::Image>(line.get());
            _divider->setWidth(contentWidth - 18);
            // A line between the tabs and the list: the picture at its own height would lie
            // over the first rows.
            _divider->setHeight(6);
            _divider->setX(7);
            _divider->setY(140);
            _popUp->addChild(_divider.get());
        }
    }
    // A starting pool of row records; showTab adds more when a tab has over ten lines.
    for (int i = 0; i < 10; ++i) _itemArr.emplace_back(platform::make<platform::DynamicObject>());
}

void CampAwardPan::constructed() {
    makeList();
    setCloseBtnVis(false);
}

void CampAwardPan::makeList() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, iconListConllection);
    ui::stackRows(*_cardList, {.gap = 10, .top = 5, .bottom = 5, .left = 3});
    // The factory keeps a plain pointer to this window, so the list must not make rows after the
    // window is gone; destory disposes the list for that reason too.
    _cardList->setItemRendererFactory([this] { return contentListItemRendererFactory(); });
    // Inside the window, below the divider, clear of its frame.
    _cardList->setWidth(contentWidth - 40);
    // Starting at y 150, this height ends the list 40 above contentHight; the width set before it
    // leaves 20 on either side.
    _cardList->setHeight(contentHight - 190);
    _cardList->setX(20);
    _cardList->setY(150);
    _popUp->addChild(_cardList.get());
    _cardList->validate();
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
CampAwardPan::contentListItemRendererFactory() {
    using toolkit::controls::renderers::DefaultListItemRenderer;
    auto renderer = platform::make<DefaultListItemRenderer>();
    renderer->setLabelField("laber");
    renderer->setLabelOffsetX(20);
    if (engine::text::TextField::getBitmapFont(Global::BASEFONT)) {
        auto format = platform::make<toolkit::text::BitmapFontTextFormat>(Value(Global::BASEFONT),
                                                                          24, 0xFFFFFF, "left");
        // At 30 the longest line of three rewards needs 580 of the list's 540: at 24 it fits,
        // and a line of more rewards wraps onto a second line of its row instead of losing the
        // last ones past the row's end.
        renderer->setDefaultLabelProperties(Value(toolkit::core::PropertyProxy::fromObject(
            {{"textFormat", Value(format)}, {"wordWrap", Value(true)}})));
    }
    auto skin =
        platform::make<tools::DrawRectangle>(514, 50, 0, 0.5, tools::DrawRectangle::RECT, 0);
    renderer->setDefaultSkin(skin.get());
    renderer->setHorizontalAlign("left");
    // As wide as the skin; the label, shifted by its offset, keeps that much from the right end.
    renderer->setMaxWidth(514);
    renderer->setPaddingRight(renderer->paddingRight() + 20);
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

void CampAwardPan::openAward(const Json& rankAward, const Json& campAward) {
    // The flag is not reset on closing, so other rewards need a new window.
    if (_isInit) return;
    _isInit = true;
    if (rankAward.is_object())
        for (const auto& [key, rewards] : rankAward.items())
            _rankArr.push_back(rankLine(key, rewards));
    for (const auto& reward : CampRewards::list(campAward)) {
        if (!CampRewards::entry(reward)) continue;
        _campArr.push_back(campLine(reward));
    }
    // Comes after both arrays are filled, since showing a tab copies its lines into the records at
    // that moment.
    _groupBtn->defaultSelectBtn(0);
}

// The event's data is the tab index; without an event the rank tab is shown.
void CampAwardPan::onClick(engine::events::Event* evt) {
    showTab(evt ? platform::toInt32(evt->data()) : 0);
}

void CampAwardPan::showTab(int32_t tab) {
    // A named empty vector lets the choice below bind by reference, without copying the lines.
    static const std::vector<std::string> none;
    const auto& lines = tab == 0 ? _rankArr : tab == 1 ? _campArr : none;
    // As many records as the longest tab needs; they are reused from the first on.
    while (_itemArr.size() < lines.size())
        _itemArr.emplace_back(platform::make<platform::DynamicObject>());
    _shown.clear();
    // After a tab of 12 lines, one of 4 rewrites records 0 to 3 and lists just those; the other
    // eight keep their old text unseen in the pool.
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* record = _itemArr[i].as<platform::DynamicObject>();
        record->set("laber", Value(lines[i]));
        _shown.push_back(_itemArr[i]);
    }
    if (_cardList) ui::fillList(*_cardList, iconListConllection, _shown);
}

std::vector<std::string> CampAwardPan::shownLines() const {
    std::vector<std::string> lines;
    for (const auto& record : _shown)
        lines.push_back(platform::toString(record.as<platform::DynamicObject>()->get("laber")));
    return lines;
}

void CampAwardPan::destory(bool) {
    // Holds the window through the whole method: clearing _instance or leaving the parent may
    // release the last other reference.
    platform::Ref<CampAwardPan> self(this);
    if (stage()) platform::testTrace("tourney awards closed");
    BasePopUp::destory(true);
    _itemArr.clear();
    _shown.clear();
    _rankArr.clear();
    _campArr.clear();
    // The null checks let this run again after a first close, when the list and its collection are
    // already gone.
    if (iconListConllection) iconListConllection->removeAll();
    if (_cardList) _cardList->dispose();
    _cardList = nullptr;
    iconListConllection = nullptr;
    removeFromParent(true);
    // Compared first, so that closing a window made outside gi() leaves the shared one in place.
    if (_instance == this) _instance = nullptr;
}

}  // namespace game::gameScene::campbattle
