/*
 * Runs the steal page: the constructor lays out the picture, texts and button, `sendURL` fetches
 * the counts, and a click sends a steal whose reply is booked and shown in an equipment or skill
 * window. Two flags order the requests: the inherited `refresh` is down while a count request is
 * out, and `_stealing` is up while a steal is out, so a count reply in between does not touch the
 * button's enabled state. `_itemVO` carries the piece from the steal's reply to the window's
 * button handlers, which run later.
 */
#include "game/gameScene/activity/stealSky/StealSkyActivityPan.h"

#include "engine/display/BlendMode.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/GiftsManager.h"
#include "game/model/EquipmentVo.h"
#include "game/model/SkillVo.h"
#include "game/net/ApiLoader.h"
#include "game/tools/BaseButton.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "game/ui/windows/WindowsBgB.h"
#include "game/ui/windows/equipmentInfo/EquipmentInfoWindow.h"
#include "game/ui/windows/skillInfo/SkillInfoWindow.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::activity::stealSky {

namespace {

using engine::text::TextField;
using managers::ActivityManager;
using tools::Lang;
using tools::Record;
using ui::windows::equipmentInfo::EquipmentInfoWindow;
using ui::windows::skillInfo::SkillInfoWindow;

}  // namespace

StealSkyActivityPan::StealSkyActivityPan() {
    const double width = stageWidth();
    // The band above the page's background (at 36), across the stage.
    ui::windows::WindowsBgB::addLine(*this, "u_buttonline", 36);
    // The background is optional: without its texture the page is built all the same, since the
    // texts and the button stand at fixed heights that do not depend on it.
    if (auto bgTexture =
            ActivityManager::getActivityTexture("act_stealsky_bg", ActivityManager::STEALSKY)) {
        auto bg = platform::make<engine::display::Image>(bgTexture.get());
        bg->setBlendMode(engine::display::BlendMode::NONE);
        bg->setY(36);
        addChild(bg.get());
    }
    // Light red on the dark page, inside the background's rim and lit line (4 in): thirteen
    // characters at 46 and their outline are as wide as the stage, so the line shrinks a
    // little to the width between them, and stands clear of the top one. Too low for two
    // lines, the box keeps it on one as it shrinks.
    constexpr double inset = 16;
    // The box gives up the inset on both sides: on a stage 640 wide it is 640 - 2 * 16 = 608 wide
    // and starts at x 16.
    auto title =
        platform::make<TextField>(int32_t(width - 2 * inset), 64, "空间破碎，偷天之手扭转乾坤",
                                  Global::WORDART, 46, ui::WordColours::DARK_WARNING, false);
    title->setHAlign("center");
    title->setAutoScale(true);
    title->setX(inset);
    title->setY(40);
    addChild(title.get());
    // Stays empty until `showCounts` has a reply to read.
    _infoTf = platform::make<TextField>(int32_t(width), 50, "", Global::BUTTON, 35, 0xFFFFFF, true);
    _infoTf->setHAlign("center");
    _infoTf->setY(440);
    addChild(_infoTf.get());
    auto up = ActivityManager::getActivityTexture("act_stealsky_btn", ActivityManager::STEALSKY);
    _stealBtn = platform::make<tools::BaseButton>(
        up.get(), platform::Function::weak(this, &StealSkyActivityPan::onClick), "");
    _stealBtn->setName("steal");
    _stealBtn->grayedBtn =
        ActivityManager::getActivityTexture("act_stealsky_hui", ActivityManager::STEALSKY);
    // Centred by the button's own width, so this has to follow its construction with the texture.
    _stealBtn->setX((width - _stealBtn->width()) / 2);
    _stealBtn->setY(500);
    // Hidden until the first count reply, because before that it is unknown whether a steal is
    // left. If that request fails the button stays hidden until a later one succeeds.
    _stealBtn->setVisible(false);
    addChild(_stealBtn.get());
    auto note =
        platform::make<TextField>(int32_t(width), 40, Lang::gi().getActivity("aginstealreward"),
                                  Global::BASEFONT, 25, 0xFFFFFF, true);
    note->setHAlign("center");
    note->setY(_stealBtn->y() + 130);
    addChild(note.get());
}

StealSkyActivityPan::~StealSkyActivityPan() = default;

void StealSkyActivityPan::sendURL() {
    // One request at a time; every showing asks again, since the steals follow the clock.
    if (!refresh) return;
    // Lowered before the load goes out, so that a callback raising it again cannot be overwritten.
    // Both callbacks raise it; a path that did not would block every later request.
    refresh = false;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::KISS, {}, platform::Function::weak(this, &StealSkyActivityPan::onResult),
        platform::Function::weak(this, &StealSkyActivityPan::onInfoFault), true);
}

// Only lets the next request through. The button and the counts keep what the last good reply gave
// them.
void StealSkyActivityPan::onInfoFault() {
    refresh = true;
}

void StealSkyActivityPan::onResult(const platform::Value& data) {
    refresh = true;
    // Noted only for a reply that came, so a failed request does not make old counts pass for the
    // current day's.
    _dataDay.note();
    const platform::Json reply = platform::toJson(data);
    const int32_t left = Record::intField(reply, "today_can_kiss");
    // A steal still out keeps the button waiting for its reply.
    if (!_stealing) _stealBtn->setEnabled(left >= 1);
    _stealBtn->setVisible(true);
    showCounts(reply);
    platform::trace("steals left " + std::to_string(left));
}

// Serves both the count reply and the steal reply. Fields reading "2" and "5" show as "2/5"; a
// missing field leaves its side of the slash empty, and a reply without the info object leaves the
// previous text standing.
void StealSkyActivityPan::showCounts(const platform::Json& data) {
    const platform::Json* info = Record::member(data, "user_kiss_info");
    if (!info || !info->is_object()) return;
    const std::string counts = Record::textField(*info, "round_times").value_or("") + "/" +
                               Record::textField(*info, "max_round_times").value_or("");
    _infoTf->setText(Lang::gi().getBtn("alstealtime", {platform::Value(counts)}));
}

// The flag is tested besides the disabled button because this method is public and can be called
// without a press. It is raised before the request goes out, so a second call cannot send a second
// steal.
void StealSkyActivityPan::onClick() {
    if (_stealing) return;
    _stealing = true;
    _stealBtn->setEnabled(false);
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::KISSACT, {},
        platform::Function::weak(this, &StealSkyActivityPan::onKissResult),
        platform::Function::weak(this, &StealSkyActivityPan::onKissFault), true);
}

// The flag falls before `sendURL`, so that the count reply may set the button again. If a count
// request is already out, `sendURL` returns at once and that earlier request's reply decides the
// button instead.
void StealSkyActivityPan::onKissFault() {
    _stealing = false;
    _stealBtn->setEnabled(true);
    // A refusal may tell that the server has moved on (the day's steals taken elsewhere).
    sendURL();
}

// After a successful steal the button stays disabled here; a later count reply with at least one
// steal left enables it again.
void StealSkyActivityPan::onKissResult(const platform::Value& data) {
    _stealing = false;
    _stealBtn->setEnabled(false);
    const platform::Json reply = platform::toJson(data);
    const platform::Json* reward = Record::member(reply, "reward");
    const platform::Json* entry = reward ? Record::member(*reward, "list") : nullptr;
    if (entry && entry->is_object()) {
        // A copy, because the reply is const and the count has to be set. Booking and display both
        // read this copy, so they agree on one piece.
        platform::Json booked = *entry;
        booked["num"] = 1;
        managers::GiftsManager::saveGifts(booked, false);
        auto vo = managers::GiftsManager::getShowGiftVO(booked, false);
        // Replaced even when no object could be made, so the handlers never act on the piece of an
        // earlier steal.
        _itemVO = vo ? platform::Value(vo) : platform::Value();
        // The window is chosen by the class of the object made from the reward, not by the reply's
        // "type" text. A null object fails both casts and ends in the trace.
        if (dynamic_cast<model::EquipmentVo*>(vo.get())) {
            // The windows word their buttons by key.
            auto* window = EquipmentInfoWindow::gi();
            window->makeAWindow(
                _itemVO, 1, "onclose",
                platform::Function::weak(this, &StealSkyActivityPan::onWindowClose), "equipupgrade",
                platform::Function::weak(this, &StealSkyActivityPan::onUpgradeEquip));
            window->addPopUp();
        } else if (dynamic_cast<model::SkillVo*>(vo.get())) {
            auto* window = SkillInfoWindow::gi();
            // The button order differs from the equipment window: here the action comes first and
            // the closing button second.
            window->makeAWindow(
                _itemVO, 1, "ponderskill",
                platform::Function::weak(this, &StealSkyActivityPan::onPonderSkill), "cancel",
                platform::Function::weak(this, &StealSkyActivityPan::onWindowClose));
            window->addPopUp();
        } else {
            platform::trace("[StealSkyActivityPan] the reward opens no window");
        }
        platform::trace("stolen " + Record::textField(booked, "type").value_or("?"));
    }
    // Outside the reward block, so the counts follow the reply even when it names no reward.
    showCounts(reply);
}

// The window is closed before the scene changes, and `_itemVO` still holds the piece since closing
// does not clear it here.
void StealSkyActivityPan::onUpgradeEquip() {
    if (auto* window = EquipmentInfoWindow::current()) window->closeWindow();
    SceneController::gi()->gotoEquipStrenScene(_itemVO);
}

void StealSkyActivityPan::onPonderSkill() {
    if (auto* window = SkillInfoWindow::current()) window->closeWindow();
    SceneController::gi()->gotoSkillUpgradeScene(_itemVO, 0, false);
}

// Shared by the closing buttons of both windows, so it closes whichever is current; each is looked
// up anew and may be null.
void StealSkyActivityPan::onWindowClose() {
    if (auto* window = EquipmentInfoWindow::current()) window->closeWindow();
    if (auto* window = SkillInfoWindow::current()) window->closeWindow();
}

}  // namespace game::gameScene::activity::stealSky
