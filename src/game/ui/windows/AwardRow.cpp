#include "game/ui/windows/AwardRow.h"

#include "platform/Function.h"

namespace game::ui::windows {

void AwardRow::dispose() {
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

void AwardRow::addIcon() {
    _propItem = platform::make<items::OtherItem>(nullptr, 0);
    _propItem->loadOverFun = platform::Function::weak(this, &AwardRow::iconPlaced);
    _propItem->loadFaultFun = platform::Function::weak(this, &AwardRow::iconPlaced);
    addChild(_propItem.get());
}

void AwardRow::show(const std::string& key, std::string rarity, const std::string& name,
                    const std::string& num) {
    if (rarity.empty()) rarity = "D";
    _propItem->setImgKey(key);
    _propItem->setRarity(rarity);
    _nameTf->setText(name);
    _numTf->setText(num);
}

void AwardRow::iconPlaced() {
    platform::Ref<AwardRow> self(this);
    if (_loadOver) _loadOver(*this);
}

}  // namespace game::ui::windows
