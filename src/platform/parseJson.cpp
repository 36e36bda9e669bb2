#include "platform/parseJson.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

// An object's members while it is read. Its keys are not const, unlike those of the finished
// object: a list of those copies every member, values and all, each time it grows.
using Pending = std::vector<std::pair<std::string, Json>>;

// The members of one large object by key: open addressing over their places, each slot holding
// a member's place and the hash of its key, so that growing never reads the keys again.
class KeyIndex {
public:
    bool empty() const { return mUsed == 0; }
    void clear() {
        mSlots.clear();
        mUsed = 0;
    }

    // Adds the member at `place` unless an earlier one has its key; gives the place of the
    // member that holds the key.
    size_t add(const Pending& members, size_t place) {
        if (2 * (mUsed + 1) > mSlots.size()) grow();
        const std::string& key = members[place].first;
        const size_t hash = std::hash<std::string>()(key);
        const size_t mask = mSlots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = mSlots[i];
            if (slot.place == kEmpty) {
                slot = Slot{place, hash};
                ++mUsed;
                return place;
            }
            if (slot.hash == hash && members[slot.place].first == key) return slot.place;
        }
    }

private:
    static constexpr size_t kEmpty = SIZE_MAX;
    struct Slot {
        size_t place = kEmpty;
        size_t hash = 0;
    };

    void grow() {
        std::vector<Slot> old = std::move(mSlots);
        mSlots.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
        const size_t mask = mSlots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.place == kEmpty) continue;
            size_t i = slot.hash & mask;
            while (mSlots[i].place != kEmpty) i = (i + 1) & mask;
            mSlots[i] = slot;
        }
    }

    std::vector<Slot> mSlots;
    size_t mUsed = 0;
};

// Builds the document from the parser's events, as the library's own builder would: a key that
// comes again keeps its first place and takes the last value. The library's builder finds a key
// by searching the object's members, which makes an object of n members cost n * n; this one
// searches the first few members and an index by key beyond them, and moves the members into
// the object once it closes. A value nested deeper than the limit stops the parse where it
// opens.
class Builder {
public:
    explicit Builder(int maxDepth) : mMaxDepth(maxDepth) {}

    bool tooDeep() const { return mTooDeep; }
    Json& result() { return mRoot; }

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Json::number_integer_t v) { return put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return put(v); }
    bool string(std::string& v) { return put(std::move(v)); }
    // JSON text holds no binary values.
    bool binary(Json::binary_t&) { return false; }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(std::string& name) {
        Level& level = top();
        Pending& members = level.members;
        if (level.index.empty()) {
            for (auto& member : members) {
                if (member.first == name) {
                    mSlot = &member.second;
                    return true;
                }
            }
            members.emplace_back(std::move(name), nullptr);
            mSlot = &members.back().second;
            if (members.size() == kSearchedMembers) {
                for (size_t i = 0; i < members.size(); ++i) level.index.add(members, i);
            }
            return true;
        }
        members.emplace_back(std::move(name), nullptr);
        const size_t place = level.index.add(members, members.size() - 1);
        if (place != members.size() - 1) members.pop_back();
        mSlot = &members[place].second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

private:
    // Objects up to this many members are searched; larger ones get an index.
    static constexpr size_t kSearchedMembers = 16;

    // An open list or object. The levels are kept once made, so that the next value opened at
    // the same depth reuses their room.
    struct Level {
        Json* value = nullptr;
        Pending members;
        KeyIndex index;
    };

    Level& top() { return mLevels[mDepth - 1]; }

    // Where the next value goes: the root, the end of the open list, or the slot of the key
    // just read.
    Json* target() {
        if (mDepth == 0) return &mRoot;
        Json* open = top().value;
        if (open->is_array()) {
            auto& list = open->get_ref<Json::array_t&>();
            list.emplace_back();
            return &list.back();
        }
        return mSlot;
    }

    // A value counts as deeper than the limit when more lists and objects than the limit hold
    // it, as for the library's parse callback.
    bool depthExceeded() {
        if (static_cast<int64_t>(mDepth) > mMaxDepth) mTooDeep = true;
        return mTooDeep;
    }

    template <class V>
    bool put(V&& v) {
        if (depthExceeded()) return false;
        *target() = Json(std::forward<V>(v));
        return true;
    }

    bool open(Json&& empty) {
        if (depthExceeded()) return false;
        Json* value = target();
        *value = std::move(empty);
        if (mDepth == mLevels.size()) mLevels.emplace_back();
        ++mDepth;
        top().value = value;
        return true;
    }

    bool close() {
        Level& level = top();
        if (level.value->is_object()) {
            auto& members = level.value->get_ref<Json::object_t&>();
            members.reserve(level.members.size());
            for (auto& [name, value] : level.members)
                members.Container::emplace_back(std::move(name), std::move(value));
            level.members.clear();
            level.index.clear();
        }
        --mDepth;
        return true;
    }

    const int mMaxDepth;
    bool mTooDeep = false;
    Json mRoot;
    Json* mSlot = nullptr;
    std::vector<Level> mLevels;
    size_t mDepth = 0;
};

}  // namespace

std::optional<Json> parseJson(std::string_view text, int maxDepth) {
    Builder builder(maxDepth);
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!parsed || builder.tooDeep()) return std::nullopt;
    return std::move(builder.result());
}

}  // namespace platform
