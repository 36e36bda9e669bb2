/*
 * Keeps the pictures and the chapter data of the activity hub. The atlases live in one table of
 * slots, which is restored at once or one slot a frame, released when the hub is left and searched
 * by code for textures. The chapter side turns the skill ids in skillChapData and a set of
 * fragment records into counts per part and a list of icons, and later adds won fragments to the
 * same state. saveChapterData reads skillChapData, so that has to be filled first. The run state
 * entry at the end returns both sides to their starting values.
 */
#include "game/managers/ActivityManager.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/managers/FontManager.h"
#include "game/managers/NAssetManager.h"
#include "game/managers/ReleasableAtlas.h"
#include "game/managers/SkillManager.h"
#include "game/model/SkillVo.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"
#include "platform/MainLoop.h"

namespace game::managers {
namespace {

using engine::textures::Texture;
using engine::textures::TextureAtlas;
using platform::Ref;

struct AtlasSlot {
    int32_t code;
    // Let go when the hub is left, uploaded again when it opens.
    ReleasableAtlas atlas;
};

// In the order they are built.
std::array<AtlasSlot, 8>& activityManagerAtlases() {
    // Made on the first call and shared by all the functions that restore, release or search the
    // atlases.
    static std::array<AtlasSlot, 8> slots = {{
        {ActivityManager::EAT, {ActivityManager::eatCTF, ActivityManager::eatXml}},
        {ActivityManager::STEALSKY, {ActivityManager::stealSkyCTF, ActivityManager::stealSkyXml}},
        {ActivityManager::RCHAPTER, {ActivityManager::rchapterCTF, ActivityManager::rchapterXml}},
        {ActivityManager::CLOGIN, {ActivityManager::cloginCTF, ActivityManager::cloginXml}},
        {ActivityManager::DASH, {ActivityManager::dashCTF, ActivityManager::dashXml}},
        {ActivityManager::LOTTERY, {ActivityManager::lotteryCTF, ActivityManager::lotteryXml}},
        {ActivityManager::FORGE, {ActivityManager::forgeCTF, ActivityManager::forgeXml}},
        {ActivityManager::GODOFWEALTH, {ActivityManager::gowCTF, ActivityManager::gowXml}},
    }};
    return slots;
}

std::string key(int32_t n) {
    return std::to_string(n);
}

// The fragments held of each part of each skill, read from a set of fragment records in one
// pass: what getChapNum finds for a part (the first record naming the skill and the part).
class HeldFragments {
public:
    explicit HeldFragments(const platform::Json& data) {
        if (!data.is_object() && !data.is_array()) return;
        for (const auto& record : data) {
            if (!record.is_object()) continue;
            const auto skill = record.find("skillId");
            const auto block = record.find("blockType");
            if (skill == record.end() || block == record.end()) continue;
            const auto skillId = tools::Record::looseId(*skill);
            const auto part = tools::Record::looseId(*block);
            // A record whose skill or part cannot be read as an id is passed over, not counted
            // under 0.
            if (!skillId || !part) continue;
            const auto num = record.find("num");
            // emplace leaves an existing entry alone, so of several records for one part the first
            // one counts and the later ones are not added to it.
            mCounts.emplace(slot(*skillId, *part),
                            num == record.end() ? 0 : tools::Record::countValue(*num));
        }
    }
    int32_t count(int32_t skillId, int32_t part) const {
        const auto found = mCounts.find(slot(skillId, part));
        return found == mCounts.end() ? 0 : found->second;
    }

private:
    // Packs both ids into one key, the skill in the upper 32 bits: skill 7, part 2 gives 7 * 2^32
    // + 2. The casts to uint32_t stop a negative part from spreading its sign over the skill's
    // half.
    static uint64_t slot(int32_t skillId, int32_t part) {
        return uint64_t(uint32_t(skillId)) << 32 | uint32_t(part);
    }
    std::unordered_map<uint64_t, int32_t> mCounts;
};

// The skill table's rows by id, read in one pass: for each id the row that
// SkillManager::getConfigSkillVOById gives (the first whose "id" equals it).
class SkillRows {
public:
    SkillRows() {
        tools::Record::forEachRow(
            tools::Config::gi().skill, [this](const std::string&, const platform::Json& row) {
                const platform::Json* id = tools::Record::member(row, "id");
                const auto n = id ? tools::Record::looseId(*id) : std::nullopt;
                if (n) mRows.emplace(*n, &row);
            });
    }
    // Makes a new record on each call; an unknown id gives null.
    platform::Ref<model::SkillVo> find(int32_t id) const {
        const auto found = mRows.find(id);
        return found == mRows.end() ? nullptr : platform::make<model::SkillVo>(*found->second);
    }

private:
    // Points into the skill table without owning the rows, so an instance must not outlive the
    // table or a change to it.
    std::unordered_map<int32_t, const platform::Json*> mRows;
};

}  // namespace

// Chapters have no entry here: their icons are made one per chapter and kept in chapterIcon.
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

// Restores every slot within this one call; prepareActivityUI spreads the same work over frames.
void ActivityManager::initActivityUI() {
    for (AtlasSlot& slot : activityManagerAtlases()) slot.atlas.restore();
}

namespace {
// The atlases made or uploaded again one a frame, then `done`: all eight in one frame froze it
// for 200 ms and more.
struct Restoring {
    platform::Function listener;
    platform::Function done;
};
// One state for the whole program, so at most one restoring runs at a time. An empty listener
// means that none is running.
Restoring& restoring() {
    static Restoring state;
    return state;
}

// Drops the waiting `done` without calling it. Does no harm when nothing is running.
void stopRestoring() {
    Restoring& state = restoring();
    if (state.listener) platform::MainLoop::current().removeFrameListener(state.listener);
    state = {};
}

// Runs once a frame. Each call walks the slots from the start and ends at the first whose
// restore() returns true; the word art has its turn only when no slot does, and `done` follows in
// a frame where that too has nothing left.
void restoreNext() {
    for (AtlasSlot& slot : activityManagerAtlases())
        if (slot.atlas.restore()) return;
    if (FontManager::gi()->prepareWordArt()) return;
    // Copied first, because stopRestoring clears the state. It is called last, so that it may
    // itself start a new preparation without having it wiped afterwards.
    const platform::Function done = restoring().done;
    stopRestoring();
    if (done) done();
}
}  // namespace

bool ActivityManager::preparingActivityUI() {
    return bool(restoring().listener);
}

bool ActivityManager::activityUIPending() {
    for (const AtlasSlot& slot : activityManagerAtlases())
        if (slot.atlas.pending()) return true;
    return FontManager::gi()->wordArtPending();
}

// A second call replaces the first, whose `done` is then never called. With nothing pending,
// `done` runs before this returns, so the caller must be ready for it by then.
void ActivityManager::prepareActivityUI(const platform::Function& done) {
    stopRestoring();
    if (!activityUIPending()) {
        if (done) done();
        return;
    }
    Restoring& state = restoring();
    state.done = done;
    state.listener = platform::Function([] { restoreNext(); });
    platform::MainLoop::current().addFrameListener(state.listener);
}

void ActivityManager::releaseActivityUI() {
    // Must come first: a listener still running would restore the released atlases again on the
    // next frames.
    stopRestoring();
    for (AtlasSlot& slot : activityManagerAtlases()) {
        slot.atlas.release();
    }
    // One of the hub's activities titles itself in "WordArt" (2 MiB), which no other screen
    // draws.
    FontManager::gi()->releaseWordArt();
}

// The slot keeps the atlas; the caller gets a plain pointer and does not own it. An unknown code
// gives null.
TextureAtlas* ActivityManager::atlasOf(int32_t code) {
    for (AtlasSlot& slot : activityManagerAtlases()) {
        if (slot.code == code) return slot.atlas.atlas();
    }
    return nullptr;
}

Ref<Texture> ActivityManager::getActivityTexture(const std::string& name, int32_t code) {
    TextureAtlas* atlas = atlasOf(code);
    return atlas ? atlas->getTexture(name) : nullptr;
}

// The number of parts a chapter is split into. Any rarity other than A and B, the empty one
// included, gives 3.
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
        // Compared loosely, so an id held as text can match a number.
        if (platform::looseEquals(*skill, Json(skillId)) &&
            platform::looseEquals(*block, Json(part))) {
            const auto num = record.find("num");
            // The first matching record settles the answer, even when it has no "num" and so
            // counts as 0.
            return num == record.end() ? 0 : tools::Record::countValue(*num);
        }
    }
    return 0;
}

// Counts under the text keys "1" to partCount, with the part at index set to 1 whatever the data
// says. Without data, 3 parts and index 2 give 0, 1, 0. An index outside the range changes
// nothing.
platform::Json ActivityManager::getChapById(const Json& data, int32_t skillId, int32_t partCount,
                                            int32_t index) {
    Json counts = Json::object();
    for (int32_t part = 1; part <= partCount; ++part) {
        counts[key(part)] = part == index ? 1 : getChapNum(data, skillId, part);
    }
    return counts;
}

int32_t ActivityManager::partCountOf(const model::SkillVo* skill) {
    // A missing skill or rarity becomes the empty string and so 3 parts.
    return getChapNumByRariy(skill && skill->rarity ? *skill->rarity : std::string());
}

platform::Json ActivityManager::iconRecord(int32_t skillId, const model::SkillVo* skill) {
    // The name stays null when the skill is unknown or has none; the icon is still made.
    const Json name = skill && skill->name ? Json(*skill->name) : Json();
    return {{"id", skillId}, {"type", RCHAPTER}, {"name", name}};
}

// Rebuilds the counts and icons from scratch, so whatever addChapNum had put into them is replaced
// by what data and skillChapData say.
void ActivityManager::saveChapterData(const Json& data) {
    chapterData = Json::object();
    chapterIcon = Json::array();
    chapItems = data;
    defaultIconNum = static_cast<int32_t>(defaultActivityIcon.size());
    const auto length = static_cast<int32_t>(skillChapData.is_array() ? skillChapData.size() : 0);
    // Compares with the count of the previous call, so it must run before chapTypeNum is
    // overwritten: going from 5 chapters to 4 sets the flag. Nothing here clears it again.
    if (length < chapTypeNum) isRemoveChap = true;
    chapTypeNum = length;
    if (!skillChapData.is_array()) return;
    // A login may name thousands of chapters: the records and the skill table are each read
    // once, and the counts are appended without searching the chapters already made.
    const HeldFragments held(data);
    const SkillRows skills;
    auto& chapters = chapterData.get_ref<Json::object_t&>();
    std::unordered_set<int32_t> made;
    for (const auto& entry : skillChapData) {
        const int32_t id = platform::toInt32(entry);
        const auto skill = skills.find(id);
        // An id listed twice gets its counts once but an icon for each mention.
        if (made.insert(id).second) {
            Json counts = Json::object();
            const int32_t parts = partCountOf(skill.get());
            for (int32_t part = 1; part <= parts; ++part) counts[key(part)] = held.count(id, part);
            // Appends through the underlying container, which skips the object's own search for
            // the key. Nothing but the `made` set then keeps the keys unique.
            chapters.Container::emplace_back(key(id), std::move(counts));
        }
        chapterIcon.push_back(iconRecord(id, skill.get()));
    }
}

// Adds fragments to a chapter already held, or opens a new chapter with them. isNewChap tells the
// caller afterwards which of the two happened.
void ActivityManager::addChapNum(int32_t skillId, int32_t part, int32_t num) {
    isNewChap = false;
    const std::string id = key(skillId);
    if (chapterData.is_object() && chapterData.contains(id)) {
        // Lists each chapter that gained fragments once, however often it gains; newly opened
        // chapters are not entered.
        if (std::find(chapNums.begin(), chapNums.end(), Json(skillId)) == chapNums.end()) {
            chapNums.push_back(skillId);
        }
        Json& counts = chapterData[id];
        const std::string partKey = key(part);
        const int32_t old =
            counts.contains(partKey) ? tools::Record::countValue(counts[partKey]) : 0;
        // Holding 2 and winning 3 stores 5; a part without an entry starts from 0.
        counts[partKey] = tools::Record::clampedSum(old, num);
        return;
    }
    chapTypeNum += 1;
    isNewChap = true;
    const auto skill = SkillManager::gi().getConfigSkillVOById(skillId);
    // Null data makes every part 0 except the won one, whose 1 is replaced below.
    Json counts = getChapById(nullptr, skillId, partCountOf(skill.get()), part);
    // The won fragments all count, not just one.
    counts[key(part)] = num;
    if (!chapterData.is_object()) chapterData = Json::object();
    chapterData[id] = std::move(counts);
    chapterIcon.push_back(iconRecord(skillId, skill.get()));
    // Stored as text here; saveChapterData converts each entry back to a number.
    skillChapData.push_back(id);
}

const RunState::Entry ActivityManager::runState{
    RunState::Part::Services, [] {
        // Stopped before the slots are forgotten, so that no frame listener goes on restoring
        // them.
        stopRestoring();
        for (AtlasSlot& slot : activityManagerAtlases()) {
            slot.atlas.forget();
        }
        chapterIcon = Json::array();
        defaultIconNum = 0;
        skillChapData = Json::array();
        chapterData = Json::object();
        chapTypeNum = 0;
        chapItems = Json::object();
        isNewChap = true;
        isRemoveChap = false;
        chapNums = Json::array();
    }};

// Draws a picture and its mirror image in one batch. A texture that is not found gives an empty
// batch, not null.
platform::Ref<engine::display::QuadBatch> mirroredActivityPicture(const std::string& name,
                                                                  int32_t code, double mirrorX) {
    auto batch = platform::make<engine::display::QuadBatch>();
    auto texture = ActivityManager::getActivityTexture(name, code);
    if (!texture) return batch;
    auto image = platform::make<engine::display::Image>(texture.get());
    image->setSmoothing("none");
    batch->addImage(*image);
    // A scale of -1 flips the image about its own x, so the copy reaches left from mirrorX: for a
    // picture 100 wide and mirrorX 200 the original covers 0 to 100 and the copy 100 to 200.
    // Reusing the one image relies on addImage taking its position and scale at the time of the
    // call.
    image->setX(mirrorX);
    image->setScaleX(-1);
    batch->addImage(*image);
    return batch;
}

}  // namespace game::managers
