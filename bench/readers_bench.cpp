#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "game/RunState.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/ItemManager.h"
#include "game/managers/SkillManager.h"
#include "game/managers/UserInfo.h"
#include "game/net/Gameinitialization.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "platform/Object.h"
#include "platform/Trace.h"
#include "platform/parseJson.h"

// The readers of outside input, optimised: a server reply parsed (1 KB to 10 MB, as a list of
// records and as a record keyed by id), a whole login handed to the managers, the chapter
// recount and the fill of a long sentence of the texts table. Every reader also has a bound,
// checked by the LinearBound cases: ten times its input must take less than twice ten times as
// long (a reader quadratic in its input takes a hundred times as long). The program exits with
// 1 when a bound is missed.

namespace {

using platform::Json;

bool gBoundMissed = false;

// A reply as the server sends one: its data holds `bytes` worth of card records in a list.
std::string listReply(size_t bytes) {
    std::string text = R"({"errno":0,"data":{"user_cards":[)";
    for (int i = 0; text.size() + 40 < bytes; ++i) {
        if (i) text += ',';
        const std::string n = std::to_string(i);
        text += R"({"cid":)" + n + R"(,"cardId":)" + std::to_string(1000 + i % 500) +
                R"(,"level":3,"exp":120,"skillId":3001,"name":"卡牌)" + n + R"("})";
    }
    text += R"(]},"servertime":1700000000})";
    return text;
}

// The same with the records keyed by their id, as the items and pieces come.
std::string keyedReply(size_t bytes) {
    std::string text = R"({"errno":0,"data":{"user_items":{)";
    for (int i = 0; text.size() + 40 < bytes; ++i) {
        if (i) text += ',';
        const std::string n = std::to_string(i);
        text += '"' + n + R"(":{"itemId":)" + n + R"(,"num":2,"type":3})";
    }
    text += R"(}},"servertime":1700000000})";
    return text;
}

void parse(const std::string& text) {
    auto parsed = platform::parseJson(text, 64);
    if (!parsed) std::abort();
    benchmark::DoNotOptimize(parsed);
}

// A reply made by `make` of state.range(0) bytes, parsed.
void parseReply(benchmark::State& state, std::string (*make)(size_t)) {
    const std::string text = make(static_cast<size_t>(state.range(0)));
    for (auto _ : state) parse(text);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
void ParseListReply(benchmark::State& state) {
    parseReply(state, listReply);
}
void ParseKeyedReply(benchmark::State& state) {
    parseReply(state, keyedReply);
}
BENCHMARK(ParseListReply)
    ->RangeMultiplier(10)
    ->Range(1'000, 10'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ParseKeyedReply)
    ->RangeMultiplier(10)
    ->Range(1'000, 10'000'000)
    ->Unit(benchmark::kMillisecond);

// The skill chapters of a login: `count` chapters of three parts each, every part held, and
// the skill table's row of each.
struct Chapters {
    Json ids = Json::array();
    Json records = Json::array();
    Json skillTable = Json::object();

    explicit Chapters(int count) {
        for (int id = 1; id <= count; ++id) {
            ids.push_back(id);
            for (int part = 1; part <= 3; ++part)
                records.push_back({{"skillId", id}, {"blockType", part}, {"num", 2}});
            skillTable[std::to_string(id)] = {{"id", id}, {"rarity", "C"}, {"name", "技能"}};
        }
    }
    void recount() const {
        game::managers::ActivityManager::skillChapData = ids;
        game::managers::ActivityManager::saveChapterData(records);
    }
};

void ChapterRecount(benchmark::State& state) {
    const Chapters chapters(static_cast<int>(state.range(0)));
    game::tools::Config::gi().skill = chapters.skillTable;
    for (auto _ : state) chapters.recount();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ChapterRecount)->Arg(100)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// A sentence of the texts table of `bytes` bytes: text with a place every few characters, the
// first filled and the others left unfilled.
std::string longSentence(size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "第{0}关{12}";
    return text;
}

void SentenceFill(benchmark::State& state) {
    const game::tools::Lang lang(
        Json{{"sentence", {{"long", longSentence(static_cast<size_t>(state.range(0)))}}}});
    for (auto _ : state) benchmark::DoNotOptimize(lang.getSentence("long", {7}));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SentenceFill)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A login reply of `cards` cards, as many pieces, skills, items, fragments and chapters.
std::string loginReply(int cards) {
    std::string text = R"({"user_info":{"level":30,"vipLevel":2,"exp":100,"myCardId":1000},)"
                       R"("deck_info":{"cardId1":1000,"formationId":1},"user_cards":[)";
    for (int i = 0; i < cards; ++i) {
        const std::string n = std::to_string(i);
        text += (i ? "," : "") + std::string(R"({"cid":)") + n + R"(,"cardId":)" +
                std::to_string(1000 + i) + R"(,"level":3,"skillId":)" + std::to_string(3000 + i) +
                "}";
    }
    text += R"(],"user_cards_shadow":[)";
    for (int i = 0; i < cards; ++i)
        text += (i ? "," : "") + std::string(R"({"cardId":)") + std::to_string(1000 + i) +
                R"(,"amount":3})";
    text += R"(],"equipments_list":{)";
    for (int i = 0; i < cards; ++i) {
        const std::string n = std::to_string(i + 1);
        text += (i ? "," : "") + ('"' + n) + R"(":{"id":)" + n + R"(,"eqTypeId":)" +
                std::to_string(1000 + i) + R"(,"type":1,"rarity":"B","belonging":0})";
    }
    text += R"(},"skills_list":[)";
    for (int i = 0; i < cards; ++i)
        text += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i + 1) +
                R"(,"skillId":)" + std::to_string(3000 + i) + R"(,"rarity":"C","belonging":0})";
    text += R"(],"user_items":{)";
    for (int i = 0; i < cards; ++i) {
        const std::string n = std::to_string(i + 1);
        text += (i ? "," : "") + ('"' + n) + R"(":{"itemId":)" + n + R"(,"num":2,"type":3})";
    }
    text += R"(},"skill_block_list":[)";
    for (int i = 0; i < cards; ++i) text += (i ? "," : "") + std::to_string(3000 + i);
    text += R"(],"user_block_items":[)";
    for (int i = 0; i < cards; ++i)
        text += (i ? "," : "") + std::string(R"({"skillId":)") + std::to_string(3000 + i) +
                R"(,"blockType":1,"num":1})";
    text += "]}";
    return text;
}

void resetManagers() {
    game::resetGame();
}

// Parses the login, hands it over, then asks what the screens ask of the lists it filled: the
// fragments with their state, and a sale of every other piece and skill.
void login(const std::string& text) {
    auto data = platform::parseJson(text, 64);
    if (!data) std::abort();
    resetManagers();
    platform::make<game::net::Gameinitialization>()->setLoginData(*data);
    benchmark::DoNotOptimize(game::managers::CardManager::gi().getCardShadowData(true));
    Json sold = Json::array();
    for (size_t id = 1; id <= (*data)["skills_list"].size(); id += 2) sold.push_back(id);
    game::managers::SkillManager::gi().deleteSkills(sold);
    game::managers::EquipmentManager::gi().deleteEquipments(sold);
}

void Login(benchmark::State& state) {
    const std::string text = loginReply(static_cast<int>(state.range(0)));
    for (auto _ : state) login(text);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(Login)->Arg(100)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The best of three runs, in seconds.
double bestOf3(const std::function<void()>& run) {
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// Reads a tenth of the input and the whole: the whole may take at most twice ten times as long.
void checkBound(benchmark::State& state, const std::function<void()>& tenth,
                const std::function<void()>& whole) {
    for (auto _ : state) {
        const double small = bestOf3(tenth);
        const double large = bestOf3(whole);
        const double ratio = large / small;
        state.counters["tenth_ms"] = small * 1e3;
        state.counters["whole_ms"] = large * 1e3;
        state.counters["ratio"] = ratio;
        state.SetLabel(ratio > 20 ? "MISSED the bound of 20" : "within the bound of 20");
        if (ratio > 20) gBoundMissed = true;
    }
}

void LinearBoundReply(benchmark::State& state) {
    const auto bytes = static_cast<size_t>(state.range(0));
    const std::string tenthList = listReply(bytes / 10), wholeList = listReply(bytes);
    const std::string tenthKeyed = keyedReply(bytes / 10), wholeKeyed = keyedReply(bytes);
    checkBound(
        state, [&] { parse(tenthList), parse(tenthKeyed); },
        [&] { parse(wholeList), parse(wholeKeyed); });
}
BENCHMARK(LinearBoundReply)
    ->Arg(10'000'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void LinearBoundChapters(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Chapters tenth(count / 10), whole(count);
    checkBound(
        state,
        [&] {
            game::tools::Config::gi().skill = tenth.skillTable;
            tenth.recount();
        },
        [&] {
            game::tools::Config::gi().skill = whole.skillTable;
            whole.recount();
        });
}
BENCHMARK(LinearBoundChapters)
    ->Arg(10'000)
    ->Arg(1'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void LinearBoundSentence(benchmark::State& state) {
    const auto bytes = static_cast<size_t>(state.range(0));
    const game::tools::Lang lang(
        Json{{"sentence", {{"tenth", longSentence(bytes / 10)}, {"whole", longSentence(bytes)}}}});
    checkBound(
        state, [&] { benchmark::DoNotOptimize(lang.getSentence("tenth", {7})); },
        [&] { benchmark::DoNotOptimize(lang.getSentence("whole", {7})); });
}
BENCHMARK(LinearBoundSentence)
    ->Arg(1'000'000)
    ->Arg(100'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void LinearBoundLogin(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    const std::string tenth = loginReply(cards / 10), whole = loginReply(cards);
    checkBound(
        state, [&] { login(tenth); }, [&] { login(whole); });
}
BENCHMARK(LinearBoundLogin)->Arg(10'000)->Arg(1'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The readers trace what they refuse (a fragment without its rule); the figures need no trace.
    platform::setTraceSink([](std::string_view) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gBoundMissed) std::fprintf(stderr, "a reader missed its linear bound\n");
    return gBoundMissed ? 1 : 0;
}
