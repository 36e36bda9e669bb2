#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/items/SelectBgItem.h"
#include "game/items/TextBgItem.h"
#include "game/ui/button/BlueButton.h"
#include "game/ui/button/GreenButton.h"
#include "platform/Function.h"
#include "platform/Object.h"

namespace game::items {

// The row of the shared office list: one owned card, one stack of card fragments, one piece of
// equipment or one skill, with number plates (strength, level, price), a rarity banner, a short
// text, an owner line (or the fragments still missing) and up to two buttons, whose taps call
// `clickLeftFun` / `clickFun` with (vo, index). The list fills a row once with one fill
// operation; a record of an unexpected kind shows the empty row.
class PropsSelectItem : public SelectBgItem {
public:
    // The list's kinds: below 11 equipment, 11 and above skills; background kinds.
    static constexpr int32_t DIFFERENT = 10;
    static constexpr int32_t SKILL = 11;
    static constexpr int32_t BGTYPE1 = 1;
    static constexpr int32_t BGTYPE2 = 2;
    // The buttons stand 130 apart: the skins' faces are narrowed to fit.
    static constexpr int32_t BUTTON_WIDTH = 120;
    static constexpr int32_t BUTTON_HEIGHT = 56;
    // Four characters of the captions leave room at both ends of the narrowed face.
    static constexpr int32_t BUTTON_FONT_SIZE = 24;
    // The fragment count's label ends this far before its plate.
    static constexpr int32_t FRAGMENT_LABEL_GAP = 4;

    // The function is not used (the list passes null).
    explicit PropsSelectItem(platform::Function unused = nullptr);
    PLATFORM_CLASS_NAME("game.items::PropsSelectItem")

    platform::Object* vo() const { return _vo.get(); }
    // Keeps the record; the row is drawn by a fill operation.
    void setVo(const platform::Ref<platform::Object>& value) { _vo = value; }
    const std::string& cardName() const { return _cardName; }
    void addCardData(int32_t bgType);
    void addShodowData(int32_t bgType);
    void updataShadowItem();
    void addItemData(int32_t listType, int32_t bgType);
    void setBgType(int32_t bgType);
    void setDefCardlistUI();
    void setChangeCardListUI();

    TextBgItem* stenItem() const { return _stenItem.get(); }
    TextBgItem* levelItem() const { return _levelItem.get(); }
    TextBgItem* priItem() const { return _priItem.get(); }
    engine::text::TextField* attTxt() const { return _attTxt.get(); }
    engine::text::TextField* belTxt() const { return _belTxt.get(); }
    engine::display::Image* rankImg() const { return _rankImg.get(); }
    ui::button::BlueButton* leftBtn() const { return _leftBtn.get(); }
    ui::button::GreenButton* rightBtn() const { return _rightBtn.get(); }

    int32_t index = 0;
    platform::Function clickLeftFun;
    platform::Function clickFun;

private:
    void initUI();
    static int32_t getPropertyType(int32_t type);
    void setBtnVisible(bool visible);
    void onLeftClick();
    void onRightClick();
    void setBanner(const std::optional<std::string>& rarity, double y);
    void showEmpty();
    std::string ownerLine(int32_t belonging, int32_t listType) const;
    // The sentence of a skill's kind; empty for a kind without one.
    static std::string skillKind(int32_t type);

    platform::Ref<platform::Object> _vo;
    std::string _cardName;
    platform::Ref<TextBgItem> _stenItem;
    platform::Ref<TextBgItem> _levelItem;
    platform::Ref<TextBgItem> _priItem;
    platform::Ref<engine::text::TextField> _attTxt;
    platform::Ref<engine::text::TextField> _belTxt;
    platform::Ref<engine::display::Image> _rankImg;
    platform::Ref<ui::button::BlueButton> _leftBtn;
    platform::Ref<ui::button::GreenButton> _rightBtn;
    bool _needBtn = false;
};

}  // namespace game::items
