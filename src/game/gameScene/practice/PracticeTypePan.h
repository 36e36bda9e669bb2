#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "game/gameScene/practice/PracticeCard.h"
#include "game/items/PropertyIcon.h"
#include "game/items/TextBgItem.h"
#include "game/ui/button/GreenButton.h"
#include "game/ui/gameUI/ExSlot.h"
#include "platform/Value.h"

namespace game::gameScene::practice {

// The feeding panel of one practice attribute: above, its picture, name, level, value and the
// value one level up; below, an experience bar between the player's cards outside the line-up
// (left) and fragments (right). Every chosen card or fragment moves a preview of level, value
// and bar that the panel keeps; confirm hands the choice to the scene, dismiss gives it back.
// The lists show once both have loaded (the cards first, then the fragments).
class PracticeTypePan : public engine::display::Sprite {
public:
    using SureFun = std::function<void(const std::vector<int32_t>& cards,
                                       const std::string& shadows, int32_t type)>;
    using CancelFun = std::function<void()>;

    PracticeTypePan(SureFun sureFun, CancelFun cancelFun);
    ~PracticeTypePan() override;
    PLATFORM_CLASS_NAME("game.gameScene.practice::PracticeTypePan")

    // Shows an attribute record (with "need", "grow" and "name"); the preview starts from it.
    void setTypeData(const platform::Json& data, int32_t type);
    // After an accepted feed: books the choice out of the player's state and reloads the lists.
    void updateList();
    void loadCardOver();
    void selectPCard(int32_t cardId, int32_t cid, int32_t type);
    // True when the preview stays in its level; otherwise it climbs every level the experience
    // covers (none while the requirement is 0 or less).
    bool checkUpgrade();
    void updataInfo();
    void updataExp();
    void onSureClick();
    void onDismissClick();
    // Gives every chosen head its count back (the scene left with the panel open).
    void revertChoice();
    // The attribute's picture of the icon atlas.
    platform::Ref<engine::textures::Texture> getItemIcon() const;
    static std::string iconName(int32_t type);

    int32_t type() const { return _type; }
    int32_t currExp() const { return _currExp; }
    int32_t totalExp() const { return _totalExp; }
    int32_t currLv() const { return _currLv; }
    int32_t currVal() const { return _currVal; }
    const std::vector<int32_t>& cardIds() const { return _cardIds; }
    PracticeCard* leftPan() const { return _leftPan.get(); }
    PracticeCard* rightPan() const { return _rightPan.get(); }
    ui::button::GreenButton* okBtn() const { return _okBtn.get(); }
    ui::button::GreenButton* disBtn() const { return _disBtn.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* levelTf() const { return _levelTf.get(); }
    engine::text::TextField* expTf() const { return _expTf.get(); }
    items::TextBgItem* numItem() const { return _numItem.get(); }
    items::TextBgItem* nextItem() const { return _nextItem.get(); }
    items::TextBgItem* levelItem() const { return _levelItem.get(); }
    engine::display::Image* logo() const { return _logo.get(); }
    ui::gameUI::ExSlot* expBar() const { return _expBar.get(); }

private:
    void setPraUI();
    void setShowUI();
    // The record's "grow" (0 when it is no finite number).
    double grow() const;

    int32_t _type = 0;
    SureFun _sureFun;
    CancelFun _cancelFun;
    std::vector<int32_t> _cardIds;
    platform::Ref<ui::button::GreenButton> _disBtn;
    platform::Ref<ui::button::GreenButton> _okBtn;
    platform::Ref<engine::display::Image> _logo;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _currInfo;
    platform::Ref<items::TextBgItem> _numItem;
    platform::Ref<items::TextBgItem> _levelItem;
    platform::Ref<engine::text::TextField> _nextInfo;
    platform::Ref<items::TextBgItem> _nextItem;
    platform::Ref<items::PropertyIcon> _aproIcon;
    platform::Ref<items::PropertyIcon> _bproIcon;
    platform::Ref<engine::display::Sprite> _showSpr;
    platform::Ref<engine::text::TextField> _levelTf;
    platform::Ref<engine::display::Image> _numImg;
    platform::Ref<engine::display::Image> _leftBg;
    platform::Ref<engine::display::Image> _rightBg;
    platform::Ref<PracticeCard> _leftPan;
    platform::Ref<PracticeCard> _rightPan;
    platform::Ref<ui::gameUI::ExSlot> _expBar;
    platform::Ref<engine::display::Image> _expBg;
    platform::Ref<engine::text::TextField> _expTf;
    int32_t _loadIdx = 0;
    platform::Json _data = platform::Json::object();
    int32_t _currExp = 0;
    int32_t _totalExp = 0;
    int32_t _currLv = 0;
    int32_t _currVal = 0;
};

}  // namespace game::gameScene::practice
