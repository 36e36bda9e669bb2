#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/TextBgItem.h"
#include "game/managers/TouchManager.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::grudge {

// One row of the friends and enemies lists: a player (name and level plates and one action
// button whose text follows the row kind) or a message (sender, text, and the agree and refuse
// buttons of a friend request). Rows are pooled by the scene and shown again and again with
// other records: every showing starts from a reset look. Taps call the actions the scene set,
// with the record and the row's pool index; a row without an action does nothing.
//
// Message kinds ("mtype", compared loosely): 0 plain; 1 and 3 a pending request (agree and
// refuse); 2 and 4 an accepted request (the agreed text, and the agree button opens the message
// panel). A record without a "userid" of digits shows no action at all.
class GrudgeItem : public engine::display::Sprite {
public:
    static constexpr int32_t FRI = 1;
    static constexpr int32_t ENE = 2;
    static constexpr int32_t MSG = 3;
    static constexpr int32_t SEARCH = 4;
    static constexpr int32_t SEARENE = 5;
    // The row's size in the list (the shared row skin's).
    static constexpr double ROW_WIDTH = 635;
    static constexpr double ROW_HEIGHT = 200;

    explicit GrudgeItem(platform::Function clickFun);
    PLATFORM_CLASS_NAME("game.gameScene.grudge::GrudgeItem")

    void setItemData(const platform::Json& record, int32_t kind);
    // A tap on the row's background: the background action, on friend and enemy rows only.
    void onBgClick();
    void onAgreeClick();
    void onRefuseClick();
    void setBtnVisible(bool value);
    void setAlrAgree();
    void clickItem();
    // The record now stands for an accepted request ("mtype" 2): its agree button opens the
    // message panel.
    void markAgreed();
    // The record is gone (a refused request): the agree and refuse buttons are hidden.
    void markRefused();
    void setClickFun(platform::Function fun) { _clickFun = std::move(fun); }
    void dispose() override;

    // The player id of a record: a "userid" of decimal digits (a text or a whole number), else
    // nothing.
    static std::optional<std::string> userIdOf(const platform::Json& record);
    // The record's "mtype" is one of the two values (compared loosely).
    static bool mtypeIs(const platform::Json& record, int32_t a, int32_t b);

    platform::Function agreeFun;
    platform::Function refuseFun;
    platform::Function clickBgFun;
    int32_t index = 0;

    const platform::Json& data() const { return _data; }
    int32_t msgTy() const { return _msgTy; }
    ui::button::GreenButton* greenBtn() const { return _greenBtn.get(); }
    ui::button::GreenButton* agreeBtn() const { return _agreeBtn.get(); }
    ui::button::GreenButton* refuseBtn() const { return _refuseBtn.get(); }
    engine::text::TextField* agrTf() const { return _agrTf.get(); }
    items::TextBgItem* nameItem() const { return _nameItem.get(); }
    items::TextBgItem* levelItem() const { return _levelItem.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* msgTf() const { return _msgTf.get(); }
    engine::display::Quad* bgArea() const { return _bgArea.get(); }

private:
    void call(const platform::Function& fun);

    platform::Json _data;
    platform::Function _clickFun;
    int32_t _msgTy = 1;
    platform::Ref<engine::display::Quad> _bgArea;
    platform::Ref<managers::TouchManager> _tm;
    platform::Ref<items::TextBgItem> _nameItem;
    platform::Ref<items::TextBgItem> _levelItem;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _msgTf;
    platform::Ref<ui::button::GreenButton> _agreeBtn;
    platform::Ref<ui::button::GreenButton> _refuseBtn;
    platform::Ref<ui::button::GreenButton> _greenBtn;
    platform::Ref<engine::text::TextField> _agrTf;
};

}  // namespace game::gameScene::grudge
