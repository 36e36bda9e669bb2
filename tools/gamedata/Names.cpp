/*
 * Draws names from fixed word tables with a seeded generator. A Drawer seeds a new Rng for every
 * attempt, passes it to the caller's maker and keeps the first result its table has not used;
 * functions such as Names::card compose a candidate from such a generator. The Drawer remembers
 * what it gave out, so the name of an id can depend on the ids drawn before it, and a repeatable
 * build must draw them in the same order.
 */
#include "Names.h"

#include <stdexcept>
#include <vector>

namespace tools::gamedata {
namespace {

using Words = std::vector<const char*>;

// Takes one step of the generator per word. The table must not be empty, as range() would then
// divide by a span of zero; the bounds are inclusive, hence the size minus one.
const char* pick(Rng& rng, const Words& words) {
    return words[static_cast<size_t>(rng.range(0, static_cast<int32_t>(words.size()) - 1))];
}

// Characters are three bytes each in UTF-8 for every word below.
std::string firstCharacters(const std::string& text, size_t count) {
    // A count of 1 keeps the first three bytes, a count of 0 gives an empty string, and a shorter
    // text comes back whole. A word with characters of another byte length would be cut in the
    // wrong place.
    return text.substr(0, std::min(text.size(), 3 * count));
}

// Single-character surnames, enough for every card of the table to carry its own: the card face
// shows the name's first character large, so no two cards share it.
const Words& surnames() {
    // Words are picked by index, so adding, removing or moving one can change the names that a
    // seed gives. This holds for every table below.
    static const Words words{
        "赵", "钱", "孙", "李", "周", "吴", "郑", "王", "冯", "陈", "卫", "蒋", "沈", "韩", "杨",
        "朱", "秦", "许", "何", "吕", "施", "张", "孔", "严", "金", "魏", "陶", "姜", "谢", "邹",
        "苏", "潘", "范", "彭", "鲁", "韦", "方", "俞", "任", "袁", "柳", "唐", "薛", "雷", "贺",
        "罗", "安", "常", "乐", "于", "傅", "齐", "康", "顾", "孟", "萧", "姚", "邵", "汪", "宋",
        "熊", "梁", "江", "颜", "林", "钟", "徐", "高", "夏", "田", "凌", "霍", "卢", "莫", "丁",
        "洪", "石", "崔", "陆", "白", "叶", "黎", "温", "燕", "段", "秋", "华", "曹", "戚", "喻",
        "柏", "窦", "章", "云", "葛", "奚", "郎", "昌", "花", "岑", "倪", "汤", "殷", "毕", "郝",
        "邬", "卞", "伍", "余", "元", "卜", "平", "和", "穆", "尹", "湛", "祁", "毛", "禹", "狄",
        "米", "贝", "明", "臧", "计", "伏", "成", "戴", "谈", "茅", "庞", "纪", "舒", "屈", "项",
        "祝", "董", "杜", "阮", "蓝", "闵", "席", "季", "麻", "强", "贾", "路", "娄", "危", "童",
        "梅", "盛", "刁", "邱", "骆", "虞", "万", "支", "柯", "昝", "管", "经", "房", "裘", "缪",
        "干", "解", "应", "宗", "宣", "贲", "邓", "郁", "单", "杭", "包", "诸", "左", "吉", "钮",
        "龚", "程", "嵇", "邢", "滑", "裴", "荣", "翁", "荀", "羊", "惠", "甄", "封", "芮", "储",
        "靳", "汲", "邴", "糜", "松", "井", "富", "乌", "焦", "巴", "弓", "牧", "隗", "山", "谷"};
    return words;
}

// The given name's first character is shared; its second follows the camp: fire, rock and steel
// for the red camp (1), water, wind and sky for the blue camp (2).
const Words& givenFirst() {
    static const Words words{"子", "云", "天", "文", "承", "景", "思", "若", "明", "清",
                             "星", "少", "长", "仲", "伯", "季", "修", "怀", "慕", "青",
                             "玄", "元", "正", "君", "永", "宏", "志", "逸", "睿", "嘉",
                             "鸿", "朝", "南", "北", "东", "行", "知", "惊", "孤", "千"};
    return words;
}
const Words& givenSecondRed() {
    static const Words words{"烈", "炎", "岳", "峰", "锋", "焰", "曜", "烽", "岩", "刚",
                             "铮", "钧", "骁", "雄", "骏", "昊", "炽", "煌", "戈", "磐"};
    return words;
}
const Words& givenSecondBlue() {
    static const Words words{"澜", "川", "霖", "溪", "泽", "涵", "洋", "渊", "潇", "沧",
                             "雨", "岚", "霄", "羽", "舟", "航", "波", "漪", "汐", "凝"};
    return words;
}

const Words& elements() {
    static const Words words{"烈焰", "寒冰", "惊雷", "狂风", "落石", "流水", "圣光", "幽影",
                             "毒瘴", "血月", "星辰", "龙吟", "飞花", "碎玉", "破军", "天罡"};
    return words;
}
const Words& singleActions() {
    static const Words words{"斩", "击", "刺", "拳", "箭", "刃", "掌"};
    return words;
}
const Words& groupActions() {
    static const Words words{"阵", "雨", "潮", "陨", "浪", "暴", "域"};
    return words;
}
// Strengthening skills say what they raise.
const Words& raiseActions(int attr) {
    static const Words hp{"护体", "回春"}, atk{"战意", "怒火"}, def{"铁壁", "金身"},
        will{"凝神", "明心"};
    switch (attr) {
        case 1:
            return hp;
        case 2:
            return atk;
        case 3:
            return def;
        // Code 4 and any code outside 1 to 3 end here.
        default:
            return will;
    }
}

const Words& materials(int rarityCode) {
    static const Words d{"青铜", "粗铁", "桃木", "兽骨"}, c{"精钢", "白银", "乌金", "赤铜"},
        b{"玄铁", "寒玉", "秘银", "墨晶"}, a{"紫金", "龙鳞", "星陨", "天蚕"};
    switch (rarityCode) {
        case 4:
            return a;
        case 3:
            return b;
        case 2:
            return c;
        // Code 1 and any unknown code get the plainest materials.
        default:
            return d;
    }
}
const Words& things(int type) {
    static const Words weapons{"剑", "刀", "枪", "戟", "斧", "弓", "锤", "矛"},
        armour{"甲", "铠", "盔", "盾", "袍", "衣", "靴", "裘"},
        adornments{"戒", "佩", "环", "坠", "符", "链", "镯", "珠"};
    return type == 1 ? weapons : type == 2 ? armour : adornments;
}

const Words& scenes() {
    static const Words words{"古松", "枫林", "荒村", "断崖", "乱石", "青竹", "寒潭", "落日",
                             "孤峰", "野渡", "白沙", "残垣", "幽谷", "铁索", "赤土", "云梦"};
    return words;
}
const Words& places() {
    static const Words words{"岗", "渡", "寨", "林", "口", "关", "岭",
                             "洞", "庙", "台", "桥", "亭", "坡", "滩"};
    return words;
}

const Words& bonds() {
    static const Words words{"同袍之谊", "结义之情", "生死之交", "并肩作战",
                             "肝胆相照", "志同道合", "患难与共", "同心协力"};
    return words;
}

}  // namespace

// Mixing in the table's name lets the same id draw differently in two tables. The cast to unsigned
// char keeps the hash the same whether char is signed or not.
Names::Drawer::Drawer(const std::string& table, uint64_t seed) : _base(seed) {
    for (char c : table) {  // FNV-1a over the table's name, from the seed
        _base ^= static_cast<unsigned char>(c);
        _base *= 1099511628211ull;
    }
}

std::string Names::Drawer::draw(int32_t id, const std::function<std::string(Rng&)>& make,
                                size_t distinctPrefix) {
    for (uint64_t attempt = 0; attempt < 64; ++attempt) {
        // The id goes through uint32_t so that a negative one is not sign-extended. The odd
        // multiplier spreads neighbouring ids over the 64 bits, and attempt 0 adds nothing, so
        // later attempts alone shift the seed.
        Rng rng(_base ^ (static_cast<uint64_t>(static_cast<uint32_t>(id)) * 0x9E3779B97F4A7C15ull) ^
                (attempt * 0xD1B54A32D192ED03ull));
        std::string name = make(rng);
        // This test comes before the prefix is inserted, so a name already taken reserves nothing.
        if (_used.count(name)) continue;
        const std::string prefix = firstCharacters(name, distinctPrefix);
        // The insert both tests and reserves the prefix. With a length of 1, 赵子烈 rules out 赵云峰
        // later on. A length of 0 records no prefix, so a table that needs distinct ones must pass
        // the same length on every draw.
        if (distinctPrefix && !_prefixes.insert(prefix).second) continue;
        _used.insert(name);
        return name;
    }
    // Candidates can repeat, so the attempts may run out while a few names are still free.
    throw std::runtime_error("no unused name left for id " + std::to_string(id));
}

std::string Names::card(Rng& rng, int camp) {
    std::string name = pick(rng, surnames());
    name += pick(rng, givenFirst());
    // Any camp other than 1 takes the blue words.
    name += pick(rng, camp == 1 ? givenSecondRed() : givenSecondBlue());
    return name;
}

std::string Names::skill(Rng& rng, int type, int attr) {
    // The element must come first, because skillElement reads it back from the first two
    // characters.
    std::string name = pick(rng, elements());
    if (type == 1) return name + pick(rng, singleActions());
    if (type == 2) return name + pick(rng, groupActions());
    // Only this branch uses attr: type 3 with attr 2 may give 烈焰战意, the full four characters.
    return name + pick(rng, raiseActions(attr));
}

std::string Names::skillElement(const std::string& skillName) {
    return firstCharacters(skillName, 2);
}

std::string Names::equipment(Rng& rng, int type, int rarityCode) {
    // The first word becomes a std::string because two plain char pointers cannot be added.
    return std::string(pick(rng, materials(rarityCode))) + pick(rng, things(type));
}

std::string Names::equipmentMaterial(const std::string& equipmentName) {
    return firstCharacters(equipmentName, 2);
}

std::string Names::mission(Rng& rng) {
    return std::string(pick(rng, scenes())) + pick(rng, places());
}

std::string Names::bond(Rng& rng) {
    // The phrase is used whole, so one Drawer can give at most eight different bonds.
    return pick(rng, bonds());
}

std::string Names::campWord(int camp) {
    return camp == 1 ? "红营" : "蓝营";
}

std::string Names::statWord(const std::string& stat) {
    if (stat == "hp") return "生命";
    if (stat == "atk") return "攻击";
    if (stat == "def") return "防御";
    if (stat == "wis") return "智力";
    if (stat == "agi") return "速度";
    return "";
}

std::string Names::attrWord(int attr) {
    static const char* const stats[] = {"hp", "atk", "def", "wis"};
    // The range is checked before the index is used. Code 2 reads stats[1], "atk", and gives 攻击; 0
    // or 5 gives an empty string, and no code leads to "agi".
    return attr >= 1 && attr <= 4 ? statWord(stats[attr - 1]) : "";
}

}  // namespace tools::gamedata
