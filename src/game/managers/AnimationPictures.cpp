#include "game/managers/AnimationPictures.h"

#include <algorithm>
#include <fstream>
#include <pugixml.hpp>

#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "engine/textures/TextureOptions.h"
#include "platform/Error.h"
#include "platform/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PictureDecoder.h"
#include "platform/filesystem/ReadStream.h"

namespace game::managers {
namespace fs = std::filesystem;

struct AnimationPictures::Picture {
    fs::path file;
    // The atlas description's file and its region names, sorted (none for a picture that is
    // one texture); the description is read again when the atlas is made.
    fs::path atlasFile;
    std::vector<std::string> regions;
    bool hasAtlas = false;
    bool holds(const std::string& name) const {
        return std::binary_search(regions.begin(), regions.end(), name);
    }
    bool tried = false;
    platform::Ref<engine::textures::Texture> texture;
    platform::Ref<engine::textures::TextureAtlas> atlas;
};

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isPicture(const fs::path& file) {
    const std::string extension = lower(file.extension().string());
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg" ||
           extension == ".gif";
}

bool readFile(const fs::path& file, std::vector<uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    return in && platform::filesystem::readRest(in, bytes);
}

}  // namespace

AnimationPictures::AnimationPictures(double scale, bool mipMaps)
    : mScale(scale), mMipMaps(mipMaps) {}

AnimationPictures::~AnimationPictures() = default;

std::vector<fs::path> AnimationPictures::addFolder(const fs::path& folder) {
    std::vector<fs::path> files, others;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && !name.empty() && name[0] != '.')
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::map<std::string, fs::path> pictures;
    for (const fs::path& file : files)
        if (isPicture(file)) pictures.emplace(file.filename().string(), file);
    for (const fs::path& file : files) {
        if (isPicture(file)) continue;
        if (lower(file.extension().string()) != ".xml") {
            others.push_back(file);
            continue;
        }
        auto picture = std::make_unique<Picture>();
        std::vector<uint8_t> bytes;
        pugi::xml_document atlasXml;
        const bool read = readFile(file, bytes) && atlasXml.load_buffer(bytes.data(), bytes.size());
        const pugi::xml_node root = atlasXml.document_element();
        if (!read || std::string_view(root.name()) != "TextureAtlas") {
            // Not an atlas: the asset manager files it as it always did.
            others.push_back(file);
            continue;
        }
        const std::string imagePath = root.attribute("imagePath").value();
        auto found = pictures.find(fs::path(imagePath).filename().string());
        if (found == pictures.end()) {
            platform::trace("Cannot create atlas: texture '" + imagePath + "' is missing.");
            continue;
        }
        for (pugi::xml_node region : root.children("SubTexture"))
            picture->regions.emplace_back(region.attribute("name").value());
        std::sort(picture->regions.begin(), picture->regions.end());
        picture->atlasFile = file;
        picture->file = found->second;
        picture->hasAtlas = true;
        mPictures[found->second.stem().string()] = std::move(picture);
        pictures.erase(found);
    }
    for (const auto& [name, file] : pictures) {
        auto picture = std::make_unique<Picture>();
        picture->file = file;
        mPictures.emplace(file.stem().string(), std::move(picture));
    }
    return others;
}

void AnimationPictures::make(Picture& picture) const {
    picture.tried = true;
    std::vector<uint8_t> bytes;
    platform::Ref<platform::display::BitmapData> data;
    try {
        if (readFile(picture.file, bytes)) data = platform::display::PictureDecoder::decode(bytes);
    } catch (const platform::Error&) {
        data = nullptr;
    }
    if (!data) {
        platform::trace("Animation picture '" + picture.file.filename().string() +
                        "' cannot be read");
        return;
    }
    auto options = platform::make<engine::textures::TextureOptions>(mScale, mMipMaps, "bgra");
    auto bitmap = platform::make<platform::display::Bitmap>(data.get());
    try {
        picture.texture =
            engine::textures::Texture::fromData(platform::Value(bitmap), options.get());
    } catch (const platform::Error& e) {
        platform::trace("Could not create texture '" + picture.file.stem().string() +
                        "': " + e.message());
        return;
    }
    data->dispose();
    if (picture.hasAtlas) {
        pugi::xml_document atlasXml;
        if (!readFile(picture.atlasFile, bytes) ||
            !atlasXml.load_buffer(bytes.data(), bytes.size())) {
            platform::trace("Animation atlas '" + picture.atlasFile.filename().string() +
                            "' cannot be read");
            return;
        }
        picture.atlas = platform::make<engine::textures::TextureAtlas>(picture.texture.get(),
                                                                       atlasXml.document_element());
    }
}

platform::Ref<engine::textures::Texture> AnimationPictures::getTexture(
    const std::string& name) const {
    // Made atlases answer from their regions; a description not yet made is searched by name.
    if (auto it = mPictures.find(name); it != mPictures.end()) {
        // A picture by its own name, also one that an atlas cuts up (the asset manager files
        // both).
        Picture& picture = *it->second;
        if (!picture.tried) make(picture);
        return picture.texture;
    }
    for (const auto& [pictureName, picture] : mPictures) {
        if (!picture->hasAtlas) continue;
        if (picture->atlas) {
            if (auto texture = picture->atlas->getTexture(name)) return texture;
            continue;
        }
        if (picture->tried) continue;
        if (picture->tried || !picture->holds(name)) continue;
        make(*picture);
        if (picture->atlas) return picture->atlas->getTexture(name);
        return nullptr;
    }
    return nullptr;
}

void AnimationPictures::releaseUnheld() {
    for (auto& [name, picture] : mPictures) {
        if (!picture->texture) continue;
        // The picture's own reference and its atlas's: any more is a region or a holder alive.
        const uint32_t own = picture->atlas ? 2 : 1;
        if (picture->texture->refCount() > own) continue;
        picture->atlas = nullptr;
        picture->texture = nullptr;
        picture->tried = false;
    }
}

size_t AnimationPictures::madeCount() const {
    return size_t(std::count_if(mPictures.begin(), mPictures.end(),
                                [](const auto& entry) { return bool(entry.second->texture); }));
}

}  // namespace game::managers
