#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "game/RunState.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/windows/BasePopUp.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"

namespace game::gameScene::campbattle {

// The tourney's rewards as lines of text on two tabs: the rank groups and the camp rewards.
// One window while it is open: closing disposes it and the next gi() builds a new one. The row
// records are reused on every tab switch; the pool grows to the longest tab.
class CampAwardPan : public ui::windows::BasePopUp {
public:
    CampAwardPan();
    PLATFORM_CLASS_NAME("game.gameScene.campbattle::CampAwardPan")

    static CampAwardPan* gi();
    static CampAwardPan* current() { return _instance.get(); }
    // Put back by `resetGame()`.
    static const RunState::Entry runState;

    // The lines of a rank group and of a camp reward (items named by the item table; a reward
    // whose id is no integer is left out).
    static std::string rankLine(const std::string& key, const platform::Json& rewards);
    static std::string campLine(const platform::Json& reward);

    // Builds the lines on the first call and shows the rank tab; later calls change nothing.
    void openAward(const platform::Json& rankAward, const platform::Json& campAward);
    void onClick(engine::events::Event* evt);
    // Shows the lines of a tab (0 rank groups, 1 camp rewards, others none).
    void showTab(int32_t tab);
    void destory(bool dispose = false) override;

    tools::ButtonGroup* groupBtn() const { return _groupBtn.get(); }
    toolkit::controls::List* cardList() const { return _cardList.get(); }
    engine::display::Image* divider() const { return _divider.get(); }
    // The lines the list shows now.
    std::vector<std::string> shownLines() const;
    const std::vector<platform::Value>& rowRecords() const { return _itemArr; }

protected:
    void initPopUpUI() override;
    void constructed() override;

private:
    void makeList();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    contentListItemRendererFactory();

    static inline platform::Ref<CampAwardPan> _instance;

    platform::Ref<tools::ButtonGroup> _groupBtn;
    platform::Ref<engine::display::Image> _divider;
    std::vector<platform::Value> _itemArr;
    std::vector<std::string> _rankArr;
    std::vector<std::string> _campArr;
    bool _isInit = false;
    std::vector<platform::Value> _shown;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::data::ListCollection> iconListConllection;
};

}  // namespace game::gameScene::campbattle
