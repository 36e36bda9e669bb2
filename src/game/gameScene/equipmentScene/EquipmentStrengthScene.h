#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameScene/ISceneHandOver.h"
#include "game/gameScene/equipmentScene/EquipStrengthUI.h"
#include "game/net/OneRequest.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace game::gameScene::equipmentScene {

// The equipment strengthening scene of the controller's "equipStrength" slot: strengthens the
// piece handed over ("equipVO") by one step, or quickly ("/equipment/upLevel" with "type"
// "quick", after the player agreed in a dialogue, and afterwards told the steps taken and the
// gold spent), and shows the server's new record. Exit goes back the way the player came. The
// tutorial's hook strengthens at once and hears back once, after that strengthening's reply.
class EquipmentStrengthScene : public EquipStrengthUI, public ISceneHandOver {
public:
    EquipmentStrengthScene();
    ~EquipmentStrengthScene() override;
    PLATFORM_CLASS_NAME("game.gameScene.equipmentScene::EquipmentStrengthScene")

    // Registers the scene for the controller's "equipStrength" slot.
    static void registerScene();

    void initialize() override;
    void handOver(std::string_view name, const std::vector<platform::Value>& args,
                  const platform::Function& callback) override;

    void setEquipProperty(bool showResult = false);
    void clickExit() override;
    void clickStren() override;
    void clickStrenFast() override;
    // The dialogue's agreement to a quick strengthening.
    void strenQuick();
    void strenURL(const std::string& type = "");
    void onStrenSucc(const platform::Json& result);
    void noviceStrenEquip(const platform::Function& strenBack);

    const platform::Ref<model::EquipmentVo>& befVO() const { return _befVO; }
    bool hasStrenBack() const { return static_cast<bool>(strenBackFun); }

private:
    platform::Ref<model::EquipmentVo> _befVO;
    platform::Function strenBackFun;
    // The strengthening out.
    net::OneRequest _strengthening;
    // The request out: whether it is a quick one, and the level and gold when it was sent.
    bool _quickSent = false;
    int32_t _levelSent = 0;
    int32_t _goldSent = 0;
};

}  // namespace game::gameScene::equipmentScene
