/*
 * Fills a reward row with a picture, a name and a count, and offers helpers that add a heading and
 * a list to a parent. addIcon() and addTexts() must run first, because show() writes to the parts
 * they create without checking them. showRecord() turns a plain record or a card, item, skill or
 * equipment object into the picture key, rarity, name and count and passes them to show(). When
 * the picture has loaded or failed, iconPlaced() calls _loadOver with the row.
 */
#include "game/ui/windows/AwardRow.h"

#include "game/Global.h"
#include "game/managers/CardManager.h"
#include "game/model/CardVo.h"
#include "game/model/EquipmentVo.h"
#include "game/model/ItemVo.h"
#include "game/model/SkillVo.h"
#include "game/tools/Lang.h"
#include "game/tools/TextureLoader.h"
#include "game/ui/fillList.h"
#include "platform/Convert.h"
#include "platform/Function.h"
#include "platform/ownProperty.h"
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::ui::windows {
namespace {

// A record's own text property: empty when it has none or holds null.
std::string ownText(const platform::Value& record, std::string_view key) {
    const platform::Value value = platform::ownProperty(record, key);
    return value.isNullish() ? std::string() : platform::toString(value);
}

platform::Ref<engine::text::TextField> rowText(int32_t width, int32_t height,
                                               const std::string& text, uint32_t color) {
    auto field = platform::make<engine::text::TextField>(width, height, text, Global::BASEFONT, 25,
                                                         color, true);
    field->setHAlign("left");
    return field;
}

}  // namespace

void AwardRow::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

void AwardRow::addIcon() {
    _propItem = platform::make<items::OtherItem>(nullptr, 0);
    // A failed picture reports in the same way as a loaded one, so whoever waits on _loadOver
    // hears of both.
    _propItem->loadOverFun = platform::Function::weak(this, &AwardRow::iconPlaced);
    _propItem->loadFaultFun = platform::Function::weak(this, &AwardRow::iconPlaced);
    addChild(_propItem.get());
}

void AwardRow::addTexts(bool plateHigh) {
    _nameTf = rowText(200, 35, "", 0x492100);
    _nameTf->setX(120);
    _nameTf->setY(10);
    addChild(_nameTf.get());
    _numItem = platform::make<items::TextBgItem>("", items::TextBgItem::LONG, 25, 0xFFFFFF, true);
    _numItem->setBgSize(220);
    _numItem->setX(_nameTf->x());
    _numItem->setY(_nameTf->y() + 40);
    addChild(_numItem.get());
    // The plate's height is read after setBgSize() and cut to a whole number; both number texts
    // take it, or 35. With the name at x 120, the caption starts at 130 and the count at 186.
    const int32_t numHeight = plateHigh ? platform::toInt32(_numItem->height()) : 35;
    _numInfo = rowText(120, numHeight, tools::Lang::gi().getSentence("num"), 0xFFFFFF);
    _numInfo->setX(_numItem->x() + 10);
    _numInfo->setY(_numItem->y());
    addChild(_numInfo.get());
    _numTf = rowText(100, numHeight, "", 0xFFFF00);
    _numTf->setX(_numInfo->x() + 56);
    _numTf->setY(_numItem->y());
    addChild(_numTf.get());
}

void AwardRow::show(const std::string& key, std::string rarity, const std::string& name,
                    const std::string& num) {
    // An empty rarity, as from a card without a config row, is shown as "D".
    if (rarity.empty()) rarity = "D";
    _propItem->setImgKey(key);
    _propItem->setRarity(rarity);
    _nameTf->setText(name);
    _numTf->setText(num);
}

// A plain record with id 5 and num 3 ends as key "5", rarity "D", an empty name and count "3";
// with no num the count is "1". The known types below overwrite these first values, apart from an
// item's rarity.
void AwardRow::showRecord(const platform::Value& record, std::optional<int32_t> otherKind) {
    int32_t id = platform::hasOwnProperty(record, "id")
                     ? platform::toInt32(platform::ownProperty(record, "id"))
                     : 0;
    std::string name = ownText(record, "name");
    std::string rarity = ownText(record, "rarity");
    std::string num = platform::hasOwnProperty(record, "num")
                          ? std::to_string(platform::toInt32(platform::ownProperty(record, "num")))
                          : "1";
    std::string prefix;
    // The picture's kind is set at every fill: a row reused for another kind of reward loads
    // the new reward's picture from the right place.
    std::optional<int32_t> kind = otherKind;
    // An item, skill or equipment record: its own fields (an item keeps the record's rarity).
    const auto known = [&](const char* kindPrefix, int32_t kindId, int32_t pictureKind,
                           std::string kindName, std::optional<std::string> kindRarity,
                           int32_t count) {
        prefix = kindPrefix;
        id = kindId;
        kind = pictureKind;
        name = std::move(kindName);
        // nullopt keeps the record's own rarity, while an empty text replaces it and becomes "D"
        // in show().
        if (kindRarity) rarity = std::move(*kindRarity);
        num = std::to_string(count);
    };
    if (auto* card = record.as<model::CardVo>()) {
        prefix = "cardHead_";
        id = card->cardId;
        kind = tools::TextureLoader::CARDHEAD;
        // Cleared first, so a card with no config row shows an empty name rather than the record's
        // own.
        name.clear();
        rarity.clear();
        if (const platform::Json* row = managers::CardManager::gi().getCardConfigData(id)) {
            if (row->contains("name") && !(*row)["name"].is_null())
                name = platform::toString((*row)["name"]);
            if (row->contains("rarity") && !(*row)["rarity"].is_null())
                rarity = platform::toString((*row)["rarity"]);
        }
        num = "1";
    } else if (auto* item = record.as<model::ItemVo>()) {
        // An item with id 0 and itemId 31 gives "props_31"; itemId is also used for a negative id,
        // whereas a skill or equipment falls back just on 0.
        known("props_", item->id > 0 ? item->id : item->itemId, tools::TextureLoader::PROPS,
              item->name, std::nullopt, item->num);
    } else if (auto* skill = record.as<model::SkillVo>()) {
        known("skill_", skill->skillId != 0 ? skill->skillId : skill->id,
              tools::TextureLoader::SKILLEQUIPMENT, skill->name.value_or(""),
              skill->rarity.value_or(""), skill->num);
    } else if (auto* equipment = record.as<model::EquipmentVo>()) {
        known("equipment_", equipment->eqTypeId != 0 ? equipment->eqTypeId : equipment->id,
              tools::TextureLoader::EQUIPMENT, equipment->name.value_or(""),
              equipment->rarity.value_or(""), equipment->num);
    }
    // Set before show() passes the key, so the new key is not paired with the kind of an earlier
    // fill. A plain record brings its kind through otherKind.
    if (kind) _propItem->setItemType(*kind);
    show(prefix + std::to_string(id), rarity, name, num);
}

void AwardRow::iconPlaced() {
    // _loadOver may remove the row, so it is held until the call returns.
    platform::Ref<AwardRow> self(this);
    if (_loadOver) _loadOver(*this);
}

platform::Ref<engine::text::TextField> awardHeading(engine::display::Sprite& parent, double width) {
    // The field spans the full width given, so centred text sits in the middle of it; the caller
    // can set the text through the returned reference.
    auto heading = platform::make<engine::text::TextField>(static_cast<int32_t>(width), 35, "",
                                                           Global::BASEFONT, 25, 0x492100, true);
    heading->setHAlign("center");
    heading->setY(80);
    parent.addChild(heading.get());
    return heading;
}

platform::Ref<toolkit::controls::List> awardList(engine::display::Sprite& parent, double width,
                                                 double height, double y) {
    auto list = platform::make<toolkit::controls::List>();
    ui::stackRows(*list, {.gap = 10, .top = 10, .left = 100});
    // Makes a fresh renderer on each call. The item's "content" field supplies the accessory, the
    // display object shown in the row.
    list->setItemRendererFactory([] {
        auto renderer = platform::make<toolkit::controls::renderers::DefaultListItemRenderer>();
        renderer->setAccessoryField("content");
        return toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>(
            renderer.get());
    });
    list->setWidth(width);
    list->setHeight(height);
    list->setY(y);
    parent.addChild(list.get());
    return list;
}

}  // namespace game::ui::windows
