/*
 * Shows a ranking popup whose four tabs all draw on one reply. rankURL asks for the data, onResult
 * stores it and selects the first tab, and onButtonGroup picks that tab's list out of the stored
 * reply for setListData. Rows live in the pool _itemArr, while _listArr holds just those of the
 * list on show and feeds the list control. The flags _refresh, _asking and _closed decide whether
 * a request may go out and whether a reply still counts. destory takes the rows, the list and the
 * shared instance down together.
 */
#include "game/gameScene/activity/dash/DashRankPan.h"

#include <string>

#include "engine/events/Event.h"
#include "game/Global.h"
#include "game/items/TextBgItem.h"
#include "game/managers/BaseManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/ImageCache.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "game/ui/fillList.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/display/Scale9Image.h"

namespace game::gameScene::activity::dash {

namespace {

using engine::text::TextField;
using items::TextBgItem;
using tools::Lang;
using tools::Record;

// Indexed by tab, so the order must match the tab names built in initPopUpUI: tab 0 is "5" and
// reads "person_5", tab 3 is "8" and reads "person_8".
const char* const kLists[] = {"person_5", "person_6", "person_7", "person_8"};

}  // namespace

// One ranked player: the place, the name, the stage and stars, the level.
class DashRankPan::RankItem : public engine::display::Sprite {
public:
    PLATFORM_CLASS_NAME("game.gameScene.activity.dash::RankItem")

    RankItem() {
        _rankTf = platform::make<TextField>(80, 60, "", Global::BASEFONT, 30, 0xFFFFFF, true);
        _rankTf->setHAlign("left");
        _rankTf->setX(20);
        _rankTf->setY(20);
        addChild(_rankTf.get());
        _nameTf = platform::make<TextField>(150, 35, "", Global::NAMEFONT, 25, 0xFFFFFF, true);
        _nameTf->setHAlign("left");
        _nameTf->setX(70);
        _nameTf->setY(5);
        addChild(_nameTf.get());
        _contItem = platform::make<TextBgItem>("", TextBgItem::LONG, 25, 0xECCB96, true);
        _contItem->setBgSize(200);
        _contItem->setHAlign("left");
        _contItem->setX(_nameTf->x());
        _contItem->setY(40);
        addChild(_contItem.get());
        _lvItem = platform::make<TextBgItem>("", TextBgItem::SMALL, 25, 0xFFFFFF, true);
        _lvItem->setBgSize(60);
        _lvItem->addIcon(TextBgItem::ILEVEL, -35, 5);
        _lvItem->setX(320);
        _lvItem->setY(43);
        addChild(_lvItem.get());
    }

    // Rows are reused between tabs, so each text is written on every call; a missing field becomes
    // empty text instead of keeping the former player's value.
    void setData(int32_t rank, const platform::Json& data) {
        const auto& lang = Lang::gi();
        _rankTf->setText(std::to_string(rank));
        _nameTf->setText(Record::textField(data, "name").value_or(""));
        _contItem->setText(
            lang.getActivity("dashstag") + Record::textField(data, "stage").value_or("") + "   " +
            lang.getActivity("dashstar") + Record::textField(data, "stars").value_or(""));
        _lvItem->setText(Record::textField(data, "level").value_or(""));
    }

    // Takes the children off one by one from the front, since removing index 0 moves the next one
    // there, and only then disposes the sprite itself.
    void dispose() override {
        while (numChildren() > 0) removeChildAt(0, true);
        Sprite::dispose();
    }

    platform::Ref<TextField> _rankTf;
    platform::Ref<TextField> _nameTf;
    platform::Ref<TextBgItem> _contItem;
    platform::Ref<TextBgItem> _lvItem;
};

DashRankPan::DashRankPan() : BasePopUp(Lang::gi().getActivity("ranklist"), BIG) {}

DashRankPan::~DashRankPan() = default;

// Makes the popup on first use and hands out the same one until destory or the run state's reset
// clears the instance.
DashRankPan* DashRankPan::gi() {
    if (!instance) instance = create<DashRankPan>();
    return instance.get();
}

const RunState::Entry DashRankPan::runState{RunState::Part::Screens, [] { instance = nullptr; }};

void DashRankPan::initPopUpUI() {
    BasePopUp::initPopUpUI();
    const auto& lang = Lang::gi();
    if (auto line = ui::WidgetAssets::getBgUI("u_buttonline")) {
        _lineBg = platform::make<engine::display::Image>(line.get());
        _lineBg->setX(6);
        _lineBg->setY(140);
        _lineBg->setWidth(contentWidth - 18);
        // A line between the tabs and the list, not the picture's own 100 over the list.
        _lineBg->setHeight(ui::windows::WindowsBgB::LINE_HEIGHT);
        _popUp->addChild(_lineBg.get());
    }
    // Names for 5 to 8 in ascending order, because the position of a name is the index that
    // onButtonGroup later looks up in kLists.
    std::vector<platform::Value> names;
    for (int n = 5; n <= 8; ++n)
        names.emplace_back(lang.getActivity("dashmnum", {platform::Value(n)}));
    _btnGroup = platform::make<tools::ButtonGroup>(nullptr, nullptr, names);
    _btnGroup->setSize(120, 55);
    _btnGroup->setX(30);
    _btnGroup->setY(90);
    _btnGroup->addEventListener(tools::ButtonGroup::CLICK_BTN_GROUP,
                                platform::Function::weak(this, &DashRankPan::onButtonGroup));
    _popUp->addChild(_btnGroup.get());
    // Straight on the popup's light sheet (the rows have skins of their own).
    _info =
        platform::make<TextField>(int32_t(contentWidth - 80), 100, lang.getActivity("dashinrank"),
                                  Global::BASEFONT, 25, ui::WordColours::PAPER_WORDS, true);
    _info->setHAlign("left");
    _info->setX(30);
    _info->setY(140 + 16);
    _popUp->addChild(_info.get());
    setCloseBtnVis(false);
}

void DashRankPan::constructed() {
    rankURL();
}

void DashRankPan::rankURL() {
    // _refresh stays true until a reply is taken, and _asking covers the time a request is out.
    // After a failure only _asking is cleared, so a further call may ask again; after a reply no
    // call does.
    if (!_refresh || _asking) return;
    _asking = true;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::DASHRANK, {}, platform::Function::weak(this, &DashRankPan::onResult),
        platform::Function::weak(this, &DashRankPan::onFault), true);
}

void DashRankPan::onFault() {
    _asking = false;
}

void DashRankPan::onResult(const platform::Value& result) {
    _asking = false;
    // A reply to a closed popup stops here, before it reaches the tabs and the list that destory
    // has taken down.
    if (_closed) return;
    _refresh = false;
    _data = platform::toJson(result);
    platform::trace("climb ranking shown");
    // Comes last, because onButtonGroup shows no rows while _refresh is true and reads its list
    // from _data.
    _btnGroup->defaultSelectBtn(0);
}

void DashRankPan::onButtonGroup(engine::events::Event* evt) {
    // A missing event counts as -1 and is dropped by the range check, which also keeps the index
    // inside the four entries of kLists.
    const int32_t index = evt ? platform::toInt32(evt->data()) : -1;
    if (index < 0 || index > 3) return;
    // A tab before the reply, or a reply without this list, shows no rows.
    const auto* list = _refresh ? nullptr : Record::member(_data, kLists[index]);
    setListData(list && list->is_array() ? *list : platform::Json::array());
}

// Fills pooled rows and lists the first _itemLen of them. If a list of 10 is followed by one of 4,
// the pool keeps its 10 rows, but _listArr holds 4 and the rest are not shown.
void DashRankPan::setListData(const platform::Json& data) {
    _listArr.clear();
    _itemLen = data.is_array() ? int32_t(data.size()) : 0;
    ui::growRowPool(_itemArr, size_t(_itemLen), "content",
                    [](size_t) { return platform::make<RankItem>(); });
    // The place comes from the position in the reply, not from a field: entry 0 is shown as 1. The
    // server's order is therefore the ranking.
    for (int32_t i = 0; i < _itemLen; ++i) {
        auto* item = dynamic_cast<platform::DynamicObject*>(_itemArr[size_t(i)].asObject());
        if (auto* row = item ? item->get("content").as<RankItem>() : nullptr)
            row->setData(i + 1, data[size_t(i)]);
        _listArr.push_back(_itemArr[size_t(i)]);
    }
    // The list control is made with the first list shown, even an empty one; later calls only
    // exchange its contents.
    if (!_cardList)
        makeList();
    else
        ui::fillList(*_cardList, _listConllection, _listArr);
}

// Expects _listArr to be filled already and runs once per popup, since it adds a new list to the
// popup each time.
void DashRankPan::makeList() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, _listArr);
    _layout = ui::stackRows(*_cardList, {.gap = 10, .top = 5, .bottom = 5, .left = 15});
    _cardList->setItemRendererFactory([this] { return tileListItemRendererFactory(); });
    _cardList->setWidth(contentWidth);
    _cardList->setHeight(510);
    _cardList->setY(245);
    _popUp->addChild(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
DashRankPan::tileListItemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    // Must be the same key under which setListData stores the row sprite in its record; with
    // another key the renderer would not find the row.
    renderer->setAccessoryField("content");
    if (auto skin = getDefaultSkin()) renderer->setDefaultSkin(skin.get());
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

platform::Ref<engine::display::DisplayObject> DashRankPan::getDefaultSkin() {
    // 15 from both sides of the 560-wide list (550 ran 5 past its end).
    return tools::ImageCache::highlineSkin(tools::ImageCache::highline_2, 530, 120);
}

// Closes for good whatever the argument is. The local reference keeps the object alive to the end,
// since leaving the parent and clearing the instance may drop the last other references. _closed
// is set first, so a reply arriving from then on is ignored.
void DashRankPan::destory(bool) {
    platform::Ref<DashRankPan> self(this);
    _closed = true;
    BasePopUp::destory(true);
    managers::BaseManager::gi().disposeList(_listConllection.get(), _cardList.get());
    // Rows of a longer list shown earlier are in the pool only.
    for (const auto& record : _itemArr)
        if (auto* item = dynamic_cast<platform::DynamicObject*>(record.asObject()))
            if (auto* row = item->get("content").as<RankItem>()) row->dispose();
    _itemArr.clear();
    _listArr.clear();
    _listConllection = nullptr;
    _cardList = nullptr;
    removeFromParent(true);
    // Cleared only when it is still this popup, so that another one made in the meantime is not
    // lost.
    if (instance.get() == this) instance = nullptr;
}

// Looks in _listArr and not in the pool, so an index past the list on show gives null even when a
// pooled row from a longer list exists there.
DashRankPan::RankItem* DashRankPan::rowAt(size_t i) const {
    if (i >= _listArr.size()) return nullptr;
    auto* item = dynamic_cast<platform::DynamicObject*>(_listArr[i].asObject());
    return item ? item->get("content").as<RankItem>() : nullptr;
}

engine::text::TextField* DashRankPan::rowRank(size_t i) const {
    auto* row = rowAt(i);
    return row ? row->_rankTf.get() : nullptr;
}

engine::text::TextField* DashRankPan::rowName(size_t i) const {
    auto* row = rowAt(i);
    return row ? row->_nameTf.get() : nullptr;
}

items::TextBgItem* DashRankPan::rowContent(size_t i) const {
    auto* row = rowAt(i);
    return row ? row->_contItem.get() : nullptr;
}

items::TextBgItem* DashRankPan::rowLevel(size_t i) const {
    auto* row = rowAt(i);
    return row ? row->_lvItem.get() : nullptr;
}

}  // namespace game::gameScene::activity::dash
