#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Object.h"
#include "platform/Value.h"

namespace platform::display {
class Stage;
}
namespace platform::utils {
class ByteArray;
}
namespace engine::display {
class DisplayObject;
class Image;
class Sprite;
}  // namespace engine::display
namespace engine::text {
class TextField;
}
namespace engine::utils {
class AssetManager;
}
namespace toolkit::display {
class Scale9Image;
}
namespace vex::display {
class Button;
}

namespace vex::anim {

class ITextureSource;
struct ChildRecord;
namespace display {
class AnimMovieClip;
}

// The animation-asset library: builds images, sprites, movie clips, buttons, nine-slice images
// and text fields from one animation-asset description (zlib-compressed JSON, a table of
// symbols per kind) and textures looked up by name. Nothing is cached: every create call makes
// new display objects.
class Anim : public platform::Object {
public:
    static constexpr const char* dataKey_Sprite = "spr";
    static constexpr const char* dataKey_Image = "img";
    static constexpr const char* dataKey_MovieClip = "mc";
    static constexpr const char* dataKey_TextField = "text";
    static constexpr const char* dataKey_Button = "btn";
    static constexpr const char* dataKey_Scale9 = "s9";
    static constexpr double ANGLE_TO_RADIAN = 0.017453292519943295;
    // A build deeper than this (a symbol holding itself, for one) or making more display
    // objects than this stops with an Error instead of exhausting the stack or the memory.
    static constexpr int32_t MAX_NESTING = 64;
    static constexpr int32_t MAX_OBJECTS = 100000;

    // Inflates a copy of the bytes (the caller's array is left as it is) and parses the JSON.
    // IOError for bytes that are not a zlib stream, SyntaxError-like Error for text that is
    // not JSON. `assets` must outlive the library.
    Anim(const platform::utils::ByteArray* animData, const ITextureSource* assets);
    // The same over the asset manager that loaded the description, which the library keeps.
    Anim(const platform::utils::ByteArray* animData, engine::utils::AssetManager* assets);
    ~Anim() override;
    PLATFORM_CLASS_NAME("vex.anim::Anim")

    // Gives the movie-clip frame driver the native stage; before the first movie clip.
    static void init(platform::display::Stage* stage);

    const platform::Json& animData() const { return _animDatas; }
    const ITextureSource* assets() const { return _assets; }

    // The create operation of that kind ("img", "spr", "mc", "text", "btn", "s9") for the
    // symbol, with the child record that places it (or none). Error for another kind.
    platform::Ref<engine::display::DisplayObject> create(std::string_view kind,
                                                         const std::string& name,
                                                         const platform::Json* data = nullptr);

    // Errors: a symbol missing from its table, a missing texture ("Texture cannot be null").
    platform::Ref<engine::display::Image> createImage(const std::string& name,
                                                      const platform::Json* data = nullptr);
    // The children of `sprData`, or of "spr"[name] when that is null.
    platform::Ref<engine::display::Sprite> createSprite(const std::string& name,
                                                        const platform::Json* data = nullptr,
                                                        const platform::Json* sprData = nullptr);
    platform::Ref<display::AnimMovieClip> createMovieClip(const std::string& name,
                                                          const platform::Json* data = nullptr);
    platform::Ref<vex::display::Button> createButton(const std::string& name,
                                                     const platform::Json* data = nullptr);
    platform::Ref<toolkit::display::Scale9Image> createS9Image(
        const std::string& name, const platform::Json* data = nullptr);
    platform::Ref<engine::text::TextField> createTextField(const std::string& name,
                                                           const platform::Json* data = nullptr);

private:
    class BuildScope;
    const platform::Json& symbol(const char* kind, const std::string& name) const;

    class AssetManagerSource;
    Anim(const platform::utils::ByteArray* animData, std::unique_ptr<AssetManagerSource> assets);

    std::unique_ptr<AssetManagerSource> _ownedAssets;
    const ITextureSource* _assets;
    platform::Json _animDatas;
    int32_t _depth = 0;
    int32_t _built = 0;
};

}  // namespace vex::anim
