#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/tools/BaseButton.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"

namespace engine::text {
class TextField;
}

namespace game::gameScene::activity::r_chapter {

class RCBattleItem;

// The list of rivals who hold a skill-chapter fragment the player lacks, one application-wide
// window: three rows and a row that asks for other rivals. A snatch is a server-decided battle
// replayed by the battle scene (battle type 5); once the replay starts, the chapter page hears
// whether the fragment was won and whether the battle was.
class RChapterBattlePan : public engine::display::Sprite {
public:
    static constexpr size_t ROWS = 3;

    static RChapterBattlePan* gi();
    // Put back by `resetGame()`: drops the window.
    static const RunState::Entry runState;
    RChapterBattlePan();
    ~RChapterBattlePan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.r_chapter::RChapterBattlePan")
    void dispose() override;

    // Shows the title and the rivals of the reply's "user_list" (rows without a rival are left
    // out of the list) for fragment chapId (from 1) of skill skillId.
    void setData(const std::string& title, const platform::Json& data, int32_t skillId,
                 int32_t chapId);
    void clickCallBack(const platform::Value& userId);
    void attackAgain();
    void onCloseClick();
    void onRefreshClick();
    void onListResult(const platform::Value& result);
    void onAttackResult(const platform::Value& result);
    void loadOverFun();
    // What an attack reply says: (fragment obtained, battle won).
    static std::pair<bool, bool> attackOutcome(const platform::Json& reply);
    void makeList();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    tileListItemRendererFactory();

    // (fragment obtained, battle won), set by the chapter page.
    platform::Function attackResultFun;
    platform::Function closeBackFun;

    int32_t skillId() const { return _skillId; }
    int32_t chapId() const { return _chapId; }
    const std::string& suserId() const { return _suserId; }
    engine::text::TextField* titleTf() const { return _titleTf.get(); }
    RCBattleItem* row(size_t i) const { return _rows[i].get(); }
    // The rows the list shows now (rivals, then the refresh button).
    size_t shownRows() const { return _listArr.size(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    tools::BaseButton* refreshBtn() const { return _refreshBtn.get(); }
    tools::BaseButton* backBtn() const { return _backBtn.get(); }
    engine::display::Image* tabImg() const { return _tabImg.get(); }
    engine::text::TextField* tabLabel() const { return _tabLabel.get(); }
    engine::display::Image* upperLine() const { return _upperLine.get(); }
    engine::display::Image* lowerLine() const { return _lowerLine.get(); }

private:
    void onAttackFault();
    void showRows(size_t rivals);

    int32_t _itemIdx = 0;
    int32_t _skillId = 0;
    int32_t _chapId = 0;
    platform::Ref<engine::text::TextField> _titleTf;
    platform::Ref<engine::display::Image> _tabImg;
    platform::Ref<engine::text::TextField> _tabLabel;
    platform::Ref<engine::display::Image> _upperLine;
    platform::Ref<engine::display::Image> _lowerLine;
    std::string _suserId;
    std::vector<platform::Value> _listArr;
    std::vector<platform::Ref<RCBattleItem>> _rows;
    platform::Ref<tools::BaseButton> _refreshBtn;
    platform::Ref<tools::BaseButton> _backBtn;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
    // What the level-up switch was before an attack went out; put back when it fails.
    bool _levelUpBefore = true;
    bool _attacking = false;
};

}  // namespace game::gameScene::activity::r_chapter
