#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/RunState.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::activity::lottery {

// The list of everything won on the turntable, one line a reward ("receive", the reward's
// name, "×" and its count) under the device's date. One window at a time; closing disposes it
// and the next `gi()` builds a new one.
class LotterySelfGiftsPan : public ui::windows::BasePopUp {
public:
    LotterySelfGiftsPan();
    ~LotterySelfGiftsPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.lottery::LotterySelfGiftsPan")

    static LotterySelfGiftsPan* gi();
    static LotterySelfGiftsPan* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // data: the won list (a list of reward entries, or null for none yet); time is not shown.
    void openWindow(const platform::Json& data, double time);
    void setData(const platform::Json& data, double time);
    void makeList();

    engine::text::TextField* timeTf() const { return _timeTf.get(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    size_t rowCount() const { return _listArr ? _listArr->size() : 0; }
    // The text of row i, or null.
    engine::text::TextField* rowAt(size_t i) const;
    void onClose(bool b = false) override;

protected:
    void initPopUpUI() override;

private:
    static inline platform::Ref<LotterySelfGiftsPan> instance;

    platform::Ref<engine::text::TextField> _timeTf;
    std::optional<std::vector<platform::Value>> _listArr;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
};

}  // namespace game::gameScene::activity::lottery
