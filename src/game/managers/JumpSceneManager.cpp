/*
 * Turns an activity entry's code into one call on the shared scene controller: code 2 goes to the
 * store, while codes 3, 4 and 5 open hub pages 3, 7 and 2.
 */
#include "game/managers/JumpSceneManager.h"

#include "game/gameScene/SceneController.h"

namespace game::managers {

void JumpSceneManager::jumpScene(int32_t code) {
    auto* controller = gameScene::SceneController::gi();
    switch (code) {
        case RECRUIT:
            controller->gotoStoreScene();
            break;
        case CONLOGIN:
            controller->gotoActivityScene(CONLOGIN_PAGE);
            break;
        case MONGOW:
            controller->gotoActivityScene(MONGOW_PAGE);
            break;
        case STEALSKY:
            controller->gotoActivityScene(STEALSKY_PAGE);
            break;
        default:
            break;
    }
}

}  // namespace game::managers
