#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gameScene/Scene.h"
#include "game/tools/ButtonGroup.h"
#include "game/ui/button/BlueButton.h"
#include "game/ui/windows/WindowsBgB.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/VerticalLayout.h"

namespace game::gameScene::setting {

// What the help and the about screens share: a tab title, a scrolling list of framed text
// panels (a title and a body each) built once, and a back button to the scene they came from.
// Header and side buttons are hidden while they are shown; they send no request.
class InfoScene : public Scene {
public:
    ~InfoScene() override;

    void initialize() override;
    // (Re)builds the panels, one per element of data that is an object, in order.
    void setHelpUI(const platform::Json& data);
    void setRoll();
    void onBackClick();

    toolkit::controls::List* cardList() const { return _cardList.get(); }
    ui::button::BlueButton* backButton() const { return mBack.get(); }
    size_t panelCount() const { return _items.size(); }
    // The panel of list row i.
    engine::display::Sprite* panelAt(size_t i) const;

protected:
    InfoScene() : Scene("") {}
    virtual std::string tabTitle() const = 0;
    // The panels' data, read at the first showing only.
    virtual platform::Json panelData() const = 0;
    virtual platform::Ref<engine::display::Sprite> makePanel(const platform::Json& data) const = 0;

    // A framed panel of 610 x 200 with its title and body (about panels start with an icon).
    struct PanelStyle {
        bool withIcon;
        int32_t titleSize;
        double titleX;
        int32_t bodySize;
        double bodyGap;  // from the title's top to the body's
    };
    static platform::Ref<engine::display::Sprite> framedPanel(const platform::Json& data,
                                                              const PanelStyle& style);

private:
    ui::windows::WindowsBgB* _winBg = nullptr;
    platform::Ref<tools::ButtonGroup> _laber;
    std::vector<platform::Value> _items;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::layout::VerticalLayout> _layout;
    platform::Ref<toolkit::data::ListCollection> iconListConllection;
    platform::Ref<ui::button::BlueButton> mBack;
};

}  // namespace game::gameScene::setting
