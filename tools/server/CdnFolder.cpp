/*
 * Reads files for download from one root folder that the constructor resolves once. read decodes
 * the name first, so that escaped characters meet the same checks as plain ones, then resolves
 * links and compares the result with the root. The body and type are set only on success, the
 * problem only on refusal.
 */
#include "CdnFolder.h"

#include "FormParams.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tools::server {
namespace {

// The largest file handed out.
constexpr std::uintmax_t maxFileBytes = 32 * 1024 * 1024;

// Percent-decoding of a path ("+" stays itself); false on a broken escape.
bool decodePath(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must exist: "ab%4" is refused. "%41" gives 4 * 16 + 1 = 65, an "A".
        if (i + 2 >= text.size()) return false;
        const int high = FormParams::hexValue(text[i + 1]);
        const int low = FormParams::hexValue(text[i + 2]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

std::string typeOf(const std::filesystem::path& file) {
    // The comparison is case-sensitive, so ".PNG" goes out as a plain byte stream.
    const std::string ext = file.extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".json") return "application/json";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

}  // namespace

CdnFolder::CdnFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error_code forms report failure without throwing; an empty root then makes read refuse
    // every request.
    if (std::filesystem::is_directory(folder, ec)) _root = std::filesystem::canonical(folder, ec);
    if (ec) _root.clear();
}

bool CdnFolder::read(const std::string& encodedPath, std::string& body,
                        std::string& contentType, std::string& problem) const {
    std::string name;
    if (_root.empty()) {
        problem = "no pictures are served";
        return false;
    }
    if (!decodePath(encodedPath, name)) {
        problem = "malformed file name";
        return false;
    }
    for (char c : name) {
        // Without the cast, bytes of UTF-8 names could be negative where char is signed and be
        // taken for control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '\\') {
            problem = "the file name holds control characters";
            return false;
        }
    }
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute()) {
        problem = "no such file";
        return false;
    }
    // Whole parts are compared, so "a..b.png" passes.
    for (const auto& part : relative)
        if (part == "..") {
            problem = "the file is outside the pictures";
            return false;
        }
    std::error_code ec;
    // canonical needs an existing path, so a missing file ends here.
    const auto real = std::filesystem::canonical(_root / relative, ec);
    if (ec) {
        problem = "no such file";
        return false;
    }
    // Inside the folder once links are resolved: the root's parts are a prefix of the file's.
    auto [rootEnd, realAt] = std::mismatch(_root.begin(), _root.end(), real.begin(), real.end());
    // Comparing by parts keeps "/srv/cdn2/a.png" out of "/srv/cdn", which a text prefix would let
    // in. A path equal to the root is refused too.
    if (rootEnd != _root.end() || realAt == real.end()) {
        problem = "the file is outside the pictures";
        return false;
    }
    if (!std::filesystem::is_regular_file(real, ec)) {
        problem = "no such file";
        return false;
    }
    const auto size = std::filesystem::file_size(real, ec);
    // Checked before reading, so an oversized file is never loaded into memory.
    if (ec || size > maxFileBytes) {
        problem = "the file cannot be served";
        return false;
    }
    std::ifstream in(real, std::ios::binary);
    if (!in) {
        problem = "the file cannot be read";
        return false;
    }
    body.assign(std::istreambuf_iterator<char>(in), {});
    contentType = typeOf(real);
    return true;
}

}  // namespace tools::server
