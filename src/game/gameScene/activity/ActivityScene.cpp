/*
 * Runs a pager in which an icon strip and a page list both follow `_index`. Opening takes several
 * frames: `initialize` asks for the atlases, and `atlasesIn` builds or updates the content and
 * then signals ready. Once the pages exist, a tap, a finished swipe or a handed-over position sets
 * `_index`, clamps it and ends in `scrollList`, which lets the page request its data. `_onScreen`
 * is kept apart from `_index`, because a page counts as shown only when it is current and the hub
 * itself is on screen.
 */
#include "game/gameScene/activity/ActivityScene.h"

#include "game/RunState.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/SoundManager.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::activity {

using managers::ActivityManager;

ActivityScene::ActivityScene() = default;

ActivityScene::~ActivityScene() {
    // The pointer is static, so it is cleared only if it still refers to this scene's strip and
    // not to that of another scene.
    if (activityHead == _iconList.get()) activityHead = nullptr;
}

void ActivityScene::registerScene() {
    SceneController::registerFactory("activity", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(platform::make<ActivityScene>());
    });
}

void ActivityScene::handOver(std::string_view name, const std::vector<platform::Value>& args,
                             const platform::Function&) {
    if (name == "iconIndex")
        setIconIndex(args.empty() ? 0 : platform::toInt32(args.front()));
    else
        platform::trace("[ActivityScene] nothing is handed over as " + std::string(name));
}

void ActivityScene::initialize() {
    setMainBg(false, false);
    if (_scenes)
        for (size_t p = 0; p < _scenes->size(); ++p)
            if (auto* panel = panelAt(p)) panel->hubOpening();
    // The atlases are made (first visit) or uploaded again (after the hub was left) over the
    // next frames, and the hub shows when the last is in.
    ActivityManager::prepareActivityUI(platform::Function::weak(this, &ActivityScene::atlasesIn));
}

void ActivityScene::atlasesIn() {
    ActivityManager::initActivityUI();
    // On a later visit this brings in chapters that arrived while the hub was away. On the first
    // visit it must wait, because `setActivityUI` needs the strip that is made below.
    if (!_isFirst) setActivityUI();
    if (!_isInit) {
        // The count is set with the chapters; before any chapter data it is the default list's.
        if (ActivityManager::defaultIconNum == 0)
            ActivityManager::defaultIconNum = int32_t(ActivityManager::defaultActivityIcon.size());
        _iconList = platform::make<ActIconList>(
            platform::Function::weak(this, &ActivityScene::clickIconFun));
        addChild(_iconList.get());
        _iconList->selectIconList(0);
        activityHead = _iconList.get();
        setActivityUI();
        // An index handed over before the pages existed was stored unchecked, so it is brought
        // into range now that the page count is known.
        clampIndex();
        defaultSelect();
        scrollList();
        _isInit = true;
    }
    setMainBg(false, false);
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(false);
        frame->setSideButtonsVisible(false);
        frame->setFooterVisible(true);
    }
    // Sent after the content and the frame are set up, since this signal lets the controller show
    // the scene.
    dispatchEventWith(SCENEREADY);
    managers::SoundManager::playSceneSound(managers::SoundManager::ACTIVITYSCENE);
}

void ActivityScene::switchIn() {
    // Set even when there are no pages yet, so a later `markShown` sees the right state.
    _onScreen = true;
    if (!_scenes) return;
    for (size_t p = 0; p < _scenes->size(); ++p)
        if (auto* panel = panelAt(p)) panel->hubSwitchIn(int32_t(p) == _index);
    markShown();
}

void ActivityScene::switchOut() {
    // Cleared before `markShown`, which then tells every page, the current one included, that it
    // is no longer shown.
    _onScreen = false;
    if (_scenes)
        for (size_t p = 0; p < _scenes->size(); ++p)
            if (auto* panel = panelAt(p)) panel->hubSwitchOut();
    markShown();
    // The atlases are made again in a few frames' time; kept, they would hold 12.7 MiB on every
    // screen after the hub.
    ActivityManager::releaseActivityUI();
    managers::SoundManager::playSceneSound(managers::SoundManager::MAINNSCENE);
}

void ActivityScene::markShown() {
    for (size_t p = 0; p < pageCount(); ++p)
        if (auto* panel = panelAt(p)) panel->setShown(_onScreen && int32_t(p) == _index);
}

// Takes a position counted from 1: 3 selects `_index` 2. Anything below 1 is ignored, including
// the 0 that `handOver` passes when it gets no arguments. Before the pages exist only the index is
// stored, and `atlasesIn` applies it.
void ActivityScene::setIconIndex(int32_t value) {
    if (value < 1) return;
    _index = value - 1;
    if (!_scenes) return;
    setActivityUI();
    clampIndex();
    defaultSelect();
    scrollList();
}

void ActivityScene::clampIndex() {
    const int32_t pages = int32_t(pageCount());
    if (pages > 0 && _index >= pages) _index = pages - 1;
    if (_index < 0) _index = 0;
}

// Chapters are added on the first call or when `isNewChap` is set. The flag is cleared as it is
// used, so one arrival is handled once. `_isFirst` must stay true until `addChapterItem` has
// received it.
void ActivityScene::setActivityUI() {
    if (ActivityManager::isNewChap || _isFirst) {
        ActivityManager::isNewChap = false;
        _iconList->addChapterIcon();
        addChapterItem(_isFirst);
    }
    if (_isFirst) {
        _isFirst = false;
        addActivityItem();
        addAllItem(false);
    }
}

void ActivityScene::defaultSelect() {
    _iconList->selectIconList(_index);
    // Pages are one stage width each, so `_index` 2 on a 640 wide stage scrolls to 1280.
    _cardList->setHorizontalScrollPosition(_index * Activity::stageWidth());
}

// Moves only the page list, as the strip has already highlighted the tapped icon.
void ActivityScene::clickIconFun(int32_t index) {
    _index = index;
    clampIndex();
    _cardList->setHorizontalScrollPosition(_index * Activity::stageWidth());
    scrollList();
}

// The reverse of a tap: the page list has moved by itself, so its page index is read back and the
// strip follows.
void ActivityScene::scrollComplete(engine::events::Event*) {
    if (!_iconList) return;
    _index = _cardList->horizontalPageIndex();
    clampIndex();
    _iconList->selectIconList(_index);
    scrollList();
}

void ActivityScene::scrollList() {
    auto* panel = panelAt(size_t(_index));
    // Held weakly, so a chapter page that is removed does not stay alive through this member.
    _currentPan = platform::WeakRef<Activity>(panel);
    if (!panel) return;
    panel->sendURL();
    if (_index >= ActivityManager::defaultIconNum)
        panel->setChapeterIdx(_index - ActivityManager::defaultIconNum);
    markShown();
}

void ActivityScene::statusCallBack(int32_t status) {
    platform::trace("--------->" + std::to_string(status));
}

// Here `chapIndex` is a position among all pages, defaults included, as `removeChapterIcon`
// expects. The flag is cleared first, so the removal runs once for each time it is set.
void ActivityScene::mergeCallBack(int32_t chapIndex) {
    if (ActivityManager::isRemoveChap) {
        ActivityManager::isRemoveChap = false;
        _iconList->removeChapterIcon(chapIndex);
        removeChapItem(chapIndex);
    }
    // A negative position would become a huge number as `size_t`, so it is raised to 0 first.
    for (size_t p = size_t(std::max(chapIndex, 0)); p < pageCount(); ++p)
        if (auto* panel = panelAt(p)) panel->index -= 1;
    const int32_t pages = int32_t(pageCount());
    // If the last page went away, the one before it becomes current: with 9 pages left, an
    // `_index` of 9 becomes 8.
    if (_index >= pages) _index = pages - 1;
    if (_index < 0) _index = 0;
    _iconList->selectIconList(_index);
    _cardList->setHorizontalScrollPosition(_index * Activity::stageWidth());
    // The page now at `_index` may be a different chapter, so it is told its number again:
    // position 9 with 8 default pages is chapter 1.
    if (_index >= ActivityManager::defaultIconNum)
        if (auto* panel = panelAt(size_t(_index)))
            panel->setChapeterIdx(_index - ActivityManager::defaultIconNum);
    markShown();
}

namespace {
const RunState::Entry activitySceneRunState{RunState::Part::Values,
                                            RunState::restoring(ActivityScene::activityHead)};
}  // namespace

}  // namespace game::gameScene::activity
