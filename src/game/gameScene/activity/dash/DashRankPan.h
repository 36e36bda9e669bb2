#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace engine::events {
class Event;
}

namespace game::items {
class TextBgItem;
}

namespace game::gameScene::activity::dash {

// The climb's daily ranking: four tabs by line-up size (5 or fewer, 6, 7, 8), each listing the
// day's results of "person_5" .. "person_8" with the place, the name, the stage and stars and
// the level. One request an opening; closing disposes the popup, so the next opening asks
// again, and a reply that comes after the close is dropped. The rows are pooled for the
// popup's life.
class DashRankPan : public ui::windows::BasePopUp {
public:
    DashRankPan();
    ~DashRankPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.dash::DashRankPan")

    static DashRankPan* gi();
    // The popup if there is one, else null.
    static DashRankPan* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void rankURL();
    void onResult(const platform::Value& result);
    void onButtonGroup(engine::events::Event* evt);
    // A list that is missing or no list shows no rows.
    void setListData(const platform::Json& data);
    void makeList();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    tileListItemRendererFactory();
    platform::Ref<engine::display::DisplayObject> getDefaultSkin();
    void destory(bool dispose = false) override;

    tools::ButtonGroup* btnGroup() const { return _btnGroup.get(); }
    engine::text::TextField* info() const { return _info.get(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    size_t poolSize() const { return _itemArr.size(); }
    int32_t itemLen() const { return _itemLen; }
    bool waiting() const { return _refresh; }
    // Row i of the list shown: its place, name, stage and stars, and level.
    engine::text::TextField* rowRank(size_t i) const;
    engine::text::TextField* rowName(size_t i) const;
    items::TextBgItem* rowContent(size_t i) const;
    items::TextBgItem* rowLevel(size_t i) const;

protected:
    void initPopUpUI() override;
    void constructed() override;

private:
    class RankItem;
    RankItem* rowAt(size_t i) const;
    void onFault();

    static inline platform::Ref<DashRankPan> instance;

    platform::Ref<tools::ButtonGroup> _btnGroup;
    platform::Ref<engine::display::Image> _lineBg;
    platform::Ref<engine::text::TextField> _info;
    platform::Json _data;
    bool _refresh = true;
    bool _asking = false;
    bool _closed = false;
    std::vector<platform::Value> _itemArr;
    int32_t _itemLen = 0;
    std::vector<platform::Value> _listArr;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
};

}  // namespace game::gameScene::activity::dash
