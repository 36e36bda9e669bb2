#include "platform/filesystem/File.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Error.h"

namespace fs = std::filesystem;

namespace platform::filesystem {
namespace {

std::string defaultApplicationPath() {
    std::error_code ec;
    // The link names the running executable, so its parent is the program's folder; if it cannot
    // be read, the current directory serves instead.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path().string() : exe.parent_path().string();
}

std::string defaultStoragePath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset. With only HOME=/home/u the result is
    // /home/u/.local/share/cardgame, and without HOME it lies under /tmp.
    if (data && *data) return (fs::path(data) / "cardgame").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : "/tmp") / ".local/share/cardgame").string();
}

std::optional<std::string>& appPath() {
    // Empty means not yet decided, which lets the getter tell a missing path from one the host has
    // set.
    static std::optional<std::string> p;
    return p;
}

std::optional<std::string>& storagePath() {
    static std::optional<std::string> p;
    return p;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Needs two more characters after the percent sign. An incomplete or non-hex sequence is
        // copied as it stands, and decoded output is not decoded again: "%2541" gives "%41".
        if (s[i] == '%' && i + 2 < s.size()) {
            int h = hexValue(s[i + 1]), l = hexValue(s[i + 2]);
            if (h >= 0 && l >= 0) {
                out += static_cast<char>(h * 16 + l);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::string percentEncodePath(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes from 0x80 up give valid indexes into the hex digits: the UTF-8 bytes C3
    // A9 become "%C3%A9". The percent sign, "?" and "#" are encoded too, so the path survives
    // being parsed as a URL again.
    for (unsigned char c : s) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view("-_.~/!$&'()*+,;=:@").find(static_cast<char>(c)) !=
                         std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// `relative` inside `base`, or nothing when its ".." components leave it.
std::optional<std::string> inside(const std::string& base, std::string_view relative) {
    // Normalizing first resolves inner steps: "a/../b" becomes "b", while "a/../../b" becomes
    // "../b" and is refused below.
    fs::path rel = fs::path(std::string(relative)).lexically_normal();
    // Joining an absolute path would replace the base, so a leading slash is dropped.
    if (rel.is_absolute()) rel = rel.relative_path();
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    fs::path full = fs::path(base) / rel;
    // An empty relative part leaves a slash at the end; it is removed so that the result equals
    // the base folder as stored.
    std::string s = full.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool isWithin(const std::string& path, const std::string& base) {
    // The slash after the prefix matters: /opt/game2 is not within /opt/game.
    return path == base || (path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
                            path[base.size()] == '/');
}

}  // namespace

File::File(std::string_view pathOrUrl) {
    if (auto native = nativePathFromUrl(pathOrUrl)) {
        mNativePath = *native;
    } else {
        std::string p = fs::path(std::string(pathOrUrl)).lexically_normal().string();
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        mNativePath = p;
    }
}

std::string File::applicationDirectoryPath() {
    // The default is worked out once and then kept, unless the host sets another path.
    if (!appPath()) appPath() = defaultApplicationPath();
    return *appPath();
}

std::string File::applicationStorageDirectoryPath() {
    if (!storagePath()) storagePath() = defaultStoragePath();
    return *storagePath();
}

void File::setApplicationDirectoryPath(std::string path) {
    // Stored normalized and without a trailing slash, because isWithin compares plain text.
    appPath() = fs::path(path).lexically_normal().string();
    while (appPath()->size() > 1 && appPath()->back() == '/') appPath()->pop_back();
}

void File::setApplicationStorageDirectoryPath(std::string path) {
    storagePath() = fs::path(path).lexically_normal().string();
    while (storagePath()->size() > 1 && storagePath()->back() == '/') storagePath()->pop_back();
}

void File::resetForTesting() {
    appPath().reset();
    storagePath().reset();
}

platform::Ref<File> File::applicationDirectory() {
    return make<File>(applicationDirectoryPath());
}

platform::Ref<File> File::applicationStorageDirectory() {
    std::error_code ec;
    // Creates the folder on demand; a failure is ignored here and shows up when the folder is
    // used.
    fs::create_directories(applicationStorageDirectoryPath(), ec);
    return make<File>(applicationStorageDirectoryPath());
}

std::optional<std::string> File::nativePathFromUrl(std::string_view url) {
    auto strip = [&](std::string_view scheme) -> std::optional<std::string_view> {
        if (url.size() >= scheme.size() && url.substr(0, scheme.size()) == scheme)
            return url.substr(scheme.size());
        return std::nullopt;
    };
    auto cut = [](std::string_view rest) {
        // A query or fragment is no part of the path.
        auto q = rest.find_first_of("?#");
        // Cut before decoding, so an encoded "%3F" stays in the file name as a question mark.
        return percentDecode(q == std::string_view::npos ? rest : rest.substr(0, q));
    };
    if (auto rest = strip("app-storage:/"))
        return inside(applicationStorageDirectoryPath(), cut(*rest));
    if (auto rest = strip("app:/")) return inside(applicationDirectoryPath(), cut(*rest));
    if (auto rest = strip("file://")) {
        std::string path = cut(*rest);
        if (path.empty() || path[0] != '/') return std::nullopt;
        std::string s = fs::path(path).lexically_normal().string();
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return s;
    }
    return std::nullopt;
}

std::string File::url() const {
    // One more than the base's length skips the slash: with the base /opt/g, /opt/g/a b.png
    // becomes app:/a%20b.png. For the base folder itself that would pass the end, where substr
    // throws, so min limits it and the rest is empty.
    std::string app = applicationDirectoryPath(), storage = applicationStorageDirectoryPath();
    // The storage folder may lie inside the application folder; the longer match wins.
    if (isWithin(mNativePath, storage) && storage.size() >= app.size())
        return "app-storage:/" + percentEncodePath(mNativePath.substr(
                                     std::min(mNativePath.size(), storage.size() + 1)));
    if (isWithin(mNativePath, app))
        return "app:/" +
               percentEncodePath(mNativePath.substr(std::min(mNativePath.size(), app.size() + 1)));
    // Reached when the storage path is the shorter one and the file is outside the application
    // folder.
    if (isWithin(mNativePath, storage))
        return "app-storage:/" + percentEncodePath(mNativePath.substr(
                                     std::min(mNativePath.size(), storage.size() + 1)));
    return "file://" + percentEncodePath(mNativePath);
}

bool File::exists() const {
    std::error_code ec;
    return !mNativePath.empty() && fs::exists(mNativePath, ec);
}

bool File::isDirectory() const {
    std::error_code ec;
    return fs::is_directory(mNativePath, ec);
}

bool File::isHidden() const {
    std::string n = name();
    return !n.empty() && n[0] == '.';
}

bool File::isSymbolicLink() const {
    std::error_code ec;
    return fs::is_symlink(mNativePath, ec);
}

platform::Ref<File> File::parent() const {
    fs::path p(mNativePath);
    // A bare relative name has no parent, and the root is its own parent; both yield null.
    if (!p.has_parent_path() || p.parent_path() == p) return nullptr;
    return make<File>(p.parent_path().string());
}

platform::Ref<File> File::resolvePath(std::string_view path) const {
    fs::path p(std::string{path});
    if (p.is_absolute()) return make<File>(p.string());
    // The constructor normalizes the joined path, so "../b" resolved from /a/c gives /a/b.
    return make<File>((fs::path(mNativePath) / p).string());
}

std::vector<platform::Ref<File>> File::getDirectoryListing() const {
    std::error_code ec;
    if (!fs::is_directory(mNativePath, ec))
        throw IOError("Error #3007: The specified file is not a directory.", 3007);
    std::vector<std::string> names;
    std::vector<std::string> above;  // this folder and those above it, as the path names them
    // An error while iterating ends the loop, and the names gathered so far are returned.
    for (fs::directory_iterator it(mNativePath, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& member = it->path();
        std::error_code linkEc;
        // A link to a folder is left out if it leads to this folder or one above it, since a
        // recursive walk would never end. In /a/b, a link to /a is skipped and one to /c is kept.
        // A link whose target is missing is not a folder and is listed.
        if (fs::is_symlink(member, linkEc) && fs::is_directory(member, linkEc)) {
            if (above.empty()) {
                for (fs::path p(mNativePath); !p.empty(); p = p.parent_path()) {
                    above.push_back(fs::weakly_canonical(p, linkEc).string());
                    // The root is its own parent, so the climb must stop there.
                    if (p == p.parent_path()) break;
                }
            }
            std::string target = fs::canonical(member, linkEc).string();
            if (linkEc || std::find(above.begin(), above.end(), target) != above.end()) continue;
        }
        names.push_back(member.filename().string());
    }
    // Directory iteration has no defined order; sorting makes the listing repeatable.
    std::sort(names.begin(), names.end());
    std::vector<platform::Ref<File>> out;
    for (const auto& n : names) out.push_back(make<File>((fs::path(mNativePath) / n).string()));
    return out;
}

}  // namespace platform::filesystem
