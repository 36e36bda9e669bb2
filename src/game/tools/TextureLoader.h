#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/events/EventDispatcher.h"
#include "engine/textures/Texture.h"
#include "game/RunState.h"
#include "platform/filesystem/File.h"
#include "platform/net/URLLoader.h"

namespace platform::events {
class Event;
}
namespace platform::utils {
class ByteArray;
}
namespace platform::display {
class Bitmap;
}

namespace game::tools {

// Turns a picture's name and kind into a GPU texture. It looks in the shared texture cache, the
// application's "assets" folder (PNG, then JPEG), the copy saved earlier in the storage folder,
// and last downloads "cdn/" + folder + name + ".png" (resolved against the picture base URL).
// Every load ends in exactly one event, never bubbling: "LOADEDTEXTURE" with the texture, or
// "LOADFAULT" with the text "fault". A cache hit announces inside load().
//
// Bytes are decoded before anything is kept: a download is saved to storage only once it
// decoded, a saved copy that no longer decodes is deleted, and bytes that are not a PNG or JPEG
// picture end in "LOADFAULT". Names are letters, digits, "_" and "-" only; any other name ends
// in "LOADFAULT" with no file or network access. A download larger than the size limit is
// refused. A new load, or dispose(), drops the completions of the load in progress. A PNG of
// 512 x 512 pixels or more (a full-screen background) is decoded in the next frame and uploaded
// in the one after: each step costs about a frame's main-thread time of its own.
class TextureLoader : public engine::events::EventDispatcher {
public:
    static constexpr int32_t CARD = 1;
    static constexpr int32_t EQUIPMENT = 2;
    static constexpr int32_t SKILLEQUIPMENT = 3;
    static constexpr int32_t DUPLICATION = 4;
    static constexpr int32_t STORYHEAD = 5;
    static constexpr int32_t CARDHEAD = 6;
    static constexpr int32_t REGION = 7;
    static constexpr int32_t PROPS = 8;
    static constexpr int32_t OTHER = 99;
    static constexpr int32_t BACKGOUND = 100;

    static constexpr const char* LOADEDTEXTURE = "LOADEDTEXTURE";
    static constexpr const char* LOADFAULT = "LOADFAULT";

    // Where the current picture comes from (`type()`).
    static constexpr int32_t FROM_CACHE = 1;
    static constexpr int32_t FROM_PNG = 3;
    static constexpr int32_t FROM_JPG = 4;
    static constexpr int32_t FROM_STORAGE = 5;
    static constexpr int32_t FROM_DOWNLOAD = 6;

    static constexpr double DEFAULT_MAX_DOWNLOAD_BYTES = 8 * 1024 * 1024;

    TextureLoader() = default;
    ~TextureLoader() override;
    PLATFORM_CLASS_NAME("game.tools::TextureLoader")

    // The shared loader (start-up's pre-load).
    static TextureLoader* gi();

    void load(const std::string& name, bool isCache, int32_t type);
    // Ends the load in progress without an event; later completions are dropped.
    void dispose();
    bool disposed() const { return mDisposed; }

    // The kind's folder ("cards/"); "" for an unknown kind.
    static std::string configPath(int32_t textureType);
    // Letters, digits, "_" and "-", at least one.
    static bool isValidName(std::string_view name);

    // The base against which "cdn/" is resolved ("http://127.0.0.1:8000"); the game sets it to
    // the game server's origin.
    static void setPictureBaseUrl(const std::string& url);
    static const std::string& pictureBaseUrl();
    // Downloads above this many bytes end in "LOADFAULT".
    static void setMaxDownloadBytes(double bytes);
    static double maxDownloadBytes();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    const std::string& name() const { return mName; }
    engine::textures::Texture* texture() const { return mTexture.get(); }
    bool isCache() const { return mIsCache; }
    int32_t textureType() const { return mTextureType; }
    const std::string& remotePath() const { return mRemotePath; }
    int32_t type() const { return mType; }
    platform::filesystem::File* file() const { return mFile.get(); }
    platform::net::URLLoader* loader() const { return mLoader.get(); }

private:
    void startFetch(const std::string& url);
    void loadedPNG(platform::events::Event* event);
    void readFileOver(platform::events::Event* event);
    void onFault(platform::events::Event* event);
    void onProgress(platform::events::Event* event);
    void onStatus(platform::events::Event* event);
    void decode(platform::utils::ByteArray* bytes);
    void loadBytesOver(uint32_t generation, platform::events::Event* event);
    void upload(platform::display::Bitmap* bitmap);
    void saveDownload();
    void dispathEvent();
    void fault();
    void endIo();

    platform::Ref<platform::filesystem::File> mFile;
    std::string mName;
    platform::Ref<engine::textures::Texture> mTexture;
    bool mIsCache = false;
    int32_t mTextureType = 0;
    std::string mRemotePath;
    platform::Ref<platform::net::URLLoader> mLoader;
    int32_t mType = 0;
    platform::Ref<platform::utils::ByteArray> mBytes;  // the bytes being decoded
    int mStatus = 0;                                   // HTTP status of the download, 0 until known
    uint32_t mGeneration = 0;  // grows with every load; completions of older loads are dropped
    bool mDisposed = false;
    bool mLarge = false;  // the current picture is decoded and uploaded a frame each
};

}  // namespace game::tools
