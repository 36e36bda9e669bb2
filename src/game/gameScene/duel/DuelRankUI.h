#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/gameScene/duel/DuelRankItem.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::duel {

// The duel ranking as a list of rows: the top list first, then the players ranked 11 and lower
// that the player may challenge, with the player's own entry among them when the player is
// ranked below the top ten. The rows come from a pool that grows as replies need more; they are
// filled one after another, each once the previous one has loaded its heads, and the list shows
// once the last row is filled.
class DuelRankUI : public engine::display::Sprite {
public:
    static constexpr size_t POOL = 25;
    static constexpr int32_t TOP = 10;

    DuelRankUI();
    ~DuelRankUI() override;
    PLATFORM_CLASS_NAME("game.gameScene.duel::DuelRankUI")

    // Shows the score in the player's own row, when there is one.
    void updataSelfSocre(int32_t socre);
    void addRankList();
    // Orders the entries of a list reply, assigns rows and starts the fill.
    void setRankData(const platform::Json& data);
    void loadOverFun();
    void setItemData();
    static int32_t sortByRank(const platform::Json& a, const platform::Json& b);
    void setRoll();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    tileListItemRendererFactory();
    void dispose() override;

    toolkit::controls::List* cardList() const { return _cardList.get(); }
    size_t poolSize() const { return _rankList.size(); }
    // The rows in display order.
    std::vector<DuelRankItem*> rows() const;
    DuelRankItem* selfItem() const { return _selfItem; }
    const std::vector<int32_t>& attRankArr() const { return _attRankArr; }
    const std::vector<platform::Json>& totalData() const { return _totalData; }
    int32_t itemIdx() const { return _itemIdx; }
    int32_t itemLen() const { return _itemLen; }

protected:
    virtual void clickDuel(std::string userId, std::string userName);
    virtual void clickView(std::string userId, std::string userName);
    bool _disposed = false;

private:
    platform::Value newRow();
    // Fills rows from _itemIdx on while they report at once.
    void fill();

    std::vector<platform::Value> _rankList;
    DuelRankItem* _selfItem = nullptr;
    int32_t _selfRank = 0;
    int32_t _selfScore = 0;
    std::vector<platform::Value> _listArr;
    std::vector<int32_t> _attRankArr;
    int32_t _itemIdx = 0;
    int32_t _itemLen = 0;
    std::vector<platform::Json> _totalData;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _iconListConllection;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
    bool _filling = false;
    bool _advanced = false;
};

}  // namespace game::gameScene::duel
