/*
 * Builds the camp and leader choice and sends the request that creates the player. The constructor
 * loads the atlas and the background; loadBgOver() then builds the upper camp, the lower camp and
 * the random button. Each camp keeps its own chosen side, changed by taps and by its arrow. A tap
 * on the chosen figure stores its card id, openNameDialogue() asks for a name, sureFun() sends the
 * request, and onCreateResult() runs chooseFun before dispose(). The atlas is static and is
 * released together with the screen.
 */
#include "game/ui/login/ChooseCampPan.h"

#include <charconv>

#include "engine/events/Event.h"
#include "game/Global.h"
#include "game/items/TextBgItem.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/TouchManager.h"
#include "game/managers/TouchObject.h"
#include "game/net/ApiLoader.h"
#include "game/net/ApiParams.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::ui::login {
namespace {

using engine::display::DisplayObject;
using engine::display::Image;
using engine::display::Sprite;
using platform::Json;

platform::Ref<ChooseCampPan>& chooseCampPanInstance() {
    static auto* single = new platform::Ref<ChooseCampPan>;
    return *single;
}

// A decimal card id ("2040", "-3"); anything else is 0, so that a damaged entry names no card
// rather than a part of the text.
int32_t cardIdFrom(std::string_view text) {
    int32_t value = 0;
    // Parsing stops at the first character that is no digit, so "2040x" yields 2040 with end
    // before the x and the check turns it into 0. Empty text and values beyond int32_t come back
    // as errors.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// The leader entry of a camp ("<picture>##<card id>"), or the empty text.
std::string leaderEntry(const char* camp, size_t index) {
    const Json& base = tools::Config::gi().baseConfig;
    if (!base.is_object()) return {};
    auto user = base.find("create_user");
    if (user == base.end() || !user->is_object()) return {};
    auto choose = user->find("choose_camp");
    if (choose == user->end() || !choose->is_object()) return {};
    auto list = choose->find(camp);
    if (list == choose->end() || !list->is_array() || list->size() <= index) return {};
    return platform::toString((*list)[index]);
}

// The base values of a card ("cards", its row, "attr", "base"), or null.
Json baseValues(int32_t cardId) {
    // Card 2040 is looked up under the text "2040". The values are copied out, so a figure keeps
    // its own; null makes the plate show zeros.
    const Json& cards = tools::Config::gi().cards;
    if (!cards.is_object()) return nullptr;
    auto row = cards.find(std::to_string(cardId));
    if (row == cards.end() || !row->is_object()) return nullptr;
    auto attr = row->find("attr");
    if (attr == row->end() || !attr->is_object()) return nullptr;
    auto base = attr->find("base");
    if (base == attr->end() || !base->is_object()) return nullptr;
    return *base;
}

}  // namespace

// One leader figure: the picture the entry names in the camp atlas, tapped to report its card.
class ChooseCampPan::CampMan : public Sprite {
public:
    CampMan(engine::textures::TextureAtlas* atlas, const std::string& entry,
            platform::Function clickFun)
        : _clickFun(std::move(clickFun)) {
        // "a##2040" gives picture "a" and card 2040. Without the mark, substr(0, npos) takes the
        // whole text as the picture and the card id is 0.
        const size_t mark = entry.find("##");
        const std::string picture = entry.substr(0, mark);
        _cardId = mark == std::string::npos ? 0 : cardIdFrom(entry.substr(mark + 2));
        // Set before the picture is looked up, so a figure that returns early below still has
        // values for its plate, though it shows nothing and takes no taps.
        _property = baseValues(_cardId);
        auto texture = atlas && !picture.empty() ? atlas->getTexture(picture) : nullptr;
        if (!texture) {
            platform::trace("ChooseCampPan: the camp atlas has no figure \"" + picture + "\"");
            return;
        }
        _manImg = platform::make<Image>(texture.get());
        addChild(_manImg.get());
        _to = platform::make<managers::TouchObject>(_manImg.get());
        _to->click = platform::Function::weak(this, &CampMan::clickManFun);
        _tm = platform::make<managers::TouchManager>();
        _tm->add(_to.get());
    }
    PLATFORM_CLASS_NAME("game.ui.login::ChooseCampPan::CampMan")

    void clickManFun(engine::events::Event*) {
        // Keeps the figure alive while the handler runs, since that may release other references
        // to it.
        platform::Ref<CampMan> self(this);
        if (_clickFun) _clickFun(platform::Value(_cardId));
    }
    int32_t cardId() const { return _cardId; }
    const Json& property() const { return _property; }

    void dispose() override {
        if (_manImg) _manImg->removeFromParent(false);
        if (_tm) _tm->dispose();
        _to = nullptr;
        _tm = nullptr;
        _clickFun = nullptr;
        Sprite::dispose();
    }

private:
    platform::Ref<Image> _manImg;
    int32_t _cardId = 0;
    platform::Function _clickFun;
    Json _property;
    platform::Ref<managers::TouchObject> _to;
    platform::Ref<managers::TouchManager> _tm;
};

// The plate of a figure's base values: health, attack, defence and wisdom, one row each.
class ChooseCampPan::ManProperty : public Sprite {
public:
    ManProperty() {
        // Must stay in the order of the keys in setData(), since row i carries icon i and value i.
        // The rows stand at y 0, 42, 84 and 126.
        const int32_t icons[] = {items::TextBgItem::IHP, items::TextBgItem::IATK,
                                 items::TextBgItem::IDEF, items::TextBgItem::IWIS};
        for (size_t i = 0; i < _rows.size(); ++i) {
            _rows[i] = platform::make<items::TextBgItem>("", items::TextBgItem::SMALL, 25, 0xFFFFFF,
                                                         true, nullptr);
            _rows[i]->addIcon(icons[i], -10, 0);
            _rows[i]->setY(42.0 * static_cast<double>(i));
            addChild(_rows[i].get());
        }
    }
    PLATFORM_CLASS_NAME("game.ui.login::ChooseCampPan::ManProperty")

    void setData(const Json& values) {
        const char* keys[] = {"hp", "atk", "def", "wis"};
        for (size_t i = 0; i < _rows.size(); ++i) {
            // A missing value reads as 0, as the runtime's int conversion of undefined does.
            const Json value = values.is_object() ? values.value(keys[i], Json()) : Json();
            _rows[i]->setText(platform::numberToString(platform::toInt32(value)));
        }
    }
    std::array<std::string, 4> texts() const {
        std::array<std::string, 4> out;
        for (size_t i = 0; i < _rows.size(); ++i)
            if (_rows[i] && _rows[i]->textTf()) out[i] = _rows[i]->textTf()->text();
        return out;
    }

    void dispose() override {
        for (auto& row : _rows)
            if (row) row->removeFromParent(true);
        Sprite::dispose();
    }

private:
    std::array<platform::Ref<items::TextBgItem>, 4> _rows;
};

ChooseCampPan* ChooseCampPan::gi() {
    if (!chooseCampPanInstance()) chooseCampPanInstance() = platform::make<ChooseCampPan>();
    return chooseCampPanInstance().get();
}

const RunState::Entry ChooseCampPan::runState{RunState::Part::Screens, [] {
                                                  chooseCampPanInstance() = nullptr;
                                                  UItextureAtlas = nullptr;
                                                  isUIinit = false;
                                              }};

ChooseCampPan::ChooseCampPan() {
    // If loading gives null, the flag is set but the pointer is not, so the next screen tries
    // again; campTexture() then supplies invisible points.
    if (!isUIinit || !UItextureAtlas) {
        isUIinit = true;
        UItextureAtlas = managers::NAssetManager::makeTextureAtlasFromCTF(TACTF, TAXML);
    }
    // The background can call loadBgOver() from inside its own constructor, when _bgImg is still
    // null; that call just sets _bgArrived, and it is repeated below once the pointer is assigned.
    _bgImg = platform::make<items::Backgound>(
        items::Backgound::CREATE_BG, platform::Function::weak(this, &ChooseCampPan::loadBgOver));
    // A cached picture is in place before the background's constructor returns.
    if (_bgArrived) loadBgOver();
}

ChooseCampPan::~ChooseCampPan() = default;

platform::Ref<engine::textures::Texture> ChooseCampPan::campTexture(const std::string& name) {
    auto texture = UItextureAtlas ? UItextureAtlas->getTexture(name) : nullptr;
    if (texture) return texture;
    // A damaged atlas still gives a screen that works: the part is an invisible point.
    platform::trace("ChooseCampPan: the camp atlas has no \"" + name + "\"");
    return engine::textures::Texture::fromColor(1, 1, 0x00000000);
}

void ChooseCampPan::setScale(DisplayObject* object, double scale) {
    if (!object) return;
    object->setScaleX(scale);
    object->setScaleY(scale);
}

// A missing config entry or atlas still gives a figure, empty and without tap handling, so the
// callers can place it and read property() without a check.
platform::Ref<ChooseCampPan::CampMan> ChooseCampPan::makeMan(const char* camp, size_t entry,
                                                             void (ChooseCampPan::*click)(int32_t),
                                                             const Position& at, double scale) {
    auto man = platform::make<CampMan>(UItextureAtlas.get(), leaderEntry(camp, entry),
                                       platform::Function::weak(this, click));
    man->setX(at[0]);
    man->setY(at[1]);
    setScale(man.get(), scale);
    return man;
}

void ChooseCampPan::loadBgOver() {
    // Built once; a later picture only replaces the texture, and a screen taken down stays so.
    if (_hzSpr || _disposed) return;
    if (!_bgImg) {
        _bgArrived = true;
        return;
    }
    const double w = Global::stageWidth;
    const double h = Global::stageHeight;
    // First in, so everything later draws above it. addHZUI() must run before addHYUI(), because
    // it sets _hzBtnWid, which the lower arrow uses too.
    addChild(_bgImg.get());
    addHZUI();
    addHYUI();
    _randomBtn = platform::make<tools::BaseButton>(
        campTexture("cp_title").get(),
        platform::Function::weak(this, &ChooseCampPan::onRandomClick), "");
    _randomBtn->setX((w - 154) / 2);
    _randomBtn->setY(h / 2 - 55);
    addChild(_randomBtn.get());
}

void ChooseCampPan::addHZUI() {
    const double w = Global::stageWidth;
    // Glow and ring are added before the figures and so lie behind them, the plate and arrow after
    // them and so in front. From x 110 the glow lands at 40, 35 and the ring at 15, 303.
    _hzLight = platform::make<Image>(campTexture("cp_light").get());
    _hzLight->setX(_hzPos1[0] - 70);
    _hzLight->setY(35);
    addChild(_hzLight.get());
    _hzCircle = platform::make<Image>(campTexture("cp_bluecircle").get());
    _hzCircle->setX(_hzLight->x() - 25);
    _hzCircle->setY(_hzLight->y() + 268);
    addChild(_hzCircle.get());

    _hzSpr = platform::make<Sprite>();
    addChild(_hzSpr.get());
    _hzImg1 = makeMan("hz", 0, &ChooseCampPan::onHZLeftClick, _hzPos1, 1);
    _hzSpr->addChild(_hzImg1.get());
    _hzImg2 = makeMan("hz", 1, &ChooseCampPan::onHZRightClick, _hzPos2, 0.8);
    _hzSpr->addChild(_hzImg2.get());

    _hzmp = platform::make<ManProperty>();
    _hzmp->setX((w - _hzmp->width()) / 2);
    _hzmp->setY(120);
    _hzmp->setData(_hzImg1->property());
    addChild(_hzmp.get());

    _hzBtnWid = 88;
    _hzBtn = platform::make<tools::BaseButton>(
        campTexture("cp_bluearrow").get(),
        platform::Function::weak(this, &ChooseCampPan::onHZChange));
    _hzBtn->setX((w - _hzBtnWid) / 2);
    _hzBtn->setY(_hzCircle->y() + 50);
    addChild(_hzBtn.get());
}

void ChooseCampPan::onHZChange() {
    if (_hzType == 1)
        selectedHZRight();
    else
        selectedHZLeft();
}

// Run this just when the left figure is chosen: the arrow's x moves relative to its present place,
// so a second run in a row would push it 88 further. The callers check _hzType first.
void ChooseCampPan::selectedHZRight() {
    _hzType = 2;
    _hzLight->setX(_hzPos2[0] - 40);
    _hzCircle->setX(_hzLight->x() - 25);
    setScale(_hzImg1.get(), 0.8);
    setScale(_hzImg2.get(), 1);
    // A scale of -1 mirrors the arrow about its x, so it then extends to the left. Adding the
    // width covers the same span again: on a stage 640 wide, x goes from 276 to 364.
    _hzBtn->setScaleX(-1);
    _hzBtn->setX(_hzBtn->x() + _hzBtnWid);
    _hzmp->setData(_hzImg2->property());
}

void ChooseCampPan::selectedHZLeft() {
    _hzType = 1;
    _hzLight->setX(_hzPos1[0] - 70);
    _hzCircle->setX(_hzLight->x() - 25);
    setScale(_hzImg1.get(), 1);
    setScale(_hzImg2.get(), 0.8);
    _hzBtn->setScaleX(1);
    // Takes off what selectedHZRight() added, 364 back to 276, so repeated switching does not
    // drift.
    _hzBtn->setX(_hzBtn->x() - _hzBtnWid);
    _hzmp->setData(_hzImg1->property());
}

// The side is tested before it changes, so one tap either switches or chooses. On a switch the
// card id is dropped and _selectId stays as it was.
void ChooseCampPan::onHZLeftClick(int32_t cardId) {
    if (_hzType == 1)
        onChooseClick(cardId);
    else
        selectedHZLeft();
}

void ChooseCampPan::onHZRightClick(int32_t cardId) {
    if (_hzType == 2)
        onChooseClick(cardId);
    else
        selectedHZRight();
}

void ChooseCampPan::addHYUI() {
    const double w = Global::stageWidth;
    const double h = Global::stageHeight;
    // Layered like the upper camp, with heights from the middle of the stage: at a height of 960
    // the glow is at y 470, the ring at 738, the arrow at 788 and the plate at 560.
    _hyLight = platform::make<Image>(campTexture("cp_light").get());
    _hyLight->setX(_hyPos1[0] - 10);
    _hyLight->setY(h / 2 - 10);
    addChild(_hyLight.get());
    _hyCircle = platform::make<Image>(campTexture("cp_redcircle").get());
    _hyCircle->setX(_hyLight->x() - 25);
    _hyCircle->setY(_hyLight->y() + 268);
    addChild(_hyCircle.get());

    _hySpr = platform::make<Sprite>();
    addChild(_hySpr.get());
    _hyImg1 = makeMan("hy", 0, &ChooseCampPan::onHYLeftClick, _hyPos1, 1);
    _hySpr->addChild(_hyImg1.get());
    _hyImg2 = makeMan("hy", 1, &ChooseCampPan::onHYRightClick, _hyPos2, 0.8);
    _hySpr->addChild(_hyImg2.get());

    _hymp = platform::make<ManProperty>();
    _hymp->setX((w - _hymp->width()) / 2);
    _hymp->setY(h / 2 + 80);
    _hymp->setData(_hyImg1->property());
    addChild(_hymp.get());

    _hyBtn = platform::make<tools::BaseButton>(
        campTexture("cp_redarrow").get(),
        platform::Function::weak(this, &ChooseCampPan::onHYChange));
    // 88 must agree with _hzBtnWid, by which the switches below shift this arrow.
    _hyBtn->setX((w - 88) / 2);
    _hyBtn->setY(_hyCircle->y() + 50);
    addChild(_hyBtn.get());
}

void ChooseCampPan::onHYChange() {
    if (_hyType == 1)
        selectedHYRight();
    else
        selectedHYLeft();
}

// The shift is relative as in the upper camp, so this is for _hyType 1. The glow lands at x 360
// here as well, since 390 - 30 equals 400 - 40.
void ChooseCampPan::selectedHYRight() {
    _hyType = 2;
    _hyLight->setX(_hyPos2[0] - 30);
    _hyCircle->setX(_hyLight->x() - 25);
    setScale(_hyImg1.get(), 0.8);
    setScale(_hyImg2.get(), 1);
    _hyBtn->setScaleX(-1);
    _hyBtn->setX(_hyBtn->x() + _hzBtnWid);
    _hymp->setData(_hyImg2->property());
}

void ChooseCampPan::selectedHYLeft() {
    _hyType = 1;
    _hyLight->setX(_hyPos1[0] - 10);
    _hyCircle->setX(_hyLight->x() - 25);
    setScale(_hyImg1.get(), 1);
    setScale(_hyImg2.get(), 0.8);
    _hyBtn->setScaleX(1);
    _hyBtn->setX(_hyBtn->x() - _hzBtnWid);
    _hymp->setData(_hyImg1->property());
}

void ChooseCampPan::onHYLeftClick(int32_t cardId) {
    if (_hyType == 1)
        onChooseClick(cardId);
    else
        selectedHYLeft();
}

// The lower side is independent of _hzType: both camps show a chosen figure at once, and the one
// tapped decides the card.
void ChooseCampPan::onHYRightClick(int32_t cardId) {
    if (_hyType == 2)
        onChooseClick(cardId);
    else
        selectedHYRight();
}

void ChooseCampPan::onChooseClick(int32_t cardId) {
    _selectId = cardId;
    // Clears a random choice left from an earlier dialogue; otherwise sureFun() would leave the
    // card id out.
    _isRandom = false;
    openNameDialogue();
}

void ChooseCampPan::onRandomClick() {
    _isRandom = true;
    openNameDialogue();
}

void ChooseCampPan::openNameDialogue() {
    // The dialogue disposes its content when it closes: every opening shows a new panel, with
    // the name the last one showed.
    const std::string lastName = _chPan ? _chPan->nickName() : std::string();
    _chPan = platform::make<ChooseNamePan>();
    if (!lastName.empty()) _chPan->sureCallBack(lastName);
    const auto& lang = tools::Lang::gi();
    tools::AlertManager::gi()->dialogue(lang.getUI("selectname"), "", lang.getBtn("sure"),
                                        platform::Function::weak(this, &ChooseCampPan::sureFun), "",
                                        nullptr, true, _chPan.get(), 0);
}

void ChooseCampPan::sureFun() {
    net::ApiParams params;
    params.add("openId", net::ApiLoader::openId ? platform::Value(*net::ApiLoader::openId)
                                                : platform::Value(nullptr));
    params.add("name", _chPan ? _chPan->nickName() : std::string());
    // A missing cardId is the one thing that marks a random choice in the request.
    if (!_isRandom) params.add("cardId", _selectId);
    auto loader = platform::make<net::ApiLoader>(true);
    loader->load(net::ApiLoader::USERCREATE, params,
                 platform::Function::weak(this, &ChooseCampPan::onCreateResult), nullptr, true);
}

void ChooseCampPan::onCreateResult(const platform::Value&) {
    // chooseFun and dispose() may both release the single instance, so the screen is held until
    // the end.
    platform::Ref<ChooseCampPan> self(this);
    if (chooseFun) {
        // Copied so that the callback may replace or clear chooseFun while it runs. If it disposes
        // the screen itself, the dispose() below returns at once.
        const platform::Function next = chooseFun;
        next();
    }
    if (_chPan) _chPan->destroy();
    dispose();
}

void ChooseCampPan::dispose() {
    if (_disposed) return;
    // Set first, so a nested call returns at once and a late loadBgOver() builds nothing.
    _disposed = true;
    platform::Ref<ChooseCampPan> self(this);
    // Until loadBgOver() has added it, the background is no child, and the loops below would miss
    // it.
    if (_bgImg && !_bgImg->parent()) _bgImg->dispose();
    // The groups are null if the screen was never built; otherwise each figure is disposed here,
    // and its touch manager with it.
    for (auto* group : {_hzSpr.get(), _hySpr.get()})
        if (group)
            while (group->numChildren() > 0) group->removeChildAt(0, true);
    while (numChildren() > 0) removeChildAt(0, true);
    UItextureAtlas = nullptr;
    isUIinit = false;
    // A screen made without gi() leaves the held instance alone.
    if (chooseCampPanInstance() == this) chooseCampPanInstance() = nullptr;
    Sprite::dispose();
}

DisplayObject* ChooseCampPan::hzImg(int32_t which) const {
    return which == 1 ? _hzImg1.get() : _hzImg2.get();
}

DisplayObject* ChooseCampPan::hyImg(int32_t which) const {
    return which == 1 ? _hyImg1.get() : _hyImg2.get();
}

Sprite* ChooseCampPan::hzmp() const {
    return _hzmp.get();
}

Sprite* ChooseCampPan::hymp() const {
    return _hymp.get();
}

// Null or an object of another class gives 0, as does a figure without a card id.
int32_t ChooseCampPan::cardIdOf(DisplayObject* figure) const {
    auto* man = dynamic_cast<CampMan*>(figure);
    return man ? man->cardId() : 0;
}

std::array<std::string, 4> ChooseCampPan::plateTexts(Sprite* plate) const {
    auto* values = dynamic_cast<ManProperty*>(plate);
    return values ? values->texts() : std::array<std::string, 4>{};
}

}  // namespace game::ui::login
