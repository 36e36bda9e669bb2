/*
 * Checks how a language table turns a group and a key into the text a player sees. Arguments go
 * into numbered places, places left over are removed, and a missing or unusable entry gives an
 * empty text and a trace. Most tests build their own Lang from a small object, while one goes
 * through Config and the shared instance, which it must reset afterwards. The last two tests cover
 * looking up configuration tables by name and the paths that file reading refuses.
 */
#include "game/tools/Lang.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/tools/AppFiles.h"
#include "game/tools/Config.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace {

using game::tools::Lang;
using Json = platform::Json;

// The raw string keeps both backslashes and JSON parsing then reduces them to one, so "lines"
// holds a backslash followed by the letter n, not a real line break.
Json langObject() {
    return Json::parse(R"({"name": "langConfig",
        "button": {"ok": "OK {0}", "lines": "a\\nb\\nc\\nd {0}"},
        "UI": {"title": "Title", "count": 12},
        "sentence": {"twice": "{0}-{1}-{0}", "empty": "", "arg": "x{0}", "num": 5},
        "setting": ["music", "sound"], "region": {"1": "R1"}, "area": {"1": "A1"}})");
}

TEST(LangTest, PlaceholdersFillTheFirstOccurrenceOnly) {
    const Lang lang(langObject());
    // The text is "{0}-{1}-{0}": 5 takes the first {0}, "x" takes {1}, and the second {0} is
    // removed, which leaves the trailing dash.
    EXPECT_EQ(lang.getSentence("twice", {5, "x"}), "5-x-");
    EXPECT_EQ(lang.getBtn("ok", {1, 2, 3}), "OK 1");
    // The line break is made once, before the arguments go in.
    EXPECT_EQ(lang.getBtn("lines", {"\\n"}), "a\nb\\nc\\nd \\n");
    EXPECT_EQ(lang.getSentence("empty", {1}), "");
    EXPECT_EQ(lang.getSentence("arg", {2.5}), "x2.5");
}

TEST(LangTest, NothingRawReachesThePlayerAndEachFaultIsTracedOnce) {
    const Lang lang(langObject());
    platform::TraceCapture traces;
    // The second pass repeats the same faults, yet the expected trace below holds one line for
    // each, so a fault is remembered by its group and key.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lang.getSentence("twice", {5}), "5--");
        EXPECT_EQ(lang.getBtn("ok"), "OK ");
        EXPECT_EQ(lang.getBtn("missing", {1, 2}), "");
        EXPECT_EQ(lang.getUI("missing"), "");
        EXPECT_EQ(lang.getRemote("1"), "");
    }
    // A brace that is no placeholder stays; an argument's own text is not read as markup.
    EXPECT_EQ(lang.getSentence("arg", {"{a}<b>"}), "x{a}<b>");
    EXPECT_EQ(traces.text(),
              "[Lang] sentence twice: placeholders left unfilled\n"
              "[Lang] button ok: placeholders left unfilled\n"
              "[Lang] button missing: no such text\n"
              "[Lang] UI missing: no such text\n"
              "[Lang] remote 1: no such text\n");
    // The texts filled short are kept for the layout check to find on the screen.
    const std::map<std::string, std::string, std::less<>> shortTexts{{"5--", "sentence twice"},
                                                                     {"OK ", "button ok"}};
    // Texts that were missing altogether are not in this map; it pairs each shortened result with
    // the group and key it came from.
    EXPECT_EQ(lang.filledShort(), shortTexts);
}

TEST(LangTest, NoPlaceShowsWhateverTheTableHolds) {
    // A place within a place, a hundred thousand deep.
    std::string nested;
    // Builds "{0{1{2…" around a single {0} and closes each level with "7}". Once the innermost
    // place is removed, what surrounds it reads as a place in turn, so the whole text must vanish,
    // at a depth where one call per level could exhaust the stack.
    for (int i = 0; i < 100'000; ++i) nested += "{" + std::to_string(i % 10);
    nested += "{0}";
    for (int i = 0; i < 100'000; ++i) nested += "7}";
    const Lang lang(Json{{"sentence",
                          {{"bare", "{0}"},
                           {"inner", "a{{0}0}b"},
                           {"around", "{1{0}2}c"},
                           {"huge", "d{99999999999999999999999}{4294967296}"},
                           {"nested", nested},
                           {"kept", "{}{a}{ 1}{-1}{1.5}{"},
                           {"list", Json::array({"{0}"})}}},
                         {"UI", {{"place", "e{0}f"}, {"record", {{"a", 1}}}, {"flag", true}}}});
    platform::TraceCapture traces;
    struct Case {
        std::string shown;
        std::string want;
    };
    // Removing or filling an inner place can form a new one: "a{{0}0}b" becomes "a{0}b" with no
    // argument and "a{50}b" with 5, and both must end as "ab". In "huge", 4294967296 is 2^32,
    // which would wrap to 0 in 32 bits and wrongly pick the argument 1. Braces holding anything
    // but digits are ordinary text and stay.
    const Case cases[] = {
        {lang.getSentence("bare"), ""},
        {lang.getSentence("inner"), "ab"},
        {lang.getSentence("inner", {5}), "ab"},
        {lang.getSentence("around"), "c"},
        {lang.getSentence("huge", {1}), "d"},
        {lang.getSentence("nested"), ""},
        {lang.getSentence("kept"), "{}{a}{ 1}{-1}{1.5}{"},
        {lang.getSentence("list"), ""},
        {lang.getUI("place"), "ef"},
        {lang.getUI("record"), ""},
        {lang.getUI("flag"), "true"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, c.want);
    EXPECT_TRUE(traces.contains("[Lang] sentence list: not a text"));
    EXPECT_TRUE(traces.contains("[Lang] UI record: not a text"));
    EXPECT_TRUE(traces.contains("[Lang] UI place: placeholders left unfilled"));
}

TEST(LangTest, MissingKeys) {
    const Lang lang(langObject());
    EXPECT_EQ(lang.getBtn("missing", {1, 2}), "");
    EXPECT_EQ(lang.getActivity("missing"), "");
    EXPECT_EQ(lang.getUI("count"), "12");
    EXPECT_EQ(lang.getRegion("1"), "R1");
    EXPECT_EQ(lang.getArea("1"), "A1");
    EXPECT_EQ(lang.getSetting().size(), 2u);
    EXPECT_TRUE(lang.remote.is_null());
}

TEST(LangTest, SingleTableFromTheConfiguration) {
    // The configuration has to be filled before gi() is called, since the shared table takes its
    // texts from there.
    game::tools::Config::gi().langConfig = langObject();
    Lang::resetInstance();
    Lang& lang = Lang::gi();
    EXPECT_EQ(&lang, &Lang::gi());
    EXPECT_EQ(lang.getUI("title"), "Title");
    try {
        // The other tests construct Lang freely; the constructor throws here because the shared
        // instance already exists.
        Lang second(langObject());
        ADD_FAILURE() << "a second table was built";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "not single！");
    }
    // Dropping the instance lets other tests build their own Lang again, and the null puts the
    // configuration back to its starting state.
    Lang::resetInstance();
    game::tools::Config::gi().langConfig = nullptr;
}

TEST(ConfigTest, TablesStartNullAndAreFoundByFileName) {
    auto& config = game::tools::Config::gi();
    EXPECT_TRUE(config.cards.is_null());
    EXPECT_EQ(config.table("lang"), &config.langConfig);
    EXPECT_EQ(config.table("cards"), &config.cards);
    EXPECT_EQ(config.table("versionConfig"), nullptr);
}

TEST(AppFilesTest, RefusesPathsOutsideTheApplicationFolder) {
    EXPECT_FALSE(game::tools::AppFiles::readText("../secret").has_value());
    EXPECT_FALSE(game::tools::AppFiles::readText("/etc/hostname").has_value());
    EXPECT_FALSE(game::tools::AppFiles::readText("").has_value());
}

}  // namespace
