/*
 * Shows one card's name, head and description in a popup that exists at most once through gi().
 * initPopUpUI builds the empty fields and setData fills them from the card's config row, so the
 * fields must exist before setData is called. Closing and resetting both end in destory, which
 * also clears the shared instance.
 */
#include "game/gameScene/store/recruit/ShadowGiftPan.h"

#include <string>

#include "game/Global.h"
#include "game/managers/CardManager.h"
#include "game/tools/Lang.h"
#include "game/ui/WordColours.h"

namespace game::gameScene::store::recruit {
namespace {

// A missing row, a missing key and a value that is no text all read as empty, so an unknown card
// leaves its texts blank.
std::string textOf(const platform::Json* row, const char* key) {
    if (!row || !row->is_object()) return "";
    auto it = row->find(key);
    return it != row->end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

ShadowGiftPan::ShadowGiftPan() : BasePopUp("", BIG) {}

ShadowGiftPan* ShadowGiftPan::gi() {
    if (!_instance) _instance = create<ShadowGiftPan>();
    return _instance.get();
}

// The reset disposes an open window and then clears the pointer; with no window it does nothing
// more.
const RunState::Entry ShadowGiftPan::runState{RunState::Part::Screens, [] {
                                                  if (_instance) _instance->destory(true);
                                                  _instance = nullptr;
                                              }};

void ShadowGiftPan::initPopUpUI() {
    BasePopUp::initPopUpUI();
    const auto w = static_cast<int32_t>(contentWidth);
    // On the popup's light sheet: the name and the card's words in its dark colour.
    _nameTf = platform::make<engine::text::TextField>(w, 40, "", Global::BASEFONT, 30,
                                                      ui::WordColours::PAPER_WORDS, true);
    _nameTf->setHAlign("center");
    _nameTf->setY(100);
    _popUp->addChild(_nameTf.get());

    _head = platform::make<items::CardHeadIcon>(false, false, false);
    _head->setX(static_cast<int32_t>((w - 100) / 2));
    _head->setY(180);
    _popUp->addChild(_head.get());

    _infoTf = platform::make<engine::text::TextField>(w - 200, 180, "", Global::BASEFONT, 30,
                                                      ui::WordColours::PAPER_WORDS, true);
    _infoTf->setHAlign("left");
    _infoTf->setVAlign("top");
    _infoTf->setX(100);
    _infoTf->setY(316);
    _popUp->addChild(_infoTf.get());
    setClosePos(static_cast<int32_t>((w - 120) / 2), 470);
}

void ShadowGiftPan::setData(int32_t cardId) {
    setPopUpType(tools::Lang::gi().getUI("recruitact"), SMALL);
    const platform::Json* row = managers::CardManager::gi().getCardConfigData(cardId);
    _nameTf->setText(textOf(row, "name"));
    _head->setCardId(cardId);
    _head->loadIcon(true);
    // An empty rarity falls back to "D", as in the roulette.
    _head->setBoxIcon(textOf(row, "rarity").empty() ? "D" : textOf(row, "rarity"));
    _infoTf->setText(textOf(row, "comment"));
}

// Closing passes true whatever was asked, so the window is not kept for reuse.
void ShadowGiftPan::onClose(bool) {
    BasePopUp::onClose(true);
}

void ShadowGiftPan::destory(bool) {
    // _instance may hold the last reference, so this one keeps the object alive until the function
    // ends.
    platform::Ref<ShadowGiftPan> self(this);
    BasePopUp::destory(true);
    // The comparison leaves _instance alone if it already points to another window.
    if (_instance.get() == this) _instance = nullptr;
}

}  // namespace game::gameScene::store::recruit
