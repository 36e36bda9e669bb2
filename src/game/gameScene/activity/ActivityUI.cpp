/*
 * Builds the hub's pages and feeds them to one horizontally paging list. Each panel travels in a
 * record under "iconField", the key the item renderer reads to show it. Default pages collect in
 * _defaults and chapter pages in _chapters; showScenes joins the two into _scenes, and page
 * positions count through that joined order. addActivityItem and addChapterItem(true) only
 * collect, so the list shows their pages once addAllItem runs, which on a first build also has the
 * front page send its request.
 */
#include "game/gameScene/activity/ActivityUI.h"

#include <map>

#include "game/gameScene/activity/PlainActivityPan.h"
#include "game/gameScene/activity/c_login/CLoginActivityPan.h"
#include "game/gameScene/activity/eat/EatActivityPan.h"
#include "game/gameScene/activity/stealSky/StealSkyActivityPan.h"
#include "game/managers/ActivityManager.h"
#include "game/tools/Record.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/events/ToolkitEventType.h"

namespace game::gameScene::activity {

namespace {

using managers::ActivityManager;
using platform::Value;

// The map is made on the first call, so a registerPanel that runs during another source file's
// static initialisation still finds it ready.
std::map<int32_t, ActivityUI::PanelMaker>& panelMakers() {
    static std::map<int32_t, ActivityUI::PanelMaker> makers;
    return makers;
}

// Gives null for a value that is no record and for a record that holds no Activity, so callers
// test the result before using it.
Activity* activityOf(const Value& record) {
    auto* object = dynamic_cast<platform::DynamicObject*>(record.asObject());
    return object ? dynamic_cast<Activity*>(object->get("iconField").asObject()) : nullptr;
}

Value wrapPage(const platform::Ref<Activity>& panel) {
    auto record = platform::make<platform::DynamicObject>();
    record->set("iconField", Value(panel));
    return Value(record);
}

// The icon record of a default activity by its type code.
platform::Json defaultRecordOf(int32_t type) {
    for (const auto& entry : ActivityManager::defaultActivityIcon)
        if (tools::Record::intField(entry, "type") == type) return entry;
    return platform::Json();
}

}  // namespace

void ActivityUI::registerPanel(int32_t type, PanelMaker maker) {
    if (maker)
        panelMakers()[type] = std::move(maker);
    else
        panelMakers().erase(type);
}

ActivityUI::ActivityUI() : Scene("", "none") {
    setRoll();
}

ActivityUI::~ActivityUI() = default;

void ActivityUI::setRoll() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, iconListConllection);
    _layout = platform::make<toolkit::layout::HorizontalLayout>();
    _cardList->setLayout(toolkit::core::InterfaceRef<toolkit::layout::ILayout>(_layout.get()));
    _cardList->setSnapToPages(true);
    _cardList->setHasElasticEdges(false);
    _cardList->setHorizontalScrollPolicy("on");
    _cardList->setVerticalScrollPolicy("off");
    // Bound through the virtual member, so a derived class's override receives the event.
    _cardList->addEventListener(toolkit::events::ToolkitEventType::SCROLL_COMPLETE,
                                platform::Function::weak(this, &ActivityUI::scrollComplete));
    _cardList->setItemRendererFactory([this] { return itemRendererFactory(); });
    _cardList->setX(0);
    _cardList->setY(168);
    _cardList->setWidth(Activity::stageWidth());
    _cardList->setHeight(PAGEH);
    addChild(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
ActivityUI::itemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    renderer->setIconField("iconField");
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// Appends to _defaults without clearing it. A type code without a page gives no panel and leaves
// no gap.
void ActivityUI::addActivityItem() {
    for (const auto& entry : ActivityManager::defaultActivityIcon)
        if (auto panel = getActivityPan(tools::Record::intField(entry, "type"), entry))
            _defaults.push_back(wrapPage(panel));
}

void ActivityUI::addChapterItem(bool isFirst) {
    const auto& chapters = ActivityManager::chapterIcon;
    const size_t n = chapters.is_array() ? chapters.size() : 0;
    // Starts after the chapters already held, so existing panels keep their state: with 2 held and
    // 4 records, only records 2 and 3 get new panels.
    for (size_t i = _chapters.size(); i < n; ++i) {
        auto panel = getActivityPan(tools::Record::intField(chapters[i], "type"), chapters[i]);
        if (!panel) continue;
        // The panel's index counts the default icons first; removeChapItem subtracts the same
        // offset to get back to the chapter.
        panel->index = int32_t(i) + ActivityManager::defaultIconNum;
        _chapters.push_back(wrapPage(panel));
    }
    if (!isFirst) showScenes();
}

void ActivityUI::addAllItem(bool isFirst) {
    showScenes();
    // Only the front page is asked to load here, and only on the first build.
    if (isFirst && !_scenes->empty())
        if (auto* panel = activityOf(_scenes->front())) panel->sendURL();
}

// Takes an index that counts the default icons. If defaultIconNum were 7, index 9 would give k =
// 2, the third chapter; an index that falls on a default page or past the last chapter does
// nothing.
void ActivityUI::removeChapItem(int32_t index) {
    const int32_t k = index - ActivityManager::defaultIconNum;
    if (k < 0 || size_t(k) >= _chapters.size()) return;
    if (auto* panel = activityOf(_chapters[size_t(k)])) {
        // The panel leaves its parent and is disposed while its record still holds it; the erase
        // that follows drops that record.
        panel->removeFromParent();
        panel->dispose();
    }
    _chapters.erase(_chapters.begin() + k);
    showScenes();
}

// Hands the list the whole joined sequence each time, so removing a chapter moves the later pages
// one position forward.
void ActivityUI::showScenes() {
    std::vector<Value> scenes = _defaults;
    scenes.insert(scenes.end(), _chapters.begin(), _chapters.end());
    _scenes = std::move(scenes);
    ui::fillList(*_cardList, iconListConllection, *_scenes);
}

void ActivityUI::scrollComplete(engine::events::Event*) {}
void ActivityUI::statusCallBack(int32_t) {}
void ActivityUI::mergeCallBack(int32_t) {}

platform::Ref<Activity> ActivityUI::getActivityPan(int32_t type, const platform::Json& iconRecord) {
    const auto status = platform::Function::weak(this, &ActivityUI::statusCallBack);
    const auto merge = platform::Function::weak(this, &ActivityUI::mergeCallBack);
    // A registered maker wins over the built-in cases below, and it gets the two callbacks but not
    // the icon record.
    if (auto it = panelMakers().find(type); it != panelMakers().end())
        return it->second(status, merge);
    switch (type) {
        case ActivityManager::EAT:
            return platform::make<eat::EatActivityPan>();
        case ActivityManager::STEALSKY:
            return platform::make<stealSky::StealSkyActivityPan>();
        case ActivityManager::CLOGIN:
            return platform::make<c_login::CLoginActivityPan>(status);
        case ActivityManager::DASH:
        case ActivityManager::FORGE:
        case ActivityManager::LOTTERY:
        case ActivityManager::GODOFWEALTH:
        case ActivityManager::RCHAPTER: {
            // A caller that passes no record gets the default one found by type code, so the page
            // still has an id for its background and name.
            const platform::Json record =
                iconRecord.is_object() ? iconRecord : defaultRecordOf(type);
            return platform::make<PlainActivityPan>(
                type, tools::Record::textField(record, "id").value_or(""),
                type == ActivityManager::RCHAPTER
                    ? tools::Record::textField(record, "name").value_or("")
                    : std::string());
        }
        default:
            return nullptr;
    }
}

// Positions are zero-based. Before the first build, and past the last page, the result is null.
Activity* ActivityUI::panelAt(size_t p) const {
    return _scenes && p < _scenes->size() ? activityOf((*_scenes)[p]) : nullptr;
}

}  // namespace game::gameScene::activity
