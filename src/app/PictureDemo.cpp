/*
 * Fills one page with sample pictures in two stages. The constructor lays out atlas textures and
 * drawn shapes at fixed positions and hooks the frame event; the third frame event unhooks it and
 * starts the card loads. Both outcomes of a load come back to one handler, which finds the
 * loader's place in mLoaders and uses that index for its name in mNames and its column on the
 * page. The two lists must therefore grow together and keep their order. A count of answers, good
 * or bad, decides when the program may quit.
 */
#include "app/PictureDemo.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/Application.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/BitmapFont.h"
#include "game/Global.h"
#include "game/managers/NAssetManager.h"
#include "game/tools/DrawRectangle.h"
#include "game/tools/FileManager.h"
#include "game/tools/IconManager.h"
#include "game/tools/ImageCache.h"
#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "toolkit/display/Scale9Image.h"

namespace app {
namespace {

using game::managers::NAssetManager;
using game::tools::DrawRectangle;
using game::tools::TextureLoader;

constexpr double kMargin = 20;

// The callers pass the field on as a raw pointer from a temporary Ref, so the parent it is added
// to has to keep it alive from then on.
platform::Ref<engine::text::TextField> label(const std::string& text, double x, double y) {
    auto field = platform::make<engine::text::TextField>(
        600, 24, text, engine::text::BitmapFont::MINI, 16, 0xFFFFFF);
    field->setHAlign("left");
    field->setX(x);
    field->setY(y);
    return field;
}

void place(engine::display::DisplayObject* object, double x, double y) {
    object->setX(x);
    object->setY(y);
}

}  // namespace

PictureDemo::PictureDemo() {
    // An error from the atlases costs only the rest of that section: it is traced, what was
    // already added stays on the page, and the shapes and cards still follow.
    try {
        showAtlases();
    } catch (const platform::Error& e) {
        platform::trace("picture demo: the interface atlases: " + e.toString());
    }
    showShapes();
    // The pictures are asked for once the first frames are drawn: the first frame (programs
    // compiled, atlases uploaded) can be long, and a connection opened before it would sit idle
    // until the server gives up on it.
    addEventListener(engine::events::Event::ENTER_FRAME,
                     platform::Function::weak(this, &PictureDemo::onFrame));
}

void PictureDemo::onFrame() {
    // Frame events 1 and 2 only count; the third goes on. The listener is removed with a second
    // Function made from the same object and method, so both calls must name the same pair.
    if (++mFrames < 3) return;
    removeEventListener(engine::events::Event::ENTER_FRAME,
                        platform::Function::weak(this, &PictureDemo::onFrame));
    loadCards();
}

PictureDemo::~PictureDemo() {
    // The loaders' listeners were made with bind on this object, not with weak, so the loaders are
    // disposed while the object still exists.
    for (auto& loader : mLoaders) loader->dispose();
}

void PictureDemo::showAtlases() {
    addChild(label("interface atlases", 80, 10).get());
    // A row of icons, each from the shared cache.
    std::vector<engine::textures::Texture*> icons;
    for (int32_t code = 1; code <= 4; ++code)
        icons.push_back(game::tools::IconManager::getPropertyTexture(code));
    for (int32_t code = 1; code <= 6; ++code)
        icons.push_back(game::tools::IconManager::getXSAttributeIcon(code));
    double x = kMargin;
    for (auto* texture : icons) {
        // A missing texture leaves no gap, because x moves on only after an icon is placed. With a
        // first icon 40 wide, the next one starts at 20 + 40 + 8 = 68.
        if (!texture) continue;
        auto image = platform::make<engine::display::Image>(texture);
        place(image.get(), x, 40);
        addChild(image.get());
        x += image->width() + 8;
    }
    if (auto* button = NAssetManager::getButtonUI("u_buttenA01")) {
        auto image = platform::make<engine::display::Image>(button);
        place(image.get(), kMargin, 100);
        addChild(image.get());
    }
    if (auto* plate = NAssetManager::getBgUI("u_snumbigbg")) {
        auto image = platform::make<engine::display::Image>(plate);
        place(image.get(), 320, 100);
        addChild(image.get());
    }
    // A nine-slice panel stretched far beyond its texture.
    if (auto slices = NAssetManager::getScale9BgUI("u_msgbox", 20)) {
        auto panel = platform::make<toolkit::display::Scale9Image>(slices.get());
        panel->setWidth(600);
        panel->setHeight(120);
        place(panel.get(), kMargin, 200);
        addChild(panel.get());
        // Added after the panel so that it is drawn on top of it: the panel covers x 20 to 620 and
        // y 200 to 320, and the text starts at 40, 250.
        addChild(label("nine-slice panel 600 x 120", kMargin + 20, 250).get());
    }
    // A list background built once and stored; the copy below is drawn from the stored one.
    if (auto highline = NAssetManager::getScale9BgUI("u_highline", 30)) {
        auto first = platform::make<toolkit::display::Scale9Image>(highline.get());
        first->setWidth(290);
        first->setHeight(100);
        place(first.get(), kMargin, 340);
        addChild(first.get());
        // The key is the only link between storing and fetching, so both calls must spell it
        // alike. The panel has its final size before it is stored. The copy goes at x 330, 20 to
        // the right of where the built one ends (20 + 290 = 310).
        game::tools::ImageCache::cacheImage("290*100", first.get());
        auto copy = game::tools::ImageCache::getImage("290*100");
        place(copy.get(), 330, 340);
        addChild(copy.get());
        addChild(label("image cache: built / copy", kMargin, 445).get());
    }
}

void PictureDemo::showShapes() {
    addChild(label("drawn shapes", kMargin, 480).get());
    auto rect = platform::make<DrawRectangle>(104, 104, 0x000000, 0.5, DrawRectangle::RECT);
    place(rect.get(), kMargin, 510);
    addChild(rect.get());
    auto round = platform::make<DrawRectangle>(140, 104, 0x3A7BD5, 1, DrawRectangle::ROUNDRECT);
    place(round.get(), 140, 510);
    addChild(round.get());
    auto lined =
        platform::make<DrawRectangle>(160, 104, 0x000000, 0.6, DrawRectangle::RDLINERECT, 0xFFFFFF);
    place(lined.get(), 300, 510);
    addChild(lined.get());
    // The line has no height of its own; y 560 puts it near the middle of the 104-high shapes
    // beside it, which run from 510 to 614.
    auto line = platform::make<DrawRectangle>(140, 0, 0, 1, DrawRectangle::LINE, 0xFFCC00);
    place(line.get(), 480, 560);
    addChild(line.get());
}

void PictureDemo::loadCards() {
    addChild(label("card pictures by name", kMargin, 630).get());
    // The first two card pictures the application carries.
    std::vector<std::string> names;
    std::error_code ec;
    const auto folder =
        std::filesystem::path(game::tools::FileManager::assetsFolder()->nativePath()) / "cards";
    // The error_code forms do not throw: a folder that cannot be opened gives no names, and an
    // error part way ends the loop with the names found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() == ".png") names.push_back(it->path().stem().string());
    }
    // A directory is listed in no particular order, so sorting is what makes each run pick the
    // same two pictures.
    std::sort(names.begin(), names.end());
    // The minimum keeps resize from growing the list: five names are cut to 2, while a single name
    // stays 1 and gains no blank second entry.
    names.resize(std::min<size_t>(names.size(), 2));
    if (names.empty()) {
        platform::trace("picture demo: no card pictures in " + folder.string());
        return;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        auto loader = platform::make<TextureLoader>();
        loader->addEventListener(TextureLoader::LOADEDTEXTURE,
                                 platform::Function::bind(this, &PictureDemo::onPicture));
        loader->addEventListener(TextureLoader::LOADFAULT,
                                 platform::Function::bind(this, &PictureDemo::onPicture));
        // Loader and name are stored before load is called, so the handler finds both at the same
        // index however soon the answer comes.
        mLoaders.push_back(loader);
        mNames.push_back(names[i]);
        if (i == 1) {
            // This one is looked up as if the application did not carry it: it comes from
            // the game server the first time and from storage afterwards.
            auto kept = game::Global::assetsFile;
            // The folder is swapped only for the length of this call, so load has to look at it
            // before returning. The old folder goes back straight after, for the rest of the game
            // code.
            game::Global::assetsFile = platform::make<platform::filesystem::File>(
                game::tools::FileManager::saveFolder()->nativePath() + "/no-bundled-pictures");
            loader->load(names[i], true, TextureLoader::CARD);
            game::Global::assetsFile = kept;
        } else {
            loader->load(names[i], true, TextureLoader::CARD);
        }
    }
}

void PictureDemo::onPicture(engine::events::Event* event) {
    auto* loader = dynamic_cast<TextureLoader*>(event->target());
    if (!loader) return;
    const auto at = std::find_if(mLoaders.begin(), mLoaders.end(),
                                 [&](const auto& l) { return l.get() == loader; });
    if (at == mLoaders.end()) return;
    const size_t index = static_cast<size_t>(at - mLoaders.begin());
    const std::string& name = mNames[index];
    // A fault counts as an answer too, so a picture that fails does not keep the program from
    // quitting. With two loaders, the second answer makes 2 == 2.
    ++mAnswered;
    if (quitWhenLoaded && mAnswered == mLoaders.size()) {
        // On a later turn, after this picture is shown.
        platform::MainLoop::current().post([] { platform::MainLoop::current().quit(); });
    }
    if (event->type() == TextureLoader::LOADFAULT) {
        std::cout << "picture " << name << " fault" << std::endl;
        return;
    }
    std::cout << "picture " << name << " source " << loader->type() << std::endl;
    auto* texture = event->data().as<engine::textures::Texture>();
    if (!texture) return;
    auto image = platform::make<engine::display::Image>(texture);
    // Brings each picture to a height of 240 and keeps its proportions: 480 high gives 0.5, 120
    // high gives 2. The lower bound of 1 avoids dividing by zero for an image without height.
    const double scale = 240 / std::max(1.0, image->height());
    image->setScaleX(scale);
    image->setScaleY(scale);
    place(image.get(), kMargin + index * 300.0, 660);
    addChild(image.get());
    // The caption shares the picture's column, x 20 for index 0 and 320 for index 1. The picture
    // ends at 660 + 240 = 900, so the text at 905 sits just below it.
    addChild(label(name + (loader->type() == TextureLoader::FROM_DOWNLOAD  ? ": downloaded"
                           : loader->type() == TextureLoader::FROM_STORAGE ? ": from storage"
                                                                           : ": application copy"),
                   kMargin + index * 300.0, 905)
                 .get());
}

}  // namespace app
