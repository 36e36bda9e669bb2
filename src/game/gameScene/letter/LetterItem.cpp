/*
 * Fills a reusable row from one notice record and reports a collect press with the id and index
 * stored by the latest fill. The button is made by the first fill that needs it, then only taken
 * off and put back.
 */
#include "game/gameScene/letter/LetterItem.h"

#include <cmath>

#include "game/Global.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"

namespace game::gameScene::letter {

using platform::Json;

namespace {

// A member of the notice compared loosely with 0 (a missing one is not 0).
bool isZero(const Json& notice, const char* key) {
    const Json* value = tools::Record::member(notice, key);
    return value && platform::looseEquals(*value, Json(0));
}

}  // namespace

LetterItem::LetterItem(platform::Function clickFun) : _clickFun(std::move(clickFun)) {
    _infoTf =
        platform::make<engine::text::TextField>(static_cast<int32_t>(Global::stageWidth - 40), 120,
                                                "", Global::NAMEFONT, 20, 0xFFFFFF, true);
    _infoTf->setHAlign("left");
    _infoTf->setVAlign("top");
    addChild(_infoTf.get());
}

void LetterItem::setItemData(const Json& data, int32_t index) {
    const Json* id = tools::Record::member(data, "id");
    // A missing id counts as 0, and missing or null content below becomes empty text, so a reused
    // row never keeps the former notice's words.
    _letterId = id ? platform::toInt32(*id) : 0;
    _index = index;
    const Json* content = tools::Record::member(data, "content");
    _infoTf->setText(content && !content->is_null() ? platform::toString(*content) : "");
    if (_batBtn) _batBtn->removeFromParent(false);
    // Both members must be present and equal to 0; a record lacking either one gets no button.
    if (!isZero(data, "type") || !isZero(data, "is_read")) return;
    if (!_batBtn) {
        _batBtn = platform::make<ui::button::GreenButton>(
            platform::Function::weak(this, &LetterItem::onClick),
            tools::Lang::gi().getBtn("actreceive"));
        _batBtn->setName("collect");
        _batBtn->setBackSize(90, 50);
        _batBtn->setX(Global::stageWidth - 140);
        _batBtn->setY(60);
    }
    addChild(_batBtn.get());
}

void LetterItem::onClick() {
    // Holds the row until the method ends, because _batBtn is still used after the handler has
    // run. The handler is likewise called through a local copy, which stays valid if _clickFun is
    // replaced meanwhile.
    const platform::Ref<LetterItem> self(this);
    if (_clickFun) {
        auto action = _clickFun;
        action(platform::Value(_letterId), platform::Value(_index));
    }
    if (_batBtn) _batBtn->removeFromParent(false);
}

}  // namespace game::gameScene::letter
