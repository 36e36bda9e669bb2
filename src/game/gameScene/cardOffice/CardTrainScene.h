#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/Scene.h"
#include "game/gameScene/cardInfo/CardBaseInfo.h"
#include "game/items/CardHeadIcon.h"
#include "game/model/CardVo.h"
#include "game/net/OneRequest.h"
#include "game/tools/ButtonGroup.h"
#include "game/tools/RadioButton.h"
#include "game/ui/WordColours.h"
#include "game/ui/button/GreenBigButton.h"
#include "platform/Value.h"

namespace game::gameScene::cardOffice {

// Potential training of one owned card. A run is one "/card/train" request (normal or thorough,
// once or ten times); the server answers the new base values, their changes and the medicine
// left. The result is then shown beside the card's stored values and kept ("/card/train_confirm")
// or discarded (nothing sent). The scene computes no value itself; every entry starts at the
// choice with the option chosen last.
class CardTrainScene : public Scene, public ISceneHandOver {
public:
    // The potential medicine.
    static constexpr int32_t MEDICINE_ID = 1029;
    static constexpr uint32_t GAIN_COLOR = 0x4ED230;
    // A light red: the frame behind the changes is dark (the red 0xDB2A29 read at 2.3:1 there).
    static constexpr uint32_t LOSS_COLOR = ui::WordColours::DARK_WARNING;

    CardTrainScene();
    ~CardTrainScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.cardOffice::CardTrainScene")

    // Registers the scene for the controller's "cardTrain" slot.
    static void install();

    void setCardVO(const platform::Ref<model::CardVo>& card);
    void initialize() override;
    void switchOut() override {}
    void switchIn() override {}
    void disposeScene() override {}
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    // "CLICK_RADIO" with the option's index.
    void onRadioClick(engine::events::Event* e);
    // The right button: a run in the choice, keeping the result in the result view.
    void onTrainClick();
    // The left button: back to the last scene in the choice, discarding the result otherwise.
    void onExitClick();
    void onTrainSucc(const platform::Json& reply);
    void onKeepTrainSucc(const platform::Json& reply);

    // 1 choice, 2 result shown.
    int32_t type() const { return _type; }
    int32_t selectIdx() const { return _selectIdx; }
    int32_t medicNum() const { return _medicNum; }
    model::CardVo* cardVO() const { return _cardVO.get(); }
    engine::text::TextField* potTf() const { return _potTf.get(); }
    engine::text::TextField* medTf() const { return _medTf.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    // The change texts in the order hp, atk, def, wis.
    engine::text::TextField* changeTf(int i) const {
        return _changeTfs[static_cast<size_t>(i)].get();
    }
    cardInfo::CardBaseInfo* cinfo() const { return _cinfo.get(); }
    cardInfo::CardBaseInfo* cinfo1() const { return _cinfo1.get(); }
    cardInfo::CardBaseInfo* cinfo2() const { return _cinfo2.get(); }
    engine::display::Sprite* cenSpr() const { return _cenSpr.get(); }
    engine::display::Sprite* aftSpr() const { return _aftSpr.get(); }
    engine::display::Sprite* baseSpr() const { return _baseSpr.get(); }
    tools::RadioButton* radioBtn() const { return _radioBtn.get(); }
    ui::button::GreenBigButton* leftBtn() const { return _leftBtn.get(); }
    ui::button::GreenBigButton* rightBtn() const { return _rightBtn.get(); }

private:
    net::OneRequest _training;
    void setTrainData();
    void refreshCardData();
    void refreshItemData();
    void setTrainUI();
    void setButton();
    void changeTrainUI(int32_t type);
    void setAfterTrainUI();

    int32_t _type = 1;
    int32_t _selectIdx = 0;
    int32_t _medicNum = 0;
    platform::Ref<model::CardVo> _cardVO;
    platform::Ref<model::CardInfoVo> _cardInfo;

    platform::Ref<engine::display::Sprite> _baseSpr;
    platform::Ref<engine::display::Sprite> _cenSpr;
    platform::Ref<engine::text::TextField> _info;
    platform::Ref<tools::ButtonGroup> _trainLab;
    platform::Ref<items::CardHeadIcon> _headIcon;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::display::Image> _rankImg;
    platform::Ref<engine::text::TextField> _levelTf;
    platform::Ref<cardInfo::CardBaseInfo> _cinfo;
    platform::Ref<engine::text::TextField> _potTf;
    platform::Ref<engine::text::TextField> _medTf;
    platform::Ref<tools::RadioButton> _radioBtn;
    platform::Ref<ui::button::GreenBigButton> _leftBtn;
    platform::Ref<ui::button::GreenBigButton> _rightBtn;

    platform::Ref<engine::display::Sprite> _aftSpr;
    platform::Ref<engine::text::TextField> _potTf1;
    platform::Ref<engine::text::TextField> _medTf1;
    platform::Ref<cardInfo::CardBaseInfo> _cinfo1;
    platform::Ref<cardInfo::CardBaseInfo> _cinfo2;
    // _hpTf, _atkTf, _defTf, _wisTf
    std::vector<platform::Ref<engine::text::TextField>> _changeTfs;
};

}  // namespace game::gameScene::cardOffice
