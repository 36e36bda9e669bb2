#include "game/tools/BaseButton.h"

#include <algorithm>

#include "engine/events/Event.h"
#include "game/Global.h"
#include "game/ui/WidgetAssets.h"

namespace game::tools {

BaseButton::BaseButton(engine::textures::Texture* upState, platform::Function cb,
                       const std::string& text, engine::textures::Texture* downState)
    : engine::display::Button(upState, text, downState),
      mFaceWidth(upState ? upState->width() : 0),
      mFaceHeight(upState ? upState->height() : 0),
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

void BaseButton::setBackSize(int32_t mwidth, int32_t mhight) {
    Button::setBackSize(mwidth, mhight);
    if (mwidth > 0) mFaceWidth = mwidth;
    if (mhight > 0) mFaceHeight = mhight;
    placeCaption();
}

void BaseButton::setFontSize(double value) {
    Button::setFontSize(value);
    placeCaption();
}

void BaseButton::setCaptionFoot(double value) {
    mCaptionFoot = value;
    placeCaption();
}

void BaseButton::placeCaption() {
    // The rim of the game's button faces, at the sizes they are shown.
    constexpr double kSide = 8, kRim = 4;
    const double room = std::max(0.0, mFaceHeight - mCaptionFoot - 2 * kRim);
    // A line of the bitmap fonts is their size and a little: a third more holds one, not two.
    // A caption written in lines (a column of characters) keeps its lines.
    const std::string caption = text();
    const auto lines = static_cast<double>(1 + std::count(caption.begin(), caption.end(), '\n'));
    const double height = std::min(room, lines * fontSize() * 4 / 3);
    setTextBounds(platform::geom::Rectangle(kSide, kRim + (room - height) / 2,
                                            std::max(0.0, mFaceWidth - 2 * kSide), height));
}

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
