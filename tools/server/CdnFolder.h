#pragma once

#include <filesystem>
#include <string>

namespace tools::server {

// The files under "/cdn/": only regular files inside the folder once every symbolic link is
// resolved (a link out of the folder is refused), and never a name with NUL or control bytes.
class CdnFolder {
public:
    explicit CdnFolder(const std::filesystem::path& folder);

    // Reads the file at the percent-encoded path below the folder; false with the reason when
    // it is refused or missing.
    bool read(const std::string& encodedPath, std::string& body, std::string& contentType,
              std::string& problem) const;

private:
    std::filesystem::path _root;  // canonical; empty when the folder does not exist
};

}  // namespace tools::server
