/*
 * Loads a folder's .txt tables once, in the constructor, and answers lookups from memory
 * afterwards. A file that fails a check leaves a line in the problem list and loading goes on with
 * the next, so one bad table does not stop the others.
 */
#include "ConfigFiles.h"

#include "BoundedJson.h"

#include <fstream>
#include <sstream>

namespace tools::server {
namespace {

constexpr std::uintmax_t maxFileSize = 16u << 20;

}  // namespace

ConfigFiles::ConfigFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        _problems.push_back("no configuration folder " + folder.string());
        return;
    }
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            paths.push_back(entry.path());
    // Directory order is unspecified; sorting makes the outcome repeatable when two files carry
    // the same name, as the later path then replaces the earlier.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        // On failure file_size returns the largest value of its type, so a file whose size can't
        // be read is skipped here too.
        if (std::filesystem::file_size(path, ec) > maxFileSize) {
            _problems.push_back(path.filename().string() + ": too large");
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        File file{buffer.str(), {}};
        file.json = BoundedJson::parse(file.text);
        if (file.json.is_discarded() || !file.json.is_object() || !file.json.contains("name") ||
            !file.json["name"].is_string() || file.json["name"].get<std::string>().empty()) {
            _problems.push_back(path.filename().string() +
                                ": not a configuration table with a name");
            continue;
        }
        // The key is copied out first, because the move below empties file.
        const std::string key = file.json["name"].get<std::string>();
        _files[key] = std::move(file);
    }
}

const std::string* ConfigFiles::text(const std::string& key) const {
    auto it = _files.find(key);
    return it == _files.end() ? nullptr : &it->second.text;
}

const nlohmann::ordered_json& ConfigFiles::table(const std::string& key) const {
    // Static, so the returned reference stays valid after the call.
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    auto it = _files.find(key);
    return it == _files.end() ? empty : it->second.json;
}

std::vector<std::string> ConfigFiles::keys() const {
    std::vector<std::string> result;
    for (const auto& [key, file] : _files) result.push_back(key);
    return result;
}

}  // namespace tools::server
