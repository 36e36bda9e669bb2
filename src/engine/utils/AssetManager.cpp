/*
 * Loads queued assets one at a time, turns each into a typed object and files it by name in a
 * store. loadQueue starts a run; resume, processNext, processRawAsset and process then pass
 * control along until the queue is empty, and processXmls finally builds the atlases and fonts.
 * Every run carries a generation number, and raising mGeneration turns the callbacks of older runs
 * into no-ops. Textures made here also get a handler that loads their source again through
 * loadRawAsset after a lost context.
 */
#include "engine/utils/AssetManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextField.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/CtfData.h"
#include "engine/utils/SystemUtil.h"
#include "json/Json.h"
#include "platform/Array.h"
#include "platform/Error.h"
#include "platform/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Loader.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/HTTPStatusEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/filesystem/File.h"
#include "platform/gpu/GpuContext.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "platform/net/URLRequest.h"
#include "platform/system/LoaderContext.h"
#include "platform/system/System.h"
#include "platform/utils/EmbeddedAsset.h"
#include "platform/utils/EmbeddedAssetBundle.h"
#include "platform/utils/getQualifiedClassName.h"
#include "platform/utils/timers.h"

namespace engine::utils {

using platform::Ref;
using platform::Value;
using platform::utils::ByteArray;
using platform::xml::XML;

namespace {

// ASCII only: a byte of a UTF-8 letter fails, so a suffix containing one is not taken for an
// extension.
bool isWordOrDash(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// The first (leftmost) match of the naming expression ([^?/\\]+?)(?:\.([\w-]+))?(?:\?.*)?$
// under ECMAScript rules: group 1 the basename, group 2 the extension.
struct NameMatch {
    std::string basename;
    std::optional<std::string> extension;
};

// Tries each start from the left and takes the first whose text up to the query holds no
// separator. For "img/hero.png?v=2" the starts 0 to 3 fail on the slash, and start 4 gives the
// segment "hero.png", hence "hero" and "png".
std::optional<NameMatch> matchName(const std::string& url) {
    auto separator = [](char c) { return c == '/' || c == '\\'; };
    for (size_t p = 0; p < url.size(); ++p) {
        if (url[p] == '?' || separator(url[p])) continue;
        size_t q = url.find('?', p);
        if (q == std::string::npos) q = url.size();
        // The basename and extension cannot cross a separator, and "." in the query does not
        // match line breaks.
        if (std::any_of(url.begin() + p, url.begin() + q, separator)) continue;
        if (url.find_first_of("\r\n", q) != std::string::npos) continue;
        const std::string segment = url.substr(p, q - p);
        // The basename is lazy: the shortest one after which the rest is ".extension".
        for (size_t k = 1; k < segment.size(); ++k) {
            // In "a.tar.gz" the rest after the first dot contains another dot and fails, so the
            // result is "a.tar" and "gz". As k starts at 1, a leading dot stays in the basename:
            // ".cfg" has no extension. A trailing dot stays there too.
            if (segment[k] != '.' || k + 1 == segment.size()) continue;
            if (std::all_of(segment.begin() + k + 1, segment.end(), isWordOrDash))
                return NameMatch{segment.substr(0, k), segment.substr(k + 1)};
        }
        return NameMatch{segment, std::nullopt};
    }
    // Reached for an empty text or one that ends in a separator, such as "img/".
    return std::nullopt;
}

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Callers use as<File>() without a null check once this has returned true.
bool isFile(const Value& v) {
    return platform::utils::getQualifiedClassName(v) == "platform.filesystem::File";
}

// Gives 0 to 15, or -1 for a character that is not a hex digit, so that callers can test before
// they combine two digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// %XX escapes decoded, as the runtime's unescape does for byte escapes.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // An escape that is cut off or has a wrong digit is copied as it stands: "a%2" and "%zz"
        // do not change, while "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text cannot loop for ever. The searched text must not be empty, since an empty one is found
    // at every position.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The first header of that name, compared without regard to letter case as HTTP defines.
std::optional<std::string> getHttpHeader(
    const std::vector<platform::net::URLRequestHeader>& headers, const std::string& headerName) {
    for (const auto& h : headers)
        if (lower(h.name) == lower(headerName)) return h.value;
    return std::nullopt;
}

// Names that are equal apart from letter case keep the order they came in.
void sortIgnoringCase(std::vector<std::string>& names) {
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return lower(a) < lower(b);
    });
}

}  // namespace

// The state of one loadQueue call, shared by the callbacks it sets off. A callback whose run has a
// generation other than mGeneration belongs to a cancelled or finished run.
struct AssetManager::Run {
    uint32_t generation = 0;
    platform::Function onProgress;
    // Atlas and font documents wait here until the queue is empty, because the textures they name
    // may be queued behind them.
    std::vector<Ref<XML>> xmls;
    // The queue length when the run began, used as the divisor for progress. It is 0 for an empty
    // queue, where resume reports 1 without dividing.
    size_t numElements = 0;
    // The share finished before the current entry; the progress of a running load is added on top
    // of it.
    double currentRatio = 0;

    void report(double ratio) const {
        if (onProgress) onProgress(ratio);
    }
};

// One element taken off the queue, kept alive by the callbacks that hold it. The raw asset stays
// here after loading because the texture's restore handler needs it as its source.
struct AssetManager::Entry {
    std::string name;
    Value rawAsset;
    Ref<textures::TextureOptions> options;
    std::shared_ptr<Run> run;
};

// One load in progress. Its listener functions hold a shared pointer to this same object, a cycle
// that keeps it alive while events are awaited; complete must run to break it.
struct AssetManager::Load {
    Value rawAsset;
    std::function<void(double)> onProgress;
    std::function<void(const Value&)> onComplete;
    // Taken from the URL, or, if that has none, from the Content-Type of the reply. It decides how
    // the bytes are decoded.
    std::optional<std::string> extension;
    // Stays 0 until an HTTP status arrives; the completion handler accepts 0 like a success, so
    // sources without a status still load.
    int status = 0;
    std::string url;
    Ref<platform::net::URLLoader> urlLoader;
    Ref<platform::display::Loader> loader;
    Ref<platform::display::LoaderInfo> loaderInfo;
    platform::Function onIoError, onHttpResponseStatus, onLoadProgress, onUrlLoaderComplete,
        onLoaderComplete;

    // Ends the load: listeners go (which also lets the callbacks' references to this go).
    void complete(const Value& asset) {
        // Either loader may be null: an embedded asset uses neither, and only pictures use the
        // second one.
        if (urlLoader) {
            urlLoader->removeEventListener("ioError", onIoError);
            urlLoader->removeEventListener("httpResponseStatus", onHttpResponseStatus);
            urlLoader->removeEventListener("progress", onLoadProgress);
            urlLoader->removeEventListener("complete", onUrlLoaderComplete);
        }
        if (loaderInfo) {
            loaderInfo->removeEventListener("ioError", onIoError);
            loaderInfo->removeEventListener("complete", onLoaderComplete);
        }
        onIoError = onHttpResponseStatus = onLoadProgress = onUrlLoaderComplete = onLoaderComplete =
            nullptr;
        // Moved out before the call, so a second complete finds nothing to call and the callback
        // runs at most once.
        auto done = std::move(onComplete);
        onComplete = nullptr;
        if (!done) return;
        // On the desktop the callback runs inside this call. Elsewhere it is handed on with a copy
        // of the function, because this object may be gone when it runs.
        if (SystemUtil::isDesktop()) {
            done(asset);
        } else {
            SystemUtil::executeWhenApplicationIsActive(
                platform::Function([done](const Value& v) { done(v); }), asset);
        }
    }
};

// These defaults are cloned for each entry that is queued without options of its own.
AssetManager::AssetManager(double scaleFactor, bool useMipmaps)
    : mDefaultOptions(
          platform::make<textures::TextureOptions>(scaleFactor, useMipmaps, "bgra", false)) {}

AssetManager::~AssetManager() {
    if (mTimeoutID) platform::utils::clearTimeout(mTimeoutID);
}

void AssetManager::log(const std::string& message) const {
    if (mVerbose) platform::trace("[AssetManager] " + message);
}

// ---- stores

Ref<textures::Texture> AssetManager::getTexture(const std::string& name) const {
    // A texture filed directly hides an atlas region of the same name. An atlas makes a new
    // sub-texture for each request, so two calls for one region give two different objects.
    if (auto it = mTextures.find(name); it != mTextures.end()) return it->second;
    for (const auto& [atlasName, atlas] : mAtlases)
        if (Ref<textures::Texture> texture = atlas->getTexture(name)) return texture;
    return nullptr;
}

std::vector<Ref<textures::Texture>> AssetManager::getTextures(
    const std::string& prefix, std::vector<Ref<textures::Texture>>* result) const {
    std::vector<Ref<textures::Texture>> out =
        result ? *result : std::vector<Ref<textures::Texture>>{};
    // A name held both directly and by an atlas is listed twice, and both times getTexture
    // resolves it to the directly filed texture.
    for (const std::string& name : getTextureNames(prefix)) out.push_back(getTexture(name));
    if (result) *result = out;
    return out;
}

std::vector<std::string> AssetManager::getTextureNames(const std::string& prefix,
                                                       std::vector<std::string>* result) const {
    std::vector<std::string> names = getDictionaryKeys(namesOf(mTextures), prefix, result);
    for (const auto& [atlasName, atlas] : mAtlases)
        names = atlas->getNames(prefix, std::move(names));
    // Sorts the names already in the caller's list together with the new ones, unlike
    // TextureAtlas::getNames, which leaves earlier entries in front.
    sortIgnoringCase(names);
    if (result) *result = names;
    return names;
}

template <class T>
std::vector<std::string> AssetManager::namesOf(const Store<T>& store) {
    std::vector<std::string> names;
    for (const auto& [name, value] : store) names.push_back(name);
    return names;
}

std::vector<std::string> AssetManager::getDictionaryKeys(std::vector<std::string> keys,
                                                         const std::string& prefix,
                                                         std::vector<std::string>* result) const {
    std::vector<std::string> out = result ? *result : std::vector<std::string>{};
    // Looking backwards from position 0 tests only the start of the key. An empty prefix matches
    // every key.
    for (auto& key : keys)
        if (key.rfind(prefix, 0) == 0) out.push_back(std::move(key));
    // Covers the caller's earlier entries as well, so their order may change.
    sortIgnoringCase(out);
    if (result) *result = out;
    return out;
}

// The pointer is borrowed: the store holds the reference, and removing or replacing the entry may
// end the object's life.
platform::media::Sound* AssetManager::getSound(const std::string& name) const {
    auto it = mSounds.find(name);
    return it == mSounds.end() ? nullptr : it->second.get();
}

std::vector<std::string> AssetManager::getSoundNames(const std::string& prefix,
                                                     std::vector<std::string>* result) const {
    return getDictionaryKeys(namesOf(mSounds), prefix, result);
}

Ref<platform::media::SoundChannel> AssetManager::playSound(
    const std::string& name, double startTime, int32_t loops,
    platform::media::SoundTransform* transform) const {
    platform::media::Sound* sound = getSound(name);
    // An unknown name gives a null channel instead of an error.
    return sound ? sound->play(startTime, loops, transform) : nullptr;
}

XML* AssetManager::getXml(const std::string& name) const {
    auto it = mXmls.find(name);
    return it == mXmls.end() ? nullptr : it->second.get();
}

std::vector<std::string> AssetManager::getXmlNames(const std::string& prefix,
                                                   std::vector<std::string>* result) const {
    return getDictionaryKeys(namesOf(mXmls), prefix, result);
}

Value AssetManager::getObject(const std::string& name) const {
    auto it = mObjects.find(name);
    // A missing name and a stored null look the same to the caller.
    return it == mObjects.end() ? Value(nullptr) : it->second;
}

std::vector<std::string> AssetManager::getObjectNames(const std::string& prefix,
                                                      std::vector<std::string>* result) const {
    std::vector<std::string> names;
    for (const auto& [name, value] : mObjects) names.push_back(name);
    return getDictionaryKeys(std::move(names), prefix, result);
}

ByteArray* AssetManager::getByteArray(const std::string& name) const {
    auto it = mByteArrays.find(name);
    return it == mByteArrays.end() ? nullptr : it->second.get();
}

std::vector<std::string> AssetManager::getByteArrayNames(const std::string& prefix,
                                                         std::vector<std::string>* result) const {
    return getDictionaryKeys(namesOf(mByteArrays), prefix, result);
}

void AssetManager::addTexture(const std::string& name, textures::Texture* texture) {
    log("Adding texture '" + name + "'");
    if (auto it = mTextures.find(name); it != mTextures.end()) {
        log("Warning: name was already in use; the previous texture will be replaced.");
        Ref<textures::Texture> previous = it->second;
        previous->dispose();
    }
    mTextures[name] = texture;
}

void AssetManager::addSound(const std::string& name, platform::media::Sound* sound) {
    log("Adding sound '" + name + "'");
    // A replaced sound is neither stopped nor closed here; only the store's reference to it goes.
    if (mSounds.count(name))
        log("Warning: name was already in use; the previous sound will be replaced.");
    mSounds[name] = sound;
}

void AssetManager::addXml(const std::string& name, XML* xml) {
    log("Adding XML '" + name + "'");
    if (auto it = mXmls.find(name); it != mXmls.end()) {
        log("Warning: name was already in use; the previous XML will be replaced.");
        // Adding the same document again must not dispose what is about to be stored.
        if (it->second.get() != xml) platform::system::System::disposeXML(it->second.get());
    }
    mXmls[name] = xml;
}

void AssetManager::addObject(const std::string& name, const Value& object) {
    log("Adding object '" + name + "'");
    if (mObjects.count(name))
        log("Warning: name was already in use; the previous object will be replaced.");
    mObjects[name] = object;
}

void AssetManager::addByteArray(const std::string& name, ByteArray* byteArray) {
    log("Adding byte array '" + name + "'");
    if (auto it = mByteArrays.find(name); it != mByteArrays.end()) {
        log("Warning: name was already in use; the previous byte array will be replaced.");
        // Clearing empties the array for everyone who still holds it, so the array being stored
        // again is spared.
        if (it->second.get() != byteArray) it->second->clear();
    }
    mByteArrays[name] = byteArray;
}

void AssetManager::removeTexture(const std::string& name, bool dispose) {
    log("Removing texture '" + name + "'");
    auto it = mTextures.find(name);
    if (it == mTextures.end()) return;
    // This reference keeps the texture alive between the erase and the dispose. Without dispose
    // only the store's hold ends, and the GPU texture is left to whoever else uses it.
    Ref<textures::Texture> texture = it->second;
    mTextures.erase(it);
    if (dispose) texture->dispose();
}

void AssetManager::removeSound(const std::string& name) {
    log("Removing sound '" + name + "'");
    mSounds.erase(name);
}

void AssetManager::removeXml(const std::string& name, bool dispose) {
    log("Removing xml '" + name + "'");
    auto it = mXmls.find(name);
    if (it == mXmls.end()) return;
    // Taken before the erase, which may drop the last other reference, so that the document can
    // still be disposed.
    Ref<XML> xml = it->second;
    mXmls.erase(it);
    if (dispose) platform::system::System::disposeXML(xml.get());
}

void AssetManager::removeObject(const std::string& name) {
    log("Removing object '" + name + "'");
    mObjects.erase(name);
}

void AssetManager::removeByteArray(const std::string& name, bool dispose) {
    log("Removing byte array '" + name + "'");
    auto it = mByteArrays.find(name);
    if (it == mByteArrays.end()) return;
    Ref<ByteArray> bytes = it->second;
    mByteArrays.erase(it);
    if (dispose) bytes->clear();
}

textures::TextureAtlas* AssetManager::getTextureAtlas(const std::string& name) const {
    auto it = mAtlases.find(name);
    return it == mAtlases.end() ? nullptr : it->second.get();
}

void AssetManager::addTextureAtlas(const std::string& name, textures::TextureAtlas* atlas) {
    log("Adding texture atlas '" + name + "'");
    if (auto it = mAtlases.find(name); it != mAtlases.end()) {
        log("Warning: name was already in use; the previous atlas will be replaced.");
        Ref<textures::TextureAtlas> previous = it->second;
        // Disposing an atlas disposes its texture too, which would make the atlas unusable if it
        // were the one being stored again.
        if (previous.get() != atlas) previous->dispose();
    }
    mAtlases[name] = atlas;
}

void AssetManager::removeTextureAtlas(const std::string& name, bool dispose) {
    log("Removing texture atlas '" + name + "'");
    auto it = mAtlases.find(name);
    if (it == mAtlases.end()) return;
    Ref<textures::TextureAtlas> atlas = it->second;
    mAtlases.erase(it);
    if (dispose) atlas->dispose();
}

// Releases the contents but leaves the entries in the stores; purge empties those afterwards. An
// atlas made by processXml wraps a texture found by getTexture, so the same texture can be
// disposed through both stores. Sounds and plain objects are left alone.
void AssetManager::dispose() {
    for (auto& [name, texture] : mTextures) texture->dispose();
    for (auto& [name, atlas] : mAtlases) atlas->dispose();
    for (auto& [name, xml] : mXmls) platform::system::System::disposeXML(xml.get());
    for (auto& [name, bytes] : mByteArrays) bytes->clear();
}

void AssetManager::purgeQueue() {
    mIsLoading = false;
    // A load already under way is not stopped here. Raising the number makes process drop its
    // result when it arrives.
    ++mGeneration;
    mQueue.clear();
    // The id is zeroed along with the call, so a timer is not cleared a second time later.
    platform::utils::clearTimeout(std::exchange(mTimeoutID, 0));
    // Sent last, so a listener finds the manager idle with an empty queue and may call loadQueue.
    dispatchEventWith("cancel");
}

void AssetManager::purge() {
    log("Purging all assets, emptying queue");
    // The run is cancelled before the stores are emptied, so that a late result cannot be filed
    // among assets being disposed.
    purgeQueue();
    dispose();
    // The stores are moved into locals and the members cleared, as a moved-from container has no
    // guaranteed content. The references go at the end of the function, when the members are
    // already empty. Locals are destroyed in reverse order, so the atlases, moved last, let go
    // before the textures.
    auto textures = std::move(mTextures);
    auto sounds = std::move(mSounds);
    auto xmls = std::move(mXmls);
    auto objects = std::move(mObjects);
    auto bytes = std::move(mByteArrays);
    mTextures.clear();
    mSounds.clear();
    mXmls.clear();
    mObjects.clear();
    mByteArrays.clear();
    auto atlases = std::move(mAtlases);
    mAtlases.clear();
}

// ---- queue

void AssetManager::enqueueValues(std::span<const Value> assets) {
    // Nested arrays are walked depth first, so the queue keeps reading order. An unsupported value
    // is logged and skipped, but an ArgumentError from getName passes out and leaves the assets
    // before it queued.
    for (const Value& asset : assets) {
        if (asset.as<platform::Array>()) {
            enqueueValues(platform::arrayElements(asset));
        } else if (auto* bundle = asset.as<platform::utils::EmbeddedAssetBundle>()) {
            // The shortened name serves only the log: "pkg::Assets" becomes "Assets". The entries
            // themselves are queued under their member names.
            std::string name = bundle->name();
            if (auto colons = name.rfind("::"); colons != std::string::npos)
                name = name.substr(colons + 2);
            log("Looking for static embedded assets in '" + name + "'");
            for (const auto& m : bundle->constants()) enqueueWithName(Value(m.asset), m.name);
            for (const auto& m : bundle->variables()) enqueueWithName(Value(m.asset), m.name);
        } else if (auto* single = asset.as<platform::utils::EmbeddedAsset>()) {
            // A class without class-level assets of its own: nothing to queue.
            std::string name = single->name();
            if (auto colons = name.rfind("::"); colons != std::string::npos)
                name = name.substr(colons + 2);
            log("Looking for static embedded assets in '" + name + "'");
        } else if (isFile(asset)) {
            auto* file = asset.as<platform::filesystem::File>();
            // A missing file is logged, while a hidden file or directory is passed over without a
            // message.
            if (!file->exists()) {
                log("File or directory not found: '" + file->url() + "'");
            } else if (!file->isHidden()) {
                if (file->isDirectory()) {
                    // The listing goes back through this method, so subdirectories are walked as
                    // well and hidden members are left out.
                    std::vector<Value> members;
                    for (auto& f : file->getDirectoryListing()) members.emplace_back(f);
                    enqueueValues(members);
                } else {
                    enqueueWithName(asset);
                }
            }
        } else if (asset.isString()) {
            enqueueWithName(asset);
        } else {
            log("Ignoring unsupported asset type: " +
                platform::utils::getQualifiedClassName(asset));
        }
    }
}

std::string AssetManager::enqueueWithName(const Value& asset, std::optional<std::string> name,
                                          const textures::TextureOptions* options) {
    Value raw = asset;
    // A file is replaced by its decoded URL, because loadRawAsset accepts only strings and
    // embedded assets. The name is then taken from that URL.
    if (isFile(asset)) raw = Value(unescape(asset.as<platform::filesystem::File>()->url()));
    if (!name) name = getName(raw);
    // Each entry needs its own copy, since processBytes replaces the ready callback in it; shared
    // options would carry that callback over to other entries.
    Ref<textures::TextureOptions> copy = (options ? options : mDefaultOptions.get())->clone();
    log("Enqueuing '" + *name + "'");
    // Names are not checked for duplicates here; of two entries filed in the same store, the later
    // one replaces the earlier.
    mQueue.push_back(QueueEntry{*name, raw, copy});
    return *name;
}

std::string AssetManager::getName(const Value& rawAsset) const {
    std::optional<std::string> text;
    if (rawAsset.isString())
        text = rawAsset.asString();
    else if (auto* ref = rawAsset.as<platform::filesystem::FileReference>())
        text = ref->name();
    if (text) {
        // Only "%20" is decoded: "img/my%20pic.png" gives "my pic", and other escapes stay in the
        // name.
        std::optional<std::string> name = getBasenameFromUrl(replaceAll(*text, "%20", " "));
        if (name && !name->empty()) return *name;
        throw platform::ArgumentError("Could not extract name from String '" + *text + "'");
    }
    throw platform::ArgumentError("Cannot extract names for objects of type '" +
                                  platform::utils::getQualifiedClassName(rawAsset) + "'");
}

std::optional<std::string> AssetManager::getBasenameFromUrl(const std::string& url) const {
    auto match = matchName(url);
    return match ? std::optional<std::string>(match->basename) : std::nullopt;
}

std::optional<std::string> AssetManager::getExtensionFromUrl(const std::string& url) const {
    auto match = matchName(url);
    return match ? match->extension : std::nullopt;
}

void AssetManager::loadQueue(platform::Function onProgress) {
    // Remembered for the whole run, because process needs this engine and its context in callbacks
    // that arrive later.
    mEngine = core::Engine::current();
    if (!mEngine.get() || !mEngine.get()->context())
        throw platform::Error(
            "The Engine instance needs to be ready before textures can be loaded.");
    if (mIsLoading) throw platform::Error("The queue is already being processed");
    auto run = std::make_shared<Run>();
    // Taking a new number also shuts out callbacks left over from earlier runs.
    run->generation = ++mGeneration;
    run->onProgress = std::move(onProgress);
    run->numElements = mQueue.size();
    mIsLoading = true;
    // With an empty queue the run ends inside this call, and progress 1 is reported before
    // loadQueue returns.
    resume(run);
}

void AssetManager::resume(const std::shared_ptr<Run>& run) {
    // A late callback of a run that was cancelled (an upload that finished after the purge).
    if (run->generation != mGeneration || !mIsLoading) return;
    // The share of entries done: with 3 of 4 left it is 1 - 3/4 = 0.25. An empty queue gives
    // exactly 1.
    run->currentRatio =
        mQueue.empty() ? 1.0 : 1.0 - static_cast<double>(mQueue.size()) / run->numElements;
    if (!mQueue.empty()) {
        // The timer's function holds this reference, so the manager outlives the wait.
        Ref<AssetManager> self(this);
        // Going through a timer returns to the event loop between entries and keeps the call stack
        // from growing with the length of the queue.
        mTimeoutID = platform::utils::setTimeout(
            platform::Function([self, run] { self->processNext(run); }), 1);
    } else {
        // Runs while mIsLoading is still true, so loadQueue refuses a new run until the atlases
        // and fonts exist.
        processXmls(*run);
        mIsLoading = false;
    }
    // Reported last. At ratio 1 the manager is already idle, so the callback may start another
    // run; before that the timer id is already stored, so a callback that calls purgeQueue cancels
    // the next step.
    run->report(run->currentRatio);
}

void AssetManager::processNext(const std::shared_ptr<Run>& run) {
    if (run->generation != mGeneration || mQueue.empty()) return;
    // The entry leaves the queue before it is loaded, so a failed asset is not tried again and the
    // queue size counts only what is still to come.
    QueueEntry next = std::move(mQueue.front());
    mQueue.erase(mQueue.begin());
    // This step's timer has fired; forgetting its id leaves nothing for purgeQueue or the
    // destructor to clear.
    platform::utils::clearTimeout(std::exchange(mTimeoutID, 0));
    auto entry = std::make_shared<Entry>();
    entry->name = std::move(next.name);
    entry->rawAsset = std::move(next.asset);
    entry->options = std::move(next.options);
    entry->run = run;
    processRawAsset(entry);
}

void AssetManager::processXmls(Run& run) {
    // Atlases go first because a font's texture may be a region of one, and getTexture finds it
    // only after the atlas is filed. Within each group the loading order stays.
    std::stable_partition(run.xmls.begin(), run.xmls.end(),
                          [](const Ref<XML>& x) { return x->localName() == "TextureAtlas"; });
    auto xmls = std::move(run.xmls);
    run.xmls.clear();
    // One bad document must not keep the others from being made, nor the run from ending.
    for (const Ref<XML>& xml : xmls) {
        try {
            processXml(xml.get());
        } catch (const platform::Error& e) {
            log("Could not process XML: " + e.message());
        }
    }
}

void AssetManager::processXml(XML* xml) {
    std::string rootNode = xml->localName();
    if (rootNode == "TextureAtlas") {
        // The path is cut down as for queued files: "sheets/ui.png" gives "ui". The texture must
        // be filed under that name, or the atlas is not made.
        std::string name = getName(Value(std::string(xml->root().attribute("imagePath").value())));
        Ref<textures::Texture> texture = getTexture(name);
        if (!texture) {
            log("Cannot create atlas: texture '" + name + "' is missing.");
            return;
        }
        // The atlas takes the name of its texture, not that of the XML entry. It copies names and
        // numbers out of the document, so the document can be disposed afterwards.
        addTextureAtlas(name,
                        platform::make<textures::TextureAtlas>(texture.get(), xml->root()).get());
        if (mKeepAtlasXmls)
            addXml(name, xml);
        else
            platform::system::System::disposeXML(xml);
    } else if (rootNode == "font") {
        std::string file;
        for (pugi::xml_node page : xml->root().child("pages").children("page"))
            file += page.attribute("file").value();
        std::string name = getName(Value(file));
        Ref<textures::Texture> texture = getTexture(name);
        if (!texture) {
            log("Cannot create bitmap font: texture '" + name + "' is missing.");
            return;
        }
        log("Adding bitmap font '" + name + "'");
        pugi::xml_node root = xml->root();
        text::TextField::registerBitmapFont(
            platform::make<text::BitmapFont>(texture.get(), &root).get(), name);
        if (mKeepFontXmls)
            addXml(name, xml);
        else
            platform::system::System::disposeXML(xml);
    } else {
        // processXmls catches this and goes on with the next document.
        throw platform::Error("XML contents not recognized: " + rootNode);
    }
}

// ---- one entry

void AssetManager::processRawAsset(const std::shared_ptr<Entry>& entry) {
    // Both callbacks hold this reference, so the manager lives at least as long as the load.
    Ref<AssetManager> self(this);
    auto run = entry->run;
    loadRawAsset(
        entry->rawAsset,
        [self, run](double ratio) {
            if (run->generation != self->mGeneration) return;
            // With one of 4 entries done and the next half loaded, this reports 0.25 + 0.25 * 0.5
            // * 0.99 = 0.37375. The factor 0.99 keeps the value below the entry's full share,
            // which resume reports once the asset is filed.
            run->report(run->currentRatio + (1.0 / run->numElements) * std::min(1.0, ratio) * 0.99);
        },
        [self, entry](const Value& asset) { self->process(entry, asset); });
}

void AssetManager::process(const std::shared_ptr<Entry>& entry, const Value& asset) {
    // Done first, since the engine's static calls further down name no engine and this callback
    // may arrive while another one is current.
    if (core::Engine* engine = mEngine.get()) engine->makeCurrent();
    const std::shared_ptr<Run>& run = entry->run;
    if (run->generation != mGeneration) return;  // cancelled: nothing is filed
    // Called only before process returns, so it can do without a reference that keeps the manager
    // alive.
    auto onComplete = [this, run] { resume(run); };

    // A failed load arrives as null; the entry is dropped and the queue moves on.
    if (asset.isNullish()) {
        onComplete();
    } else if (auto* sound = asset.as<platform::media::Sound>()) {
        addSound(entry->name, sound);
        onComplete();
    } else if (auto* xml = asset.as<XML>()) {
        std::string rootNode = xml->localName();
        // Documents that need a texture wait for processXmls; any other XML is filed at once.
        if (rootNode == "TextureAtlas" || rootNode == "font")
            run->xmls.push_back(xml);
        else
            addXml(entry->name, xml);
        onComplete();
    } else if (core::Engine::handleLostContext() && mEngine.get() && mEngine.get()->context() &&
               mEngine.get()->context()->driverInfo() == "Disposed") {
        // Sounds, XML and failed loads are handled before this test, as they need no GPU. The
        // retry repeats through timers until the context is back. Its timer id is not kept, so
        // purgeQueue does not clear it; the generation test above ends the retries instead.
        log("Context lost while processing assets, retrying ...");
        Ref<AssetManager> self(this);
        platform::utils::setTimeout(
            platform::Function([self, entry, asset] { self->process(entry, asset); }), 1);
    } else if (asset.as<platform::display::Bitmap>()) {
        // makeTexture and processBytes see to the resuming themselves, so onComplete must not be
        // called here as well: a second resume would start a second chain of steps.
        makeTexture(entry, asset);
    } else if (auto* bytes = asset.as<ByteArray>()) {
        processBytes(entry, bytes);
    } else {
        addObject(entry->name, asset);
        onComplete();
    }
}

void AssetManager::makeTexture(const std::shared_ptr<Entry>& entry, const Value& asset) {
    auto* bitmap = asset.as<platform::display::Bitmap>();
    Ref<textures::Texture> texture;
    try {
        texture = textures::Texture::fromData(asset, entry->options.get());
    } catch (const platform::Error& e) {
        // The entry ends with nothing filed; the queue goes on.
        log("Could not create texture '" + entry->name + "': " + e.message());
        resume(entry->run);
        return;
    }
    // From here on a lost context reloads the picture from its source, so the decoded pixels are
    // no longer needed and are disposed next.
    restoreTexture(texture.get(), entry->rawAsset, false);
    if (bitmap->bitmapData()) bitmap->bitmapData()->dispose();
    addTexture(entry->name, texture.get());
    // Comes after the filing, so a progress callback can already fetch the texture.
    resume(entry->run);
}

void AssetManager::processBytes(const std::shared_ptr<Entry>& entry, ByteArray* bytes) {
    // Holds the array for the whole method, whatever happens to the reference it came with.
    Ref<ByteArray> keep(bytes);
    const std::string& name = entry->name;
    auto onComplete = [this, run = entry->run] { resume(run); };
    // This test must come first, because the later ones look only at the first significant
    // character.
    if (textures::CtfData::isCtfData(bytes)) {
        Ref<AssetManager> self(this);
        auto run = entry->run;
        auto options = entry->options;
        platform::Function previous = options->onReady();
        // The queue's own callback first, then the entry's; a cancelled run's is ignored.
        options->setOnReady(platform::Function([self, run, previous] {
            self->resume(run);
            if (previous) previous();
        }));
        Ref<textures::Texture> texture;
        try {
            // As a ready callback is set, the upload finishes on a later turn and the texture can
            // be filed before the queue moves on.
            texture = textures::Texture::fromData(Value(keep), options.get());
        } catch (const platform::Error& e) {
            log("Could not create texture '" + name + "': " + e.message());
            // The texture was not made, so the queue is resumed here instead of by the ready
            // callback.
            onComplete();
            return;
        }
        restoreTexture(texture.get(), entry->rawAsset, true);
        bytes->clear();
        addTexture(name, texture.get());
        // Returns without resuming: the queue waits for the ready callback set above.
        return;
    }
    // The first character only suggests JSON; if parsing fails, the untouched bytes are filed as a
    // byte array.
    if (byteArrayStartsWith(*bytes, "{") || byteArrayStartsWith(*bytes, "[")) {
        try {
            // readUTFBytes reads from the current position, so it has to be at the start for the
            // full length to be there.
            bytes->setPosition(0);
            std::string text = bytes->readUTFBytes(bytes->length());
            // Exceptions are turned off, so bad input comes back as a discarded value. It is
            // turned into a platform::Error, the only type the handler below catches.
            auto json = platform::Json::parse(text, nullptr, false);
            if (json.is_discarded())
                throw platform::Error("Error #1132: Invalid JSON parse input.", 1132);
            addObject(name, Value::fromJson(std::move(json)));
            bytes->clear();
        } catch (const platform::Error& e) {
            log("Could not parse JSON: " + e.message());
            addByteArray(name, bytes);
        }
        onComplete();
    } else if (byteArrayStartsWith(*bytes, "<")) {
        try {
            std::string text(bytes->vector().begin(), bytes->vector().end());
            Ref<XML> xml = XML::parse(text);
            // Emptied only after parsing has succeeded, because the handler files the same bytes
            // when it fails.
            bytes->clear();
            // Goes through the XML branch of process, which files or holds back the document and
            // resumes the queue, so nothing is resumed here.
            process(entry, Value(xml));
        } catch (const platform::Error& e) {
            log("Could not parse XML: " + e.message());
            addByteArray(name, bytes);
            onComplete();
        }
    } else {
        addByteArray(name, bytes);
        onComplete();
    }
}

bool AssetManager::byteArrayStartsWith(const ByteArray& bytes, const std::string& ch) {
    const uint8_t wanted = ch.empty() ? 0 : static_cast<uint8_t>(ch[0]);
    const size_t length = bytes.length();
    const uint8_t* b = bytes.data();
    size_t start = 0;
    // The four-byte marks are tested before the two-byte ones, since the UTF-32 little-endian mark
    // FF FE 00 00 begins with the UTF-16 mark FF FE.
    if (length >= 4 && ((b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF) ||
                        (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00)))
        start = 4;
    else if (length >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        start = 3;
    else if (length >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE)))
        start = 2;
    for (size_t i = start; i < length; ++i) {
        uint8_t c = b[i];
        // Zero bytes are skipped along with line feed, carriage return and space, so wide
        // encodings work too: in big-endian UTF-16 "{" is 00 7B, and the 7B is what gets compared.
        // A tab is not skipped and counts as the first character.
        if (c != 0 && c != 10 && c != 13 && c != 32) return c == wanted;
    }
    // Empty data, or data holding nothing but skipped bytes, matches nothing.
    return false;
}

// ---- restoring after a lost context

void AssetManager::restoreTexture(textures::Texture* texture, const Value& rawAsset,
                                  bool compressed) {
    textures::ConcreteTexture* root = texture->root();
    if (!root) return;
    Ref<AssetManager> self(this);
    // The texture stores the handler, so a strong reference inside it would form a cycle and keep
    // the texture alive for good.
    platform::WeakRef<textures::ConcreteTexture> weakRoot(root);
    root->setOnRestore(platform::Function([self, weakRoot, rawAsset, compressed] {
        // Counted when the reload starts, so finishRestoration can tell whether others are still
        // under way.
        ++self->mNumLostTextures;
        self->loadRawAsset(rawAsset, nullptr, [self, weakRoot, compressed](const Value& asset) {
            // Locked only after loading, because the texture may have been released in the
            // meantime; that case is logged like a failed upload.
            Ref<textures::ConcreteTexture> root = weakRoot.lock();
            try {
                if (!root) throw platform::Error("the texture is gone");
                if (compressed) {
                    root->uploadCtfData(asset.as<ByteArray>(), 0, Value(true));
                } else {
                    root->uploadBitmap(asset.as<platform::display::Bitmap>());
                }
            } catch (const platform::Error& e) {
                self->log("Texture restoration failed: " + e.message());
            }
            // The loaded data is released whether or not the upload succeeded. After a failed load
            // the asset is null and neither branch applies.
            if (auto* bitmap = asset.as<platform::display::Bitmap>()) {
                if (bitmap->bitmapData()) bitmap->bitmapData()->dispose();
            } else if (auto* bytes = asset.as<ByteArray>()) {
                bytes->clear();
            }
            // Also reached after a failure; otherwise the two counters would never meet again and
            // the event would not be sent.
            self->finishRestoration();
        });
    }));
}

void AssetManager::finishRestoration() {
    // Both counters keep rising and are not reset here. With 3 lost and 2 restored the event
    // waits; the third restoration makes them equal and sends it.
    ++mNumRestoredTextures;
    if (mNumRestoredTextures == mNumLostTextures) dispatchEventWith("texturesRestored");
}

// ---- loading one raw asset

Ref<ByteArray> AssetManager::transformData(ByteArray* data, const std::string&) {
    // Hands the download back unchanged. loadRawAsset calls this before decoding and goes on with
    // whatever array it returns.
    return data;
}

void AssetManager::loadRawAsset(const Value& rawAsset, std::function<void(double)> onProgress,
                                std::function<void(const Value&)> onComplete) {
    auto load = std::make_shared<Load>();
    load->rawAsset = rawAsset;
    load->onProgress = std::move(onProgress);
    load->onComplete = std::move(onComplete);

    if (auto* embedded = rawAsset.as<platform::utils::EmbeddedAsset>()) {
        Ref<platform::utils::EmbeddedAsset> asset(embedded);
        // Delayed by a timer, so the asset is made on a later turn, as with a download, and not
        // inside the caller's stack.
        platform::utils::setTimeout(
            platform::Function([load, asset] { load->complete(Value(asset->newInstance())); }), 1);
        return;
    }
    if (!rawAsset.isString()) {
        // Nothing can load it: the entry ends with nothing filed instead of stalling the queue.
        log("Ignoring unsupported raw asset: " + platform::utils::getQualifiedClassName(rawAsset));
        load->complete(Value(nullptr));
        return;
    }

    load->url = rawAsset.asString();
    load->extension = getExtensionFromUrl(load->url);
    load->urlLoader = platform::make<platform::net::URLLoader>();
    // The bytes are needed raw, since sounds, pictures and other data are told apart only after
    // the download.
    load->urlLoader->setDataFormat(platform::net::URLLoaderDataFormat::BINARY);
    Ref<AssetManager> self(this);
    Load* l = load.get();

    // Serves the download as well as the picture decoder, so a picture that cannot be decoded ends
    // like a failed download, with null.
    load->onIoError = platform::Function([self, load](platform::events::Event* event) {
        auto* error = dynamic_cast<platform::events::ErrorEvent*>(event);
        self->log("IO error: " + (error ? error->text() : std::string()));
        load->complete(Value(nullptr));
    });
    load->onHttpResponseStatus = platform::Function([load](platform::events::Event* event) {
        auto* status = dynamic_cast<platform::events::HTTPStatusEvent*>(event);
        if (!status) return;
        load->status = status->status();
        // An extension in the URL takes precedence; the reply's type is asked only without one.
        if (load->extension) return;
        // "image/png" gives "png" and "audio/mpeg" gives "mpeg", which is why the sound branch
        // accepts "mpeg" beside "mp3".
        std::optional<std::string> type = getHttpHeader(status->responseHeaders(), "Content-Type");
        if (type && (type->find("audio/") != std::string::npos ||
                     type->find("image/") != std::string::npos))
            load->extension = type->substr(type->rfind('/') + 1);
    });
    load->onLoadProgress = platform::Function([load](platform::events::Event* event) {
        auto* progress = dynamic_cast<platform::events::ProgressEvent*>(event);
        // A reply of unknown size gives no fraction to report.
        if (load->onProgress && progress && progress->bytesTotal() > 0)
            load->onProgress(progress->bytesLoaded() / progress->bytesTotal());
    });
    load->onLoaderComplete = platform::Function([load] {
        // The encoded bytes are of no more use once the picture has been decoded.
        if (auto* data = load->urlLoader->data().as<ByteArray>()) data->clear();
        load->complete(Value(load->loader->content()));
    });
    load->onUrlLoaderComplete = platform::Function([self, load] {
        // A reply with an error status carries an error page, not the asset.
        if (load->status != 0 && (load->status < 200 || load->status > 299)) {
            self->log("IO error: HTTP status " + std::to_string(load->status) + " for " +
                      load->url);
            load->complete(Value(nullptr));
            return;
        }
        Ref<ByteArray> downloaded(load->urlLoader->data().as<ByteArray>());
        // A reply without a byte array is treated as an empty one, so the steps below need no null
        // check.
        if (!downloaded) downloaded = platform::make<ByteArray>();
        Ref<ByteArray> bytes = self->transformData(downloaded.get(), load->url);
        // Lower case lets "PNG" and "png" take the same branch.
        std::string extension = load->extension ? lower(*load->extension) : std::string();
        if (extension == "mpeg" || extension == "mp3") {
            auto sound = platform::make<platform::media::Sound>();
            sound->loadCompressedDataFromByteArray(bytes.get(), bytes->length());
            // Cleared only after the sound has been given the data.
            bytes->clear();
            load->complete(Value(sound));
        } else if (extension == "jpg" || extension == "jpeg" || extension == "png" ||
                   extension == "gif") {
            auto context = platform::make<platform::system::LoaderContext>(self->mCheckPolicyFile);
            context->setImageDecodingPolicy("onLoad");
            load->loader = platform::make<platform::display::Loader>();
            // Kept in the load so that complete can find it and take the listeners off.
            load->loaderInfo = load->loader->contentLoaderInfo();
            load->loaderInfo->addEventListener("ioError", load->onIoError);
            load->loaderInfo->addEventListener("complete", load->onLoaderComplete);
            // The load stays open here; one of the two listeners just added ends it.
            load->loader->loadBytes(bytes.get(), context.get());
        } else {
            // Handed on undecoded; process then tells texture, JSON, XML and plain bytes apart by
            // their content.
            load->complete(Value(bytes));
        }
    });

    // The listeners are in place before the request starts, so no event can be missed.
    l->urlLoader->addEventListener("ioError", l->onIoError);
    l->urlLoader->addEventListener("httpResponseStatus", l->onHttpResponseStatus);
    l->urlLoader->addEventListener("progress", l->onLoadProgress);
    l->urlLoader->addEventListener("complete", l->onUrlLoaderComplete);
    auto request = platform::make<platform::net::URLRequest>(load->url);
    l->urlLoader->load(request.get());
}

}  // namespace engine::utils
