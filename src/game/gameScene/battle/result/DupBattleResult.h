#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/CardHeadIcon.h"
#include "game/model/CardVo.h"
#include "game/ui/gameUI/ExSlot.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::gameScene::battle::result {

// The stage result panel, the mode panel of the result screen for every battle type but the
// daily climb: a grid of eight card entries (two columns, four rows) for the places of the
// line-up. After a victory an entry shows the card's level, the experience earned and its
// experience bar; after a defeat, the round in which the card fell.
class DupBattleResult : public engine::display::Sprite {
public:
    // One entry: the card's face, its name and either its level, experience and bar or the
    // round of its fall. Only the panel makes them.
    class CardAward : public engine::display::Sprite {
    public:
        CardAward();
        PLATFORM_CLASS_NAME("game.gameScene.battle.result::CardAward")

        // card: the player's card (null for a card the player does not own: the entry then
        // shows nothing of a card); dead: the record's "dead" object, or null.
        void setData(const platform::Ref<model::CardVo>& card, int32_t exp, bool win,
                     const platform::Json* dead);
        void dispose() override;

        items::CardHeadIcon* cardHead() const { return _cardHead.get(); }
        engine::text::TextField* nameTf() const { return _nameTf.get(); }
        engine::text::TextField* roundTf() const { return _roundTf.get(); }
        engine::text::TextField* levelTf() const { return _levelTf.get(); }
        engine::text::TextField* expTf() const { return _expTf.get(); }
        ui::gameUI::ExSlot* exSlot() const { return _exSlot.get(); }
        engine::display::Image* lvImg() const { return _lvImg.get(); }
        engine::display::Image* expImg() const { return _expImg.get(); }

    private:
        platform::Ref<items::CardHeadIcon> _cardHead;
        platform::Ref<engine::text::TextField> _nameTf;
        platform::Ref<engine::text::TextField> _roundTf;
        platform::Ref<engine::text::TextField> _levelTf;
        platform::Ref<engine::text::TextField> _expTf;
        platform::Ref<ui::gameUI::ExSlot> _exSlot;
        platform::Ref<engine::display::Image> _lvImg;
        platform::Ref<engine::display::Image> _expImg;
    };

    DupBattleResult();
    PLATFORM_CLASS_NAME("game.gameScene.battle.result::DupBattleResult")

    void setMainUI();
    // Uses win and firstThr (the bonus: three times the experience); the reply's "cardExp" (or
    // "cardAddExp"), its record's "dead" and the line-up come from the managers. A replay of a
    // saved battle (`DuplicateManager::battleReplayed`) shows the reply's own fighters instead
    // of the player's line-up, each as the reply's "deck_info" holds it.
    void setData(int32_t rounds, int32_t exp, int32_t coin, int32_t star, bool win, bool firstThr);
    void dispose() override;

    engine::display::Sprite* cardSpr() const { return _cardSpr.get(); }
    const std::vector<platform::Ref<CardAward>>& cards() const { return _cards; }

private:
    // The cards of the entries in order; a null one leaves its entry empty.
    static std::vector<platform::Ref<model::CardVo>> lineUpCards();
    static std::vector<platform::Ref<model::CardVo>> replayedCards(const platform::Json& reply);

    platform::Ref<engine::display::Sprite> _cardSpr;
    std::vector<platform::Ref<CardAward>> _cards;
};

}  // namespace game::gameScene::battle::result
