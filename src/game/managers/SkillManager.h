#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/RunState.h"
#include "game/model/SkillVo.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace game::managers {

// The player's skills, kept as the raw objects of the server, with the number of owned skills of
// certain templates; hands out fresh records, filtered and sorted for the office screens.
class SkillManager : public platform::Object {
public:
    using Json = platform::Json;
    using SkillRef = platform::Ref<model::SkillVo>;

    static constexpr int32_t SINGLE = 1;
    static constexpr int32_t GROUP = 2;
    static constexpr int32_t STRENGTH = 3;

    static SkillManager& gi();
    // Put back by `resetGame()`.
    static const RunState::Entry runState;
    PLATFORM_CLASS_NAME("managers::SkillManager")

    // The callback of a pending `refresh`.
    std::function<void()> refreshCallBack;
    // The raw skills in server order; null until the login data arrives.
    Json allSkill;
    // Template id to the number of the player's skills of that template.
    std::map<int32_t, int32_t> skillType;

    void initAllSkills(const Json& list);
    void countSameSkillType(const Json& templateIds);
    int32_t getSameSkillNum(int32_t templateId) const;
    // The owned skill of that id, or else the "skill" row under that key.
    SkillRef getSkillVo(int32_t id) const;
    // The stored raw skill itself, or nullptr.
    Json* getSkillInfo(int32_t id);
    // The first "skill" row whose "id" is templateId; null when none is.
    SkillRef getConfigSkillVOById(int32_t templateId) const;
    void addSkillInfo(const Json& skill);
    // Replaces the skill of the record's "id", as changAUserCardvo replaces a card.
    void changeSkillVO(const Json& skill);
    void deleteASkill(int32_t id);
    void deleteSkills(const Json& ids);
    // kind 0 takes every skill (any other kind none). excludeWorn leaves out worn skills and
    // skillId; excludeId leaves out skillId. Sorted "D" first when excludeWorn, else worn first.
    std::vector<SkillRef> getTypeSkill(int32_t kind, int32_t skillId, bool excludeWorn,
                                       bool excludeId) const;
    std::vector<SkillRef> getAllSkills() const { return getTypeSkill(0, 0, false, false); }
    // Worn skills first (the higher card id first), then unworn ones "A" to "D".
    int32_t sortSkillByBelonging(const model::SkillVo& a, const model::SkillVo& b) const;
    // "D" first, then "C", "B", "A", then any other rarity.
    int32_t sortSkillByRarity(const model::SkillVo& a, const model::SkillVo& b) const;
    static int32_t getRarityCode(std::string_view rarity);
    // The texts-table key of a skill kind.
    static std::string getSkillType(int32_t kind);
    // Keeps callback and asks the server for the player's skills again, with the loading
    // spinner; the reply goes to refreshAllSkills (a failed request leaves everything as it was).
    void refresh(std::function<void()> callback);
    // Takes the reply's "skills_list" over, then calls the pending refresh's callback once.
    void refreshAllSkills(const Json& data);

private:
    SkillManager() = default;
    const Json* find(int32_t id) const;
};

}  // namespace game::managers
