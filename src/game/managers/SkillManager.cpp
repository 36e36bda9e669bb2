/*
 * Keeps the player's skills as one raw JSON array and answers each question by walking it,
 * building SkillVo records only for results. The login list comes in through initAllSkills and a
 * later one through refresh and its reply handler, while single skills are added, replaced or
 * deleted in place. A list that is not an array counts as owning nothing. The per-template counts
 * are a separate map, filled by countSameSkillType and raised by addSkillInfo.
 */
#include "game/managers/SkillManager.h"

#include <algorithm>
#include <unordered_map>

#include "game/Const.h"
#include "game/managers/CardManager.h"
#include "game/net/ApiLoader.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/utils/UniqueIds.h"
#include "game/utils/stableSort.h"
#include "platform/Trace.h"

namespace game::managers {
namespace {

using platform::Json;
using tools::Record;

platform::Ref<SkillManager>& skillManagerInstance() {
    static platform::Ref<SkillManager> single;
    return single;
}

// An item without the key never matches.
bool idIs(const Json& item, const char* key, int32_t id) {
    const Json* v = Record::member(item, key);
    return v && Record::looseEquals(*v, Json(id));
}

}  // namespace

// The instance is made on the first call and again after a reset has dropped it, so don't keep the
// returned reference across a reset.
SkillManager& SkillManager::gi() {
    auto& single = skillManagerInstance();
    if (!single) single = platform::Ref<SkillManager>::adopt(new SkillManager());
    return *single;
}

const RunState::Entry SkillManager::runState{RunState::Part::Services,
                                             [] { skillManagerInstance() = nullptr; }};

void SkillManager::initAllSkills(const Json& list) {
    // Stored before the check, so a value that is no array also replaces the old list.
    allSkill = list;
    if (!allSkill.is_array()) return;
    // The picture pre-load's list: every skill owned, once.
    utils::UniqueIds owned(Const::userSkills);
    for (const Json& skill : allSkill) {
        if (const auto templateId = Record::idField(skill, "skillId")) owned.add(*templateId);
    }
}

void SkillManager::countSameSkillType(const Json& templateIds) {
    if (!templateIds.is_array()) return;
    // The skills of each template are counted in one pass, as getSameSkillNum counts them.
    std::unordered_map<int32_t, int32_t> owned;
    if (allSkill.is_array()) {
        for (const Json& skill : allSkill) {
            const Json* id = Record::member(skill, "skillId");
            if (const auto templateId = id ? Record::looseId(*id) : std::nullopt)
                ++owned[*templateId];
        }
    }
    for (const Json& id : templateIds) {
        const int32_t templateId = Record::intValue(id);
        const auto count = owned.find(templateId);
        // A template without skills gets an explicit 0, and templates not named keep their entry.
        // With owned skillIds 7, 7, 9 and templateIds 7, 8, this sets 7 to 2 and 8 to 0 and leaves
        // 9 alone.
        skillType[templateId] = count == owned.end() ? 0 : count->second;
    }
}

int32_t SkillManager::getSameSkillNum(int32_t templateId) const {
    if (!allSkill.is_array()) return 0;
    return static_cast<int32_t>(std::count_if(allSkill.begin(), allSkill.end(), [&](const Json& s) {
        return idIs(s, "skillId", templateId);
    }));
}

// The pointer leads into allSkill itself, so adding or deleting skills, or replacing the list, can
// leave it dangling. Use it before any such change.
const Json* SkillManager::find(int32_t id) const {
    if (!allSkill.is_array()) return nullptr;
    for (const Json& skill : allSkill) {
        if (idIs(skill, "id", id)) return &skill;
    }
    return nullptr;
}

SkillManager::SkillRef SkillManager::getSkillVo(int32_t id) const {
    if (const Json* skill = find(id)) return platform::make<model::SkillVo>(*skill);
    return platform::make<model::SkillVo>(id);
}

Json* SkillManager::getSkillInfo(int32_t id) {
    // Casting the const away lets the caller edit the stored skill in place; allSkill itself is
    // not const here.
    return const_cast<Json*>(find(id));
}

SkillManager::SkillRef SkillManager::getConfigSkillVOById(int32_t templateId) const {
    SkillRef found;
    Record::forEachRow(tools::Config::gi().skill, [&](const std::string&, const Json& row) {
        // The walk goes on after a match, so the test of found keeps a later row with the same id
        // from replacing the first.
        if (!found && idIs(row, "id", templateId)) found = platform::make<model::SkillVo>(row);
    });
    return found;
}

void SkillManager::addSkillInfo(const Json& skill) {
    if (!allSkill.is_array()) allSkill = Json::array();
    allSkill.push_back(skill);
    ++skillType[Record::intField(skill, "skillId")];
}

void SkillManager::changeSkillVO(const Json& skill) {
    if (!allSkill.is_array()) return;
    const Json* id = Record::member(skill, "id");
    if (!id) return;
    for (Json& stored : allSkill) {
        const Json* storedId = Record::member(stored, "id");
        if (storedId && Record::looseEquals(*storedId, *id)) {
            // The new value is built from both the stored and the incoming skill. Only the first
            // match is replaced, and a skill that is not in the list is not added.
            stored = tools::Reply::replacement(stored, skill);
            return;
        }
    }
}

void SkillManager::deleteASkill(int32_t id) {
    // The elements lie next to each other, so the distance from the first one is the index: the
    // third skill gives 2. A match means the array has at least one element, so taking the first
    // is valid.
    if (const Json* skill = find(id)) allSkill.erase(allSkill.begin() + (skill - &allSkill[0]));
}

void SkillManager::deleteSkills(const Json& ids) {
    if (!ids.is_array() || !allSkill.is_array()) return;
    // As deleteASkill once per id, in one pass: an id named n times takes the first n skills
    // that carry it.
    std::unordered_map<int32_t, size_t> named;
    for (const Json& id : ids) ++named[Record::intValue(id)];
    auto& skills = allSkill.get_ref<Json::array_t&>();
    skills.erase(std::remove_if(skills.begin(), skills.end(),
                                [&named](const Json& skill) {
                                    // The counts are captured by reference because the algorithm
                                    // may copy this function, and the copies must share them. With
                                    // ids 5, 5, 8 and skills 5, 8, 5, 5, the first two 5s and the
                                    // 8 go and the last 5 stays.
                                    const Json* id = Record::member(skill, "id");
                                    const auto n = id ? Record::looseId(*id) : std::nullopt;
                                    const auto left = n ? named.find(*n) : named.end();
                                    if (left == named.end() || left->second == 0) return false;
                                    --left->second;
                                    return true;
                                }),
                 skills.end());
}

std::vector<SkillManager::SkillRef> SkillManager::getTypeSkill(int32_t kind, int32_t skillId,
                                                               bool excludeWorn,
                                                               bool excludeId) const {
    std::vector<SkillRef> result;
    if (kind == 0 && allSkill.is_array()) {
        for (const Json& skill : allSkill) {
            auto record = platform::make<model::SkillVo>(skill);
            // This already leaves out skillId, so excludeId makes a difference only when
            // excludeWorn is false.
            if (excludeWorn && (record->id == skillId || record->belonging > 0)) continue;
            if (excludeId && record->id == skillId) continue;
            result.push_back(std::move(record));
        }
    }
    if (excludeWorn)
        utils::stableSort(result, [this](const SkillRef& a, const SkillRef& b) {
            return sortSkillByRarity(*a, *b);
        });
    else
        utils::stableSort(result, [this](const SkillRef& a, const SkillRef& b) {
            return sortSkillByBelonging(*a, *b);
        });
    return result;
}

// A negative result puts a first. Belongings 12 and 0 give -1, and 0 and 12 give 1, so the worn
// skill leads; rarity is compared only when both are 0.
int32_t SkillManager::sortSkillByBelonging(const model::SkillVo& a, const model::SkillVo& b) const {
    if (a.belonging < b.belonging) return 1;
    if (a.belonging == 0 && b.belonging == 0)
        return getRarityCode(a.rarity.value_or("")) - getRarityCode(b.rarity.value_or(""));
    return -1;
}

int32_t SkillManager::sortSkillByRarity(const model::SkillVo& a, const model::SkillVo& b) const {
    // The operands are the other way round from the rarity step of sortSkillByBelonging, which
    // reverses the order. A missing rarity is ranked as an empty text.
    return getRarityCode(b.rarity.value_or("")) - getRarityCode(a.rarity.value_or(""));
}

int32_t SkillManager::getRarityCode(std::string_view rarity) {
    // Skills share the ranking of cards, so a change there reorders the skill lists too.
    return CardManager::sortRarityCode(rarity);
}

std::string SkillManager::getSkillType(int32_t kind) {
    switch (kind) {
        case SINGLE:
            return "aloneattack";
        case GROUP:
            return "groupattack";
        case STRENGTH:
            return "selfgain";
        default:
            return "";
    }
}

void SkillManager::refresh(std::function<void()> callback) {
    // There is room for one callback: a second refresh before the reply replaces the first one's,
    // which is then never called.
    refreshCallBack = std::move(callback);
    platform::make<net::ApiLoader>(true)->load(
        net::ApiLoader::REFRESHSKILL, {},
        platform::Function::weak(this, &SkillManager::refreshAllSkills));
}

void SkillManager::refreshAllSkills(const Json& data) {
    // A success without the list, or with one that is no list, keeps the list held: it never
    // empties the player's own.
    tools::Reply::takeList(data, "skills_list", allSkill, tools::Reply::REQUIRED);
    // Moved out and cleared before the call, so a callback that starts another refresh can store a
    // new one without it being wiped afterwards.
    auto callback = std::move(refreshCallBack);
    refreshCallBack = nullptr;
    if (callback) callback();
}

}  // namespace game::managers
