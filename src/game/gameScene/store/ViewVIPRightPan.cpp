/*
 * Makes the badge that opens the VIP privileges and the pop-up that lists them, one block for each
 * level with lines. A touch on the badge leads to show, which opens the single instance;
 * constructed reads "user_vip" from the config, setData turns it into blocks and setRoll puts them
 * in a list. The blocks live in the records of _infos under "icon", where the list and block()
 * find them. onClose disposes everything and clears the instance, so the next showing builds anew.
 */
#include "game/gameScene/store/ViewVIPRightPan.h"

#include "engine/display/Image.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/managers/BaseManager.h"
#include "game/tools/Config.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"

namespace game::gameScene::store {

using platform::Json;
using platform::Value;

namespace {

// The VIP levels that have a badge picture.
constexpr int32_t MAX_VIP_BADGE = 15;

// Gives null when there is no texture of that name, and callers then leave the picture out.
platform::Ref<engine::display::Image> vipIcon(const std::string& name) {
    auto texture = ui::WidgetAssets::getIconUI(name);
    if (!texture) return nullptr;
    auto image = platform::make<engine::display::Image>(texture.get());
    image->setName(name);
    return image;
}

// One level's block: the background, the level's badge and a starred line a privilege.
class RightItem : public engine::display::Sprite {
public:
    RightItem(int32_t level, const Json& lines) {
        // A dark tan behind the white lines (the first tan, 0xC89F5F, read at 2.5:1 with them),
        // its rim the design's lighter tan.
        addChild(platform::make<tools::DrawRectangle>(500, 300, 0x4E3A1E, 1,
                                                      tools::DrawRectangle::RDLINERECT, 0xB98D52)
                     .get());
        if (auto badge = vipIcon(ViewVIPRightPan::badgeName(level))) {
            badge->setX(225);
            badge->setY(20);
            addChild(badge.get());
        }
        if (!lines.is_array()) return;
        int32_t i = 0;
        for (const Json& line : lines) {
            // Rows are 50 apart: the first starts at 50, the fifth at 50 * 4 + 50 = 250, within
            // the 300 high background.
            const double y = 50.0 * i + 50;
            if (auto star = vipIcon("u_star")) {
                star->setX(30);
                star->setY(y);
                addChild(star.get());
            }
            // An entry that is not a string is shown as its JSON text, so the number 5 reads "5".
            auto text = platform::make<engine::text::TextField>(
                420, 200, line.is_string() ? line.get<std::string>() : line.dump(),
                Global::BASEFONT, 25, 0xFFFFFF, true);
            text->setName("line");
            text->setHAlign("left");
            text->setVAlign("top");
            text->setX(76);
            text->setY(y);
            addChild(text.get());
            ++i;
        }
    }
    PLATFORM_CLASS_NAME("game.gameScene.store::RightItem")

    void dispose() override {
        while (numChildren() > 0) removeChildAt(0, true);
        // Once disposed, the block has no children left, so a second dispose passes the loop and
        // runs only this call.
        Sprite::dispose();
    }
};

// The cast to TouchEvent holds because makeOpener adds this for TOUCH alone. Acting on ENDED opens
// the pop-up once, on release, and currentTarget is the opener itself, so a touch on its badge or
// caption counts too.
void onOpenerTouch(engine::events::Event* e) {
    auto* touch = static_cast<engine::events::TouchEvent*>(e);
    auto* target = dynamic_cast<engine::display::DisplayObject*>(e->currentTarget());
    if (!target || !touch->getTouch(target, engine::events::TouchPhase::ENDED)) return;
    ViewVIPRightPan::show();
}

}  // namespace

ViewVIPRightPan::ViewVIPRightPan() : BasePopUp("", BIG) {}

ViewVIPRightPan::~ViewVIPRightPan() = default;

ViewVIPRightPan* ViewVIPRightPan::gi() {
    if (!instance) instance = create<ViewVIPRightPan>();
    return instance.get();
}

const RunState::Entry ViewVIPRightPan::runState{RunState::Part::Screens, [] {
                                                    // Takes the pop-up off the screen without disposing
                                                    // it, then lets the reference go; the next gi()
                                                    // makes a new one.
                                                    if (instance) instance->removeFromParent(false);
                                                    instance = nullptr;
                                                }};

void ViewVIPRightPan::show() {
    auto* view = gi();
    view->openWindow();
    view->addPopUp();
    platform::trace("VIP privileges shown: " + std::to_string(view->blockCount()) + " levels");
}

// Pads the level to two digits: 7 gives "u_vip07" and 12 gives "u_vip12".
std::string ViewVIPRightPan::badgeName(int32_t level) {
    return std::string(level < 10 ? "u_vip0" : "u_vip") + std::to_string(level);
}

platform::Ref<engine::display::Sprite> ViewVIPRightPan::makeOpener(int32_t vipLevel,
                                                                   uint32_t wordsColour) {
    auto opener = platform::make<engine::display::Sprite>();
    opener->setName("vipOpener");
    double x = 0;
    // Level 0 and levels above the last picture get the caption alone, at x 0. With a badge 60
    // wide the caption starts at 66.
    if (vipLevel > 0 && vipLevel <= MAX_VIP_BADGE)
        if (auto badge = vipIcon(badgeName(vipLevel))) {
            badge->setY(8);
            opener->addChild(badge.get());
            x = badge->width() + 6;
        }
    auto caption = platform::make<engine::text::TextField>(
        120, 40, tools::Lang::gi().getUI("vipright"), Global::BASEFONT, 24, wordsColour, true);
    caption->setHAlign("left");
    caption->setX(x);
    opener->addChild(caption.get());
    // A plain function is enough, as the handler finds its target in the event and the view
    // through gi(); the opener holds nothing of the scene that shows it.
    opener->addEventListener(engine::events::TouchEvent::TOUCH, platform::Function(&onOpenerTouch));
    return opener;
}

void ViewVIPRightPan::initPopUpUI() {
    BasePopUp::initPopUpUI();
    // Comes after the base has built its parts, which include the button hidden here.
    setCloseBtnVis(false);
}

void ViewVIPRightPan::constructed() {
    const Json& config = tools::Config::gi().baseConfig;
    const Json* vip =
        config.is_object() && config.contains("user_vip") ? &config["user_vip"] : nullptr;
    // A config without "user_vip" gives an empty object, so the pop-up still opens, with no
    // blocks.
    setData(vip ? *vip : Json::object());
}

void ViewVIPRightPan::openWindow() {
    setPopUpType(tools::Lang::gi().getUI("vipright"), BIG);
}

void ViewVIPRightPan::setData(const Json& data) {
    _infos.clear();
    // Level n is read under the key n, for as many levels as the object has keys; a level
    // without a list of lines, or with none in it (no privilege yet), shows no block.
    const size_t count = data.is_object() ? data.size() : 0;
    // With keys 1, 2 and 3, where 2 has an empty list, the blocks are those of levels 1 and 3. An
    // index into _infos is therefore not a level.
    for (size_t n = 1; n <= count; ++n) {
        auto it = data.find(std::to_string(n));
        if (it == data.end() || !it->is_array() || it->empty()) continue;
        auto record = platform::make<platform::DynamicObject>();
        record->set("icon", Value(platform::make<RightItem>(static_cast<int32_t>(n), *it)));
        _infos.emplace_back(record);
    }
    setRoll();
}

void ViewVIPRightPan::setRoll() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, _infos);
    // Two blocks 300 high take 5 + 300 + 10 + 300 + 5 = 620, just the height set below; more than
    // that has to be scrolled.
    _layout = ui::stackRows(*_cardList, {.gap = 10, .top = 5, .bottom = 5});
    _cardList->setX(35);
    _cardList->setY(120);
    _cardList->setWidth(contentWidth);
    _cardList->setHeight(620);
    addStage(_cardList.get());
}

// Gives null for an index past the end or a record without a sprite, so callers need only test the
// result.
engine::display::Sprite* ViewVIPRightPan::block(size_t i) const {
    if (i >= _infos.size()) return nullptr;
    auto* record = dynamic_cast<platform::DynamicObject*>(_infos[i].asObject());
    return record ? dynamic_cast<engine::display::Sprite*>(record->get("icon").asObject())
                  : nullptr;
}

void ViewVIPRightPan::onClose(bool) {
    // Clearing the instance below may drop the last other reference, so this one keeps the pop-up
    // alive until the method returns.
    platform::Ref<ViewVIPRightPan> self(this);
    // The base is told true whatever the caller passed.
    BasePopUp::onClose(true);
    if (_cardList) managers::BaseManager::gi().disposeList(_listConllection.get(), _cardList.get());
    // The blocks the list showed were disposed with it; the others go here.
    for (size_t i = 0; i < _infos.size(); ++i)
        if (auto* b = block(i)) b->dispose();
    // Cleared only after the loop, because block() finds the sprites through these records.
    _infos.clear();
    _layout = nullptr;
    removeFromParent(true);
    // If another instance has taken the place meanwhile, it is left alone.
    if (instance == this) instance = nullptr;
}

}  // namespace game::gameScene::store
