#pragma once

#include <string>

#include "engine/display/Button.h"
#include "engine/textures/Texture.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::tools {

// The game's tappable button: the engine's texture button with the game's label style (the
// bitmap font "BUTTON", 30, bold, white), one callback, the click sound, a selected look (the
// pressed texture shown at rest) and a grey texture while disabled. Its caption stands on one
// line (or the lines it is written in) inside the face's rim: a caption too long for the face
// shrinks rather than wrapping or reaching the rim (the box is a line of the font high, so two
// lines never fit it).
class BaseButton : public engine::display::Button {
public:
    // The effect number of the button click.
    static constexpr int32_t CLICK_SOUND = 2;

    BaseButton(engine::textures::Texture* upState, platform::Function cb,
               const std::string& text = "", engine::textures::Texture* downState = nullptr);
    ~BaseButton() override;
    PLATFORM_CLASS_NAME("game.tools::BaseButton")

    bool selected() const { return mSelected; }
    // Shows the stored pressed texture at rest while selected, the stored normal one otherwise
    // (a null texture leaves the look as it is).
    void setSelected(bool value);
    // The engine button's enabled state; enabling puts back the texture the selection calls for,
    // disabling shows `grayedBtn` when there is one.
    void setEnabled(bool value);
    void dispose() override;
    // Both place the caption anew for the face and the font.
    void setBackSize(int32_t mwidth = 0, int32_t mhight = 0) override;
    void setFontSize(double value) override;
    // The room kept free under the caption (a tab's underline); 0 at first.
    void setCaptionFoot(double value);

    const platform::Function& callBackFunc() const { return mCallBackFunc; }

    platform::Ref<engine::textures::Texture> grayedBtn;
    int32_t btnWidth = 116;
    int32_t btnHight = 60;
    // Undefined or null: the callback is called without an argument; any other value (0,
    // false and "" included) is passed to it.
    platform::Value data;

protected:
    void onTouch();

private:
    void placeCaption();

    bool mSelected = false;
    double mFaceWidth;
    double mFaceHeight;
    double mCaptionFoot = 0;
    platform::Function mCallBackFunc;
    platform::Ref<engine::textures::Texture> mStoreUpState;
    platform::Ref<engine::textures::Texture> mStoreDownState;
};

}  // namespace game::tools
