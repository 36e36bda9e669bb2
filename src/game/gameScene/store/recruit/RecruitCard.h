#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/textures/TextureAtlas.h"
#include "game/gameScene/store/recruit/RecruitItem.h"
#include "game/gameScene/store/recruit/RecruitReply.h"
#include "game/gameScene/store/recruit/RecruitResultPan.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::store::recruit {

// The store's recruit tab: three tiers side by side. A draw is one request; its reply books the
// new card or the fragments and the gift's fragments into the card manager, shows the draw's
// show full screen on the window layer (hiding the scene, header, footer and tips beneath it)
// and restarts the tier's countdown.
class RecruitCard : public engine::display::Sprite {
public:
    static constexpr const char* TACTF = "recruitUI_ctf";
    static constexpr const char* TAXML = "recruitUI_xml";
    // The recruitment atlas, built at the first recruit tab (null when its assets are missing,
    // which is traced); its storage goes when the store is left and comes back as it opens.
    static engine::textures::TextureAtlas* textureAtlas();
    static inline bool isUIinit = false;
    // Builds the atlas, or uploads it again after `releaseTextureAlts`.
    static void initTextureAlts();
    static void releaseTextureAlts();
    // Drops the atlas (tests).
    static void disposeUI();

    RecruitCard();
    ~RecruitCard() override;
    PLATFORM_CLASS_NAME("game.gameScene.store.recruit::RecruitCard")

    void initRecruitUI();
    // A tier's button: sends the draw of the tier (kind is FREE or COST; a free one is sent as
    // such, and the server charges nothing for it).
    void clickFun(int32_t kind, int32_t tier);
    // Asks the tiers' state again (a refused draw: the server may have moved on).
    platform::Function askAgain;
    void onRecruitSucc(const platform::Json& data);
    void onRecruitFault();
    void loadOverFun();
    void setRcruitData(const platform::Json& data);
    void onLeftClick();
    void onContinueClick();
    void removeResult();
    void goonCd();
    void closePan();
    // The tutorial: step 1 draws tier 1 for free and calls callback when the show has ended;
    // any other step closes the result.
    void noviceRecruit(int32_t step, platform::Function callback);

    RecruitItem* item(int32_t tier) const;
    RecruitResultPan* resultPan() const { return _result.get(); }
    const std::string& lastType() const { return _type; }

private:
    void showResult();

    platform::Ref<RecruitResultPan> _result;
    platform::Json _recruitCon;
    platform::Ref<engine::display::Sprite> _sprite;
    platform::Ref<RecruitItem> _hanItem;
    platform::Ref<RecruitItem> _thouItem;
    platform::Ref<RecruitItem> _hmiItem;
    int32_t _stype = 0;
    // A draw is out: from the tap until its reply failed or showed nothing, or its show closed.
    bool _drawOut = false;
    std::string _type;
    platform::Function _showResultOver;
    // The draw waiting for the result panel's background.
    int32_t _cardId = 0;
    int32_t _amount = 0;
    std::optional<RecruitReply::Gift> _gift;
};

}  // namespace game::gameScene::store::recruit
