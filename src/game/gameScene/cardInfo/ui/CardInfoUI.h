#pragma once

#include <cstdint>
#include <vector>

#include "engine/events/Event.h"
#include "game/gameScene/Scene.h"
#include "game/items/Card.h"
#include "game/model/CardVo.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/core/InterfaceRef.h"
#include "toolkit/data/ListCollection.h"

namespace game::gameScene::cardInfo::ui {

// The paged list of full card faces, one page per open line-up position ({"content": face}):
// the placed cards first, then empty faces with the label that asks for a card. Pages are made
// once and refreshed in place; a position never goes back to empty.
class CardInfoUI : public Scene {
public:
    CardInfoUI();
    ~CardInfoUI() override;
    PLATFORM_CLASS_NAME("game.gameScene.cardInfo.ui::CardInfoUI")

    // Positions that opened since the pages were made get empty pages, one each.
    virtual void checkShowAddCard();
    // The card's price: its own worth and what it wears, without its own skill's.
    virtual int32_t getTotalMoney(const model::CardVo& cvo) const;

    // The face of position index, or null.
    items::Card* face(int32_t index) const;
    toolkit::controls::List* cardList() const { return _cardList.get(); }

    const int32_t cardWitdh = 366;
    int32_t _totalCard = 0;
    int32_t _cardNum = 0;
    int32_t _totalLen = 0;
    std::vector<platform::Value> _cardArr;
    std::vector<platform::Value> _cardDataArr;

protected:
    virtual void addCardList();
    virtual void addListData();
    virtual void updataListData(bool refreshList = true);
    virtual void updataCardItem(int32_t index, const platform::Ref<model::CardVo>& cvo);
    virtual void changeCardList(const platform::Ref<model::CardVo>& cvo, int32_t index,
                                bool isAdd = false);
    virtual void setCardListPos(int32_t index);
    virtual void addRoleList();
    virtual void onListItemClick(int32_t index);
    virtual void showCardList();
    virtual void scrollListItem(int32_t index);

    static platform::Value pageItem(const platform::Ref<items::Card>& face);
    static items::Card* faceOf(const platform::Value& item);
    static platform::Ref<items::Card> emptyFace();

    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;

private:
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    contentListItemRendererFactory();
    void scrollComplete(engine::events::Event* e);
    // Called with the list's page index.
    void onListItemTap(int32_t index) { onListItemClick(index); }
};

}  // namespace game::gameScene::cardInfo::ui
