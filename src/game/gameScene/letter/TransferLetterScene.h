#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/gameScene/Scene.h"
#include "game/gameScene/letter/LetterItem.h"
#include "game/net/OneRequest.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::letter {

// The mail: the notices the server keeps for the player in three tabs (system notices, battle
// notices, messages), each asked for again whenever its tab is chosen or the scene is entered.
// A notice with an uncollected reward offers collecting it; the reward is booked and shown in
// the received-rewards window. Rows are pooled for the scene's life; the scene lives for the
// whole run and leaving it disposes nothing.
class TransferLetterScene : public Scene {
public:
    static constexpr double LIST_GAP = 70;
    static constexpr double LIST_HEIGHT = 605;

    TransferLetterScene();
    ~TransferLetterScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.letter::TransferLetterScene")

    // Registers the scene as the "sendMsg" slot's factory.
    static void registerScene();

    void initialize() override;
    // Disposes every row of the pool as well.
    void dispose() override;
    void onRewardResult(const platform::Json& data);
    void onLaberClick(engine::events::Event* e);
    void onResult(const platform::Json& data);
    void setLetterList();
    void clickCallBack(int32_t letterId, int32_t index);
    void makeList();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    contentListItemRendererFactory();
    platform::Ref<engine::display::DisplayObject> getDefaultSkin();

    // The notice records of a list reply: its "list" when that is an array, else nothing.
    static std::optional<platform::Json> lettersOf(const platform::Json& data);
    // The reward entries of a reward reply: its "reward" as one entry or an array of entries.
    static std::vector<platform::Json> rewardsOf(const platform::Json& data);

    int32_t labIdx() const { return _labIdx; }
    tools::ButtonGroup* laber() const { return _laber.get(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    const platform::Json& letterData() const { return _letterData; }
    size_t shownRows() const { return _listArr.size(); }
    size_t poolSize() const { return _rows.size(); }
    // Row i of those shown, or null.
    LetterItem* row(size_t i) const;
    ui::windows::WindowsBgB* winBg() const { return _winBg; }

private:
    int32_t _labIdx = 0;
    ui::windows::WindowsBgB* _winBg = nullptr;
    platform::Ref<tools::ButtonGroup> _laber;
    platform::Json _letterData;
    std::vector<platform::Value> _itemArr;
    std::vector<platform::Ref<LetterItem>> _rows;
    size_t _itemLen = 0;
    int32_t _letterId = 0;
    int32_t _index = 0;
    std::vector<platform::Value> _listArr;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> _listConllection;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
    // The reward's claim out.
    net::OneRequest _claim;
};

}  // namespace game::gameScene::letter
