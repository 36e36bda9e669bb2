/*
 * Builds a 280 by 230 panel and writes one card's figures into it. The constructor runs setInfoUI,
 * so setData can count on the text fields and _baseInfo being there, and a later setData
 * overwrites the figures of the card before.
 */
#include "game/gameScene/cardOffice/CardInherInfo.h"

#include <string>

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/tools/Lang.h"
#include "game/ui/WordColours.h"
#include "game/ui/windows/BasePopUp.h"

namespace game::gameScene::cardOffice {

namespace {

using engine::text::TextField;

// The panel is the popups' light sheet: its words take the sheet's dark colour.
platform::Ref<TextField> cardInherInfoText(int32_t width, int32_t height, const std::string& text,
                                           int32_t size, bool bold, const char* align) {
    auto tf = platform::make<TextField>(width, height, text, Global::BASEFONT, size,
                                        ui::WordColours::PAPER_WORDS, bold);
    tf->setHAlign(align);
    return tf;
}

}  // namespace

CardInherInfo::CardInherInfo() {
    setInfoUI();
}

CardInherInfo::~CardInherInfo() = default;

void CardInherInfo::setInfoUI() {
    // _spr doubles as the mark that the panel is built: a second call returns here rather than
    // stacking another set of widgets.
    if (_spr) return;
    _spr = platform::make<engine::display::Sprite>();
    addChild(_spr.get());
    auto* atlas = ui::windows::BasePopUp::UItextureAtlas.get();
    // The popup atlas may be null; the image is then requested with a null texture and the name
    // alone.
    auto bg =
        items::ItemArt::image(atlas ? atlas->getTexture("pop_mainbg") : nullptr, "pop_mainbg");
    bg->setBlendMode("none");
    bg->setWidth(280);
    bg->setHeight(230);
    _spr->addChild(bg.get());
    _levelTf = cardInherInfoText(100, 50, "", 35, true, "left");
    _levelTf->setX(5);
    _spr->addChild(_levelTf.get());
    _expTf = cardInherInfoText(280, 35, "", 24, true, "center");
    _expTf->setY(5);
    _spr->addChild(_expTf.get());
    _baseInfo = platform::make<cardInfo::CardBaseInfo>(
        cardInfo::CardBaseInfo::BASE_INFO, cardInfo::CardBaseInfo::ONEROW, 150, false, nullptr);
    _baseInfo->setX(-10);
    _baseInfo->setY(60);
    _spr->addChild(_baseInfo.get());
    // Caption and value are separate fields on one line. The caption starts at 70 and the value at
    // 150, which leaves 80 for the caption's words.
    _potinfo =
        cardInherInfoText(200, 50, tools::Lang::gi().getSentence("potence"), 30, false, "left");
    _potinfo->setX(70);
    _potinfo->setY(170);
    _spr->addChild(_potinfo.get());
    _potTf = cardInherInfoText(200, 50, "", 30, false, "left");
    _potTf->setX(150);
    _potTf->setY(170);
    _spr->addChild(_potTf.get());
}

void CardInherInfo::setData(const platform::Ref<model::CardVo>& cardVO) {
    // A null card leaves the panel showing what it showed before.
    if (!cardVO) return;
    _levelTf->setText(std::to_string(cardVO->level));
    // An exp of 120 with a nextExp of 300 reads as 120/300.
    _expTf->setText(std::to_string(cardVO->exp) + "/" + std::to_string(cardVO->nextExp));
    _potTf->setText(std::to_string(cardVO->potence));
    _baseInfo->setBaseDate(platform::Value(cardVO), cardInfo::CardBaseInfo::STWOROW, false,
                           ui::WordColours::PAPER_WORDS, 80, false);
}

}  // namespace game::gameScene::cardOffice
