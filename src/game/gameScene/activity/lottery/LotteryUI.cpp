/*
 * Lays out the turntable page and opens a detail window when a skill or equipment cell is tapped.
 * The constructor adds the band, background, top bar, buttons and ring in that order, and since
 * later children draw over earlier ones, this order is also the layering. Small helpers fetch the
 * pictures and build the fields and buttons. The cells start empty and are held both by the ring,
 * which draws them, and by _itemArr, which clickItemFun reads through cell() and dispose walks.
 */
#include "game/gameScene/activity/lottery/LotteryUI.h"

#include <cmath>
#include <string>

#include "engine/display/BlendMode.h"
#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/SkillManager.h"
#include "game/tools/BaseButton.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/button/GreenButton.h"
#include "game/ui/windows/WindowsBgB.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"
#include "platform/Trace.h"

namespace game::gameScene::activity::lottery {

namespace {

using engine::text::TextField;
using managers::ActivityManager;
using tools::Lang;

// Traces a missing picture and returns null; lotteryImage then adds nothing, and lotteryMirrored
// returns an empty batch.
platform::Ref<engine::textures::Texture> lotteryTexture(const std::string& name) {
    auto texture = ActivityManager::getActivityTexture(name, ActivityManager::LOTTERY);
    if (!texture) platform::trace("[LotteryUI] the lottery atlas has no picture " + name);
    return texture;
}

// A picture of the lottery atlas at (x, y) in parent; nothing when the atlas lacks it.
void lotteryImage(engine::display::Sprite& parent, const std::string& name, double x, double y) {
    auto texture = lotteryTexture(name);
    if (!texture) return;
    auto image = platform::make<engine::display::Image>(texture.get());
    image->setX(x);
    image->setY(y);
    parent.addChild(image.get());
}

// Takes its picture from the widget assets, not the lottery atlas, and skips a missing one without
// a trace.
void silverIcon(engine::display::Sprite& parent, double x, double y) {
    auto texture = ui::WidgetAssets::getIconUI("u_banner01");
    if (!texture) return;
    auto image = platform::make<engine::display::Image>(texture.get());
    image->setX(x);
    image->setY(y);
    parent.addChild(image.get());
}

// A picture added as is at x and mirrored at mirrorX, in one batch.
platform::Ref<engine::display::QuadBatch> lotteryMirrored(const std::string& name, double x,
                                                          double mirrorX) {
    // Made before the texture is tested, so callers get a batch even when the picture is missing
    // and can use the result unchecked.
    auto batch = platform::make<engine::display::QuadBatch>();
    auto texture = lotteryTexture(name);
    if (!texture) return batch;
    auto image = platform::make<engine::display::Image>(texture.get());
    image->setSmoothing("none");
    image->setX(x);
    batch->addImage(*image);
    image->setX(mirrorX);
    // A scale of -1 makes the picture extend to the left of its x, so mirrorX is the right edge of
    // the second copy: a picture 320 wide with mirrorX 640 covers 320 to 640.
    image->setScaleX(-1);
    batch->addImage(*image);
    return batch;
}

platform::Ref<TextField> lotteryText(int32_t width, int32_t height, const std::string& text,
                                     const std::string& font, double size, uint32_t colour) {
    auto tf = platform::make<TextField>(width, height, text, font, size, colour, true);
    tf->setHAlign("left");
    return tf;
}

platform::Ref<tools::BaseButton> lotteryButton(const std::string& up, const std::string& down,
                                               platform::Function hook, const std::string& text,
                                               double size, const std::string& name) {
    auto upTexture = lotteryTexture(up);
    // An empty name means no picture for the pressed state; skipping the lookup also avoids a
    // trace for a picture nobody asked for.
    auto downTexture = down.empty() ? nullptr : lotteryTexture(down);
    auto button = platform::make<tools::BaseButton>(upTexture.get(), std::move(hook), text,
                                                    downTexture.get());
    button->setFontName(Global::BASEFONT);
    button->setFontSize(size);
    button->setName(name);
    return button;
}

}  // namespace

LotteryUI::LotteryUI() {
    const double width = stageWidth();
    // The band above the page's background (at 36), across the stage.
    _lineImg = ui::windows::WindowsBgB::addLine(*this, "u_buttonline", 36, true);
    // addBg and addTopInfo add into _bgSpr and _topSpr, so each sprite has to exist before its
    // call. Both stand at y 36, which shifts their children: one at y 210 appears at 246 on the
    // page.
    _bgSpr = platform::make<engine::display::Sprite>();
    _bgSpr->setY(36);
    addChild(_bgSpr.get());
    addBg();
    _topSpr = platform::make<engine::display::Sprite>();
    _topSpr->setY(36);
    addChild(_topSpr.get());
    addTopInfo();

    // The hooks are weak because the page owns its buttons; an owning reference back from a button
    // would keep both alive in a cycle.
    _selfGiftBtn = lotteryButton("act_lottery_btn", "",
                                 platform::Function::weak(this, &LotteryUI::onSelfGiftClick),
                                 "我的奖品", 25, "myPrizes");
    _selfGiftBtn->setX(50);
    _selfGiftBtn->setY(560);
    addChild(_selfGiftBtn.get());
    _oneTimeBtn = lotteryButton("act_lottery_gbtn", "",
                                platform::Function::weak(this, &LotteryUI::onOneTimeClick),
                                "抽奖1次", 25, "drawOnce");
    // Centres a box 165 wide: on a stage of 640 this gives (640 - 165) / 2 = 237.5.
    _oneTimeBtn->setX((width - 165) / 2);
    _oneTimeBtn->setY(_selfGiftBtn->y());
    addChild(_oneTimeBtn.get());
    _tenTimeBtn = lotteryButton("act_lottery_gbtn", "",
                                platform::Function::weak(this, &LotteryUI::onTenTimeClick),
                                "抽奖10次", 25, "drawTen");
    // Leaves 50 free on the right, as the my-prizes button does on the left: 640 - 165 - 50 = 425.
    _tenTimeBtn->setX(width - 165 - 50);
    _tenTimeBtn->setY(560);
    addChild(_tenTimeBtn.get());
    // Positioned from the single-draw button, so it follows when that button moves; with the
    // button at 560 it stands at y 637, level with the price line.
    lotteryImage(*this, "act_lottery_tik", _oneTimeBtn->x(), _oneTimeBtn->y() + 77);
    // The silver icon stands over the price line's spaces, below the text so that no
    // glyph is hidden.
    const double priceX = _oneTimeBtn->x() + 45, priceY = _oneTimeBtn->y() + 77;
    silverIcon(*this, priceX + 30, priceY);
    _priceTf = lotteryText(150, 40, "", Global::BASEFONT, 25, 0xFFFFFF);
    _priceTf->setX(priceX);
    _priceTf->setY(priceY);
    addChild(_priceTf.get());

    _commBtn = lotteryButton("act_lottery_leftb1", "act_lottery_leftb2",
                             platform::Function::weak(this, &LotteryUI::onCommClick),
                             "幸\n运\n抽\n奖", 30, "lucky");
    // The lucky tab starts selected. The click hooks of this class are empty, so moving the
    // selection is left to the overrides.
    _commBtn->setSelected(true);
    _commBtn->setY(200);
    addChild(_commBtn.get());
    _highBtn = lotteryButton("act_lottery_leftb1", "act_lottery_leftb2",
                             platform::Function::weak(this, &LotteryUI::onHighClick),
                             "豪\n华\n抽\n奖", 30, "luxury");
    _highBtn->setY(373);
    addChild(_highBtn.get());

    _ring = platform::make<engine::display::Sprite>();
    // The scale applies to the cells' positions as well as their size: the cell at (360, 360)
    // appears at 130 + 288 = 418 across and 160 + 288 = 448 down.
    _ring->setScaleX(0.8);
    _ring->setScaleY(0.8);
    _ring->setX(130);
    _ring->setY(160);
    addChild(_ring.get());
    // Cells enter _itemArr in the order of itemsPos, so cell(4) is the one at (360, 120). _leng
    // must not exceed CELLS, because itemsPos is indexed without a check.
    for (int32_t i = 0; i < _leng; ++i) {
        auto cell = platform::make<LotteryGiftItem>(
            platform::Function::weak(this, &LotteryUI::clickItemFun), 0);
        cell->setX(itemsPos[size_t(i)][0]);
        cell->setY(itemsPos[size_t(i)][1]);
        cell->setEmpty();
        _ring->addChild(cell.get());
        _itemArr.push_back(cell);
    }
}

LotteryUI::~LotteryUI() = default;

void LotteryUI::addBg() {
    const double width = stageWidth();
    auto back = lotteryMirrored("act_lottery_cobg", 0, width);
    // Without blending, this layer's pixels replace what lies beneath them, so nothing meant to
    // show through may be placed under it.
    back->setBlendMode(engine::display::BlendMode::NONE);
    _bgSpr->addChild(back.get());
    lotteryImage(*_bgSpr, "act_lottery_ba", 570, 210);
    // Centres a span of 640: at a width of 960, half is 160 and the mirrored pair runs from 160 to
    // 800. Truncation keeps the left edge on a whole pixel, as a width of 961 would otherwise give
    // 160.5.
    const double half = std::trunc(width / 2 - 320);
    _bgSpr->addChild(lotteryMirrored("act_lottery_content", half, width - half).get());
    // Centres a box 200 wide and then moves it 10 to the right: at a width of 640, x is 230.
    lotteryImage(*_bgSpr, "act_lottery_man", (width - 200) / 2 + 10, 210);
}

void LotteryUI::addTopInfo() {
    const double width = stageWidth();
    auto shade = platform::make<tools::DrawRectangle>(int32_t(width), 100, 0x000000, 0.5,
                                                      tools::DrawRectangle::RECT, 0);
    _topSpr->addChild(shade.get());
    // The count stands in its own field after the label.
    _freeTInfo =
        lotteryText(300, 40, Lang::gi().getActivity("todayfreetime", {platform::Value("")}),
                    Global::BASEFONT, 25, 0xFFFFFF);
    _freeTInfo->setX(10);
    _topSpr->addChild(_freeTInfo.get());
    _freeTf = lotteryText(100, 40, "0", Global::BUTTON, 30, 0xFFFF00);
    _freeTf->setX(240);
    _topSpr->addChild(_freeTf.get());
    lotteryImage(*_topSpr, "act_lottery_tik", _freeTf->x() - 40, 0);
    _moneyInfo =
        lotteryText(150, 40, Lang::gi().getActivity("currenthas"), Global::BASEFONT, 25, 0xFFFFFF);
    _moneyInfo->setX(_freeTInfo->x());
    _moneyInfo->setY(50);
    _topSpr->addChild(_moneyInfo.get());
    silverIcon(*_topSpr, 80, _moneyInfo->y() + 5);
    _moneyTf = lotteryText(100, 40, "0", Global::BUTTON, 30, 0xFFFF00);
    _moneyTf->setX(120);
    _moneyTf->setY(_moneyInfo->y());
    _topSpr->addChild(_moneyTf.get());
    _freeRInfo = lotteryText(300, 40, Lang::gi().getActivity("freerefreshtime"), Global::BASEFONT,
                             25, 0xFFFFFF);
    // On the second line, right of the silver: on the first its count ran under the refresh
    // button (from 455).
    _freeRInfo->setX(280);
    _freeRInfo->setY(_moneyInfo->y());
    _topSpr->addChild(_freeRInfo.get());
    _freeRTf = lotteryText(100, 40, "100", Global::BUTTON, 30, 0xFFFF00);
    // The count starts at 280 + 152 = 432 and its box runs to 532, past the button's left edge at
    // 455. It stays clear because this line is at y 50 while the button's back is set 45 high from
    // y 0.
    _freeRTf->setX(_freeRInfo->x() + 152);
    _freeRTf->setY(_freeRInfo->y());
    // Large counts shrink to their boxes rather than lose digits.
    for (auto* count : {_freeTf.get(), _moneyTf.get(), _freeRTf.get()}) count->setAutoScale(true);
    _topSpr->addChild(_freeRTf.get());

    _refreshBtn = platform::make<ui::button::GreenButton>(
        platform::Function::weak(this, &LotteryUI::onRefreshClick), "");
    _refreshBtn->setName("refresh");
    _refreshBtn->setBackSize(170, 45);
    auto caption = platform::make<engine::display::Sprite>();
    silverIcon(*caption, 124, 5);  // after the caption's glyphs, not over its last one
    caption->addChild(
        lotteryText(130, 40, Lang::gi().getBtn("refreshgift"), Global::BUTTON, 27, 0xFFFFFF).get());
    // The button was given an empty label because this sprite carries both the words and the
    // silver icon.
    _refreshBtn->setTextObject(caption.get());
    _refreshBtn->setX(455);
    _topSpr->addChild(_refreshBtn.get());
    (void)width;
}

void LotteryUI::clickItemFun(int32_t imgId, int32_t idx) {
    // A negative index becomes _itemArr.size(), which cell() answers with null like any index past
    // the end, so -1 and 12 both stop at the next line.
    LotteryGiftItem* item = cell(size_t(idx < 0 ? _itemArr.size() : size_t(idx)));
    if (!item) return;
    // One hook serves both buttons of the window, so either answer just closes it. Being weak, it
    // does not keep the page alive from inside the window.
    const auto close = platform::Function::weak(this, &LotteryUI::onWindowClose);
    // The kind comes from showReward. setEmpty resets it to 0, which matches neither branch, so a
    // tap on an empty cell opens nothing.
    if (item->itemType() == SKILL_CELL) {
        auto vo = managers::SkillManager::gi().getConfigSkillVOById(imgId);
        if (!vo) {
            platform::trace("[LotteryUI] no skill " + std::to_string(imgId) + " in the table");
            return;
        }
        // Level and price are filled in from the raw record before the window receives it.
        vo->level = 1;
        vo->money = tools::Record::intField(vo->obj, "money_base");
        auto* window = ui::windows::skillInfo::SkillInfoWindow::gi();
        // The window words its buttons from their keys.
        window->makeAWindow(platform::Value(vo), 1, "continue", close, "cancel", close);
        window->addPopUp();
    } else if (item->itemType() == EQUIPMENT_CELL) {
        auto vo = managers::EquipmentManager::gi().getConfigEqVOById(imgId);
        if (!vo) {
            platform::trace("[LotteryUI] no equipment " + std::to_string(imgId) + " in the table");
            return;
        }
        vo->level = 1;
        vo->type = tools::Record::intField(vo->property, "type");
        vo->improve = tools::Record::intField(vo->property, "base");
        // Equipment nests its price as "base" inside "money", unlike the skill's flat
        // "money_base"; without a "money" member the price is 0.
        const platform::Json* money = tools::Record::member(vo->obj, "money");
        vo->money = money ? tools::Record::intField(*money, "base") : 0;
        auto* window = ui::windows::equipmentInfo::EquipmentInfoWindow::gi();
        window->makeAWindow(platform::Value(vo), 1, "continue", close, "onclose", close);
        window->addPopUp();
    }
}

void LotteryUI::onWindowClose() {
    // Holds the page until both windows have been dealt with, in case closing one releases the
    // last other reference to it.
    platform::Ref<LotteryUI> self(this);
    // The shared hook does not tell which window was answered, so each is asked for and closed if
    // present.
    if (auto* window = ui::windows::skillInfo::SkillInfoWindow::current()) window->closeWindow();
    if (auto* window = ui::windows::equipmentInfo::EquipmentInfoWindow::current())
        window->closeWindow();
}

void LotteryUI::dispose() {
    // The cells are disposed before the base class takes its turn. _itemArr keeps its references,
    // so cell() still returns them afterwards.
    for (auto& item : _itemArr) item->dispose();
    Activity::dispose();
}

}  // namespace game::gameScene::activity::lottery
