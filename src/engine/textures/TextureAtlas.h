#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/Object.h"
#include "platform/geom/Rectangle.h"

namespace engine::textures {

class Texture;

// One texture holding many pictures, and the named regions where they lie. Hands out a new
// sub-texture of the atlas texture (not owning it) for a region by name. The regions come from
// atlas XML (direct "SubTexture" children of the root, attributes in pixels) or addRegion (in
// points).
class TextureAtlas : public platform::Object {
public:
    // With atlas XML (a root element, or a document whose root is taken), its regions are read.
    explicit TextureAtlas(Texture* texture, const pugi::xml_node& atlasXml = pugi::xml_node());
    PLATFORM_CLASS_NAME("engine.textures::TextureAtlas")

    // Disposes the atlas texture; the textures handed out become unusable.
    void dispose();
    // A new sub-texture with `name` set, or null for an unknown name.
    platform::Ref<Texture> getTexture(std::string_view name) const;
    // The textures of the regions whose names start with prefix (case-sensitive), in name
    // order (case-insensitive), after what `result` held.
    std::vector<platform::Ref<Texture>> getTextures(
        std::string_view prefix = "", std::vector<platform::Ref<Texture>> result = {}) const;
    // The names of those regions, in the same order, after what `result` held.
    std::vector<std::string> getNames(std::string_view prefix = "",
                                      std::vector<std::string> result = {}) const;
    // The stored rectangles (points), or null for an unknown name (or, for the frame, a region
    // without one).
    const platform::geom::Rectangle* getRegion(std::string_view name) const;
    const platform::geom::Rectangle* getFrame(std::string_view name) const;
    bool getRotation(std::string_view name) const;
    // Stores a region in points, replacing one of the same name.
    void addRegion(const std::string& name, const platform::geom::Rectangle& region,
                   std::optional<platform::geom::Rectangle> frame = std::nullopt,
                   bool rotated = false);
    void removeRegion(std::string_view name);
    Texture* texture() const { return mAtlasTexture.get(); }

    // True when the value in lower case is "true".
    static bool parseBool(std::string_view value);
    // The pixel rows from the top of the texture that the regions of atlas XML reach (the
    // largest y + height, rounded up; 0 without regions; the largest int32_t when a region's
    // extent is not a number): the rows a texture made for it must hold.
    static int32_t rowsDrawn(const pugi::xml_node& atlasXml);

protected:
    // Numbers are read from the start of each attribute's text (NaN when missing or not a
    // number) and divided by the texture's scale; a frame exists only when its width and
    // height come out above 0. Nothing else is checked.
    virtual void parseAtlasXml(const pugi::xml_node& atlasXml);

private:
    struct TextureInfo {
        platform::geom::Rectangle region;
        std::optional<platform::geom::Rectangle> frame;
        bool rotated;
    };
    const TextureInfo* find(std::string_view name) const;
    const std::vector<std::string>& sortedNames() const;

    platform::Ref<Texture> mAtlasTexture;
    std::map<std::string, TextureInfo, std::less<>> mTextureInfos;
    // Built when first needed, dropped by every change of the regions.
    mutable std::optional<std::vector<std::string>> mTextureNames;
};

}  // namespace engine::textures
