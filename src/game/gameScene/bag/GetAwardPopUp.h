#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/OtherItem.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::bag {

// What opening or using an item gave: a header with the number opened, the guaranteed rewards
// (the gold of the opening) in an upper list and the other rewards in a lower one. One window
// serves the whole run and its rows are pooled. Both lists stay hidden until every row of the
// opening has its picture in place or has failed to get it; an opening whose rows ask for no
// picture shows at once.
class GetAwardPopUp : public ui::windows::BasePopUp {
public:
    GetAwardPopUp();
    ~GetAwardPopUp() override;
    PLATFORM_CLASS_NAME("game.gameScene.bag::GetAwardPopUp")

    static GetAwardPopUp* gi();
    static GetAwardPopUp* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // awards: the upper list's records; comms: the lower list's; num: the count in the header.
    // The window is not shown: the caller then calls `addPopUp`.
    void openWindow(const std::vector<platform::Value>& awards,
                    const std::vector<platform::Value>& comms, int32_t num);

    engine::text::TextField* nameInfo() const { return _nameInfo.get(); }
    engine::text::TextField* info1() const { return _info1.get(); }
    engine::text::TextField* info2() const { return _info2.get(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    toolkit::controls::List* addList() const { return _addList.get(); }
    size_t upperPool() const { return _commItems.size(); }
    size_t lowerPool() const { return _awardItems.size(); }
    size_t shownUpper() const { return _addlistArr.size(); }
    size_t shownLower() const { return _listArr.size(); }
    // The pieces of row i of the upper (upper true) or lower list's pool; null out of range.
    items::OtherItem* rowIcon(bool upper, size_t i) const;
    engine::text::TextField* rowName(bool upper, size_t i) const;
    engine::text::TextField* rowNum(bool upper, size_t i) const;

protected:
    void initPopUpUI() override;
    void constructed() override;

private:
    class AwardItem;

    void makeList();
    void makeAddList();
    void onLoaderOver(AwardItem& row);
    void showLists();
    AwardItem* rowOf(bool upper, size_t i) const;

    static inline platform::Ref<GetAwardPopUp> instance;

    int32_t _citemLen = 0;
    std::vector<platform::Ref<AwardItem>> _commItems;
    std::vector<platform::Value> _commWrappers;
    int32_t _aitemLen = 0;
    std::vector<platform::Ref<AwardItem>> _awardItems;
    std::vector<platform::Value> _awardWrappers;
    // Rows of the opening that wait for their picture, and those that have reported.
    int32_t _len = 0;
    int32_t _itemIdx = 0;
    int32_t _opening = 0;
    platform::Ref<engine::text::TextField> _nameInfo;
    platform::Ref<engine::text::TextField> _info1;
    platform::Ref<engine::text::TextField> _info2;
    std::vector<platform::Value> _listArr;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
    std::vector<platform::Value> _addlistArr;
    platform::Ref<toolkit::controls::List> _addList;
    platform::Ref<toolkit::data::ListCollection> _addConllection;
};

}  // namespace game::gameScene::bag
