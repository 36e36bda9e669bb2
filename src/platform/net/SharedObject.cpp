/*
 * Keeps named JSON documents in memory and on disk. getLocal checks the name, turns it into a path
 * and looks that path up in one process-wide map, so callers share an object until close() or
 * resetForTesting() takes it out; only a miss builds an object and reads its file. Changes made
 * through data() reach the disk in flush(), which close() runs before it gives up the map entry.
 */
#include "platform/net/SharedObject.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "platform/Error.h"
#include "platform/Trace.h"
#include "platform/filesystem/File.h"
#include "platform/parseJson.h"
#include "platform/filesystem/ReadStream.h"

namespace platform::net {
namespace {

namespace fs = std::filesystem;

constexpr size_t MAX_NAME_LENGTH = 200;

std::map<std::string, Ref<SharedObject>>& openObjects() {
    static std::map<std::string, Ref<SharedObject>> objects;
    return objects;
}

// Bytes above 127 fail every range, so accented letters are refused. "save.1" passes; ".save" and
// "a/b" do not.
bool validName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name.front() == '.') return false;
    for (unsigned char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::string SharedObject::pathFor(std::string_view name) {
    return (fs::path(filesystem::File::applicationStorageDirectoryPath()) / "sharedObjects" /
            (std::string(name) + ".json"))
        .string();
}

Ref<SharedObject> SharedObject::getLocal(std::string_view name, std::string_view, bool) {
    if (!validName(name)) throw Error("Error #2134: Cannot create SharedObject.", 2134);
    const std::string path = pathFor(name);
    auto& objects = openObjects();
    if (auto it = objects.find(path); it != objects.end()) return it->second;
    auto object = Ref<SharedObject>::adopt(new SharedObject(std::string(name), path));
    // Reading comes before the map entry, so an exception here leaves no half-loaded object for
    // later callers.
    object->read();
    objects.emplace(path, object);
    return object;
}

void SharedObject::resetForTesting() {
    openObjects().clear();
}

SharedObject::SharedObject(std::string name, std::string path)
    : mName(std::move(name)), mPath(std::move(path)) {}

SharedObject::~SharedObject() = default;

// Valid JSON that is not an object, such as "[1]", is refused too, because data() must always be
// an object.
std::optional<Json> SharedObject::parseStored(std::string_view text) {
    std::optional<Json> parsed = parseJson(text, MAX_DEPTH);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

void SharedObject::read() {
    std::error_code ec;
    if (!fs::exists(mPath, ec)) return;
    std::ifstream in(mPath, std::ios::binary);
    std::string text;
    std::optional<Json> parsed =
        filesystem::readRest(in, text) ? parseStored(text) : std::nullopt;
    if (parsed) {
        mData = std::move(*parsed);
        return;
    }
    trace("SharedObject " + mName + ": the stored data is damaged and was not read");
}

size_t SharedObject::size() const {
    return mData.empty() ? 0 : mData.dump(-1, ' ', false, Json::error_handler_t::replace).size();
}

std::string SharedObject::flush(int32_t) {
    const fs::path path(mPath);
    const fs::path temporary = path.string() + ".tmp";
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // What the application keeps (sign-in ids among it) is readable by the user only; the
        // file is closed to others before anything is written into it.
        fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace, ec);
        // When the permissions could not be set, nothing is written and the flush fails.
        if (out && !ec) {
            const std::string text = mData.dump(-1, ' ', false, Json::error_handler_t::replace);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.flush();
            written = static_cast<bool>(out);
        }
    }
    if (written) {
        // The stream's block has ended, so the file is closed by now. Until the rename succeeds
        // the earlier file is untouched, and a failed flush loses only the new data.
        fs::rename(temporary, path, ec);
        written = !ec;
    }
    if (!written) {
        fs::remove(temporary, ec);
        throw Error("Error #2130: Unable to flush SharedObject.", 2130);
    }
    return FLUSHED;
}

void SharedObject::close() {
    if (mClosed) return;
    // The map may hold the last reference, and erasing it would destroy this object inside its own
    // method.
    Ref<SharedObject> keep(this);
    // If this throws, mClosed stays false and the entry stays, so close() can be called again.
    flush();
    mClosed = true;
    auto& objects = openObjects();
    // After resetForTesting() the path may belong to a newer object, which must stay registered.
    if (auto it = objects.find(mPath); it != objects.end() && it->second.get() == this)
        objects.erase(it);
}

void SharedObject::clear() {
    mData = Json::object();
    std::error_code ec;
    fs::remove(mPath, ec);
}

}  // namespace platform::net
