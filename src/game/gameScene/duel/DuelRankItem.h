#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/TextBgItem.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::duel {

// One row of the duel ranking: the rank, name and level, the score the rank earns and, for
// another player, up to three card heads of the line-up with a duel or a line-up button. The
// player's own row shows the player's name and level, the current duel score and the score for
// keeping the rank, and no buttons. A row reports through `loadOver` once it is filled: the own
// row at once, another player's row when every head it started has loaded (or failed to).
class DuelRankItem : public engine::display::Sprite {
public:
    static constexpr size_t HEADS = 3;
    static constexpr double WIDTH = 630;
    static constexpr double HEIGHT = 140;

    // Both handlers are called with (user id, user name).
    DuelRankItem(platform::Function duelFun, platform::Function viewFun);
    ~DuelRankItem() override;
    PLATFORM_CLASS_NAME("game.gameScene.duel::DuelRankItem")

    void setItemUI();
    // Fills the row with a ranking entry; attRankArr holds the ranks the player may challenge.
    void setItemData(const platform::Json& obj, const std::vector<int32_t>& attRankArr,
                     int32_t srank, int32_t totalScore = 0);
    void loadOverFun();
    // The number of card ids above 0.
    static int32_t getDeckLen(const platform::Json& deck);
    void updataScore(int32_t score);
    void onDuelClick();
    void onViewClick();
    // Forgets the heads the row waits for: a load that ends later reports nothing.
    void stopWaiting();
    void dispose() override;

    // Called once when the row is filled.
    platform::Function loadOver;

    const std::string& userId() const { return _userId; }
    const std::string& userName() const { return _userName; }
    bool own() const { return _own; }
    int32_t waitingFor() const { return _dlen; }
    int32_t loaded() const { return _tidx; }
    const std::vector<platform::Ref<items::CardHeadIcon>>& decks() const { return _decks; }
    engine::display::Sprite* cardSpr() const { return _cardSpr.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* rankTf() const { return _rankTf.get(); }
    engine::text::TextField* scoreTf() const { return _scoreTf.get(); }
    engine::text::TextField* scoreInfo() const { return _scoreInfo.get(); }
    engine::text::TextField* keepInfo() const { return _keepInfo.get(); }
    items::TextBgItem* scoItem() const { return _scoItem.get(); }
    items::TextBgItem* levelItem() const { return _levelItem.get(); }
    ui::button::GreenButton* duelBtn() const { return _duelBtn.get(); }
    ui::button::GreenButton* viewBtn() const { return _viewBtn.get(); }

private:
    void report();

    std::vector<platform::Ref<items::CardHeadIcon>> _decks;
    platform::Function _duelFun;
    platform::Function _viewFun;
    std::string _userId;
    std::string _userName;
    platform::Ref<engine::display::Sprite> _showSpr;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _rankTf;
    platform::Ref<engine::text::TextField> _scoreInfo;
    platform::Ref<items::TextBgItem> _scoItem;
    platform::Ref<engine::text::TextField> _scoreTf;
    platform::Ref<engine::text::TextField> _keepInfo;
    platform::Ref<items::TextBgItem> _levelItem;
    platform::Ref<engine::display::Image> _lvImg;
    platform::Ref<engine::display::Sprite> _cardSpr;
    platform::Ref<ui::button::GreenButton> _duelBtn;
    platform::Ref<ui::button::GreenButton> _viewBtn;
    int32_t _tidx = 0;
    int32_t _dlen = 0;
    bool _own = false;
    // Heads are being started: loads that end at once are only counted until all have started.
    bool _starting = false;
    bool _reported = true;
};

}  // namespace game::gameScene::duel
