#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/RunState.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::store {

// The VIP privileges: one block a VIP level (its badge and a starred line a privilege) in a
// scrolling list, from the configuration's "user_vip" (levels "1" to "N", each a list of
// lines), read when the view is built. One view at a time: closing disposes it, and the next
// `gi()` builds a new one that reads the configuration again.
class ViewVIPRightPan : public ui::windows::BasePopUp {
public:
    ViewVIPRightPan();
    ~ViewVIPRightPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.store::ViewVIPRightPan")

    static ViewVIPRightPan* gi();
    static ViewVIPRightPan* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    // Opens the view on the window layer (the store's VIP badge and the player detail's VIP
    // line).
    static void show();
    // A tappable VIP mark that opens the view: the badge of the level (none below level 1) and
    // the words "VIP privileges" beside it, pale gold for a dark sheet unless told otherwise.
    static platform::Ref<engine::display::Sprite> makeOpener(int32_t vipLevel,
                                                             uint32_t wordsColour = 0xFFE36B);
    // The badge picture's name of a level: "u_vip" and the level in two digits at least.
    static std::string badgeName(int32_t level);

    void openWindow();
    void setData(const platform::Json& data);
    void setRoll();
    void onClose(bool flag = false) override;

    toolkit::controls::List* cardList() const { return _cardList.get(); }
    size_t blockCount() const { return _infos.size(); }
    // The block of the i-th level shown, or null.
    engine::display::Sprite* block(size_t i) const;

protected:
    void initPopUpUI() override;
    void constructed() override;

private:
    static inline platform::Ref<ViewVIPRightPan> instance;

    std::vector<platform::Value> _infos;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
};

}  // namespace game::gameScene::store
