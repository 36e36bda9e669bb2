/*
 * Builds the game's configuration tables as JSON. build() collects pairs of table name and content
 * from tables(), which calls one method a table, and adds the activity list to the server's copy.
 * Figures come from formulas on the id or from an Rng seeded with the table's name and the row's
 * id, so a build can be repeated and a row does not depend on its neighbours. Names are drawn once
 * into shared maps, which lets descriptions in one table quote rows of another. The missions read
 * the cards' strength from cards(), and the VIP texts are derived from the VIP gates.
 */
#include "ConfigBuilder.h"

#include "GameIds.h"
#include "Names.h"
#include "Rng.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tools::gamedata {
namespace {

// Gives each row its own seed. The id is multiplied by an odd constant before it is mixed in, so
// two ids of one table cannot share a seed. Changing the table string or the mixing redraws the
// figures of all rows that use it.
uint64_t seedOf(const std::string& table, int32_t id) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the table name and the id
    for (char c : table) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h ^ (static_cast<uint64_t>(static_cast<uint32_t>(id)) * 0x9E3779B97F4A7C15ull);
}

// Ids and levels become object keys, which JSON wants as text; it also puts numbers into
// sentences.
std::string key(int32_t id) {
    return std::to_string(id);
}

// Equipment kind from the id: 1 weapon, 2 armour, 3 adornment.
int equipmentType(int32_t id) {
    // The thousands digit runs round the three kinds: 1001 gives 1, 2001 gives 2, 3001 gives 3 and
    // 4001 gives 1 again.
    return (id / 1000 - 1) % 3 + 1;
}

// Types 10 and 12 do not come from here: items() sets them itself on forge maps and gift packs.
int itemType(int32_t id) {
    if (id >= 1001 && id <= 1004) return 3;  // treasure boxes
    if (id >= 1005 && id <= 1008) return 4;  // their openers
    if (id == 1030 || id == 1031) return 1;  // silver and gold as listed in rewards
    if (id == 1027 || id == 1028) return 9;  // equipment chapters: the bag leads to the forge
    // The bag's "other" consumables: books, medicines, the renaming card, the mystery pack.
    if ((id >= 1009 && id <= 1013) || id == 1025 || id == 1026 || id == 1029) return 11;
    // Left for the remaining ids, such as 1014 to 1024 and 1032, which itemComment() describes as
    // materials unless it knows them by id.
    return 5;
}

// The shop's gift packs (type 12): id, name, special price ("money"), regular price ("price")
// and contents ("data", reward entries the client previews and the server grants).
struct GiftPack {
    int32_t id;
    const char* name;
    int32_t money;
    int32_t price;
    // Pairs of item id and number.
    std::vector<std::pair<int32_t, int32_t>> items;
    // Id of one piece of equipment added to the contents, or 0 for a pack without one.
    int32_t equipment;
};

// Built on the first call and kept for the program's life, so callers may hold the reference.
const std::vector<GiftPack>& giftPacks() {
    static const std::vector<GiftPack> packs{
        {1101, "新手礼包", 400, 700, {{1009, 2}, {1025, 2}, {1008, 1}}, 0},
        {1102, "勇士礼包", 900, 1600, {{1007, 2}, {1003, 2}, {1026, 2}}, 1001},
        {1103, "豪华礼包", 1400, 3000, {{1005, 1}, {1001, 1}, {1029, 5}}, 2001}};
    return packs;
}

// An item's price in silver. Buying and using shop items never returns more than they cost,
// gold counted at ConfigBuilder::silverPerGold: a box and its opener together cost at least the
// most gold an opening gives, a book's worth (one item of the opening's pool) and, for the gold
// box, the dearest piece of equipment's sale price; a book (100 experience) costs more than the
// level-up payout of 100 experience at any level (the level's experience in silver and 5 gold,
// at most 150 silver's worth where a level takes 100). The others return no silver or gold.
int32_t itemPrice(int32_t id) {
    // A box and its opener share a price, so the pair costs double the figure: 1002 and 1006
    // together make 400 silver. Before lowering a figure or raising what a box gives, check it
    // against the rule above.
    switch (id) {
        case 1001:  // gold box and opener: 40 gold, a book and a piece of up to 400
        case 1005:
            return 500;
        case 1002:  // silver: 20 gold and a book
        case 1006:
            return 200;
        case 1003:  // bronze: 10 gold and a book
        case 1007:
            return 150;
        case 1004:  // wood: 5 gold and a book
        case 1008:
            return 100;
        case 1009:
            return 200;
        case 1010:
            return 300;
        case 1011:
            return 150;
        case 1012:
            return 100;
        case 1013:
            return 500;
        case 1025:
        case 1026:
            return 100;
        case 1027:
            return 50;
        case 1028:
            return 100;
        case 1029:
            return 50;
        case 1030:  // silver and gold as listed in rewards
            return 1;
        case 1031:
            // Taken from the constant, so that the item's price follows the exchange rate the
            // other prices are reckoned with.
            return ConfigBuilder::silverPerGold;
        default:  // plain materials
            return 20;
    }
}

const char* itemName(int32_t id) {
    switch (id) {
        case 1001:
            return "金宝箱";
        case 1002:
            return "银宝箱";
        case 1003:
            return "铜宝箱";
        case 1004:
            return "木宝箱";
        case 1005:
            return "金钥匙";
        case 1006:
            return "银钥匙";
        case 1007:
            return "铜钥匙";
        case 1008:
            return "木钥匙";
        case 1009:
            return "兵书";
        case 1010:
            return "高级传承药";
        case 1011:
            return "普通传承药";
        case 1012:
            return "神秘礼包";
        case 1013:
            return "改名卡";
        case 1014:
            return "强化石";
        case 1015:
            return "精炼石";
        case 1016:
            return "突破丹";
        case 1017:
            return "灵玉";
        case 1018:
            return "魂晶";
        case 1019:
            return "星尘";
        case 1020:
            return "龙骨";
        case 1021:
            return "凤羽";
        case 1022:
            return "银砂";
        case 1023:
            return "金砂";
        case 1024:
            return "玄晶";
        case 1025:
            return "体力药";
        case 1026:
            return "精力药";
        case 1027:
            return "装备残章A";
        case 1028:
            return "装备残章B";
        case 1029:
            return "潜能药";
        case 1030:
            return "银币";
        case 1031:
            return "金币";
        case 1032:
            return "装备图纸";
        default:
            // Callers must expect null: items() then makes up a name from the id, while
            // itemComment() asks for boxes and openers, which are all named above.
            return nullptr;
    }
}

// A mission's opponents, [card id, level]: one more every six missions up to eight, a level
// every two missions, drawn from the weakest 4 + 2 x id cards.
Json monsters(const std::vector<std::pair<int64_t, int32_t>>& byStrength, int id) {
    Json list = Json::array();
    // Also keeps the modulo below from dividing by zero.
    if (byStrength.empty()) return list;
    // Missions 1 to 6 have one opponent, 7 to 12 two, and from 43 on there are eight.
    const int count = std::min(8, 1 + (id - 1) / 6);
    const int level = 1 + (id - 1) / 2;
    // The picks are a fixed function of the id, so asking twice for one mission gives the same
    // opponents; duplicate() relies on it. For mission 1 the pool is 6 and the first pick is 7 % 6
    // = 1, the second weakest card.
    const size_t pool = std::min(byStrength.size(), static_cast<size_t>(4 + 2 * id));
    for (int k = 0; k < count; ++k)
        list.push_back(
            Json::array({byStrength[static_cast<size_t>(id * 7 + k * 13) % pool].second, level}));
    return list;
}

// Skill kind from the id: 1 single, 2 group, 3 strengthening.
int skillType(int32_t id) {
    // Ids from 4000 up count as strengthening too.
    return id / 1000 <= 3 ? id / 1000 : 3;
}

// A skill row's figures, in the order its generator draws them.
struct SkillFigures {
    // Rarity from 1 to 4, which also scales baseProperty.
    int code = 1;
    // Shown as a percentage in the text of strengthening skills.
    int32_t baseProperty = 0;
    // Drawn from 1 to 4; Names turns it into a word for the skill's name and comment.
    int32_t attr = 0;
    int32_t rate = 0;
};

// Seeds afresh on each call, so skillNames() and skill() see identical figures. The three draws
// must keep their order, as a new one in between would shift those after it. The rarity has a seed
// of its own and takes nothing from this sequence. A draw of 25 at rarity 4 gives a baseProperty
// of 100.
SkillFigures skillFigures(int32_t id) {
    Rng rng(seedOf("skill", id));
    SkillFigures f;
    f.code = ConfigBuilder::rarityCodeOf("skill", id);
    f.baseProperty = rng.range(10, 40) * f.code;
    f.attr = rng.range(1, 4);
    f.rate = rng.range(10, 60);
    return f;
}

using NameMap = std::map<int32_t, std::string>;

// The names of a table, drawn once in id order (the same on every call and every build).
const NameMap& cardNames() {
    static const NameMap names = [] {
        NameMap map;
        Names::Drawer drawer("cards");
        for (int32_t id : GameIds::allCards()) {
            const int camp = GameIds::campOf(id);
            map[id] = drawer.draw(
                id, [camp](Rng& rng) { return Names::card(rng, camp); }, 1);
        }
        return map;
    }();
    return names;
}

// The kind and attribute are worked out before the draw, from the same figures that skill()
// writes, so a skill's name agrees with its row.
const NameMap& skillNames() {
    static const NameMap names = [] {
        NameMap map;
        Names::Drawer drawer("skill");
        for (int32_t id : GameIds::allSkills()) {
            const int type = skillType(id);
            const int attr = skillFigures(id).attr;
            map[id] = drawer.draw(id, [=](Rng& rng) { return Names::skill(rng, type, attr); });
        }
        return map;
    }();
    return names;
}

// Kind and rarity both steer the name. The rarity is asked for under the table's own name and so
// equals the one in the row.
const NameMap& equipmentNames() {
    static const NameMap names = [] {
        NameMap map;
        Names::Drawer drawer("equipments");
        for (int32_t id : GameIds::allEquips()) {
            const int type = equipmentType(id);
            const int code = ConfigBuilder::rarityCodeOf("equipments", id);
            map[id] = drawer.draw(id, [=](Rng& rng) { return Names::equipment(rng, type, code); });
        }
        return map;
    }();
    return names;
}

const NameMap& missionNames() {
    static const NameMap names = [] {
        NameMap map;
        Names::Drawer drawer("mission");
        // The first mission of the area after the last one, so it is one past the end and the loop
        // stops short of it.
        const int last = ConfigBuilder::firstMissionOfArea(ConfigBuilder::areaCount + 1);
        for (int id = 1; id < last; ++id)
            map[id] = drawer.draw(id, [](Rng& rng) { return Names::mission(rng); });
        return map;
    }();
    return names;
}

// Returns a reference into a map that no longer changes, or to a shared empty string for an
// unknown id. Neither dies with the call, so callers may keep the reference.
const std::string& nameOf(const NameMap& names, int32_t id) {
    static const std::string none;
    const auto it = names.find(id);
    return it == names.end() ? none : it->second;
}

// A card's strongest side among the fighting values its value block shows, for its description.
std::string strongestStat(int32_t atk, int32_t def, int32_t wis) {
    // Each value against the top of its own draw's range.
    const std::pair<double, const char*> sides[] = {
        {atk / 200.0, "atk"}, {def / 160.0, "def"}, {wis / 150.0, "wis"}};
    // Ties keep the earlier entry, as the test is strict. Attack 180, defence 152 and wisdom 120
    // give 0.9, 0.95 and 0.8, so defence is named although attack is the larger number.
    const auto* best = &sides[0];
    for (const auto& side : sides)
        if (side.first > best->first) best = &side;
    return Names::statWord(best->second);
}

std::string skillComment(int32_t id, const SkillFigures& f) {
    // Read back out of the drawn name, so the sentence speaks of the element the player sees in
    // it.
    const std::string element = Names::skillElement(nameOf(skillNames(), id));
    switch (skillType(id)) {
        case 1:
            return "以" + element + "之力攻击单个敌人。";
        case 2:
            return "以" + element + "之力攻击全体敌人。";
        default:
            return "以" + element + "之力提升自身" + Names::attrWord(f.attr) + key(f.baseProperty) +
                   "%。";
    }
}

// A short sentence of what an item does, from its kind.
std::string itemComment(int32_t id, const std::string& name) {
    // Single ids come first, because several share a kind with items that need other words; what
    // falls through gets its kind's sentence.
    switch (id) {
        case 1009:
            return "阅读后获得角色经验。";
        case 1010:
            return "传承时保留更多经验。";
        case 1011:
            return "传承时保留部分经验。";
        case 1012:
            return "打开可获得随机道具。";
        case 1013:
            return "可修改一次角色名。";
        case 1025:
            return "立即恢复体力。";
        case 1026:
            return "立即恢复精力。";
        case 1029:
            return "提升武将的潜能。";
        case 1032:
            return "锻造装备所需的图纸。";
        default:
            break;
    }
    switch (itemType(id)) {
        case 3:  // a box opens with the opener four ids on
            return "需" + std::string(itemName(id + 4)) + "开启，内含宝物。";
        case 4:
            // The reverse of the step above: opener 1005 names box 1001.
            return "可打开一个" + std::string(itemName(id - 4)) + "。";
        case 1:
            return name + "，用于购买与升级。";
        case 9:
            return "集齐后可合成装备。";
        default:
            return "强化与突破所需的材料。";
    }
}

}  // namespace

// Keeps its own table of texts, which vipLines() and lang() read on each build.
ConfigBuilder::ConfigBuilder(TextsTable texts) : _texts(std::move(texts)) {}

// Areas count from 1. A number out of range gets a made-up name instead of reading past the array.
// The test goes by areaCount, so raising that constant calls for as many names here and in
// regionName().
std::string ConfigBuilder::areaName(int area) {
    static const char* const names[] = {"落霞谷", "青石关", "黑风岭", "断魂桥", "烈焰山",
                                        "寒冰城", "迷雾林", "龙吟峡", "天门阵", "云巅宫"};
    return area >= 1 && area <= areaCount ? names[area - 1] : "第" + key(area) + "区域";
}

std::string ConfigBuilder::regionName(int region) {
    static const char* const names[] = {"东境", "西境", "南疆", "北原", "中州",
                                        "海滨", "雪域", "大漠", "江南", "塞北"};
    return region >= 1 && region <= areaCount ? names[region - 1] : "第" + key(region) + "地区";
}

// A is the rarest. A code outside 1 to 4 gives an empty string.
std::string ConfigBuilder::rarityLetter(int code) {
    switch (code) {
        case 1:
            return "D";
        case 2:
            return "C";
        case 3:
            return "B";
        case 4:
            return "A";
        default:
            return "";
    }
}

// Draws from a seed apart from the row's own, so that names, prices and forge maps can ask for a
// rarity without building the row, and changes to a row's draws leave it alone.
int ConfigBuilder::rarityCodeOf(const std::string& table, int32_t id) {
    Rng rng(seedOf(table + ".rarity", id));
    const int roll = rng.range(1, 100);
    // Shares of 40, 30, 20 and 10 in a hundred: a roll of 70 still gives 2 and 71 gives 3.
    return roll <= 40 ? 1 : roll <= 70 ? 2 : roll <= 90 ? 3 : 4;
}

// Any camp but "hz" gets the entries of "hy".
std::vector<std::string> ConfigBuilder::leaderEntries(const std::string& camp) {
    if (camp == "hz") return {"cp_man_hz1##2040", "cp_man_hz2##2050"};
    return {"cp_man_hy1##2010", "cp_man_hy2##2020"};
}

// Repeats 6, 7, 8: area 3 has eight missions and area 4 six again.
int ConfigBuilder::missionsInArea(int area) {
    return 6 + (area - 1) % 3;
}

// Mission ids run on through the areas without gaps, so this is 1 plus the missions before: areas
// 1 to 4 start at 1, 7, 14 and 22. Changing missionsInArea() renumbers the missions of later
// areas.
int ConfigBuilder::firstMissionOfArea(int area) {
    int first = 1;
    for (int a = 1; a < area; ++a) first += missionsInArea(a);
    return first;
}

// Grows with the square of the level: 100 at level 1, 155 at level 2 and 955 at level 10. The item
// prices above are reckoned against this curve.
int32_t ConfigBuilder::levelExp(int level) {
    return 100 + (level - 1) * 50 + (level - 1) * (level - 1) * 5;
}

// Both copies share the tables; the activity list goes to the server's alone.
std::vector<std::pair<std::string, Json>> ConfigBuilder::build(Copy copy) const {
    auto files = tables(copy);
    if (copy == Copy::Server) files.emplace_back("activityList", activityList());
    return files;
}

Json ConfigBuilder::activityList() const {
    Json list = Json::array();
    const auto add = [&](const char* name, const char* desc, const char* time, const Json& type) {
        Json entry{{"name", name}, {"desc", desc}, {"time", time}};
        // An entry with a null type gets no type field at all, as the plain announcement below
        // shows.
        if (!type.is_null()) entry["type"] = type;
        list.push_back(entry);
    };
    add("招募有礼", "活动期间在商城招募伙伴，有机会获得高品质队员。", "全天开放", 2);
    add("连续登录", "每天登录游戏即可领取奖励，连续登录天数越多奖励越丰厚。", "每日 00:00 刷新", 3);
    add("摇钱树", "每天可以摇动摇钱树获得银币，等级越高收获越多。", "每日 10:00 - 22:00", 4);
    add("偷天换日", "每日抽奖一次，赢取稀有道具与金币。", "每日 12:00 - 14:00", 5);
    add("开服公告", "欢迎来到游戏！祝各位玩家游戏愉快。", "长期有效", nullptr);
    add("敬请期待", "更多精彩活动即将开启，请留意公告。", "即将开启", 99);
    return Json{{"name", "activityList"}, {"list", list}};
}

// The first of a pair is the table's name in the list, which may differ from the name inside the
// content: lang() calls itself "langConfig". Of all the tables cards() alone depends on the copy.
std::vector<std::pair<std::string, Json>> ConfigBuilder::tables(Copy copy) const {
    return {{"baseConfig", baseConfig()},
            {"levelConfig", levelConfig()},
            {"cards", cards(copy)},
            {"cards_partner", cardsPartner()},
            {"equipments", equipments()},
            {"skill", skill()},
            {"items", items()},
            {"skill_level", skillLevel()},
            {"duplicate", duplicate()},
            {"annex", annex()},
            {"card_merge", cardMerge()},
            {"activity_clogin", activityClogin()},
            {"equipmentMerge", equipmentMerge()},
            {"lang", lang()},
            {"versionConfig", versionConfig()}};
}

Json ConfigBuilder::baseConfig() const {
    Json t{{"name", "baseConfig"}};
    Json camp = Json::object();
    for (const char* c : {"hz", "hy"}) camp[c] = leaderEntries(c);
    t["create_user"] = Json{{"choose_camp", camp}};
    // Steps in rising order of level, from 3 at level 1 to 8 at level 30.
    t["addCardLv"] = Json::array({Json{{"lv", 1}, {"num", 3}}, Json{{"lv", 5}, {"num", 4}},
                                  Json{{"lv", 10}, {"num", 5}}, Json{{"lv", 15}, {"num", 6}},
                                  Json{{"lv", 20}, {"num", 7}}, Json{{"lv", 30}, {"num", 8}}});
    // Free draws a day of the three recruitment tiers.
    t["recruit"] = Json::array({5, 1, 1});
    Json help = Json::array();
    const char* const helpTexts[][2] = {
        {"新手入门", "点击主页下方的按钮进入各个玩法，完成关卡可获得经验和奖励。"},
        {"武将培养", "通过强化、传承和突破提升武将的属性。"},
        {"阵容搭配", "在阵容中安排上阵武将，同阵营武将一同上阵可获得加成。"},
        {"体力与精力", "挑战关卡消耗体力，决斗消耗精力，两者都会随时间恢复。"}};
    for (const auto& [title, content] : helpTexts)
        help.push_back(Json{{"title", title}, {"content", content}});
    t["help"] = help;
    // Stored before the next line, which reads the gates back to write the VIP texts from them.
    t["vip_gates"] = vipGates();
    t["user_vip"] = vipLines(t["vip_gates"]);
    // The items the shop sells (1012 is listed but not sold yet).
    t["shop"] = Json::array(
        {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1012, 1013, 1025, 1026, 1029});
    // The camp tourney's rewards: rank groups by final top-ten place, and the winning camp's.
    const auto rewards = [](std::initializer_list<std::pair<int32_t, int32_t>> list) {
        Json a = Json::array();
        for (const auto& [id, num] : list) a.push_back(Json{{"id", id}, {"num", num}});
        return a;
    };
    // A braced list turns into a JSON object when its elements are pairs that begin with a string,
    // so the rank groups have to stay quoted, even the single "1".
    t["tourney"] = Json{{"rank_reward",
                         {{"1", rewards({{1001, 1}, {1005, 1}, {1009, 3}})},
                          {"2-3", rewards({{1002, 1}, {1006, 1}, {1009, 2}})},
                          {"4-10", rewards({{1003, 1}, {1009, 1}})}}},
                        {"camp_reward", rewards({{1009, 1}, {1008, 2}})}};
    return t;
}

// One source for the figures and for the sentences about them: vipLines() reads these gates, so a
// change here reaches the text as well. Level 6 is left out of recover_buys on purpose of the step
// rule and gets the 6 of level 5.
Json ConfigBuilder::vipGates() {
    // A table of counts holds from its VIP level up to the next one's; a single number is the
    // VIP level that opens the route.
    return Json{{"recover_buys",
                 {{"2", 2},
                  {"3", 3},
                  {"4", 4},
                  {"5", 6},
                  {"7", 15},
                  {"8", 15},
                  {"9", 25},
                  {"10", 25},
                  {"11", 25},
                  {"12", 25},
                  {"13", 25}}},
                {"open_items", {{"3", 10}, {"5", 100}}},
                {"stage_reset", 3},
                {"stage_batch", 3},
                {"quick_strengthen", 3}};
}

// Finds the entry with the highest level not above vipLevel. With recover_buys, level 1 gives 0,
// level 4 gives 4 and level 6 gives 6. Anything that is not an object gives 0.
int ConfigBuilder::vipCount(const Json& counts, int vipLevel) {
    // Keys need not come in numeric order, "10" sorting before "2" as text, so from remembers the
    // highest level taken so far.
    int count = 0, from = -1;
    if (counts.is_object())
        for (const auto& [level, value] : counts.items()) {
            int at = 0;
            const auto [end, ec] = std::from_chars(level.data(), level.data() + level.size(), at);
            // The key must be a number to its last character; others are passed over.
            if (ec != std::errc() || end != level.data() + level.size()) continue;
            if (at <= vipLevel && at > from && value.is_number_integer()) {
                from = at;
                count = value.get<int>();
            }
        }
    return count;
}

// Writes the list of benefits for each VIP level. Level 1 gets an empty list, level 2 one line,
// and level 3 five: recovery purchases, opening ten items and the three routes that open there.
Json ConfigBuilder::vipLines(const Json& gates) const {
    // Looks a sentence up by key and puts the value in place of the first {0}. A missing sentence
    // throws, so the build stops rather than writing a list with a hole in it.
    const auto sentence = [this](const char* name, int value) {
        for (const auto& entry : _texts.entries())
            if (entry.part == "sentence" && entry.key == name) {
                std::string text = entry.text;
                if (const size_t at = text.find("{0}"); at != std::string::npos)
                    text.replace(at, 3, key(value));
                return text;
            }
        throw std::runtime_error(std::string("no sentence ") + name + " in the texts table");
    };
    Json vip = Json::object();
    for (int level = 1; level <= vipLevels; ++level) {
        Json lines = Json::array();
        if (const int buys = vipCount(gates["recover_buys"], level); buys > 0)
            lines.push_back(sentence("vipbuyrecover", buys));
        // Opening one item at a time is no benefit worth a line, hence more than 1 and not more
        // than 0.
        if (const int open = vipCount(gates["open_items"], level); open > 1)
            lines.push_back(sentence("vipopenitems", open));
        const std::pair<const char*, const char*> routes[] = {
            {"stage_reset", "vipstagereset"},
            {"stage_batch", "vipstagebatch"},
            {"quick_strengthen", "vipquickstrengthen"}};
        // These gates are plain numbers, so a route opened at some level is listed at all higher
        // ones too.
        for (const auto& [gate, text] : routes)
            if (gates[gate].get<int>() <= level) lines.push_back(sentence(text, 0));
        vip[key(level)] = lines;
    }
    return vip;
}

// The levels sit beside the "name" entry in one object, as the rows do in most tables here, so
// code that walks over a table has to step over that entry.
Json ConfigBuilder::levelConfig() const {
    Json t{{"name", "levelConfig"}};
    for (int level = 1; level <= maxLevel; ++level) t[key(level)] = levelExp(level);
    return t;
}

// The draws below form one sequence per card. Adding, removing or moving one changes the values
// drawn after it, and with the fighting values also the opponents in duplicate(), which ranks
// cards by them.
Json ConfigBuilder::cards(Copy copy) const {
    Json t{{"name", "cards"}};
    const auto& skills = GameIds::allSkills();
    for (int32_t id : GameIds::allCards()) {
        Rng rng(seedOf("cards", id));
        const int code = rarityCodeOf("cards", id);
        // The rarity lifts the whole range: hp runs from 550 to 1050 at code 1 and from 1000 to
        // 1500 at code 4.
        const int32_t hp = rng.range(400, 900) + code * 150;
        const int32_t atk = rng.range(80, 200) + code * 40;
        const int32_t def = rng.range(60, 160) + code * 30;
        const int32_t wis = rng.range(50, 150) + code * 30;
        const int32_t agi = rng.range(40, 120) + code * 20;
        // The range includes both ends, hence size - 1; the list of skills must not be empty.
        const int32_t skill1 =
            skills[static_cast<size_t>(rng.range(0, static_cast<int32_t>(skills.size()) - 1))];
        // Cards of rarity B and A draw a second skill; for the others 0 stands for none, and they
        // take one draw less from the sequence.
        const int32_t skill2 =
            code >= 3
                ? skills[static_cast<size_t>(rng.range(0, static_cast<int32_t>(skills.size()) - 1))]
                : 0;
        // The random part stays below 100, so a card of higher rarity costs more than any of a
        // lower one: 200 to 299 at code 2, 300 to 399 at code 3.
        const int32_t price = 100 * code + rng.range(0, 99);
        Json row;
        row["id"] = id;
        row["name"] = nameOf(cardNames(), id);
        row["comment"] = Names::campWord(GameIds::campOf(id)) + rarityLetter(code) + "级武将，" +
                         strongestStat(atk, def, wis) + "出众，擅长" +
                         nameOf(skillNames(), skill1) + "。";
        // The two copies differ in this field alone: the package shows the letter, the server's
        // copy keeps the number.
        if (copy == Copy::Package)
            row["rarity"] = rarityLetter(code);
        else
            row["rarity"] = code;
        row["cardType"] = rng.range(1, 3);
        row["camp"] = GameIds::campOf(id);
        row["battleExp"] = 20 * code;
        row["price"] = price;
        row["hasBossImage"] = 0;
        row["baseHp"] = hp;
        row["baseAtk"] = atk;
        row["baseDef"] = def;
        row["baseWis"] = wis;
        row["baseAgi"] = agi;
        // The upper limits are five times the base values, so they follow any change to the draws.
        row["maxHp"] = hp * 5;
        row["maxAtk"] = atk * 5;
        row["maxDef"] = def * 5;
        row["maxWis"] = wis * 5;
        row["maxAgi"] = agi * 5;
        // From 60 at code 1 to 120 at code 4.
        row["maxLevel"] = 40 + 20 * code;
        row["growthType"] = rng.range(1, 3);
        row["skillId1"] = skill1;
        row["skillId2"] = skill2;
        row["skill"] = skill1;
        row["breach"] = 0;
        row["maxEvolution"] = 5;
        row["canTrade"] = 1;
        row["materialExp"] = 50 * code;
        row["nosale"] = 0;
        row["money"] = Json{{"base", price}};
        // Repeats the base values in nested form without agility. duplicate() reads this block to
        // rank the cards, so its keys must stay.
        row["attr"] = Json{{"base", Json{{"hp", hp}, {"atk", atk}, {"def", def}, {"wis", wis}}}};
        t[key(id)] = row;
    }
    return t;
}

Json ConfigBuilder::cardsPartner() const {
    Json t{{"name", "cards_partner"}};
    const auto cardsList = GameIds::allCards();
    // Takes the cards in threes: the first gets a row, the second is its partner and the third is
    // left out. The i + 1 test stops a lone last card from reaching for a partner past the end: of
    // seven cards, the first and fourth get rows.
    for (size_t i = 0; i + 1 < cardsList.size(); i += 3) {
        const int32_t id = cardsList[i];
        const int32_t partner = cardsList[i + 1];
        // A line-up partner, and a skill combination that needs nothing (always fulfilled).
        Rng rng(seedOf("cards_partner", id));
        t[key(id)] =
            Json::array({Json{{"id", partner},
                              {"name", Names::bond(rng)},
                              {"type", 1},
                              {"data", Json::array({partner})},
                              {"desc", "与" + nameOf(cardNames(), partner) + "同时上阵，攻击+10%"}},
                         Json{{"id", 0},
                              {"name", "独行"},
                              {"type", 2},
                              {"data", Json::array()},
                              {"desc", "无需条件，防御+5%"}}});
    }
    return t;
}

Json ConfigBuilder::equipments() const {
    Json t{{"name", "equipments"}};
    for (int32_t id : GameIds::allEquips()) {
        Rng rng(seedOf("equipments", id));
        const int code = rarityCodeOf("equipments", id);
        const int type = equipmentType(id);
        // Weapons raise attack, armour defence and adornments life; the same word is the key in
        // property and picks the one in the description.
        const char* stat = type == 1 ? "atk" : type == 2 ? "def" : "hp";
        // A draw of 30 at rarity 3 gives 90, and nextImprove below then becomes 105.
        const int32_t value = rng.range(20, 60) * code;
        Json row;
        row["id"] = id;
        row["eqTypeId"] = id;
        const std::string& name = nameOf(equipmentNames(), id);
        row["name"] = name;
        // Takes the material from the drawn name, so that name and description agree.
        row["description"] = "以" + Names::equipmentMaterial(name) + "打造，" +
                             Names::statWord(stat) + "+" + key(value) + "。";
        row["rarity"] = rarityLetter(code);
        // The number goes in as text, next to the letter in rarity.
        row["rarity_n"] = key(code);
        row["type"] = type;
        row["level"] = 1;
        row["improve"] = value;
        row["nextImprove"] = value + 5 * code;
        row["money"] = 200 * code;
        row["property"] = Json{{stat, value}};
        // At most 400, at code 4. The price of the gold box and its opener counts on that ceiling.
        row["salePrice"] = 100 * code;
        row["upgradePrice"] = 150 * code;
        t[key(id)] = row;
    }
    return t;
}

Json ConfigBuilder::skill() const {
    Json t{{"name", "skill"}};
    for (int32_t id : GameIds::allSkills()) {
        // The same figures the name was drawn from, so the attribute in the row fits the name.
        const SkillFigures f = skillFigures(id);
        const int code = f.code;
        Json row;
        row["id"] = id;
        row["skillId"] = id;
        row["name"] = nameOf(skillNames(), id);
        row["comment"] = skillComment(id, f);
        row["description"] = row["comment"];
        row["rarity"] = rarityLetter(code);
        row["type"] = skillType(id);
        row["level"] = 1;
        row["baseProperty"] = f.baseProperty;
        row["attr"] = f.attr;
        row["rate"] = f.rate;
        row["money"] = 100 * code;
        row["money_base"] = 100 * code;
        t[key(id)] = row;
    }
    return t;
}

// Fills one object from three sources: the special items, the gift packs and a forge map for each
// piece of equipment. Their ids must not overlap, since a later row would replace an earlier one
// under the same key.
Json ConfigBuilder::items() const {
    Json t{{"name", "items"}};
    for (int32_t id : GameIds::specialItems()) {
        const char* name = itemName(id);
        Json row;
        row["id"] = id;
        row["itemId"] = id;
        // An id without a name in the list above shows as a general word and its number.
        row["name"] = name ? std::string(name) : "道具" + key(id);
        row["comment"] = itemComment(id, row["name"].get<std::string>());
        row["type"] = itemType(id);
        // Both fields hold the same price here; they differ for the gift packs, where money is the
        // special price and price the regular one.
        row["money"] = itemPrice(id);
        row["price"] = itemPrice(id);
        t[key(id)] = row;
    }
    for (const GiftPack& pack : giftPacks()) {
        Json row;
        row["id"] = pack.id;
        row["itemId"] = pack.id;
        row["name"] = pack.name;
        row["comment"] = std::string(pack.name) + "，物超所值";
        row["type"] = 12;
        row["money"] = pack.money;
        row["price"] = pack.price;
        Json data = Json::array();
        for (const auto& [id, num] : pack.items)
            data.push_back(Json{{"type", "item"}, {"id", id}, {"num", num}});
        // Adds the piece as a last entry of its own type. Pack 1101 has none and stays at three
        // entries, 1102 comes to four.
        if (pack.equipment > 0)
            data.push_back(Json{{"type", "equipment"}, {"id", pack.equipment}, {"num", 1}});
        row["data"] = data;
        t[key(pack.id)] = row;
    }
    // A forge map of each piece of equipment: the item id is the equipment's id times 100.
    for (int32_t equipId : GameIds::allEquips()) {
        // The rarity of the equipment, not of the map, so the map's price rises with the piece it
        // makes.
        const int code = rarityCodeOf("equipments", equipId);
        // Equipment 1001 gives map 100100, far above the ids of the items and packs.
        const int32_t id = equipId * 100;
        Json row;
        row["id"] = id;
        row["itemId"] = id;
        row["name"] = nameOf(equipmentNames(), equipId) + "锻造图";
        row["comment"] = "锻造" + nameOf(equipmentNames(), equipId) + "的图纸。";
        row["type"] = 10;
        row["equipId"] = equipId;
        row["money"] = 500 * code;
        row["price"] = 500 * code;
        t[key(id)] = row;
    }
    return t;
}

Json ConfigBuilder::skillLevel() const {
    Json t{{"name", "skill_level"}};
    Json type = Json::object();
    Json rate = Json::object();
    // Each letter gets ten levels of cost, 100 x code x level: the last one is 4000 for an A skill
    // and 1000 for a D.
    for (int code = 4; code >= 1; --code) {
        const std::string letter = rarityLetter(code);
        Json levels = Json::object();
        for (int level = 1; level <= 10; ++level)
            levels[key(level)] = Json{{"cost", 100 * code * level}};
        type[letter] = levels;
        Json against = Json::object();
        // The figure is 100 when the other rarity is equal or higher, and 25 less for each step
        // below: an A skill against a C gives 50 + 0 = 50, a B against the same C 50 + 25 = 75.
        for (int other = 4; other >= 1; --other)
            against[rarityLetter(other)] = std::min(100, 25 * other + 25 * (4 - code));
        rate[letter] = against;
    }
    t["type"] = type;
    t["rate"] = rate;
    return t;
}

// Builds the areas and their missions. It calls monsters() for an area's last mission and again
// for the mission itself; both give the same leader, so panel and mission agree. At least one card
// must exist, since the first opponent is read without a test.
Json ConfigBuilder::duplicate() const {
    Json t{{"name", "duplicate"}};
    Json area = Json::object();
    Json mission = Json::object();
    // Opponents are drawn from the weakest cards first: the pool grows with the mission.
    const Json cardRows = cards(Copy::Server);
    std::vector<std::pair<int64_t, int32_t>> byStrength;
    for (const auto& [id, row] : cardRows.items()) {
        // Passes over the "name" entry, which is a string and not a card.
        if (!row.is_object()) continue;
        const Json& base = row["attr"]["base"];
        // Attack counts three times: hp 800, attack 200, defence 150 and wisdom 120 make 1670.
        byStrength.emplace_back(base["hp"].get<int64_t>() + base["atk"].get<int64_t>() * 3 +
                                    base["def"].get<int64_t>() + base["wis"].get<int64_t>(),
                                row["id"].get<int32_t>());
    }
    // Equal strength is settled by the id, the second of the pair, so the order is fixed.
    std::sort(byStrength.begin(), byStrength.end());
    const auto& equips = GameIds::allEquips();
    const auto& skills = GameIds::allSkills();
    for (int a = 1; a <= areaCount; ++a) {
        const int count = missionsInArea(a);
        const int first = firstMissionOfArea(a);
        const int last = first + count - 1;
        // The chapter's panel: its title, its missions and its leader, and what three stars give.
        area[key(a)] =
            Json{{"id", a},
                 {"name", areaName(a)},
                 {"desc", "第" + key(a) + "章 " + areaName(a) + "\n" + areaName(a) + "共" +
                              key(count) + "关，首领" +
                              nameOf(cardNames(), monsters(byStrength, last)[0][0].get<int32_t>()) +
                              "坐镇最后一关" + nameOf(missionNames(), last) + "。\n" +
                              "每关最多可得三星，全部三星通关可享用一次美食。"},
                 {"number", count}};
        for (int m = 0; m < count; ++m) {
            const int id = first + m;
            // Kind 3 is the area's last mission and wins over the other test; every third one
            // before it is kind 2. Six missions give 1, 1, 2, 1, 1, 3.
            const int type = m == count - 1 ? 3 : (m % 3 == 2 ? 2 : 1);
            Json row;
            row["id"] = id;
            row["area"] = a;
            row["type"] = type;
            const Json opponents = monsters(byStrength, id);
            const std::string& name = nameOf(missionNames(), id);
            const std::string& leader = nameOf(cardNames(), opponents[0][0].get<int32_t>());
            row["name"] = name;
            // The level alone: the mission info puts its label and banner before it.
            row["level_notice"] = key(a * 5);
            // The head of its first opponent.
            row["monster_head"] = opponents[0][0];
            // Three wordings: the leader of an area's last mission, a leader with followers, whose
            // number leaves out the leader, and one who stands alone.
            row["desc"] = type == 3 ? "首领" + leader + "坐镇" + name + "，不可轻敌。"
                          : opponents.size() > 1
                              ? leader + "率" + key(static_cast<int32_t>(opponents.size()) - 1) +
                                    "名部下驻守" + name + "。"
                              : leader + "独自驻守" + name + "。";
            // Both rewards follow the running mission id, not the area: mission 1 gives 15
            // experience and 60 coins.
            row["exp"] = 10 + 5 * id;
            row["coin"] = 50 + 10 * id;
            row["monsters"] = opponents;
            // One or two pieces that a win may drop (1 equipment, 2 skill), by chance.
            Json award =
                Json::array({Json{{"type", 1},
                                  {"id", equips[static_cast<size_t>(id * 5) % equips.size()]},
                                  {"rate", 20 + 5 * type}}});
            // Ordinary missions drop equipment alone. The skill's rate is 20 at kind 2 and 25 at
            // kind 3, against 30 and 35 for the equipment.
            if (type != 1)
                award.push_back(Json{{"type", 2},
                                     {"id", skills[static_cast<size_t>(id * 3) % skills.size()]},
                                     {"rate", 10 + 5 * type}});
            row["award"] = award;
            mission[key(id)] = row;
        }
    }
    t["area"] = area;
    // The keys are the mission kinds assigned above, so the harder kinds have the lower limits.
    t["type"] = Json{
        {"1", {{"limit_times", 10}}}, {"2", {{"limit_times", 5}}}, {"3", {{"limit_times", 3}}}};
    t["mission"] = mission;
    return t;
}

Json ConfigBuilder::annex() const {
    Json t{{"name", "annex"}};
    Json type = Json::object();
    int i = 0;
    // Blood opens at level 1, so that a new player can practise; the others at 5, 10 and 15.
    for (const char* attr : {"hp", "wis", "def", "atk"}) {
        type[attr] = Json{{"name", attr},
                          {"unlock_level", i == 0 ? 1 : 5 * i},
                          {"grow_exp", 100 + 50 * i},
                          {"grow_attr", 10 + 2 * i}};
        ++i;
    }
    t["type"] = type;
    t["exp"] =
        Json{{"card", Json::array({0, 10, 20, 40, 80})}, {"shadow", Json::array({0, 2, 4, 8, 16})}};
    return t;
}

Json ConfigBuilder::cardMerge() const {
    Json t{{"name", "card_merge"}};
    Json recruit = Json::object();
    Json upgrade = Json::object();
    for (int code = 1; code <= 4; ++code) {
        recruit[key(code)] = Json{{"amount", 10 * code}};
        Json potence = Json::array();
        // Six values, indexed by stage and starting at 0: code 2 gives 0, 10, 20, 30, 40 and 50.
        for (int stage = 0; stage <= 5; ++stage) potence.push_back(stage * 5 * code);
        upgrade[key(code)] = Json{{"amount", 5 * code}, {"potence", potence}};
    }
    t["recruit"] = recruit;
    t["upgrade"] = upgrade;
    return t;
}

// Seven days of rewards for each camp. Every day gives an item, as many pieces as the day's
// number; days 3 and 6 add a skill and day 7 the first card of the camp.
Json ConfigBuilder::activityClogin() const {
    Json t{{"name", "activity_clogin"}};
    for (int camp = 1; camp <= 2; ++camp) {
        // Camp 1 takes the "hy" cards and camp 2 the "hz" cards; swapping them would hand out the
        // other camp's card.
        const auto& cardsOfCamp = camp == 1 ? GameIds::hyCards() : GameIds::hzCards();
        Json days = Json::object();
        for (int day = 1; day <= 7; ++day) {
            Json list = Json::array();
            list.push_back(
                Json::array({"item", GameIds::specialItems()[static_cast<size_t>(day) % 8], day}));
            if (day % 3 == 0)
                list.push_back(
                    Json::array({"skill", GameIds::allSkills()[static_cast<size_t>(day)], 1}));
            if (day == 7) list.push_back(Json::array({"card", cardsOfCamp[0], 1}));
            days[key(day)] = list;
        }
        t[key(camp)] = days;
    }
    return t;
}

// What a piece costs in the two chapter items, by rarity letter and kind. The kind makes no
// difference: an A piece takes eight of 1027 and four of 1028 in all three.
Json ConfigBuilder::equipmentMerge() const {
    Json t{{"name", "equipmentMerge"}};
    for (int code = 4; code >= 1; --code) {
        Json byType = Json::object();
        for (int type = 1; type <= 3; ++type)
            byType[key(type)] = Json{{"1027", 2 * code}, {"1028", code}};
        t[rarityLetter(code)] = byType;
    }
    return t;
}

Json ConfigBuilder::lang() const {
    Json button = Json::object(), ui = Json::object(), sentence = Json::object(),
         activity = Json::object(), remote = Json::object();
    for (const auto& entry : _texts.entries()) {
        // Sorts the texts into their groups by part. A part not named here lands among the
        // sentences, so a new group needs a branch of its own.
        Json* part = entry.part == "button"     ? &button
                     : entry.part == "UI"       ? &ui
                     : entry.part == "activity" ? &activity
                     : entry.part == "remote"   ? &remote
                                                : &sentence;
        (*part)[entry.key] = entry.text;
    }
    // Uses the same name functions as the other tables, so area names match those in duplicate().
    Json region = Json::object(), area = Json::object();
    for (int a = 1; a <= areaCount; ++a) {
        region[key(a)] = regionName(a);
        area[key(a)] = areaName(a);
    }
    Json setting = Json::array(
        {"音乐", "音效", "活动", "公告", "帮助", "关于", "客服", "用户中心", "关于我们"});
    return Json{{"name", "langConfig"}, {"button", button}, {"UI", ui},
                {"setting", setting},   {"region", region}, {"area", area},
                {"sentence", sentence}, {"remote", remote}, {"activity", activity}};
}

// Gives all listed files the one version held in _version; they cannot be raised singly here.
Json ConfigBuilder::versionConfig() const {
    Json versions = Json::object();
    for (const auto& file : GameIds::configFiles()) {
        // The table does not list itself; its own version stands in the field above the list.
        if (file == "versionConfig") continue;
        // The texts go by the name that lang() writes into its content, not by their file's name.
        versions[file == "lang" ? "langConfig" : file] = _version;
    }
    return Json{{"name", "versionConfig"},
                {"lastest_version", _version},
                {"force_upgrade_version", 0},
                {"config_version", versions}};
}

}  // namespace tools::gamedata
