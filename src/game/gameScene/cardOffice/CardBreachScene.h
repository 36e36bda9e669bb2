#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/Scene.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/TextBgItem.h"
#include "game/model/CardVo.h"
#include "game/net/OneRequest.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/button/GreenBigButton.h"
#include "platform/Value.h"

namespace game::gameScene::cardOffice {

// Breakthrough: the player spends fragments of a card template to raise the stage of the owned
// card of that template, which raises its potential. The scene is handed the fragment record; one
// "/card/shadow_breach" request does a stage, and the cost and gain of the stage after it come
// from the "upgrade" rule of card_merge by the template's rarity.
class CardBreachScene : public Scene, public ISceneHandOver {
public:
    // One labelled value on a plate, optionally with a green "+gain" beside the value.
    class TextBg : public engine::display::Sprite {
    public:
        TextBg(const std::string& label, bool hasAdd, uint32_t color, int32_t offset);
        PLATFORM_CLASS_NAME("game.gameScene.cardOffice::CardBreachScene::TextBg")

        void setTxtNum(int32_t value);
        // Writes "+value" for a value above 0; otherwise the text stays as it was.
        void setAddNum(int32_t value);
        void clearAdd();
        engine::text::TextField* rightTf() const { return _rightTf.get(); }
        engine::text::TextField* addTf() const { return _addTf.get(); }

    private:
        platform::Ref<items::TextBgItem> _plate;
        platform::Ref<engine::text::TextField> _rightTf;
        platform::Ref<engine::text::TextField> _addTf;
    };

    CardBreachScene();
    ~CardBreachScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.cardOffice::CardBreachScene")

    // Registers the scene for the controller's "cardBreach" slot.
    static void install();

    // The fragment record; the owned card of its template is looked up with it.
    void setCardVO(const platform::Ref<model::CardVo>& shadow);
    void initialize() override;
    void switchOut() override {}
    void switchIn() override {}
    void disposeScene() override {}
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    void setData(int32_t gained);
    void onBreachClick();
    void onResult(const platform::Json& reply);
    void onExitClick();

    model::CardVo* shadowVO() const { return _shadowVO.get(); }
    model::CardVo* ownedCard() const { return _cardVO.get(); }
    int32_t rarity() const { return _rarity; }
    engine::text::TextField* addTf() const { return _addTf.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* levelTf() const { return _levelTf.get(); }
    TextBg* stageItem() const { return _stageItem.get(); }
    TextBg* potItem() const { return _potItem.get(); }
    TextBg* needItem() const { return _needItem.get(); }
    TextBg* numItem() const { return _numItem.get(); }
    ui::button::GreenBigButton* exitBtn() const { return _exitBtn.get(); }
    ui::button::GreenBigButton* breachBtn() const { return _breachBtn.get(); }

private:
    net::OneRequest _breaching;
    void setBreachUI();
    void setCenterUI();

    platform::Ref<model::CardVo> _shadowVO;
    platform::Ref<model::CardInfoVo> _cardInfo;
    platform::Ref<model::CardVo> _cardVO;
    int32_t _rarity = 0;

    platform::Ref<tools::ButtonGroup> _labs;
    platform::Ref<engine::text::TextField> _addTf;
    platform::Ref<engine::display::Sprite> _baseSpr;
    platform::Ref<items::CardHeadIcon> _headIcon;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::display::Image> _rankImg;
    platform::Ref<engine::display::Image> _levelImg;
    platform::Ref<engine::text::TextField> _levelTf;
    platform::Ref<engine::display::Sprite> _centerSpr;
    platform::Ref<TextBg> _stageItem;
    platform::Ref<TextBg> _potItem;
    platform::Ref<TextBg> _needItem;
    platform::Ref<TextBg> _numItem;
    platform::Ref<ui::button::GreenBigButton> _exitBtn;
    platform::Ref<ui::button::GreenBigButton> _breachBtn;
};

}  // namespace game::gameScene::cardOffice
