#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <string>
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/Scene.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/items/TextBgItem.h"
#include "game/model/SkillVo.h"
#include "game/net/OneRequest.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/button/GreenButton.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Value.h"

namespace game::gameScene::skillScene {

// Skill strengthening: a target skill (one the player owns, or a card's own skill) fed with up
// to five other skills through "/skill/strengthenSkill". The sacrifices come from the chooser or
// from put all; the cost line shows the price and the chance the server draws against (the sum
// of the rates of the target's rarity against each sacrifice's, at most 100). The reply shows
// success or failure with the level and value before and after; the sacrifices are gone either
// way. Made once and reused for every target.
class SkillUpgradeScene : public Scene, public ISceneHandOver {
public:
    static constexpr size_t SLOTS = 5;
    // The id of the current target, which the chooser leaves out.
    static inline int32_t selectSkillId = 0;

    SkillUpgradeScene();
    ~SkillUpgradeScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.skillScene::SkillUpgradeScene")

    // Registers the scene for the controller's "skillUpgrade" slot.
    static void registerScene();

    // The target; clears the choice of sacrifices.
    void setSkillVO(const platform::Ref<model::SkillVo>& vo);
    void setCardId(int32_t value) { _cardId = value; }
    void setHasTalentSkill(bool value) { _hasTalentSkill = value; }
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    void initialize() override;
    void switchOut() override {}
    void switchIn() override {}
    void disposeScene() override {}

    void onAddClick(engine::events::Event* event);
    void clickAllPut();
    void clickUpgrade();
    void onStrenSucc(const platform::Json& data);
    void goonUpgrade();
    void clickExit();

    // The chance shown beside the cost: the sum of the rates, at most 100.
    static int32_t successChance(const model::SkillVo& target,
                                 const std::vector<platform::Value>& sacrifices);

    model::SkillVo* skillVO() const { return _skillVO.get(); }
    int32_t cardId() const { return _cardId; }
    bool hasTalentSkill() const { return _hasTalentSkill; }
    int32_t selLeng() const { return _selLeng; }
    items::EquipmentItemIcon* propsPan() const { return _propsPan.get(); }
    items::EquipmentItemIcon* slot(size_t i) const { return _props[i].get(); }
    engine::display::Image* lineBg() const { return _lineBg.get(); }
    engine::display::Image* centBg() const { return _centBg.get(); }
    engine::display::Sprite* selSpr() const { return _selSpr.get(); }
    engine::display::Sprite* upView() const { return _upView.get(); }
    engine::display::Sprite* upResult() const { return _upResult.get(); }
    engine::text::TextField* upInfoTf() const { return _upInfoTf.get(); }
    engine::text::TextField* needTf() const { return _needTf.get(); }
    engine::text::TextField* perTf() const { return _perTf.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* attTxt() const { return _attTxt.get(); }
    items::TextBgItem* levelItem() const { return _levelItem.get(); }
    items::TextBgItem* resultTf() const { return _resultTf.get(); }
    items::TextBgItem* lvItem1() const { return _lvItem1.get(); }
    items::TextBgItem* lvItem2() const { return _lvItem2.get(); }
    items::TextBgItem* proItem1() const { return _proItem1.get(); }
    items::TextBgItem* proItem2() const { return _proItem2.get(); }
    ui::button::GreenButton* goonBtn() const { return _goonBtn.get(); }
    ui::button::GreenButton* exitBtn() const { return _exitBtn.get(); }
    ui::button::GreenButton* allputBtn() const { return _allputBtn.get(); }
    ui::button::GreenButton* upBtn() const { return _upBtn.get(); }

private:
    void setUpgradeInfo();
    void setSkillInfo();
    void upgradeInfo();
    void setResult(bool succ);
    void setSelectsEmp();
    // A strengthening button with the worded label.
    platform::Ref<ui::button::GreenButton> getBtn(const std::string& label,
                                                  platform::Function handler);
    std::string valueText(double value) const;

    // Its own build flag: Scene::_isInit is the scene protocol's.
    bool _upgradeBuilt = false;
    platform::Ref<model::SkillVo> _skillVO;
    int32_t _cardId = 0;
    bool _hasTalentSkill = false;
    int32_t _selId = 0;
    std::vector<platform::Value> _itemArr;
    int32_t _selLeng = 0;
    // The sacrifices of the request in flight, which its reply removes.
    std::vector<int32_t> _sentIds;

    ui::windows::WindowsBgB* _winBg = nullptr;
    std::array<platform::Ref<items::EquipmentItemIcon>, SLOTS> _props;
    platform::Ref<items::EquipmentItemIcon> _propsPan;
    platform::Ref<engine::display::Image> _rankImg;
    platform::Ref<engine::display::Image> _lvImg;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _attTxt;
    platform::Ref<items::TextBgItem> _levelItem;
    platform::Ref<engine::display::Image> _attImg;
    platform::Ref<engine::display::Sprite> _selSpr;
    platform::Ref<engine::display::Image> _centBg;
    platform::Ref<engine::display::Image> _lineBg;
    platform::Ref<engine::text::TextField> _upInfoTf;
    platform::Ref<engine::display::Sprite> _upView;
    platform::Ref<engine::text::TextField> _strenInfo;
    platform::Ref<engine::text::TextField> _perTf;
    platform::Ref<engine::text::TextField> _needinfo;
    platform::Ref<engine::display::Image> _goldIcon;
    platform::Ref<engine::text::TextField> _needTf;
    platform::Ref<engine::display::Sprite> _upResult;
    platform::Ref<items::TextBgItem> _resultTf;
    platform::Ref<items::TextBgItem> _lvItem1;
    platform::Ref<items::TextBgItem> _lvItem2;
    platform::Ref<items::TextBgItem> _proItem1;
    platform::Ref<items::TextBgItem> _proItem2;
    platform::Ref<engine::display::Image> _arrIcon;
    platform::Ref<ui::button::GreenButton> _goonBtn;
    platform::Ref<ui::button::GreenButton> _exitBtn;
    platform::Ref<ui::button::GreenButton> _allputBtn;
    platform::Ref<ui::button::GreenButton> _upBtn;
    platform::Ref<tools::ButtonGroup> _strenLab;
    // The strengthening out (one at a time).
    net::OneRequest _strengthening;
};

}  // namespace game::gameScene::skillScene
