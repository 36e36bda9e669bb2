#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/PropsItem.h"
#include "game/tools/DrawRectangle.h"
#include "game/ui/button/GreenBigButton.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "toolkit/display/Scale9Image.h"

namespace game::gameScene::activity::dash {

// The climb's reward stage: the span of stages passed with its stars, the day's extra stars, up
// to four reward icons with their counts, the server's text and the collect button. Collecting
// books the items (the two currencies come with the reply's common part), lists every entry in
// the received-rewards window and asks the climb page to reload. The button waits for the reply
// of its request before it sends again.
class DashBattleAward : public engine::display::Sprite {
public:
    static constexpr int32_t COIN_ID = 1031;
    static constexpr int32_t MONEY_ID = 1030;

    explicit DashBattleAward(platform::Function receiveCallBack);
    ~DashBattleAward() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.dash::DashBattleAward")

    // data: the climb record's "reward_info". A missing "reward_item" list shows no slots.
    void setData(const platform::Json& data);
    void onReceiveClick();
    void onResult(const platform::Value& result = platform::Value(nullptr));

    // The item id of a reward entry: "coin" 1031, "money" 1030, else the id read as a number
    // (nothing when it is neither).
    static std::optional<int32_t> entryItemId(const platform::Json& entry);

    engine::text::TextField* infoTf3() const { return _infoTf3.get(); }
    engine::text::TextField* infoTf4() const { return _infoTf4.get(); }
    engine::text::TextField* msgTf() const { return _msgTf.get(); }
    ui::button::GreenBigButton* receiveBtn() const { return _receiveBtn.get(); }
    // Slot k (0 to 3), its icon and its count.
    engine::display::Sprite* slot(size_t k) const;
    items::PropsItem* slotItem(size_t k) const;
    engine::text::TextField* slotNum(size_t k) const;
    const platform::Json& itids() const { return _itids; }
    bool receiving() const { return _receiving; }

private:
    void onFault();

    platform::Ref<engine::text::TextField> _infoTf1;
    platform::Ref<toolkit::display::Scale9Image> _infoBg1;
    platform::Ref<engine::display::Image> _starImg;
    platform::Ref<engine::display::Image> _coinImg;
    platform::Ref<engine::text::TextField> _infoTf2;
    platform::Ref<engine::text::TextField> _infoTf3;
    platform::Ref<engine::text::TextField> _infoTf4;
    platform::Ref<tools::DrawRectangle> _infoBg4;
    platform::Ref<toolkit::display::Scale9Image> _awardBg;
    platform::Ref<ui::button::GreenBigButton> _receiveBtn;
    platform::Ref<engine::text::TextField> _msgTf;
    platform::Ref<toolkit::display::Scale9Image> _msgBg;
    platform::Function _receiveCallBack;
    std::vector<platform::Ref<engine::display::Sprite>> _itemArr;
    // The shown reward entries, the currencies' names replaced by their item ids.
    platform::Json _itids = platform::Json::array();
    int32_t _awLen = 0;
    bool _receiving = false;
};

}  // namespace game::gameScene::activity::dash
