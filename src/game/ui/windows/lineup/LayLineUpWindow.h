#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/RunState.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/BasePopUp.h"
#include "game/ui/windows/lineup/LineUpCardItem.h"
#include "platform/Function.h"

namespace game::ui::windows::lineup {

// The window that reorders the line-up: eight slots in two rows of four, the open ones holding
// the line-up's cards, the others locked. One slot is selected; every other filled slot offers
// a change button that swaps its card with the selected one, and the selection follows the
// moved card. Confirm saves the filled slots' cards in slot order and, once saved, calls back
// 1 and closes; cancel closes without sending. Closing calls back 2, disposes the window and
// forgets it (a callback that opens it again gets a new one).
class LayLineUpWindow : public BasePopUp {
public:
    static constexpr int32_t SLOTS = 8;

    LayLineUpWindow();
    ~LayLineUpWindow() override;
    PLATFORM_CLASS_NAME("game.ui.windows.lineup::LayLineUpWindow")

    static LayLineUpWindow* gi();
    static LayLineUpWindow* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // Fills the slots from the line-up and selects the one at selectIdx (the first filled slot
    // when that holds no card).
    void openLayLineUpWindow(platform::Function callFun = nullptr, int32_t selectIdx = 0);
    void refreshData() {}

    LineUpCardItem* item(size_t i) const { return i < _items.size() ? _items[i].get() : nullptr; }
    size_t openSlots() const { return _cards.size(); }
    int32_t selectIdx() const { return _selectIdx; }
    button::GreenBigButton* cancelBtn() const { return _cancelBtn.get(); }
    button::GreenBigButton* sureBtn() const { return _sureBtn.get(); }

protected:
    void initPopUpUI() override;
    void onClose(bool dispose = false) override;

private:
    void onCardHead(int32_t idx);
    void onChangeClick(int32_t idx);
    void onSure();
    void saveCallBack();
    void onCancel() { onClose(false); }
    LineUpCardItem* card(int32_t idx) const;

    static inline platform::Ref<LayLineUpWindow> instance;

    std::vector<platform::Ref<LineUpCardItem>> _items;
    std::vector<platform::Ref<LineUpCardItem>> _cards;
    std::vector<int32_t> _cardIds;
    platform::Function _callFun;
    platform::Ref<engine::display::Sprite> _listSpr;
    platform::Ref<button::GreenBigButton> _cancelBtn;
    platform::Ref<button::GreenBigButton> _sureBtn;
    int32_t _selectIdx = 0;
    bool _closed = false;
};

}  // namespace game::ui::windows::lineup
