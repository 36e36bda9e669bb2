#include "game/gameScene/equipmentScene/EquipmentStrengthScene.h"

#include <utility>

#include "game/Global.h"
#include "game/gameScene/SceneController.h"
#include "game/managers/CardManager.h"
#include "game/managers/EquipmentManager.h"
#include "game/managers/SoundManager.h"
#include "game/managers/UserInfo.h"
#include "game/managers/VipManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "platform/Trace.h"

namespace game::gameScene::equipmentScene {

EquipmentStrengthScene::EquipmentStrengthScene() = default;

EquipmentStrengthScene::~EquipmentStrengthScene() = default;

void EquipmentStrengthScene::registerScene() {
    SceneController::registerFactory("equipStrength", [](const platform::Function&) {
        return platform::Ref<engine::display::DisplayObject>(
            platform::make<EquipmentStrengthScene>());
    });
}

void EquipmentStrengthScene::handOver(std::string_view name,
                                      const std::vector<platform::Value>& args,
                                      const platform::Function& callback) {
    if (name == "equipVO")
        setEquipVO(platform::Ref<model::EquipmentVo>(
            args.empty() ? nullptr : args[0].as<model::EquipmentVo>()));
    else if (name == "noviceStrenEquip")
        noviceStrenEquip(callback);
    else
        platform::trace("EquipmentStrengthScene: no hand-over \"" + std::string(name) + "\"");
}

void EquipmentStrengthScene::initialize() {
    EquipStrengthUI::initialize();
    setEquipProperty(false);
    if (_equipVO)
        platform::testTrace("equipment strengthening of " + std::to_string(_equipVO->id) +
                            " at level " + std::to_string(_equipVO->level));
}

void EquipmentStrengthScene::setEquipProperty(bool showResult) {
    if (!_equipVO || !_strenPro) return;
    const auto& vo = *_equipVO;
    const int32_t icon = getPropertyType(vo.type);
    setPreviewData(icon, vo.improve, vo.nextImprove, vo.level, vo.level + 1, vo.upgradePrice);
    if (!showResult) return;
    setStrenProType(2);
    if (_befVO) setResultData(icon, _befVO->improve, vo.improve, _befVO->level, vo.level, 0);
}

void EquipmentStrengthScene::clickExit() {
    SceneController::gi()->backLastScene(true);
}

void EquipmentStrengthScene::clickStren() {
    strenURL("");
}

void EquipmentStrengthScene::clickStrenFast() {
    if (!_equipVO) return;
    auto& lang = tools::Lang::gi();
    // Below the VIP level the server asks, no spend is offered that it would refuse.
    if (managers::UserInfo::gi().vipLevel < managers::VipManager::quickStrenVip) {
        tools::AlertManager::gi()->alertFlySentence(
            lang.getSentence("vipneeded", {platform::Value(managers::VipManager::quickStrenVip)}));
        return;
    }
    // A quick strengthening goes on step after step while gold and the level cap allow, each
    // step dearer than the last, where the cost line shows one step: the player agrees first.
    tools::AlertManager::gi()->dialogue(
        lang.getBtn("strengthfast"),
        lang.getSentence("quickstrenask", {platform::Value(_equipVO->upgradePrice)}),
        lang.getBtn("sure"), platform::Function::weak(this, &EquipmentStrengthScene::strenQuick),
        lang.getBtn("cancel"), nullptr);
}

void EquipmentStrengthScene::strenQuick() {
    strenURL("quick");
}

void EquipmentStrengthScene::strenURL(const std::string& type) {
    if (_strengthening.out()) return;  // one strengthening at a time
    if (!_equipVO) return;
    net::ApiParams params;
    params.add("id", platform::Value(_equipVO->id));
    if (!type.empty()) params.add("type", platform::Value(type));
    _quickSent = type == "quick";
    _levelSent = _equipVO->level;
    _goldSent = managers::UserInfo::gi().coin;
    // One strengthening at a time: a second tap while one is out pays nothing more.
    _strengthening.send(net::ApiLoader::STRENEQUIPMENTS, params,
                        platform::Function::weak(this, &EquipmentStrengthScene::onStrenSucc));
}

void EquipmentStrengthScene::onStrenSucc(const platform::Json& result) {
    // A reply without the piece's record changes nothing on the screen or in the store.
    const platform::Json* info =
        tools::Reply::objectMember(result, "equipment_info", tools::Reply::REQUIRED);
    if (!info) return;
    managers::SoundManager::playActionSound(4);
    Global::refreshEquips = true;
    auto& pieces = managers::EquipmentManager::gi();
    pieces.updataEquipData(*info);
    // The wearer's copies of the piece's level and worth (its price plate) come with it.
    if (const platform::Json* card = tools::Reply::objectMember(result, "card_info"))
        managers::CardManager::gi().changAUserCardvo(*card);
    _befVO = _equipVO;
    // The piece as the store now holds it: members of another type kept what it held.
    const platform::Json* stored = pieces.getEquipInfo(tools::Record::intField(*info, "id"));
    _equipVO = platform::make<model::EquipmentVo>(stored ? *stored : *info);
    setEquipProperty(true);
    updataBasePropery();
    if (_equipVO->belonging > 0) Global::refreshCurrCard = true;
    // What the quick strengthening took: its steps and the gold they cost (the reply's common
    // part has set the gold held before this call).
    if (std::exchange(_quickSent, false)) {
        const int32_t steps = _equipVO->level - _levelSent;
        const int32_t spent = _goldSent - managers::UserInfo::gi().coin;
        tools::AlertManager::gi()->alertFlySentence(tools::Lang::gi().getSentence(
            "quickstrendone", {platform::Value(steps), platform::Value(spent)}));
    }
    platform::testTrace("equipment " + std::to_string(_equipVO->id) + " strengthened to level " +
                        std::to_string(_equipVO->level));
    // The tutorial's function hears of its own strengthening only.
    if (auto back = std::move(strenBackFun)) {
        strenBackFun = {};
        back();
    }
}

void EquipmentStrengthScene::noviceStrenEquip(const platform::Function& strenBack) {
    strenBackFun = strenBack;
    strenURL("");
}

}  // namespace game::gameScene::equipmentScene
