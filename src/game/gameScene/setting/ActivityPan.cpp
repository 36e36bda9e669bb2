/*
 * Fetches the server's activity list and shows it as a popup of framed rows. openWindow sends the
 * request, onResult checks the reply, setData builds one ActivityItem per object entry, and
 * setRoll puts the rows into a scrolling list. A click in a row comes back through a weak callback
 * to gotoScene, which closes the popup before it jumps. The shared instance is built by gi and
 * cleared by destory or the run-state reset, so a pointer taken from gi must not be kept across a
 * close.
 */
#include "game/gameScene/setting/ActivityPan.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/gameScene/setting/IActivityPan.h"
#include "game/managers/BaseManager.h"
#include "game/managers/JumpSceneManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/Convert.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/display/Scale9Image.h"

namespace game::gameScene::setting {

namespace {

using engine::text::TextField;
using platform::Value;

// An entry's jump code: a whole number in the 32-bit range, else none.
std::optional<int32_t> jumpCode(const platform::Json& entry) {
    const auto* type = tools::Record::member(entry, "type");
    if (!type || !type->is_number()) return std::nullopt;
    const double value = type->get<double>();
    // Checked while still a double, because converting an out-of-range double to int32_t is
    // undefined. So 3.0 gives 3, while 2.5 and 3000000000 give no code.
    if (!std::isfinite(value) || value != std::trunc(value) || value < INT32_MIN ||
        value > INT32_MAX)
        return std::nullopt;
    return int32_t(value);
}

platform::Ref<TextField> line(int32_t width, int32_t height, const platform::Json& entry,
                              const char* key, int32_t size, uint32_t color, const char* align) {
    // A missing text still gives a field, an empty one, so the lines placed relative to it keep
    // their positions.
    auto tf = platform::make<TextField>(
        width, height, tools::Record::textField(entry, key).value_or(""), "", size, color, true);
    tf->setName(key);
    tf->setHAlign(align);
    return tf;
}

// One activity: its title, description and time line, and the button of a jump code.
class ActivityItem : public engine::display::Sprite {
public:
    PLATFORM_CLASS_NAME("game.gameScene.setting::ActivityItem")

    ActivityItem(const platform::Json& data, std::function<void(int32_t)> clickFun)
        : _data(data), _clickCallFun(std::move(clickFun)) {
        auto title = line(500, 40, data, "name", 24, 0xFFFFFF, "center");
        title->setY(10);
        addChild(title.get());
        // The item's dark skin carries its words in light colours: the description in cream,
        // the hours in a light red.
        auto desc = line(460, 240, data, "desc", 22, ui::WordColours::DARK_WORDS, "left");
        desc->setVAlign("top");
        desc->setX(20);
        // A title at 10 that is 40 high puts the description at 60.
        desc->setY(title->y() + title->height() + 10);
        addChild(desc.get());
        auto time = line(485, 40, data, "time", 22, ui::WordColours::DARK_WARNING, "right");
        time->setY(280);
        addChild(time.get());
        const auto code = jumpCode(data);
        // Without a code of at least 1 the row is finished here: no button, and mCode stays 0.
        if (!code || *code < 1) return;
        mCode = *code;
        // The row owns the button as its child, so the button refers back to the row weakly; a
        // strong handler would tie the two into a cycle.
        auto button = platform::make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &ActivityItem::onClick),
            tools::Lang::gi().getBtn("clickfrom"));
        button->setName("go");
        button->setX(190);
        button->setY(320);
        addChild(button.get());
    }

    void onClick() {
        if (_clickCallFun) _clickCallFun(mCode);
    }

    void dispose() override {
        while (numChildren() > 0) removeChildAt(0, true);
        Sprite::dispose();
    }

private:
    platform::Json _data;
    std::function<void(int32_t)> _clickCallFun;
    int32_t mCode = 0;
};

// The main page's and the settings' activity list: each opening reaches the popup of the moment.
class Forwarder : public IActivityPan {
public:
    // Asks gi() at each call, so no reference to a popup that destory has already dropped is kept
    // here.
    void openWindow() override { ActivityPan::gi()->openWindow(); }
};

}  // namespace

ActivityPan::ActivityPan() : BasePopUp("") {}

ActivityPan::~ActivityPan() = default;

ActivityPan* ActivityPan::gi() {
    if (!instance) instance = create<ActivityPan>();
    return instance.get();
}

const RunState::Entry ActivityPan::runState{RunState::Part::Screens, [] { instance = nullptr; }};

void ActivityPan::installAsActivityPan() {
    // install stores a bare pointer, so the forwarder is static and lives until the program ends.
    static Forwarder forwarder;
    IActivityPan::install(&forwarder);
}

void ActivityPan::initPopUpUI() {
    BasePopUp::initPopUpUI();
    setCloseBtnVis(false);
}

void ActivityPan::openWindow() {
    setPopUpType(tools::Lang::gi().getUI("activityann"), BIG);
    // Set only by a usable reply: after a fault or a refused reply the next opening asks the
    // server again.
    if (_isInit) {
        addPopUp();
        return;
    }
    // One request at a time: a second opening while it is out waits for the same reply.
    if (mAsking) return;
    // Raised before load, so that a handler running within that call could still lower it; raised
    // afterwards, it would then stay up and block later requests.
    mAsking = true;
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::USERACTIVITY, {}, platform::Function::weak(this, &ActivityPan::onResult),
        platform::Function::weak(this, &ActivityPan::onFault), true);
}

void ActivityPan::onFault() {
    mAsking = false;
}

void ActivityPan::onResult(const Value& data) {
    mAsking = false;
    const platform::Json list = platform::toJson(data);
    // Refused before _isInit is set, which leaves the popup free to ask again.
    if (!list.is_array()) {
        tools::IAlertManager::gi().alertFlySentence(tools::Lang::gi().getSentence("dataerror"));
        return;
    }
    _isInit = true;
    setData(list);
    addPopUp();
    platform::testTrace("activity list shown: " + std::to_string(_infos.size()) + " entries");
}

void ActivityPan::setData(const platform::Json& list) {
    _infos.clear();
    for (const auto& entry : list) {
        // Skipped entries take no row number: of an object, a 5 and another object, rowAt(1) is
        // the third entry.
        if (!entry.is_object()) continue;
        // The popup holds its rows through _infos, so the callback holds the popup weakly; a
        // strong reference would keep both alive. Once the popup is gone, lock yields nothing and
        // the click is dropped.
        auto row = platform::make<ActivityItem>(
            entry, [self = platform::WeakRef<ActivityPan>(this)](int32_t type) {
                if (auto pan = self.lock()) pan->gotoScene(type);
            });
        auto record = platform::make<platform::DynamicObject>();
        // The renderer's icon field and rowAt read the row under this same name; change all three
        // together.
        record->set("iconField", Value(row));
        _infos.emplace_back(record);
    }
    setRoll();
}

// Makes a new list at each call. By way of openWindow that happens once per popup, as _isInit
// stops a second request.
void ActivityPan::setRoll() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, _listConllection, _infos);
    _layout = ui::stackRows(*_cardList, {.gap = 10});
    // The factory keeps a bare this, so the list must not ask for renderers after the popup is
    // gone; destory releases the list.
    _cardList->setItemRendererFactory([this] { return tileListItemRendererFactory(); });
    _cardList->setWidth(500);
    _cardList->setHeight(630);
    _cardList->setX((contentWidth - 500) / 2);
    _cardList->setY(100);
    addStage(_cardList.get());
}

toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
ActivityPan::tileListItemRendererFactory() {
    auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
    renderer->setIconField("iconField");
    // Without the frame picture no skin is set and the rows appear unframed. Each renderer gets a
    // skin of its own, as a display object can have only one parent.
    if (auto frame = ui::WidgetAssets::getScale9BgUI("u_frameH")) {
        auto skin = platform::make<toolkit::display::Scale9Image>(frame.get(), 1.0);
        skin->setWidth(500);
        skin->setHeight(400);
        renderer->setDefaultSkin(skin.get());
    }
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// self keeps the popup alive through onClose, which can drop the shared reference. The jump then
// needs only type, a copy that doesn't depend on the popup.
void ActivityPan::gotoScene(int32_t type) {
    platform::Ref<ActivityPan> self(this);
    onClose(false);
    managers::JumpSceneManager::jumpScene(type);
}

// The argument is ignored; the base class is told to dispose in either case. self holds the popup
// to the end, since clearing instance may release its last other reference.
void ActivityPan::destory(bool) {
    platform::Ref<ActivityPan> self(this);
    BasePopUp::destory(true);
    _layout = nullptr;
    // Needs both the collection and the list, so it runs before their references are cleared.
    managers::BaseManager::gi().disposeList(_listConllection.get(), _cardList.get());
    _infos.clear();
    _listConllection = nullptr;
    _cardList = nullptr;
    removeFromParent(true);
    // Compared first, so that closing an older popup leaves a newer instance in place.
    if (instance == this) instance = nullptr;
}

engine::display::Sprite* ActivityPan::rowAt(size_t i) const {
    if (i >= _infos.size()) return nullptr;
    auto* record = dynamic_cast<platform::DynamicObject*>(_infos[i].asObject());
    return record ? dynamic_cast<engine::display::Sprite*>(record->get("iconField").asObject())
                  : nullptr;
}

}  // namespace game::gameScene::setting
