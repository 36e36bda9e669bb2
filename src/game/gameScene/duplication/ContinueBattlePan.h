#pragma once

#include <cstdint>
#include <vector>

#include "game/RunState.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/core/InterfaceRef.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::duplication {

// The results of a batch battle: one row a battle with its number, the player experience and
// coin it gave, what each line-up card gained and the equipment or skill it dropped. Filling the
// rows books each battle's drop. Closing calls the opener back first, then disposes the popup
// and forgets it.
class ContinueBattlePan : public ui::windows::BasePopUp {
public:
    ContinueBattlePan();
    PLATFORM_CLASS_NAME("game.gameScene.duplication::ContinueBattlePan")

    static ContinueBattlePan* gi();
    static ContinueBattlePan* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // Entries that are not objects show a row without values; an "award" that is no object
    // with a "type" books nothing.
    void openWindow(const platform::Json& data, int32_t addExp, platform::Function onCloseFun);
    void setData(const platform::Json& data);
    void setRoll();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    tileListItemRendererFactory();
    void onClose(bool dispose = false) override;

    // The rows shown, in order (tests): each row's texts by name.
    size_t rowCount() const { return _infos.size(); }
    engine::display::Sprite* row(size_t i) const;
    toolkit::controls::List* cardList() const { return _cardList.get(); }

protected:
    void initPopUpUI() override;

private:
    static inline platform::Ref<ContinueBattlePan> instance;

    std::vector<platform::Value> _infos;
    int32_t _addExp = 0;
    platform::Function _onCloseFun;
    int32_t _itemLen = 0;
    std::vector<platform::Value> _itemArr;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
    bool _closing = false;
};

}  // namespace game::gameScene::duplication
