/*
 * Lays out the line where a name is typed or drawn at random, and keeps the shown text as the one
 * copy of that name. A tap on the box opens the text input, whose answer comes back through
 * sureCallBack(); the random button joins one entry of each list. Both write into _nameTf, and
 * nickName() reads it back. destroy() stops the taps and takes the parts down.
 */
#include "game/ui/login/ChooseNamePan.h"

#include "game/Global.h"
#include "game/managers/TouchObject.h"
#include "game/tools/Lang.h"
#include "game/tools/MessageAlert.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Random.h"

namespace game::ui::login {
namespace {

// Family names and prefixes of the heroes of old tales, and their given names. The longest
// family part (2) and the longest given name (2) make 4 characters, well within the limit.
constexpr const char* kFirstNames[] = {
    "慕容", "上官", "欧阳", "司徒", "东方", "南宫", "西门", "独孤", "令狐", "诸葛", "公孙", "轩辕",
    "皇甫", "夏侯", "长孙", "宇文", "司马", "端木", "百里", "呼延", "赵",   "钱",   "孙",   "李",
    "周",   "吴",   "郑",   "王",   "冯",   "陈",   "楚",   "卫",   "蒋",   "沈",   "韩",   "杨",
    "朱",   "秦",   "许",   "何",   "吕",   "施",   "张",   "孔",   "曹",   "严",   "华",   "金",
    "魏",   "陶",   "姜",   "谢",   "苏",   "潘",   "叶",   "云",   "风",   "雷",   "萧",   "萧"};

// With a family part of 2 characters, an entry here can have at most 5, since the joined name must
// stay within the MAX_NAME of 7.
constexpr const char* kLastNames[] = {
    "无忌", "逍遥", "寻欢", "飞燕", "惊鸿", "长风", "若尘", "青云", "星河", "天行", "问天",
    "破军", "凌霄", "落雪", "听雨", "流云", "紫烟", "清风", "明月", "晓峰", "子墨", "如烟",
    "怀瑾", "云舒", "千秋", "不败", "凤舞", "龙吟", "剑心", "秋水", "一刀", "小白", "大侠",
    "三少", "七郎", "九歌", "傲天", "孤城", "铁心", "冷锋", "白衣", "红袖", "青衣", "暮雪",
    "初晴", "望舒", "苍穹", "无双", "玄机", "破晓", "踏歌", "醉月", "浮生", "归尘", "忘忧",
    "念慈", "惜朝", "沧海", "长歌", "书生", "小龙", "小龙"};

// Allocated once and not deleted, so no destructor runs on the held panel at program exit.
platform::Ref<ChooseNamePan>& chooseNamePanInstance() {
    static auto* single = new platform::Ref<ChooseNamePan>;
    return *single;
}

}  // namespace

ChooseNamePan* ChooseNamePan::gi() {
    if (!chooseNamePanInstance()) chooseNamePanInstance() = platform::make<ChooseNamePan>();
    return chooseNamePanInstance().get();
}

const RunState::Entry ChooseNamePan::runState{RunState::Part::Screens,
                                              [] { chooseNamePanInstance() = nullptr; }};

ChooseNamePan::ChooseNamePan()
    : firstName(std::begin(kFirstNames), std::end(kFirstNames)),
      lastName(std::begin(kLastNames), std::end(kLastNames)) {
    // Taken once here; onRandomClick() draws by these counts, so a list changed later needs its
    // count changed too.
    _firstLen = static_cast<int32_t>(firstName.size());
    _lastLen = static_cast<int32_t>(lastName.size());

    _username = platform::make<engine::text::TextField>(
        200, 40, tools::Lang::gi().getSentence("usernnnn"), Global::BASEFONT, 30, 0x000000, true);
    addChild(_username.get());
    _username->setHAlign("left");

    const double boxX = _username->x() + 110;
    // Without the texture the box has no background and _nameBg stays null, which destroy() allows
    // for.
    if (auto textures = WidgetAssets::getScale9BgUI("u_inputmsg")) {
        _nameBg = platform::make<toolkit::display::Scale9Image>(textures.get(), 1.0);
        _nameBg->setWidth(200);
        _nameBg->setHeight(50);
        _nameBg->setX(boxX);
        addChild(_nameBg.get());
    }

    // Inside the field's fixed corners (its nine-slice grid, 20), whose ornaments would lie
    // under the first and last characters; a long name shrinks to the width between them.
    constexpr double inset = 20;
    _nameTf = platform::make<engine::text::TextField>(static_cast<int32_t>(200 - 2 * inset), 40, "",
                                                      Global::NAMEFONT, 24, 0xFFFFFF, true);
    addChild(_nameTf.get());
    _nameTf->setHAlign("left");
    _nameTf->setAutoScale(true);
    // With the label at x 0 the box starts at 110 and the name at 130, 160 wide, so it ends 20
    // before the box does at 310.
    _nameTf->setX(boxX + inset);
    _nameTf->setY(5);
    auto to = platform::make<managers::TouchObject>(_nameTf.get());
    to->click = platform::Function::weak(this, &ChooseNamePan::onNameClick);
    _tm = platform::make<managers::TouchManager>();
    _tm->add(to.get());

    _randomBtn = platform::make<button::OrangeButton>(
        platform::Function::weak(this, &ChooseNamePan::onRandomClick),
        tools::Lang::gi().getBtn("random"));
    addChild(_randomBtn.get());
    // The button's face at 100 x 50.
    if (_randomBtn->width() > 0 && _randomBtn->height() > 0) {
        // The scale is worked out from the unscaled size, so a face 125 wide gets 0.8; a size of 0
        // is skipped to avoid dividing by it.
        _randomBtn->setScaleX(100 / _randomBtn->width());
        _randomBtn->setScaleY(50 / _randomBtn->height());
    }
    _randomBtn->setX(boxX + 206);
}

std::string ChooseNamePan::nickName() const {
    return _nameTf ? _nameTf->text() : std::string();
}

void ChooseNamePan::destroy() {
    // Stops taps before the parts they act on go. The references stay set, so nickName() still
    // reads the name afterwards.
    if (_tm) _tm->dispose();
    _tm = nullptr;
    for (engine::display::DisplayObject* part :
         {static_cast<engine::display::DisplayObject*>(_username.get()),
          static_cast<engine::display::DisplayObject*>(_nameBg.get()),
          static_cast<engine::display::DisplayObject*>(_nameTf.get()),
          static_cast<engine::display::DisplayObject*>(_randomBtn.get())}) {
        if (part) part->removeFromParent(true);
    }
}

void ChooseNamePan::onNameClick(engine::events::Event*) {
    tools::MessageAlert::gi()->openTextInputDialog(
        tools::Lang::gi().getBtn("usernnnn"),
        platform::Function::weak(this, &ChooseNamePan::sureCallBack), MAX_NAME);
}

void ChooseNamePan::sureCallBack(const std::string& name) {
    _nameTf->setText(name);
}

void ChooseNamePan::onRandomClick() {
    const int32_t i = platform::Random::below(_firstLen);
    const int32_t j = platform::Random::below(_lastLen);
    // Index 1 of the family parts with index 5 of the given names makes 上官长风. The result replaces
    // a typed name.
    _nameTf->setText(firstName[i] + lastName[j]);
}

}  // namespace game::ui::login
