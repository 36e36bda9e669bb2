#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "platform/Value.h"
#include "platform/net/SharedObject.h"

namespace game::net {

// Keeps the fifteen configuration files current and fills the configuration tables at start-up.
// The working copy lives in a local shared object (the configuration store): seeded from the
// package's "config_file/" copies on the first run, then compared with the server's versions at
// every start; changed tables are downloaded one after the other. "configOver" announces that
// the tables are filled; a forced upgrade stops the sync without it.
//
// A failure never stops the sync: an unreadable package file, a failed request or a download
// that is no table is traced and the sync goes on with what the store holds. Only JSON objects
// without "errno" are stored, and a table's version is recorded once the table is stored, so a
// table that failed is fetched again at the next start.
//
// The package may be newer than the store (the program was upgraded): at every start the
// stored version becomes the larger of the stored and the package's, and a table whose package
// copy is newer than the stored one, or that the store lacks, is taken from the package. A
// known table the store still lacks is fetched whatever the versions say. Only the fourteen
// known table keys are stored or fetched; other keys of the server's list are traced and
// ignored, so they cannot overwrite the sync's own records.
class VersionControler : public engine::events::EventDispatcher {
public:
    static constexpr const char* CONFIG_OVER = "configOver";
    // The store's name follows Global::platform_type.
    static constexpr const char* STORE_NAME = "config_version";
    static constexpr const char* FORCED_UPGRADE_TEXT = "在此进行强制更新  ";

    VersionControler();
    ~VersionControler() override;
    PLATFORM_CLASS_NAME("game.net::VersionControler")

    static std::string storeName();

    void startUp();
    // Nothing to release.
    void dispose() {}

    void getLocalVersion();
    void loadPackageConfigFile();
    // The store is seeded: tables whose package copy is newer, or that the store lacks, are
    // taken from the package before the versions are fetched.
    void refreshFromPackage();
    // One package file read: its text, or no value when it could not be read.
    void loaderComp(const std::optional<std::string>& text);
    void getRemoteVersion();
    void getRemoteVersionCallBack(const platform::Json& v);
    void comparisonVersion();
    void updateConfigFiles();
    void loadConfigOver(const platform::Json& file);
    void soToConfig();

    platform::Ref<platform::net::SharedObject> so;
    std::vector<std::string> loadArray;
    int32_t loadIndex = 0;
    double currentVersionNum = 0;
    platform::Json currentVersionObj;
    double remoteVersionNum = 0;
    platform::Json remoteVersionObj;
    std::vector<std::string> needUpdataArr;
    int32_t updateIndex = 0;

private:
    void onRemoteVersionFailed(const platform::Value& detail);
    void onDownloadFailed(const platform::Value& detail);
    void nextDownload();
    void finishDownloads();
    void saveStore();
    void onPackageVersion(const std::optional<std::string>& text);
    void refreshNext();
    void onPackageTable(const char* fileName, const std::optional<std::string>& text);
    void refreshOver();
    // Reads a package file on a later turn, as a file load answers.
    void readPackage(const std::string& path,
                     std::function<void(const std::optional<std::string>&)> done);
    bool storeHas(const std::string& key) const;
    // One of the fourteen table keys of the version list and the store ("langConfig" for the
    // texts, whose package file is "lang").
    static bool isTableKey(const std::string& key);

    std::vector<std::string> mStored;
    platform::Json mPackageVersion;         // the package's version file, during the refresh
    std::vector<const char*> mRefreshFiles;  // package files to take tables from, in order
    size_t mRefreshIndex = 0;
    bool mOver = false;
};

}  // namespace game::net
