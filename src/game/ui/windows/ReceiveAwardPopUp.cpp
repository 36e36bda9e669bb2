/*
 * Shows received rewards as a list that appears once every row has reported its picture.
 * openWindow keeps the usable records, gets enough pooled rows, marks them with the number of this
 * opening and then fills them. Each row reports back through loadOver, which counts the reports
 * and hands the wrapped rows to the list at the last one. Rows outlive an opening, so the opening
 * number and the reported flag keep late or repeated reports out of the count.
 */
#include "game/ui/windows/ReceiveAwardPopUp.h"

#include <functional>

#include "game/tools/Lang.h"
#include "game/ui/fillList.h"
#include "game/ui/windows/AwardRow.h"

namespace game::ui::windows {

namespace {

// Whether a reward can be shown: a record object or a JSON object.
bool isRecord(const platform::Value& item) {
    // JSON arrays, strings, numbers and null fail this test, as do plain values that are not
    // objects.
    if (item.isObject()) return true;
    return item.isJson() && item.asJson()->is_object();
}

}  // namespace

// One row: the reward's icon, its name and its count on a long plate.
class ReceiveAwardPopUp::AwardItem : public AwardRow {
public:
    explicit AwardItem(std::function<void(AwardItem&)> loadOver)
        : AwardRow(awardRowReport(std::move(loadOver))) {
        addTexts(true);
    }
    PLATFORM_CLASS_NAME("game.ui.windows::ReceiveAwardPopUp::AwardItem")

    void setItemData(const platform::Value& itemVO, int32_t opening) {
        this->opening = opening;
        reported = false;
        // The icon must exist before showRecord; it is made at the row's first filling and kept
        // for later ones.
        if (!_propItem) addIcon();
        // A record of no known kind keeps the icon's picture kind.
        showRecord(itemVO, std::nullopt);
    }
};

ReceiveAwardPopUp::ReceiveAwardPopUp() : BasePopUp("", BIG) {}

// Defined here, where AwardItem is a complete type, because the members that hold the rows are
// destroyed with the window.
ReceiveAwardPopUp::~ReceiveAwardPopUp() = default;

ReceiveAwardPopUp* ReceiveAwardPopUp::gi() {
    if (!instance) instance = create<ReceiveAwardPopUp>();
    return instance.get();
}

// Points the interface's gi at this window, so code that knows the interface alone can open it.
void ReceiveAwardPopUp::install() {
    tools::IReceiveAwardPopUp::gi = []() -> tools::IReceiveAwardPopUp* { return gi(); };
}

const RunState::Entry ReceiveAwardPopUp::runState{RunState::Part::Screens, [] {
                                                      if (instance) {
                                                          // The pooled rows are disposed through _itemArr,
                                                          // which holds them whether or not the list shows
                                                          // them; the window follows, and the reference goes
                                                          // last.
                                                          for (auto& row : instance->_itemArr)
                                                              row->dispose();
                                                          instance->destory(true);
                                                      }
                                                      instance = nullptr;
                                                  }};

void ReceiveAwardPopUp::initPopUpUI() {
    BasePopUp::initPopUpUI();
    _nameInfo = awardHeading(*_popUp, contentWidth);
    _closeBtnb->setText(tools::Lang::gi().getBtn("sure"));
    setClosePos(int32_t((contentWidth - _closeBtnb->width()) / 2), int32_t(contentHight - 100));
}

void ReceiveAwardPopUp::makeList() {
    // The list ends at 140 + contentHight - 240 = contentHight - 100, where initPopUpUI puts the
    // close button: 520 for a height of 620. openWindow uses this list, so it must have been made
    // by then.
    _cardList = awardList(*_popUp, contentWidth, contentHight - 240, 140);
    ui::fillList(*_cardList, _listConllection);
}

void ReceiveAwardPopUp::openWindow(const std::vector<platform::Value>& itemData,
                                   const std::string& name, const std::string& info) {
    platform::Ref<ReceiveAwardPopUp> self(this);
    const std::string title = name.empty() ? tools::Lang::gi().getUI("receivereward") : name;
    _nameInfo->setText(info.empty() ? tools::Lang::gi().getSentence("congreceive") : info);
    setPopUpType(title, BIG);

    _itemsData.clear();
    // Records that cannot be shown are dropped before _maxLen is taken, since loadOver waits for
    // exactly that many reports.
    for (const platform::Value& item : itemData)
        if (isRecord(item)) _itemsData.push_back(item);
    _cardList->setVisible(false);
    _listArr.clear();
    _itemIdx = 0;
    ++_opening;
    _maxLen = static_cast<int32_t>(_itemsData.size());
    _itemLen = static_cast<int32_t>(_itemArr.size());
    // The loops below index both _itemArr and _wrappers up to _maxLen, so each needs at least that
    // many entries after this call.
    ui::growRowPool(_itemArr, _wrappers, static_cast<size_t>(_maxLen), "content", [this](size_t) {
        return platform::make<AwardItem>([this](AwardItem& r) { loadOver(r); });
    });
    // Every row is marked with this opening before any picture can report, so that rows whose
    // pictures are cached count within this call.
    for (int32_t i = 0; i < _maxLen; ++i) {
        _itemArr[i]->opening = _opening;
        _itemArr[i]->reported = false;
        _listArr.push_back(_wrappers[i]);
    }
    const int32_t opening = _opening;
    // Filling a row can report at once; if that leads to another openWindow, _opening changes and
    // this older loop stops before it overwrites the newer rows.
    for (int32_t i = 0; i < _maxLen && opening == _opening; ++i)
        _itemArr[i]->setItemData(_itemsData[i], opening);
}

void ReceiveAwardPopUp::loadOver(AwardItem& row) {
    // A row of an earlier opening, or one that already reported, counts for nothing.
    if (row.opening != _opening || row.reported) return;
    row.reported = true;
    ++_itemIdx;
    // With three records the list is filled and shown at the third report. With none no row
    // reports, and the list stays hidden.
    if (_itemIdx == _maxLen) {
        ui::fillList(*_cardList, _listConllection, _listArr);
        _cardList->setVisible(true);
    }
}

void ReceiveAwardPopUp::addPopUp() {
    BasePopUp::addPopUp();
}

// The index counts pooled rows, which may outnumber the records shown now. Past the pool the
// result is null, as it is for a row not yet filled, which has no icon.
items::OtherItem* ReceiveAwardPopUp::rowIcon(size_t i) const {
    return i < _itemArr.size() ? _itemArr[i]->icon() : nullptr;
}

engine::text::TextField* ReceiveAwardPopUp::rowName(size_t i) const {
    return i < _itemArr.size() ? _itemArr[i]->nameTf() : nullptr;
}

engine::text::TextField* ReceiveAwardPopUp::rowNum(size_t i) const {
    return i < _itemArr.size() ? _itemArr[i]->numTf() : nullptr;
}

engine::display::Sprite* ReceiveAwardPopUp::row(size_t i) const {
    return i < _itemArr.size() ? _itemArr[i].get() : nullptr;
}

}  // namespace game::ui::windows
