/*
 * Shows two meals with a status text each and one shared eat button. sendURL asks for the states,
 * and onResult turns the reply's codes into texts, the button's visibility and _typeStr, the meal
 * a tap would claim. onEatClick sends that claim; success updates the page locally through
 * onEatResult, while a refusal asks for the states again. _statusArr and _codes share one index, 0
 * for lunch and 1 for dinner, and setShowStatus only ever shows the button, so hiding it is left
 * to its callers.
 */
#include "game/gameScene/activity/eat/EatActivityPan.h"

#include "engine/display/BlendMode.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/managers/ActivityManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/ServerDay.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene::activity::eat {

namespace {

using engine::text::TextField;
using managers::ActivityManager;
using tools::Lang;
using tools::Record;

// The positions are the meal indexes used for _statusArr and _codes, so the order here must not
// change alone.
constexpr const char* kMealKeys[] = {"lunch", "dinner"};

// A meal's code in the reply, or -1 when it holds none.
int32_t mealCodeOf(const platform::Json& codes, const char* meal) {
    // A missing meal must not read as 0, because 0 is a real state that shows the "timeYetToCome"
    // text; -1 leaves the text as it is.
    return Record::hasOwn(codes, meal) ? Record::intField(codes, meal) : -1;
}

}  // namespace

EatActivityPan::EatActivityPan() {
    const double width = stageWidth();
    // The band above the page's background (at 36), across the stage.
    ui::windows::WindowsBgB::addLine(*this, "u_buttonline", 36);
    if (auto bgTexture = ActivityManager::getActivityTexture("act_eat_bg", ActivityManager::EAT)) {
        auto bg = platform::make<engine::display::Image>(bgTexture.get());
        bg->setBlendMode(engine::display::BlendMode::NONE);
        bg->setY(36);
        addChild(bg.get());
    }
    auto box = platform::make<tools::DrawRectangle>(int32_t(width - 100), 90, 0, 0.4,
                                                    tools::DrawRectangle::RDLINERECT, 0xFFFFFF);
    box->setX(50);
    box->setY(130);
    addChild(box.get());
    // Narrower than the box by 40, which with the offset of 20 below leaves 20 free on both sides.
    auto info =
        platform::make<TextField>(int32_t(width - 140), 90, Lang::gi().getActivity("eatInfo"),
                                  Global::BASEFONT, 26, 0xECCB96, true);
    info->setHAlign("left");
    info->setVAlign("top");
    info->setX(box->x() + 20);
    info->setY(box->y() + 6);
    addChild(info.get());
    // A line of the font's size needs more than its size in height.
    auto title = platform::make<TextField>(int32_t(width), 64, Lang::gi().getActivity("eattitle"),
                                           Global::BASEFONT, 50, 0xFFFF00, true);
    title->setHAlign("center");
    title->setY(54);
    addChild(title.get());
    if (auto pic = ActivityManager::getActivityTexture("act_eat_btn", ActivityManager::EAT)) {
        auto picture = platform::make<engine::display::Image>(pic.get());
        picture->setX((width - 276) / 2);
        picture->setY(260);
        addChild(picture.get());
    }
    _eatBtn = platform::make<ui::button::GreenBigButton>(
        platform::Function::weak(this, &EatActivityPan::onEatClick), Lang::gi().getBtn("eat"));
    _eatBtn->setName("eat");
    _eatBtn->setX((width - _eatBtn->btnWidth) / 2);
    _eatBtn->setY(500);
    _eatBtn->setVisible(false);
    addChild(_eatBtn.get());
    // Lunch has to be built before dinner, since getTimeUI appends to _statusArr and onResult
    // takes entry 0 as lunch.
    auto* lunch = getTimeUI(1);
    lunch->setX(50);
    lunch->setY(550);
    auto* dinner = getTimeUI(2);
    dinner->setX(390);
    dinner->setY(lunch->y());
}

EatActivityPan::~EatActivityPan() = default;

// Stacks the meal's name, its hours and its status at y 0, 30 and 60. The status line reads
// "timeHasElapsed" until a reply says otherwise. The block is already a child of the page when it
// is returned, so the caller only has to place it.
engine::display::Sprite* EatActivityPan::getTimeUI(int32_t type) {
    auto block = platform::make<engine::display::Sprite>();
    const bool lunch = type == 1;
    const auto& lang = Lang::gi();
    const std::string texts[] = {
        lunch ? lang.getActivity("noon") : lang.getActivity("evening"),
        lunch ? lang.getActivity("noontime") : lang.getActivity("eveningtime"),
        lang.getActivity("timeHasElapsed")};
    TextField* status = nullptr;
    for (int32_t i = 0; i < 3; ++i) {
        auto tf =
            platform::make<TextField>(200, 40, texts[i], Global::BASEFONT, 25, 0xFFFFFF, true);
        tf->setHAlign("center");
        tf->setY(30 * i);
        block->addChild(tf.get());
        // Overwritten on each pass, so after the loop it points at the third line, the one that
        // changes. The block owns the field; _statusArr only refers to it.
        status = tf.get();
    }
    addChild(block.get());
    _statusArr.push_back(status);
    return block.get();
}

void EatActivityPan::sendURL() {
    // One request at a time; every showing asks again, since the meals follow the clock.
    if (!refresh) return;
    // Cleared before the request goes out and set again by both onResult and onFault, so a failed
    // request doesn't block the next one.
    refresh = false;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::EAT, {}, platform::Function::weak(this, &EatActivityPan::onResult),
        platform::Function::weak(this, &EatActivityPan::onFault), true);
}

void EatActivityPan::onFault() {
    refresh = true;
}

void EatActivityPan::onResult(const platform::Value& result) {
    refresh = true;
    const platform::Json data = platform::toJson(result);
    const platform::Json* codes = Record::member(data, "activity_energy");
    if (!codes || !codes->is_object()) {
        platform::trace("[EatActivityPan] the reply has no meal states");
        return;
    }
    // The states hold until a meal's window begins or ends.
    _dataDay.noteUntil(
        tools::ServerDay::nextChange({tools::ServerDay::LUNCH, tools::ServerDay::DINNER}));
    const int32_t lunch = mealCodeOf(*codes, "lunch");
    const int32_t dinner = mealCodeOf(*codes, "dinner");
    // Lunch goes first when both are open. Codes 1 and 1 give "lunch", 2 and 1 give "dinner", 2
    // and 0 give an empty string, with which a tap does nothing.
    _typeStr = lunch == 1 ? "lunch" : dinner == 1 ? "dinner" : "";
    // Hidden before the two calls below, as either of them may show it again for a code of 1.
    _eatBtn->setVisible(false);
    setShowStatus(lunch, _statusArr[0]);
    setShowStatus(dinner, _statusArr[1]);
    // Only codes that setShowStatus can display are stored, so _codes keeps matching the text on
    // the page.
    if (lunch >= 0 && lunch <= 3) _codes[0] = lunch;
    if (dinner >= 0 && dinner <= 3) _codes[1] = dinner;
    platform::testTrace("meals " + std::to_string(lunch) + " " + std::to_string(dinner));
}

void EatActivityPan::setShowStatus(int32_t status, TextField* textF) {
    if (!textF) return;
    const auto& lang = Lang::gi();
    switch (status) {
        case 0:
            textF->setText(lang.getActivity("timeYetToCome"));
            break;
        case 1:
            textF->setText(lang.getActivity("ontime"));
            break;
        case 2:
            textF->setText(lang.getActivity("haseat"));
            break;
        case 3:
            textF->setText(lang.getActivity("timeHasElapsed"));
            break;
        default:
            // An unknown code leaves both the text and the button untouched.
            return;
    }
    if (status == 1) _eatBtn->setVisible(true);
}

void EatActivityPan::onEatClick() {
    if (_typeStr.empty()) return;
    // One meal at a time: a second tap while one is out claims nothing more.
    _meal.send(net::ApiLoader::EAT_FAN, net::ApiParams{{"type", platform::Value(_typeStr)}},
               platform::Function::weak(this, &EatActivityPan::onEatResult),
               platform::Function::weak(this, &EatActivityPan::onEatRefused));
}

void EatActivityPan::onEatRefused() {
    // The meal's window or another device moved the server on: its states are asked again.
    _dataDay.forget();
    // Has no effect while a request for the states is already out; that reply then brings the new
    // states.
    sendURL();
}

void EatActivityPan::onEatResult(const platform::Value& result) {
    const platform::Json data = platform::toJson(result);
    const int32_t added = Record::intField(data, "add_energy");
    tools::IAlertManager::gi().alertFlySentence(
        Lang::gi().getActivity("eatsucc", {platform::Value(added)}));
    // The index follows from the claimed type: "lunch" gives 0, otherwise 1.
    const size_t eaten = _typeStr == kMealKeys[0] ? 0 : 1;
    // Code 2 changes the text alone; the button is settled below, once the other meal has been
    // looked at.
    setShowStatus(2, _statusArr[eaten]);
    _codes[eaten] = 2;
    // The other meal may be open too: the button stays for it.
    const size_t other = 1 - eaten;
    // If lunch was just eaten and dinner's code is 1, _typeStr becomes "dinner" and the next tap
    // claims that. Otherwise the button goes and the empty _typeStr makes a further tap do
    // nothing.
    if (_codes[other] == 1) {
        _typeStr = kMealKeys[other];
    } else {
        _eatBtn->setVisible(false);
        _typeStr.clear();
    }
    platform::trace("meal eaten " + std::string(kMealKeys[eaten]));
}

}  // namespace game::gameScene::activity::eat
