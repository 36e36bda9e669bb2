#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/gameScene/cardInfo/CardBaseInfo.h"
#include "game/gameScene/cardInfo/CardTotalPrice.h"
#include "game/gameScene/cardInfo/RolePan.h"
#include "game/gameScene/cardInfo/ui/CardInfoUI.h"
#include "game/model/CardVo.h"
#include "game/ui/button/CloseButton.h"
#include "game/ui/gameUI/CardCombInfo.h"
#include "game/ui/windows/cardInfo/PropsPan.h"

namespace game::gameScene::cardInfo {

// Another player's line-up, read-only, as a popup on the window layer: the head strip, the paged
// card faces and, for the selected card, its values, partner combinations, price, skills and
// equipment. The view asks the server for the line-up ("/user/getDeckInfo") and shows itself with
// the reply; it offers browsing and closing only. The list and the faces are made once and
// reused by later views.
class ViewRivalCardPan : public ui::CardInfoUI {
public:
    // A read-only row of three slots (1 skills, 2 equipment) whose items come from the static
    // tables by the card's template ids, with the levels stored in the card.
    class ViewCardProps : public engine::display::Sprite {
    public:
        explicit ViewCardProps(int32_t type);
        PLATFORM_CLASS_NAME("game.gameScene.cardInfo::ViewRivalCardPan::ViewCardProps")

        void setEquipments(const model::CardVo& cardVO);
        void setDefaultInfo();
        game::ui::windows::cardInfo::PropsPan* props(int i) const {
            return _props[static_cast<size_t>(i)].get();
        }

    private:
        static platform::Ref<platform::Object> getSkillVO(int32_t skillId);
        static platform::Ref<platform::Object> getEquipVO(int32_t equipId);

        int32_t _type = 1;
        std::vector<platform::Ref<game::ui::windows::cardInfo::PropsPan>> _props;
    };

    ViewRivalCardPan();
    ~ViewRivalCardPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.cardInfo::ViewRivalCardPan")

    static ViewRivalCardPan* gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // Asks for the line-up of the player with that id; the view shows with the reply.
    void openView(const std::string& userId);
    void onViewResut(const platform::Json& result);
    void loadOver();
    void clickHeadHandler(int32_t index);
    void onClose();

    int32_t index() const { return _index; }
    const std::vector<platform::Ref<model::CardVo>>& cardData() const { return _cardData; }
    size_t pooledFaces() const { return _cardItems.size(); }
    // How often the list was given the faces of a view.
    int32_t listFills() const { return _listFills; }
    model::CardVo* selectVO() const { return _selectVO.get(); }
    RolePan* rolePan() const { return _rolePan.get(); }
    CardBaseInfo* baseInfo() const { return _baseInfo.get(); }
    game::ui::gameUI::CardCombInfo* combInfo() const { return _combInfo.get(); }
    CardTotalPrice* totalPrice() const { return _totalPrice.get(); }
    ViewCardProps* skillPan() const { return _skillPan.get(); }
    ViewCardProps* equipPan() const { return _equipPan.get(); }
    game::ui::button::CloseButton* closeBtn() const { return _closeBtn.get(); }
    engine::text::TextField* titleTf() const { return _titleTf.get(); }

protected:
    void addCardList() override;
    void addListData() override;
    void scrollListItem(int32_t index) override;
    void onListItemClick(int32_t) override {}

private:
    void initPopUpUI();
    const platform::Json* getCardObj(int32_t cardId) const;
    void setCardData(const std::vector<int32_t>& headData);
    void setSelectByIdx();
    void selectCard();
    void setInfoVis(bool cardbool);
    void addViewPan();

    platform::Ref<engine::text::TextField> _titleTf;
    platform::Ref<game::ui::button::CloseButton> _closeBtn;
    platform::Ref<RolePan> _rolePan;
    platform::Ref<CardBaseInfo> _baseInfo;
    platform::Ref<game::ui::gameUI::CardCombInfo> _combInfo;
    platform::Ref<CardTotalPrice> _totalPrice;
    platform::Ref<ViewCardProps> _skillPan;
    platform::Ref<ViewCardProps> _equipPan;
    platform::Json _cdata = platform::Json::array();
    std::vector<platform::Ref<model::CardVo>> _cardData;
    std::vector<platform::Value> _cardItems;
    platform::Ref<model::CardVo> _selectVO;
    int32_t _index = 0;
    int32_t _itemIdx = 0;
    // The faces of the current view are in the list.
    bool _filled = false;
    int32_t _listFills = 0;
};

}  // namespace game::gameScene::cardInfo
