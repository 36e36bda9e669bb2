#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/RunState.h"
#include "game/gameScene/SceneControllerBase.h"

namespace game::gameScene {

// The single switchboard: one slot per screen, each scene made on its first opening and kept, an
// open operation per screen with that screen's switch flags, the battle hand-over and the
// tutorial's hooks (which do nothing while their scene has not been made).
//
// A slot's scene comes from the factory registered under the slot's name (the screen's own
// module registers it); a slot with no factory gets a PlaceholderScene. Values and tutorial
// presses reach a scene by name through ISceneHandOver.
class SceneController : public SceneControllerBase {
public:
    // Makes a slot's scene; `loadOver` is the battle scene's load-over callback (null elsewhere).
    using Factory =
        std::function<platform::Ref<engine::display::DisplayObject>(const platform::Function&)>;

    static SceneController* gi();
    // Put back by `resetGame()`: drops the single controller. Registered factories stay.
    static const RunState::Entry runState;
    static void registerFactory(std::string_view slot, Factory factory);
    // The factory registered for a slot, or an empty one.
    static Factory factoryOf(std::string_view slot);
    // Whether the slot's scene is a screen of its own (a factory is registered), not a
    // placeholder.
    static bool hasFactory(std::string_view slot);
    static void clearFactories();

    // The slots' names, as the factories are registered.
    static const std::vector<std::string>& slotNames();
    // The scene of a slot, or null before its first opening.
    IScene* scene(std::string_view slot) const;

    // Scene slots.
    IScene* _equipScene = nullptr;
    IScene* _equipExchScene = nullptr;
    IScene* _skillScene = nullptr;
    IScene* _skillExchange = nullptr;
    IScene* _skillSelectScene = nullptr;
    IScene* _eqiupStrenScene = nullptr;
    IScene* _skillUpgradeScene = nullptr;
    std::vector<platform::Value> selectSkillItems;
    IScene* _cardTrainScene = nullptr;
    IScene* _cardIhherScene = nullptr;
    IScene* _cardBreachScene = nullptr;
    IScene* _cardOfficeScene = nullptr;
    IScene* _campScene = nullptr;
    IScene* _duplicationScene = nullptr;
    IScene* _battleScene = nullptr;
    platform::Function _battleInitOver;
    platform::Function battleOverFun;
    IScene* _duelScene = nullptr;
    IScene* _grudgeScene = nullptr;
    IScene* _allCardScene = nullptr;
    IScene* _sendMsgScene = nullptr;
    IScene* _settingScene = nullptr;
    IScene* _helpScene = nullptr;
    IScene* _aboutScene = nullptr;
    IScene* _practiceScene = nullptr;
    IScene* _storeScene = nullptr;
    IScene* _packageScene = nullptr;
    IScene* _activityScene = nullptr;
    IScene* _equipMapScene = nullptr;

    // The card inheritance scene's "comeFrom", kept for it to read.
    int32_t cardInheritanceComeFrom = 0;

    void initEquipOfficeScene();
    void initEquipExchangeScene();
    void initSkillOfficeScene();
    void initSkillExchangeScene();
    void initSkillSelectPonderScene();
    void initEquipStrenScene();
    void initSkillUpgradeScene();
    void initCardTrainScene();
    void initCardInherScene();
    void initCardBreachScene();
    void initCardOfficeScene();
    void initCampBattleScene();
    void initDuplicationScene();
    void initBattleScene();
    void initDuelInfoScene();
    void initGrudgeScene();
    void initAllCardShowScene();
    void initSendMsgScene();
    void initSettingScene();
    void initPracticeInfoScene();
    void initStoreScene();
    void initPackageScene();
    void initActivityScene();
    void initEquipMapScene();

    void gotoEquipOfficeScene();
    void gotoEquipExchangeScene(int32_t type);
    void gotoSkillOfficeScene();
    void gotoSkillExchangeScene();
    void gotoSkillSelectPonderScene();
    void gotoEquipStrenScene(const platform::Value& vo);
    void gotoSkillUpgradeScene(const platform::Value& vo, int32_t cardId, bool hasTalentSkill);
    void gotoCardTrainScene(const platform::Value& card);
    void gotoCardInherScene(const platform::Value& card, int32_t type, int32_t comeFrom);
    void gotoCardBreachScene(const platform::Value& card);
    void gotoCardOfficeScene(const std::string& mode, int32_t tab);
    void gotoCampBattleScene();
    void gotoDuplicationScene();
    void gotoBattleScene(const platform::Value& data, int32_t type, platform::Function onInitOver);
    // A development replay ("--battle FILE"): the battle scene shows the reply and its result
    // panels as gotoBattleScene does, and books none of its rewards into the player's state.
    void replayBattle(const platform::Value& data, int32_t type, platform::Function onInitOver);
    void gotoDuelInfoScene();
    void gotoGrudgeScene();
    void gotoAllCardShowScene();
    void gotoSendMsgScene();
    void gotoSettingScene();
    void gotoHelpScene();
    void gotoAboutScene();
    void gotoPracticeInfoScene();
    void gotoStoreScene();
    void gotoPackageScene();
    void gotoActivityScene(int32_t iconIndex);
    void gotoEquipMapScene();

    void initOverFun();
    void onBattleOver();

    void noviceEquip(int32_t step);
    void noviceStrenEquip(platform::Function callback);
    void noviceSelectCard(int32_t step);
    void noviceDuplication(int32_t row);
    void noviceBattle(int32_t type);
    void noviceRecuit(int32_t step, platform::Function callback);

    void releaseDisposeScene(IScene* scene) override;

protected:
    platform::Ref<engine::display::DisplayObject> makeScene(
        const std::string& slot, const platform::Function& loadOver) override;

private:
    void startBattle(const platform::Value& data, int32_t type, platform::Function onInitOver,
                     bool book);
    SceneController();
    // Makes the slot's scene when it has none.
    void create(IScene*& field, const char* slot);
    IScene** field(std::string_view slot);
};

}  // namespace game::gameScene
