/*
 * Finds embedded assets by name, first among the registered ones and then as files of a folder.
 * For a file, lookup splits the name into base and kind, and wraps the reading and decoding in a
 * factory that runs when an instance is asked for. Registered assets and the folder setting are
 * process-wide state. An asset found as a file is not added to the registry, so the next lookup of
 * that name goes to the disk again.
 */
#include "platform/utils/EmbeddedAssetLibrary.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PictureDecoder.h"
#include "platform/filesystem/File.h"
#include "platform/media/Sound.h"
#include "platform/utils/ByteArray.h"
#include "platform/filesystem/ReadStream.h"

namespace fs = std::filesystem;

namespace platform::utils {
namespace {

std::map<std::string, Ref<EmbeddedAsset>, std::less<>>& embeddedAssetLibraryRegistry() {
    static auto* r = new std::map<std::string, Ref<EmbeddedAsset>, std::less<>>;
    return *r;
}

std::optional<std::string>& folderSetting() {
    static std::optional<std::string> f;
    return f;
}

// Without dots or separators in the name, the path built from it stays directly inside the folder.
bool plainName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> readAll(const fs::path& path) {
    std::error_code ec;
    // The error_code overload reports a failed query as false instead of throwing.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes;
    if (!filesystem::readRest(in, bytes)) return std::nullopt;
    return bytes;
}

}  // namespace

Ref<EmbeddedAsset> EmbeddedAssetLibrary::lookup(std::string_view name) {
    if (auto it = embeddedAssetLibraryRegistry().find(name);
        it != embeddedAssetLibraryRegistry().end())
        return it->second;
    if (!plainName(name)) return nullptr;
    // The last underscore splits the name, so the base may hold others: "hero_run_png" gives
    // "hero_run" and "png". An underscore at either end would leave one part empty, and the result
    // is null.
    const auto underscore = name.rfind('_');
    if (underscore == std::string_view::npos || underscore == 0 || underscore + 1 == name.size())
        return nullptr;
    const std::string base(name.substr(0, underscore));
    const std::string kind(name.substr(underscore + 1));
    const fs::path path = fs::path(folder()) / (base + "." + (kind == "mp3" ? "wav" : kind));
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return nullptr;

    EmbeddedAsset::Factory factory;
    if (kind == "png" || kind == "jpg") {
        // The factory owns a copy of the full path, so a later setFolder does not redirect assets
        // already handed out. The file may have gone by the time it runs, hence the second check
        // in readAll.
        factory = [path]() -> Ref<Object> {
            auto bytes = readAll(path);
            if (!bytes) return nullptr;
            auto data = display::PictureDecoder::decode(*bytes);
            if (!data) return nullptr;
            return make<display::Bitmap>(data.get());
        };
    } else if (kind == "mp3") {
        factory = [path]() -> Ref<Object> {
            auto bytes = readAll(path);
            if (!bytes) return nullptr;
            auto array = make<ByteArray>(std::move(*bytes));
            auto sound = make<media::Sound>();
            sound->loadCompressedDataFromByteArray(array.get(), array->length());
            return sound;
        };
    } else {
        factory = [path]() -> Ref<Object> {
            auto bytes = readAll(path);
            if (!bytes) return nullptr;
            return make<ByteArray>(std::move(*bytes));
        };
    }
    return make<EmbeddedAsset>(std::string(name), std::move(factory));
}

void EmbeddedAssetLibrary::registerAsset(Ref<EmbeddedAsset> asset) {
    if (!asset) return;
    // The key is copied out first because the next statement moves the asset away.
    const std::string name = asset->name();
    embeddedAssetLibraryRegistry()[name] = std::move(asset);
}

void EmbeddedAssetLibrary::setFolder(std::string path) {
    folderSetting() = std::move(path);
}

std::string EmbeddedAssetLibrary::folder() {
    if (folderSetting()) return *folderSetting();
    return (fs::path(filesystem::File::applicationDirectoryPath()) / "assets" / "embedded")
        .string();
}

void EmbeddedAssetLibrary::resetForTesting() {
    // As with the bundles, the assets are released after the registry has been emptied.
    auto old = std::move(embeddedAssetLibraryRegistry());
    embeddedAssetLibraryRegistry().clear();
    folderSetting().reset();
}

}  // namespace platform::utils
