/*
 * Opens the game's screens by slot. An open operation fills the slot's field through create if it
 * is null, passes values by name with handOver, and ends in the base class's switchScene, which
 * initializes the scene and shows it once it signals ready. The battle differs: startBattle only
 * stores the reply and hands over "setBattleData", and the switch waits until the scene calls back
 * into initOverFun. The factories live in a table outside the controller, so they outlast the
 * single instance, while the slot fields go with it.
 */
#include "game/gameScene/SceneController.h"

#include <map>

#include "game/gameScene/PlaceholderScene.h"
#include "game/gameScene/Scene.h"
#include "game/gameScene/battle/BattleReply.h"
#include "game/managers/DuplicateManager.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "platform/Convert.h"
#include "platform/Trace.h"

namespace game::gameScene {

namespace {

using platform::Value;

// The holder is allocated once and never deleted, so no destructor runs for it at program exit,
// whatever other statics are already gone.
platform::Ref<SceneController>& sceneControllerInstance() {
    static auto* single = new platform::Ref<SceneController>;
    return *single;
}

// Made on first use, so a module may register from its own static initializer in whatever order
// those run. The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, SceneController::Factory, std::less<>>& factories() {
    static auto* table = new std::map<std::string, SceneController::Factory, std::less<>>;
    return *table;
}

// Ties a slot's name to the member that holds its scene, so that field can look it up by name.
struct SlotField {
    const char* name;
    IScene* SceneController::*field;
};

// A new slot needs its member, a row here and an open operation. "cardInfo" has no row, because
// its field is used by the base class; field and slotNames add it by hand.
const SlotField kSlots[] = {
    {"equipOffice", &SceneController::_equipScene},
    {"equipExchange", &SceneController::_equipExchScene},
    {"skillOffice", &SceneController::_skillScene},
    {"skillExchange", &SceneController::_skillExchange},
    {"skillSelectPonder", &SceneController::_skillSelectScene},
    {"equipStrength", &SceneController::_eqiupStrenScene},
    {"skillUpgrade", &SceneController::_skillUpgradeScene},
    {"cardTrain", &SceneController::_cardTrainScene},
    {"cardInheritance", &SceneController::_cardIhherScene},
    {"cardBreach", &SceneController::_cardBreachScene},
    {"cardOffice", &SceneController::_cardOfficeScene},
    {"campBattle", &SceneController::_campScene},
    {"duplication", &SceneController::_duplicationScene},
    {"battle", &SceneController::_battleScene},
    {"duelInfo", &SceneController::_duelScene},
    {"grudge", &SceneController::_grudgeScene},
    {"allCardShow", &SceneController::_allCardScene},
    {"sendMsg", &SceneController::_sendMsgScene},
    {"setting", &SceneController::_settingScene},
    {"help", &SceneController::_helpScene},
    {"about", &SceneController::_aboutScene},
    {"practiceInfo", &SceneController::_practiceScene},
    {"store", &SceneController::_storeScene},
    {"package", &SceneController::_packageScene},
    {"activity", &SceneController::_activityScene},
    {"equipMap", &SceneController::_equipMapScene},
};

}  // namespace

SceneController::SceneController() = default;

// Made on the first call, and again on the first call after runState has dropped it. The new
// controller starts with empty slots, so a pointer from gi() must not be kept across a reset.
SceneController* SceneController::gi() {
    auto& single = sceneControllerInstance();
    if (!single) single = platform::Ref<SceneController>::adopt(new SceneController);
    return single.get();
}

const RunState::Entry SceneController::runState{RunState::Part::Services,
                                                [] { sceneControllerInstance() = nullptr; }};

// A second registration for the same slot replaces the first, but a scene already made stays in
// its slot; the new factory counts only where the slot is still empty.
void SceneController::registerFactory(std::string_view slot, Factory factory) {
    factories()[std::string(slot)] = std::move(factory);
}

// Returns a copy, so the result stays usable after clearFactories.
SceneController::Factory SceneController::factoryOf(std::string_view slot) {
    const auto& table = factories();
    const auto it = table.find(slot);
    return it == table.end() ? Factory() : it->second;
}

// An empty factory registered under the name counts as none, the same test makeScene applies.
bool SceneController::hasFactory(std::string_view slot) {
    return static_cast<bool>(factoryOf(slot));
}

void SceneController::clearFactories() {
    factories().clear();
}

// Built once, in the order of kSlots with "cardInfo" last.
const std::vector<std::string>& SceneController::slotNames() {
    static const auto* names = [] {
        auto* list = new std::vector<std::string>;
        for (const auto& s : kSlots) list->emplace_back(s.name);
        list->emplace_back("cardInfo");
        return list;
    }();
    return *names;
}

// Gives the address of the member, or null for an unknown name, so callers must check before
// following it. Names are compared exactly, including case.
IScene** SceneController::field(std::string_view slot) {
    if (slot == "cardInfo") return &_cardInfo;
    for (const auto& s : kSlots)
        if (slot == s.name) return &(this->*s.field);
    return nullptr;
}

// The const_cast only reuses field; the slot is read and not changed. Null can mean an unknown
// name as well as a scene not made yet.
IScene* SceneController::scene(std::string_view slot) const {
    auto** f = const_cast<SceneController*>(this)->field(slot);
    return f ? *f : nullptr;
}

// Called by create, by initBattleScene and, for "cardInfo", by the base class. The result still
// has to go through keepScene, which checks that it is a scene and keeps it alive.
platform::Ref<engine::display::DisplayObject> SceneController::makeScene(
    const std::string& slot, const platform::Function& loadOver) {
    auto& table = factories();
    if (auto it = table.find(slot); it != table.end() && it->second) return it->second(loadOver);
    return platform::make<PlaceholderScene>(slot, PlaceholderScene::Ready::AtOnce, loadOver);
}

// The field is passed by reference and filled at most once, so later openings reuse the same scene
// with its state. It is a bare pointer; the owning reference is the one keepScene stores. The
// scene is not initialized here: that is left to switchScene.
void SceneController::create(IScene*& slotField, const char* slot) {
    if (!slotField) slotField = keepScene(makeScene(slot, nullptr));
}

// The init operations make a scene ahead of time without showing it. Calling one again does
// nothing, because create finds the slot filled.
void SceneController::initEquipOfficeScene() {
    create(_equipScene, "equipOffice");
}
void SceneController::initEquipExchangeScene() {
    create(_equipExchScene, "equipExchange");
}
void SceneController::initSkillOfficeScene() {
    create(_skillScene, "skillOffice");
}
void SceneController::initSkillExchangeScene() {
    create(_skillExchange, "skillExchange");
}
void SceneController::initSkillSelectPonderScene() {
    create(_skillSelectScene, "skillSelectPonder");
}
void SceneController::initEquipStrenScene() {
    create(_eqiupStrenScene, "equipStrength");
}
void SceneController::initSkillUpgradeScene() {
    create(_skillUpgradeScene, "skillUpgrade");
}
void SceneController::initCardTrainScene() {
    create(_cardTrainScene, "cardTrain");
}
void SceneController::initCardInherScene() {
    create(_cardIhherScene, "cardInheritance");
}
void SceneController::initCardBreachScene() {
    create(_cardBreachScene, "cardBreach");
}
void SceneController::initCardOfficeScene() {
    create(_cardOfficeScene, "cardOffice");
}
void SceneController::initCampBattleScene() {
    create(_campScene, "campBattle");
}
void SceneController::initDuplicationScene() {
    create(_duplicationScene, "duplication");
}
void SceneController::initDuelInfoScene() {
    create(_duelScene, "duelInfo");
}
void SceneController::initGrudgeScene() {
    create(_grudgeScene, "grudge");
}
void SceneController::initAllCardShowScene() {
    create(_allCardScene, "allCardShow");
}
void SceneController::initSendMsgScene() {
    create(_sendMsgScene, "sendMsg");
}
void SceneController::initSettingScene() {
    create(_settingScene, "setting");
}
void SceneController::initPracticeInfoScene() {
    create(_practiceScene, "practiceInfo");
}
void SceneController::initStoreScene() {
    create(_storeScene, "store");
}
void SceneController::initPackageScene() {
    create(_packageScene, "package");
}
void SceneController::initActivityScene() {
    create(_activityScene, "activity");
}
void SceneController::initEquipMapScene() {
    create(_equipMapScene, "equipMap");
}

// The three flags are disposeLast, saveLast and isBack. With saveLast false, the scene's recorded
// last scene stays as it was, so backLastScene goes home if none was ever recorded.
void SceneController::gotoEquipOfficeScene() {
    initEquipOfficeScene();
    switchScene(currentSnece, _equipScene, false, false, false);
}
void SceneController::gotoEquipExchangeScene(int32_t type) {
    initEquipExchangeScene();
    // Handed over before the switch, because switchScene calls initialize and the scene should
    // have its values by then. The other openings with arguments keep this order too.
    handOver(_equipExchScene, "equipTy", {type});
    switchScene(currentSnece, _equipExchScene, false, false, false);
}
void SceneController::gotoSkillOfficeScene() {
    initSkillOfficeScene();
    switchScene(currentSnece, _skillScene, false, false, false);
}
void SceneController::gotoSkillExchangeScene() {
    initSkillExchangeScene();
    // With saveLast true, backLastScene returns to the scene this one was opened from.
    switchScene(currentSnece, _skillExchange, false, true, false);
}
void SceneController::gotoSkillSelectPonderScene() {
    initSkillSelectPonderScene();
    switchScene(currentSnece, _skillSelectScene, false, true, false);
}
void SceneController::gotoEquipStrenScene(const Value& vo) {
    initEquipStrenScene();
    handOver(_eqiupStrenScene, "equipVO", {vo});
    switchScene(currentSnece, _eqiupStrenScene, false, true, false);
}
void SceneController::gotoSkillUpgradeScene(const Value& vo, int32_t cardId, bool hasTalentSkill) {
    initSkillUpgradeScene();
    handOver(_skillUpgradeScene, "skillVO", {vo});
    handOver(_skillUpgradeScene, "cardId", {cardId});
    handOver(_skillUpgradeScene, "hasTalentSkill", {hasTalentSkill});
    switchScene(currentSnece, _skillUpgradeScene, false, true, false);
}
void SceneController::gotoCardTrainScene(const Value& card) {
    initCardTrainScene();
    handOver(_cardTrainScene, "cardVO", {card});
    switchScene(currentSnece, _cardTrainScene, false, true, false);
}
// The type decides under which name the card goes: 2 hands it over as "selVO", 1 as "cardVO". With
// another type, say 3, no card is handed over and the scene gets just "type" and "comeFrom".
void SceneController::gotoCardInherScene(const Value& card, int32_t type, int32_t comeFrom) {
    initCardInherScene();
    if (type == 2)
        handOver(_cardIhherScene, "selVO", {card});
    else if (type == 1)
        handOver(_cardIhherScene, "cardVO", {card});
    handOver(_cardIhherScene, "type", {type});
    cardInheritanceComeFrom = comeFrom;
    handOver(_cardIhherScene, "comeFrom", {comeFrom});
    switchScene(currentSnece, _cardIhherScene, false, true, false);
}
void SceneController::gotoCardBreachScene(const Value& card) {
    initCardBreachScene();
    handOver(_cardBreachScene, "cardVO", {card});
    switchScene(currentSnece, _cardBreachScene, false, true, false);
}
void SceneController::gotoCardOfficeScene(const std::string& mode, int32_t tab) {
    initCardOfficeScene();
    handOver(_cardOfficeScene, "type", {mode});
    // disposeLast is true here, so the scene being left gets its disposeScene call.
    switchScene(currentSnece, _cardOfficeScene, true, true, false);
    // Comes after the switch, when initialize has already run. A tab other than 1 hands over
    // nothing.
    if (tab == 1) handOver(_cardOfficeScene, "setLaber", {1});
}
void SceneController::gotoCampBattleScene() {
    initCampBattleScene();
    // The scene left is told to dispose itself and is not recorded as the way back.
    switchScene(currentSnece, _campScene, true, false, false);
}
void SceneController::gotoDuplicationScene() {
    initDuplicationScene();
    switchScene(currentSnece, _duplicationScene, true, false, false);
}
void SceneController::gotoDuelInfoScene() {
    initDuelInfoScene();
    switchScene(currentSnece, _duelScene, false, true, false);
}
void SceneController::gotoGrudgeScene() {
    initGrudgeScene();
    switchScene(currentSnece, _grudgeScene, false, true, false);
}
void SceneController::gotoAllCardShowScene() {
    initAllCardShowScene();
    switchScene(currentSnece, _allCardScene, false, true, false);
}
void SceneController::gotoSendMsgScene() {
    initSendMsgScene();
    switchScene(currentSnece, _sendMsgScene, false, true, false);
}
void SceneController::gotoSettingScene() {
    initSettingScene();
    switchScene(currentSnece, _settingScene, false, true, false);
}
void SceneController::gotoHelpScene() {
    // Help and about have no init operation of their own, so the slot is filled here.
    create(_helpScene, "help");
    switchScene(currentSnece, _helpScene, false, true, false);
}
void SceneController::gotoAboutScene() {
    create(_aboutScene, "about");
    switchScene(currentSnece, _aboutScene, false, true, false);
}
void SceneController::gotoPracticeInfoScene() {
    initPracticeInfoScene();
    switchScene(currentSnece, _practiceScene, false, true, false);
}
void SceneController::gotoStoreScene() {
    initStoreScene();
    switchScene(currentSnece, _storeScene, false, true, false);
}
void SceneController::gotoPackageScene() {
    initPackageScene();
    switchScene(currentSnece, _packageScene, false, true, false);
}
void SceneController::gotoActivityScene(int32_t iconIndex) {
    initActivityScene();
    // Handed over at each opening, as the kept scene would otherwise still have the index of an
    // earlier visit.
    handOver(_activityScene, "iconIndex", {iconIndex});
    switchScene(currentSnece, _activityScene, false, true, false);
}
void SceneController::gotoEquipMapScene() {
    initEquipMapScene();
    switchScene(currentSnece, _equipMapScene, false, true, false);
}

void SceneController::gotoBattleScene(const Value& data, int32_t type,
                                      platform::Function onInitOver) {
    startBattle(data, type, std::move(onInitOver), true);
}

void SceneController::replayBattle(const Value& data, int32_t type, platform::Function onInitOver) {
    startBattle(data, type, std::move(onInitOver), false);
}

// Shared by gotoBattleScene (book true) and replayBattle (book false). The data, type and replay
// flag are static members of DuplicateManager, so each start overwrites those of the battle
// before.
void SceneController::startBattle(const Value& data, int32_t type, platform::Function onInitOver,
                                  bool book) {
    // Kept where the battle screens read them.
    managers::DuplicateManager::battleData = platform::toJson(data);
    managers::DuplicateManager::battleType = type;
    managers::DuplicateManager::battleReplayed = !book;
    // Stored before the hand-over below, because a scene may call its load-over callback from
    // inside "setBattleData", as the placeholder does, and initOverFun reads this field.
    _battleInitOver = std::move(onInitOver);
    // A reply that cannot be replayed books nothing and switches nowhere; the mode still hears
    // back once.
    const battle::BattleReply reply(managers::DuplicateManager::battleData);
    if (!reply.replayable()) {
        platform::trace("battle refused: " + reply.refusal());
        tools::IAlertManager::gi().alertFlySentence(tools::Lang::gi().getSentence("dataerror"));
        // Called through a local copy, so the function stays alive even if it starts another
        // battle and thereby replaces _battleInitOver.
        if (auto callback = _battleInitOver) callback();
        return;
    }
    initBattleScene();
    // No switch here: the current scene stays until the battle scene reports that it has loaded.
    handOver(_battleScene, "setBattleData", {Value(book)});
}

// Does not use create, since the battle scene needs the load-over callback and a "BATTLE_OVER"
// listener. The early return keeps that listener from being added twice.
void SceneController::initBattleScene() {
    if (_battleScene) return;
    _battleScene = keepScene(
        makeScene("battle", platform::Function::weak(this, &SceneController::initOverFun)));
    _battleScene->display()->addEventListener(
        "BATTLE_OVER", platform::Function::weak(this, &SceneController::onBattleOver));
}

// Runs when the battle scene calls its load-over callback. The switch comes first, so the
// starter's callback finds the battle as the current scene. If the battle is current already, as
// when a second one starts from it, switchScene returns early and the callback still runs.
void SceneController::initOverFun() {
    switchScene(currentSnece, _battleScene, false, true, false);
    if (_battleInitOver) _battleInitOver();
}

// Set battleOverFun before the battle ends; if it is empty, the event passes without effect.
void SceneController::onBattleOver() {
    if (battleOverFun) battleOverFun();
}

void SceneController::noviceEquip(int32_t step) {
    if (_equipExchScene) handOver(_equipExchScene, "noviceEquip", {step});
}
// The callback travels with the hook. If the scene has not been made, it is dropped without being
// called.
void SceneController::noviceStrenEquip(platform::Function callback) {
    if (_eqiupStrenScene) handOver(_eqiupStrenScene, "noviceStrenEquip", {}, callback);
}
// Step 1 presses the first list item (index 0); every other step presses OK.
void SceneController::noviceSelectCard(int32_t step) {
    if (!_cardOfficeScene) return;
    if (step == 1)
        handOver(_cardOfficeScene, "onListItemClick", {0});
    else
        handOver(_cardOfficeScene, "onOkClick", {});
}
void SceneController::noviceDuplication(int32_t row) {
    if (_duplicationScene) handOver(_duplicationScene, "noviceDuplicate", {row});
}
void SceneController::noviceBattle(int32_t type) {
    if (_battleScene) handOver(_battleScene, "noviceBattle", {type});
}
// As with noviceStrenEquip, the callback is not called when the store scene has not been made.
void SceneController::noviceRecuit(int32_t step, platform::Function callback) {
    if (_storeScene) handOver(_storeScene, "noviceRecruit", {step}, callback);
}

// Called by someSceneDispose after a scene announces its disposal. The slot's field keeps its
// pointer, so create will not make a second scene for it.
void SceneController::releaseDisposeScene(IScene*) {}

}  // namespace game::gameScene
