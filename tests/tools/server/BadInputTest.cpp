/*
 * Feeds damaged input to the form parser, the bounded JSON parser, the configuration loader and a
 * running server, and checks that each one either refuses it cleanly or yields a usable result.
 * Valid samples go through mutate, whose generators have fixed seeds, so a failing round can be
 * repeated. The parsers are called directly. The configuration test goes through files rewritten
 * in a temporary folder, and the request test posts over HTTP and ends by logging in, to show that
 * the player survived.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "ServerFixture.h"
#include "tools/server/BoundedJson.h"
#include "tools/server/ConfigFiles.h"
#include "tools/server/FormParams.h"
#include "tools/server/NewPlayer.h"

namespace tools_testing {
namespace {

using tools::server::BoundedJson;
using tools::server::ConfigFiles;
using tools::server::FormParams;
using tools::server::NewPlayer;

// One random change of a text: a byte replaced, inserted, removed, or the text cut.
std::string mutate(std::string text, std::mt19937& rng) {
    static const std::string special = "%&=+?#{}[]\":,\\\0\xff\xc3";
    // One to four changes are applied in turn, each to the result of the one before, so a cut can
    // leave little or nothing for the next.
    const int changes = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < changes; ++i) {
        // The position is drawn from the current length. An empty text takes 0, since a remainder
        // by zero is undefined.
        const size_t at = text.empty() ? 0 : rng() % text.size();
        // About half of the bytes come from the list of special characters, the rest from all 256
        // values.
        const char c = rng() % 2 ? special[rng() % special.size()] : static_cast<char>(rng() % 256);
        switch (rng() % 4) {
            case 0:
                if (!text.empty()) text[at] = c;
                break;
            case 1:
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
                break;
            case 2:
                if (!text.empty()) text.erase(at, 1);
                break;
            default:
                // Because the position lies below the length, this shortens any text that is not
                // empty; position 0 empties it. Replacing and erasing therefore check for an empty
                // text first, while inserting at 0 works on one.
                text.resize(at);
                break;
        }
    }
    return text;
}

// Binary mode keeps the bytes as stored. A file that can't be opened gives an empty string, not an
// error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, destroyed at the end of the statement, so the text is flushed and the
// file closed before a caller reads it back.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(BadInput, FormParametersSurviveMutatedEncodings) {
    std::mt19937 rng(12345);
    // The sample starts with a separator, repeats openId and holds percent escapes and a plus
    // sign, so mutations start from these cases too.
    const std::string valid = "&openId=10001&name=%E5%BC%A0+x&cardId=2040&serverId=1&openId=10001";
    for (int i = 0; i < 20000; ++i) {
        FormParams params;
        const std::string text = mutate(valid, rng);
        if (params.addEncoded(text)) {
            EXPECT_LE(params.pairs().size(), FormParams::maxPairs);
            for (const auto& [key, value] : params.pairs()) EXPECT_FALSE(key.empty());
        } else {
            // Refusal is all or nothing: pairs decoded before the bad spot must not remain.
            EXPECT_TRUE(params.pairs().empty());
        }
    }
    FormParams many;
    std::string lots;
    // A thousand different keys are too many, and the whole text is refused rather than shortened.
    for (int i = 0; i < 1000; ++i) lots += "&k" + std::to_string(i) + "=v";
    EXPECT_FALSE(many.addEncoded(lots));
    FormParams huge;
    // A single value of one mebibyte is accepted, so the limit is on the number of pairs and not
    // on a value of this size.
    EXPECT_TRUE(huge.addEncoded("a=" + std::string(1 << 20, 'x')));
    EXPECT_EQ(huge.get("a")->size(), 1u << 20);
    FormParams empty;
    // Separators with nothing between them make no pairs, so 100000 of them are accepted and leave
    // the list empty.
    EXPECT_TRUE(empty.addEncoded(std::string(100000, '&')));
    EXPECT_TRUE(empty.pairs().empty());
}

TEST(BadInput, BoundedJsonRefusesDeepNesting) {
    // Three levels are open at the deepest point: the outer object, the array and the inner
    // object. The four brackets inside the string don't count.
    EXPECT_EQ(BoundedJson::depth("{\"a\":[1,{\"b\":\"[[[[\"}]}"), 3);
    EXPECT_TRUE(BoundedJson::parse(std::string(1000, '[') + std::string(1000, ']')).is_discarded());
    EXPECT_TRUE(BoundedJson::parse(std::string(1 << 20, '{')).is_discarded());
    // Ten levels must still parse, so the limit lies somewhere from 10 up to below 1000.
    EXPECT_FALSE(BoundedJson::parse(std::string(10, '[') + std::string(10, ']')).is_discarded());
    EXPECT_TRUE(BoundedJson::parse("{\"a\":").is_discarded());
}

// The server reads its configuration folder at start: damaged files are skipped and reported,
// and new players are still made (or refused) from what is left.
TEST(BadInput, MutatedConfigurationFilesAreSkippedOrUsedWithoutCrashing) {
    TempFolder folder;
    const auto source = std::filesystem::path(GAMEDATA_DIR) / "server" / "config";
    const std::string base = readFile(source / "baseConfig.txt");
    const std::string cards = readFile(source / "cards.txt").substr(0, 4000) + "}}";
    std::mt19937 rng(777);
    int usable = 0;
    for (int i = 0; i < 150; ++i) {
        writeFile(folder.path() / "baseConfig.txt", mutate(base, rng));
        // The cards are damaged in every fourth round only (i = 0, 4, 8 and so on); in the others
        // the base configuration alone is mutated.
        writeFile(folder.path() / "cards.txt", i % 4 ? cards : mutate(cards, rng));
        ConfigFiles config(folder.path());
        std::string error;
        // Odd rounds ask for leader 2040 and even ones pass 0, so both kinds of request meet
        // damaged files.
        auto state = NewPlayer::create(config, 1, 10001, "n", i % 2 ? 2040 : 0, 0, error);
        if (error.empty()) {
            ++usable;
            EXPECT_TRUE(state["user_info"].is_object());
        }
    }
    // Without this the test would also pass if every round ended in an error and no state was ever
    // checked.
    EXPECT_GT(usable, 0);
    // The first file is nested far too deeply; the second is well-formed JSON whose "name" is a
    // number. Two problems are expected, and the refused text reads as a null pointer.
    writeFile(folder.path() / "baseConfig.txt", std::string(200000, '[') + "1");
    writeFile(folder.path() / "cards.txt", "{\"name\": 5}");
    ConfigFiles config(folder.path());
    EXPECT_EQ(config.problems().size(), 2u);
    EXPECT_EQ(config.text("baseConfig"), nullptr);
}

// Adds nothing to the fixture; GoogleTest takes the suite's name from the class.
class BadRequests : public ServerFixture {};

TEST_F(BadRequests, MutatedRequestsAlwaysGetAJsonReplyAndTheServerGoesOn) {
    const std::string id = newPlayer("mutations", "mutant");
    const std::string queries[] = {"c=user&m=login", "c=user&m=createuser", "c=user&m=getDeckInfo",
                                   "c=gamecenter&m=QzUserLogin", "c=config&m=annex"};
    // Runs parallel to the queries: the entry at an index is the body for the query at the same
    // index, so both arrays must keep their order and length, and the draw below its 5.
    const std::string bodies[] = {
        "&serverId=1&openId=" + id,
        "&openId=" + id + "&name=%E5%BC%A0&cardId=2040&serverId=1&openId=" + id,
        "&userid=" + id + "&serverId=1&openId=" + id,
        "&tokenkey=abcdef&serverId=1&openId=null",
        "",
    };
    std::mt19937 rng(4242);
    for (int i = 0; i < 1000; ++i) {
        const size_t which = rng() % 5;
        std::string query = queries[which];
        std::string body = bodies[which];
        // Only one part is damaged in a round: the query about one time in three, otherwise the
        // body.
        if (rng() % 3 == 0)
            query = mutate(query, rng);
        else
            body = mutate(body, rng);
        std::string target = "/qz/index.php?";
        // Byte 0xC3, for example, becomes "%C3": 0xC3 >> 4 is 12, the digit C, and 0xC3 & 15 is 3.
        // The loop variable is unsigned because a negative char would index outside the digits. A
        // '%' already in the query passes unchanged, so broken escapes still reach the server.
        for (unsigned char c : query) {  // keep the request line itself well-formed
            if (c <= 0x20 || c >= 0x7f) {
                static const char hex[] = "0123456789ABCDEF";
                target += '%';
                target += hex[c >> 4];
                target += hex[c & 15];
            } else {
                target += static_cast<char>(c);
            }
        }
        auto res = _client->Post(target.c_str(), body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << "no reply to " << target;
        // With exceptions turned off, a bad body gives a discarded value, which the next check
        // reports along with the request.
        Json reply = Json::parse(res->body, nullptr, false);
        ASSERT_FALSE(reply.is_discarded()) << target << " -> " << res->body.substr(0, 200);
        if (reply.contains("errno")) {
            EXPECT_TRUE(reply["errno"] == 0 || reply["errno"] == -1) << target;
        } else {
            // A reply without "errno" is accepted only if it is the annex configuration,
            // recognised by its name.
            EXPECT_EQ(reply["name"], "annex");
        }
    }
    // Large and deeply nested values are plain text to the server.
    const std::string deep = std::string(3000, '[') + std::string(3000, ']');
    auto res = postRaw("user", "login", "&x=" + deep + "&serverId=1&openId=" + id);
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body)["errno"], 0) << res->body.substr(0, 300);
    // An overlong request line must still be answered, but with a status other than 200.
    res = _client->Post(("/qz/index.php?c=user&m=login&x=" + std::string(20000, 'q')).c_str(), "",
                        "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_NE(res->status, 200);

    // The same player logs in after all the rounds. The name must still be the first one, although
    // createuser requests for this id carried another.
    Json login = post("user", "login", body("", id));
    EXPECT_EQ(login["errno"], 0);
    EXPECT_EQ(login["data"]["user_info"]["name"], "mutant");
}

}  // namespace
}  // namespace tools_testing
