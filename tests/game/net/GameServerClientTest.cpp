/*
 * Drives the client's requests, configuration sync and list refreshes through ApiLoader and checks
 * the replies together with the client state they change. The calls are asynchronous: a helper
 * starts one and then turns the loop with runUntil until a completion sets a flag. Which tables a
 * sync fetched is read from the server's log file, with logSeen marking how far it has been read.
 * withGameServer must come before a request, because it starts the server and gives ApiLoader its
 * address. ApiLoader's serverId and openId are static, so setting them decides for whom the later
 * requests are sent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "game/managers/EquipmentManager.h"
#include "game/managers/SkillManager.h"
#include "game/net/NetFixture.h"
#include "game/net/VersionControler.h"

namespace game_test {
namespace {

using game::net::ApiLoader;
using game::net::ApiParams;
using game::net::VersionControler;
using game::tools::Config;
using platform::Json;

// The client against the local game server, run in-process on the generated game data.
class GameServerClientTest : public NetFixture {
protected:
    void TearDown() override {
        // The environment belongs to the process, not to the test: left set, the package folder
        // would carry over into the tests that run after this one.
        unsetenv("GAME_APP_DIR");
        NetFixture::TearDown();
    }

    // Sends a request and waits for its outcome: the completion's data, or null after a failure.
    Json request(const std::string& route, const ApiParams& params = {}) {
        // Stays null when the failure callback runs, so a caller can test the outcome with
        // is_null() or contains(); the reason is then in failure.
        Json result;
        bool done = false;
        platform::make<ApiLoader>(false)->load(
            route, params, platform::Function([&](const Json& data) {
                result = data;
                done = true;
            }),
            platform::Function([&](const platform::Value& detail) {
                failure = platform::toString(detail);
                done = true;
            }));
        runUntil([&] { return done; });
        return result;
    }

    std::string serverLog() const {
        std::ifstream in(storage.path() + "/server.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The configuration routes the server logged since the last call.
    std::vector<std::string> configRoutes() {
        std::vector<std::string> routes;
        const std::string log = serverLog();
        // A route ends at the next space: from "/config/skill " the text "/config/skill" is kept.
        // The search then goes on one character later, so the same match is not found twice.
        for (size_t at = log.find("/config/", logSeen); at != std::string::npos;
             at = log.find("/config/", at + 1))
            routes.push_back(log.substr(at, log.find(' ', at) - at));
        logSeen = log.size();
        return routes;
    }
    bool startSync() {
        // Stands for a restart of the client: the in-memory shared objects go, while what an
        // earlier sync stored must survive, or the third start further down would fetch the raised
        // tables again.
        platform::net::SharedObject::resetForTesting();
        auto sync = platform::make<VersionControler>();
        bool over = false;
        sync->addEventListener(VersionControler::CONFIG_OVER,
                               platform::Function([&] { over = true; }));
        sync->startUp();
        runUntil([&] { return over; });
        return over;
    }

    // Length of the log at the last configRoutes call; the next call searches from there.
    size_t logSeen = 0;
    // Detail of the last failed request, for assertion messages. A later success does not clear
    // it.
    std::string failure;
};

TEST_F(GameServerClientTest, TypedTextArrivesIntactAndTheLoginDataFillsThePlayer) {
    withGameServer();
    ApiLoader::serverId = 1;
    // The token holds "=" and "&" as well. The end of the test sends it again and expects the same
    // userid.
    Json signIn = request(ApiLoader::QZLOGIN, ApiParams{{"tokenkey", "token=1&x"}});
    ASSERT_TRUE(signIn.contains("userid")) << failure << serverLog();
    ApiLoader::openId = platform::toString(signIn["userid"]);
    // Typed text that looks like pairs stays one value: seven units, the longest name.
    const std::string name = "&step=1";
    Json created =
        request(ApiLoader::USERCREATE,
                ApiParams{{"openId", *ApiLoader::openId}, {"name", name}, {"cardId", 2040}});
    ASSERT_FALSE(created.is_null());
    // Sent without parameters: the player is the one held in ApiLoader::openId, which is why it
    // had to be set from the sign-in reply first.
    Json login = request(ApiLoader::LOGIN);
    EXPECT_EQ(login["user_info"]["name"], name);
    auto& user = game::managers::UserInfo::gi();
    user.setData(login["user_info"]);
    EXPECT_EQ(user.name, name);
    EXPECT_EQ(user.level, 1);
    // The common part of a later reply reaches the player and the header.
    game::ui::baseUI::IMainHeader::install(&header);
    game::ui::baseUI::IMainHeader::loadHeader = true;
    user.setSilver(0);
    // Emptied after setSilver, so that a call the setter itself makes on the header cannot satisfy
    // the check below; what is logged from here on comes with the reply.
    header.calls.clear();
    Json countdown = request(ApiLoader::USEREP);
    EXPECT_TRUE(countdown.contains("user_info")) << countdown.dump();
    EXPECT_EQ(user.money, 20000);
    EXPECT_FALSE(std::isnan(game::Global::serverTime));
    EXPECT_FALSE(header.calls.empty());
    // The same token signs in to the same account.
    EXPECT_EQ(request(ApiLoader::QZLOGIN, ApiParams{{"tokenkey", "token=1&x"}})["userid"],
              signIn["userid"]);
}

// The generated package and the server's generated content: every table the version file
// lists is known to the sync, and a raised version fetches that table, the texts table too.
TEST_F(GameServerClientTest, RaisingTablesVersionsFetchesOnlyThoseTablesAtTheNextStart) {
    setenv("GAME_APP_DIR", (std::string(GAMEDATA_DIR) + "/package").c_str(), 1);
    withGameServer();
    platform::TraceCapture firstTrace;
    ASSERT_TRUE(startSync());
    // The version file alone is fetched, because the packaged tables already have the versions the
    // server lists. The tables checked next therefore come from the package.
    EXPECT_EQ(configRoutes(), std::vector<std::string>{"/config/versionConfig"});
    EXPECT_FALSE(firstTrace.contains("unknown table")) << firstTrace.text();
    ASSERT_TRUE(Config::gi().cards.is_object());
    EXPECT_TRUE(Config::gi().langConfig.contains("sentence"));

    // The server's copy of the configuration with the skill and texts tables raised.
    const std::filesystem::path content = storage.path() + "/content";
    // The copy creates the config folder but not its parent, so content must exist first. Without
    // options, copy takes the files directly in the folder and no subfolders.
    std::filesystem::create_directories(content);
    std::filesystem::copy(std::string(GAMEDATA_DIR) + "/server/config", content / "config");
    const auto edit = [&](const std::string& file, const std::function<void(Json&)>& change) {
        Json json;
        {
            // The inner block closes the input before the same file is opened for writing, which
            // truncates it.
            std::ifstream in(content / "config" / file);
            json = Json::parse(in);
        }
        change(json);
        // The temporary stream closes at the end of the statement, so the new text is on disk
        // before the second server starts.
        std::ofstream(content / "config" / file) << json.dump();
    };
    edit("versionConfig.txt", [](Json& versions) {
        versions["lastest_version"] = platform::toNumber(versions["lastest_version"]) + 1;
        for (const char* key : {"skill", "langConfig"}) {
            // A failed ASSERT leaves just this lambda: edit still writes the file and the test
            // runs on, already marked as failed.
            ASSERT_TRUE(versions["config_version"].contains(key)) << key;
            versions["config_version"][key] =
                platform::toNumber(versions["config_version"][key]) + 1;
        }
    });
    // The table known as langConfig in the version file is stored as lang.txt, so the raised
    // version and the changed text concern the same table.
    edit("lang.txt", [](Json& lang) { lang["sentence"]["neterror"] = "newer text"; });
    // Stopped by hand because withGameServer constructs the new server before its assignment
    // destroys the old one, and both use the same data folder and log file.
    gameServer.reset();
    withGameServer(content.string());

    platform::TraceCapture trace;
    ASSERT_TRUE(startSync());
    EXPECT_EQ(configRoutes(), (std::vector<std::string>{"/config/versionConfig", "/config/skill",
                                                        "/config/langConfig"}));
    EXPECT_FALSE(trace.contains("unknown table")) << trace.text();
    EXPECT_EQ(Config::gi().langConfig["sentence"]["neterror"], "newer text");
    // Nothing was raised since the last start, so the version file is again the sole request. The
    // newer text must now come from storage, as the package still holds the older one.
    ASSERT_TRUE(startSync());
    EXPECT_EQ(configRoutes(), std::vector<std::string>{"/config/versionConfig"});
    EXPECT_TRUE(Config::gi().skill.is_object());
    EXPECT_EQ(Config::gi().langConfig["sentence"]["neterror"], "newer text");
}

TEST_F(GameServerClientTest, TheServerAnswersEveryTableTheClientMayAskFor) {
    withGameServer();
    for (const char* key : {"baseConfig", "cards", "langConfig", "lang", "versionConfig"}) {
        Json reply;
        bool done = false;
        auto loader = platform::make<ApiLoader>(false);
        loader->isConfigApi = true;
        loader->load(std::string("/config/") + key, {}, platform::Function([&](const Json& r) {
                         reply = r;
                         done = true;
                     }),
                     platform::Function([&] { done = true; }));
        runUntil([&] { return done; });
        // A failed load leaves reply null, which is no object, and a refusal delivered as data is
        // caught by its errno; in both cases the key names the table.
        EXPECT_TRUE(reply.is_object() && !reply.contains("errno")) << key;
    }
}

TEST_F(GameServerClientTest, TheSkillAndEquipmentRefreshesTakeTheServersListsOver) {
    using game::managers::EquipmentManager;
    using game::managers::SkillManager;
    // The refreshes show a spinner on the system layer, which exists only once the stage is set
    // up.
    withStage();
    withGameServer();
    ApiLoader::serverId = 1;
    ApiLoader::openId = platform::toString(
        request(ApiLoader::QZLOGIN, ApiParams{{"tokenkey", "refresh"}})["userid"]);
    ASSERT_FALSE(
        request(ApiLoader::USERCREATE, ApiParams{{"openId", *ApiLoader::openId}, {"name", "r"}})
            .is_null())
        << failure;
    const Json login = request(ApiLoader::LOGIN);
    auto& skills = SkillManager::gi();
    auto& equipment = EquipmentManager::gi();
    int calls = 0;
    skills.refresh([&] { ++calls; });
    equipment.refresh([&] { ++calls; });
    // Checked before the loop turns, so the spinner must be put up inside the refresh calls and
    // not when a reply comes.
    EXPECT_GT(systemLayer->numChildren(), 0) << "no loading spinner";
    ASSERT_TRUE(runUntil([&] { return calls == 2; })) << serverLog();
    EXPECT_EQ(skills.allSkill, login["skills_list"]);
    EXPECT_EQ(equipment.allEquipment, login["equipments_list"]);
    // The drawn skill and three free ones.
    EXPECT_EQ(skills.getAllSkills().size(), 4u);
    // The worn weapon, the armour, the spare weapon and the adornment.
    EXPECT_EQ(equipment.getAllEquipVo().size(), 4u);
    EXPECT_FALSE(skills.refreshCallBack);
    EXPECT_FALSE(equipment.refreshCallBack);

    // A refused refresh leaves the lists as they were and calls nothing back.
    ApiLoader::openId = "999999";
    skills.refresh([&] { ++calls; });
    equipment.refresh([&] { ++calls; });
    // No callback will come to wait for, so the end is taken from ApiLoader having no request
    // left; calls must then still be 2.
    ASSERT_TRUE(runUntil([] { return ApiLoader::pendingCount() == 0; }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(skills.allSkill, login["skills_list"]);
    EXPECT_EQ(equipment.allEquipment, login["equipments_list"]);
}

}  // namespace
}  // namespace game_test
