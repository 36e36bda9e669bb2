/*
 * Reads a saved battle reply, checks it, hands it to the static battle managers and builds one
 * fighter layer for each side from what they hold. The layers then report back twice: when loaded
 * and when in place. A counter for each report makes the sides wait for one another, so neither
 * enters the field before both have loaded. A refused file leaves just the background on the
 * stage.
 */
#include "app/BattleOption.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "app/Application.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/textures/Texture.h"
#include "game/Global.h"
#include "game/Wiring.h"
#include "game/gameScene/battle/BattleReply.h"
#include "game/managers/BattleManager.h"
#include "game/managers/DuplicateManager.h"
#include "game/managers/NAssetManager.h"
#include "platform/Trace.h"
#include "platform/parseJson.h"

namespace app {

std::optional<platform::Json> BattleOption::load(const std::string& path, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot read " + path;
        return std::nullopt;
    }
    std::string text;
    // One byte more than the limit is asked for, so that a file of exactly 4194304 bytes passes
    // while a larger one yields 4194305 and is refused, without being read to its end.
    text.resize(MAX_BYTES + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early, which is the normal case here. The text
    // is cut to the bytes that arrived.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_BYTES) {
        reason = "the file is larger than " + std::to_string(MAX_BYTES) + " bytes";
        return std::nullopt;
    }
    auto parsed = platform::parseJson(text, MAX_DEPTH);
    if (!parsed || !parsed->is_object()) {
        reason = "the file holds no JSON object (or one nested too deeply)";
        return std::nullopt;
    }
    // Made just to test whether the reply can be replayed. The caller gets the plain JSON and
    // builds its own reply from it.
    game::gameScene::battle::BattleReply reply(*parsed);
    if (!reply.replayable()) {
        reason = reply.refusal();
        return std::nullopt;
    }
    return parsed;
}

BattleOption::BattleOption() {
    // Not-a-number marks a stage size that nobody has set yet. A size already set is kept, and
    // each side is tested by itself.
    if (std::isnan(game::Global::stageWidth)) game::Global::stageWidth = Application::STAGE_WIDTH;
    if (std::isnan(game::Global::stageHeight))
        game::Global::stageHeight = Application::STAGE_HEIGHT;
    game::Wiring::connect();
    std::string reason;
    auto json = load(file, reason);
    // Added before the result of the load is looked at, so a refused file still shows the
    // background, and before the layers, so that it lies beneath them.
    addBackground();
    if (!json) {
        platform::reportLine("battle refused: " + reason);
        return;
    }
    game::gameScene::battle::BattleReply reply(*json);
    // Kept as the battle hand-over keeps them, for the screens that read the battle.
    game::managers::DuplicateManager::battleData = *json;
    game::managers::DuplicateManager::battleType = type;
    using game::managers::BattleManager;
    // The reset has to come before the two calls that fill the card lists, from which the sizes
    // and both layers' data are taken below.
    BattleManager::reset();
    BattleManager::setBattleCardData(reply.selfUnits(), true);
    BattleManager::setBattleCardData(reply.rivalUnits(), false);
    // Both layers get the larger count: 3 fighters against 5 give 5 to each side.
    const auto maxNum = static_cast<int32_t>(
        std::max(BattleManager::selfCards.size(), BattleManager::rivalCards.size()));
    mSelf = platform::make<game::gameScene::battle::BatPersonLayer>(true);
    mRival = platform::make<game::gameScene::battle::BatPersonLayer>(false);
    // Both layers get their callbacks before either gets its data, so a load that finishes at once
    // is still counted.
    for (auto* layer : {mSelf.get(), mRival.get()}) {
        addChild(layer);
        layer->loadOver = platform::Function::weak(this, &BattleOption::onLoaded);
        layer->addEventListener(game::gameScene::battle::BatPersonLayer::LAY_OVER,
                                platform::Function::weak(this, &BattleOption::onLayOver));
    }
    platform::trace("battle type " + std::to_string(type) + ": " +
                    std::to_string(BattleManager::selfCards.size()) + " against " +
                    std::to_string(BattleManager::rivalCards.size()));
    mSelf->setData(BattleManager::selfCards, 1, maxNum);
    mRival->setData(BattleManager::rivalCards, 1, maxNum);
}

BattleOption::~BattleOption() = default;

// Tests just the two ends, so it relies on DUPLICATE being the lowest battle type and CHAP the
// highest.
bool BattleOption::validType(int32_t value) {
    return value >= game::managers::DuplicateManager::DUPLICATE &&
           value <= game::managers::DuplicateManager::CHAP;
}

void BattleOption::addBackground() {
    // The battle background at its own size from the top left corner; a plain fill when the
    // picture is missing.
    if (auto bitmap = game::managers::NAssetManager::getBitmapFromLib(BACKGROUND)) {
        auto texture = engine::textures::Texture::fromBitmap(bitmap.get(), false, false, 1, "bgra");
        auto image = platform::make<engine::display::Image>(texture.get());
        image->setTouchable(false);
        addChild(image.get());
        return;
    }
    platform::trace(std::string("battle: no background picture ") + BACKGROUND);
    auto fill = platform::make<engine::display::Quad>(Application::STAGE_WIDTH,
                                                      Application::STAGE_HEIGHT, 0x2A1E14);
    addChild(fill.get());
}

void BattleOption::onLoaded() {
    // The first side to finish raises the count to 1 and waits. The second raises it to 2 and
    // starts both, whichever order they load in.
    if (++mLoaded < 2) return;
    mSelf->moveCard();
    mRival->moveCard();
}

void BattleOption::onLayOver() {
    // Testing for exactly 2 keeps the trace to a single line, even if further events arrive.
    if (++mLaid == 2) platform::testTrace("battle field ready");
}

}  // namespace app
