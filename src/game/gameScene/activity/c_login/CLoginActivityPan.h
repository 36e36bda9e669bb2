#pragma once

#include <cstdint>
#include <vector>

#include "game/gameScene/activity/Activity.h"
#include "game/items/Backgound.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace engine::display {
class DisplayObject;
class Image;
}  // namespace engine::display
namespace engine::text {
class TextField;
}

namespace game::gameScene::activity::c_login {

// The login-day rewards: the player's count of login days and one row a day (1 to 7) with the
// day's rewards of the "activity_clogin" table and a claim button. The server keeps which days
// may be claimed; the page asks each time it becomes current, on a showing of the hub once the
// server's day turned since its reply, while it shows when the day turns, and after a refused
// claim, and builds its rows from the reply at once (the pictures fill in as they load; a
// refill keeps the list's scroll position).
class CLoginActivityPan : public Activity {
public:
    explicit CLoginActivityPan(platform::Function statusFun = nullptr);
    ~CLoginActivityPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.c_login::CLoginActivityPan")

    // A day's row: its label, the reward pictures with their names and counts below, between
    // the rails of its background.
    static constexpr int32_t ROW_HEIGHT = 230;

    void sendURL() override;
    void onResult(const platform::Value& result);
    // Makes the seven rows from the camp's day table and the day states (null for none).
    void setItem(const platform::Json& data, const platform::Json& result);
    void loadOverFun();
    void makeList();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    tileListItemRendererFactory();
    // The row skin: the image cache's "635*200", made here when the cache lacks it.
    static platform::Ref<engine::display::DisplayObject> getDefaultSkin();

    // The camp's day table of "activity_clogin": entry "2" for camp 1, entry "1" otherwise.
    static platform::Json campTable(int32_t camp);

    engine::text::TextField* dayTf() const { return _dayTf.get(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    size_t rowCount() const { return _items.size(); }
    // The row of a day (1 to 7), or null.
    engine::display::Sprite* row(int32_t day) const;
    int32_t itemIdx() const { return _itemIdx; }

    // Its background, a full screen of picture, goes while the hub is left.
    void hubOpening() override;
    void hubSwitchOut() override;

protected:
    void askAgain() override { sendURL(); }

private:
    void onFault();
    void onClaimRefused();

    platform::Ref<items::Backgound> _bg;
    int32_t _itemIdx = 0;
    int32_t _len = 7;
    std::vector<platform::Value> _items;
    platform::Ref<engine::display::Image> _lineImg;
    platform::Ref<engine::text::TextField> _dayTf;
    platform::Function _statusFun;
    platform::Json _data;
    platform::Json _result;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
};

}  // namespace game::gameScene::activity::c_login
