/*
 * Brings the local store of configuration tables up to date and hands it to tools::Config. The
 * store is first filled from the package files, or refreshed table by table when it already has a
 * version; then the server's version list decides which tables are downloaded. Each phase reads
 * one item at a time, with an index member as its cursor, and every answer moves the cursor and
 * calls the phase again. A failed read or download is traced and skipped, so the chain still
 * reaches soToConfig, which dispatches CONFIG_OVER; only a forced upgrade stops it earlier. All
 * phases work on `so`, which is open from getLocalVersion until soToConfig.
 */
#include "game/net/VersionControler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "game/Global.h"
#include "game/managers/CardManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AppFiles.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/events/ErrorEvent.h"

namespace game::net {
namespace {

using platform::Json;
using tools::Record;

// The order matters at the end: loaderComp recognises the texts and the version file by their
// positions, last but one and last. A new table therefore goes before "lang".
constexpr const char* FILE_NAMES[] = {
    "baseConfig", "levelConfig",     "cards",          "cards_partner", "equipments",
    "skill",      "items",           "skill_level",    "duplicate",     "annex",
    "card_merge", "activity_clogin", "equipmentMerge", "lang",          "versionConfig"};
// Has to equal the number of names above. Loops that run to FILE_COUNT - 1 cover the tables and
// leave out the version file.
constexpr int32_t FILE_COUNT = 15;

constexpr const char* VERSION_FILE = "config_file/versionConfig.txt";

// The key by which the version lists and the store name the table of a package file: the texts
// table's file is "lang", its key "langConfig".
std::string tableKeyOf(const char* fileName) {
    return std::string_view(fileName) == "lang" ? "langConfig" : fileName;
}

// An object with "errno" is an error reply and must not overwrite a table.
bool storable(const Json& file) {
    return file.is_object() && !file.contains("errno");
}

// A version as a number; a missing one counts as older than any.
double versionNumber(const Json* version) {
    // Minus infinity is below every finite number, so a table without a recorded version loses
    // even against version 0 and gets fetched.
    return version ? platform::toNumber(*version) : -std::numeric_limits<double>::infinity();
}

// What a failed request's callback received, for the trace.
std::string failureText(const platform::Value& detail) {
    if (auto* event = detail.as<platform::events::ErrorEvent>()) return event->text();
    return platform::toString(detail);
}

}  // namespace

// Built in the order of FILE_NAMES, so that `loadIndex` means the same file in both lists.
VersionControler::VersionControler() {
    for (const char* name : FILE_NAMES)
        loadArray.push_back(std::string("config_file/") + name + ".txt");
}

VersionControler::~VersionControler() = default;

std::string VersionControler::storeName() {
    return Global::platform_type + STORE_NAME;
}

void VersionControler::startUp() {
    getLocalVersion();
}

// The store counts as filled only when both version entries are there and not null. loaderComp
// writes a null "currentVersion" when the package's version file has no "lastest_version", and the
// next start then reads the whole package again.
void VersionControler::getLocalVersion() {
    so = platform::net::SharedObject::getLocal(storeName());
    const Json& data = so->data();
    const Json* current = Record::member(data, "currentVersion");
    const Json* version = Record::member(data, "version");
    if (!current || current->is_null() || !version || version->is_null())
        loadPackageConfigFile();
    else
        refreshFromPackage();
}

void VersionControler::readPackage(const std::string& path,
                                   std::function<void(const std::optional<std::string>&)> done) {
    // The posted task holds a reference to this object until `done` has run. The callers' lambdas
    // capture a bare `this` and depend on it.
    platform::Ref<VersionControler> self(this);
    platform::MainLoop::current().post(
        [self, path, done = std::move(done)] { done(tools::AppFiles::readText(path)); });
}

// Decides which names may become keys of the store. "langConfig" passes, while "lang" and
// "versionConfig" do not.
bool VersionControler::isTableKey(const std::string& key) {
    for (int32_t i = 0; i < FILE_COUNT - 1; ++i)
        if (key == tableKeyOf(FILE_NAMES[i])) return true;
    return false;
}

// Anything but an object under the key counts as no table, so it is read or fetched again.
bool VersionControler::storeHas(const std::string& key) const {
    const Json* table = Record::member(so->data(), key);
    return table && table->is_object();
}

void VersionControler::refreshFromPackage() {
    readPackage(VERSION_FILE,
                [this](const std::optional<std::string>& text) { onPackageVersion(text); });
}

void VersionControler::onPackageVersion(const std::optional<std::string>& text) {
    std::optional<Json> file = text ? ApiLoader::parseReply(*text) : std::nullopt;
    // An unreadable version file becomes an empty object: no package version can then be newer,
    // and only tables the store lacks are read.
    mPackageVersion = file && file->is_object() ? std::move(*file) : Json::object();
    if (!file) platform::trace(std::string("config: ") + VERSION_FILE + " cannot be read");
    const Json* packageList = Record::member(mPackageVersion, "config_version");
    const Json* version = Record::member(so->data(), "version");
    const Json* storedList = version ? Record::member(*version, "config_version") : nullptr;
    mRefreshFiles.clear();
    for (int32_t i = 0; i < FILE_COUNT - 1; ++i) {
        const std::string key = tableKeyOf(FILE_NAMES[i]);
        const Json* packaged = packageList ? Record::member(*packageList, key) : nullptr;
        const Json* stored = storedList ? Record::member(*storedList, key) : nullptr;
        // With "cards" at 12 in the package, a stored 10 or a missing version is refreshed, while
        // a stored 14, downloaded earlier, stays. A table the store lacks is read whatever the
        // versions say.
        if (!storeHas(key) || (packaged && versionNumber(stored) < versionNumber(packaged)))
            mRefreshFiles.push_back(FILE_NAMES[i]);
    }
    mRefreshIndex = 0;
    refreshNext();
}

void VersionControler::refreshNext() {
    if (mRefreshIndex >= mRefreshFiles.size()) {
        refreshOver();
        return;
    }
    // The pointer refers to a string literal of FILE_NAMES, so the lambda may keep it past this
    // call.
    const char* fileName = mRefreshFiles[mRefreshIndex];
    readPackage(std::string("config_file/") + fileName + ".txt",
                [this, fileName](const std::optional<std::string>& text) {
                    onPackageTable(fileName, text);
                });
}

void VersionControler::onPackageTable(const char* fileName,
                                      const std::optional<std::string>& text) {
    const std::string key = tableKeyOf(fileName);
    std::optional<Json> file = text ? ApiLoader::parseReply(*text) : std::nullopt;
    if (!file || !storable(*file)) {
        platform::trace(std::string("config: config_file/") + fileName +
                        ".txt cannot be read; the store keeps " +
                        (storeHas(key) ? "its copy" : "no copy"));
    } else {
        so->data()[key] = std::move(*file);
        platform::trace("save:" + key);
        // The version is recorded only together with its table. A file that could not be read
        // keeps its older version and is tried again at the next start. Entries that are not
        // objects are replaced before they are indexed.
        Json& version = so->data()["version"];
        if (!version.is_object()) version = Json::object();
        Json& list = version["config_version"];
        if (!list.is_object()) list = Json::object();
        const Json* packageList = Record::member(mPackageVersion, "config_version");
        if (const Json* packaged = packageList ? Record::member(*packageList, key) : nullptr)
            list[key] = *packaged;
    }
    // Reached for unreadable files too, otherwise the refresh would ask for the same file without
    // end.
    ++mRefreshIndex;
    refreshNext();
}

void VersionControler::refreshOver() {
    // The stored version is the larger of the stored and the package's (a stored one that is no
    // number counts as older).
    const Json* packaged = Record::member(mPackageVersion, "lastest_version");
    const double stored = Record::numberField(so->data(), "currentVersion");
    // Stored 5 against 7 in the package becomes 7, and a stored 9 stays. The test is a negated >=
    // because a comparison with NaN is false, so a stored value that is no number gives way.
    if (packaged && packaged->is_number() && !(stored >= packaged->get<double>()))
        so->data()["currentVersion"] = *packaged;
    mPackageVersion = Json();
    // Saved before the server is asked, so the refreshed tables do not depend on how the request
    // ends.
    saveStore();
    getRemoteVersion();
}

// Alternates with loaderComp for `loadIndex` 0 to 14. At 15 every file has had its turn, and what
// was readable is saved.
void VersionControler::loadPackageConfigFile() {
    if (loadIndex >= FILE_COUNT) {
        saveStore();
        getRemoteVersion();
        return;
    }
    // Read on a later turn, as a file load answers.
    platform::Ref<VersionControler> self(this);
    const std::string path = loadArray[static_cast<size_t>(loadIndex)];
    platform::MainLoop::current().post(
        [self, path] { self->loaderComp(tools::AppFiles::readText(path)); });
}

// Position 14 is stored whole as "version" and position 13 as "langConfig". The other files name
// their own key in a "name" member and are dropped, without a trace line, when that is no known
// table.
void VersionControler::loaderComp(const std::optional<std::string>& text) {
    const std::string& path = loadArray[static_cast<size_t>(loadIndex)];
    std::optional<Json> file = text ? ApiLoader::parseReply(*text) : std::nullopt;
    if (!file || !file->is_object()) {
        platform::trace("config: " + path + " cannot be read; the store goes on without it");
    } else if (loadIndex == FILE_COUNT - 1) {
        // Copied rather than moved, because the next statement still reads the file.
        so->data()["version"] = *file;
        so->data()["currentVersion"] =
            Record::member(*file, "lastest_version") ? (*file)["lastest_version"] : Json();
    } else if (loadIndex == FILE_COUNT - 2) {
        so->data()["langConfig"] = std::move(*file);
    } else if (auto name = Record::member(*file, "name");
               name && name->is_string() && isTableKey(name->get<std::string>())) {
        const std::string key = name->get<std::string>();
        so->data()[key] = std::move(*file);
        platform::trace("save:" + key);
    }
    ++loadIndex;
    loadPackageConfigFile();
}

void VersionControler::getRemoteVersion() {
    auto loader = platform::make<ApiLoader>(false);
    loader->isConfigApi = true;
    loader->hasInfo = false;
    loader->load(ApiLoader::GETVERSIONINFO, {},
                 platform::Function::bind(this, &VersionControler::getRemoteVersionCallBack),
                 platform::Function::bind(this, &VersionControler::onRemoteVersionFailed));
}

// Being offline is not an end of the login: the stored tables go to Config and CONFIG_OVER is
// dispatched as usual.
void VersionControler::onRemoteVersionFailed(const platform::Value& detail) {
    platform::trace("config: the version request failed (" + failureText(detail) +
                    "); the stored tables are used");
    soToConfig();
}

void VersionControler::getRemoteVersionCallBack(const Json& v) {
    currentVersionNum = Record::numberField(so->data(), "currentVersion");
    remoteVersionNum = Record::numberField(v, "lastest_version");
    // With a forced version of 8, a store at 7 stops here and one at 8 goes on. Stopping means
    // that CONFIG_OVER is not dispatched, so a login waiting for it does not show its controls.
    if (currentVersionNum < Record::numberField(v, "force_upgrade_version")) {
        platform::trace(FORCED_UPGRADE_TEXT);
        return;
    }
    // Only the known tables of the server's list are compared, fetched or recorded.
    remoteVersionObj = Json::object();
    if (const Json* remote = Record::member(v, "config_version"); remote && remote->is_object()) {
        for (const auto& [key, version] : remote->items()) {
            if (isTableKey(key))
                remoteVersionObj[key] = version;
            else
                platform::trace("config: the server lists an unknown table \"" + key +
                                "\"; it is ignored");
        }
    }
    const Json* version = Record::member(so->data(), "version");
    const Json* local = version ? Record::member(*version, "config_version") : nullptr;
    // Without a usable local list every table on the server's list counts as older than any
    // version.
    currentVersionObj = local && local->is_object() ? *local : Json::object();
    comparisonVersion();
}

void VersionControler::comparisonVersion() {
    // Newer tables are fetched when the server's version is newer; a table the store lacks
    // is fetched whenever the server lists it.
    const bool newer = currentVersionNum < remoteVersionNum;
    // Say the store is at 5 and the server at 6: "cards" at 3 locally and 4 remotely is fetched,
    // "skill" at 2 on both sides is not. With both at 6 the table versions are not compared, and
    // only tables missing from the store are fetched.
    needUpdataArr.clear();
    for (const auto& [key, remote] : remoteVersionObj.items()) {
        const Json* local = Record::member(currentVersionObj, key);
        if (newer) {
            platform::trace(key + ":" + platform::toString(remote));
            platform::trace("本地" + key + ":" +
                            (local ? platform::toString(*local) : "undefined"));
        }
        if (!storeHas(key) || (newer && versionNumber(local) < platform::toNumber(remote)))
            needUpdataArr.push_back(key);
    }
    // Nothing to fetch means nothing to write, so finishDownloads is skipped and the stored
    // version list stays as it is.
    if (needUpdataArr.empty()) {
        soToConfig();
        return;
    }
    updateConfigFiles();
}

// Alternates with nextDownload until `updateIndex` has passed the last key; the downloads run one
// after another, in the order of `needUpdataArr`.
void VersionControler::updateConfigFiles() {
    if (updateIndex >= static_cast<int32_t>(needUpdataArr.size())) {
        finishDownloads();
        return;
    }
    auto loader = platform::make<ApiLoader>(false);
    loader->isConfigApi = true;
    loader->hasInfo = false;
    loader->load(std::string("/config/") + needUpdataArr[static_cast<size_t>(updateIndex)], {},
                 platform::Function::bind(this, &VersionControler::loadConfigOver),
                 platform::Function::bind(this, &VersionControler::onDownloadFailed));
}

void VersionControler::loadConfigOver(const Json& file) {
    const std::string& key = needUpdataArr[static_cast<size_t>(updateIndex)];
    if (!storable(file)) {
        platform::trace("config: the download of " + key + " is no table; the stored one stays");
        // Moves on without adding the key to `mStored`, which is how finishDownloads knows that
        // the old version has to be kept.
        nextDownload();
        return;
    }
    Json table = file;
    // Downloaded cards carry their rarity as a code, which is converted before storing. Entries
    // without "rarity" pass unchanged, and tables read from the package do not go through this
    // step.
    if (key == "cards") {
        for (auto& [id, entry] : table.items()) {
            if (entry.is_object() && entry.contains("rarity"))
                entry["rarity"] =
                    managers::CardManager::getRarityByCode(Record::intValue(entry["rarity"]), 1);
        }
    }
    so->data()[key] = std::move(table);
    // Recorded only after the table is in the store, so that a version is never raised without its
    // data.
    mStored.push_back(key);
    nextDownload();
}

void VersionControler::onDownloadFailed(const platform::Value& detail) {
    platform::trace("config: the download of " + needUpdataArr[static_cast<size_t>(updateIndex)] +
                    " failed (" + failureText(detail) + "); the stored one stays");
    nextDownload();
}

// The shared way on for a stored, a rejected and a failed download; each of them must come through
// here exactly once, or a key would be skipped or the chain would stop.
void VersionControler::nextDownload() {
    ++updateIndex;
    updateConfigFiles();
}

void VersionControler::finishDownloads() {
    Json& version = so->data()["version"];
    if (!version.is_object()) version = Json::object();
    // The server's list when it is newer (the stored one otherwise), but a table that was not
    // stored keeps the version it had (none when it had none), so that it is fetched again.
    const bool newer = currentVersionNum < remoteVersionNum;
    // Suppose the server is newer and lists "cards" 4 and "skill" 6, the store has "cards" 3, and
    // only "skill" arrived. The result is "cards" 3 and "skill" 6. Had the store no version for
    // "cards", its entry would be erased.
    Json versions = newer ? remoteVersionObj : currentVersionObj;
    for (const std::string& key : needUpdataArr) {
        if (std::find(mStored.begin(), mStored.end(), key) != mStored.end()) {
            versions[key] = remoteVersionObj[key];
            continue;
        }
        if (const Json* local = Record::member(currentVersionObj, key))
            versions[key] = *local;
        else
            versions.erase(key);
    }
    // Goes inside the "version" object. The top-level "currentVersion", which
    // getRemoteVersionCallBack compares, is not touched here, so the next start can still find the
    // server newer and retry the tables that failed.
    if (newer) version["currentVersion"] = remoteVersionNum;
    version["config_version"] = std::move(versions);
    saveStore();
    soToConfig();
}

void VersionControler::saveStore() {
    // A store that cannot be written keeps its data for this run: the sync goes on.
    try {
        so->flush();
    } catch (const platform::Error& e) {
        platform::trace("config: the store cannot be written: " + e.message());
    }
}

void VersionControler::soToConfig() {
    // The hand-over empties the store's tables and releases `so`, so it may run only once.
    if (mOver) return;
    mOver = true;
    try {
        so->close();
    } catch (const platform::Error& e) {
        platform::trace("config: the store cannot be written: " + e.message());
    }
    // Written and closed, the store hands its tables over rather than keep a second copy of
    // them (about 0.6 MiB) for the rest of the run.
    auto& config = tools::Config::gi();
    Json& stored = so->data();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        // The texts travel under "langConfig"; an entry called "lang" is not handed over.
        if (it.key() == "lang") continue;
        // Keys for which Config has no table, and values that are not objects, are passed over,
        // and Config keeps what it held for them.
        if (Json* table = config.table(it.key()); table && it->is_object()) {
            *table = std::move(*it);
        }
    }
    // Released before the dispatch: listeners run when the tables are already in Config, and no
    // method that reads `so` may be called from here on.
    so = nullptr;
    dispatchEventWith(CONFIG_OVER);
}

}  // namespace game::net
