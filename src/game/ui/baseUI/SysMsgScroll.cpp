/*
 * Runs messages from right to left through a clipped strip, using two text fields that take turns.
 * The constructor prepares 50 random messages; setData appends the caller's, puts the first two at
 * the right edge and starts the timer. On each tick callFun moves one or both fields by one unit
 * and refills a field from the message ring once it has left on the left. The turns rely on exact
 * integer positions and on each field's estimated width.
 */
#include "game/ui/baseUI/SysMsgScroll.h"

#include <cmath>

#include "engine/display/Image.h"
#include "game/Global.h"
#include "game/ui/MainPage.h"
#include "platform/Random.h"
#include "platform/Text16.h"
#include "platform/geom/Rectangle.h"
#include "platform/utils/timers.h"

namespace game::ui::baseUI {

namespace {

platform::Ref<SysMsgScroll>& sysMsgScrollInstance() {
    static auto* single = new platform::Ref<SysMsgScroll>;
    return *single;
}

// The estimated width of a message: 27 units a UTF-16 unit.
int32_t widthOf(const std::string& message) {
    // A message of 10 UTF-16 units counts as 270 wide. The scrolling uses this figure, not the
    // width as drawn.
    return static_cast<int32_t>(platform::length16(message) * 27);
}

int32_t xOf(const engine::text::TextField* tf) {
    // Rounded to an integer so that callFun can compare positions with ==.
    return static_cast<int32_t>(std::lround(tf->x()));
}

// The position matters: getSysMsg follows entry 0 with a card name and entry 1 with a skill name,
// and ends the message with entry 2.
const std::vector<std::string> kNews = {"大发神威召唤到了", "开启黄金宝箱人品大发获得",
                                        "简直是土豪，领取了首充奖励"};

const std::vector<std::string> kPlayers = {
    "何荒", "陈虎亮", "李雷黄花", "郑龙叶云洪", "沈云雷豹豹H",  "吴花豹云黄叶电",
    "韩亮", "李叶叶", "曹云月云", "冯辰豹山花", "王叶辰花黄光", "卫电叶叶亮林龙",
    "郑花", "周叶G",  "姜光花豹", "何鹰叶洪鹰", "张辰月玄海影", "杨雷叶辰霜雪宙",
    "吕天", "金辰明", "周电霜豹", "褚地飞山洪", "姜豹云荒光Y",  "何飞影龙明雪叶",
    "魏雷", "吴荒星", "陶影光雷", "李天影辰亮", "金辰影虎宙光", "施风荒鹰龙海明",
    "王雪", "李林M",  "冯天月虎", "曹洪宇雪雷", "褚鹰虎花星宙", "冯黄豹宇花星影",
    "严龙", "孔荒月", "陈雷海山", "韩光月风雪", "卫星辰风山Y",  "张明叶飞荒山影",
    "李鹰", "曹虎虎", "曹电雪亮", "曹云林雷林", "金海电飞明云", "郑风叶山花电荒",
    "张明", "钱雷G",  "孔山亮星", "施明龙雪电", "王宇雪鹰雪雪", "许雷山电天飞天",
    "朱雪", "褚霜风", "沈荒荒霜", "张山影花洪", "钱地霜辰亮C",  "朱霜龙洪海龙地",
    "韩花", "吕亮月", "蒋玄月黄", "曹天玄月林", "姜龙天风风玄", "秦雪星林影明荒",
    "施鹰", "施荒C",  "韩电月雪", "蒋飞林雪明", "赵雪洪亮龙玄", "吴黄光电洪虎玄",
    "蒋雪", "卫豹玄", "吕雷玄荒", "曹鹰虎天荒", "吴天海海山E",  "魏玄亮山明黄明"};

const std::vector<std::string> kCards = {"龙",     "白虎",   "玄武将", "朱雀神君", "青龙大元帅",
                                         "狐",     "剑圣",   "弓箭手", "雷霆战神", "冰雪女王",
                                         "石像鬼", "火焰魔", "风行者"};

const std::vector<std::string> kSkills = {"火球",     "冰冻术",   "雷霆一击", "治愈之光",
                                          "天降陨石", "疾风",     "铁壁",     "破甲斩",
                                          "吸血术",   "万剑归宗", "狂暴"};

const std::vector<std::string> kTips = {
    "商城特级招募和中级招募中可以招募到更优秀的队员", "在商城中可以买到相应VIP等级的礼包",
    "用户等级5级后开启阵营战", "用户等级5级后开启决斗", "用户等级11级后开启死磕到底"};

}  // namespace

SysMsgScroll* SysMsgScroll::gi() {
    auto& single = sysMsgScrollInstance();
    if (!single) single = platform::make<SysMsgScroll>();
    return single.get();
}

const RunState::Entry SysMsgScroll::runState{
    RunState::Part::Screens, [] {
        auto& single = sysMsgScrollInstance();
        // The timer is stopped before the reference goes. The id is then zeroed so that the
        // destructor doesn't clear the same interval again.
        if (single && single->_interval) platform::utils::clearInterval(single->_interval);
        if (single) single->_interval = 0;
        single = nullptr;
    }};

void SysMsgScroll::setRandomSeed(uint32_t value) {
    // Affects the generator that random() draws from. The 50 prepared messages repeat only if the
    // seed is set before the first gi().
    platform::Random::setSeedForTesting(value);
}

SysMsgScroll::SysMsgScroll()
    : _randLang(kNews), _randName(kPlayers), _manName(kCards), _itemName(kSkills), _ranArr(kTips) {
    // While gi() builds the strip the holder is still empty, so construction goes on. An object
    // made once the holder is filled stops here, without messages or text fields.
    if (sysMsgScrollInstance()) return;
    _stageWidth = static_cast<int32_t>(Global::stageWidth);
    // The counts must be set before the first getSysMsg call, which scales its random draws by
    // them.
    _langN = static_cast<int32_t>(_randLang.size());
    _nameN = static_cast<int32_t>(_randName.size());
    _manN = static_cast<int32_t>(_manName.size());
    _itemN = static_cast<int32_t>(_itemName.size());
    _ranN = static_cast<int32_t>(_ranArr.size());
    _mssages.reserve(50);
    for (int i = 0; i < 50; ++i) _mssages.push_back(getSysMsg());
    UItextureAtlas = MainPage::UItextureAtlas;
    init();
}

SysMsgScroll::~SysMsgScroll() {
    if (_interval) platform::utils::clearInterval(_interval);
}

double SysMsgScroll::random() {
    return platform::Random::random();
}

void SysMsgScroll::init() {
    _staticSprite = platform::make<engine::display::Sprite>();
    _msgSprite = platform::make<engine::display::Sprite>();
    addChild(_staticSprite.get());
    addChild(_msgSprite.get());
    if (UItextureAtlas) {
        if (auto texture = UItextureAtlas->getTexture("u_new"))
            _staticSprite->addChild(platform::make<engine::display::Image>(texture.get()).get());
    }
    // Hides whatever lies outside 640 by 35, so a message appears and disappears at the strip's
    // edges.
    const platform::geom::Rectangle clip(0, 0, 640, 35);
    _msgSprite->setClipRect(&clip);
    for (auto* field : {&_text1, &_text2}) {
        *field = platform::make<engine::text::TextField>(850, 34, "", Global::BASEFONT, fontSize,
                                                         0xFFFFFF, true);
        (*field)->setHAlign("left");
        _msgSprite->addChild(field->get());
    }
}

std::string SysMsgScroll::getSysMsg() {
    // Truncation turns a draw from 0 up to but not including 1 into a kind from 0 to 3; kind 3
    // falls through to the tips at the end.
    const int kind = static_cast<int>(random() * 4);
    auto pick = [this](const std::vector<std::string>& list, int32_t n) -> const std::string& {
        // A draw of 0.5 over the 5 tips gives 2.5 and so index 2. The list must not be empty.
        return list[static_cast<size_t>(random() * n)];
    };
    if (kind == 0) {
        // Drawn in its own statement so that the name always takes its random number before the
        // card does; inside one expression that order would not be fixed, and a seeded run might
        // differ.
        std::string name = pick(_randName, _nameN);
        return name + _randLang[0] + pick(_manName, _manN);
    }
    if (kind == 1) {
        std::string name = pick(_randName, _nameN);
        return name + _randLang[1] + pick(_itemName, _itemN);
    }
    if (kind == 2) return pick(_randName, _nameN) + _randLang[2];
    return pick(_ranArr, _ranN);
}

void SysMsgScroll::setData(const std::vector<std::string>& list) {
    // Adds to the messages already there, so even an empty list leaves the prepared ones to show.
    // The ring then starts over from the first message.
    _mssages.insert(_mssages.end(), list.begin(), list.end());
    _leng = static_cast<int32_t>(_mssages.size());
    _index = 0;
    updataText(_text1.get(), 1);
    updataText(_text2.get(), 2);
    // Needs the length that updataText has just stored. It is the x at which the message's end is
    // 400 units from the right edge of the stage: with a stage of 640 and a length of 270 it is
    // -30, and the end is at 240.
    _point1 = _stageWidth - _len1 - 400;
    _point2 = _stageWidth - _len2 - 400;
    // One interval, however often the strip is given more messages.
    if (_interval == 0)
        _interval = platform::utils::setInterval(
            platform::Function::weak(this, &SysMsgScroll::callFun), delay);
}

void SysMsgScroll::updataText(engine::text::TextField* tf, int32_t which) {
    // Wraps the ring: with 50 messages, index 49 is followed by 0.
    if (_index == _leng) _index = 0;
    if (_index < _leng) {
        const std::string& message = _mssages[static_cast<size_t>(_index)];
        tf->setText(message);
        // Starts just beyond the right edge, at 650 on a stage of 640, so the new text slides in.
        tf->setX(_stageWidth + 10);
        (which == 1 ? _len1 : _len2) = widthOf(message);
    }
    _index += 1;
}

void SysMsgScroll::callFun() {
    // Type 1 moves only the first field, type 2 only the second, and any other value both. Each
    // step is one unit from an integer position to the right of the target, so the equality tests
    // can't jump over it.
    if (_type == 1) {
        _text1->setX(xOf(_text1.get()) - 1);
        if (xOf(_text1.get()) == _point1) {
            // The second field may have been refilled since its turning point was last worked out,
            // so this is renewed before type 2 relies on it.
            checkText2();
            _type = 3;
        }
    } else if (_type == 2) {
        _text2->setX(xOf(_text2.get()) - 1);
        if (xOf(_text2.get()) == _point2) {
            checkText1();
            _type = 3;
        }
    } else {
        _text1->setX(xOf(_text1.get()) - 1);
        _text2->setX(xOf(_text2.get()) - 1);
        // A field has left once its x equals minus its length, such as -270. It is refilled at the
        // right and waits there while the other moves alone, until that one's end has reached its
        // turning point.
        if (xOf(_text1.get()) == -_len1) {
            updataText(_text1.get(), 1);
            _type = 2;
        } else if (xOf(_text2.get()) == -_len2) {
            updataText(_text2.get(), 2);
            _type = 1;
        }
    }
}

void SysMsgScroll::checkText1() {
    _point1 = _stageWidth - _len1 - 400;
}

void SysMsgScroll::checkText2() {
    _point2 = _stageWidth - _len2 - 400;
}

}  // namespace game::ui::baseUI
