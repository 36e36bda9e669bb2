#pragma once

#include <cstdint>
#include <string>

#include "game/RunState.h"
#include "platform/Function.h"
#include "platform/Object.h"
#include "platform/Value.h"

namespace engine::display {
class QuadBatch;
}
namespace engine::textures {
class Texture;
class TextureAtlas;
}  // namespace engine::textures

namespace game::model {
class SkillVo;
}

namespace game::managers {

// What the timed activities share: one embedded texture atlas per activity, by activity code,
// and the player's skill chapters (the fragments held of each part of every skill that can be
// assembled, and the chapter icons the activity hub shows after its fixed ones).
// Class-level only.
class ActivityManager {
public:
    using Json = platform::Json;

    ActivityManager() = delete;

    // Activity codes.
    static constexpr int32_t EAT = 1;
    static constexpr int32_t STEALSKY = 2;
    static constexpr int32_t CLOGIN = 3;
    static constexpr int32_t DASH = 4;
    static constexpr int32_t FORGE = 5;
    static constexpr int32_t LOTTERY = 6;
    static constexpr int32_t GODOFWEALTH = 8;
    static constexpr int32_t RCHAPTER = 100;

    // The embedded atlases.
    static inline const std::string eatCTF = "eatUI_ctf", eatXml = "eatUI_xml";
    static inline const std::string stealSkyCTF = "stealSkyUI_ctf", stealSkyXml = "stealSkyUI_xml";
    static inline const std::string cloginCTF = "cloginUI_ctf", cloginXml = "cloginUI_xml";
    static inline const std::string dashCTF = "dashUI_ctf", dashXml = "dashUI_xml";
    static inline const std::string forgeCTF = "forgeUI_ctf", forgeXml = "forgeUI_xml";
    static inline const std::string lotteryCTF = "lotteryUI_ctf", lotteryXml = "lotteryUI_xml";
    static inline const std::string gowCTF = "gowUI_ctf", gowXml = "gowUI_xml";
    static inline const std::string rchapterCTF = "r_chapterUI_ctf",
                                    rchapterXml = "r_chapterUI_xml";

    // Builds every activity atlas not built yet. An asset that is missing or not a valid
    // compressed texture raises the engine's error.
    // Uploads again those whose storage was released.
    static void initActivityUI();
    // Lets the built atlases' storage go (12.7 MiB), and the "WordArt" font's, keeping their
    // textures, which the hub's pages hold: the hub, once left, shows none of them until
    // `initActivityUI` runs again.
    static void releaseActivityUI();
    // Makes the atlases not built yet and uploads the released ones again, one a frame from the
    // next, and then the "WordArt" font (FontManager::prepareWordArt), then calls `done`; at once
    // when all hold their pictures. Releasing before the end stops it (no `done`).
    static void prepareActivityUI(const platform::Function& done);
    // Whether `prepareActivityUI` is still at work.
    static bool preparingActivityUI();
    // Whether an atlas is not built yet or released, or the "WordArt" font not made yet or
    // released.
    static bool activityUIPending();
    // The texture of that name in the atlas of the activity code; null for another code, an
    // atlas not built yet, or a name the atlas does not hold.
    static platform::Ref<engine::textures::Texture> getActivityTexture(const std::string& name,
                                                                       int32_t code);
    // The atlas of the activity code, or null (not built, or another code).
    static engine::textures::TextureAtlas* atlasOf(int32_t code);
    // An atlas from an embedded compressed texture (scale 1, mipmaps, no repeat) or an embedded
    // picture, and its embedded description.
    static platform::Ref<engine::textures::TextureAtlas> makeTextureAtlasFromCTF(
        const std::string& ctf, const std::string& xml);
    static platform::Ref<engine::textures::TextureAtlas> makeTextureAtlas(const std::string& bitmap,
                                                                          const std::string& xml);

    // Recounts every chapter from a new set of fragment records (null for none).
    static void saveChapterData(const Json& data);
    // Adds won fragments of one part of a skill; a skill without a chapter gets one.
    static void addChapNum(int32_t skillId, int32_t part, int32_t num);
    // The number of parts of a skill of that rarity: "A" 6, "B" 4, any other 3.
    static int32_t getChapNumByRariy(const std::string& rarity);
    // The part counts {"1": n, ..., "partCount": n} of one skill: `index` counts 1, every
    // other part what the records hold.
    static Json getChapById(const Json& data, int32_t skillId, int32_t partCount, int32_t index);
    // The fragments held of one part in a set of fragment records (the first matching record).
    static int32_t getChapNum(const Json& data, int32_t skillId, int32_t part);

    // One icon record per chapter, in the order of skillChapData.
    static inline Json chapterIcon = Json::array();
    static inline int32_t defaultIconNum = 0;
    // The ids of the skills that have a chapter.
    static inline Json skillChapData = Json::array();
    // Skill id (as text) -> its part counts.
    static inline Json chapterData = Json::object();
    static inline int32_t chapTypeNum = 0;
    static inline Json chapItems = Json::object();
    static inline bool isNewChap = true;
    static inline bool isRemoveChap = false;
    // Ids of the skills whose counts a won fragment raised, each once.
    static inline Json chapNums = Json::array();
    static const Json defaultActivityIcon;

    // Put back by `resetGame()`: atlases dropped, chapter members back to their first values.
    static const RunState::Entry runState;

private:
    static int32_t partCountOf(const model::SkillVo* skill);
    static Json iconRecord(int32_t skillId, const model::SkillVo* skill);
};

// The picture of that name in the atlas of the activity code, as is at x 0 and mirrored at x
// mirrorX, in one batch; an empty batch when the atlas does not hold it.
platform::Ref<engine::display::QuadBatch> mirroredActivityPicture(const std::string& name,
                                                                  int32_t code, double mirrorX);

}  // namespace game::managers
