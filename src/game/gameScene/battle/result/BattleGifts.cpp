/*
 * Builds and fills the popup for a battle's gift. `initPopUpUI` lays out the widgets,
 * `setGiftData` reads the block and picks one of two forms by its type, and `setGiftUI` writes the
 * result into the widgets. The type and activity entry stored on the way decide where
 * `onLeftClick` leads once the popup has closed. One shared instance serves all callers until
 * `destory` or a game reset drops it, and the widgets must exist before any data is set.
 */
#include "game/gameScene/battle/result/BattleGifts.h"

#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/items/ItemArt.h"
#include "game/managers/ActivityManager.h"
#include "game/managers/CardManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/SkillManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/TextureLoader.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"

namespace game::gameScene::battle::result {

namespace {

using engine::text::TextField;
using tools::Record;

// A null `vAlign` leaves the field's own vertical alignment as it is.
platform::Ref<TextField> battleGiftsText(int32_t width, int32_t height, uint32_t color,
                                         const char* vAlign) {
    auto tf = platform::make<TextField>(width, height, "", Global::BASEFONT, 25, color, true);
    tf->setHAlign("left");
    if (vAlign) tf->setVAlign(vAlign);
    return tf;
}

// The place of the skill among the chapters (its id compared as text), or -1.
int32_t chapterPlace(int32_t skillId) {
    const auto& chapters = managers::ActivityManager::skillChapData;
    // Data that is not an array counts as holding no chapters, so the caller gets -1, as for an id
    // that is not listed.
    if (!chapters.is_array()) return -1;
    const platform::Json id(std::to_string(skillId));
    for (size_t i = 0; i < chapters.size(); ++i)
        if (Record::looseEquals(chapters[i], id)) return int32_t(i);
    return -1;
}

}  // namespace

// The title given here is only the starting one; `setGiftData` sets the title again for both types
// it handles.
BattleGifts::BattleGifts() : BasePopUp(tools::Lang::gi().getUI("haveskillcha"), SMALL) {}

// Later calls return the same popup, with whatever it was last filled with, until `destory` clears
// `instance`.
BattleGifts* BattleGifts::gi() {
    if (!instance) instance = create<BattleGifts>();
    return instance.get();
}

// A reset only drops the reference; it does not go through `destory`.
const RunState::Entry BattleGifts::runState{RunState::Part::Screens, [] { instance = nullptr; }};

// Each widget is made only if it is missing, so a repeated call adds no duplicates and merely
// places the buttons again. The order matters: the picture and the texts take their positions from
// `_chItem`, and `_decInfo` takes its x from `_nameTf`.
void BattleGifts::initPopUpUI() {
    BasePopUp::initPopUpUI();
    if (!_chItem) {
        _chItem = platform::make<items::OtherItem>(nullptr, 0);
        _chItem->setX(150);
        _chItem->setY(200);
        addStage(_chItem.get());
    }
    if (!_chImg) {
        _chImg = items::ItemArt::image(ui::WidgetAssets::getIconUI("u_scsui"), "u_scsui");
        // Follows the icon: with `_chItem` at 150, 200 the picture lands at 145, 243.
        _chImg->setX(_chItem->x() - 5);
        _chImg->setY(_chItem->y() + 43);
        addStage(_chImg.get());
    }
    if (!_nameTf) {
        // As wide as the line below it: a card's name and the fragment word need more than 150.
        // Both start clear of the count plate at the icon's top right corner.
        _nameTf = battleGiftsText(256, 40, 0x492100, nullptr);
        _nameTf->setX(_chItem->x() + items::ItemArt::COUNT_PLATE_RIGHT + 10);
        _nameTf->setY(_chItem->y() + 5);
        addStage(_nameTf.get());
    }
    if (!_decInfo) {
        // The light popup sheet takes the creams of the description lines in its dark brown.
        _decInfo = battleGiftsText(256, 150, ui::WordColours::PAPER_WORDS, "top");
        _decInfo->setX(_nameTf->x());
        _decInfo->setY(_chItem->y() + 40);
        addStage(_decInfo.get());
    }
    if (!_infoTf1) {
        // The width and the x belong together: 100 less than the content with x 50 leaves 50 on
        // both sides. `_infoTf2` does the same with 200 and 100.
        _infoTf1 =
            battleGiftsText(int32_t(contentWidth - 100), 100, ui::WordColours::PAPER_WORDS, "top");
        _infoTf1->setX(50);
        _infoTf1->setY(90);
        addStage(_infoTf1.get());
    }
    if (!_infoTf2) {
        _infoTf2 =
            battleGiftsText(int32_t(contentWidth - 200), 120, ui::WordColours::PAPER_WORDS, "top");
        _infoTf2->setX(100);
        _infoTf2->setY(350);
        addStage(_infoTf2.get());
    }
    if (!_leftBtn) {
        _leftBtn = platform::make<ui::button::GreenBigButton>(
            platform::Function::weak(this, &BattleGifts::onLeftClick),
            tools::Lang::gi().getBtn("gotoseize"));
        _leftBtn->setX(100);
        addStage(_leftBtn.get());
    }
    // Outside the guards, because these places depend on the content size and the button's width.
    // The close button ends 100 before the right edge, matching the 100 to the left of the action
    // button.
    _closeBtnb->setX(contentWidth - _closeBtnb->width() - 100);
    _closeBtnb->setY(contentHight - 100);
    _leftBtn->setY(contentHight - 100);
}

// Only types 1 and 3 fill the popup. Any other type is still stored in `_type`, but the title,
// texts and pictures stay as they were, and the action button then just closes.
void BattleGifts::setGiftData(const platform::Json& block) {
    _type = Record::intField(block, "type");
    const int32_t id = Record::intField(block, "item_id");
    const int32_t num = Record::countField(block, "num");
    const int32_t bt = Record::intField(block, "blockType");
    setBgType(SMALL);
    auto& lang = tools::Lang::gi();

    if (_type == SKILLCH) {
        _infoTf1->setHAlign("left");
        setTitleName(lang.getUI("haveskillcha"));
        items::ItemArt::retexture(*_chImg, ui::WidgetAssets::getIconUI("u_scsui"), "u_scsui");
        _leftBtn->setText(lang.getBtn("gotoseize"));
        // The entry counts the activity page's default icons first, then the chapters from 1. With
        // 4 default icons, a skill at place 2 gives 2 + 4 + 1 = 7; a skill not in the list has
        // place -1 and gives 4.
        _jumpChapIdx = chapterPlace(id) + managers::ActivityManager::defaultIconNum + 1;
        auto sv = managers::SkillManager::gi().getConfigSkillVOById(id);
        std::string name, rarity, chapter, info1, info2;
        // Without a configured skill all five strings stay empty, and `setGiftUI` treats empty
        // strings differently by field.
        if (sv) {
            name = sv->name.value_or("");
            rarity = sv->rarity.value_or("");
            // Joined from the skill's name, the word for chapter and the numeral of `blockType`; a
            // number outside the numeral list adds nothing at the end.
            chapter = name + lang.getBtn("chapter") + getZhNum(bt);
            info1 = lang.getSentence("haschapterinfo1", {platform::Value(name + "--" + chapter)});
            info2 = lang.getSentence("haschapterinfo2",
                                     {platform::Value(chapter), platform::Value(name),
                                      platform::Value(getNumByRarity(rarity))});
        }
        // Only the six chapter pieces have pictures.
        const std::string picture = bt >= 1 && bt <= 6 ? "fraga" + std::to_string(bt) : "";
        setGiftUI(tools::TextureLoader::OTHER, picture, num, rarity, name, chapter, info1, info2);
        // The battle's mode decides the buttons. A `DUPLICATE` battle shows both; a `CHAP` battle
        // hides the action button and centres the other, so content 600 wide and a button 200 wide
        // give x 200. Other modes keep the current layout.
        const int32_t battleType = managers::DuplicateManager::battleType;
        if (battleType == managers::DuplicateManager::DUPLICATE) {
            _leftBtn->setX(100);
            _leftBtn->setVisible(true);
            _closeBtnb->setX(contentWidth - 220);
        } else if (battleType == managers::DuplicateManager::CHAP) {
            _leftBtn->setVisible(false);
            _closeBtnb->setX((contentWidth - _closeBtnb->width()) / 2);
        }
    } else if (_type == SHADOW) {
        _infoTf1->setHAlign("center");
        setTitleName(lang.getUI("hassuprise"));
        items::ItemArt::retexture(*_chImg, ui::WidgetAssets::getIconUI("u_scying"), "u_scying");
        _leftBtn->setText(lang.getBtn("viewshadow"));
        // The battle's reply booked the fragments (`BattleReply::book`); the popup shows them.
        const platform::Json* cfg = managers::CardManager::gi().getCardConfigData(id);
        // These stay empty when no configuration is found for the card id.
        std::string name, rarity, comment, info1;
        if (cfg) {
            name = Record::textField(*cfg, "name").value_or("") + lang.getBtn("shadow");
            rarity = Record::textField(*cfg, "rarity").value_or("");
            comment = Record::textField(*cfg, "comment").value_or("");
            info1 = lang.getSentence("congreceive") + name;
        }
        // Card 12 asks for the picture "cardHead_12"; an unconfigured card passes an empty key,
        // which leaves the icon's picture alone. The empty last argument likewise leaves
        // `_infoTf2` untouched.
        setGiftUI(tools::TextureLoader::CARDHEAD, cfg ? "cardHead_" + std::to_string(id) : "", num,
                  rarity, name, comment, info1, "");
    }
}

// The name and description are always replaced, even by empty text, while an empty picture key or
// information line keeps what the widget already has. Only `_chItem` may be missing here; the text
// fields are used unchecked.
void BattleGifts::setGiftUI(int32_t itemType, const std::string& imgKey, int32_t num,
                            const std::string& rarity, const std::string& name,
                            const std::string& dec, const std::string& info1,
                            const std::string& info2) {
    if (_chItem) {
        _chItem->setItemType(itemType);
        if (!imgKey.empty()) _chItem->setImgKey(imgKey);
        _chItem->setNum(num, true, false);
        _chItem->setRarity(rarity);
    }
    _nameTf->setText(name);
    _decInfo->setText(dec);
    if (!info1.empty()) _infoTf1->setText(info1);
    if (!info2.empty()) _infoTf2->setText(info2);
}

// The list is split on first use and kept for the life of the popup. Even an empty text yields one
// empty entry, so the split never runs twice.
std::string BattleGifts::getZhNum(int32_t n) {
    if (_zharr.empty()) {
        const std::string all = tools::Lang::gi().getSentence("zhnum");
        size_t start = 0;
        for (;;) {
            const size_t comma = all.find(',', start);
            // For "x,y,z" the pieces start at 0, 2 and 4. At the last one `comma` is `npos`, and
            // the huge length this gives is cut by `substr` to the end of the text.
            _zharr.push_back(all.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // Checked before the cast to `size_t`, which would turn 0 or a negative number into a huge
    // index.
    if (n < 1 || n > int32_t(_zharr.size())) return "";
    return _zharr[size_t(n) - 1];
}

// The match is exact, so a lower-case letter or an empty rarity gives 0.
int32_t BattleGifts::getNumByRarity(const std::string& rarity) {
    if (rarity == "A") return 6;
    if (rarity == "B") return 4;
    if (rarity == "C") return 3;
    return 0;
}

// Closing can release the popup, so `self` keeps the object alive to the end of the call, and the
// type and entry are copied before `onClose`. The scene changes only after the popup has closed.
void BattleGifts::onLeftClick() {
    platform::Ref<BattleGifts> self(this);
    const int32_t type = _type;
    const int32_t entry = _jumpChapIdx;
    onClose(false);
    if (type == SHADOW) {
        SceneController::gi()->gotoCardOfficeScene("DEFAULT_LIST", 1);
    } else if (type == SKILLCH) {
        SceneController::gi()->gotoActivityScene(entry);
    }
}

// The flag passed in is ignored. `self` is needed because `instance` may hold the last reference,
// and clearing it would otherwise delete the object in the middle of its own method.
void BattleGifts::destory(bool) {
    platform::Ref<BattleGifts> self(this);
    BasePopUp::destory(true);
    removeFromParent(true);
    // Compared first, so that disposing a popup that is no longer the shared one leaves the
    // current one in place.
    if (instance == this) instance = nullptr;
}

}  // namespace game::gameScene::battle::result
