#pragma once

#include <cstdint>
#include <vector>

#include "game/RunState.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::setting {

// The activity announcement popup: the activities the server announces ("/activity/activityList"),
// each a framed row with a title, a description, a time line and, for an entry with a jump code,
// a button that closes the popup and opens the code's screen. The list is fetched at the first
// opening and shown again without a request while the popup lives; closing it disposes it, so
// the next opening asks again. A reply whose data is not a list is refused (the data-error
// text, nothing shown).
class ActivityPan : public ui::windows::BasePopUp {
public:
    ActivityPan();
    ~ActivityPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.setting::ActivityPan")

    static ActivityPan* gi();
    // The popup if built, else null.
    static ActivityPan* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    // Installs the game's activity list as the main page's and the settings' IActivityPan: a
    // forwarder to gi(), so every opening after a close reaches a new popup.
    static void installAsActivityPan();

    void openWindow();
    void onResult(const platform::Value& data);
    void setData(const platform::Json& list);
    void setRoll();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    tileListItemRendererFactory();
    // Closes the popup, then opens the code's screen.
    void gotoScene(int32_t type);
    void destory(bool dispose = false) override;

    toolkit::controls::List* cardList() const { return _cardList.get(); }
    size_t rowCount() const { return _infos.size(); }
    // The row of entry i (a sprite holding its texts and button).
    engine::display::Sprite* rowAt(size_t i) const;

protected:
    void initPopUpUI() override;

private:
    void onFault();

    static inline platform::Ref<ActivityPan> instance;

    bool _isInit = false;
    bool mAsking = false;
    std::vector<platform::Value> _infos;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
};

}  // namespace game::gameScene::setting
