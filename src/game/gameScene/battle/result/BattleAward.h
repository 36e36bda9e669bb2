#pragma once

#include <string>

#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/items/Equipment.h"
#include "game/items/PropsIcon.h"
#include "game/items/SkillIcon.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/ReelWindow.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::battle::result {

// The popup of a piece a battle won: an equipment or a skill from the reply's "award" (the
// action button takes it and closes), or an equipment fragment from a "block" of type 2 (the
// action button leads to the forge). One popup at a time; closing disposes it, so the next
// `gi()` builds a fresh one.
class BattleAward : public ui::windows::ReelWindow {
public:
    static constexpr const char* EQUIP = "equipment";
    static constexpr const char* SKILL = "skill";
    static constexpr const char* EQUIPFRAG = "equipfrag";
    // The activity entry of the equipment forge.
    static constexpr int32_t FORGE_ENTRY = 5;

    BattleAward();
    PLATFORM_CLASS_NAME("game.gameScene.battle.result::BattleAward")

    static BattleAward* gi();
    // The popup if built, else null.
    static BattleAward* current() { return instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // Fills the popup for an award (isBlock false) or a block of type 2 (isBlock true). Ids are
    // read as integers; a record the configuration lacks leaves the texts empty and no picture.
    // An award of another kind keeps the built state, whose button only closes the popup.
    void setAwadData(const platform::Json& award, bool isBlock);
    void gotoEquipForge();
    void onLeftClick();
    void onClose(bool flag = false) override;
    void destory(bool flag = false) override;
    void noviceClose();

    // Called when the popup closes, before it goes.
    platform::Function closeFun;

    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* decInfo() const { return _decInfo.get(); }
    engine::text::TextField* decTf() const { return _decTf.get(); }
    ui::button::GreenBigButton* leftBtn() const { return _leftBtn.get(); }
    items::Equipment* equipIcon() const { return _equipIcon.get(); }
    items::SkillIcon* skillIcon() const { return _skillIcon.get(); }
    items::PropsIcon* propIcon() const { return _propIcon.get(); }

protected:
    void initPopUpUI() override;

private:
    enum class Action { Close, Take, Forge };
    void onAction();
    void placeIcon(engine::display::DisplayObject& icon);

    static inline platform::Ref<BattleAward> instance;

    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _decInfo;
    platform::Ref<engine::text::TextField> _decTf;
    platform::Ref<ui::button::GreenBigButton> _leftBtn;
    platform::Ref<items::Equipment> _equipIcon;
    platform::Ref<items::SkillIcon> _skillIcon;
    platform::Ref<items::PropsIcon> _propIcon;
    Action _action = Action::Close;
};

}  // namespace game::gameScene::battle::result
