/*
 * Inflates and parses one zlib-compressed JSON description, then builds display objects from its
 * symbols on request. The create method picks a builder by the kind text; sprites and movie clips
 * call it again for their children, so one call can make a whole tree. Image, sprite, movie-clip
 * and button builds read their symbol's entry from the parsed tables, while nine-slice images need
 * only a texture and text fields only a child record. The counters _depth and _built are shared by
 * the whole recursion and bound it. Movie clips join the frame driver while they are built, so
 * init has to come first.
 */
#include "vex/anim/Anim.h"

#include <algorithm>
#include <limits>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "engine/utils/AssetManager.h"
#include "json/Json.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/geom/Rectangle.h"
#include "platform/utils/ByteArray.h"
#include "toolkit/display/Scale9Image.h"
#include "toolkit/textures/Scale9Textures.h"
#include "vex/anim/AnimUpdateManager.h"
#include "vex/anim/ChildRecord.h"
#include "vex/anim/ITextureSource.h"
#include "vex/anim/display/AnimMovieClip.h"
#include "vex/display/Button.h"

namespace vex::anim {

// Counts the nesting and the objects of one build; the outermost create starts a new count.
class Anim::BuildScope {
public:
    // Depth falls again as scopes close, but _built only grows until the next outermost build, so
    // it limits the total and not the number alive. With MAX_NESTING at 64, the 64th nested scope
    // passes and the 65th throws.
    explicit BuildScope(Anim& anim, const std::string& name) : mAnim(anim) {
        if (mAnim._depth == 0) mAnim._built = 0;
        if (++mAnim._depth > MAX_NESTING) {
            // A constructor that throws gets no destructor call, so the increment is undone here
            // by hand. Otherwise _depth would never return to 0 and _built would no longer be
            // reset.
            --mAnim._depth;
            throw platform::Error("Symbols nested too deep at '" + name + "'.");
        }
        if (++mAnim._built > MAX_OBJECTS) {
            --mAnim._depth;
            throw platform::Error("Too many display objects for the symbol '" + name + "'.");
        }
    }
    ~BuildScope() { --mAnim._depth; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    Anim& mAnim;
};

// The asset manager seen as the library's texture source; it keeps the manager alive.
class Anim::AssetManagerSource : public ITextureSource {
public:
    // The null check runs while the delegating constructor is still preparing its arguments, so a
    // null manager is reported before the animation data is looked at.
    explicit AssetManagerSource(engine::utils::AssetManager* assets) : mAssets(assets) {
        if (!assets) throw platform::ArgumentError("The asset manager cannot be null.");
    }
    platform::Ref<engine::textures::Texture> getTexture(const std::string& name) const override {
        return mAssets->getTexture(name);
    }
    double scaleFactor() const override { return mAssets->scaleFactor(); }

private:
    platform::Ref<engine::utils::AssetManager> mAssets;
};

Anim::Anim(const platform::utils::ByteArray* animData, engine::utils::AssetManager* assets)
    : Anim(animData, std::make_unique<AssetManagerSource>(assets)) {}

// The raw pointer is taken for _assets first and ownership moves to _ownedAssets afterwards.
// Moving a unique_ptr does not move the object it points to, so _assets stays valid. If the
// parsing throws, the parameter still owns the source and frees it.
Anim::Anim(const platform::utils::ByteArray* animData, std::unique_ptr<AssetManagerSource> assets)
    : Anim(animData, static_cast<const ITextureSource*>(assets.get())) {
    _ownedAssets = std::move(assets);
}

Anim::Anim(const platform::utils::ByteArray* animData, const ITextureSource* assets)
    : _assets(assets) {
    if (!animData) throw platform::ArgumentError("The animation data cannot be null.");
    // A copy is inflated; the caller's bytes stay compressed and can build another library.
    auto inflated = platform::make<platform::utils::ByteArray>(animData->vector());
    inflated->uncompress();
    const std::string text = inflated->readUTFBytes(inflated->length());
    // Only the JSON library's exceptions are translated here, so that callers meet a platform
    // error; errors from the inflating step above pass through unchanged.
    try {
        _animDatas = platform::Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw platform::Error(std::string("SyntaxError: ") + e.what());
    }
}

Anim::~Anim() = default;

void Anim::init(platform::display::Stage* stage) {
    AnimUpdateManager::init(stage);
}

// Returns a reference into _animDatas, which is assigned only in the constructor, so builders can
// iterate an entry and pass pointers to its items without copying. A missing table, a table that
// is not an object and a missing name all end in the same ReferenceError.
const platform::Json& Anim::symbol(const char* kind, const std::string& name) const {
    if (_animDatas.is_object()) {
        auto table = _animDatas.find(kind);
        if (table != _animDatas.end() && table->is_object()) {
            auto entry = table->find(name);
            if (entry != table->end()) return *entry;
        }
    }
    throw platform::ReferenceError("The symbol '" + name + "' is not in the table '" + kind + "'.");
}

// The kind is compared by content, not by pointer, so text read from a record matches the
// constants. An empty kind, as a short record gives, matches none and ends in the TypeError. The
// record is passed to every builder, but only the nine-slice and text ones read it; the caller
// does the placing.
platform::Ref<engine::display::DisplayObject> Anim::create(std::string_view kind,
                                                           const std::string& name,
                                                           const platform::Json* data) {
    if (kind == dataKey_Image) return createImage(name, data);
    if (kind == dataKey_Sprite) return createSprite(name, data);
    if (kind == dataKey_MovieClip) return createMovieClip(name, data);
    if (kind == dataKey_TextField) return createTextField(name, data);
    if (kind == dataKey_Button) return createButton(name, data);
    if (kind == dataKey_Scale9) return createS9Image(name, data);
    throw platform::TypeError("Unknown symbol kind '" + std::string(kind) + "'.");
}

platform::Ref<engine::display::Image> Anim::createImage(const std::string& name,
                                                        const platform::Json*) {
    BuildScope scope(*this, name);
    const platform::Json& entry = symbol(dataKey_Image, name);
    auto image = platform::make<engine::display::Image>(_assets->getTexture(name).get());
    // The entry is read as [pivotX, pivotY]: [12, 30] puts the pivot at (12, 30). A position that
    // is missing, or an entry that is not an array, gives NaN, as a missing number does in
    // ChildRecord.
    auto number = [&](size_t i) {
        return entry.is_array() && i < entry.size() ? platform::toNumber(entry[i])
                                                    : std::numeric_limits<double>::quiet_NaN();
    };
    image->setPivotX(number(0));
    image->setPivotY(number(1));
    return image;
}

platform::Ref<engine::display::Sprite> Anim::createSprite(const std::string& name,
                                                          const platform::Json*,
                                                          const platform::Json* sprData) {
    BuildScope scope(*this, name);
    // With sprData given there is no table lookup, and the name serves only the error texts of
    // BuildScope. createButton relies on this and passes an empty name.
    const platform::Json& records = sprData ? *sprData : symbol(dataKey_Sprite, name);
    auto sprite = platform::make<engine::display::Sprite>();
    if (!records.is_array()) return sprite;
    try {
        for (const platform::Json& item : records) {
            const ChildRecord record = ChildRecord::parse(item);
            // The record goes along because text fields and nine-slice images take their size from
            // it during the build; applyPlacement sets a size only for "s9".
            platform::Ref<engine::display::DisplayObject> child =
                create(record.kind, record.name, &item);
            record.applyPlacement(*child);
            sprite->addChild(child.get());
        }
    } catch (...) {
        // Nested movie clips made so far are already in the frame driver, whose list holds a
        // reference to each. Dropping the sprite alone would therefore not release them.
        sprite->dispose();
        throw;
    }
    return sprite;
}

platform::Ref<display::AnimMovieClip> Anim::createMovieClip(const std::string& name,
                                                            const platform::Json*) {
    BuildScope scope(*this, name);
    const platform::Json& entry = symbol(dataKey_MovieClip, name);
    // Stands in for missing fields. It is static because the lambda returns a reference, which
    // must outlive the call.
    static const platform::Json kNone;
    auto field = [&](const char* key) -> const platform::Json& {
        if (!entry.is_object()) return kNone;
        auto it = entry.find(key);
        return it == entry.end() ? kNone : *it;
    };
    // Declared outside the try block so that the handler can still reach the objects already made.
    display::AnimMovieClip::Pools pools;
    try {
        // Maps a symbol name to [kind, count]: "leaf": ["img", 3] makes a pool "leaf" with three
        // images. A spec that is not an array has an empty kind and a count of 0.
        const platform::Json& counts = field("objCount");
        if (counts.is_object()) {
            for (auto it = counts.begin(); it != counts.end(); ++it) {
                const platform::Json& spec = it.value();
                const bool isArray = spec.is_array();
                const std::string kind = isArray && spec.size() > 0 && !spec[0].is_null()
                                             ? platform::toString(spec[0])
                                             : std::string();
                const int32_t count = isArray && spec.size() > 1 ? platform::toInt32(spec[1]) : 0;
                auto pool = std::find_if(pools.begin(), pools.end(),
                                         [&](const auto& p) { return p.first == it.key(); });
                if (pool == pools.end()) {
                    pools.emplace_back(
                        it.key(), std::vector<platform::Ref<engine::display::DisplayObject>>());
                    // emplace_back may reallocate the list and invalidate the iterator, so it is
                    // taken again.
                    pool = pools.end() - 1;
                }
                // A count of zero or less still leaves an empty pool under that name, and its kind
                // is then never checked.
                for (int32_t i = 0; i < count; ++i) {
                    // Pooled objects are made without a record, since each frame brings its own;
                    // AnimMovieClip::showFrame places them whenever they are used.
                    pool->second.push_back(create(kind, it.key(), nullptr));
                }
            }
        }
        auto clip = platform::make<display::AnimMovieClip>(field("frames"), field("labels"),
                                                           std::move(pools));
        // The constructor has already started the clip, but _loop is first read in update, so
        // setting it here is early enough. A missing field is converted from null and replaces the
        // clip's default of true.
        clip->setLoop(platform::toBoolean(field("loop")));
        return clip;
    } catch (...) {
        // What was built so far leaves the frame driver and is released.
        for (auto& [key, pool] : pools) {
            for (auto& object : pool) object->dispose();
        }
        throw;
    }
}

// The entry has the same form as a sprite's list of child records, so createSprite builds the
// skin. Both methods open a BuildScope: a button uses two levels of nesting, and one holding a
// single image counts as three objects.
platform::Ref<vex::display::Button> Anim::createButton(const std::string& name,
                                                       const platform::Json*) {
    BuildScope scope(*this, name);
    const platform::Json& records = symbol(dataKey_Button, name);
    platform::Ref<engine::display::Sprite> skin = createSprite(std::string(), nullptr, &records);
    return platform::make<vex::display::Button>(skin.get());
}

platform::Ref<toolkit::display::Scale9Image> Anim::createS9Image(const std::string& name,
                                                                 const platform::Json* data) {
    BuildScope scope(*this, name);
    const platform::Ref<engine::textures::Texture> texture = _assets->getTexture(name);
    if (!texture) throw platform::ArgumentError("Texture cannot be null");
    // The inset is a quarter of the texture's width times the scale factor and serves both axes;
    // the height plays no part. A width of 64 at scale 1 gives t = 16 and the centre region (16,
    // 16, 1, 1).
    const double t = texture->width() * 0.25 * _assets->scaleFactor();
    auto textures = platform::make<toolkit::textures::Scale9Textures>(
        texture.get(), platform::geom::Rectangle(t, t, 1, 1));
    auto image =
        platform::make<toolkit::display::Scale9Image>(textures.get(), _assets->scaleFactor());
    // Without a record, as for a pooled object, the image keeps the size it was made with until a
    // frame places it.
    if (data) {
        const ChildRecord record = ChildRecord::parse(*data);
        image->setWidth(record.width);
        image->setHeight(record.height);
    }
    return image;
}

platform::Ref<engine::text::TextField> Anim::createTextField(const std::string& name,
                                                             const platform::Json* data) {
    BuildScope scope(*this, name);
    // Size 2 by 2, Verdana and 12 are placeholders that the record's values replace. A pooled
    // field is made without a record and keeps them until showFrame applies one.
    auto field = platform::make<engine::text::TextField>(2, 2, "", "Verdana", 12, 0, false);
    if (data) ChildRecord::parse(*data).applyText(*field);
    return field;
}

}  // namespace vex::anim
