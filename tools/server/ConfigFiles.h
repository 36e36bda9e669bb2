#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "json/Json.h"

namespace tools::server {

// The configuration files the server hands out, read once from its content folder
// (config/<file>.txt). Each file is known by its storage key, its top-level "name"
// ("cards", "langConfig", "versionConfig", ...), which is also the route that fetches it.
class ConfigFiles {
public:
    ConfigFiles() = default;
    // Reads every .txt file of the folder; a file that is not a JSON object with a "name" is
    // skipped and reported in problems().
    explicit ConfigFiles(const std::filesystem::path& folder);

    // The file's text as stored, or nullptr for an unknown key.
    const std::string* text(const std::string& key) const;
    // The parsed table, or an empty object for an unknown key.
    const nlohmann::ordered_json& table(const std::string& key) const;
    std::vector<std::string> keys() const;
    const std::vector<std::string>& problems() const { return _problems; }

private:
    struct File {
        std::string text;
        nlohmann::ordered_json json;
    };
    std::map<std::string, File> _files;
    std::vector<std::string> _problems;
};

}  // namespace tools::server
