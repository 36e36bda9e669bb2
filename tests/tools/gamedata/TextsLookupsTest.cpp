// Every lookup the game's sources make in the texts table finds a text there, with as many
// placeholders as the caller fills.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "json/Json.h"
#include "support/FileText.h"
#include "support/FlyingPlate.h"
#include "tools/gamedata/TextsTable.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using tools::gamedata::TextsTable;

struct Lookup {
    std::string part;
    std::string key;    // empty when the key is no literal
    int arguments = 0;  // -1 when the arguments are no braced list
    std::string where;
    bool flown = false;  // inside the arguments of a call that flies its text
};

// The source with comments blanked out, and the insides of string and character literals too
// when `blankLiterals`; every character keeps its place.
std::string blanked(const std::string& s, bool blankLiterals) {
    std::string out = s;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n') out[i++] = ' ';
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t end = std::min(s.find("*/", i + 2), s.size() - 2) + 2;
            for (; i < end; ++i)
                if (s[i] != '\n') out[i] = ' ';
            --i;
        } else if (s[i] == '"' || s[i] == '\'') {
            if (s[i] == '"' && i > 0 && s[i - 1] == 'R') {
                const size_t open = s.find('(', i);
                const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
                const size_t end = s.find(close, open);
                for (++i; i < end; ++i)
                    if (blankLiterals && s[i] != '\n') out[i] = ' ';
                i = end + close.size() - 1;
                continue;
            }
            const char quote = s[i];
            for (++i; i < s.size() && s[i] != quote; ++i) {
                if (blankLiterals) out[i] = ' ';
                if (s[i] == '\\' && i + 1 < s.size()) {
                    ++i;
                    if (blankLiterals) out[i] = ' ';
                }
            }
        }
    }
    return out;
}

// The top-level arguments of the call whose "(" is at `open`.
std::vector<std::string> callArguments(const std::string& s, size_t open) {
    std::vector<std::string> args;
    int depth = 0;
    std::string current;
    for (size_t i = open; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const size_t start = i;
            for (++i; i < s.size() && s[i] != c; ++i)
                if (s[i] == '\\') ++i;
            current += s.substr(start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '{' || c == '[') {
            if (depth++ == 0) continue;
        } else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) {
                if (!current.empty() || !args.empty()) args.push_back(current);
                return args;
            }
        } else if (c == ',' && depth == 1) {
            args.push_back(current);
            current.clear();
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c)) || !current.empty()) current += c;
    }
    return args;
}

std::string literal(const std::string& arg) {
    static const std::regex plain("^\"([^\"\\\\]*)\"\\s*$");
    std::smatch m;
    return std::regex_match(arg, m, plain) ? m[1].str() : std::string();
}

// The lookups of one source file: calls on `Lang::gi()` or on a name given `Lang::gi()`.
std::vector<Lookup> findLookups(const std::string& source, const std::string& file) {
    static const std::map<std::string, std::string> parts = {
        {"getBtn", "button"},   {"getSentence", "sentence"}, {"getActivity", "activity"},
        {"getUI", "UI"},        {"getRemote", "remote"},     {"getArea", "area"},
        {"getRegion", "region"}};
    // Every receiver is `Lang::gi()` or a name given it in this file: a file that never names it
    // makes no lookup, and the expressions below are slow over the whole tree.
    if (source.find("Lang::gi") == std::string::npos) return {};
    const std::string text = blanked(source, false);
    const std::string code = blanked(source, true);
    std::string receivers = "Lang::gi\\(\\)";
    static const std::regex alias("(\\w+)\\s*=\\s*(?:[\\w:]*::)?Lang::gi\\(\\)");
    for (std::sregex_iterator it(code.begin(), code.end(), alias), end; it != end; ++it)
        receivers += "|\\b" + (*it)[1].str();
    const std::regex call("(?:" + receivers +
                          ")\\s*\\.\\s*(getBtn|getSentence|getActivity|getUI|getRemote|getArea|"
                          "getRegion)\\s*\\(");
    // The argument spans of the calls that show their text on the flying-text plate.
    std::vector<std::pair<size_t, size_t>> flying;
    static const std::regex fly("\\balertFlySentence\\s*\\(");
    for (std::sregex_iterator it(code.begin(), code.end(), fly), end; it != end; ++it) {
        const size_t open = static_cast<size_t>(it->position(0) + it->length(0) - 1);
        size_t close = open;
        for (int depth = 0; close < code.size(); ++close) {
            if (code[close] == '(') ++depth;
            if (code[close] == ')' && --depth == 0) break;
        }
        flying.emplace_back(open, close);
    }
    std::vector<Lookup> found;
    for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
        const size_t open = static_cast<size_t>(it->position(0) + it->length(0) - 1);
        const auto args = callArguments(text, open);
        Lookup lookup{
            parts.at((*it)[1].str()), args.empty() ? "" : literal(args[0]), 0,
            file + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + open, '\n'))};
        for (const auto& [from, to] : flying) lookup.flown |= open > from && open < to;
        if (args.size() > 1) {
            const std::string& rest = args[1];
            lookup.arguments =
                rest.front() == '{' ? static_cast<int>(callArguments(rest, 0).size()) : -1;
        }
        found.push_back(lookup);
    }
    return found;
}

// Helpers that hand their literal first argument to a lookup without arguments.
struct Forwarder {
    const char* file;
    const char* function;
    const char* part;
};
const Forwarder kForwarders[] = {{"game/ui/gameUI/CardBaseProperty.cpp", "plate", "sentence"},
                                 {"game/managers/GiftsManager.cpp", "pseudoItem", "UI"}};
// Files whose keys come from their user by design: the command-line texts option.
const std::set<std::string> kAnyKey = {"app/TextsOption.cpp"};

using testsupport::readFileText;

TEST(TextsLookups, TheScannerFindsKeysAndCountsArguments) {
    const std::string source = R"src(
        // Lang::gi().getBtn("commented");
        auto& lang = tools::Lang::gi();
        x(lang.getSentence("cost", {n, f(a, b), "x,y"}), Lang::gi().getUI("title"));
        lang.getBtn(key, args);  /* lang.getBtn("hidden") */
        const char* s = "Lang::gi().getBtn(\"inside\")";
        other.getBtn(3, "no lookup");
        Lang::gi()
            .getActivity("a", {});
    )src";
    const auto found = findLookups(source, "f.cpp");
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].part + " " + found[0].key, "sentence cost");
    EXPECT_EQ(found[0].arguments, 3);
    EXPECT_EQ(found[0].where, "f.cpp:4");
    EXPECT_EQ(found[1].part + " " + found[1].key, "UI title");
    EXPECT_EQ(found[2].key, "");
    EXPECT_EQ(found[2].arguments, -1);
    EXPECT_EQ(found[3].part + " " + found[3].key, "activity a");
    EXPECT_EQ(found[3].arguments, 0);
}

// Every lookup of the game's and the program's sources.
std::vector<Lookup> sourceLookups() {
    const fs::path src = fs::path(GAME_SOURCE_DIR) / "src";
    std::vector<Lookup> lookups;
    for (const char* layer : {"game", "app"}) {
        for (const auto& e : fs::recursive_directory_iterator(src / layer)) {
            const auto ext = e.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string file = fs::relative(e.path(), src).generic_string();
            if (file.rfind("game/tools/Lang.", 0) == 0 || kAnyKey.count(file)) continue;
            const std::string source = readFileText(e.path());
            for (Lookup& l : findLookups(source, file)) lookups.push_back(l);
            for (const Forwarder& f : kForwarders) {
                if (file != f.file) continue;
                const std::regex call(std::string("\\b") + f.function + "\\(\"(\\w+)\"");
                const std::string text = blanked(source, false);
                for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
                    lookups.push_back({f.part, (*it)[1].str(), 0, file});
            }
        }
    }
    return lookups;
}

const Json& generatedTexts() {
    static const Json lang =
        Json::parse(readFileText(fs::path(GAMEDATA_DIR) / "package" / "config_file" / "lang.txt"));
    return lang;
}

TEST(TextsLookups, EveryKeyTheSourcesLookUpIsWordedWithItsPlaceholders) {
    const Json& lang = generatedTexts();
    const std::vector<Lookup> lookups = sourceLookups();
    ASSERT_GT(lookups.size(), 20u);
    for (const Lookup& l : lookups) {
        if (l.key.empty()) {
            bool forwarded = false;
            for (const Forwarder& f : kForwarders) forwarded |= l.where.rfind(f.file, 0) == 0;
            EXPECT_TRUE(forwarded)
                << l.where << ": a " << l.part << " lookup whose key this test cannot read";
            continue;
        }
        ASSERT_GE(l.arguments, 0) << l.where << ": arguments that are no braced list";
        const auto part = lang.find(l.part);
        const Json* text = nullptr;
        if (part != lang.end() && part->contains(l.key)) text = &(*part)[l.key];
        if (!text || !text->is_string()) {
            ADD_FAILURE() << l.where << ": no " << l.part << " text \"" << l.key << "\"";
            continue;
        }
        EXPECT_EQ(TextsTable::placeholderCount(text->get<std::string>()), l.arguments)
            << l.where << ": " << l.part << " \"" << l.key << "\" is \"" << text->get<std::string>()
            << "\"";
    }
}

// A text the game flies (`alertFlySentence`) stands on one line of the flying-text plate: one
// that ran past it lost its end or left the stage. Placeholders are filled with five digits.
TEST(TextsLookups, EveryTextTheGameFliesFitsTheFlyingTextPlate) {
    const testsupport::FlyingPlate plate(GAME_APP_DIR);
    ASSERT_EQ(plate.error(), "");
    const Json& lang = generatedTexts();
    size_t flown = 0;
    for (const Lookup& l : sourceLookups()) {
        if (!l.flown || l.key.empty()) continue;
        const auto part = lang.find(l.part);
        if (part == lang.end() || !part->contains(l.key) || !(*part)[l.key].is_string()) continue;
        ++flown;
        std::string text = (*part)[l.key].get<std::string>();
        for (int n = 0; n < 10; ++n) {
            const std::string place = "{" + std::to_string(n) + "}";
            for (size_t at = text.find(place); at != std::string::npos; at = text.find(place))
                text.replace(at, place.size(), "99999");
        }
        EXPECT_EQ(plate.fault(text), "") << l.where << ": " << l.part << " \"" << l.key << "\"";
    }
    EXPECT_GT(flown, 10u);
}

}  // namespace
