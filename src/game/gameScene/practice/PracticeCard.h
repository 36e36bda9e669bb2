#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "game/gameScene/practice/PCardList.h"
#include "game/items/CardHeadItem.h"
#include "game/model/CardVo.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::practice {

// One scrolling list of card heads for practice, two heads a row: the player's cards outside
// the line-up (type 1) or the fragments held (type 2). A load builds its rows one after another
// and shows them together once the last has its pictures; an empty load completes at once.
// Each accepted tap counts one down on its head and is reported with the template id, the
// instance id and the list's type.
class PracticeCard : public engine::display::Sprite {
public:
    using ClickFun = std::function<void(int32_t cardId, int32_t cid, int32_t type)>;
    using LoadOverFun = std::function<void()>;

    static constexpr double LIST_WIDTH = 265;
    static constexpr double LIST_HEIGHT = 485;

    PracticeCard(int32_t type, ClickFun clickFun, LoadOverFun loadOver);
    ~PracticeCard() override;
    PLATFORM_CLASS_NAME("game.gameScene.practice::PracticeCard")

    // Loads the entries from the player's state and builds the rows.
    void setCardData();
    // Cards outside the line-up, or one record per fragment kind held, the commonest first.
    std::vector<platform::Ref<model::CardVo>> getData() const;
    void clickHead(engine::events::Event* evt);
    // "<cardId>":<count> of every chosen fragment kind, joined by ","; "" when none.
    std::string getShadowsStr() const;
    // Books the choice out of the player's state and reloads; nothing when nothing is chosen.
    void saveData();
    // Gives every chosen head its count back.
    void revertData();
    void dispose() override;

    int32_t type() const { return _type; }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    const std::vector<platform::Ref<items::CardHeadItem>>& selItems() const { return _selItems; }
    // The rows shown, in order.
    std::vector<PCardList*> rows() const;
    // Every head shown, row by row.
    std::vector<items::CardHeadItem*> heads() const;
    // Completed loads so far.
    int32_t loads() const { return _loads; }

    bool hasInit = false;

private:
    void addPCard();
    void loadOver(PCardList* pcard);
    void setRoll();
    void finish();

    int32_t _type;
    ClickFun _clickFun;
    LoadOverFun _loadOver;
    std::vector<platform::Ref<model::CardVo>> _userCards;
    int32_t _len = 0;
    int32_t _itemLen = 0;
    int32_t _itemIdx = 0;
    std::vector<platform::Value> _listArr;
    // The row waiting for its pictures (nothing else holds it yet); a report of a row of an
    // older load is ignored.
    platform::Ref<PCardList> _building;
    int32_t _generation = 0;
    bool _adding = false;
    bool _nextDue = false;
    int32_t _loads = 0;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
    platform::Ref<toolkit::data::ListCollection> iconListConllection;
    std::vector<platform::Ref<items::CardHeadItem>> _selItems;
};

}  // namespace game::gameScene::practice
