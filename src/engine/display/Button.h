#pragma once

#include <cstdint>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "platform/geom/Rectangle.h"

namespace engine::events {
class TouchEvent;
}
namespace engine::text {
class TextField;
}
namespace engine::textures {
class Texture;
}

namespace engine::display {

class Image;
class Sprite;

// A tappable button: one background image whose texture follows the state (up, down, over,
// disabled), an optional label made when first needed, and an optional overlay above both. A
// release on the button sends the bubbling event "triggered". While pressed, the contents shrink
// around their centre by `scaleWhenDown`; a press dragged more than 50 points outside the button
// is given up, and so is a touch cancelled by the application going to the background.
class Button : public DisplayObjectContainer {
public:
    // ArgumentError "Texture cannot be null" for a null up texture. A state without a texture
    // (none given, or set to null) shows the up texture, and goes on following it when the up
    // texture changes.
    explicit Button(textures::Texture* upState, const std::string& text = "",
                    textures::Texture* downState = nullptr, textures::Texture* overState = nullptr,
                    textures::Texture* disabledState = nullptr);
    ~Button() override;
    PLATFORM_CLASS_NAME("engine.display::Button")

    // Disposes the label and the contents; the state textures stay.
    void dispose() override;
    bool useHandCursor() const override { return mUseHandCursor; }
    void setUseHandCursor(bool value) override { mUseHandCursor = value; }

    const std::string& state() const { return mState; }
    // ArgumentError "Invalid button state: <value>" for another name; the name is kept.
    void setState(const std::string& value);
    double scaleWhenDown() const { return mScaleWhenDown; }
    void setScaleWhenDown(double value) { mScaleWhenDown = value; }
    double alphaWhenDisabled() const { return mAlphaWhenDisabled; }
    void setAlphaWhenDisabled(double value) { mAlphaWhenDisabled = value; }
    bool enabled() const { return mEnabled; }
    void setEnabled(bool value);

    // The label's text; "" without a label. An empty text detaches the label but keeps it.
    std::string text() const;
    void setText(const std::string& value);
    std::string fontName() const;
    void setFontName(const std::string& value);
    double fontSize() const;
    void setFontSize(double value);
    uint32_t fontColor() const;
    void setFontColor(uint32_t value);
    bool fontBold() const;
    void setFontBold(bool value);
    std::string textVAlign() const;
    void setTextVAlign(const std::string& value);
    std::string textHAlign() const;
    void setTextHAlign(const std::string& value);
    platform::geom::Rectangle textBounds() const { return mTextBounds; }
    void setTextBounds(const platform::geom::Rectangle& value);

    textures::Texture* upState() const { return mUpState.get(); }
    void setUpState(textures::Texture* value);
    textures::Texture* downState() const { return mDownState.get(); }
    void setDownState(textures::Texture* value);
    textures::Texture* overState() const { return mOverState.get(); }
    void setOverState(textures::Texture* value);
    textures::Texture* disabledState() const { return mDisabledState.get(); }
    void setDisabledState(textures::Texture* value);

    // The background's tint.
    uint32_t color() const;
    void setColor(uint32_t value);
    // Made on first read; each read moves it to the top of the contents.
    Sprite* overlay();
    // Stretches the background (and the text bounds) to a side given above 0, and gives an
    // existing label the background's size.
    void setBackSize(int32_t mwidth = 0, int32_t mhight = 0);

    // Holds the background, the label and the overlay; the down scale applies to it.
    platform::Ref<Sprite> mContents;

private:
    static constexpr double MAX_DRAG_DIST = 50;

    void createTextField();
    void onTouch(events::TouchEvent* event);
    void setStateTexture(const std::string& state, textures::Texture* texture);
    void followUp(const std::string& state, platform::Ref<textures::Texture>& texture);

    platform::Ref<textures::Texture> mUpState;
    platform::Ref<textures::Texture> mDownState;
    platform::Ref<textures::Texture> mOverState;
    platform::Ref<textures::Texture> mDisabledState;
    platform::Ref<Image> mBackground;
    platform::Ref<text::TextField> mTextField;
    platform::geom::Rectangle mTextBounds;
    platform::Ref<Sprite> mOverlay;
    double mScaleWhenDown;
    double mAlphaWhenDisabled;
    bool mUseHandCursor = true;
    bool mEnabled = true;
    bool mDownFollowsUp = false;
    bool mOverFollowsUp = false;
    bool mDisabledFollowsUp = false;
    std::string mState;
};

}  // namespace engine::display
