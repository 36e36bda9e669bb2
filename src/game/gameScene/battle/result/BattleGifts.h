#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/OtherItem.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Value.h"

namespace game::gameScene::battle::result {

// The popup of a gift a battle won from the reply's "block": a piece of a skill's chapter
// (type 1; the action button leads to that chapter's activity page) or fragments of a card
// (type 3; booked when shown, the action button leads to the card office). One popup at a time;
// closing disposes it, so the next `gi()` builds a fresh one.
class BattleGifts : public ui::windows::BasePopUp {
public:
    static constexpr int32_t SKILLCH = 1;
    static constexpr int32_t EQUIPCH = 2;
    static constexpr int32_t SHADOW = 3;

    BattleGifts();
    PLATFORM_CLASS_NAME("game.gameScene.battle.result::BattleGifts")

    static BattleGifts* gi();
    static BattleGifts* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // Ids and counts are read as integers; a skill or card the configuration lacks leaves the
    // texts empty, and only chapter pieces 1 to 6 have a picture.
    void setGiftData(const platform::Json& block);
    void setGiftUI(int32_t itemType, const std::string& imgKey, int32_t num,
                   const std::string& rarity, const std::string& name, const std::string& dec,
                   const std::string& info1, const std::string& info2);
    // The n-th numeral of the texts table's list (1 for the first); none outside the list.
    std::string getZhNum(int32_t n);
    // The pieces of a chapter of that rarity: "A" 6, "B" 4, "C" 3, any other 0.
    static int32_t getNumByRarity(const std::string& rarity);
    void onLeftClick();
    void destory(bool flag = false) override;

    int32_t type() const { return _type; }
    int32_t jumpChapIdx() const { return _jumpChapIdx; }
    items::OtherItem* chItem() const { return _chItem.get(); }
    engine::display::Image* chImg() const { return _chImg.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* decInfo() const { return _decInfo.get(); }
    engine::text::TextField* infoTf1() const { return _infoTf1.get(); }
    engine::text::TextField* infoTf2() const { return _infoTf2.get(); }
    ui::button::GreenBigButton* leftBtn() const { return _leftBtn.get(); }

protected:
    void initPopUpUI() override;

private:
    static inline platform::Ref<BattleGifts> instance;

    platform::Ref<items::OtherItem> _chItem;
    platform::Ref<engine::display::Image> _chImg;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _decInfo;
    platform::Ref<engine::text::TextField> _infoTf1;
    platform::Ref<engine::text::TextField> _infoTf2;
    platform::Ref<ui::button::GreenBigButton> _leftBtn;
    int32_t _type = 0;
    int32_t _jumpChapIdx = 0;
    std::vector<std::string> _zharr;
};

}  // namespace game::gameScene::battle::result
