/*
 * Shows one item picture with its frame, count and name. setImgKey() asks the texture cache first:
 * a hit goes straight to addIcon(), while a miss goes through loadIcon() to ttLoader, which comes
 * back through loadTextureOver() or loadFault(). The count text, its plate and the name field are
 * made on first use and reused afterwards, so the order in which they are added decides what lies
 * in front.
 */
#include "game/items/OtherItem.h"

#include <algorithm>

#include "game/Global.h"
#include "game/items/ItemArt.h"
#include "game/managers/TouchManager.h"
#include "game/managers/TouchObject.h"
#include "game/tools/TextureCache.h"
#include "game/tools/TextureLoader.h"
#include "game/ui/WidgetAssets.h"

namespace game::items {

// _spr is an empty holder added right after the frame, so a picture that arrives late still lands
// above the frame and below a count added before it. The loader's callbacks hold a plain `this`
// and are valid only while this object lives.
OtherItem::OtherItem(platform::Function clickCallBack, int32_t type)
    : _clickCallBack(std::move(clickCallBack)),
      _type(type),
      ttLoader(platform::make<RemoteLoad>([this](auto* t) { loadTextureOver(t); },
                                          [this] { loadFault(); })) {
    _pan = ItemArt::image(ItemArt::frame("D"), ItemArt::frameName("D"));
    addChild(_pan.get());
    _spr = platform::make<engine::display::Sprite>();
    addChild(_spr.get());
    // Touch is registered only here, so an icon built without a callback stays deaf to taps.
    if (_clickCallBack) {
        auto to = platform::make<managers::TouchObject>(this);
        to->click = platform::Function::weak(this, &OtherItem::onClick);
        platform::make<managers::TouchManager>()->add(to.get());
    }
}

OtherItem::~OtherItem() = default;

void OtherItem::onClick(engine::events::Event*) {
    if (_numCon && _num > 0) return;
    if (_clickCallBack) _clickCallBack(_imgId, index);
}

void OtherItem::setImgKey(const std::string& value) {
    _imgKey = value;
    _texture = tools::TextureCache::gi()->getTexture(_imgKey);
    if (_texture) {
        // Drops a load still running for an earlier key, whose late arrival would otherwise
        // replace this cached picture.
        ttLoader->cancel();
        addIcon();
    } else {
        loadIcon();
    }
}

void OtherItem::loadIcon() {
    // Type 0 means no type of its own and falls back to OTHER. A cache hit skips this method, so
    // romoteKind() then still tells the kind of the previous load.
    romoteType = _type != 0 ? _type : tools::TextureLoader::OTHER;
    ttLoader->load(_imgKey, romoteType);
}

void OtherItem::loadTextureOver(engine::textures::Texture* texture) {
    _texture = texture;
    addIcon();
}

void OtherItem::loadFault() {
    // Keeps the object alive through the callback, which may release its last owner.
    platform::Ref<OtherItem> self(this);
    if (loadFaultFun) loadFaultFun();
}

void OtherItem::addIcon() {
    platform::Ref<OtherItem> self(this);
    RemoteLoad::show(*_spr, _icon, _texture.get(), 7, 7, 90, 90);
    if (loadOverFun) loadOverFun();
}

void OtherItem::setRarity(const std::string& value) {
    ItemArt::retexture(*_pan, ItemArt::frame(value), ItemArt::frameName(value));
}

void OtherItem::setNum(int32_t num, bool isBg, bool showZore) {
    // The raw value is stored before any clamping: setNum(-2, false, true) shows "0", but num()
    // returns -2 and onClick() tests -2.
    _num = num;
    if (num <= 0 && !showZore) {
        if (_numTf) _numTf->setVisible(false);
        if (_numBg) _numBg->setVisible(false);
        return;
    }
    const std::string text = std::to_string(std::max(num, 0));
    if (!_numTf) {
        // Right-aligned at the frame's right edge, wide enough for five digits.
        _numTf = platform::make<engine::text::TextField>(100, 35, text, Global::BASEFONT, 25,
                                                         0xFFFFFF, true);
        _numTf->setHAlign("right");
        addChild(_numTf.get());
    } else {
        _numTf->setText(text);
    }
    _numTf->setVisible(true);
    // A plate once made returns with every shown count, even when isBg is false: setNum(5, true)
    // followed by setNum(6) still shows it.
    if (_numBg) _numBg->setVisible(true);
    if (isBg && !_numBg) {
        _numBg = ItemArt::image(ui::WidgetAssets::getIconUI("icon_numbg"), "icon_numbg");
        _numBg->setX(75);
        _numBg->setY(-13);
        addChild(_numBg.get());
        // The text is added again to bring it in front of the plate, which has just been added
        // after it.
        addChild(_numTf.get());
    }
    if (_numBg) ItemArt::fitCountPlate(*_numBg, *_numTf);
}

// The field is 124 wide at x = -10, so its centre is -10 + 62 = 52, the same as the picture's, 7 +
// 45 = 52.
void OtherItem::addName(const std::string& name) {
    if (!_nameTf) {
        _nameTf = platform::make<engine::text::TextField>(124, 40, name, Global::BASEFONT, 26,
                                                          0xFFFFFF, true);
        _nameTf->setHAlign("center");
        _nameTf->setX(-10);
        _nameTf->setY(100);
        addChild(_nameTf.get());
    } else {
        _nameTf->setText(name);
    }
}

void OtherItem::dispose() {
    // A picture arriving after the icon's end is not shown.
    ttLoader->dispose();
    // The picture is detached and disposed on its own first, so the child loop below does not meet
    // it a second time inside _spr.
    if (_icon) {
        _icon->removeFromParent();
        _icon->dispose();
        _icon = nullptr;
    }
    while (numChildren() > 0) removeChildAt(0, true);
    Sprite::dispose();
}

}  // namespace game::items
