#include "game/ui/windows/WindowsBgB.h"

#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "game/tools/TextureLoader.h"
#include "game/ui/WidgetAssets.h"

namespace game::ui::windows {
namespace {

platform::Ref<WindowsBgB>& instance() {
    static platform::Ref<WindowsBgB> bg;
    return bg;
}

// A background picture loaded by name: shown as an image once loaded; loadOver is called then,
// and also on a failure, so that the owner goes on.
class LoadedPicture : public engine::display::Sprite {
public:
    LoadedPicture(const std::string& link, platform::Function loadOver)
        : mLoadOver(std::move(loadOver)), mLoader(platform::make<tools::TextureLoader>()) {
        mLoader->addEventListener(tools::TextureLoader::LOADEDTEXTURE,
                                  platform::Function::weak(this, &LoadedPicture::loaded));
        mLoader->addEventListener(tools::TextureLoader::LOADFAULT,
                                  platform::Function::weak(this, &LoadedPicture::failed));
        mLoader->load(link, true, tools::TextureLoader::BACKGOUND);
    }
    PLATFORM_CLASS_NAME("game.ui.windows::LoadedPicture")

private:
    void loaded(engine::events::Event* event) {
        auto* texture = dynamic_cast<engine::textures::Texture*>(event->data().asObject());
        if (texture) addChild(platform::make<engine::display::Image>(texture).get());
        mLoadOver();
    }
    void failed() { mLoadOver(); }

    platform::Function mLoadOver;
    platform::Ref<tools::TextureLoader> mLoader;
};

}  // namespace

WindowsBgB* WindowsBgB::gi() {
    if (!instance()) instance() = platform::make<WindowsBgB>();
    return instance().get();
}

void WindowsBgB::resetForTesting() {
    instance() = nullptr;
}

WindowsBgB::WindowsBgB(int32_t, int32_t) {}

void WindowsBgB::setWindowsBg(int32_t lineType, int32_t bgType) {
    _lineType = lineType;
    _bgType = bgType;
    if (!_commLine) {
        _commLine =
            platform::make<engine::display::Image>(WidgetAssets::getBgUI("u_buttonline").get());
        _highLine =
            platform::make<engine::display::Image>(WidgetAssets::getBgUI("u_buttonhline").get());
        auto loadOver = platform::Function::weak(this, &WindowsBgB::loadBgOver);
        _bgBImg = makePicture ? makePicture("u_backgroundB", loadOver)
                              : platform::make<LoadedPicture>("u_backgroundB", loadOver);
    }
    _bgBImg->setY(_bgType == BG_DOWN ? 180 : 120);
    _commLine->setY(_bgBImg->y() - 5);
    _highLine->setY(_bgBImg->y() - 5);
    setBtnLine(_lineType);
}

void WindowsBgB::loadBgOver() {
    addChild(_bgBImg.get());
    _bgBImg->flatten();
    addChild(_commLine.get());
    addChild(_highLine.get());
}

void WindowsBgB::setLaberPos(engine::display::DisplayObject* laber, int32_t bgY, int32_t align) {
    const double x = align == LEFT ? 50 : _commLine->width() - laber->width() - 50;
    const double y = bgY + _commLine->y() - laber->height() + 4;
    laber->setX(x);
    laber->setY(y);
}

int32_t WindowsBgB::winBgY() const {
    return int32_t(_commLine->y());
}

void WindowsBgB::setBtnLine(int32_t lineType) {
    _lineType = lineType;
    _commLine->setVisible(lineType == COMM);
    _highLine->setVisible(lineType == HEIGHT);
}

}  // namespace game::ui::windows
