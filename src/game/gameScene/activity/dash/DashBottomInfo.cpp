/*
 * Fills the bar at the foot of the climb page with one of two faces, each on a sprite of its own
 * above a shared background. addLogin and addBattleBottom each hide the other's sprite, build
 * their own on first use and then write the current values, so they can be called in any order and
 * any number of times. The climb face is split again into a buff line and a stage line, which its
 * type argument shows, hides or shifts.
 */
#include "game/gameScene/activity/dash/DashBottomInfo.h"

#include "game/Global.h"
#include "game/gameScene/activity/Activity.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"

namespace game::gameScene::activity::dash {

namespace {

using engine::text::TextField;
using items::TextBgItem;
using tools::Lang;

// Attaches the text to the given sprite, so hiding or moving that sprite takes the text with it.
platform::Ref<TextField> barText(engine::display::Sprite* face, int32_t width,
                                 const std::string& text, double x, double y, uint32_t colour,
                                 bool bold) {
    auto tf = platform::make<TextField>(width, 35, text, Global::BASEFONT, 25, colour, bold);
    tf->setHAlign("left");
    tf->setX(x);
    tf->setY(y);
    face->addChild(tf.get());
    return tf;
}

// A buff's rate followed by "%"; nothing when the buff has no such rate.
std::string rateText(const platform::Json& buff, const char* key) {
    const auto rate = tools::Record::textField(buff, key);
    return rate ? *rate + "%" : std::string();
}

// The position is relative to the line's sprite, so the item follows when addBattleBottom shifts
// the line.
platform::Ref<TextBgItem> buffItem(engine::display::Sprite* line, const std::string& text,
                                   int32_t icon, double x, double y) {
    auto item = platform::make<TextBgItem>(text, 0, 22, 0xFFFFFF, true);
    item->addIcon(icon, -25, 0);
    item->setHAlign("left");
    item->setX(x);
    item->setY(y);
    line->addChild(item.get());
    return item;
}

}  // namespace

DashBottomInfo::DashBottomInfo() {
    // Sets the height of the background. The two lines start at 10 and 50 below its top and are 35
    // high, so the lower one ends at 85, inside the 100.
    bottomHig = 100;
    _bottomBg = platform::make<tools::DrawRectangle>(int32_t(Activity::stageWidth()), bottomHig,
                                                     0x000000, 0.5, tools::DrawRectangle::RECT);
    addChild(_bottomBg.get());
}

void DashBottomInfo::addLogin(int32_t topStar, int32_t topPoints,
                              const std::optional<std::string>& topRank) {
    // The climb face may not have been built yet, hence the test.
    if (_batSpr) _batSpr->setVisible(false);
    const auto& lang = Lang::gi();
    if (!_enSpr) {
        _enSpr = platform::make<engine::display::Sprite>();
        addChild(_enSpr.get());
        // Measured from the background, so both lines follow its position.
        const double top = _bottomBg->y() + 10;
        _info1 =
            barText(_enSpr.get(), 400, lang.getActivity("dashmaxtime"), 20, top, 0xFFFFFF, false);
        _infoTf1 = barText(_enSpr.get(), 100, "", 240, top, 0xFFFFFF, false);
        _info2 =
            barText(_enSpr.get(), 100, lang.getActivity("dashstar"), 400, top, 0xFFFFFF, false);
        _infoTf2 = barText(_enSpr.get(), 100, "", 460, top, 0xFFFFFF, false);
        _info3 = barText(_enSpr.get(), 400, lang.getActivity("dashawardrank"), 20, top + 40,
                         0xFFFFFF, false);
        // Below the first line's value: at 400 a rank past the list ("20名以外") ran under
        // the page's rank button (from 530).
        _infoTf3 = barText(_enSpr.get(), 200, "", 240, top + 40, 0xFFFFFF, false);
    }
    // Needed on every call, not just the first, because addBattleBottom may have hidden this face
    // since.
    _enSpr->setVisible(true);
    // The parameters come in the other order than the display: topPoints fills the first value and
    // topStar the second.
    _infoTf1->setText(std::to_string(topPoints));
    _infoTf2->setText(std::to_string(topStar));
    std::string rank = topRank.value_or("");
    // The 20 is fixed and not taken from the text, so the number before the plus sign is dropped.
    if (rank.find('+') != std::string::npos) rank = "20" + lang.getSentence("rankover");
    _infoTf3->setText(rank);
}

void DashBottomInfo::addBattleBottom(const platform::Json& buff, int32_t stage, int32_t star,
                                     int32_t type) {
    if (_enSpr) _enSpr->setVisible(false);
    const auto& lang = Lang::gi();
    if (!_batSpr) {
        _batSpr = platform::make<engine::display::Sprite>();
        addChild(_batSpr.get());
        // The buff line and the stage line get separate sprites so that the switch below can show
        // or move one without the other.
        _addInfo = platform::make<engine::display::Sprite>();
        _batSpr->addChild(_addInfo.get());
        _stageInfo = platform::make<engine::display::Sprite>();
        _batSpr->addChild(_stageInfo.get());
        const double top = _bottomBg->y() + 10;
        _binfo1 =
            barText(_addInfo.get(), 150, lang.getActivity("dashcurrbuff"), 10, top, 0xFFFFFF, true);
        _binfo2 = barText(_stageInfo.get(), 300, lang.getActivity("dashmaxtime"), 10, top + 40,
                          0xFFFFFF, true);
        _binfo3 = barText(_stageInfo.get(), 100, lang.getActivity("dashstar"), 330, top + 40,
                          0xFFFFFF, true);
    }
    _batSpr->setVisible(true);
    switch (type) {
        case 3:
            _addInfo->setVisible(false);
            _stageInfo->setVisible(false);
            break;
        case 2:
            // Alone in the bar, the buff line moves from 10 to 30, which puts its 35 high text
            // near the middle of the 100.
            _addInfo->setY(20);
            _stageInfo->setVisible(false);
            _addInfo->setVisible(true);
            break;
        case 1:
            // Undoes the shift and the hiding that an earlier call with type 2 or 3 may have left.
            _addInfo->setY(0);
            _addInfo->setVisible(true);
            _stageInfo->setVisible(true);
            break;
        default:
            break;
    }
    const double top = _binfo1->y();
    // The four items are created together, so testing the first stands for all. They are 90 apart:
    // 150, 240, 330 and 420.
    if (!_hpItem) {
        _hpItem = buffItem(_addInfo.get(), rateText(buff, "hp_rate"), TextBgItem::ITHP, 150, top);
        _atkItem = buffItem(_addInfo.get(), rateText(buff, "atk_rate"), TextBgItem::ITATK,
                            _hpItem->x() + 90, top);
        _defItem = buffItem(_addInfo.get(), rateText(buff, "def_rate"), TextBgItem::ITDEF,
                            _atkItem->x() + 90, top);
        _wisItem = buffItem(_addInfo.get(), rateText(buff, "wis_rate"), TextBgItem::ITWIS,
                            _defItem->x() + 90, top);
    } else {
        // Writes all four rates again, so one that the new buff lacks is emptied instead of
        // keeping its old figure.
        _hpItem->setText(rateText(buff, "hp_rate"));
        _atkItem->setText(rateText(buff, "atk_rate"));
        _defItem->setText(rateText(buff, "def_rate"));
        _wisItem->setText(rateText(buff, "wis_rate"));
    }
    // Both values are made together, so one test is enough. They share the y of the stage line's
    // label, and the second stands at 330 + 70 = 400.
    if (!_binfoTf2) {
        _binfoTf2 = barText(_stageInfo.get(), 100, "", 270, _binfo2->y(), 0xE5D741, true);
        _binfoTf3 =
            barText(_stageInfo.get(), 100, "", _binfo3->x() + 70, _binfo2->y(), 0xE5D741, true);
    }
    // Written for every type, even while the stage line is hidden.
    _binfoTf2->setText(std::to_string(stage));
    _binfoTf3->setText(std::to_string(star));
}

}  // namespace game::gameScene::activity::dash
