#include "platform/filesystem/FileReference.h"

namespace platform::filesystem {

std::string FileReference::name() const {
    std::string path = mNativePath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileReference::extension() const {
    std::string n = name();
    auto dot = n.rfind('.');
    return dot == std::string::npos ? std::string() : n.substr(dot + 1);
}

}  // namespace platform::filesystem
