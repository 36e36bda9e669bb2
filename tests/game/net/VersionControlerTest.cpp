/*
 * Plays program launches against package files in a temporary folder and scripted server replies,
 * then checks the persistent store, the Config tables, the trace and the requests made. A test
 * writes the package files, queues the replies in the order in which the sync will ask for them,
 * and calls start(). A second start() in the same test works on what the first one stored, which
 * is how upgrades and retries are played. The fixture keeps the last trace and a cursor into the
 * request list, so the checks after a start have to run before the next start replaces that trace.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/net/NetFixture.h"
#include "game/net/VersionControler.h"
#include "support/StalledServer.h"

namespace game_test {
namespace {

using game::net::ApiLoader;
using game::net::VersionControler;
using game::tools::Config;
using platform::Json;

// The first-run test expects one "save:" trace for each of these names in this order. The texts
// table is not listed because its file name, lang, differs from its key, langConfig; SetUp writes
// that file separately.
const char* const TABLES[] = {"baseConfig",    "levelConfig", "cards",      "cards_partner",
                              "equipments",    "skill",       "items",      "skill_level",
                              "duplicate",     "annex",       "card_merge", "activity_clogin",
                              "equipmentMerge"};

// The configuration sync against a scripted server, on a package of small tables in a
// temporary application folder.
class VersionControlerTest : public NetFixture {
protected:
    // The "from" field marks where a table came from: a test sees "package" until a server reply
    // with another value has replaced the table.
    void SetUp() override {
        NetFixture::SetUp();
        ApiLoader::setServerUrl(server.url());
        for (const char* table : TABLES) {
            app.write(std::string("config_file/") + table + ".txt",
                      Json{{"name", table}, {"from", "package"}}.dump());
        }
        app.write("config_file/lang.txt",
                  R"({"name": "langConfig", "sentence": {"neterror": "net error"}})");
        // Four tables have a version here, while the others have a package file but no version. A
        // server entry for one of those others, such as "skill": 1, therefore counts as new even
        // though its number is low.
        app.write("config_file/versionConfig.txt",
                  R"({"name": "versionConfig", "lastest_version": 1, "force_upgrade_version": 0,
                      "config_version": {"baseConfig": 1, "cards": 1, "items": 1,
                                         "langConfig": 1}})");
        useApplicationFolder(app.path());
    }
    // The environment belongs to the whole process, so the variable would otherwise still name
    // this test's folder when a later test runs.
    void TearDown() override {
        unsetenv("GAME_APP_DIR");
        NetFixture::TearDown();
    }
    static void useApplicationFolder(const std::string& path) {
        setenv("GAME_APP_DIR", path.c_str(), 1);
    }

    // One start of the program: a fresh sync on what the store kept. True when it announced
    // "configOver"; false when it stopped for a forced upgrade.
    bool start() {
        // Drops the shared objects opened by an earlier start, so that this one begins as a new
        // process would.
        platform::net::SharedObject::resetForTesting();
        auto sync = platform::make<VersionControler>();
        bool over = false;
        sync->addEventListener(VersionControler::CONFIG_OVER,
                               platform::Function([&] { over = true; }));
        // The capture has to exist before startUp(), or the traces of seeding from the package
        // could be missed.
        platform::TraceCapture trace;
        sync->startUp();
        // Both conditions are needed: a forced upgrade ends the sync without the event, so waiting
        // for the event alone would not notice that ending.
        runUntil([&] { return over || trace.contains(VersionControler::FORCED_UPGRADE_TEXT); });
        lastTrace = trace.text();
        return over;
    }
    // The routes the server was asked for since the last call.
    std::vector<std::string> routes() {
        // The cursor moves to the end of the list, so a call whose result is dropped serves to
        // skip the requests of a preparatory start. Without a call between two starts, the
        // requests of both come back together.
        std::vector<std::string> result;
        auto requests = server.requests();
        for (size_t i = seen; i < requests.size(); ++i) result.push_back(requests[i].query);
        seen = requests.size();
        return result;
    }
    // Opens the object under the sync's own name, so the tests see its records, "version" and
    // "currentVersion", side by side with the tables.
    Json& store() {
        return platform::net::SharedObject::getLocal(VersionControler::storeName())->data();
    }

    static std::string route(const std::string& key) { return "c=config&m=" + key; }

    ScriptedServer server;
    testing_support::TempFolder app;
    std::string lastTrace;
    // Number of server requests that routes() has already handed out.
    size_t seen = 0;
};

// The package and the server both say version 1, so the version list is the only request, and
// every table keeps its package copy.
TEST_F(VersionControlerTest, TheFirstRunSeedsTheStoreFromThePackageThenAsksForTheVersions) {
    server.reply(R"({"lastest_version": 1, "force_upgrade_version": 0, "config_version": {}})");
    ASSERT_TRUE(start());
    std::string order;
    // Cuts out the name between "save:" (5 characters) and the end of its line. With "save:cards"
    // at position 0 the line break is at 10, so the length is 10 - 0 - 5 = 5, which gives "cards".
    for (size_t at = lastTrace.find("save:"); at != std::string::npos;
         at = lastTrace.find("save:", at + 1))
        order += lastTrace.substr(at + 5, lastTrace.find('\n', at) - at - 5) + " ";
    EXPECT_EQ(order,
              "baseConfig levelConfig cards cards_partner equipments skill items skill_level "
              "duplicate annex card_merge activity_clogin equipmentMerge ");
    EXPECT_EQ(routes(), std::vector<std::string>{route("versionConfig")});
    EXPECT_EQ(store()["langConfig"]["sentence"]["neterror"], "net error");
    // The package's version file is kept under the key "version", which is why the check below
    // finds no "versionConfig" entry.
    EXPECT_EQ(store()["version"]["name"], "versionConfig");
    EXPECT_EQ(store()["currentVersion"], 1);
    EXPECT_EQ(Config::gi().cards["from"], "package");
    EXPECT_EQ(Config::gi().langConfig["sentence"]["neterror"], "net error");
    EXPECT_FALSE(store().contains("versionConfig"));
}

// The server's version 2 is above the stored 1, so the tables are compared one by one. items and
// cards go from 1 to 2 and are fetched, baseConfig and langConfig stay at 1 and are not, and skill
// has no stored version and is fetched at 1. The requests follow the order of the reply's keys,
// not that of TABLES.
TEST_F(VersionControlerTest, NewerTablesAreFetchedInTheServersOrderAndANewTableToo) {
    const char* versions = R"({"lastest_version": 2, "force_upgrade_version": 1,
        "config_version": {"items": 2, "baseConfig": 1, "cards": 2, "skill": 1, "langConfig": 1}})";
    server.reply(versions);
    server.reply(R"({"name": "items", "from": "server"})");
    // The rarities cover the conversion to letters: 4 gives "A", 1 gives "D" and the string "3"
    // counts as a number and gives "B", while 7 and null give an empty text. The "name" text and
    // the number under "3" are not card objects, and the conversion has to get past them.
    server.reply(R"({"name": "cards", "1001": {"rarity": 4}, "1002": {"rarity": 7}, "1003":
        {"rarity": 1}, "1004": {"rarity": "3"}, "1005": {"rarity": null}, "3": 1})");
    server.reply(R"({"name": "skill", "from": "server"})");
    server.reply(versions);
    ASSERT_TRUE(start());
    EXPECT_EQ(routes(), (std::vector<std::string>{route("versionConfig"), route("items"),
                                                  route("cards"), route("skill")}));
    EXPECT_EQ(Config::gi().items["from"], "server");
    EXPECT_EQ(Config::gi().skill["from"], "server");
    EXPECT_EQ(Config::gi().cards["1001"]["rarity"], "A");
    EXPECT_EQ(Config::gi().cards["1002"]["rarity"], "");
    EXPECT_EQ(Config::gi().cards["1003"]["rarity"], "D");
    EXPECT_EQ(Config::gi().cards["1004"]["rarity"], "B");
    EXPECT_EQ(Config::gi().cards["1005"]["rarity"], "");
    EXPECT_EQ(Config::gi().baseConfig["from"], "package");
    // The reply's lastest_version is kept inside the version record, apart from the top-level
    // number of the same name.
    EXPECT_EQ(store()["version"]["currentVersion"], 2);
    EXPECT_EQ(store()["version"]["config_version"], Json::parse(versions)["config_version"]);
    // The top-level version stays the package's: the next start compares the tables again and
    // finds nothing to fetch.
    EXPECT_EQ(store()["currentVersion"], 1);
    ASSERT_TRUE(start());
    EXPECT_EQ(routes(), std::vector<std::string>{route("versionConfig")});
    // No "save:" trace means that the second start did not seed the tables from the package again,
    // which would have overwritten the downloads.
    EXPECT_EQ(lastTrace.find("save:"), std::string::npos);
    EXPECT_EQ(Config::gi().skill["from"], "server");
}

// The items reply is an error object and the cards reply an array; both are valid JSON, yet
// neither is accepted as a table. Their stored versions stay at 1, so 1 against 2 asks for them
// again at the next start, while annex was stored at 1 and is left alone.
TEST_F(VersionControlerTest, AnErrorReplyToADownloadIsNotStoredAndIsFetchedAgainNextTime) {
    const char* versions =
        R"({"lastest_version": 2, "config_version": {"items": 2, "cards": 2, "annex": 1}})";
    server.reply(versions);
    server.reply(R"({"errno": -1, "error": "no configuration file items", "data": {}})");
    server.reply("[1, 2]");
    server.reply(R"({"name": "annex", "from": "server"})");
    server.reply(versions);
    server.reply(R"({"name": "items", "from": "server"})");
    server.reply(R"({"name": "cards", "from": "server"})");
    ASSERT_TRUE(start());
    EXPECT_EQ(Config::gi().items["from"], "package");
    EXPECT_EQ(Config::gi().cards["from"], "package");
    // The stored list now has the keys of the reply, with the old number for each table whose
    // download was refused.
    EXPECT_EQ(store()["version"]["config_version"],
              Json::parse(R"({"items": 1, "cards": 1, "annex": 1})"));
    ASSERT_TRUE(start());
    EXPECT_EQ(routes(), (std::vector<std::string>{
                            route("versionConfig"), route("items"), route("cards"), route("annex"),
                            route("versionConfig"), route("items"), route("cards")}));
    EXPECT_EQ(Config::gi().items["from"], "server");
}

// One package file is missing and another is cut short, and no server is expected on port 1. Each
// failure leaves a trace, and the sync still announces its end.
TEST_F(VersionControlerTest, FailuresAreTracedAndTheStoredTablesAreUsed) {
    std::filesystem::remove(app.path() + "/config_file/cards.txt");
    app.write("config_file/items.txt", "{\"name\": \"items\", broken");
    ApiLoader::setServerUrl("http://127.0.0.1:1");
    ASSERT_TRUE(start());
    EXPECT_NE(lastTrace.find("config_file/cards.txt cannot be read"), std::string::npos);
    EXPECT_NE(lastTrace.find("config_file/items.txt cannot be read"), std::string::npos);
    EXPECT_NE(lastTrace.find("the version request failed"), std::string::npos);
    // With neither a package copy nor a download, the table stays null.
    EXPECT_TRUE(Config::gi().cards.is_null());
    EXPECT_TRUE(Config::gi().items.is_null());
    EXPECT_EQ(Config::gi().baseConfig["from"], "package");

    // A download that fails goes on with the next one.
    ApiLoader::setServerUrl(server.url());
    server.reply(R"({"lastest_version": 2, "config_version": {"skill": 2, "annex": 2}})");
    // This answers the skill request, so skill keeps its package copy while the request for annex
    // still goes out.
    server.reply("not json");
    server.reply(R"({"name": "annex", "from": "server"})");
    ASSERT_TRUE(start());
    EXPECT_EQ(Config::gi().skill["from"], "package");
    EXPECT_EQ(Config::gi().annex["from"], "server");
}

TEST_F(VersionControlerTest, AStoreThatCannotBeWrittenStillFillsTheTables) {
    // A directory, with another one inside it, takes the place of the temporary file used for
    // saving. No file can be opened for writing there, whatever rights the test runs with.
    std::filesystem::create_directories(
        platform::net::SharedObject::pathFor(VersionControler::storeName()) + ".tmp/blocked");
    server.reply(R"({"lastest_version": 2, "config_version": {"items": 2}})");
    server.reply(R"({"name": "items", "from": "server"})");
    ASSERT_TRUE(start());
    EXPECT_NE(lastTrace.find("the store cannot be written"), std::string::npos);
    EXPECT_EQ(Config::gi().items["from"], "server");
    EXPECT_EQ(Config::gi().cards["from"], "package");
}

// Equal overall versions end the comparison early: cards is at 5 on the server and at 1 in the
// store, yet it is not fetched.
TEST_F(VersionControlerTest, AForcedUpgradeStopsTheSyncAndAnEqualVersionFetchesNothing) {
    server.reply(R"({"lastest_version": 1, "config_version": {"cards": 5}})");
    ASSERT_TRUE(start());
    EXPECT_EQ(routes(), std::vector<std::string>{route("versionConfig")});
    // The forced version 2 is above the stored 1, so the sync stops before any table is requested.
    // A forced version equal to the stored one, as in the test of newer tables, does not stop it.
    server.reply(
        R"({"lastest_version": 4, "force_upgrade_version": 2, "config_version": {"cards": 5}})");
    EXPECT_FALSE(start());
    EXPECT_EQ(routes(), std::vector<std::string>{route("versionConfig")});
}

// A server that takes the connection and never answers holds the start only until the
// time-out: the sync goes on with the stored tables.
TEST_F(VersionControlerTest, AStalledServerEndsTheSyncWithTheStoredTablesAfterTheTimeOut) {
    // Held in a local variable so that the shortened time-out lasts through start().
    auto limits = testing_support::ScopedTransferLimits::totalTimeOut(300);
    testing_support::StalledServer stalled;
    ASSERT_NE(stalled.port(), 0);
    ApiLoader::setServerUrl(stalled.url());
    ASSERT_TRUE(start());
    EXPECT_NE(lastTrace.find("the version request failed"), std::string::npos);
    EXPECT_EQ(Config::gi().cards["from"], "package");
}

// The program was upgraded: its package holds newer tables and a newer version than the
// store. The newer package copies replace the stored ones, the stored version becomes the
// package's, and a forced upgrade the package satisfies no longer stops the sync.
TEST_F(VersionControlerTest, APackageNewerThanTheStoreIsTakenAndClearsTheForcedUpgrade) {
    server.reply(R"({"lastest_version": 1, "config_version": {"baseConfig": 1, "cards": 1}})");
    ASSERT_TRUE(start());
    // Skips the request of the preparatory start, so that the later check sees the second start
    // alone.
    routes();

    app.write("config_file/cards.txt", R"({"name": "cards", "from": "package 5"})");
    // The content of items changes but its version stays at 1, which shows that the version number
    // decides and not the content.
    app.write("config_file/items.txt", R"({"name": "items", "from": "package 5"})");
    app.write("config_file/lang.txt",
              R"({"name": "langConfig", "sentence": {"neterror": "package 5"}})");
    app.write("config_file/versionConfig.txt",
              R"({"name": "versionConfig", "lastest_version": 5, "force_upgrade_version": 0,
                  "config_version": {"baseConfig": 1, "cards": 5, "items": 1,
                                     "langConfig": 5}})");
    // The forced version 3 would stop a sync that still compared it with the stored 1. The
    // package's 5 has to be taken over first; then 3 is satisfied, and 5 against 5 fetches
    // nothing.
    server.reply(R"({"lastest_version": 5, "force_upgrade_version": 3,
                     "config_version": {"baseConfig": 1, "cards": 5, "items": 1}})");
    ASSERT_TRUE(start());
    EXPECT_EQ(routes(), std::vector<std::string>{route("versionConfig")});
    EXPECT_EQ(Config::gi().cards["from"], "package 5");
    EXPECT_EQ(Config::gi().items["from"], "package") << "the package's items are no newer";
    EXPECT_EQ(Config::gi().langConfig["sentence"]["neterror"], "package 5");
    EXPECT_EQ(store()["currentVersion"], 5);
    EXPECT_EQ(store()["version"]["config_version"]["cards"], 5);
    // The reply does not mention langConfig, so this number can only come from the package's list.
    EXPECT_EQ(store()["version"]["config_version"]["langConfig"], 5);
}

// A table that could not be seeded is taken from the package once it can be read, or else
// fetched from the server, even when the versions are equal.
TEST_F(VersionControlerTest, ATableThatFailedToSeedIsTakenOrFetchedAtTheNextStart) {
    std::filesystem::remove(app.path() + "/config_file/cards.txt");
    std::filesystem::remove(app.path() + "/config_file/items.txt");
    ApiLoader::setServerUrl("http://127.0.0.1:1");
    ASSERT_TRUE(start());
    EXPECT_TRUE(Config::gi().cards.is_null());

    ApiLoader::setServerUrl(server.url());
    // cards is back in the package before the second start, while items is still missing, so one
    // table takes each of the two ways.
    app.write("config_file/cards.txt", Json{{"name", "cards"}, {"from", "package"}}.dump());
    server.reply(
        R"({"lastest_version": 1, "config_version": {"baseConfig": 1, "cards": 1, "items": 1}})");
    // The versions are 1 on both sides; items is requested because the store holds no table for
    // it.
    server.reply(R"({"name": "items", "from": "server"})");
    ASSERT_TRUE(start());
    EXPECT_EQ(routes(), (std::vector<std::string>{route("versionConfig"), route("items")}));
    EXPECT_EQ(Config::gi().cards["from"], "package");
    EXPECT_EQ(Config::gi().items["from"], "server");
}

// Only the known table keys of the server's list are fetched or stored (the texts table's is
// "langConfig", as in the package's version file): keys that name the sync's own records, the
// texts table's file name, or anything else, are traced and ignored.
TEST_F(VersionControlerTest, UnknownTableKeysOfTheServersListAreIgnored) {
    // Replies are queued for the two known keys alone, so a request for an ignored key would use
    // up the cards reply and upset the checks that follow.
    server.reply(R"({"lastest_version": 2, "config_version": {"currentVersion": 9,
        "version": 9, "../cards": 9, "cards&m=x": 9, "lang": 9, "cards": 2, "langConfig": 2}})");
    server.reply(R"({"name": "cards", "from": "server"})");
    server.reply(R"({"name": "langConfig", "sentence": {"neterror": "server text"}})");
    ASSERT_TRUE(start());
    EXPECT_EQ(routes(), (std::vector<std::string>{route("versionConfig"), route("cards"),
                                                  route("langConfig")}));
    EXPECT_NE(lastTrace.find("unknown table \"currentVersion\""), std::string::npos);
    EXPECT_NE(lastTrace.find("unknown table \"lang\""), std::string::npos);
    EXPECT_EQ(lastTrace.find("unknown table \"langConfig\""), std::string::npos);
    // A table stored under this key would have replaced the number that the next start compares
    // with the server's.
    EXPECT_EQ(store()["currentVersion"], 1);
    EXPECT_TRUE(store()["version"].is_object());
    // Ignored keys are left out of the stored version list as well.
    EXPECT_EQ(store()["version"]["config_version"],
              Json::parse(R"({"cards": 2, "langConfig": 2})"));
    EXPECT_EQ(Config::gi().langConfig["sentence"]["neterror"], "server text");
    EXPECT_FALSE(store().contains("../cards"));
}

}  // namespace
}  // namespace game_test
