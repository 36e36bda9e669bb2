#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "json/Json.h"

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

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// One request with the session cookie kept in session (taken from the reply when it sets one).
Json call(int port, const std::string& route, const std::string& body, std::string& session) {
    TestHttpClient client("127.0.0.1", port);
    HttpHeaders headers;
    if (!session.empty()) headers.emplace("Cookie", session);
    auto res = client.Post("/qz/index.php?" + route, headers, body,
                           "application/x-www-form-urlencoded");
    if (!res) return Json();
    if (res->has_header("Set-Cookie")) {
        const std::string set = res->get_header_value("Set-Cookie");
        session = set.substr(0, set.find(';'));
    }
    return Json::parse(res->body, nullptr, false);
}

// Runs the program to its end with the arguments; its exit status and what it printed.
std::pair<int, std::string> runProgram(const std::string& prefix, const std::string& args) {
    const std::string command = prefix + " " + GAMESERVER_PROGRAM + " " + args + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    std::string text;
    char buffer[512];
    while (out && std::fgets(buffer, sizeof buffer, out)) text += buffer;
    const int status = out ? pclose(out) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(ServerProgram, AKilledServerKeepsEverythingItAnswered) {
    TempFolder folder;
    const auto data = folder.path() / "data";
    std::string id;
    std::string session;
    {
        ServerProcess server(data);
        ASSERT_GT(server.port(), 0);
        Json signedIn = call(server.port(), "c=gamecenter&m=QzUserLogin", "&tokenkey=kill-me", session);
        ASSERT_EQ(signedIn["errno"], 0) << signedIn.dump();
        id = std::to_string(signedIn["data"]["userid"].get<int64_t>());
        Json made = call(server.port(), "c=user&m=createuser",
                         "&openId=" + id + "&name=survive&cardId=2050&serverId=1&openId=" + id,
                         session);
        ASSERT_EQ(made["errno"], 0) << made.dump();
        Json guide = call(server.port(), "c=user&m=guide", "&serverId=1&openId=" + id, session);
        ASSERT_EQ(guide["errno"], 0);
        server.kill();
    }
    ServerProcess again(data);
    ASSERT_GT(again.port(), 0);
    // The session is stored with the players: it outlives the process too.
    Json login = call(again.port(), "c=user&m=login", "&serverId=1&openId=" + id, session);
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

TEST(ServerProgram, ASecondServerOnAPortInUseIsRefused) {
    TempFolder folder;
    ServerProcess first(folder.path() / "first");
    ASSERT_GT(first.port(), 0);
    const auto [status, text] = runProgram(
        "", "--port " + std::to_string(first.port()) + " --data " + (folder.path() / "second").string());
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(text.find("cannot listen on 127.0.0.1:" + std::to_string(first.port())),
              std::string::npos)
        << text;
    std::string session;
    EXPECT_EQ(call(first.port(), "c=gamecenter&m=QzUserLogin", "&tokenkey=t", session)["errno"], 0);
}

// A data folder the server cannot write is refused at start with the file named, whether the
// folder is read-only or a leftover write-ahead log cannot be opened.
TEST(ServerProgram, AnUnwritableDatabaseIsRefusedAtStart) {
    TempFolder folder;
    const auto data = folder.path() / "data";
    {
        ServerProcess server(data);  // leaves a database behind
        ASSERT_GT(server.port(), 0);
    }
    const std::string file = (data / "players.sqlite").string();
    // A read-only folder: root writes through permission bits, so it gets a read-only mount.
    std::string prefix;
    if (geteuid() == 0) {
        if (std::system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespace";
        prefix = "unshare -m sh -c 'mount --bind -o ro " + data.string() + " " + data.string() +
                 " && exec \"$0\" \"$@\"'";
    } else {
        std::filesystem::permissions(data, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_exec);
    }
    auto [status, text] = runProgram(prefix, "--port 0 --data " + data.string());
    std::filesystem::permissions(data, std::filesystem::perms::owner_all);
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(text.find("cannot write " + file), std::string::npos) << text;
    EXPECT_EQ(text.find("listening on"), std::string::npos) << text;

    std::filesystem::remove(file + "-wal");
    std::filesystem::create_directory(file + "-wal");
    std::tie(status, text) = runProgram("", "--port 0 --data " + data.string());
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(text.find(file), std::string::npos) << text;
}

// A database with damaged pages is refused at start with the file named, and left as it was:
// copies of a good one (the rivals' states fill a few pages), each with the header or one of
// its table pages garbled.
TEST(ServerProgram, ADamagedDatabaseIsRefusedAtStartAndLeftAsItWas) {
    TempFolder folder;
    const auto good = folder.path() / "good";
    {
        tools::server::ServerOptions o;
        o.dataDir = good;
        o.contentDir = std::filesystem::path(GAMEDATA_DIR) / "server";
        o.logFile = folder.path() / "good.log";
        tools::server::GameServer server(o);
    }
    const std::string bytes = readFile(good / "players.sqlite");
    ASSERT_FALSE(std::filesystem::exists(good / "players.sqlite-wal"));
    const size_t pageSize =
        (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    ASSERT_GE(pageSize, 512u);
    const size_t pages = bytes.size() / pageSize;
    // The table and index pages (b-tree pages: their first byte is their kind).
    std::vector<size_t> treePages;
    for (size_t page = 1; page < pages; ++page) {
        const auto kind = static_cast<unsigned char>(bytes[page * pageSize]);
        if (kind == 2 || kind == 5 || kind == 10 || kind == 13) treePages.push_back(page);
    }
    ASSERT_GE(treePages.size(), 3u) << pages << " pages";
    std::vector<std::string> copies;
    std::string header = bytes;
    header.replace(0, 16, "not a database!");
    copies.push_back(header);
    for (size_t page : {treePages.front(), treePages[treePages.size() / 2], treePages.back()}) {
        std::string garbled = bytes;
        for (size_t i = 1; i < 64; ++i) garbled[page * pageSize + i] = static_cast<char>(0xA5 + i);
        copies.push_back(garbled);
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        const auto data = folder.path() / ("damaged" + std::to_string(i));
        std::filesystem::create_directories(data);
        const auto file = data / "players.sqlite";
        writeFile(file, copies[i]);
        auto [status, text] = runProgram("", "--port 0 --data " + data.string());
        EXPECT_EQ(status, 1) << text;
        EXPECT_NE(text.find("cannot start on " + file.string() + ": the database is damaged"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("listening on"), std::string::npos) << text;
        EXPECT_EQ(readFile(file), copies[i]) << "the damaged file is left as it was";
    }
}

TEST(ServerProgram, ListeningBeyondLoopbackWarns) {
    TempFolder folder;
    // A port in use makes the program stop right after the warning.
    ServerProcess first(folder.path() / "first");
    const auto [status, text] = runProgram(
        "", "--host 0.0.0.0 --port " + std::to_string(first.port()) + " --data " +
                (folder.path() / "second").string());
    EXPECT_NE(text.find("meant for development"), std::string::npos) << text;
}

}  // namespace
}  // namespace tools_testing
