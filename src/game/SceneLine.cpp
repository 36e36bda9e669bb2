/*
 * Builds the two strips once, on the first gi(), from the stage metrics in Global at that moment.
 * Those metrics must therefore be set beforehand, and later changes to them do not move the
 * strips.
 */
#include "game/SceneLine.h"

#include "engine/textures/Texture.h"
#include "game/Global.h"
#include "game/managers/NAssetManager.h"
#include "platform/Trace.h"
#include "platform/display/Bitmap.h"

namespace game {
namespace {

platform::Ref<SceneLine>& sceneLineSingle() {
    static platform::Ref<SceneLine> instance;
    return instance;
}

}  // namespace

SceneLine* SceneLine::gi() {
    if (!sceneLineSingle()) sceneLineSingle() = platform::make<SceneLine>();
    return sceneLineSingle().get();
}

// The instance is disposed before its reference is dropped; the next gi() then lays out new strips
// from the current metrics.
const RunState::Entry SceneLine::runState{RunState::Part::Services, [] {
                                              if (sceneLineSingle()) sceneLineSingle()->dispose();
                                              sceneLineSingle() = nullptr;
                                          }};

SceneLine::SceneLine() {
    mTop = makeStrip();
    mBottom = makeStrip();
    // Both or neither: with one picture missing the sprite stays empty.
    if (!mTop || !mBottom) return;
    // With a stage 1136 high and a margin of 88, a strip 100 high sits at 88 - 100 = -12, partly
    // off the stage, and the bottom one starts at 1136 - 88 = 1048.
    mTop->setY(Global::stageSpaceH - mTop->height());
    mBottom->setY(Global::stageAllHeight - Global::stageSpaceH);
    addChild(mTop.get());
    addChild(mBottom.get());
}

platform::Ref<engine::display::Image> SceneLine::makeStrip() {
    auto bitmap = managers::NAssetManager::getBitmapFromLib(sceneLine150);
    if (!bitmap) {
        platform::trace("the strip picture " + std::string(sceneLine150) + " is missing");
        return nullptr;
    }
    auto texture = engine::textures::Texture::fromBitmap(bitmap.get(), false, false, 1, "bgra");
    auto image = platform::make<engine::display::Image>(texture.get());
    image->setTouchable(false);
    image->setWidth(Global::stageAllWidth);
    return image;
}

}  // namespace game
