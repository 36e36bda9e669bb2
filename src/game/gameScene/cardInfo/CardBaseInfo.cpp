/*
 * Keeps the four values in parallel arrays, where one index stands for the same value in cells,
 * plates and numbers. The constructor builds the cells with their named plates; setBaseDate then
 * colours the plates, places the cells again and writes the values. In named mode these go into
 * number texts made on the first such call, otherwise into the plates. Without the cells, as with
 * any type but BASE_INFO, placing and filling return at once.
 */
#include "game/gameScene/cardInfo/CardBaseInfo.h"

#include <algorithm>
#include <string>

#include "game/model/CardVo.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"

namespace game::gameScene::cardInfo {

namespace {

// The order here must match VALUE_ICONS, valueNames, CURRENT and the cases of cardValue: they are
// all read with the same index, so moving one entry alone would put a number beside the wrong name
// or icon.
constexpr std::array<const char*, 4> BASE_FIELDS{"baseHp", "baseAtk", "baseDef", "baseWis"};
constexpr std::array<int32_t, 4> VALUE_ICONS{items::TextBgItem::ITHP, items::TextBgItem::ITATK,
                                             items::TextBgItem::ITDEF, items::TextBgItem::ITWIS};

std::array<std::string, 4> valueNames() {
    const auto& lang = tools::Lang::gi();
    return {lang.getSentence("blood"), lang.getSentence("attack"), lang.getSentence("defense"),
            lang.getSentence("resolve")};
}

// Where the plate's icon starts in its cell, and the space kept between a name and its number.
constexpr double PLATE_X = 35;
constexpr double ICON_X = PLATE_X - 30;
constexpr double NAME_GAP = 4;

int32_t cardValue(const model::CardVo& card, int i, bool isBase) {
    switch (i) {
        case 0:
            return isBase ? card.baseHp : card.hp;
        case 1:
            return isBase ? card.baseAtk : card.atk;
        case 2:
            return isBase ? card.baseDef : card.def;
        default:
            return isBase ? card.baseWis : card.wis;
    }
}

// A CardVo is tried first, then JSON; a value that is neither, or JSON that is absent, gives 0.
int32_t recordValue(const platform::Value& record, int i, bool isBase) {
    if (auto* card = record.as<model::CardVo>()) return cardValue(*card, i, isBase);
    if (!record.isJson() || !record.asJson()) return 0;
    static constexpr std::array<const char*, 4> CURRENT{"hp", "atk", "def", "wis"};
    return tools::Record::intField(*record.asJson(), isBase ? BASE_FIELDS[i] : CURRENT[i]);
}

}  // namespace

CardBaseInfo::CardBaseInfo(int32_t type, int32_t bType, int32_t spacing, bool hasBg,
                           engine::textures::TextureAtlas*)
    : _hoffset(spacing), _hasBg(hasBg) {
    if (type == BASE_INFO) setTopInfo(bType);
}

void CardBaseInfo::setTopInfo(int32_t type) {
    if (!_topInfo) {
        _topInfo = platform::make<engine::display::Sprite>();
        addChild(_topInfo.get());
        for (auto& cell : _cells) {
            cell = platform::make<engine::display::Sprite>();
            _topInfo->addChild(cell.get());
        }
        const auto names = valueNames();
        for (int i = 0; i < 4; ++i) {
            _plates[i] = platform::make<items::TextBgItem>(
                names[i], _hasBg ? items::TextBgItem::SMALL : 0, 25, 0xFFFFFF, true, nullptr);
            _plates[i]->setX(PLATE_X);
            // The icon's offset counts from the plate, not the cell: 5 - 35 = -30, so it starts at
            // x 5 in the cell.
            _plates[i]->addIcon(VALUE_ICONS[i], ICON_X - PLATE_X, 0);
            _cells[i]->addChild(_plates[i].get());
            _plates[i]->setHAlign("left");
        }
    }
    setArr(type);
}

// Every call first puts all cells back into one row and the cases then move some of them, so
// switching layouts leaves nothing behind from the last one. With a spacing of 150 the row stands
// at x 30, 180, 330 and 480.
void CardBaseInfo::setArr(int32_t type) {
    if (!_topInfo) return;
    auto& [blood, attack, defense, resolve] = _cells;
    blood->setX(30);
    attack->setX(blood->x() + _hoffset);
    defense->setX(attack->x() + _hoffset);
    resolve->setX(defense->x() + _hoffset);
    for (auto& cell : _cells) cell->setY(0);
    switch (type) {
        // The second column is fixed at x 150 here, whatever the spacing.
        case STWOROW:
            defense->setX(blood->x());
            attack->setX(150);
            resolve->setX(150);
            resolve->setY(blood->y() + 50);
            defense->setY(blood->y() + 50);
            break;
        case FOURROW:
            resolve->setX(blood->x());
            defense->setX(blood->x());
            attack->setX(blood->x());
            // Each y is read from the cell above, so these lines must keep their order: 50, 100,
            // 150.
            attack->setY(blood->y() + 50);
            defense->setY(attack->y() + 50);
            resolve->setY(defense->y() + 50);
            break;
        // Defense goes under blood's column and resolve under attack's. The row distance is the
        // caller's voffset, and a negative one such as the default -48 puts this pair above the
        // first.
        case TWOROW:
            defense->setX(blood->x());
            resolve->setX(attack->x());
            resolve->setY(blood->y() + _voffset);
            defense->setY(blood->y() + _voffset);
            break;
        default:
            break;
    }
}

void CardBaseInfo::setBaseDate(const platform::Value& cardVO, int32_t type, bool hasName,
                               uint32_t fontColor, int32_t voffset, bool isBase) {
    if (!_topInfo) return;
    for (auto& plate : _plates) plate->setColor(fontColor);
    // Stored before setArr, which reads it for the two-row layout.
    _voffset = voffset;
    setArr(type);
    const bool isCard = cardVO.as<model::CardVo>() != nullptr;
    for (int i = 0; i < 4; ++i) {
        if (hasName) {
            const std::string text = std::to_string(recordValue(cardVO, i, isBase));
            // The number's place and width are worked out once, from the name drawn at that time;
            // later calls change only the text.
            if (!_numbers[i]) {
                // The number starts after the drawn name and ends before the next cell's icon,
                // shrinking to fit there: at 60 it would stand over the name.
                const double x = std::max(60.0, nameRight(i) + NAME_GAP);
                // With spacing 150 and a name ending at 95, x is 99 and the width 150 + 5 - 4 - 99
                // = 52. A name ending at 50 gives x 60 and width 91. The floor of 40 keeps a
                // usable field after a long name.
                const double width = std::max(40.0, _hoffset + ICON_X - NAME_GAP - x);
                _numbers[i] = platform::make<engine::text::TextField>(
                    platform::toInt32(width), 35, text, "BASEFONT", 25, 0xF7D40A, true);
                _numbers[i]->setHAlign("left");
                _numbers[i]->setAutoScale(true);
                _numbers[i]->setX(x);
                _cells[i]->addChild(_numbers[i].get());
            } else {
                _numbers[i]->setText(text);
            }
        } else if (isCard) {
            // The number takes the place of the name the plate was built with, and no later call
            // writes the name back.
            _plates[i]->setText(std::to_string(recordValue(cardVO, i, isBase)));
        } else {
            // A plain record always shows its base values.
            std::string text = "0";
            if (cardVO.isJson() && cardVO.asJson())
                text = tools::Record::textField(*cardVO.asJson(), BASE_FIELDS[i]).value_or("0");
            _plates[i]->setText(text);
        }
    }
}

// Adds up the plate's place in the cell, the text field's place in the plate and the right edge of
// the drawn letters: 35 + 0 + 56 gives 91. When nothing is drawn, the start of the field is used
// instead.
double CardBaseInfo::nameRight(int i) const {
    engine::text::TextField* name = _plates[i]->textTf();
    const auto drawn = name->textBounds();
    if (drawn.width <= 0) return _plates[i]->x() + name->x();
    return _plates[i]->x() + name->x() + drawn.right();
}

platform::Ref<engine::display::Image> CardBaseInfo::getImage(engine::textures::Texture* tu) {
    return platform::make<engine::display::Image>(tu);
}

}  // namespace game::gameScene::cardInfo
