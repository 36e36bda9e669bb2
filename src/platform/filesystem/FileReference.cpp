/*
 * Derives the name and extension from a native path, and loads the file's bytes in a task posted
 * to the main loop. A generation counter links load() to its task, so of several pending loads
 * just the newest one reports.
 */
#include "platform/filesystem/FileReference.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/MainLoop.h"
#include "platform/events/Event.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/filesystem/ReadStream.h"

namespace platform::filesystem {

std::string FileReference::name() const {
    std::string path = mNativePath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // "/a/b/" gives "b". A lone "/" survives the trimming and gives "", as nothing follows its
    // slash.
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileReference::extension() const {
    std::string n = name();
    auto dot = n.rfind('.');
    return dot == std::string::npos ? std::string() : n.substr(dot + 1);
}

void FileReference::load() {
    const uint32_t generation = ++mLoadGeneration;
    Ref<FileReference> self(this);
    MainLoop::current().post([self, generation] {
        if (self->mLoadGeneration != generation) return;
        std::vector<uint8_t> body;
        bool ok = false;
        std::error_code ec;
        // A folder is ruled out first because opening one as a stream can succeed on POSIX
        // systems. An empty path ends in the same ioError.
        if (!self->mNativePath.empty() && !std::filesystem::is_directory(self->mNativePath, ec)) {
            std::ifstream in(self->mNativePath, std::ios::binary);
            if (in) {
                ok = readRest(in, body);
            }
        }
        if (!ok) {
            auto event = make<events::IOErrorEvent>(
                events::IOErrorEvent::IO_ERROR, false, false,
                "Error #2038: File I/O Error. " + self->mNativePath, 2038);
            self->dispatchEvent(event.get());
            return;
        }
        // data() has to be set before the event goes out, since listeners read it there.
        self->mData = make<utils::ByteArray>(std::move(body));
        self->dispatchEventType(events::Event::COMPLETE);
    });
}

}  // namespace platform::filesystem
