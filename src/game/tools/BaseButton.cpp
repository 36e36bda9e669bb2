#include "game/tools/BaseButton.h"

#include "engine/events/Event.h"
#include "game/Global.h"
#include "game/ui/WidgetAssets.h"

namespace game::tools {

BaseButton::BaseButton(engine::textures::Texture* upState, platform::Function cb,
                       const std::string& text, engine::textures::Texture* downState)
    : engine::display::Button(upState, text, downState),
      mCallBackFunc(std::move(cb)),
      mStoreUpState(upState),
      mStoreDownState(downState) {
    setFontSize(30);
    setFontColor(0xFFFFFF);
    setFontBold(true);
    setFontName(Global::BUTTON);
    addEventListener(engine::events::Event::TRIGGERED,
                     platform::Function::weak(this, &BaseButton::onTouch));
}

BaseButton::~BaseButton() = default;

void BaseButton::onTouch() {
    platform::Ref<BaseButton> self(this);
    ui::WidgetAssets::playActionSound(CLICK_SOUND);
    if (!mCallBackFunc) return;
    const platform::Function callback = mCallBackFunc;
    if (data.isNullish()) {
        callback.call({});
    } else {
        callback(data);
    }
}

void BaseButton::setSelected(bool value) {
    mSelected = value;
    engine::textures::Texture* texture = value ? mStoreDownState.get() : mStoreUpState.get();
    if (texture) setUpState(texture);
}

void BaseButton::setEnabled(bool value) {
    Button::setEnabled(value);
    if (value) {
        // A selected button keeps its selected look when it is enabled again.
        engine::textures::Texture* texture =
            mSelected && mStoreDownState ? mStoreDownState.get() : mStoreUpState.get();
        setUpState(texture);
    } else if (grayedBtn) {
        setDisabledState(grayedBtn.get());
    }
}

void BaseButton::dispose() {
    removeEventListener(engine::events::Event::TRIGGERED,
                        platform::Function::weak(this, &BaseButton::onTouch));
    mCallBackFunc = nullptr;
    Button::dispose();
}

}  // namespace game::tools
