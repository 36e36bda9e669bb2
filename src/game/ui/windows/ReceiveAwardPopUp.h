#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/OtherItem.h"
#include "game/tools/IReceiveAwardPopUp.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"

namespace game::ui::windows {

// The big window that lists what the player has just received: one row per reward with its
// icon in a rarity frame, its name and its count. The rows are shown once every row of the
// opening has its picture in place (a picture that fails to load counts as placed); a picture
// of an earlier opening that arrives late counts for nothing. One window serves the whole run:
// closing it only takes it off the window layer, and its rows are reused by later openings.
class ReceiveAwardPopUp : public BasePopUp, public tools::IReceiveAwardPopUp {
public:
    ReceiveAwardPopUp();
    ~ReceiveAwardPopUp() override;
    PLATFORM_CLASS_NAME("game.ui.windows::ReceiveAwardPopUp")

    static ReceiveAwardPopUp* gi();
    static ReceiveAwardPopUp* current() { return instance.get(); }
    // Makes this the alert manager's reward list (`tools::IReceiveAwardPopUp::gi`).
    static void install();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // Fills the window with one row per reward (a value record, a record object or a JSON
    // object; anything else is skipped). An empty name or info takes the default text. The
    // window is not shown: the caller then calls `addPopUp`.
    void openWindow(const std::vector<platform::Value>& itemData, const std::string& name = "",
                    const std::string& info = "") override;
    void addPopUp() override;

    engine::text::TextField* nameInfo() const { return _nameInfo.get(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    // Rows of the current opening, and rows built so far.
    int32_t shownRows() const { return _maxLen; }
    size_t builtRows() const { return _itemArr.size(); }
    int32_t placedRows() const { return _itemIdx; }
    // The pieces of the i-th row built so far (null out of range).
    items::OtherItem* rowIcon(size_t i) const;
    engine::text::TextField* rowName(size_t i) const;
    engine::text::TextField* rowNum(size_t i) const;
    engine::display::Sprite* row(size_t i) const;

protected:
    void initPopUpUI() override;
    void constructed() override { makeList(); }

private:
    class AwardItem;

    void makeList();
    void loadOver(AwardItem& row);

    static inline platform::Ref<ReceiveAwardPopUp> instance;

    int32_t _maxLen = 0;
    int32_t _itemLen = 0;
    std::vector<platform::Value> _itemsData;
    std::vector<platform::Ref<AwardItem>> _itemArr;
    // The "content" wrappers of the rows, one per row built.
    std::vector<platform::Value> _wrappers;
    int32_t _itemIdx = 0;
    // Counts the openings, so that a row reports only for the opening that filled it.
    int32_t _opening = 0;
    platform::Ref<engine::text::TextField> _nameInfo;
    std::vector<platform::Value> _listArr;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
};

}  // namespace game::ui::windows
