/*
 * Builds the award window once and refills it for each use of an item. The labels come first, then
 * the two lists, which take their positions from those labels. An opening grows the two row pools
 * to the size needed, fills the upper rows at once and counts picture reports from the lower rows.
 * The report that completes the count fills the lower list and makes both lists visible. An
 * opening number, stored in the window and in each lower row, separates current reports from late
 * ones.
 */
#include "game/gameScene/bag/GetAwardPopUp.h"

#include <functional>
#include <string>

#include "game/Global.h"
#include "game/tools/Lang.h"
#include "game/tools/TextureLoader.h"
#include "game/ui/fillList.h"
#include "game/ui/windows/AwardRow.h"
#include "platform/Trace.h"

namespace game::gameScene::bag {
namespace {

platform::Ref<engine::text::TextField> awardText(int32_t width, const std::string& text,
                                                 uint32_t color) {
    auto field =
        platform::make<engine::text::TextField>(width, 35, text, Global::BASEFONT, 25, color, true);
    field->setHAlign("left");
    return field;
}

}  // namespace

// One row, its icon made first.
class GetAwardPopUp::AwardItem : public ui::windows::AwardRow {
public:
    // An empty `loadOver` is passed for the upper rows, whose pictures are not counted.
    explicit AwardItem(std::function<void(AwardItem&)> loadOver)
        : AwardRow(ui::windows::awardRowReport(std::move(loadOver))) {
        addIcon();
        addTexts(false);
    }
    PLATFORM_CLASS_NAME("game.gameScene.bag::GetAwardPopUp::AwardItem")

    // A record of no known kind shows an item's picture.
    void setItemData(const platform::Value& vo) { showRecord(vo, tools::TextureLoader::PROPS); }
};

GetAwardPopUp::GetAwardPopUp() : BasePopUp("", BIG) {}

GetAwardPopUp::~GetAwardPopUp() = default;

GetAwardPopUp* GetAwardPopUp::gi() {
    // The window is made on first use and kept until the reset entry below drops it, so a later
    // call returns the same rows and lists.
    if (!instance) instance = create<GetAwardPopUp>();
    return instance.get();
}

// The pools are walked rather than the shown rows, because a pool can hold rows left over from a
// larger opening. The reference is dropped last, and the next `gi()` then builds a new window.
const RunState::Entry GetAwardPopUp::runState{RunState::Part::Screens, [] {
                                                  if (instance) {
                                                      for (auto& row : instance->_commItems)
                                                          row->dispose();
                                                      for (auto& row : instance->_awardItems)
                                                          row->dispose();
                                                      instance->destory(true);
                                                  }
                                                  instance = nullptr;
                                              }};

void GetAwardPopUp::initPopUpUI() {
    BasePopUp::initPopUpUI();
    _nameInfo = ui::windows::awardHeading(*_popUp, contentWidth);
    _info1 = awardText(300, tools::Lang::gi().getSentence("conteamreceive"), 0x492100);
    _info1->setX(30);
    _info1->setY(120);
    _popUp->addChild(_info1.get());
    _info2 = awardText(300, tools::Lang::gi().getSentence("teamaddreceive"), 0x492100);
    _info2->setX(30);
    _info2->setY(300);
    _popUp->addChild(_info2.get());
    _closeBtnb->setText(tools::Lang::gi().getBtn("sure"));
    // Centres the button: in a content 600 wide, a button of 200 would start at 200. The width is
    // read after the label has been set.
    setClosePos(int32_t((contentWidth - _closeBtnb->width()) / 2), int32_t(contentHight - 100));
}

// Must run after `initPopUpUI`, since both lists read the y of a label made there.
void GetAwardPopUp::constructed() {
    makeAddList();
    makeList();
}

void GetAwardPopUp::makeAddList() {
    // The list starts 30 below its label, at 120 + 30 = 150; the lower one starts at 300 + 30 =
    // 330 in the same way.
    _addList = ui::windows::awardList(*_popUp, contentWidth, 150, _info1->y() + 30);
    ui::fillList(*_addList, _addConllection);
}

void GetAwardPopUp::makeList() {
    _cardList = ui::windows::awardList(*_popUp, contentWidth, 360, _info2->y() + 30);
    ui::fillList(*_cardList, _listConllection);
}

void GetAwardPopUp::openWindow(const std::vector<platform::Value>& awards,
                               const std::vector<platform::Value>& comms, int32_t num) {
    // Holds the window for the length of the call, as row reports can run code outside this class
    // before it ends.
    platform::Ref<GetAwardPopUp> self(this);
    _nameInfo->setText(tools::Lang::gi().getSentence("opennum", {platform::Value(num)}));
    setPopUpType(tools::Lang::gi().getUI("receivereward"), BIG);
    // From here on, a picture still loading for an earlier opening carries an old number and is
    // ignored by `onLoaderOver`.
    const int32_t opening = ++_opening;

    // The upper list: its rows report nothing.
    _addlistArr.clear();
    _citemLen = static_cast<int32_t>(_commItems.size());
    ui::growRowPool(_commItems, _commWrappers, awards.size(), "content",
                    [](size_t) { return platform::make<AwardItem>(nullptr); });
    // The pool may be longer than `awards`. With five pooled rows and two records, rows 0 and 1
    // are filled and listed, and the other three stay out of the list.
    for (size_t i = 0; i < awards.size(); ++i) {
        _addlistArr.push_back(_commWrappers[i]);
        _commItems[i]->setItemData(awards[i]);
    }
    _cardList->setVisible(false);
    _addList->setVisible(false);
    ui::fillList(*_addList, _addConllection, _addlistArr);

    // The lower list: every row belongs to this opening before any picture can report, so that
    // rows whose pictures are cached count within this call.
    _listArr.clear();
    _itemIdx = 0;
    _len = static_cast<int32_t>(comms.size());
    _aitemLen = static_cast<int32_t>(_awardItems.size());
    ui::growRowPool(_awardItems, _awardWrappers, comms.size(), "content", [this](size_t) {
        return platform::make<AwardItem>([this](AwardItem& r) { onLoaderOver(r); });
    });
    for (size_t i = 0; i < comms.size(); ++i) {
        _awardItems[i]->opening = opening;
        _awardItems[i]->reported = false;
        _listArr.push_back(_awardWrappers[i]);
    }
    // Without lower rows no report will come, so the lists are shown here.
    if (_len == 0) showLists();
    // A report made inside `setItemData` may lead to a new opening. The loop then stops, so that
    // it does not write old records into rows the newer opening has taken over.
    for (size_t i = 0; i < comms.size() && opening == _opening; ++i)
        _awardItems[i]->setItemData(comms[i]);
}

void GetAwardPopUp::onLoaderOver(AwardItem& row) {
    // Drops reports from an earlier opening and second reports from the same row. Either would
    // raise the count too early: with three rows, two reports from row 0 and one from row 1 would
    // show the lists while row 2 still waits.
    if (row.opening != _opening || row.reported) return;
    row.reported = true;
    if (++_itemIdx == _len) showLists();
}

void GetAwardPopUp::showLists() {
    ui::fillList(*_cardList, _listConllection, _listArr);
    _cardList->setVisible(true);
    _addList->setVisible(true);
    platform::testTrace("award popup shown " + std::to_string(_listArr.size()));
}

// The limit is the pool, not the number of rows shown, so an index past the current opening can
// still return a row filled by an earlier one.
GetAwardPopUp::AwardItem* GetAwardPopUp::rowOf(bool upper, size_t i) const {
    const auto& pool = upper ? _commItems : _awardItems;
    return i < pool.size() ? pool[i].get() : nullptr;
}

items::OtherItem* GetAwardPopUp::rowIcon(bool upper, size_t i) const {
    auto* row = rowOf(upper, i);
    return row ? row->icon() : nullptr;
}

engine::text::TextField* GetAwardPopUp::rowName(bool upper, size_t i) const {
    auto* row = rowOf(upper, i);
    return row ? row->nameTf() : nullptr;
}

engine::text::TextField* GetAwardPopUp::rowNum(bool upper, size_t i) const {
    auto* row = rowOf(upper, i);
    return row ? row->numTf() : nullptr;
}

}  // namespace game::gameScene::bag
