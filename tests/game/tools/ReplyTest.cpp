/*
 * Checks how members of a server reply are read without letting a badly typed value overwrite what
 * the game holds. The member functions return the converted value, or an empty result when the
 * type doesn't fit. The take functions write to the caller's variable only on success, and
 * otherwise leave it alone and trace the reason.
 */
#include "game/tools/Reply.h"

#include <gtest/gtest.h>

#include "platform/Trace.h"

namespace {

using game::tools::Reply;
using Json = platform::Json;

TEST(ReplyTest, AMemberIsTakenOnlyWithTheTypeItsValueNeeds) {
    const Json reply = Json::parse(R"({"n": 7.9, "text": "12", "spaced": " 3 ", "hex": "0x10",
        "word": "abc", "blank": " ", "flag": true, "nul": null, "list": [5], "obj": {"a": 1},
        "huge": 1e300, "name": "Li"})");
    struct Case {
        const char* key;
        std::optional<int32_t> number;
        std::optional<std::string> text;
    };
    // A number also reads as text and a numeric text also reads as a number, cut to a whole: 7.9
    // gives 7 and "7.9". The texts "abc" and " " give no number rather than 0, so a caller can
    // tell them from a real zero.
    const Case cases[] = {
        {"n", 7, "7.9"},     {"text", 12, "12"}, {"spaced", 3, " 3 "},  {"hex", 16, "0x10"},
        {"word", {}, "abc"}, {"blank", {}, " "}, {"flag", {}, {}},      {"nul", {}, {}},
        {"list", {}, {}},    {"obj", {}, {}},    {"huge", 0, "1e+300"}, {"missing", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Reply::intMember(reply, c.key), c.number) << c.key;
        EXPECT_EQ(Reply::textMember(reply, c.key), c.text) << c.key;
    }
    // Counts saturate where intMember wraps: 1e300 gives INT32_MAX here but 0 in the table above.
    EXPECT_EQ(Reply::countMember(reply, "huge"), INT32_MAX);
    EXPECT_EQ(Reply::flagMember(reply, "flag"), true);
    EXPECT_FALSE(Reply::flagMember(reply, "n"));
    // The result points into the reply itself, not to a copy, so it is valid only as long as the
    // reply lives.
    EXPECT_EQ(Reply::listMember(reply, "list"), &reply["list"]);
    EXPECT_EQ(Reply::listMember(reply, "obj"), nullptr);
    EXPECT_EQ(Reply::objectMember(reply, "obj"), &reply["obj"]);
    EXPECT_EQ(Reply::objectMember(reply, "list"), nullptr);
    EXPECT_EQ(Reply::collectionMember(reply, "list"), &reply["list"]);
    EXPECT_EQ(Reply::collectionMember(reply, "obj"), &reply["obj"]);
    EXPECT_EQ(Reply::collectionMember(reply, "text"), nullptr);
    EXPECT_EQ(Reply::intMember(Json("not an object"), "n"), std::nullopt);
}

TEST(ReplyTest, TheHeldValueStaysAndTheMemberIsTracedOnce) {
    const Json reply = Json::parse(R"({"level": true, "exp": "x", "coin": "5", "list": null})");
    int32_t level = 3, exp = 4, coin = 0;
    std::string name = "Li";
    Json list = Json::array({1});
    platform::TraceCapture traces;
    EXPECT_FALSE(Reply::takeInt(reply, "level", level));
    EXPECT_FALSE(Reply::takeCount(reply, "exp", exp));
    EXPECT_TRUE(Reply::takeInt(reply, "coin", coin));
    EXPECT_FALSE(Reply::takeText(reply, "level", name));
    EXPECT_FALSE(Reply::takeList(reply, "list", list));
    // An absent member is skipped without a trace unless REQUIRED is passed, as on the next line.
    // That is why six failed takes leave five trace lines.
    EXPECT_FALSE(Reply::takeList(reply, "missing", list));
    EXPECT_FALSE(Reply::takeObject(reply, "gone", list, Reply::REQUIRED));
    EXPECT_EQ(level, 3);
    EXPECT_EQ(exp, 4);
    EXPECT_EQ(coin, 5);
    EXPECT_EQ(name, "Li");
    EXPECT_EQ(list, Json::array({1}));
    // "level" appears twice because it was asked for once as a number and once as a text, and each
    // mismatch is reported separately.
    EXPECT_EQ(traces.text(),
              "[reply] level is a flag, not a number; the held value stays\n"
              "[reply] exp is a text, not a number; the held value stays\n"
              "[reply] level is a flag, not a text; the held value stays\n"
              "[reply] list is null, not a list; the held value stays\n"
              "[reply] the reply lacks \"gone\"; the held value stays\n");
}

}  // namespace
