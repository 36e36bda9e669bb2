#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/RunState.h"
#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/Scene.h"
#include "game/gameScene/cardOffice/CardInherInfo.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/PropsItem.h"
#include "game/model/CardInfoVo.h"
#include "game/model/CardVo.h"
#include "game/net/OneRequest.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Value.h"

namespace game::gameScene::cardOffice {

// Inheritance: one card (the slave, picked in the card office) is fed into another (the master).
// The scene shows the master, the slave with the server's preview of the experience it gives and
// the master's level after it ("/card/checkLevel", no spinner), lets the player choose the
// medicine, sends the inheritance ("/card/inherit") and shows the master before and after. Only
// the current pair's preview is shown; a new slave blanks it until its own reply. Without a slave
// nothing is sent. The exit goes back to where the scene was opened from (comeFrom).
class CardInheritanceScene : public Scene, public ISceneHandOver {
public:
    static constexpr int32_t INHER = 1;
    static constexpr int32_t INHER_BEFOR = 2;
    static constexpr int32_t INHER_AFTER = 3;
    static constexpr int32_t HIGH_MEDICINE = 1010;
    static constexpr int32_t COMMON_MEDICINE = 1011;
    // Where the scene was opened from: 1 the card detail, 2 the card office, else the scene left.
    static inline int32_t comeFrom = 0;

    CardInheritanceScene();
    ~CardInheritanceScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.cardOffice::CardInheritanceScene")

    // Registers the scene for the controller's "cardInheritance" slot.
    static void registerScene();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    // The instance id of the master shown last, 0 before any.
    static int32_t masterCid() { return sMasterCid; }

    void setType(int32_t value) { _type = value; }
    int32_t type() const { return _type; }
    void setCardVO(const platform::Ref<model::CardVo>& value);
    void setSelVO(const platform::Ref<model::CardVo>& value);

    void initialize() override;
    // The slave handed back by the card office keeps the way back of the first opening.
    void setLastScene(IScene* value) override;
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    void onEmpCardHead();
    void onChangeClick();
    void clickSelectItem(int32_t itemId);
    void onInherClick();
    void onExitClick();
    void onInherSucc(const platform::Json& result);
    // The preview reply of the pair shown: entries by item id, each {"exp", "level"}.
    void onCheckResult(const platform::Json& result);

    model::CardVo* cardVO() const { return _cardVO.get(); }
    model::CardVo* selVO() const { return _selVO.get(); }
    int32_t selectMed() const { return _selectMed; }
    engine::text::TextField* expTf() const { return _expTf.get(); }
    engine::text::TextField* currLvTf() const { return _currLvTf.get(); }
    engine::text::TextField* propsTf() const { return _propsTf.get(); }
    engine::text::TextField* levelTf() const { return _levelTf.get(); }
    engine::text::TextField* slInfo1() const { return _slInfo1.get(); }
    engine::display::Sprite* showSpr() const { return _showSpr.get(); }
    engine::display::Sprite* aftSpr() const { return _aftSpr.get(); }
    items::CardHeadIcon* headIcon() const { return _headIcon.get(); }
    items::CardHeadIcon* empIcon() const { return _empIcon.get(); }
    items::PropsItem* pan() const { return _pan.get(); }
    CardInherInfo* leftInfo() const { return _leftInfo.get(); }
    CardInherInfo* rightInfo() const { return _rightInfo.get(); }
    ui::button::GreenBigButton* leftBtn() const { return _leftBtn.get(); }
    ui::button::GreenBigButton* rightBtn() const { return _rightBtn.get(); }

private:
    void setInterUI();
    void setButton();
    void setInherShowUI();
    void setAfterUI();
    void setInherData();
    void sendPreview();
    void updataIniterData();
    void setItemData(int32_t sitemId = 0);
    double winY() const;

    static inline int32_t sMasterCid = 0;

    int32_t _type = 0;
    int32_t _selectMed = 0;
    platform::Ref<model::CardVo> _cardVO;
    platform::Ref<model::CardInfoVo> _cardInfo;
    platform::Ref<model::CardVo> _selVO;
    platform::Ref<model::CardInfoVo> _selInfo;
    platform::Ref<model::CardVo> _befVO;
    platform::Json _initerData;
    // Counts the previews asked for: a reply of an earlier one is not shown.
    int32_t mPreviewSeq = 0;

    ui::windows::WindowsBgB* _winBg = nullptr;
    platform::Ref<engine::display::Sprite> _baseSpr;
    platform::Ref<tools::ButtonGroup> _trainLab;
    platform::Ref<engine::text::TextField> _info;
    platform::Ref<engine::display::Image> _arrowImg;
    platform::Ref<items::CardHeadIcon> _headIcon;
    platform::Ref<items::CardHeadIcon> _empIcon;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _levelTf;
    platform::Ref<engine::display::Image> _rankImg;
    platform::Ref<engine::text::TextField> _slInfo1;
    platform::Ref<engine::text::TextField> _slInfo2;
    platform::Ref<engine::display::Image> _rarityImg;
    platform::Ref<engine::display::Sprite> _showSpr;
    platform::Ref<engine::display::Image> _bImg;
    platform::Ref<engine::text::TextField> _infoTf;
    platform::Ref<items::PropsItem> _pan;
    platform::Ref<engine::text::TextField> _propsTf;
    platform::Ref<engine::text::TextField> _selNmTf;
    platform::Ref<engine::text::TextField> _shInfoTf;
    platform::Ref<engine::text::TextField> _expTf;
    platform::Ref<engine::text::TextField> _currLvTf;
    platform::Ref<engine::display::Image> _arrowImg1;
    platform::Ref<engine::display::Sprite> _aftSpr;
    platform::Ref<engine::text::TextField> _resInfo;
    platform::Ref<engine::text::TextField> _arlInfo;
    platform::Ref<CardInherInfo> _leftInfo;
    platform::Ref<CardInherInfo> _rightInfo;
    platform::Ref<ui::button::GreenBigButton> _leftBtn;
    platform::Ref<ui::button::GreenBigButton> _rightBtn;
    // The inheritance out.
    net::OneRequest _inheriting;
};

}  // namespace game::gameScene::cardOffice
