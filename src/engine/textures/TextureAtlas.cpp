/*
 * Turns atlas XML into named regions and cuts sub-textures out of one shared texture on request.
 * parseAtlasXml converts each element to points and stores it through addRegion; the getters then
 * look names up with find, while the listing methods walk sortedNames. That sorted list is a cache
 * over the region map: adding or removing a region drops it, and the next listing builds it again.
 */
#include "engine/textures/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/textures/Texture.h"
#include "engine/utils/XmlRegions.h"
#include "platform/Convert.h"
#include "platform/Error.h"

namespace engine::textures {

using platform::Ref;
using platform::geom::Rectangle;

namespace {

// Folds ASCII letters only, so the result does not depend on the locale and the bytes of
// multi-byte UTF-8 characters pass unchanged.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Bytes are compared as unsigned, so those from 0x80 up sort after ASCII whether or not char is
// signed.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return uint8_t(lower(x)) < uint8_t(lower(y));
    });
}

double number(const pugi::xml_node& element, const char* attribute) {
    const pugi::xml_attribute a = element.attribute(attribute);
    if (!a) return std::numeric_limits<double>::quiet_NaN();
    return platform::parseFloat(a.value());
}

}  // namespace

int32_t TextureAtlas::rowsDrawn(const pugi::xml_node& atlasXml) {
    // Works in raw pixels without a scale, because no texture is needed to call this.
    utils::RowsReached rows;
    for (const pugi::xml_node sub : utils::rootElement(atlasXml).children("SubTexture"))
        rows.add(number(sub, "y") + number(sub, "height"));
    return rows.rows();
}

TextureAtlas::TextureAtlas(Texture* texture, const pugi::xml_node& atlasXml)
    : mAtlasTexture(texture) {
    if (atlasXml) parseAtlasXml(atlasXml);
}

void TextureAtlas::dispose() {
    if (mAtlasTexture) mAtlasTexture->dispose();
}

void TextureAtlas::parseAtlasXml(const pugi::xml_node& atlasXml) {
    // An atlas may be built without a texture as long as no XML is given; parsing needs the
    // texture for its scale.
    if (!mAtlasTexture) throw platform::NullReferenceError();
    const pugi::xml_node root = utils::rootElement(atlasXml);
    const double scale = mAtlasTexture->scale();
    for (const pugi::xml_node sub : root.children("SubTexture")) {
        // With scale 2, x="64" and width="32" become x 32 and width 16 in points.
        const Rectangle region(number(sub, "x") / scale, number(sub, "y") / scale,
                               number(sub, "width") / scale, number(sub, "height") / scale);
        const double frameWidth = number(sub, "frameWidth") / scale;
        const double frameHeight = number(sub, "frameHeight") / scale;
        std::optional<Rectangle> frame;
        // A missing attribute reads as NaN, which fails both comparisons, so a region without
        // frame attributes gets no frame.
        if (frameWidth > 0 && frameHeight > 0) {
            frame = Rectangle(number(sub, "frameX") / scale, number(sub, "frameY") / scale,
                              frameWidth, frameHeight);
        }
        // When two elements share a name, the later one wins, because addRegion replaces.
        addRegion(sub.attribute("name").value(), region, frame,
                  parseBool(sub.attribute("rotated").value()));
    }
}

const TextureAtlas::TextureInfo* TextureAtlas::find(std::string_view name) const {
    const auto found = mTextureInfos.find(name);
    return found == mTextureInfos.end() ? nullptr : &found->second;
}

Ref<Texture> TextureAtlas::getTexture(std::string_view name) const {
    const TextureInfo* info = find(name);
    if (!info) return nullptr;
    Ref<Texture> texture =
        Texture::fromTexture(mAtlasTexture.get(), info->region, info->frame, info->rotated);
    texture->setName(std::string(name));
    return texture;
}

const std::vector<std::string>& TextureAtlas::sortedNames() const {
    if (!mTextureNames) {
        std::vector<std::string> names;
        names.reserve(mTextureInfos.size());
        for (const auto& entry : mTextureInfos) names.push_back(entry.first);
        // The map yields names in byte order and the stable sort keeps that order for names
        // differing only in case, so "B" comes before "b".
        std::stable_sort(names.begin(), names.end(), lessIgnoringCase);
        mTextureNames = std::move(names);
    }
    return *mTextureNames;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix,
                                                std::vector<std::string> result) const {
    // The order ignores case but the prefix test does not, so matches need not be adjacent and the
    // whole list is walked.
    for (const std::string& name : sortedNames()) {
        if (name.starts_with(prefix)) result.push_back(name);
    }
    return result;
}

std::vector<Ref<Texture>> TextureAtlas::getTextures(std::string_view prefix,
                                                    std::vector<Ref<Texture>> result) const {
    for (const std::string& name : sortedNames()) {
        if (name.starts_with(prefix)) result.push_back(getTexture(name));
    }
    return result;
}

// The pointer leads into the map entry and holds only until that region is replaced or removed.
const Rectangle* TextureAtlas::getRegion(std::string_view name) const {
    const TextureInfo* info = find(name);
    return info ? &info->region : nullptr;
}

const Rectangle* TextureAtlas::getFrame(std::string_view name) const {
    const TextureInfo* info = find(name);
    return info && info->frame ? &*info->frame : nullptr;
}

bool TextureAtlas::getRotation(std::string_view name) const {
    const TextureInfo* info = find(name);
    return info && info->rotated;
}

void TextureAtlas::addRegion(const std::string& name, const Rectangle& region,
                             std::optional<Rectangle> frame, bool rotated) {
    mTextureInfos.insert_or_assign(name, TextureInfo{region, frame, rotated});
    mTextureNames.reset();
}

void TextureAtlas::removeRegion(std::string_view name) {
    const auto found = mTextureInfos.find(name);
    if (found != mTextureInfos.end()) mTextureInfos.erase(found);
    mTextureNames.reset();
}

bool TextureAtlas::parseBool(std::string_view value) {
    // The length test keeps the index inside both strings: "TRUE" passes, "true " and "1" do not.
    if (value.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (lower(value[i]) != "true"[i]) return false;
    }
    return true;
}

}  // namespace engine::textures
