#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "game/gameScene/Scene.h"
#include "game/gameScene/allcard/AllCardList.h"
#include "game/tools/ButtonGroup.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"

namespace game::gameScene::allcard {

// The handbook: three tabs (cards of the player's camp, equipment, skills), each a scrolling grid
// of every item of its kind the game lists, five to a row. The items the player's handbook
// records come first and show their picture and name, dimmed once no longer held; the others
// the camp's placeholder. The player's handbook ("/user/handbook") is asked for on entry until a
// reply has come; each tab is built on its first selection after the reply and then kept.
class AllCardShowScene : public Scene {
public:
    // One tab's content: its rows, built one after another, then the list over them.
    class CardData : public engine::display::Sprite {
    public:
        CardData(std::vector<int32_t> data, platform::Json userCards, int32_t type);
        PLATFORM_CLASS_NAME("game.gameScene.allcard::AllCardShowScene::CardData")

        void addAllCard();
        void loadOver();
        void makeList();

        int32_t itemLen() const { return _itemLen; }
        int32_t itemIdx() const { return _itemIdx; }
        // The completed rows, in order.
        AllCardList* row(int32_t i) const;
        toolkit::controls::List* cardList() const { return _cardList.get(); }

    private:
        std::vector<int32_t> _cardData;
        platform::Json _userCards;
        int32_t _type = 0;
        int32_t _totalLen = 0;
        int32_t _itemLen = 0;
        int32_t _itemIdx = 0;
        platform::Ref<AllCardList> _allCard;
        std::vector<platform::Value> _cardItems;
        platform::Ref<toolkit::controls::List> _cardList;
        platform::Ref<toolkit::data::ListCollection> _listConllection;
    };

    AllCardShowScene();
    ~AllCardShowScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.allcard::AllCardShowScene")

    // Registers the scene for the controller's "allCardShow" slot.
    static void install();

    void initialize() override;
    void switchOut() override {}
    void switchIn() override {}
    void disposeScene() override {}

    void duelURL();
    void onResult(const platform::Json& result);
    void onLaberClick(engine::events::Event* e);

    tools::ButtonGroup* laber() const { return _laber.get(); }
    // The tab's content (0 cards, 1 equipment, 2 skills), null until built.
    CardData* tab(int32_t idx) const;
    engine::display::Sprite* tabSprite(int32_t idx) const;
    const std::vector<int32_t>& builtTabs() const { return _cardsArr; }
    bool hasReply() const { return _allCards.has_value(); }
    // A tab's ids in their order on the grid: the ids the handbook's map records, in the order
    // of the list, then those it records beyond the list (a card of the other camp, drawn in a
    // recruitment) by id, then the rest of the list.
    static std::vector<int32_t> recordedFirst(const std::vector<int32_t>& ids,
                                              const platform::Json& recorded);

private:
    void setCardsData();
    void setEquipData();
    void setSkillData();

    platform::Ref<tools::ButtonGroup> _laber;
    platform::Ref<engine::display::Sprite> _cardSpr;
    platform::Ref<engine::display::Sprite> _equipSpr;
    platform::Ref<engine::display::Sprite> _skillSpr;
    std::optional<platform::Json> _allCards;
    std::optional<platform::Json> _allEquip;
    std::optional<platform::Json> _allSkills;
    std::vector<int32_t> _cardsArr;
};

}  // namespace game::gameScene::allcard
