/*
 * Finds a picture by name, brings its bytes in, decodes them, uploads the texture and reports the
 * outcome by event. load() picks the source and records it in mType; bytes read through a
 * URLLoader arrive in loadedPNG(), those of a saved copy in readFileOver(), and both go on through
 * decode(), loadBytesOver() and upload() to dispathEvent(), while failures leave through fault().
 * Steps that finish later carry the mGeneration they began with and do nothing once it has moved
 * on. The shared loader, the base URL, the size limit and the queue of next-frame steps are common
 * to the whole program until a reset puts them back.
 */
#include "game/tools/TextureLoader.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "game/managers/LoaderManager.h"
#include "game/tools/FileManager.h"
#include "game/tools/TextureCache.h"
#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/PictureDecoder.h"
#include "platform/events/Event.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/filesystem/FileMode.h"
#include "platform/filesystem/FileStream.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "platform/net/URLRequest.h"
#include "platform/utils/ByteArray.h"

namespace game::tools {
namespace {

using platform::events::Event;
using platform::events::IOErrorEvent;

platform::Ref<TextureLoader>& textureLoaderShared() {
    // Kept to the end of the program: nothing is released after the GPU context is gone.
    static auto* instance = new platform::Ref<TextureLoader>();
    return *instance;
}

std::string& baseUrl() {
    static std::string url;
    return url;
}

double& maxBytes() {
    static double bytes = TextureLoader::DEFAULT_MAX_DOWNLOAD_BYTES;
    return bytes;
}

// Both the prefix registered with URLLoader and the start of each download address: the two must
// stay the same text for the base to apply.
constexpr const char* kCdn = "cdn/";

// A picture of this many pixels or more (a full-screen background: 640 x 960) takes about 10 ms
// to decode and as long again to upload on the main thread: each step gets a frame of its own,
// apart from the build of the screen that asked for it, so that no frame pays for two of them.
constexpr uint64_t LARGE_PICTURE_PIXELS = 512 * 512;

// The pixels a PNG's header names (0 for anything else: small pictures and JPEGs go at once).
uint64_t pngPixels(const platform::utils::ByteArray& bytes) {
    const std::vector<uint8_t>& data = bytes.vector();
    // The last byte read below is data[23], hence the 24.
    if (data.size() < 24 || !platform::display::PictureDecoder::isPng(data)) return 0;
    // PNG numbers are big-endian; width is at byte 16 and height at 20, after the signature and
    // the first chunk's length and type. Bytes 00 00 02 80 give 640.
    auto word = [&data](size_t at) {
        return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 |
               uint32_t(data[at + 2]) << 8 | uint32_t(data[at + 3]);
    };
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 and pass for a small picture.
    return uint64_t(word(16)) * word(20);
}

// Steps waiting for the next frame, each with its one-time frame listener. Held here, not by
// their listeners (which would hold themselves); a reset drops the ones no frame ran.
struct NextFrameStep {
    // Kept so that the very function that was added can be handed to removeFrameListener().
    platform::Function listener;
    std::function<void()> task;
};
std::vector<std::shared_ptr<NextFrameStep>>& nextFrameSteps() {
    static std::vector<std::shared_ptr<NextFrameStep>> steps;
    return steps;
}

// Runs the task once, in the next frame.
void atNextFrame(std::function<void()> task) {
    auto step = std::make_shared<NextFrameStep>();
    step->task = std::move(task);
    std::weak_ptr<NextFrameStep> weak = step;
    step->listener = platform::Function([weak] {
        // The local reference keeps the step, and with it the running listener, alive after the
        // erase below. A step dropped by a reset no longer locks.
        auto step = weak.lock();
        if (!step) return;
        platform::MainLoop::current().removeFrameListener(step->listener);
        std::erase(nextFrameSteps(), step);
        // Taken out once the step is off the list, so the task may queue another step, and what it
        // captured is released when this call returns.
        std::function<void()> task = std::move(step->task);
        if (task) task();
    });
    // Registered before the move below, which leaves step empty.
    platform::MainLoop::current().addFrameListener(step->listener);
    nextFrameSteps().push_back(std::move(step));
}

}  // namespace

TextureLoader::~TextureLoader() = default;

TextureLoader* TextureLoader::gi() {
    // Built on first use, and again on the first use after a reset.
    if (!textureLoaderShared()) textureLoaderShared() = platform::make<TextureLoader>();
    return textureLoaderShared().get();
}

// The folder goes in front of the name for assets, storage and download alike: CARD with "12"
// looks for "cards/12.png".
std::string TextureLoader::configPath(int32_t textureType) {
    switch (textureType) {
        case CARD:
            return "cards/";
        case EQUIPMENT:
            return "equipment/";
        case SKILLEQUIPMENT:
            return "skillIcon/";
        case DUPLICATION:
            return "duplication/";
        case STORYHEAD:
            return "storyHead/";
        case CARDHEAD:
            return "cardHead/";
        case REGION:
            return "region/";
        case PROPS:
            return "props/";
        case OTHER:
            return "other/";
        case BACKGOUND:
            return "ui/background/";
        default:
            return "";
    }
}

// With "." and "/" refused, a name can add neither a folder nor an extension: "card_12" passes,
// "../x" does not.
bool TextureLoader::isValidName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void TextureLoader::setPictureBaseUrl(const std::string& url) {
    // The copy here serves pictureBaseUrl(); downloads are resolved by the one given to URLLoader.
    baseUrl() = url;
    platform::net::URLLoader::setRelativeBase(kCdn, url);
}

const std::string& TextureLoader::pictureBaseUrl() {
    return baseUrl();
}

void TextureLoader::setMaxDownloadBytes(double bytes) {
    maxBytes() = bytes;
}

double TextureLoader::maxDownloadBytes() {
    return maxBytes();
}

const RunState::Entry TextureLoader::runState{
    RunState::Part::Services, [] {
        textureLoaderShared() = nullptr;
        // Goes through the setter so that URLLoader's base changes along with the stored one.
        setPictureBaseUrl("");
        maxBytes() = DEFAULT_MAX_DOWNLOAD_BYTES;
        // The listeners come off the main loop while the steps still hold them; clearing the list
        // then releases the loaders their tasks captured.
        for (const auto& step : nextFrameSteps())
            platform::MainLoop::current().removeFrameListener(step->listener);
        nextFrameSteps().clear();
    }};

void TextureLoader::load(const std::string& name, bool isCache, int32_t type) {
    // A disposed loader stays so: the call changes nothing and sends no event.
    if (mDisposed) return;
    // Listeners run inside this call on a cache hit or a bad name, and may drop the last outside
    // reference.
    platform::Ref<TextureLoader> keep(this);
    ++mGeneration;
    // Must come before mFile is cleared below, since it takes this loader's listeners off that
    // file.
    endIo();
    mName = name;
    mTextureType = type;
    mRemotePath = configPath(type);
    mIsCache = isCache;
    mType = 0;
    mTexture = nullptr;
    mFile = nullptr;

    // Names come from server ids and downloaded configuration: only plain names reach the
    // file system or the network.
    if (!isValidName(name)) {
        fault();
        return;
    }
    // The cache is asked by name alone, before any folder is looked at.
    if (auto* cached = TextureCache::gi()->getTexture(name)) {
        mType = FROM_CACHE;
        mTexture = cached;
        dispathEvent();
        return;
    }
    FileManager* files = FileManager::gi();
    const std::string png = mRemotePath + name + ".png";
    const std::string jpg = mRemotePath + name + ".jpg";
    // textureList() takes no name: it is read straight after the check that found the file and
    // stands for that file.
    if (files->isAssetsFileExist(png)) {
        mType = FROM_PNG;
        startFetch(files->textureList()->url());
    } else if (files->isAssetsFileExist(jpg)) {
        mType = FROM_JPG;
        startFetch(files->textureList()->url());
    } else if (files->isFileExist(png)) {
        mType = FROM_STORAGE;
        mFile = files->textureList();
        mFile->addEventListener(Event::COMPLETE,
                                platform::Function::bind(this, &TextureLoader::readFileOver));
        mFile->addEventListener(IOErrorEvent::IO_ERROR,
                                platform::Function::bind(this, &TextureLoader::onFault));
        mFile->load();
    } else {
        mType = FROM_DOWNLOAD;
        startFetch(kCdn + png);
    }
}

// Stops the input and drops the listeners, but leaves mTexture, so texture() still answers
// afterwards.
void TextureLoader::dispose() {
    if (mDisposed) return;
    mDisposed = true;
    ++mGeneration;
    endIo();
    removeEventListeners();
}

// Serves packaged files and downloads alike; the handlers tell them apart by mType, which must be
// set before this call.
void TextureLoader::startFetch(const std::string& url) {
    mLoader = platform::make<platform::net::URLLoader>();
    mLoader->setDataFormat(platform::net::URLLoaderDataFormat::BINARY);
    mLoader->addEventListener(Event::COMPLETE,
                              platform::Function::bind(this, &TextureLoader::loadedPNG));
    mLoader->addEventListener(IOErrorEvent::IO_ERROR,
                              platform::Function::bind(this, &TextureLoader::onFault));
    mLoader->addEventListener(platform::events::HTTPStatusEvent::HTTP_RESPONSE_STATUS,
                              platform::Function::bind(this, &TextureLoader::onStatus));
    mLoader->addEventListener(platform::events::ProgressEvent::PROGRESS,
                              platform::Function::bind(this, &TextureLoader::onProgress));
    mStatus = 0;
    auto request = platform::make<platform::net::URLRequest>(url);
    mLoader->load(request.get());
}

// Bindings built anew from the same object and method match the ones registered, so this list must
// mirror those in startFetch() and load(). mLoader and mFile themselves stay set: loadBytesOver()
// still needs the file's path.
void TextureLoader::endIo() {
    if (mLoader) {
        mLoader->removeEventListener(Event::COMPLETE,
                                     platform::Function::bind(this, &TextureLoader::loadedPNG));
        mLoader->removeEventListener(IOErrorEvent::IO_ERROR,
                                     platform::Function::bind(this, &TextureLoader::onFault));
        mLoader->removeEventListener(platform::events::HTTPStatusEvent::HTTP_RESPONSE_STATUS,
                                     platform::Function::bind(this, &TextureLoader::onStatus));
        mLoader->removeEventListener(platform::events::ProgressEvent::PROGRESS,
                                     platform::Function::bind(this, &TextureLoader::onProgress));
        mLoader->close();
    }
    if (mFile) {
        mFile->removeEventListener(Event::COMPLETE,
                                   platform::Function::bind(this, &TextureLoader::readFileOver));
        mFile->removeEventListener(IOErrorEvent::IO_ERROR,
                                   platform::Function::bind(this, &TextureLoader::onFault));
    }
    mBytes = nullptr;
}

void TextureLoader::onStatus(Event* event) {
    if (auto* status = dynamic_cast<platform::events::HTTPStatusEvent*>(event))
        mStatus = status->status();
}

void TextureLoader::onProgress(Event* event) {
    auto* progress = dynamic_cast<platform::events::ProgressEvent*>(event);
    if (!progress || mType != FROM_DOWNLOAD) return;
    // An announced total over the limit ends the download early; the loaded count catches one
    // whose total is not known.
    if (progress->bytesLoaded() > maxBytes() || progress->bytesTotal() > maxBytes()) fault();
}

void TextureLoader::loadedPNG(Event* /*event*/) {
    platform::Ref<TextureLoader> keep(this);
    platform::Ref<platform::net::URLLoader> loader = mLoader;
    if (!loader) return;
    auto* bytes = loader->data().as<platform::utils::ByteArray>();
    // Status and size bind downloads only. Status 0 (none reported) passes, as do 200 to 299; 404
    // is refused. At the default limit 8388608 bytes pass and 8388609 do not.
    const bool refused =
        mType == FROM_DOWNLOAD && ((mStatus != 0 && (mStatus < 200 || mStatus > 299)) || !bytes ||
                                   bytes->length() > maxBytes());
    if (!bytes || refused) {
        fault();
        return;
    }
    // Holds the bytes while endIo() closes their loader and clears mBytes; decode() sets mBytes
    // again, so it has to come second.
    platform::Ref<platform::utils::ByteArray> kept(bytes);
    endIo();
    decode(kept.get());
}

void TextureLoader::readFileOver(Event* /*event*/) {
    platform::Ref<TextureLoader> keep(this);
    // Own reference to the bytes, for the same reason as in loadedPNG().
    platform::Ref<platform::utils::ByteArray> bytes(mFile ? mFile->data() : nullptr);
    if (!bytes) {
        fault();
        return;
    }
    endIo();
    decode(bytes.get());
}

void TextureLoader::onFault(Event* event) {
    if (auto* error = dynamic_cast<IOErrorEvent*>(event))
        platform::trace("picture " + mName + ": " + error->text());
    fault();
}

void TextureLoader::decode(platform::utils::ByteArray* bytes) {
    mBytes = bytes;
    const uint32_t generation = mGeneration;
    platform::Ref<TextureLoader> self(this);
    // 640 x 960 is 614400 pixels, above the bound of 262144, so it waits for a frame; 512 x 511 is
    // 261632 and starts at once.
    mLarge = pngPixels(*bytes) >= LARGE_PICTURE_PIXELS;
    // Holds the loader alive until the step runs. A load(), dispose() or fault() in between
    // changes mGeneration, and the old bytes are not decoded.
    auto start = [self, generation] {
        if (generation != self->mGeneration || self->mDisposed || !self->mBytes) return;
        managers::LoaderManager::loadFileByte(self->mBytes.get(),
                                              platform::Function([self, generation](Event* event) {
                                                  self->loadBytesOver(generation, event);
                                              }));
    };
    if (mLarge)
        atNextFrame(std::move(start));
    else
        start();
}

// The generation is checked before anything else, so a late result of an older load can neither
// delete a file nor report a fault for the current one.
void TextureLoader::loadBytesOver(uint32_t generation, Event* event) {
    if (generation != mGeneration || mDisposed) return;
    platform::Ref<TextureLoader> keep(this);
    auto* info = event ? dynamic_cast<platform::display::LoaderInfo*>(event->target()) : nullptr;
    auto* bitmap = info && event->type() == Event::COMPLETE
                       ? dynamic_cast<platform::display::Bitmap*>(info->content())
                       : nullptr;
    if (!bitmap) {
        // Bytes that are no picture: a saved copy that no longer decodes is removed, so the next
        // load downloads the picture again.
        if (mType == FROM_STORAGE && mFile) {
            // Done before fault(), whose listeners may call load() at once: that clears mFile and
            // looks for this same copy. The error code form does not throw when the removal fails.
            std::error_code ec;
            std::filesystem::remove(mFile->nativePath(), ec);
        }
        fault();
        return;
    }
    if (mLarge) {
        mLarge = false;
        platform::Ref<TextureLoader> self(this);
        // Keeps the decoded picture until the next frame, after the event that brought it is over.
        platform::Ref<platform::display::Bitmap> picture(bitmap);
        atNextFrame([self, generation, picture] {
            if (generation == self->mGeneration && !self->mDisposed) self->upload(picture.get());
        });
        return;
    }
    upload(bitmap);
}

void TextureLoader::upload(platform::display::Bitmap* bitmap) {
    try {
        // Pictures by name are drawn at their own size: one level, not padded to a power of two
        // for smaller levels that would never be sampled.
        mTexture = engine::textures::Texture::fromBitmap(bitmap, false, false, 1, "bgra", false);
    } catch (const std::exception& e) {
        platform::trace(std::string("picture ") + mName + ": " + e.what());
        fault();
        return;
    }
    // Saving needs mName and mBytes of this load, and a listener of the event below may start
    // another, so both the save and the clearing come first.
    if (mType == FROM_DOWNLOAD) saveDownload();
    mBytes = nullptr;
    dispathEvent();
}

void TextureLoader::saveDownload() {
    auto folder = FileManager::saveFolder();
    // The same relative name load() looks for in storage. No path back means the picture is not
    // saved, yet still shown.
    auto path = FileManager::insideFolder(*folder, mRemotePath + mName + ".png");
    if (!path || !mBytes) return;
    try {
        auto file = platform::make<platform::filesystem::File>(*path);
        auto stream = platform::make<platform::filesystem::FileStream>();
        stream->open(file.get(), platform::filesystem::FileMode::WRITE);
        stream->writeBytes(*mBytes);
        stream->close();
    } catch (const platform::Error& e) {
        // The picture is shown all the same; it is downloaded again next time.
        platform::trace("picture " + mName + " not saved: " + e.message());
    }
}

void TextureLoader::dispathEvent() {
    platform::Ref<TextureLoader> keep(this);
    // Cached before the event, so a listener that asks for the same name finds it. A texture that
    // came from the cache is not put in again.
    if (mIsCache && mType != FROM_CACHE) TextureCache::gi()->cacheTexture(mName, mTexture.get());
    dispatchEventWith(LOADEDTEXTURE, false, platform::Value(mTexture.get()));
}

void TextureLoader::fault() {
    platform::Ref<TextureLoader> keep(this);
    // Drops a decode or upload still waiting, so nothing follows the LOADFAULT of this load.
    ++mGeneration;
    endIo();
    platform::trace("======================>" + mName);
    dispatchEventWith(LOADFAULT, false, platform::Value("fault"));
}

}  // namespace game::tools
