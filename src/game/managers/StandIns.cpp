#include "game/managers/StandIns.h"

namespace game::managers {

void StandIns::reset() {
    player = Player{};
    readPlayer = nullptr;
    send = nullptr;
    changAUserCardvo = nullptr;
    addAUserCadVo = nullptr;
    addCardShadow = nullptr;
    cardVO = nullptr;
    deckCardIds = nullptr;
    setDeckData = nullptr;
    addSkillInfo = nullptr;
    getSkillInfo = nullptr;
    changeSkillVO = nullptr;
    skillVO = nullptr;
    addEquipInfo = nullptr;
    getEquipInfo = nullptr;
    updataEquipData = nullptr;
    equipVO = nullptr;
    openWindow = nullptr;
    addPopUp = nullptr;
    skillSelectPropsId = nullptr;
    equipSelectPropsId = nullptr;
    cardInfoDefaultCid = nullptr;
}

}  // namespace game::managers
