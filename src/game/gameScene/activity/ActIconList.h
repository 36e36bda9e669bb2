#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Sprite.h"
#include "platform/Function.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"
#include "toolkit/controls/renderers/IListItemRenderer.h"
#include "toolkit/data/ListCollection.h"
#include "toolkit/layout/HorizontalLayout.h"

namespace engine::display {
class Image;
}

namespace game::gameScene::activity {

// The strip of activity icons above the hub's pages: one icon a page, in page order (the default
// activities, then one a skill chapter). A tap reports the icon's position; the hub moves the
// strip when it changes page by itself.
class ActIconList : public engine::display::Sprite {
public:
    explicit ActIconList(platform::Function clickFun);
    ~ActIconList() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity::ActIconList")

    // The money roller's icon position among the default icons.
    static inline int32_t ycsIdx = 0;

    void addDefaultIcon();
    // Brings the chapter icons in line with the activity manager's chapter list.
    void addChapterIcon();
    // Removes the chapter icon at page position index.
    void removeChapterIcon(int32_t index);
    void setRoll();
    toolkit::core::InterfaceRef<toolkit::controls::renderers::IListItemRenderer>
    itemRendererFactory();
    void onListItemClick(int32_t index);
    // Scrolls the row to icon index over 1 second and selects it.
    void selectIconList(int32_t index);
    void setSelected(int32_t index);

    size_t iconCount() const { return _icons.size(); }
    // The icon at a position (null past the end), its id text and whether it is highlighted.
    engine::display::Sprite* iconAt(size_t index) const;
    std::string iconStrAt(size_t index) const;
    bool selectedAt(size_t index) const;
    toolkit::controls::List* cardList() const { return _cardList.get(); }

private:
    void rebuild();

    platform::Ref<engine::display::Image> _bgImg, _leftImg, _rightImg;
    platform::Function _clickFun;
    std::vector<platform::Value> _defaults, _chIcons, _icons;
    platform::Ref<toolkit::controls::List> _cardList;
    platform::Ref<toolkit::layout::HorizontalLayout> _layout;
    platform::Ref<toolkit::data::ListCollection> iconListConllection;
    platform::WeakRef<engine::display::Sprite> _currItem, _befItem;
};

}  // namespace game::gameScene::activity
