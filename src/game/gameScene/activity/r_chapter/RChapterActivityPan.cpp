/*
 * Shows one skill chapter from the static chapter data in ActivityManager. The constructor builds
 * the whole layout once with its slots hidden, and setChapeterIdx then fills it for a chapter
 * index. Replies to a merge first write to the shared chapter data and then redraw through
 * setChapeterIdx, with _isInit set to force the redraw. A tap on a slot whose count is zero asks
 * for rivals, hands them to the shared RChapterBattlePan and hides the page. That list reports
 * back through refreshItemNum and closeBack, and a failed snatch waits in the static showDialog
 * flag until hubSwitchIn runs for the current page.
 */
#include "game/gameScene/activity/r_chapter/RChapterActivityPan.h"

#include <algorithm>
#include <cmath>

#include "engine/display/BlendMode.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/activity/ActIconList.h"
#include "game/gameScene/activity/ActivityScene.h"
#include "game/gameScene/activity/ActivityUI.h"
#include "game/gameScene/activity/r_chapter/RChapterBattlePan.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/items/OtherItem.h"
#include "game/items/TextBgItem.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/SkillManager.h"
#include "game/model/SkillVo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/WindowsBgB.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::activity::r_chapter {

namespace {

using managers::ActivityManager;
using tools::Record;
using ui::windows::skillInfo::SkillInfoWindow;

// The chapter list mixes texts and numbers: ids compare as integers.
bool chapterListHas(const platform::Json& list, int32_t skillId) {
    // Anything but an array counts as an empty list, so callers need not check that the data has
    // arrived.
    if (!list.is_array()) return false;
    return std::any_of(list.begin(), list.end(), [&](const platform::Json& entry) {
        return Record::intValue(entry) == skillId;
    });
}

// Removes all entries equal to the id, duplicates included. With ids 7, "7" and 9, dropping 7
// leaves 9.
void chapterListDrop(platform::Json& list, int32_t skillId) {
    if (!list.is_array()) return;
    for (auto it = list.begin(); it != list.end();) {
        // erase returns the entry after the removed one, so the iterator advances by itself only
        // when nothing was erased.
        if (Record::intValue(*it) == skillId)
            it = list.erase(it);
        else
            ++it;
    }
}

// The held count of fragment part of a chapter's counts (0 when missing).
int32_t chapterCount(const platform::Json& counts, int32_t part) {
    // Parts are keyed by their number as text, starting at "1". A negative count is raised to 0
    // and so reads as a missing fragment.
    return std::max(0, Record::countField(counts, std::to_string(part)));
}

// Does nothing while there is no main frame. The header background is chosen only when the header
// is shown, as hiding it leaves nothing to dress.
void chapterHeader(bool visible) {
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderVisible(visible);
        if (visible) frame->setHeaderUIBg(2);
    }
}

}  // namespace

// Clockwise from the top: top, upper right, lower right, bottom, lower left, upper left. The array
// index is the slot number used by the sets below, and index + 1 is the picture number.
const std::array<std::array<double, 2>, RChapterActivityPan::SLOTS> RChapterActivityPan::POSITIONS{
    {{270, 70}, {490, 200}, {490, 400}, {270, 530}, {50, 400}, {50, 200}}};
// These sets hold indexes into POSITIONS. Their ascending order matters: setChapeterIdx walks the
// slots upwards and numbers the fragments as it meets a used one.
const std::vector<int32_t> RChapterActivityPan::ALS{0, 1, 2, 3, 4, 5};
// Four fragments leave out the top and bottom slots, which keeps two on either side of the skill.
const std::vector<int32_t> RChapterActivityPan::FOS{1, 2, 4, 5};
// Three fragments form a triangle: top, lower right and lower left.
const std::vector<int32_t> RChapterActivityPan::THS{0, 2, 4};

void RChapterActivityPan::install() {
    // The factory ignores the first callback it is given and passes on the second, which the page
    // calls when a merge removes its chapter.
    ActivityUI::registerPanel(
        ActivityManager::RCHAPTER, [](const platform::Function&, const platform::Function& merge) {
            return platform::Ref<Activity>(platform::make<RChapterActivityPan>(merge));
        });
}

void RChapterActivityPan::uninstall() {
    ActivityUI::registerPanel(ActivityManager::RCHAPTER, nullptr);
    // The flag is static and outlives the pages, so a pending failure dialogue has to be cleared
    // here or the next page installed would show it.
    showDialog = false;
}

RChapterActivityPan::RChapterActivityPan(platform::Function mergeCallBack)
    : Activity("", true), _mergeCallBack(std::move(mergeCallBack)) {
    auto layer = platform::make<engine::display::Sprite>();
    // The band above the page's background (at 36), across the stage.
    ui::windows::WindowsBgB::addLine(*layer, "u_buttonline", 36);
    // Without the texture the page goes on with just the line, and _bgImg stays null.
    if (auto bg =
            ActivityManager::getActivityTexture("act_chapter_bg", ActivityManager::RCHAPTER)) {
        _bgImg = platform::make<engine::display::Image>(bg.get());
        _bgImg->setBlendMode(engine::display::BlendMode::NONE);
        _bgImg->setY(36);
        layer->addChild(_bgImg.get());
    }
    // Flattened after the line and the background are in, since neither is changed later by this
    // class.
    layer->flatten();
    addChild(layer.get());
    _pieceBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &RChapterActivityPan::onPieceClick),
        tools::Lang::gi().getBtn("pieceskill"));
    _pieceBtn->setName("pieceskill");
    _pieceBtn->setX(40);
    _pieceBtn->setY(40);
    addChild(_pieceBtn.get());
    _skillItem = platform::make<items::EquipmentItemIcon>(false, false, false);
    // Centres a 104 wide icon and shifts it by 5: on a 640 wide stage, (640 - 104) / 2 + 5 = 273.
    // The name and number below are placed relative to this, so they follow when it moves.
    _skillItem->setX((stageWidth() - 104) / 2 + 5);
    _skillItem->setY(285);
    addChild(_skillItem.get());
    _nameItem =
        platform::make<items::TextBgItem>("", items::TextBgItem::MIDDLE, 25, 0xFFFFFF, true);
    _nameItem->setBgSize(130, 0);
    _nameItem->setX(_skillItem->x() - 10);
    _nameItem->setY(_skillItem->y() + 110);
    addChild(_nameItem.get());
    // Tall enough for the number font's line at size 50. It stands right of the icon, level
    // with its top: on the icon's corner the frame's lines ran through the digits.
    _numTf = platform::make<engine::text::TextField>(80, 64, "", "NUMBER", 50, 0xFFFF00, true);
    _numTf->setHAlign("left");
    _numTf->setX(_skillItem->x() + 104 + 4);
    _numTf->setY(_skillItem->y() - 12);
    addChild(_numTf.get());
    // All six items are made once and reused for whatever chapter is shown. They start hidden,
    // because which ones are used is known only after setChapeterIdx has read the skill's rarity.
    for (size_t i = 0; i < SLOTS; ++i) {
        auto item = platform::make<items::OtherItem>(nullptr, 0);
        item->beNumControl(true);
        // One handler serves all slots and works out from the touch which of them was hit.
        item->addEventListener(engine::events::TouchEvent::TOUCH,
                               platform::Function::weak(this, &RChapterActivityPan::onSlotTouch));
        item->setX(POSITIONS[i][0]);
        item->setY(POSITIONS[i][1]);
        item->setVisible(false);
        addChild(item.get());
        _itemArr[i] = item;
    }
}

RChapterActivityPan::~RChapterActivityPan() = default;

void RChapterActivityPan::sendURL() {
    // The page sends no request of its own here: it draws from data ActivityManager already holds,
    // so it just clears the flag.
    refresh = false;
}

const std::vector<int32_t>& RChapterActivityPan::slotsOf(const std::string& rarity) {
    // The slots follow the chapter's fragment count, so every fragment has a slot and no slot
    // shows a fragment the chapter does not have.
    switch (ActivityManager::getChapNumByRariy(rarity)) {
        case 6:
            return ALS;
        case 4:
            return FOS;
        // Any count other than 6 or 4 falls back to three slots, including one for an unknown
        // rarity.
        default:
            return THS;
    }
}

// The letter goes into the picture key: a STRENGTH skill's third slot uses "fragb3". Types other
// than GROUP and STRENGTH share 'a'.
char RChapterActivityPan::letterOf(int32_t skillType) {
    if (skillType == managers::SkillManager::GROUP) return 'c';
    if (skillType == managers::SkillManager::STRENGTH) return 'b';
    return 'a';
}

// Fills the page for a chapter index. The index is stored even when it is out of range, but the
// page then keeps what it last drew.
void RChapterActivityPan::setChapeterIdx(int32_t idx) {
    _chapIdx = idx;
    const auto& list = ActivityManager::skillChapData;
    if (!list.is_array() || idx < 0 || size_t(idx) >= list.size()) return;
    const int32_t skillId = Record::intValue(list[size_t(idx)]);
    // A redraw is skipped when the same skill is already shown and chapNums does not list it as
    // changed. Callers that changed the data without listing the skill there must set _isInit
    // first.
    if (!_isInit && skillId == _skillId && !chapterListHas(ActivityManager::chapNums, skillId))
        return;
    _isInit = false;
    _skillId = skillId;
    // Takes the skill off the list of changed chapters, so the next call for the same skill can be
    // skipped again.
    chapterListDrop(ActivityManager::chapNums, skillId);
    ++_draws;
    _skillVO = managers::SkillManager::gi().getConfigSkillVOById(skillId);
    // A skill without configuration still gets a record made from its id, so the code below can
    // use _skillVO without a null check. Its name and rarity may be absent and then read as empty
    // text.
    if (!_skillVO) _skillVO = platform::make<model::SkillVo>(skillId);
    _skillItem->setVo(_skillVO.get());
    _skillItem->loadItemIcon();
    _nameItem->setText(_skillVO->name.value_or(""));
    const int32_t owned = managers::SkillManager::gi().getSameSkillNum(skillId);
    // An unowned skill shows no number at all instead of a 0.
    _numTf->setText(owned > 0 ? std::to_string(owned) : "");
    const std::string rarity = _skillVO->rarity.value_or("");
    const auto& used = slotsOf(rarity);
    const std::string letter(1, letterOf(_skillVO->type));
    // Null when nothing is held for this skill, in which case the slots used show 0.
    const platform::Json* counts =
        Record::member(ActivityManager::chapterData, std::to_string(skillId));
    // Counts the used slots, apart from i, which counts all of them. With three fragments, slot 2
    // is the second one used: it shows picture 3 but reads the count of part 2 and keeps index 1.
    int32_t k = 0;
    for (size_t i = 0; i < SLOTS; ++i) {
        auto& item = _itemArr[i];
        if (std::find(used.begin(), used.end(), int32_t(i)) == used.end()) {
            item->setVisible(false);
            continue;
        }
        item->setRarity(rarity);
        item->setImgId(int32_t(i) + 1);
        item->setImgKey("frag" + letter + std::to_string(i + 1));
        // On the icons' count plate: the fragment picture's frame lines run where a bare
        // count would stand, at the icon's top right corner.
        item->setNum(counts ? chapterCount(*counts, k + 1) : 0, true, true);
        item->setVisible(true);
        // The zero-based fragment number travels with the item, so that a tap can name the
        // fragment without working out the slot set again.
        item->index = k;
        ++k;
    }
    platform::testTrace("chapter page " + std::to_string(idx) + ": skill " +
                        std::to_string(skillId) + ", " + std::to_string(used.size()) +
                        " fragments");
}

void RChapterActivityPan::onSlotTouch(engine::events::Event* event) {
    auto* touches = dynamic_cast<engine::events::TouchEvent*>(event);
    if (!touches) return;
    for (size_t i = 0; i < SLOTS; ++i) {
        auto* item = _itemArr[i].get();
        // A press just records the slot and the point; the decision waits for the release.
        if (auto* began = touches->getTouch(item, engine::events::TouchPhase::BEGAN)) {
            _pressedSlot = int32_t(i);
            _pressX = began->globalX();
            _pressY = began->globalY();
            return;
        }
        auto* ended = touches->getTouch(item, engine::events::TouchPhase::ENDED);
        if (!ended) continue;
        // A tap must end on the slot where it began and within 10 of the start on both axes, so a
        // drag does not open the list. From (300, 100), a release at (309, 110) counts and one at
        // (311, 100) does not.
        const bool tap = _pressedSlot == int32_t(i) && std::abs(ended->globalX() - _pressX) <= 10 &&
                         std::abs(ended->globalY() - _pressY) <= 10;
        // Cleared after any release, tap or not, so an old press cannot pair with a later release.
        _pressedSlot = -1;
        // Only a missing fragment opens its holders.
        if (tap && item->num() <= 0) clickItem(item->imgId(), item->index);
        return;
    }
}

void RChapterActivityPan::onPieceClick() {
    // One merge at a time: the flag stays set until one of the two reply handlers clears it, so a
    // double tap sends a single request.
    if (_merging) return;
    _merging = true;
    net::ApiParams params;
    params.add("skillId", _skillId);
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::CHAPMERGE, params,
        platform::Function::weak(this, &RChapterActivityPan::onMergeResult),
        platform::Function::weak(this, &RChapterActivityPan::onFailResult), true);
}

void RChapterActivityPan::onMergeResult(const platform::Value& value) {
    _merging = false;
    // Holds the page alive to the end of this method, as the merge callback below may make the hub
    // drop it.
    platform::Ref<RChapterActivityPan> self(this);
    const platform::Json result = platform::toJson(value);
    const platform::Json* skill = Record::member(result, "mergeskilldata");
    if (skill && skill->is_object()) {
        auto& skills = managers::SkillManager::gi();
        // The new skill must be added before getSkillVo can look it up by id.
        skills.addSkillInfo(*skill);
        Global::refreshSkills = true;
        _newVO = skills.getSkillVo(Record::intField(*skill, "id"));
        if (_newVO) {
            // The buttons hold the skill, not the page: a merge that ends the chapter takes the
            // page away while the window is still up.
            const platform::Ref<model::SkillVo> merged = _newVO;
            auto* window = SkillInfoWindow::gi();
            window->makeAWindow(platform::Value(merged), 1, "ponderskill",
                                platform::Function([merged] { ponderSkill(merged); }), "cancel",
                                platform::Function([] { closeSkillWindow(); }));
            window->addPopUp();
        }
    }
    // A list or records of another type keep the chapters held: the held records are counted
    // again.
    if (!Record::hasOwn(result, "skill_list"))
        ActivityManager::skillChapData = platform::Json::array();
    else if (const platform::Json* list = tools::Reply::listMember(result, "skill_list"))
        ActivityManager::skillChapData = *list;
    const platform::Json* items = tools::Reply::collectionMember(result, "user_items");
    // Three cases: usable records replace those held, a field of the wrong type saves the held
    // records again, and a missing field saves null.
    ActivityManager::saveChapterData(items ? *items
                                     : Record::hasOwn(result, "user_items")
                                         ? platform::Json(ActivityManager::chapItems)
                                         : platform::Json());
    platform::testTrace("chapter merged: skill " + std::to_string(_skillId));
    if (ActivityManager::isRemoveChap) {
        // The callback is copied first, so it stays valid even if the call releases the page. A
        // removed chapter is not redrawn.
        if (auto callback = _mergeCallBack) callback(index);
        return;
    }
    // The skill id may be unchanged after a merge, and without this flag setChapeterIdx could skip
    // the redraw and leave old counts on show.
    _isInit = true;
    setChapeterIdx(_chapIdx);
}

// A failed merge may answer with the current counts of the chapter's fragments, which then correct
// the page.
void RChapterActivityPan::onFailResult(const platform::Value& value) {
    _merging = false;
    const platform::Json counts = platform::toJson(value);
    // Only counts replace counts: an error text or a stray value leaves the page as it is.
    if (!counts.is_object()) return;
    // The entry below is reached by key, which needs an object to hold it.
    if (!ActivityManager::chapterData.is_object())
        ActivityManager::chapterData = platform::Json::object();
    // A count of another type keeps the count held.
    platform::Json& held = ActivityManager::chapterData[std::to_string(_skillId)];
    held = tools::Reply::replacement(held, counts);
    _isInit = true;
    setChapeterIdx(_chapIdx);
}

void RChapterActivityPan::onPonderSkill() {
    ponderSkill(_newVO);
}

void RChapterActivityPan::onWindowClose() {
    closeSkillWindow();
}

void RChapterActivityPan::ponderSkill(const platform::Ref<model::SkillVo>& skill) {
    // The window is closed before the scene changes. A null skill ends there, with no change of
    // scene.
    closeSkillWindow();
    if (skill) SceneController::gi()->gotoSkillUpgradeScene(platform::Value(skill), 0, false);
}

void RChapterActivityPan::closeSkillWindow() {
    if (auto* window = SkillInfoWindow::current()) window->closePopUp();
}

void RChapterActivityPan::clickItem(int32_t imgId, int32_t index) {
    // Both numbers are needed later: _imgId finds the slot to update after a snatch, and _index
    // names the fragment in the request and the title.
    _imgId = imgId;
    _index = index;
    listURL();
}

void RChapterActivityPan::listURL() {
    net::ApiParams params;
    // The request counts fragments from 1, so index 0 is sent as blockType 1.
    params.add("itemId", _skillId).add("blockType", _index + 1);
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::CHAPSEIZE, params,
        platform::Function::weak(this, &RChapterActivityPan::onListResult), nullptr, true);
}

void RChapterActivityPan::onListResult(const platform::Value& value) {
    const platform::Json result = platform::toJson(value);
    auto* list = RChapterBattlePan::gi();
    if (Global::windowLayer) Global::windowLayer->addChild(list);
    // The list is one shared object, so both callbacks are set again at each opening to report to
    // the page that opened it.
    list->attackResultFun = platform::Function::weak(this, &RChapterActivityPan::refreshItemNum);
    list->closeBackFun = platform::Function::weak(this, &RChapterActivityPan::closeBack);
    const std::string title = (_skillVO ? _skillVO->name.value_or("") : std::string()) +
                              tools::Lang::gi().getBtn("chapter") + getZhNum(_index + 1);
    const platform::Json* rivals = Record::member(result, "user_list");
    // A reply without "user_list" passes null, which the list shows as no rivals.
    list->setData(title, rivals ? *rivals : platform::Json(), _skillId, _index + 1);
    list->setVisible(true);
    chapterHeader(true);
    if (ActivityScene::activityHead) ActivityScene::activityHead->setVisible(false);
    // The page is hidden while the list is up; closeBack undoes this and the two head changes
    // above.
    setVisible(false);
}

std::string RChapterActivityPan::getZhNum(int32_t num) {
    // The sentence is split at its commas on first use and the parts are kept: "a,b,c" gives "b"
    // for 2.
    if (_zharr.empty()) {
        const std::string all = tools::Lang::gi().getSentence("zhnum");
        size_t start = 0;
        while (start <= all.size()) {
            const size_t comma = all.find(',', start);
            _zharr.push_back(
                all.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // Numbers below 1 or past the last part give empty text, so the title merely loses its
    // numeral.
    return num >= 1 && size_t(num) <= _zharr.size() ? _zharr[size_t(num - 1)] : std::string();
}

void RChapterActivityPan::refreshItemNum(bool isGet, bool isWin) {
    _isWin = isWin;
    auto* list = RChapterBattlePan::gi();
    // isGet tells whether the fragment came, isWin whether the battle was won. They are separate,
    // since a won battle may bring no fragment.
    if (isGet) {
        if (_imgId >= 1 && size_t(_imgId) <= SLOTS) {
            const platform::Json* counts =
                Record::member(ActivityManager::chapterData, std::to_string(_skillId));
            // The slot is updated directly because the setChapeterIdx call below may skip its
            // redraw for an unchanged skill.
            _itemArr[size_t(_imgId - 1)]->setNum(counts ? chapterCount(*counts, _index + 1) : 0,
                                                 true);
        }
        // Closing the list also runs closeBack, which brings this page back.
        list->onCloseClick();
        setChapeterIdx(_chapIdx);
        return;
    }
    // The list is hidden but stays on its layer with its rivals, so showFailDialog can show it
    // again.
    list->setVisible(false);
    showDialog = true;
}

void RChapterActivityPan::hubSwitchIn(bool current) {
    if (current && showDialog) showFailDialog();
}

void RChapterActivityPan::showFailDialog() {
    if (!showDialog) return;
    // Cleared before the dialogue opens, so one failed snatch gives one dialogue however often the
    // hub switches in.
    showDialog = false;
    RChapterBattlePan::gi()->setVisible(true);
    chapterHeader(true);
    const auto& lang = tools::Lang::gi();
    platform::testTrace(std::string("snatch failed: ") +
                        (_isWin ? "chapfailinfo1" : "chapfailinfo2"));
    // The first button repeats the attack on the same rival. The close button has no callback, so
    // the rival list stays up behind it.
    tools::AlertManager::gi()->dialogue(
        lang.getActivity("chapviefail"),
        _isWin ? lang.getActivity("chapfailinfo1") : lang.getActivity("chapfailinfo2"),
        lang.getBtn("chapbattleagin"),
        platform::Function::weak(this, &RChapterActivityPan::clickCallBack), lang.getBtn("onclose"),
        nullptr, false, nullptr, 3);
}

void RChapterActivityPan::clickCallBack() {
    RChapterBattlePan::gi()->attackAgain();
}

void RChapterActivityPan::closeBack() {
    chapterHeader(false);
    if (ActivityScene::activityHead) ActivityScene::activityHead->setVisible(true);
    setVisible(true);
}

}  // namespace game::gameScene::activity::r_chapter
