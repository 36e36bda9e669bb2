#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/TextureAtlas.h"
#include "game/gameScene/campbattle/CBattleItem.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/button/GreenButton.h"
#include "game/ui/button/OrangeButton.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::campbattle {

// The tourney in its battle period: the camp's donations, the period's countdown, the two
// camps' scores on a split bar, the top list, and at the bottom the battle button with its
// cool-down between the four buff buttons. Built once and kept by the scene; every list reply
// of the period refreshes it. Each refresh sets the six action buttons from the player's
// record and the cool-down; the countdown keeps the period's end moment on the server clock.
class CampBattlePan : public engine::display::Sprite {
public:
    // A buff button with its current percentage written above it.
    class AddButton : public engine::display::Sprite {
    public:
        AddButton(platform::Function callback, const std::string& label);
        PLATFORM_CLASS_NAME("game.gameScene.campbattle::CampBattlePan::AddButton")
        void setEnabled(bool value);
        bool enabled() const;
        void setProperty(int32_t v);
        void dispose() override;
        ui::button::OrangeButton* btn() const { return _btn.get(); }
        engine::text::TextField* textTf() const { return _textTf.get(); }

    private:
        platform::Ref<engine::text::TextField> _textTf;
        platform::Ref<ui::button::OrangeButton> _btn;
    };

    static constexpr int32_t TOTAL = 5000;
    // The score bar: the window is 500 wide, each half 438.
    static constexpr double BAR_HALF = 438;

    CampBattlePan(engine::textures::TextureAtlas* ta, const platform::Json& rankAward,
                  const platform::Json& campAward);
    ~CampBattlePan() override;
    PLATFORM_CLASS_NAME("game.gameScene.campbattle::CampBattlePan")

    void setCampData(const platform::Json& list, const platform::Json& data);
    void setCostTime(double seconds);
    void goonCDTime();
    void stopCDTime();
    void updataProperty(int32_t hp, int32_t atk, int32_t def, int32_t wis);
    void setScoreBar(int32_t a, int32_t b);
    // Called when the battle period's countdown has run out (once per end moment).
    platform::Function onPeriodOver;
    // Called after a refused battle (the period not begun or over on the server, say).
    platform::Function onRefused;

    void onBattleClick();
    void onBattleResult(const platform::Json& reply);
    void onBattleFailed();
    void cdTimeBack();
    void callFun();
    void onAwardClick();
    void onAllClick();
    void allSure(const platform::Value& n);
    void onAllResult(const platform::Json& reply);
    void onAttackClick();
    void onHpClick();
    void onDefClick();
    void onWillClick();
    void sendURL(const std::string& type);
    void onAddResult(const platform::Json& reply);
    void onExitClick();
    void dispose() override;

    // For tests and the flow.
    engine::display::Image* leftBar() const { return _leftBar.get(); }
    engine::display::Image* rightBar() const { return _rightBar.get(); }
    engine::text::TextField* lnumTf() const { return _lnumTf.get(); }
    engine::text::TextField* rnumTf() const { return _rnumTf.get(); }
    engine::text::TextField* totalNum() const { return _totalNum.get(); }
    engine::text::TextField* scTf() const { return _scTf.get(); }
    engine::text::TextField* cdTf() const { return _cdTf.get(); }
    engine::text::TextField* timeTf() const { return _timeTf.get(); }
    ui::button::OrangeButton* totalBtn() const { return _totalBtn.get(); }
    ui::button::GreenButton* awardBtn() const { return _awardBtn.get(); }
    ui::button::GreenBigButton* closeBtn() const { return _closeBtn.get(); }
    ui::button::GreenButton* battleBtn() const { return _battleBtn.get(); }
    AddButton* hpBtn() const { return _hpBtn.get(); }
    AddButton* attBtn() const { return _attBtn.get(); }
    AddButton* defBtn() const { return _defBtn.get(); }
    AddButton* willBtn() const { return _willBtn.get(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    // The rows shown now, in order.
    std::vector<CBattleItem*> shownRows() const;
    size_t pooledRows() const { return _itemArr.size(); }
    int32_t cdTime() const { return _cdTime; }
    double saveTime() const { return _saveTime; }
    bool hasRecord() const { return _hasRecord; }

private:
    void initUI();
    void setButtonUI();
    void setRoll();
    void updateButtons();
    void openBuffDialogue(const std::string& title, const std::string& sentence,
                          void (CampBattlePan::*sure)());
    void powerSureHp();
    void attSure();
    void powerSureDef();
    void powerSureWill();
    platform::Ref<engine::textures::Texture> campTexture(const std::string& name) const;

    platform::Ref<engine::textures::TextureAtlas> _ta;
    std::vector<platform::Value> _camps;
    platform::Json _rankAward;
    platform::Json _campAward;
    platform::Ref<engine::display::Image> _topLine;
    platform::Ref<engine::text::TextField> _timeInfo;
    platform::Ref<engine::text::TextField> _timeTf;
    platform::Ref<engine::display::Image> _leftBg;
    platform::Ref<engine::display::Image> _rightBg;
    platform::Ref<engine::display::Image> _leftLogo;
    platform::Ref<engine::display::Image> _rightLogo;
    platform::Ref<engine::display::Image> _leftBar;
    platform::Ref<engine::display::Image> _rightBar;
    platform::Ref<engine::text::TextField> _lnumTf;
    platform::Ref<engine::text::TextField> _rnumTf;
    platform::Ref<engine::display::Sprite> _barSpr;
    platform::Ref<engine::text::TextField> _totalTf;
    platform::Ref<engine::text::TextField> _totalNum;
    platform::Ref<ui::button::OrangeButton> _totalBtn;
    platform::Ref<ui::button::GreenButton> _awardBtn;
    platform::Ref<ui::button::GreenBigButton> _closeBtn;
    platform::Ref<engine::display::Sprite> _btnSpr;
    platform::Ref<engine::display::Image> _btnBg;
    platform::Ref<AddButton> _attBtn;
    platform::Ref<AddButton> _hpBtn;
    platform::Ref<AddButton> _defBtn;
    platform::Ref<AddButton> _willBtn;
    platform::Ref<ui::button::GreenButton> _battleBtn;
    platform::Ref<engine::text::TextField> _scTf;
    platform::Ref<engine::text::TextField> _cdTf;
    double _saveTime = 0;
    double _cutTime = 0;
    int32_t _totalN = 0;
    std::vector<platform::Value> _itemArr;
    int32_t _itemLen = 0;
    int32_t _cdTime = 0;
    int32_t _addNum = 0;
    std::string _type;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
    platform::Ref<toolkit::data::ListCollection> iconListConllection;
    bool _hasRecord = true;
    bool _battleOut = false;
    // A battle's cool-down runs (until the tick after its last second).
    bool _cooling = false;
    // The end moment whose run-out has been reported already.
    double _overReported = -1;
};

}  // namespace game::gameScene::campbattle
