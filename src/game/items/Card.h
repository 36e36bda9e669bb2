#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/items/CardItem.h"
#include "game/model/CardInfoVo.h"
#include "game/model/CardVo.h"
#include "game/ui/gameUI/ExSlot.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::items {

// The full face of one card: its picture (loaded by template number) in front of a rarity frame
// of the face's own atlas, and, with information, an experience bar, a level box with "LV" and
// the level and "+" and the breakthrough count, the name above the frame and a rarity banner at
// its top right. A small face shows no frame, bar, name or banner. Pieces are made when first
// needed and then only refreshed. The 300-wide frame stands centred in the face's 366-wide page,
// at (33, 0), and the picture (as large as the frame) in its place; the rest is laid out from it.
class Card : public engine::display::Sprite {
public:
    static constexpr const char* TACTF = "cardInfo_ctf";
    static constexpr const char* TAXML = "cardInfo_xml";
    static constexpr double FRAME_X = 33;
    static constexpr double FRAME_Y = 0;
    // The rarity banner stands this far after the name's last character.
    static constexpr double QUALITY_GAP = 8;

    // The face's atlas, made by initTextureAlts (null before, or when its assets are missing).
    static engine::textures::TextureAtlas* textureAtlas();
    // Whether initTextureAlts ran: assets that failed once are not read again.
    static inline bool isUIinit = false;

    // vo is used when it is a card record; t and immediatelyLoadTexture have no effect.
    explicit Card(const platform::Value& vo = {}, engine::textures::Texture* t = nullptr,
                  bool immediatelyLoadTexture = true, bool hasInfo = false, bool smallBg = false);
    ~Card() override;
    PLATFORM_CLASS_NAME("game.items::Card")

    // Makes the atlas once, or uploads it again after `releaseTextureAlts`; a face that comes on
    // the stage calls it.
    static void initTextureAlts();
    // Lets the atlas's storage go (1 MiB) unless a face is on the stage; the home page, which
    // shows no face, calls it.
    static void releaseTextureAlts();
    // The texture through the shared texture cache, then the face's atlas; null when neither
    // has it.
    static platform::Ref<engine::textures::Texture> getCardTexture(const std::string& name);
    // Releases the atlas (tests; textures already cached stay cached).
    static void disposeUI();

    model::CardVo* vo() const { return _vo.get(); }
    // A null record brings back the empty face.
    void setVo(const platform::Ref<model::CardVo>& value);
    CardItem* cardItem() const { return _cardItem.get(); }
    // The level, breakthrough and experience of the card shown; nothing without a card or bar.
    void setExp(int32_t level = 1, int32_t exp = 0);
    void updateCardInfo();
    // Only the picture follows the new card.
    void updataCard(const platform::Ref<model::CardVo>& cvo);
    // Only level, breakthrough and experience follow the new card.
    void updataBaseInfo(const platform::Ref<model::CardVo>& cvo);
    void addCardLaber();
    void removeCardLaber();
    platform::Ref<engine::textures::Texture> getBgTexture(const std::string& rarity) const;

    model::CardInfoVo* cardInfo() const { return cardInfoVo.get(); }
    engine::display::Sprite* sprite() const { return cardSprite.get(); }
    engine::display::Image* cardBg() const { return _cardBg.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::display::Image* qualityIcon() const { return _qualityIcon.get(); }
    engine::text::TextField* levelTf() const { return _levelTf.get(); }
    engine::text::TextField* starsTxt() const { return _starsTxt.get(); }
    engine::display::Image* lvImg() const { return _lvImg.get(); }
    ui::gameUI::ExSlot* exSlot() const { return _exSlot.get(); }
    engine::display::Sprite* cardLaber() const { return _cardLaber.get(); }

    platform::Function loadOverFun;

private:
    void addCardImg();
    void loadOver();
    void setCardInfo();
    // Sizes the level box to the level, and the experience to the bar beside the box.
    void placeLevel();
    void placeQualityIcon();
    std::string rarityName() const;
    std::string cardName() const;

    platform::Ref<model::CardVo> _vo;
    platform::Ref<model::CardInfoVo> cardInfoVo;
    platform::Ref<engine::display::Sprite> cardSprite;
    platform::Ref<engine::display::Image> _cardBg;
    platform::Ref<CardItem> _cardItem;
    bool _hasInfo = false;
    int32_t _currentLevel = 1;
    bool _smallBg = false;
    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::display::Image> _qualityIcon;
    platform::Ref<engine::text::TextField> _levelTf;
    platform::Ref<engine::text::TextField> _starsTxt;
    platform::Ref<engine::display::Image> _lvImg;
    platform::Ref<ui::gameUI::ExSlot> _exSlot;
    platform::Ref<engine::display::Sprite> _cardLaber;
};

}  // namespace game::items
