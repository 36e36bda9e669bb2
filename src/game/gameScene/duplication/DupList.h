#pragma once

#include <cstdint>
#include <vector>

#include "game/gameScene/Scene.h"
#include "game/gameScene/duplication/DuplicateItem.h"
#include "game/items/CardHeadIcon.h"
#include "game/managers/DuplicateManager.h"
#include "platform/Array.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/core/InterfaceRef.h"
#include "toolkit/data/ListCollection.h"

namespace game::gameScene::duplication {

// The stages scene's mission list: one row a mission of the shown area (the opponent's head on
// the mission row), the area description above them and, for a completed area, the meal row and
// the next-area button below. A tap on a mission opens the mission info as a row right below
// it; a second tap closes it. Rows are pooled and reused for every area; the pool only grows.
// The empty operations are the subclasses'.
class DupList : public Scene {
public:
    DupList();
    ~DupList() override;
    PLATFORM_CLASS_NAME("game.gameScene.duplication::DupList")

    virtual void setListData(const managers::DuplicateManager::AreaList& list, int32_t idx);
    virtual void loadOver();
    void addListData();
    virtual void battleURL(model::DuplicateVO* vo, int32_t index, int32_t state);
    virtual void clickContinue(model::DuplicateVO* vo, int32_t index, bool ready, int32_t times);
    virtual void showMission(int32_t p);
    void setMissionData(int32_t p);
    void onContClick(bool ready, int32_t times);
    DuplicateItem* getCurrDupItem(int32_t p) const;
    void setRoll();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    tileListItemRendererFactory();
    void noviceDuplicate(int32_t value);

    toolkit::controls::List* cardList() const { return _cardList.get(); }
    const std::vector<platform::Value>& rolls() const { return _rolls->elements; }
    int32_t beforeIdx() const { return _beforeIdx; }
    int32_t itemLen() const { return _itemLen; }
    bool hasEat() const { return _hasEat; }
    bool hasOver() const { return _hasOver; }
    // The head of the mission entry i of the pool, or null.
    items::CardHeadIcon* headOf(size_t i) const;

protected:
    std::vector<platform::Value> _itemArr;
    int32_t _itemLen = 0;
    int32_t _eatType = 0;
    bool _hasEat = false;
    bool _hasOver = false;
    int32_t _beforeIdx = -1;
    // The area whose rows the list shows, and the one the rows being made belong to: a refill
    // of the same area keeps the list's scroll position.
    int32_t _shownArea = -1;
    int32_t _rowsArea = -1;
    DuplicateItem* _currItem = nullptr;
    platform::Ref<platform::Array> _rolls;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> iconListConllection;
};

// The display object under "content" of a list entry, or null.
engine::display::DisplayObject* dupEntryContent(const platform::Value& entry);

}  // namespace game::gameScene::duplication
