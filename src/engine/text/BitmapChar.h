#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/Object.h"

namespace engine::display {
class Image;
}
namespace engine::textures {
class Texture;
}

namespace engine::text {

// One glyph of a bitmap font: its picture (a region of the font texture), where the picture
// sits relative to the pen and the line's top, how far the pen moves on, and the kerning
// against the characters that may come before it. Metrics are in points.
class BitmapChar : public platform::Object {
public:
    BitmapChar(int32_t id, textures::Texture* texture, double xOffset, double yOffset,
               double xAdvance);
    ~BitmapChar() override;
    PLATFORM_CLASS_NAME("engine.text::BitmapChar")

    // Replaces an earlier amount for the same preceding character.
    void addKerning(int32_t charID, double amount);
    // 0 when none was added for that character.
    double getKerning(int32_t charID) const;
    platform::Ref<display::Image> createImage() const;

    int32_t charID() const { return mCharID; }
    double xOffset() const { return mXOffset; }
    double yOffset() const { return mYOffset; }
    double xAdvance() const { return mXAdvance; }
    textures::Texture* texture() const { return mTexture.get(); }
    double width() const;
    double height() const;

private:
    platform::Ref<textures::Texture> mTexture;
    int32_t mCharID;
    double mXOffset;
    double mYOffset;
    double mXAdvance;
    std::unique_ptr<std::map<int32_t, double>> mKernings;
};

}  // namespace engine::text
