/*
 * Builds one static page of item widgets with sample data, so that their looks and their taps can
 * be checked by eye and through the trace output. The constructor picks one card id from the
 * loaded configuration and lays the background sheet, then the add methods place their widgets at
 * fixed stage positions. Most widgets get their trace callbacks first, then a record, then the
 * call that loads the picture. Taps come back through an event listener or a plain function, and
 * both end in a trace line that names the record. The configuration must be loaded before the page
 * is made.
 */
#include "app/ItemGallery.h"

#include <string>

#include "app/placed.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "game/items/Card.h"
#include "game/items/CardHeadIcon.h"
#include "game/items/CardHeadItem.h"
#include "game/items/EquipmentItemIcon.h"
#include "game/items/OtherItem.h"
#include "game/items/PropertyIcon.h"
#include "game/items/PropsItem.h"
#include "game/items/PropsSelectItem.h"
#include "game/model/CardVo.h"
#include "game/model/EquipmentVo.h"
#include "game/model/ItemVo.h"
#include "game/model/SkillVo.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "game/tools/TextureLoader.h"
#include "game/ui/WidgetAssets.h"
#include "platform/Trace.h"

namespace app {

namespace {

using platform::Function;
using platform::make;
using platform::Ref;

// The line is captured by value because the function runs later, when the caller's string may be
// gone.
Function traced(const std::string& line) {
    return Function([line] { platform::testTrace(line); });
}

// The key is tested first because indexing a const row cannot add a missing one; a row without an
// id hands a null value to the converter instead.
int32_t idOf(const platform::Json& row) {
    return game::tools::Record::intValue(row.contains("id") ? row["id"] : platform::Json());
}

// Each call makes a new record, so a caller may change amounts or recruit fields without touching
// the other widgets' cards.
Ref<game::model::CardVo> galleryCard(int32_t cardId) {
    auto card = make<game::model::CardVo>(platform::Json{{"cardId", cardId}});
    card->cardId = cardId;
    card->level = 12;
    card->breach = 2;
    card->exp = 40;
    card->nextExp = 100;
    card->money = 1500;
    return card;
}

// The record of a tap event, named by its kind and number.
std::string recordName(const platform::Value& data) {
    // A null object fails each cast below and ends as "none", so an event without a record still
    // gets its trace line.
    auto* object = data.asObject();
    if (auto* card = dynamic_cast<game::model::CardVo*>(object))
        return "card " + std::to_string(card->cardId);
    if (auto* equipment = dynamic_cast<game::model::EquipmentVo*>(object))
        return "equipment " + std::to_string(equipment->id);
    if (auto* skill = dynamic_cast<game::model::SkillVo*>(object))
        return "skill " + std::to_string(skill->id);
    if (auto* item = dynamic_cast<game::model::ItemVo*>(object))
        return "item " + std::to_string(item->id);
    return "none";
}

// For a tap on card 7 the line is the event's type followed by " card 7".
void itemGalleryTraceEvent(engine::events::Event* event) {
    platform::testTrace(event->type() + " " + recordName(event->data()));
}

}  // namespace

// Entries that are not objects are skipped: {"1": 5, "2": {"id": 7}} gives {"id": 7}. First means
// first in the table's own iteration order, which need not be numeric. The row is returned as a
// copy, and a table that is no object gives {}.
platform::Json ItemGallery::firstRow(const platform::Json& table) {
    if (table.is_object()) {
        for (const auto& row : table) {
            if (row.is_object()) return row;
        }
    }
    return platform::Json::object();
}

ItemGallery::ItemGallery() {
    // Must come before the add methods, which build their sample cards from this id.
    mCardId = idOf(firstRow(game::tools::Config::gi().cards));
    // The face and the heads stand on a light sheet, as on their lists in the game: their names
    // are dark.
    if (auto paper = game::ui::WidgetAssets::getBgUI("u_contentbgb")) {
        // Added before the widgets so that it lies behind them. It covers x 10 to 630 and y 30 to
        // 200; without the texture the page simply has no sheet.
        auto sheet = placed(this, make<engine::display::Image>(paper.get()), 10, 30);
        sheet->setWidth(620);
        sheet->setHeight(170);
    }
    addFace();
    addHeads();
    addIcons();
    addSlots();
    addRows();
}

void ItemGallery::addFace() {
    auto face = make<game::items::Card>(platform::Value(), nullptr, true, true);
    // Set before the record, so that a picture that arrives at once is traced too.
    face->loadOverFun = traced("card face picture shown");
    face->setVo(galleryCard(mCardId));
    placed(this, face, 20, 80);
    // Small enough to leave the heads room, large enough for the experience text to read.
    face->setScaleX(0.62);
    face->setScaleY(0.62);
}

void ItemGallery::addHeads() {
    auto head = placed(this, make<game::items::CardHeadIcon>(false, true, true), 270, 40);
    head->addEventListener(game::items::CardHeadIcon::CLICK_ON_CARD_HEAD, itemGalleryTraceEvent);
    head->loadOverFun = traced("card head shown");
    head->setVo(galleryCard(mCardId));
    head->loadIcon(true);
    head->setSelectBox(true);

    auto fragments =
        placed(this, make<game::items::CardHeadItem>(game::items::CardHeadItem::SHADOW), 420, 40);
    // A record of its own, because the amount of 3 belongs to this fragment head only.
    auto entry = galleryCard(mCardId);
    entry->amount = 3;
    fragments->setVo(entry);
    fragments->loadIcon(true);
}

void ItemGallery::addIcons() {
    auto equipment = make<game::model::EquipmentVo>(firstRow(game::tools::Config::gi().equipments));
    // The record comes from a configuration row, so the row's id serves as its type id too. It is
    // set before the icon receives the record.
    equipment->eqTypeId = equipment->id;
    auto gear = placed(this, make<game::items::EquipmentItemIcon>(true, true), 270, 230);
    gear->addEventListener(game::items::EquipmentItemIcon::CLICK_PROPS_PAN, itemGalleryTraceEvent);
    gear->loadOver = traced("equipment icon shown");
    gear->setVo(equipment.get());
    gear->loadItemIcon();
    gear->beEqupment();

    auto skill = make<game::model::SkillVo>(firstRow(game::tools::Config::gi().skill));
    auto skillIcon = placed(this, make<game::items::EquipmentItemIcon>(true, true), 400, 230);
    skillIcon->addEventListener(game::items::EquipmentItemIcon::CLICK_PROPS_PAN,
                                itemGalleryTraceEvent);
    skillIcon->setVo(skill.get());
    skillIcon->loadItemIcon();
    skillIcon->addName();

    auto card = placed(this, make<game::items::EquipmentItemIcon>(false), 520, 230);
    card->setCardVO(galleryCard(mCardId));
    card->loadIcon(true);
    card->onLineUp();
}

void ItemGallery::addSlots() {
    auto item = make<game::model::ItemVo>(firstRow(game::tools::Config::gi().items));
    auto slot = placed(this, make<game::items::PropsItem>(true), 40, 440);
    slot->addEventListener(game::items::PropsItem::CLICK_ITEM, itemGalleryTraceEvent);
    slot->loadOverFun = traced("item slot shown");
    slot->setData(item);
    slot->loadItemIcon();
    slot->addItemNum(12);

    // The function given to the constructor takes the place of the event listener used for the
    // slot above. For image 7 and index 1 it traces "reward 7 1".
    auto reward = placed(
        this,
        make<game::items::OtherItem>(Function([](int32_t imgId, int32_t index) {
                                         platform::testTrace("reward " + std::to_string(imgId) +
                                                             " " + std::to_string(index));
                                     }),
                                     game::tools::TextureLoader::PROPS),
        200, 440);
    reward->setImgId(item->id);
    reward->index = 1;
    reward->loadOverFun = traced("reward icon shown");
    reward->setRarity("A");
    // The key is built from the same id as the image: item 7 gives "props_7".
    reward->setImgKey("props_" + std::to_string(item->id));
    reward->setNum(5, true);
    reward->addName(item->name);

    auto property = placed(this, make<game::items::PropertyIcon>(), 370, 470);
    property->setPropertyIcon(game::items::PropertyIcon::ATTACK);
}

void ItemGallery::addRows() {
    // Makes the tap function for one side of a row. Only the pointer to the side's name is
    // captured, so pass string literals, which live as long as the program. A left tap on card 7
    // in row 1 traces "row left card 7 1".
    const auto rowTapped = [](const char* side) {
        return Function([side](platform::Value record, int32_t index) {
            platform::testTrace(std::string(side) + " " + recordName(record) + " " +
                                std::to_string(index));
        });
    };
    auto cardRow = placed(this, make<game::items::PropsSelectItem>(), 40, 620);
    cardRow->clickLeftFun = rowTapped("row left");
    cardRow->clickFun = rowTapped("row right");
    cardRow->index = 0;
    cardRow->setVo(galleryCard(mCardId));
    cardRow->addCardData(game::items::PropsSelectItem::BGTYPE1);

    // The amount equals recruitNum, 3 of 3, so the row stands for a card whose fragments suffice
    // to recruit it.
    auto fragments = galleryCard(mCardId);
    fragments->amount = 3;
    fragments->shaStatus = 2;
    fragments->recruitNum = 3;
    fragments->hasRecruit = true;
    auto fragmentRow = placed(this, make<game::items::PropsSelectItem>(), 40, 760);
    fragmentRow->clickLeftFun = rowTapped("row left");
    fragmentRow->clickFun = rowTapped("row right");
    // Differs from the card row's 0, so the trace tells apart taps on two rows that show the same
    // card id.
    fragmentRow->index = 1;
    fragmentRow->setVo(fragments);
    fragmentRow->addShodowData(game::items::PropsSelectItem::BGTYPE1);
}

}  // namespace app
