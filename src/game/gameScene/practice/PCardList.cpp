/*
 * Builds a row of card heads and counts their finished pictures, calling back once when the count
 * reaches the number of heads. An empty row reports from its constructor.
 */
#include "game/gameScene/practice/PCardList.h"

namespace game::gameScene::practice {

PCardList::PCardList(const std::vector<platform::Ref<model::CardVo>>& data, int32_t type,
                     const platform::Function& clickHead, LoadOver loadOver)
    : _loadOver(std::move(loadOver)), _len(static_cast<int32_t>(data.size())) {
    for (size_t i = 0; i < data.size(); ++i) {
        auto head = platform::make<items::CardHeadItem>(type);
        // Set before loadIcon(), which may call it at once. Two ready pictures bring the count to
        // 2 inside this loop, and _built holds the report back until the loop is done.
        head->loadOverFun = platform::Function::weak(this, &PCardList::loadOverFun);
        head->setVo(data[i]);
        head->loadIcon(true);
        head->setX(static_cast<double>(i) * HEAD_SPACING);
        addChild(head.get());
        head->addEventListener(items::CardHeadIcon::CLICK_ON_CARD_HEAD, clickHead);
        _heads.push_back(head);
    }
    _built = true;
    report();
}

PCardList::~PCardList() = default;

void PCardList::loadOverFun() {
    ++_itemIdx;
    report();
}

void PCardList::report() {
    if (!_built || _reported || _itemIdx < _len) return;
    _reported = true;
    platform::Ref<PCardList> self(this);
    if (_loadOver) _loadOver(this);
}

void PCardList::dispose() {
    // Cuts both callbacks, so a picture that arrives late reports to nobody.
    _loadOver = nullptr;
    for (auto& head : _heads) head->loadOverFun = {};
    _heads.clear();
    Sprite::dispose();
}

}  // namespace game::gameScene::practice
