/*
 * Runs the gift roulette on a repeating timer and then swaps it for the gift's plate. setData
 * fills both views in advance and picks the landing cell; startRound resets the counters and
 * starts the timer, and onStart does one step per tick. _index has two uses: the cell to light
 * while the highlight moves, and the number of ticks waited once it has landed. showResult changes
 * the views and reports to the owner.
 */
#include "game/gameScene/store/recruit/RecruitShadowGifts.h"

#include <algorithm>
#include <string>

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/CardManager.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"
#include "platform/utils/timers.h"

namespace game::gameScene::store::recruit {
namespace {

using platform::Ref;

Ref<engine::text::TextField> plateText(int32_t w) {
    auto field =
        platform::make<engine::text::TextField>(w, 35, "", Global::BASEFONT, 25, 0xFFFFFF, true);
    field->setHAlign("left");
    return field;
}

// A missing row, or a rarity that is no text, counts as "D", so the box and banner names are still
// built from a rarity letter.
std::string rarityOf(int32_t cardId) {
    const platform::Json* row = managers::CardManager::gi().getCardConfigData(cardId);
    if (!row || !row->is_object()) return "D";
    auto it = row->find("rarity");
    return it != row->end() && it->is_string() ? it->get<std::string>() : "D";
}

std::string nameOf(int32_t cardId) {
    const platform::Json* row = managers::CardManager::gi().getCardConfigData(cardId);
    if (!row || !row->is_object()) return "";
    auto it = row->find("name");
    return it != row->end() && it->is_string() ? it->get<std::string>() : "";
}

void fillHead(items::CardHeadIcon& icon, int32_t cardId) {
    icon.setCardId(cardId);
    icon.loadIcon(true);
    icon.setBoxIcon(rarityOf(cardId));
}

// Ring positions, clockwise from the top left.
constexpr double RING[RecruitShadowGifts::CELLS][2] = {{0, 0},     {125, 0},   {250, 0},
                                                       {250, 116}, {125, 116}, {0, 116}};

}  // namespace

RecruitShadowGifts::RecruitShadowGifts(engine::textures::TextureAtlas* texAtl,
                                       platform::Function roundOver)
    : _roundOver(std::move(roundOver)) {
    _shSpr = platform::make<engine::display::Sprite>();
    addChild(_shSpr.get());
    _cdSpr = platform::make<engine::display::Sprite>();
    _cdSpr->setX(100);
    _cdSpr->setY(40);
    addChild(_cdSpr.get());

    _bgImg =
        items::ItemArt::image(texAtl ? texAtl->getTexture("rec_shadowg") : nullptr, "rec_shadowg");
    _shSpr->addChild(_bgImg.get());
    _head = platform::make<items::CardHeadIcon>(false, true, false);
    _head->setX(85);
    _head->setY(10);
    _shSpr->addChild(_head.get());
    _info = plateText(200);
    _info->setText(tools::Lang::gi().getSentence("recruitgiftinfo"));
    _info->setX(205);
    _info->setY(20);
    _shSpr->addChild(_info.get());
    _nameTf = plateText(200);
    _nameTf->setX(_info->x());
    _nameTf->setY(70);
    _shSpr->addChild(_nameTf.get());
    _rarity = items::ItemArt::image(getRarity("D"), "u_scbannerD");
    _rarity->setX(370);
    _rarity->setY(65);
    _shSpr->addChild(_rarity.get());
    _numTf = plateText(100);
    _numTf->setX(_rarity->x() + 33);
    _numTf->setY(_nameTf->y());
    _shSpr->addChild(_numTf.get());
    _shSpr->setVisible(false);
}

// Covers a ring released without dispose(), so that its timer does not go on ticking.
RecruitShadowGifts::~RecruitShadowGifts() {
    stop();
}

Ref<engine::textures::Texture> RecruitShadowGifts::getRarity(const std::string& rarity) {
    return ui::WidgetAssets::getIconUI("u_scbanner" + rarity);
}

void RecruitShadowGifts::setData(const std::vector<int32_t>& ids, int32_t cardId, int32_t amount) {
    // A run in progress must not tick on while its cells and landing place change.
    stop();
    _cdSpr->setVisible(true);
    _shSpr->setVisible(false);
    // The ring always has six cells: fewer ids repeat, a ring without ids shows the gift.
    std::vector<int32_t> ring;
    // Ids {7, 9} give 7, 9, 7, 9, 7, 9. Ids after the sixth are not used, so a gift found only
    // there counts as absent from the ring.
    for (int32_t i = 0; i < CELLS; ++i)
        ring.push_back(ids.empty() ? cardId : ids[static_cast<size_t>(i) % ids.size()]);
    for (int32_t i = 0; i < CELLS; ++i) {
        // Cells are created on the first call only; later calls refill them.
        if (static_cast<int32_t>(_cards.size()) <= i) {
            auto cell = platform::make<items::CardHeadIcon>(false, true, false);
            cell->setX(RING[i][0]);
            cell->setY(RING[i][1]);
            _cdSpr->addChild(cell.get());
            _cards.push_back(cell);
        }
        // Clears a highlight left by a run that was cut short.
        _cards[static_cast<size_t>(i)]->setSelectBox(false);
        fillHead(*_cards[static_cast<size_t>(i)], ring[static_cast<size_t>(i)]);
    }
    // A gift card that is not in the ring is landed on at cell 0.
    auto found = std::find(ring.begin(), ring.end(), cardId);
    // With repeated ids the first match counts: gift 9 in 7, 9, 7, 9, 7, 9 gives cell 1.
    _selectIdx = found == ring.end() ? 0 : static_cast<int32_t>(found - ring.begin());
    fillHead(*_head, cardId);
    _nameTf->setText(nameOf(cardId) + tools::Lang::gi().getBtn("shadow"));
    items::ItemArt::retexture(*_rarity, getRarity(rarityOf(cardId)),
                              "u_scbanner" + rarityOf(cardId));
    _numTf->setText(std::to_string(amount) + tools::Lang::gi().getSentence("cardsa"));
}

void RecruitShadowGifts::startRound() {
    stop();
    _index = 0;
    _rd = 0;
    _resDone = false;
    _dela = false;
    _interval = platform::utils::setInterval(
        platform::Function::weak(this, &RecruitShadowGifts::onStart), _delay);
}

// One tick. Three rounds take 18 ticks, and landing on cell 1 takes 2 more. The hold then counts
// _index from 0 to 10, and the eleventh tick after landing shows the result: 31 ticks, or about
// 1.55 seconds at 50 ms.
void RecruitShadowGifts::onStart() {
    if (_dela) {
        if (_index == HOLD_TICKS) {
            // `roundOver` may release the last other reference, so the ring holds itself until
            // showResult returns.
            platform::Ref<RecruitShadowGifts> self(this);
            stop();
            showResult();
            return;
        }
        ++_index;
        return;
    }
    if (_temCard) _temCard->setSelectBox(false);
    if (_cards.empty()) return;
    _cardHead = _cards[static_cast<size_t>(std::clamp(_index, 0, CELLS - 1))];
    _cardHead->setSelectBox(true);
    _temCard = _cardHead;
    // Tested after the cell is lit and before _index moves on, so the highlight rests on the gift.
    // For cell 0 this is the first tick after the third round.
    if (_resDone && _index == _selectIdx) {
        _index = 0;
        _dela = true;
        return;
    }
    if (++_index == CELLS) {
        ++_rd;
        _index = 0;
        if (_rd == ROUNDS) _resDone = true;
    }
}

// The callback comes last, when the plate is already visible and highlighted() gives null.
void RecruitShadowGifts::showResult() {
    _cdSpr->setVisible(false);
    _shSpr->setVisible(true);
    if (_temCard) _temCard->setSelectBox(false);
    _cardHead = nullptr;
    _temCard = nullptr;
    if (_roundOver) _roundOver();
}

// An _interval of 0 means that no timer runs, which is also what running() reads; calling this
// twice does no harm.
void RecruitShadowGifts::stop() {
    if (_interval != 0) platform::utils::clearInterval(_interval);
    _interval = 0;
}

void RecruitShadowGifts::dispose() {
    stop();
    Sprite::dispose();
}

}  // namespace game::gameScene::store::recruit
