/*
 * Feeds damaged, oversized and wrongly shaped language files to the shared configuration object
 * and reads the result back through the text lookups. One test makes thousands of small random
 * edits to a valid sample, the other builds extreme files by hand. The configuration is a single
 * object that outlives a test, so each test sets the language table back to null when it is done.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "platform/Trace.h"

namespace {

using game::tools::Config;
using game::tools::Lang;

// One entry for each lookup that is read back, with some odd ones: a number where text is usual,
// an array among the objects and a placeholder used twice. In the raw string the doubled backslash
// reaches the parser as written, so the loaded text holds a backslash followed by n, not a line
// break.
const std::string kLang = R"({"name": "langConfig",
 "button": {"ok": "OK {0}", "recoverenergy1": "recoverenergy1"},
 "UI": {"title": "Title", "n": 3},
 "setting": ["music", "sound"],
 "region": {"1": "R1"}, "area": {"1": "A1"},
 "sentence": {"twice": "{0}-{1}-{0}\\nend", "dataerror": "数据错误"},
 "remote": {}, "activity": {"a": "{0}"}})";

// Whatever the file holds, loading it and reading every part of the texts table never fails,
// and no filled text shows a placeholder.
void readAll(const std::string& text) {
    platform::TraceCapture quiet;  // the missing keys of damaged files
    Config& config = Config::gi();
    // Cleared first so that a refused file is read as an empty table and not as the one left by
    // the previous text.
    config.langConfig = nullptr;
    config.fillFromText("lang", text);
    const Lang lang(config.langConfig);
    // The keys are tried in every section, so many lookups miss even in an undamaged file; zz is
    // in none of them.
    for (const char* key : {"ok", "recoverenergy1", "title", "n", "1", "twice", "a", "zz"}) {
        for (std::string filled :
             {lang.getBtn(key, {1, "x"}), lang.getSentence(key, {2}), lang.getActivity(key)})
            EXPECT_FALSE(Lang::dropPlaceholders(filled)) << key << " in " << text;
        (void)lang.getUI(key);
        (void)lang.getRegion(key);
        (void)lang.getArea(key);
        (void)lang.getRemote(key);
    }
    (void)lang.getSetting();
}

TEST(ConfigMutationTest, MutatedLangFilesLoadOrAreRefused) {
    // The fixed seed gives the same 3000 texts on each run, so a failure can be repeated and the
    // bounds on the valid count hold steady.
    std::mt19937 rng(2024);
    const std::string alphabet = "{}[]\":,\\n0123456789-.eE aZ{0}";
    int valid = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = kLang;
        const int edits = 1 + int(rng() % 6);
        // The check for empty text guards the modulo by its size below.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[at] = alphabet[rng() % alphabet.size()];
                    break;
                case 1:
                    // Removes 1 to 8 characters; erase stops at the end of the string when fewer
                    // are left.
                    text.erase(at, 1 + rng() % 8);
                    break;
                default:
                    text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                    break;
            }
        }
        // With exceptions turned off, a syntax error gives a discarded value. This counts
        // well-formed JSON, which the configuration may still refuse.
        if (!platform::Json::parse(text, nullptr, false).is_discarded()) ++valid;
        readAll(text);
    }
    Config::gi().langConfig = nullptr;
    // The mutations reach both refused files and odd files that load.
    EXPECT_GT(valid, 100);
    EXPECT_LT(valid, 2900);
}

TEST(ConfigMutationTest, HugeDeepAndWrongFiles) {
    Config& config = Config::gi();
    // Balanced brackets, so the depth is the only thing wrong; the next text is also left
    // unclosed.
    EXPECT_FALSE(config.fillFromText("lang", std::string(100000, '[') + std::string(100000, ']')));
    EXPECT_FALSE(config.fillFromText("lang", std::string(50000, '[')));
    EXPECT_FALSE(config.fillFromText("lang", "[1, 2]"));
    EXPECT_FALSE(config.fillFromText("versionConfig", "{}"));
    // Holds because the refused loads above store nothing and the table was null beforehand.
    EXPECT_TRUE(config.langConfig.is_null());

    std::string deep = R"({"sentence": )";
    for (int i = 0; i < 20000; ++i) deep += R"({"a": )";
    deep += "1" + std::string(20000, '}') + "}";
    // Well formed and with an object at the top, yet 20000 levels deep: it must be refused rather
    // than exhaust the stack.
    EXPECT_FALSE(config.fillFromText("lang", deep));
    readAll(deep);

    std::string huge = R"({"sentence": {)";
    for (int i = 0; i < 3000; ++i) huge += "\"k" + std::to_string(i) + "\": \"{0}\",";
    huge += R"("long": ")" + std::string(4 << 20, 'x') + R"({0}"}})";
    EXPECT_TRUE(config.fillFromText("lang", huge));
    EXPECT_EQ(Lang(config.langConfig).getSentence("k2999", {7}), "7");
    // 4 << 20 is 4194304 letters, and the placeholder after them becomes the single character 7.
    EXPECT_EQ(Lang(config.langConfig).getSentence("long", {7}).size(), (4u << 20) + 1);
    config.langConfig = nullptr;
}

}  // namespace
