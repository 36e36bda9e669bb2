#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/cardOffice/PropsOfficeScene.h"
#include "game/model/CardVo.h"
#include "game/net/OneRequest.h"
#include "game/tools/BaseButton.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Value.h"

namespace game::gameScene::cardOffice {

// The card office: the player's cards or card fragments in the shared list. Browsing
// ("DEFAULT_LIST"), a card row opens training or inheritance, a fragment row the breakthrough or
// a summoning ("/card/shadow_recruit"). As a chooser it picks the card for a line-up position
// ("CHANGE_LIST": the line-up is saved and the card detail shows it) or the card to be fed in an
// inheritance ("INHER_LIST": the inheritance scene opens again with it); both choose among the
// cards, whatever tab was last shown, and the inheritance chooser leaves out its receiving card.
class CardOfficeScene : public PropsOfficeScene, public ISceneHandOver {
public:
    static constexpr const char* DEFAULT_LIST = "DEFAULT_LIST";
    static constexpr const char* CHANGE_LIST = "CHANGE_LIST";
    static constexpr const char* INHER_LIST = "INHER_LIST";

    CardOfficeScene();
    ~CardOfficeScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.cardOffice::CardOfficeScene")

    // Registers the scene for the controller's "cardOffice" slot.
    static void registerScene();

    const std::string& type() const { return _type; }
    void setType(const std::string& value) { _type = value; }
    void setLaber(int32_t idx);

    void initialize() override;
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    void onListItemClick(int32_t index) override;
    void clickButtonFun(const platform::Value& vo, int32_t index) override;
    void clickLeftButtonFun(const platform::Value& vo, int32_t index) override;
    void onOkClick();
    void onRankClick();
    void onCardInfoClick();
    void onRecruitSucc(const platform::Json& result);
    void noviceSelectCard(int32_t type);

    int32_t pageIdx() const { return _pageIdx; }
    int32_t itemType() const { return _itemType; }
    const std::vector<platform::Value>& itemData() const { return _itemData; }
    tools::ButtonGroup* labs() const { return _labs.get(); }
    tools::BaseButton* llabs() const { return _llabs.get(); }
    ui::button::GreenBigButton* rightBtn() const { return _rightBtn.get(); }
    ui::button::GreenButton* rankBtn() const { return _rankBtn.get(); }
    ui::button::GreenButton* cardBtn() const { return _cardBtn.get(); }

private:
    bool choosing() const { return _type == CHANGE_LIST || _type == INHER_LIST; }
    void onLabClick(engine::events::Event* e);
    void refreshListUI();
    void setLaberPos();
    void setListData();
    void loadList(int32_t itemType);
    void changeCardURL(int32_t cardId);
    void saveCallBack();
    void goTrainScene();
    void goInherScene();
    void onClick() {}
    platform::Ref<model::CardVo> chosenCard() const;

    std::string _type;
    std::string _saveType;
    int32_t _pageIdx = 0;
    int32_t _itemType = 0;
    int32_t _selectIdx = 0;
    platform::Ref<model::CardVo> _selectVO;
    int32_t _recruidCard = 0;
    platform::Ref<model::CardVo> _recruitCVO;
    // The card saved into the line-up last, and the receiving card the inheritance list was
    // read for.
    platform::Ref<model::CardVo> _savedVO;
    int32_t _listMaster = 0;
    platform::Ref<tools::ButtonGroup> _labs;
    platform::Ref<tools::BaseButton> _llabs;
    platform::Ref<ui::button::GreenBigButton> _rightBtn;
    platform::Ref<ui::button::GreenButton> _rankBtn;
    platform::Ref<ui::button::GreenButton> _cardBtn;
    // The summoning out.
    net::OneRequest _summoning;
};

}  // namespace game::gameScene::cardOffice
