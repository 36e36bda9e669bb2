#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gameScene/Scene.h"
#include "game/gameScene/grudge/GrudgeItem.h"
#include "game/gameScene/grudge/SearchPan.h"
#include "game/net/ApiParams.h"
#include "game/tools/BaseButton.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/button/BlueButton.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::grudge {

// The friends and enemies scene: three tabs (friends, enemies, messages) whose lists are asked
// for the first time each tab is shown and then shown from memory, and a search mode (from the
// friends or enemies tab) with recommended players and a keyword search. From its rows the
// player writes messages, answers friend requests, invites players, adds and removes enemies;
// a tap on a friend's or enemy's row opens the control popup. Rows are pooled for the scene's
// life. The scene lives for the whole run: leaving it disposes nothing.
class GrudgeScene : public Scene {
public:
    static constexpr int32_t LIST_MODE = 1;
    static constexpr int32_t SEARCH_MODE = 2;
    static constexpr double LIST_GAP = 50;
    static constexpr double SEARCH_GAP = 116;

    GrudgeScene();
    ~GrudgeScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.grudge::GrudgeScene")

    // Registers the scene as the "grudge" slot's factory.
    static void registerScene();

    void initialize() override;
    // Disposes every row of the pool as well.
    void dispose() override;
    void onSelaber();
    void onAddFriend();
    void friendsURL();
    void onFriendsResult(const platform::Json& data);
    void enemiesURL();
    void onEnemiesResult(const platform::Json& data);
    void messageURL();
    void onMsgResult(const platform::Json& data);
    void searchURL();
    void onSearchResult(const platform::Json& data);
    void onLaberClick(engine::events::Event* e);
    void setData();
    void setItem(const platform::Json& list, int32_t kind, platform::Function action);
    void showPopUp(const platform::Json& record, int32_t index);
    void lineUpFun();
    void leaveMsg(const platform::Json& record, int32_t index);
    void sendMsg();
    void onLeaveMsgSucc();
    void onLeaveMsgFault();
    void inviteFriend(const platform::Json& record, int32_t index);
    void onInviteSucc();
    void agreeCallBack(const platform::Json& record, int32_t index);
    void onAgreeSucc();
    void refuseCallBack(const platform::Json& record, int32_t index);
    void onRefuseSucc();
    void deleteFriend(int32_t kind);
    void onDeleteFriSucc();
    void onDeleteEneSucc();
    void searchResult(const platform::Json& data);
    void addEnemies(const platform::Json& record, int32_t index);
    void addEnemiesSucc();
    void makeList();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    contentListItemRendererFactory();
    platform::Ref<engine::display::DisplayObject> getDefaultSkin();

    // The list a reply holds under key: an array; a member of another type gives the list held,
    // a missing one (or a reply that is no object) an empty list.
    static platform::Json listOf(const platform::Json& data, const char* key,
                                 const platform::Json& held = platform::Json::array());

    int32_t index() const { return _index; }
    int32_t searchType() const { return _searchType; }
    bool hasFri() const { return _hasFri; }
    bool hasEne() const { return _hasEne; }
    bool hasMsg() const { return _hasMsg; }
    // The lists as last answered (and kept in step with the answers to the rows' actions).
    const platform::Json& friendsData() const { return _friendsData; }
    const platform::Json& enemiesData() const { return _enemiesData; }
    const platform::Json& msgData() const { return _msgData; }
    const std::string& userId() const { return _userId; }
    // The rows shown now, in order, and the pool's size.
    size_t shownRows() const { return _friends.size(); }
    GrudgeItem* row(size_t i) const;
    size_t poolSize() const { return _rows.size(); }
    tools::ButtonGroup* laber() const { return _laber.get(); }
    ui::button::BlueButton* addBtn() const { return _addBtn.get(); }
    tools::BaseButton* searchBtn() const { return _searchBtn.get(); }
    SearchPan* searchPan() const { return _searchPan.get(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    ui::windows::WindowsBgB* winBg() const { return _winBg; }

private:
    // Whether a kept message is the one of that "msg_id".
    static bool sameMessage(const platform::Json& message, const platform::Json& msgId);
    void request(const char* route, net::ApiParams params, platform::Function success,
                 platform::Function failure = {});
    double listY() const;

    platform::Ref<tools::BaseButton> _searchBtn;
    platform::Ref<tools::ButtonGroup> _laber;
    platform::Json _friendsData = platform::Json::array();
    platform::Json _enemiesData = platform::Json::array();
    platform::Json _msgData = platform::Json::array();
    platform::Json _searchData = platform::Json::array();
    int32_t _searchType = LIST_MODE;
    bool _hasFri = false;
    bool _hasEne = false;
    bool _hasMsg = false;
    ui::windows::WindowsBgB* _winBg = nullptr;
    platform::Ref<ui::button::BlueButton> _addBtn;
    platform::Ref<SearchPan> _searchPan;
    int32_t _index = 0;
    std::vector<platform::Value> _friends;
    std::vector<platform::Value> _itemArr;
    std::vector<platform::Ref<GrudgeItem>> _rows;
    std::string _userId;
    int32_t _selectIdx = 0;
    // The message a request's answer is out for.
    platform::Json _selectMsgId;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
};

}  // namespace game::gameScene::grudge
