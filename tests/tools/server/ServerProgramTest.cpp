#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "ServerFixture.h"

namespace tools_testing {
namespace {

// The server program as a process of its own, killed without warning.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& data) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        _pid = fork();
        if (_pid == 0) {
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string dataDir = data.string();
            const std::string log = (data.parent_path() / "program.log").string();
            execl(GAMESERVER_PROGRAM, GAMESERVER_PROGRAM, "--port", "0", "--data", dataDir.c_str(),
                  "--log", log.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The program prints "listening on HOST:PORT" once it answers.
        FILE* err = fdopen(fds[0], "r");
        char line[256] = {};
        while (std::fgets(line, sizeof line, err)) {
            const std::string text = line;
            const auto at = text.find("listening on 127.0.0.1:");
            if (at != std::string::npos) {
                _port = std::stoi(text.substr(at + 23));
                break;
            }
        }
        std::fclose(err);
    }
    ~ServerProcess() { kill(); }

    int port() const { return _port; }

    void kill() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = 0;
    }

private:
    pid_t _pid = 0;
    int _port = 0;
};

Json call(int port, const std::string& route, const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    auto res =
        client.Post(("/qz/index.php?" + route).c_str(), body, "application/x-www-form-urlencoded");
    if (!res) return Json();
    return Json::parse(res->body, nullptr, false);
}

TEST(ServerProgram, AKilledServerKeepsEverythingItAnswered) {
    TempFolder folder;
    const auto data = folder.path() / "data";
    std::string id;
    {
        ServerProcess server(data);
        ASSERT_GT(server.port(), 0);
        Json signedIn = call(server.port(), "c=gamecenter&m=QzUserLogin", "&tokenkey=kill-me");
        ASSERT_EQ(signedIn["errno"], 0) << signedIn.dump();
        id = std::to_string(signedIn["data"]["userid"].get<int64_t>());
        Json made = call(server.port(), "c=user&m=createuser",
                         "&openId=" + id + "&name=survive&cardId=2050&serverId=1&openId=" + id);
        ASSERT_EQ(made["errno"], 0) << made.dump();
        Json guide = call(server.port(), "c=user&m=guide", "&serverId=1&openId=" + id);
        ASSERT_EQ(guide["errno"], 0);
        server.kill();
    }
    ServerProcess again(data);
    ASSERT_GT(again.port(), 0);
    Json login = call(again.port(), "c=user&m=login", "&serverId=1&openId=" + id);
    ASSERT_EQ(login["errno"], 0) << login.dump();
    EXPECT_EQ(login["data"]["user_info"]["name"], "survive");
    EXPECT_EQ(login["data"]["user_info"]["guide"], 1);
    EXPECT_EQ(login["data"]["deck_info"]["cardId1"], 2050);
}

TEST(ServerProgram, RefusesUnknownOptions) {
    const std::string command = std::string(GAMESERVER_PROGRAM) + " --nonsense 1 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace tools_testing
