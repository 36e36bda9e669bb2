#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/PropsItem.h"
#include "game/items/TextBgItem.h"
#include "game/net/OneRequest.h"
#include "game/ui/button/GreenButton.h"
#include "game/ui/button/OrangeButton.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"

namespace game::gameScene::duel {

// The rewards tab: the player's duel score, the score that keeping the rank earns, the first-win
// note, a score reload and the offers: two fixed exchanges of score for potential medicine, then
// the score awards the server lists. A tap sends one request; its reply books the item, updates
// the score here and (through the callback) on the ranking tab, and opens a dialogue that leads
// to the card office or repeats the exchange.
class DuelRewardPanel : public engine::display::Sprite {
public:
    // Every exchange and award yields this item.
    static constexpr int32_t REWARD_ITEM = 1029;

    // One offer: a card head (fixed offers) or the reward item's icon, the title, the score it
    // costs or needs, the description and the exchange button.
    class RewardItem : public engine::display::Sprite {
    public:
        // clickFun is called with (id, kind, index): a fixed offer's exchange type and kind 1,
        // or an award's id and kind 2.
        RewardItem(const platform::Json& data, platform::Function clickFun, int32_t idx,
                   std::string id);
        ~RewardItem() override;
        PLATFORM_CLASS_NAME("game.gameScene.duel::DuelRewardPanel::RewardItem")

        void onExchangeClick();
        void dispose() override;

        const std::string& id() const { return _id; }
        int32_t idx() const { return _idx; }
        ui::button::GreenButton* exchBtn() const { return _exchBtn.get(); }
        engine::text::TextField* titleTf() const { return _titleTf.get(); }
        items::TextBgItem* scoreItem() const { return _scoreItem.get(); }

    private:
        platform::Ref<items::CardHeadIcon> _cardHead;
        platform::Ref<items::PropsItem> _icon;
        platform::Ref<engine::text::TextField> _titleTf;
        platform::Ref<items::TextBgItem> _scoreItem;
        platform::Ref<engine::text::TextField> _infoTf;
        platform::Ref<ui::button::GreenButton> _exchBtn;
        platform::Json _data;
        platform::Function _clickFun;
        int32_t _idx = 0;
        std::string _id;
    };

    explicit DuelRewardPanel(platform::Function rewardFun = nullptr);
    ~DuelRewardPanel() override;
    PLATFORM_CLASS_NAME("game.gameScene.duel::DuelRewardPanel")

    void setRewardUI();
    void onRefreshClick();
    void onTimeResult(const platform::Json& result);
    // The list reply's "award_info", "score_info", the rank's "score" and "new".
    void onRewardData(const platform::Json& data, int32_t score, int32_t rankSocre,
                      int32_t isNew);
    void updataCurrRankScore(int32_t rankSocre);
    void exchangeFun(std::string id, int32_t type, int32_t idx);
    void sendURL();
    void onResult(const platform::Json& result);
    void onTrainClick();
    void onGoonExchClick();
    // The dialogue's content: the item, its name and comment, and the count owned when known.
    platform::Ref<engine::display::Sprite> getAwardWiondow(int32_t totalNum, bool known = true);
    void makeList();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    tileListItemRendererFactory();
    void dispose() override;

    engine::text::TextField* scoreTf() const { return _scoreTf.get(); }
    engine::text::TextField* timeTf() const { return _timeTf.get(); }
    engine::text::TextField* timeInfo() const { return _timeInfo.get(); }
    ui::button::OrangeButton* refreshBtn() const { return _refreshBtn.get(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    // The rows in list order.
    std::vector<RewardItem*> rows() const;
    int32_t stype() const { return _stype; }
    const std::string& itemId() const { return _itemId; }
    engine::text::TextField* numTf() const { return _numTf.get(); }

private:
    std::vector<platform::Value> _rewardList;
    std::vector<platform::Json> chData;
    platform::Function _rewardFun;
    platform::Ref<engine::display::Sprite> _sprite;
    platform::Ref<engine::display::Image> _bgImg;
    platform::Ref<engine::text::TextField> _scoInfo;
    platform::Ref<engine::text::TextField> _scoreTf;
    platform::Ref<engine::text::TextField> _timeInfo;
    platform::Ref<engine::text::TextField> _timeTf;
    platform::Ref<ui::button::OrangeButton> _refreshBtn;
    int32_t _stype = 0;
    std::string _itemId;
    int32_t _selectIdx = 0;
    platform::Ref<items::PropsItem> _pItem;
    platform::Ref<engine::display::Sprite> _itemSpr;
    platform::Ref<engine::text::TextField> _numTf;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> iconListConllection;
    bool _disposed = false;
    // The exchange or award's claim out.
    net::OneRequest _claim;
};

}  // namespace game::gameScene::duel
