#include "game/tools/Lang.h"

#include <gtest/gtest.h>

#include "game/tools/AppFiles.h"
#include "game/tools/Config.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace {

using game::tools::Lang;
using Json = platform::Json;

Json langObject() {
    return Json::parse(R"({"name": "langConfig",
        "button": {"ok": "OK {0}", "lines": "a\\nb\\nc\\nd {0}"},
        "UI": {"title": "Title", "count": 12},
        "sentence": {"twice": "{0}-{1}-{0}", "empty": "", "arg": "x{0}", "num": 5},
        "setting": ["music", "sound"], "region": {"1": "R1"}, "area": {"1": "A1"}})");
}

TEST(LangTest, PlaceholdersFillTheFirstOccurrenceOnly) {
    const Lang lang(langObject());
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
    game::tools::Config::gi().langConfig = langObject();
    Lang::resetInstance();
    Lang& lang = Lang::gi();
    EXPECT_EQ(&lang, &Lang::gi());
    EXPECT_EQ(lang.getUI("title"), "Title");
    try {
        Lang second(langObject());
        ADD_FAILURE() << "a second table was built";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "not single！");
    }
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
