/*
 * Builds the settings list and carries out what its rows stand for. initialize creates the tab
 * title and the rows on the first entry; setSettingUI turns the configured texts into records that
 * pair a label with a SettingItem, and setRoll puts them into a list whose renderers read the
 * records by field name. Taps reach clickFun by two routes: the music and effects buttons call it
 * with their new state, and the list's tap handler calls it for the rows after them. Both use the
 * row's position plus 1 as its code, so the order of the configured texts decides what a row does.
 */
#include "game/gameScene/setting/SettingScene.h"

#include <cmath>
#include <string>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "game/Global.h"
#include "game/QZ_SDK.h"
#include "game/gameScene/IMainFrame.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/setting/AboutScene.h"
#include "game/gameScene/setting/HelpScene.h"
#include "game/gameScene/setting/IActivityPan.h"
#include "game/managers/SoundManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/fillList.h"
#include "platform/Array.h"
#include "platform/DynamicObject.h"
#include "platform/Trace.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/core/PropertyProxy.h"
#include "toolkit/text/BitmapFontTextFormat.h"

namespace game::gameScene::setting {

namespace {

using platform::Value;

// The row codes: a row's position in the "setting" list plus 1.
constexpr int32_t MUSIC = 1;
constexpr int32_t EFFECTS = 2;
constexpr int32_t ACTIVITIES = 3;
constexpr int32_t HELP = 5;
constexpr int32_t ABOUT = 6;
constexpr int32_t USER_CENTRE = 8;
constexpr int32_t ABOUT_US = 9;

// One row's own content: the switch button of the music and effects rows; the other rows show
// only the list's label and report their taps through the list.
class SettingItem : public engine::display::Sprite {
public:
    PLATFORM_CLASS_NAME("game.gameScene.setting::SettingItem")

    SettingItem(int32_t type, bool status, platform::Function clickFun)
        : _type(type), _status(status), _clickFun(std::move(clickFun)) {
        // The other rows keep a null _btn, so button() returns null for them, and setButton, which
        // uses _btn unchecked, must not be called on them.
        if (_type != MUSIC && _type != EFFECTS) return;
        _btn =
            platform::make<tools::BaseButton>(ui::WidgetAssets::getButtonUI("u_buttenA01").get(),
                                              platform::Function::weak(this, &SettingItem::onClick),
                                              tools::Lang::gi().getBtn("open"));
        addChild(_btn.get());
        // Hidden until setButton has set the face and caption that match the state; setButton
        // shows it as its last step.
        _btn->setVisible(false);
        _btn->setBackSize(100, 50);
        _btn->setX(450);
        _btn->setY(30);
        setButton(_status);
    }

    // On: "u_buttenA01" captioned to switch it off; off: "u_buttenH01" captioned to switch on.
    void setButton(bool state) {
        _status = state;
        if (auto face = ui::WidgetAssets::getButtonUI(state ? "u_buttenA01" : "u_buttenH01"))
            _btn->setUpState(face.get());
        _btn->setText(state ? tools::Lang::gi().getBtn("onclose")
                            : tools::Lang::gi().getBtn("open"));
        _btn->setVisible(true);
    }

    // Flips the state before reporting it, so the callback gets the new value: a tap on a switch
    // that is on passes false.
    void onClick() {
        if (_type == MUSIC || _type == EFFECTS) setButton(!_status);
        if (_clickFun) _clickFun(_type, _status);
    }

    tools::BaseButton* button() const { return _btn.get(); }

private:
    int32_t _type;
    bool _status;
    platform::Ref<tools::BaseButton> _btn;
    platform::Function _clickFun;
};

// Finds the row's SettingItem through the record's "iconField" entry; null when the value is not a
// DynamicObject or the entry holds something else.
SettingItem* itemOf(const Value& record) {
    auto* object = dynamic_cast<platform::DynamicObject*>(record.asObject());
    return object ? dynamic_cast<SettingItem*>(object->get("iconField").asObject()) : nullptr;
}

}  // namespace

SettingScene::SettingScene() : Scene("") {}

SettingScene::~SettingScene() = default;

void SettingScene::registerScenes() {
    using Maker = platform::Ref<engine::display::DisplayObject> (*)();
    const std::pair<const char*, Maker> screens[] = {
        {"setting",
         [] {
             return platform::Ref<engine::display::DisplayObject>(platform::make<SettingScene>());
         }},
        {"help",
         [] { return platform::Ref<engine::display::DisplayObject>(platform::make<HelpScene>()); }},
        {"about", [] {
             return platform::Ref<engine::display::DisplayObject>(platform::make<AboutScene>());
         }}};
    // The init-capture copies the function pointer into each factory, so no factory depends on the
    // local array after this call returns.
    for (const auto& [slot, maker] : screens)
        SceneController::registerFactory(
            slot, [maker = maker](const platform::Function&) { return maker(); });
}

void SettingScene::initialize() {
    _winBg = ui::windows::WindowsBgB::gi();
    setMainBg(false, true);
    // Later entries skip this block, so the rows and switches stay as they were left, while the
    // background, the frame and the SCENEREADY event are handled again.
    if (!_isInit) {
        if (!_laber) {
            _laber = platform::make<tools::ButtonGroup>(
                nullptr, nullptr, std::vector<Value>{Value(tools::Lang::gi().getBtn("shetting"))});
            addChild(_laber.get());
            _winBg->setLaberPos(_laber.get(), int32_t(_winBg->y()), 1);
            _laber->defaultSelectBtn(0);
        }
        setSettingUI();
        _isInit = true;
    }
    if (auto* frame = IMainFrame::current()) {
        frame->setHeaderUIBg(2);
        frame->setSideButtonsVisible(false);
    }
    dispatchEventWith(SCENEREADY);
}

// Makes one record for each configured text, in order. A value that is not an array leaves _items
// empty, and the list is then filled with no rows. A repeated call refills the existing list
// instead of adding a second one.
void SettingScene::setSettingUI() {
    _items.clear();
    const auto& list = tools::Lang::gi().getSetting();
    if (list.is_array()) {
        int32_t code = 0;
        for (const auto& entry : list) {
            ++code;
            const bool status = code == MUSIC     ? managers::SoundManager::sceneSoundOpen()
                                : code == EFFECTS ? managers::SoundManager::actionSoundOpen()
                                                  : true;
            auto item = platform::make<SettingItem>(
                code, status, platform::Function::weak(this, &SettingScene::clickFun));
            auto record = platform::make<platform::DynamicObject>();
            // Both keys must match the field names set in tileListItemRendererFactory, and itemOf
            // looks up "iconField" as well. An entry without a text value gets a blank label.
            record->set("iconField", Value(item));
            record->set("laber", Value(tools::Record::textValue(entry).value_or("")));
            _items.emplace_back(record);
        }
    }
    if (!_cardList)
        setRoll();
    else
        ui::fillList(*_cardList, iconListConllection, _items);
}

void SettingScene::setRoll() {
    _cardList = platform::make<toolkit::controls::List>();
    ui::fillList(*_cardList, iconListConllection, _items);
    _layout = ui::stackRows(*_cardList, {.gap = 8, .top = 5, .left = 36});
    // The lambda holds a plain this pointer, so the list must not ask for renderers once the scene
    // is destroyed.
    _cardList->setItemRendererFactory([this] { return tileListItemRendererFactory(); });
    _cardList->onClickItemFunction = platform::Function::weak(this, &SettingScene::onListItemClick);
    _cardList->setAllowMultipleSelection(true);
    _cardList->setWidth(Global::stageWidth);
    _cardList->setHeight(600);
    _cardList->setX(0);
    _cardList->setY(_winBg ? _winBg->winBgY() + 50 : 50);
    addChild(_cardList.get());
}

// The font and the row skin are both optional: when either is not found, the renderer is still
// returned, just without that property set.
toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
SettingScene::tileListItemRendererFactory() {
    using toolkit::controls::renderers::DefaultListItemRenderer;
    auto renderer = platform::make<DefaultListItemRenderer>();
    renderer->setIconField("iconField");
    renderer->setLabelField("laber");
    renderer->setLabelOffsetX(40);
    // The game's bitmap font when it is registered (the program registers it at start).
    if (engine::text::TextField::getBitmapFont(Global::BASEFONT)) {
        auto format = platform::make<toolkit::text::BitmapFontTextFormat>(Value(Global::BASEFONT),
                                                                          30, 0xFFFFFF, "left");
        renderer->setDefaultLabelProperties(
            Value(toolkit::core::PropertyProxy::fromObject({{"textFormat", Value(format)}})));
    }
    if (auto skin = ui::WidgetAssets::getBgUI("u_ljconten"))
        renderer->setDefaultSkin(platform::make<engine::display::Image>(skin.get()).get());
    renderer->setIconPosition("manual");
    renderer->setHorizontalAlign("left");
    return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
        renderer.get());
}

// Only the two switch codes use state; for other rows the list handler passes false as a filler,
// which is why the trace adds on or off for codes 1 and 2 alone.
void SettingScene::clickFun(int32_t code, bool state) {
    platform::testTrace("settings row " + std::to_string(code) +
                        (code == MUSIC || code == EFFECTS ? (state ? " on" : " off") : ""));
    auto* controller = SceneController::gi();
    switch (code) {
        case MUSIC:
            managers::SoundManager::setSceneSoundOpen(state);
            // The setting is stored first, so this call already runs under the new value. It is
            // made for off as well as on.
            managers::SoundManager::playSceneSound(managers::SoundManager::MAINNSCENE);
            break;
        case EFFECTS:
            managers::SoundManager::setActionSoundOpen(state);
            break;
        case ACTIVITIES:
            IActivityPan::gi().openWindow();
            break;
        case HELP:
            controller->gotoHelpScene();
            break;
        case ABOUT:
        case ABOUT_US:
            controller->gotoAboutScene();
            break;
        case USER_CENTRE:
            QZ_SDK::gi().userCenter();
            break;
        default:
            break;  // rows 4, 7 and from 10 on do nothing
    }
}

void SettingScene::onListItemClick(int32_t index) {
    // Rows 0 and 1 are left out because their buttons call clickFun with the real state;
    // forwarding them here would pass false and switch the sound off. Index 4, for example,
    // becomes code 5 and opens the help screen.
    if (index > 1) clickFun(index + 1, false);
}

tools::BaseButton* SettingScene::switchButton(int32_t code) const {
    // Testing for less than 1 first keeps a negative code away from the unsigned conversion. Code
    // 3 can pass this check and still give null, since its item has no button.
    if (code < 1 || size_t(code) > _items.size()) return nullptr;
    auto* item = itemOf(_items[size_t(code - 1)]);
    return item ? item->button() : nullptr;
}

}  // namespace game::gameScene::setting
