#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/display/Image.h"
#include "game/RunState.h"
#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/cardInfo/CardBaseInfo.h"
#include "game/gameScene/cardInfo/CardEquipment.h"
#include "game/gameScene/cardInfo/CardTotalPrice.h"
#include "game/gameScene/cardInfo/RolePan.h"
#include "game/gameScene/cardInfo/ui/CardInfoUI.h"
#include "game/tools/BaseButton.h"
#include "game/ui/gameUI/CardCombInfo.h"

namespace game::gameScene::cardInfo {

// The card detail and line-up scene: the line-up one position at a time. The head strip, the
// paged card faces and the controller's entry points select a position; the stat block, the
// partner combinations, the price plate and the two slot rows then show its card. A placed face
// opens the card window (change, training, inheritance); an empty face opens the card office to
// choose a card for the first free position. The scene sends nothing itself.
class CardInfoScene : public ui::CardInfoUI, public ISceneHandOver {
public:
    // The card shown last here, read by other scenes.
    static inline int32_t DEFAULT_CID = -1;
    static inline platform::Ref<model::CardVo> DEFAULT_CVO;

    CardInfoScene();
    ~CardInfoScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.cardInfo::CardInfoScene")

    // Registers the scene for the controller's "cardInfo" slot and lets the slot saves read the
    // card shown last.
    static void install();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    void initialize() override;

    // Built and drawn first in one frame, it outlasted the frame.
    bool warmsUpBeforeShowing() const override { return true; }
    void switchIn() override;
    void switchOut() override {}
    void disposeScene() override {}
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    // selectIdx from 0, else the position of the placed card with instance id selectId; a card
    // that is not owned or not placed changes nothing.
    void setCardInfo(int32_t selectId, int32_t selectIdx);
    void changeSelectCard(int32_t cid);
    void updataCardSkill();
    void updataCardEquip();
    void checkShowAddCard() override;
    void openEquipWindow(bool isOpen);
    void noviceCard(int32_t type, int32_t sty);

    int32_t index() const { return _index; }
    model::CardVo* cardVo() const { return _cardVo.get(); }
    RolePan* rolePan() const { return _rolePan.get(); }
    CardBaseInfo* baseInfo() const { return _baseInfo.get(); }
    game::ui::gameUI::CardCombInfo* combInfo() const { return _combInfo.get(); }
    CardTotalPrice* totalPrice() const { return _totalPrice.get(); }
    CardEquipment* skillPan() const { return _skillPan.get(); }
    CardEquipment* equipPan() const { return _equipPan.get(); }
    tools::BaseButton* layBtn() const { return _layBtn.get(); }

protected:
    void scrollListItem(int32_t index) override;
    void onListItemClick(int32_t index) override;

private:
    void clickHeadHandler(int32_t index);
    void setSelectByIdx();
    void selectCard();
    void setInfoVis(bool cardbool = true);
    void onCloseCardWindow();
    void layLineUp();
    void layCallBack(int32_t type);
    void onChangeCard();
    void onTrainClick();
    void onInherClick();
    // The card placed at a position, or null.
    static platform::Ref<model::CardVo> cardAt(int32_t position);
    static void closeCardWindow();

    int32_t _index = 0;
    platform::Ref<model::CardVo> _cardVo;
    platform::Ref<RolePan> _rolePan;
    platform::Ref<CardBaseInfo> _baseInfo;
    platform::Ref<game::ui::gameUI::CardCombInfo> _combInfo;
    platform::Ref<CardTotalPrice> _totalPrice;
    platform::Ref<CardEquipment> _skillPan;
    platform::Ref<CardEquipment> _equipPan;
    platform::Ref<engine::display::Image> _bgImg;
    platform::Ref<tools::BaseButton> _layBtn;
};

}  // namespace game::gameScene::cardInfo
