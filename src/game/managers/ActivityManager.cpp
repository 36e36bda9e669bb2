#include "game/managers/ActivityManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/SkillManager.h"
#include "game/model/SkillVo.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"

namespace game::managers {
namespace {

using engine::textures::Texture;
using engine::textures::TextureAtlas;
using platform::Ref;

struct AtlasSlot {
    int32_t code;
    const std::string* ctf;
    const std::string* xml;
    Ref<TextureAtlas> atlas;
};

// In the order they are built.
std::array<AtlasSlot, 8>& activityManagerAtlases() {
    static std::array<AtlasSlot, 8> slots = {{
        {ActivityManager::EAT, &ActivityManager::eatCTF, &ActivityManager::eatXml, nullptr},
        {ActivityManager::STEALSKY, &ActivityManager::stealSkyCTF, &ActivityManager::stealSkyXml,
         nullptr},
        {ActivityManager::RCHAPTER, &ActivityManager::rchapterCTF, &ActivityManager::rchapterXml,
         nullptr},
        {ActivityManager::CLOGIN, &ActivityManager::cloginCTF, &ActivityManager::cloginXml,
         nullptr},
        {ActivityManager::DASH, &ActivityManager::dashCTF, &ActivityManager::dashXml, nullptr},
        {ActivityManager::LOTTERY, &ActivityManager::lotteryCTF, &ActivityManager::lotteryXml,
         nullptr},
        {ActivityManager::FORGE, &ActivityManager::forgeCTF, &ActivityManager::forgeXml, nullptr},
        {ActivityManager::GODOFWEALTH, &ActivityManager::gowCTF, &ActivityManager::gowXml, nullptr},
    }};
    return slots;
}

std::string key(int32_t n) {
    return std::to_string(n);
}

}  // namespace

const platform::Json ActivityManager::defaultActivityIcon = platform::Json::array({
    {{"id", "eat"}, {"type", 1}},
    {{"id", "stealsky"}, {"type", 2}},
    {{"id", "clogin"}, {"type", 3}},
    {{"id", "dash"}, {"type", 4}},
    {{"id", "forge"}, {"type", 5}},
    {{"id", "lottery"}, {"type", 6}},
    {{"id", "gow"}, {"type", 8}},
});

Ref<TextureAtlas> ActivityManager::makeTextureAtlasFromCTF(const std::string& ctf,
                                                           const std::string& xml) {
    return NAssetManager::makeTextureAtlasFromCTF(ctf, xml);
}

Ref<TextureAtlas> ActivityManager::makeTextureAtlas(const std::string& bitmap,
                                                    const std::string& xml) {
    return NAssetManager::makeTextureAtlas(bitmap, xml);
}

void ActivityManager::initActivityUI() {
    for (AtlasSlot& slot : activityManagerAtlases()) {
        if (!slot.atlas) slot.atlas = makeTextureAtlasFromCTF(*slot.ctf, *slot.xml);
    }
}

TextureAtlas* ActivityManager::atlasOf(int32_t code) {
    for (AtlasSlot& slot : activityManagerAtlases()) {
        if (slot.code == code) return slot.atlas.get();
    }
    return nullptr;
}

Ref<Texture> ActivityManager::getActivityTexture(const std::string& name, int32_t code) {
    TextureAtlas* atlas = atlasOf(code);
    return atlas ? atlas->getTexture(name) : nullptr;
}

int32_t ActivityManager::getChapNumByRariy(const std::string& rarity) {
    if (rarity == "A") return 6;
    if (rarity == "B") return 4;
    return 3;
}

int32_t ActivityManager::getChapNum(const Json& data, int32_t skillId, int32_t part) {
    if (!data.is_object() && !data.is_array()) return 0;
    for (const auto& record : data) {
        if (!record.is_object()) continue;
        const auto skill = record.find("skillId");
        const auto block = record.find("blockType");
        if (skill == record.end() || block == record.end()) continue;
        if (platform::looseEquals(*skill, Json(skillId)) &&
            platform::looseEquals(*block, Json(part))) {
            const auto num = record.find("num");
            return num == record.end() ? 0 : tools::Record::countValue(*num);
        }
    }
    return 0;
}

platform::Json ActivityManager::getChapById(const Json& data, int32_t skillId, int32_t partCount,
                                            int32_t index) {
    Json counts = Json::object();
    for (int32_t part = 1; part <= partCount; ++part) {
        counts[key(part)] = part == index ? 1 : getChapNum(data, skillId, part);
    }
    return counts;
}

int32_t ActivityManager::partCountOf(int32_t skillId) {
    const auto skill = SkillManager::gi().getConfigSkillVOById(skillId);
    return getChapNumByRariy(skill && skill->rarity ? *skill->rarity : std::string());
}

platform::Json ActivityManager::iconRecord(int32_t skillId) {
    const auto skill = SkillManager::gi().getConfigSkillVOById(skillId);
    const Json name = skill && skill->name ? Json(*skill->name) : Json();
    return {{"id", skillId}, {"type", RCHAPTER}, {"name", name}};
}

void ActivityManager::saveChapterData(const Json& data) {
    chapterData = Json::object();
    chapterIcon = Json::array();
    chapItems = data;
    defaultIconNum = static_cast<int32_t>(defaultActivityIcon.size());
    const auto length = static_cast<int32_t>(skillChapData.is_array() ? skillChapData.size() : 0);
    if (length < chapTypeNum) isRemoveChap = true;
    chapTypeNum = length;
    if (!skillChapData.is_array()) return;
    for (const auto& entry : skillChapData) {
        const int32_t id = platform::toInt32(entry);
        chapterData[key(id)] = getChapById(data, id, partCountOf(id), -1);
        chapterIcon.push_back(iconRecord(id));
    }
}

void ActivityManager::addChapNum(int32_t skillId, int32_t part, int32_t num) {
    isNewChap = false;
    const std::string id = key(skillId);
    if (chapterData.is_object() && chapterData.contains(id)) {
        if (std::find(chapNums.begin(), chapNums.end(), Json(skillId)) == chapNums.end()) {
            chapNums.push_back(skillId);
        }
        Json& counts = chapterData[id];
        const std::string partKey = key(part);
        const int32_t old =
            counts.contains(partKey) ? tools::Record::countValue(counts[partKey]) : 0;
        counts[partKey] = tools::Record::clampedSum(old, num);
        return;
    }
    chapTypeNum += 1;
    isNewChap = true;
    Json counts = getChapById(nullptr, skillId, partCountOf(skillId), part);
    // The won fragments all count, not just one.
    counts[key(part)] = num;
    if (!chapterData.is_object()) chapterData = Json::object();
    chapterData[id] = std::move(counts);
    chapterIcon.push_back(iconRecord(skillId));
    skillChapData.push_back(id);
}

void ActivityManager::resetForTesting() {
    for (AtlasSlot& slot : activityManagerAtlases()) slot.atlas = nullptr;
    chapterIcon = Json::array();
    defaultIconNum = 0;
    skillChapData = Json::array();
    chapterData = Json::object();
    chapTypeNum = 0;
    chapItems = Json::object();
    isNewChap = true;
    isRemoveChap = false;
    chapNums = Json::array();
}

}  // namespace game::managers
