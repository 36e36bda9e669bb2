/*
 * Lays out the stages screen and holds the list back until the head pictures are settled.
 * initialize builds the parts once and then calls sendURL, the hook for requesting data.
 * setListData hides the list and starts the pictures; each finished one calls loadOver, and the
 * last call adds the closing rows, fills the list and shows it. The description, meal and
 * next-area entries are made once and put into each new array.
 */
#include "game/gameScene/duplication/DupMainUI.h"

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "platform/DynamicObject.h"

namespace game::gameScene::duplication {

namespace {

platform::Value dupMainEntry(engine::display::DisplayObject* content) {
    auto entry = platform::make<platform::DynamicObject>();
    entry->set("content", platform::Value(platform::Ref<platform::Object>(content)));
    return platform::Value(entry);
}

}  // namespace

DupMainUI::DupMainUI() = default;

void DupMainUI::initialize() {
    // Set ahead of the guard, so a repeated initialize also lets taps on missions through again.
    _hasScroll = true;
    if (_isInit) return;
    _lineImg = items::ItemArt::image(ui::WidgetAssets::getBgUI("u_dupline"), "u_dupline");
    _lineImg->setY(249);
    addChild(_lineImg.get());
    setMissionUI();
    sendURL();
    _isInit = true;
}

void DupMainUI::sendURL() {}

void DupMainUI::setMissionUI() {
    if (!_areaList) {
        _areaList =
            platform::make<AreaList>(platform::Function::weak(this, &DupMainUI::selectArea));
        _areaList->setY(155);
        addChild(_areaList.get());
    }
    // This row, the meal row and the button are not added as children here; they reach the screen
    // through their list entries.
    if (!_depItem) {
        _depItem = platform::make<DepictItem>(DepictItem::DEPICT);
        _decObj = dupMainEntry(_depItem.get());
    }
    if (!_fanItem) {
        _fanItem = platform::make<DepictItem>(
            DepictItem::ADDPH, platform::Function::weak(this, &DupMainUI::onEatClick));
        _fanObj = dupMainEntry(_fanItem.get());
    }
    if (!_nextBtn) {
        _nextBtn =
            platform::make<tools::BaseButton>(ui::WidgetAssets::getBgUI("u_ljconten").get(),
                                              platform::Function::weak(this, &DupMainUI::onNextDup),
                                              tools::Lang::gi().getSentence("nextdup"));
        _nextBtn->setName("nextDup");
        _nextBtn->setBackSize(0, 90);
        _nextBtn->setFontName(Global::BASEFONT);
        _nextObj = dupMainEntry(_nextBtn.get());
    }
}

void DupMainUI::setListData(const managers::DuplicateManager::AreaList& list, int32_t idx) {
    _idx = 0;
    _cardList->setVisible(false);
    _dupData = list;
    // New contents in a new array: the collection resets its rows (it ignores the array it
    // holds handed to it again, whose rows, an open mission's info among them, it would keep).
    _rolls = platform::make<platform::Array>();
    // Goes in before the missions, which fixes the description at index 0 and the first mission at
    // 1.
    _rolls->elements.push_back(_decObj);
    DupList::setListData(list, idx);
    // An area without mission rows has no picture to wait for.
    if (_itemLen == 0) {
        // loadOver raises _idx to 0, which is not below an _itemLen of 0, so the list is finished
        // at once.
        _idx = -1;
        loadOver();
    }
}

void DupMainUI::loadOver() {
    // Counts finished pictures: with 3 missions the calls give 1, 2 and 3, and the third one
    // passes the test.
    ++_idx;
    if (_idx < _itemLen) return;
    // The closing rows have to be in _rolls before addListData hands it to the list.
    addOtherItem();
    addListData();
    const int32_t missions = static_cast<int32_t>(_dupData.size());
    // Moves a longer list down while a mission still has no stars. Five missions give 760, or 952
    // when the area has more than those five.
    if (!_hasOver && missions > 3) {
        double position = missions * 152.0;
        if (missions != managers::DuplicateManager::gi().getAreaDupNum(_areaId)) position += 192;
        _cardList->validate();
        _cardList->scrollToPosition(0, position);
    }
    _cardList->setVisible(true);
}

// Leaves on an empty list, which has no front record to read, and adds nothing until the list
// holds as many missions as the area counts.
void DupMainUI::addOtherItem() {
    if (_dupData.empty()) return;
    const int32_t area = _dupData.front()->area;
    if (static_cast<int32_t>(_dupData.size()) !=
        managers::DuplicateManager::gi().getAreaDupNum(area))
        return;
    if (_eatType == 0) {
        _fanItem->setVisible(true);
        _rolls->elements.push_back(_fanObj);
    }
    _rolls->elements.push_back(_nextObj);
}

// Index 0 is the description, and those past _itemLen are the closing rows. With 5 missions and an
// open info row _itemLen is 6, so the meal row at 7 is refused.
void DupMainUI::showMission(int32_t p) {
    // Only mission rows: a tap inside the open info row (its batch button) moves nothing.
    if (_hasScroll && p >= 1 && p <= _itemLen && p != _beforeIdx) DupList::showMission(p);
}

void DupMainUI::selectArea(int32_t, int32_t) {}

void DupMainUI::onEatClick() {}

void DupMainUI::onNextDup() {}

}  // namespace game::gameScene::duplication
