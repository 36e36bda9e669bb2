#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "ServerFixture.h"
#include "tools/server/PlayerStore.h"

namespace tools_testing {
namespace {

// The VIP privileges view's lines (baseConfig "user_vip", as served) against the server: at
// every VIP level each line is a gate the server applies there, and every gate the server opens
// there has its line.
class VipGatesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        id = newPlayer("vip", "vipper");
        base = post("config", "baseConfig", "");
        sentences = post("config", "lang", "")["sentence"];
    }
    void edit(const std::function<void(Json&)>& change) {
        stopServer();
        {
            tools::server::PlayerStore players(_folder.path() / "data" / "players.sqlite");
            auto state = *players.player(std::stoll(id));
            change(state);
            players.savePlayer(std::stoll(id), state);
        }
        startServer();
        signIn("vip");
    }
    Json call(const std::string& controller, const std::string& method, const std::string& pairs) {
        return post(controller, method, body(pairs, id));
    }
    // The number a line of the sentence's shape holds (-1 when it is of another shape, 0 for a
    // shape without a number).
    int64_t matches(const std::string& line, const char* key) const {
        const std::string text = sentences[key];
        const size_t at = text.find("{0}");
        if (at == std::string::npos) return line == text ? 0 : -1;
        std::smatch m;
        const std::regex shape(text.substr(0, at) + "([0-9]+)" + text.substr(at + 3));
        return std::regex_match(line, m, shape) ? std::stoll(m[1]) : -1;
    }

    std::string id;
    Json base;
    Json sentences;
};

TEST_F(VipGatesTest, EveryLineOfEveryLevelIsAGateTheServerApplies) {
    const Json& lines = base["user_vip"];
    ASSERT_EQ(lines.size(), 12u);
    const std::string vipRefusal = "VIP3及以上可用";
    struct RouteGate {
        const char* line;  // the sentence key of its line
        const char* controller;
        const char* method;
        const char* pairs;
    };
    const RouteGate routeGates[] = {
        {"vipstagereset", "duplicate", "clearTimes", "&id=1"},
        {"vipstagebatch", "duplicate", "start_batch", "&id=1&copyId=1&times=1"},
        {"vipstagebatch", "duplicate", "clearBatchCooldown", ""},
        {"vipquickstrengthen", "equipment", "upLevel", "&id=1&type=quick"}};
    // Every level where a gate changes, and the edges.
    for (const int vip : {0, 1, 2, 3, 4, 5, 7, 9, 12}) {
        const Json shown = vip == 0 ? Json::array() : lines[std::to_string(vip)];
        edit([vip](Json& s) {
            s["user_info"]["vipLevel"] = vip;
            s.erase("recover");  // no purchase made today
            s["user_info"]["money"] = 100000;
            s["user_items"]["1004"] = Json{{"itemId", 1004}, {"num", 300}, {"type", 3}};
            s["user_items"]["1008"] = Json{{"itemId", 1008}, {"num", 300}, {"type", 4}};
        });
        size_t explained = 0;
        // Purchases a day: the counts the server grants, and one bought.
        const Json login = call("user", "login", "")["data"];
        const int64_t buys = login["user_can_buy_energy_times"];
        EXPECT_EQ(login["user_can_buy_power_times"], buys) << vip;
        for (const Json& line : shown)
            if (const int64_t n = matches(line, "vipbuyrecover"); n >= 0) {
                EXPECT_EQ(n, buys) << vip << " " << line;
                ++explained;
            }
        for (const char* resource : {"energy", "power"})
            EXPECT_EQ(call("recover", "index", std::string("&type=") + resource)["errno"],
                      buys > 0 ? 0 : -1)
                << vip << " " << resource;
        EXPECT_EQ(explained, buys > 0 ? 1u : 0u) << vip << ": the purchases have their line";
        // Boxes opened at once: the line's count opens, one more is refused.
        int64_t open = 1;
        for (const Json& line : shown)
            if (const int64_t n = matches(line, "vipopenitems"); n >= 0) {
                open = n;
                ++explained;
            }
        EXPECT_EQ(call("item", "useItem", "&itemId=1004&num=" + std::to_string(open))["errno"], 0)
            << vip;
        EXPECT_EQ(call("item", "useItem", "&itemId=1004&num=" + std::to_string(open + 1))["error"],
                  "VIP等级不足，不能多开")
            << vip;
        // The routes a level opens: refused for the VIP level exactly when no line names them.
        for (const RouteGate& gate : routeGates) {
            bool listed = false;
            for (const Json& line : shown)
                if (matches(line, gate.line) == 0) listed = true;
            if (gate.method != std::string("clearBatchCooldown")) explained += listed ? 1 : 0;
            const Json reply = call(gate.controller, gate.method, gate.pairs);
            if (listed)
                EXPECT_NE(reply.value("error", ""), vipRefusal) << vip << " " << gate.line;
            else
                EXPECT_EQ(reply["error"], vipRefusal) << vip << " " << gate.line;
        }
        EXPECT_EQ(explained, shown.size()) << vip << ": every line is a gate";
        EXPECT_LE(shown.size(), 5u) << vip << ": the view's block holds five lines";
    }
}

}  // namespace
}  // namespace tools_testing
