#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "engine/textures/TextureOptions.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "platform/utils/ByteArray.h"
#include "platform/xml/XML.h"

namespace engine::utils {

// Loads textures, texture atlases, bitmap fonts, sounds, XML documents, JSON objects and byte
// arrays, and keeps each under a name. Raw assets (embedded assets and bundles of them, files
// and folders, URLs, or any object with a name) are queued, then loaded one after the other;
// each loaded object is recognised by its kind or its content and filed in its store. After
// the last entry, the atlas and font XML documents of the run become texture atlases and
// registered bitmap fonts. Progress goes to one callback as a ratio from 0 to 1.
class AssetManager : public events::EventDispatcher {
public:
    explicit AssetManager(double scaleFactor = 1, bool useMipmaps = false);
    ~AssetManager() override;
    PLATFORM_CLASS_NAME("engine.utils::AssetManager")

    // Releases what the stores hold (textures, atlases, XML, byte arrays); the names stay.
    void dispose();

    // A stored texture, else a region of that name in one of the atlases, else null.
    platform::Ref<textures::Texture> getTexture(const std::string& name) const;
    std::vector<platform::Ref<textures::Texture>> getTextures(
        const std::string& prefix = "",
        std::vector<platform::Ref<textures::Texture>>* result = nullptr) const;
    // Names of stored textures and atlas regions, sorted ignoring case (with what `result`
    // held before); also written to `result` when given.
    std::vector<std::string> getTextureNames(const std::string& prefix = "",
                                             std::vector<std::string>* result = nullptr) const;
    platform::media::Sound* getSound(const std::string& name) const;
    std::vector<std::string> getSoundNames(const std::string& prefix = "",
                                           std::vector<std::string>* result = nullptr) const;
    platform::Ref<platform::media::SoundChannel> playSound(
        const std::string& name, double startTime = 0, int32_t loops = 0,
        platform::media::SoundTransform* transform = nullptr) const;
    platform::xml::XML* getXml(const std::string& name) const;
    std::vector<std::string> getXmlNames(const std::string& prefix = "",
                                         std::vector<std::string>* result = nullptr) const;
    // Null when nothing is stored under the name.
    platform::Value getObject(const std::string& name) const;
    std::vector<std::string> getObjectNames(const std::string& prefix = "",
                                            std::vector<std::string>* result = nullptr) const;
    platform::utils::ByteArray* getByteArray(const std::string& name) const;
    std::vector<std::string> getByteArrayNames(const std::string& prefix = "",
                                               std::vector<std::string>* result = nullptr) const;

    void addTexture(const std::string& name, textures::Texture* texture);
    void addSound(const std::string& name, platform::media::Sound* sound);
    void addXml(const std::string& name, platform::xml::XML* xml);
    void addObject(const std::string& name, const platform::Value& object);
    void addByteArray(const std::string& name, platform::utils::ByteArray* byteArray);
    void removeTexture(const std::string& name, bool dispose = true);
    void removeSound(const std::string& name);
    void removeXml(const std::string& name, bool dispose = true);
    void removeObject(const std::string& name);
    void removeByteArray(const std::string& name, bool dispose = true);

    textures::TextureAtlas* getTextureAtlas(const std::string& name) const;
    void addTextureAtlas(const std::string& name, textures::TextureAtlas* atlas);
    void removeTextureAtlas(const std::string& name, bool dispose = true);

    // Stops the run in progress ("cancel"), empties the queue.
    void purgeQueue();
    // Empties the queue and every store, releasing what they held.
    void purge();

    // Queues raw assets: arrays (walked), embedded-asset bundles (their members), files and
    // folders (walked, hidden ones skipped), URL strings.
    template <class... A>
    void enqueue(A&&... assets) {
        const platform::Value values[] = {platform::Value(std::forward<A>(assets))...};
        enqueueValues(values);
    }
    void enqueueValues(std::span<const platform::Value> assets);
    // Queues one raw asset under a name (by default derived from it) with its own copy of the
    // options (by default the manager's); returns the name.
    std::string enqueueWithName(const platform::Value& asset,
                                std::optional<std::string> name = std::nullopt,
                                const textures::TextureOptions* options = nullptr);
    // Starts loading the queue; onProgress (may be null) gets ratios from 0 to exactly one 1.
    void loadQueue(platform::Function onProgress);
    int32_t numQueuedAssets() const { return static_cast<int32_t>(mQueue.size()); }

    bool verbose() const { return mVerbose; }
    void setVerbose(bool v) { mVerbose = v; }
    bool useMipMaps() const { return mDefaultOptions->mipMapping(); }
    void setUseMipMaps(bool v) { mDefaultOptions->setMipMapping(v); }
    double scaleFactor() const { return mDefaultOptions->scale(); }
    void setScaleFactor(double v) { mDefaultOptions->setScale(v); }
    const std::string& textureFormat() const { return mDefaultOptions->format(); }
    void setTextureFormat(const std::string& v) { mDefaultOptions->setFormat(v); }
    bool checkPolicyFile() const { return mCheckPolicyFile; }
    void setCheckPolicyFile(bool v) { mCheckPolicyFile = v; }
    bool keepAtlasXmls() const { return mKeepAtlasXmls; }
    void setKeepAtlasXmls(bool v) { mKeepAtlasXmls = v; }
    bool keepFontXmls() const { return mKeepFontXmls; }
    void setKeepFontXmls(bool v) { mKeepFontXmls = v; }

protected:
    struct QueueEntry {
        std::string name;
        platform::Value asset;
        platform::Ref<textures::TextureOptions> options;
    };
    std::vector<QueueEntry>& queue() { return mQueue; }

    // The naming rule: the basename of a URL string or of a file reference's name.
    // ArgumentError when there is none.
    virtual std::string getName(const platform::Value& rawAsset) const;
    std::optional<std::string> getBasenameFromUrl(const std::string& url) const;
    std::optional<std::string> getExtensionFromUrl(const std::string& url) const;
    void log(const std::string& message) const;
    // Loads an embedded asset or a URL and calls onComplete once with the loaded object, or
    // with null after an I/O error (or for a raw asset of another kind).
    virtual void loadRawAsset(const platform::Value& rawAsset,
                              std::function<void(double)> onProgress,
                              std::function<void(const platform::Value&)> onComplete);
    // Every downloaded byte array passes through here before it is recognised.
    virtual platform::Ref<platform::utils::ByteArray> transformData(
        platform::utils::ByteArray* data, const std::string& url);

private:
    struct Run;
    struct Entry;
    struct Load;
    template <class T>
    using Store = std::map<std::string, platform::Ref<T>>;

    void resume(const std::shared_ptr<Run>& run);
    void processNext(const std::shared_ptr<Run>& run);
    void processXmls(Run& run);
    void processXml(platform::xml::XML* xml);
    void processRawAsset(const std::shared_ptr<Entry>& entry);
    void process(const std::shared_ptr<Entry>& entry, const platform::Value& asset);
    void processBytes(const std::shared_ptr<Entry>& entry, platform::utils::ByteArray* bytes);
    void makeTexture(const std::shared_ptr<Entry>& entry, const platform::Value& asset);
    void restoreTexture(textures::Texture* texture, const platform::Value& rawAsset,
                        bool compressed);
    void finishRestoration();
    static bool byteArrayStartsWith(const platform::utils::ByteArray& bytes, const std::string& ch);
    std::vector<std::string> getDictionaryKeys(std::vector<std::string> keys,
                                               const std::string& prefix,
                                               std::vector<std::string>* result) const;
    template <class T>
    static std::vector<std::string> namesOf(const Store<T>& store);

    // The engine current when the run started; weak, as the engine may end before the run.
    platform::WeakRef<core::Engine> mEngine;
    int32_t mNumLostTextures = 0;
    int32_t mNumRestoredTextures = 0;
    platform::Ref<textures::TextureOptions> mDefaultOptions;
    bool mCheckPolicyFile = false;
    bool mKeepAtlasXmls = false;
    bool mKeepFontXmls = false;
    bool mVerbose = false;
    std::vector<QueueEntry> mQueue;
    bool mIsLoading = false;
    uint32_t mTimeoutID = 0;
    // Each run and each purge moves it on: callbacks of an earlier run do nothing.
    uint32_t mGeneration = 0;
    Store<textures::Texture> mTextures;
    Store<textures::TextureAtlas> mAtlases;
    Store<platform::media::Sound> mSounds;
    Store<platform::xml::XML> mXmls;
    std::map<std::string, platform::Value> mObjects;
    Store<platform::utils::ByteArray> mByteArrays;
};

}  // namespace engine::utils
