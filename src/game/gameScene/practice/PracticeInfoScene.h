#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/gameScene/Scene.h"
#include "game/gameScene/practice/PracticeInfoItem.h"
#include "game/gameScene/practice/PracticeTypePan.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::practice {

// Practice: the account's four trainable attributes as rows, asked of the server once, and again
// on an entry after the player's level changed (a level opens rows); an open row's upgrade
// button opens the feeding panel, whose confirmation is sent to the server and whose reply
// refreshes the row of its attribute. A failed first request is asked again at the next entry.
class PracticeInfoScene : public Scene {
public:
    PracticeInfoScene();
    ~PracticeInfoScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.practice::PracticeInfoScene")

    // Registers the scene as the "practiceInfo" slot's factory.
    static void registerScene();

    void initialize() override;
    void sendURL();
    void onResult(const platform::Json& data);
    void setListRoll();
    void clickItem(const platform::Json& data, int32_t type);
    // Sends the feed: "type", then "card_list" [cid,...] and "shadow_list" {shStr} when given.
    void onSureClick(const std::vector<int32_t>& scards, const std::string& shStr, int32_t type);
    void onPraResult(const platform::Json& result);
    void onCancelClick();
    void switchOut() override {}
    void switchIn() override {}
    void disposeScene() override {}

    // The rows, in the order shown.
    std::vector<PracticeInfoItem*> rows() const;
    // The row of an attribute key, or nullptr.
    PracticeInfoItem* rowOf(const std::string& key) const;
    PracticeTypePan* typePan() const { return _typePan.get(); }
    engine::display::Sprite* mainSpr() const { return _mainSpr.get(); }
    engine::display::Sprite* contSpr() const { return _contSpr.get(); }
    engine::text::TextField* infoTf() const { return _infoTf.get(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    const platform::Json& listData() const { return _listData; }
    bool asking() const { return _asking; }

private:
    void onResultFailed();
    void onAbsorbFailed();

    std::vector<platform::Value> _itemArr;
    platform::Json _listData;
    platform::Json _config;
    platform::Ref<engine::display::Sprite> _labSpr;
    platform::Ref<engine::display::Sprite> _mainSpr;
    platform::Ref<engine::display::Sprite> _contSpr;
    platform::Ref<engine::text::TextField> _infoTf;
    ui::windows::WindowsBgB* _winBg = nullptr;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
    platform::Ref<toolkit::data::ListCollection> _iconListConllection;
    std::string _selName;
    platform::Ref<PracticeTypePan> _typePan;
    int32_t _stype = 0;
    std::string _seltyp;
    std::map<std::string, platform::Ref<PracticeInfoItem>> _rows;
    // A "/annex/getData" or "/annex/absorb" request is out.
    bool _asking = false;
    // The player's level when the rows came: a level-up since asks them again.
    int32_t _listLevel = -1;
    bool _feeding = false;
};

}  // namespace game::gameScene::practice
