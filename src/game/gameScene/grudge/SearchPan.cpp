/*
 * Lays out a keyword input on a plate with a button to its right, and turns each press into one
 * server request. The constructor builds everything from the stage width; after that control runs
 * from the button to onSearchClick, through the loader to onSearchSucc, and on to the function
 * given at construction. Button and loader are both given weak callbacks to the panel.
 */
#include "game/gameScene/grudge/SearchPan.h"

#include <cmath>

#include "game/Global.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Lang.h"
#include "game/ui/WidgetAssets.h"

namespace game::gameScene::grudge {

SearchPan::SearchPan(platform::Function searchFun) : _searchFun(std::move(searchFun)) {
    const double stageWidth = Global::stageWidth;
    // The plate is optional: input and button are placed without reading _bg, so they keep their
    // positions when its textures are missing.
    if (auto textures = ui::WidgetAssets::getScale9BgUI("u_inputmsg")) {
        _bg = platform::make<toolkit::display::Scale9Image>(textures.get(), 1.0);
        _bg->setWidth(stageWidth - PLATE_MARGIN);
        _bg->setHeight(60);
        addChild(_bg.get());
    }
    _sureBtn = platform::make<ui::button::BlueButton>(
        platform::Function::weak(this, &SearchPan::onSearchClick),
        tools::Lang::gi().getBtn("sure"));
    _sureBtn->setName("sure");
    // The size must be set before width() is read for the x position below.
    _sureBtn->setBackSize(120, 60);
    // The scene shows the panel at x PANEL_X: the button's right edge 60 from the stage's.
    _sureBtn->setX(stageWidth - 60 - PANEL_X - _sureBtn->width());
    addChild(_sureBtn.get());
    _name = platform::make<toolkit::controls::TextInput>();
    _name->setText("");
    auto* editor = _name->textEditorProperties();
    editor->setProperty("fontSize", platform::Value(25));
    editor->setProperty("autoCorrect", platform::Value(false));
    editor->setProperty("color", platform::Value(0xFFFFFF));
    editor->setProperty("fontFamily", platform::Value(std::string()));
    // Insets the input in the plate by 10 at each side and 8 above and below: on a 640 wide stage
    // the plate is 400 by 60 and the input 380 by 44.
    _name->setWidth(stageWidth - PLATE_MARGIN - 20);
    _name->setHeight(60 - 16);
    _name->setX(10);
    _name->setY(8);
    addChild(_name.get());
}

void SearchPan::onSearchClick() {
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::SEARCHUSER, net::ApiParams{{"keyword", _name->text()}},
        platform::Function::weak(this, &SearchPan::onSearchSucc), {}, true);
}

void SearchPan::onSearchSucc(const platform::Json& data) {
    if (_searchFun) _searchFun(platform::Value::fromJson(data));
}

}  // namespace game::gameScene::grudge
