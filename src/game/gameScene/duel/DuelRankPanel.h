#pragma once

#include <string>

#include "engine/text/TextField.h"
#include "game/gameScene/duel/DuelRankUI.h"
#include "game/items/TextBgItem.h"
#include "game/net/OneRequest.h"

namespace game::gameScene::duel {

// The ranking tab: a header with the player's rank and the duels left today above the ranking
// list. A duel checks the player's power, sends "/duel/attack" and hands the battle to the scene
// controller; the line-up button shows the rival's line-up.
class DuelRankPanel : public DuelRankUI {
public:
    DuelRankPanel();
    ~DuelRankPanel() override;
    PLATFORM_CLASS_NAME("game.gameScene.duel::DuelRankPanel")

    void setRankUI();
    // Fills the header and the list from a list reply.
    void onDuelData(const platform::Json& data);
    void onDuel(const platform::Json& result);
    void dispose() override;

    items::TextBgItem* rankItem() const { return _rankItem.get(); }
    items::TextBgItem* timeItem() const { return _timeItem.get(); }
    const std::string& userName() const { return _userName; }

protected:
    void clickDuel(std::string userId, std::string userName) override;
    void clickView(std::string userId, std::string userName) override;

private:
    platform::Ref<engine::text::TextField> _rankInfo;
    platform::Ref<items::TextBgItem> _rankItem;
    platform::Ref<engine::text::TextField> _timeInfo;
    platform::Ref<items::TextBgItem> _timeItem;
    std::string _userName;
    // The duel out.
    net::OneRequest _duel;
};

}  // namespace game::gameScene::duel
