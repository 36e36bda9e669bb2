/*
 * Draws the sign-up panel and runs its one button. The constructor collects the distinct item ids
 * of both award sources first, because the icon grid is laid out from that list. The button stays
 * hidden until the owner reports a state through setButton, and the click handler reads that
 * stored state to choose between sign-up and claim. The server's answer moves the state on, while
 * a claim's answer or a refusal also calls askAgain.
 */
#include "game/gameScene/campbattle/CampSignPan.h"

#include <algorithm>
#include <cmath>

#include "game/Global.h"
#include "game/gameScene/campbattle/CampRewards.h"
#include "game/gameScene/campbattle/CampTarget.h"
#include "game/managers/GiftsManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/windows/DialoguePopUp.h"
#include "platform/Trace.h"

namespace game::gameScene::campbattle {

using platform::Json;
using platform::make;
using tools::Lang;

namespace {

platform::Ref<engine::text::TextField> signText(int32_t width, int32_t height,
                                                const std::string& text, int32_t size,
                                                uint32_t color, const char* align) {
    auto field =
        make<engine::text::TextField>(width, height, text, Global::BASEFONT, size, color, true);
    field->setHAlign(align);
    return field;
}

}  // namespace

// The rank groups are gathered before the camp list, so their items take the first icon places.
// Rank ids 5 and 7 followed by camp ids 7 and 9 give 5, 7, 9.
CampSignPan::CampSignPan(const Json& rankAward, const Json& campAward) {
    if (rankAward.is_object())
        for (const auto& [key, rewards] : rankAward.items()) gather(rewards);
    gather(campAward);
    initUI();
}

// The list is searched before each push instead of using a set, which would lose the order of
// first appearance that the icons follow.
void CampSignPan::gather(const Json& rewards) {
    for (const auto& reward : CampRewards::entries(rewards))
        if (std::find(_awardType.begin(), _awardType.end(), reward.id) == _awardType.end())
            _awardType.push_back(reward.id);
}

void CampSignPan::initUI() {
    const auto width = static_cast<int32_t>(Global::stageWidth);
    if (!_titleTf) {
        _titleTf = signText(width, 50, Lang::gi().getUI("camptitle"), 40, 0xffff00, "center");
        _titleTf->setY(140);
        addChild(_titleTf.get());
    }
    // This text is the anchor for the icons and both texts below, which read its position, so it
    // has to be placed before them.
    if (!_infoTf) {
        _infoTf = signText(500, 40, Lang::gi().getSentence("campsigninfo"), 30, 0xffff00, "left");
        _infoTf->setX(90);
        _infoTf->setY(230);
        addChild(_infoTf.get());
    }
    for (size_t i = 0; i < _awardType.size(); ++i) {
        const int32_t id = _awardType[i];
        auto icon = make<items::OtherItem>(nullptr, 0);
        icon->setItemType(8);
        icon->setImgKey("props_" + std::to_string(id));
        icon->addName(CampRewards::itemName(id));
        // Column is i % 4 and row is i / 4, an integer division done before the multiplication by
        // 150. The sixth icon (i = 5) lands in column 1, row 1: x = 90 + 120 = 210, y = 230 + 60 +
        // 150 = 440.
        icon->setX(_infoTf->x() + 120 * static_cast<double>(i % 4));
        icon->setY(_infoTf->y() + 60 + 150 * static_cast<double>(i / 4));
        addChild(icon.get());
        _icons.push_back(icon);
    }
    if (!_signInfo) {
        _signInfo = signText(500, 80, Lang::gi().getSentence("campsign"), 30, 0xffff00, "left");
        _signInfo->setVAlign("top");
        _signInfo->setX(_infoTf->x());
        _signInfo->setY(600);
        addChild(_signInfo.get());
    }
    if (!_signNotice) {
        _signNotice = signText(500, 40, Lang::gi().getSentence("campnotice"), 24, 0xffffff, "left");
        _signNotice->setX(_infoTf->x());
        _signNotice->setY(690);
        addChild(_signNotice.get());
    }
    if (!_bottomBtn) {
        _bottomBtn = make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &CampSignPan::onReceiveClick),
            Lang::gi().getBtn("receiveaward"));
        _bottomBtn->setX((Global::stageWidth - _bottomBtn->width()) / 2);
        _bottomBtn->setY(750);
        _bottomBtn->setVisible(false);
        addChild(_bottomBtn.get());
    }
}

// Stores the state that the next click acts on, so label and action change together. A type
// outside 0 to 3 keeps the previous label but still shows the button, and clicks on it then send
// nothing.
void CampSignPan::setButton(int32_t type) {
    _type = type;
    switch (type) {
        case 0:
            _bottomBtn->setText(Lang::gi().getBtn("sign"));
            break;
        case 1:
            _bottomBtn->setText(Lang::gi().getBtn("alsign"));
            break;
        case 2:
            _bottomBtn->setText(Lang::gi().getBtn("receiveaward"));
            break;
        case 3:
            _bottomBtn->setText(Lang::gi().getBtn("alreceive"));
            break;
        default:
            break;
    }
    _bottomBtn->setVisible(true);
}

// Only states 0 and 2 send anything; in the others the button stays visible but a tap has no
// effect. The state changes when the answer comes, not here, so without the check on the request a
// second tap would send the same call again.
void CampSignPan::onReceiveClick() {
    if (_request.out()) return;  // one sign-up or claim at a time
    if (_type == 0) {
        platform::testTrace("tourney sign");
        _request.send(net::ApiLoader::CAMPSIGN, {},
                      platform::Function::weak(this, &CampSignPan::onSignResult),
                      platform::Function::weak(this, &CampSignPan::onRefused));
    } else if (_type == 2) {
        platform::testTrace("tourney award");
        _request.send(net::ApiLoader::CAMPAWARD, {},
                      platform::Function::weak(this, &CampSignPan::onAwardResult),
                      platform::Function::weak(this, &CampSignPan::onRefused));
    }
}

// Calls a copy of the function, since the owner may replace this panel in response and the field
// would go with it while the call is still running.
void CampSignPan::onRefused() {
    if (auto ask = askAgain) ask();
}

void CampSignPan::onSignResult(const Json&) {
    tools::AlertManager::gi()->dialogue(
        Lang::gi().getUI("signsucc"), Lang::gi().getSentence("campsignsucc"),
        Lang::gi().getBtn("sure"), platform::Function::weak(this, &CampSignPan::onSignClosed), "",
        nullptr, true, nullptr, 3);
    setButton(1);
    // The close button's place can be traced only now that the dialogue is up; nothing is traced
    // when no dialogue is current.
    if (auto* dialogue = ui::windows::DialoguePopUp::current())
        traceCampTarget("signed.close", dialogue->leftBtn());
}

// Closing the dialogue changes no state: the button already moved to "signed" when the answer
// arrived.
void CampSignPan::onSignClosed() {
    platform::testTrace("tourney sign-up confirmed");
}

// A reply without "reward" is read as null, which list() turns into an empty array, so the window
// still opens, with no items in it.
void CampSignPan::onAwardResult(const Json& result) {
    std::vector<platform::Value> shown;
    static const Json none;
    const Json* rewards = tools::Record::member(result, "reward");
    for (const auto& entry : CampRewards::list(rewards ? *rewards : none)) {
        if (auto record = managers::GiftsManager::getShowGiftVO(entry, false))
            shown.emplace_back(record);
        // Saved outside the condition above: an entry that yields no record to show is still
        // passed on to be saved.
        managers::GiftsManager::saveGifts(entry, false);
    }
    tools::AlertManager::gi()->alertReceiveWindow(shown, Lang::gi().getBtn("receiveaward"), "");
    // Set before the state is asked again, so a tap while that answer is on its way cannot send a
    // second claim.
    setButton(3);
    // Yesterday's reward is in: today's sign-up follows.
    if (auto ask = askAgain) ask();
}

void CampSignPan::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    // The vector holds its own references to the icons, so removing them from the panel does not
    // release them by itself.
    _icons.clear();
    Sprite::dispose();
}

}  // namespace game::gameScene::campbattle
