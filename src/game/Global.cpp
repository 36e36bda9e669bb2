/*
 * Hands the changeable members of Global to RunState as one entry of the Values part. The
 * constants NaN and NAMEFONT are left out, as they cannot change.
 */
#include "game/Global.h"

#include "game/RunState.h"

namespace game {

namespace {
// The members are inline variables defined ahead of this entry, so they are initialised first and
// hold their defaults, such as 640 for stageWidth, when it is constructed.
const RunState::Entry globalRunState{
    RunState::Part::Values,
    RunState::restoring(
        Global::GAME_TYPE, Global::platform_type, Global::mainClass, Global::LOGIN_STATE,
        Global::noviceStep, Global::isNoviceURL, Global::stageWidth, Global::stageHeight,
        Global::stageAllWidth, Global::stageAllHeight, Global::stageSpaceW, Global::stageSpaceH,
        Global::userMaxCard, Global::vipMax, Global::battleTime, Global::serverTime,
        Global::cardWidth, Global::cardHeight, Global::BASEFONT, Global::NUMFONT, Global::WORDART,
        Global::NUMBER, Global::BUTTON, Global::root, Global::gameLayer, Global::duplicationLayer,
        Global::sceneLayer, Global::windowLayer, Global::systemLayer, Global::saveFile,
        Global::assetsFile, Global::hasCheckedVersion, Global::hasReadyGame, Global::useCTF,
        Global::debugBattle, Global::showLevelUp, Global::hasLevelUp, Global::refreshCInfo,
        Global::refreshCurrCard, Global::refreshCards, Global::refreshShadow, Global::refreshEquips,
        Global::refreshSkills, Global::refreshDups, Global::refreshChapter)};
}  // namespace

}  // namespace game
