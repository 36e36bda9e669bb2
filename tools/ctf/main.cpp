// ctf: converts PNG pictures to compressed texture files and back.
//
//   ctf encode IN.png OUT.ctf [--format bgra|dxt1|dxt5] [--mipmaps] [--long]
//   ctf decode IN.ctf OUT.png [--level N]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CtfEncoder.h"
#include "PngFile.h"
#include "platform/Error.h"

namespace {

using tools::ctf::CtfEncoder;
using tools::ctf::PngFile;

// Returns 2, which run() passes on as the exit code, so wrong arguments can be told from a failed
// conversion, which ends with 1.
int usage() {
    std::fprintf(stderr,
                 "usage: ctf encode IN.png OUT.ctf [--format bgra|dxt1|dxt5] [--mipmaps] [--long]\n"
                 "       ctf decode IN.ctf OUT.png [--level N]\n");
    return 2;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    // istreambuf_iterator hands over raw bytes; a formatted istream_iterator would drop those that
    // look like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream in a failed state and write() then does nothing, so this one
    // test covers that case too.
    if (!out) throw std::runtime_error(path + ": cannot be written");
}

// args comes without the program's name: the command at 0, the input at 1, the output at 2 and
// options from 3 on.
int run(const std::vector<std::string>& args) {
    if (args.size() < 3) return usage();
    const std::string& command = args[0];
    if (command == "encode") {
        CtfEncoder::Options options;
        for (size_t i = 3; i < args.size(); ++i) {
            if (args[i] == "--mipmaps") {
                options.mipMaps = true;
            } else if (args[i] == "--long") {
                options.longLayout = true;
            } else if (args[i] == "--format" && i + 1 < args.size()) {
                // Steps over the value. A --format at the very end fails the i + 1 test above and
                // ends in the usage text.
                const std::string& format = args[++i];
                if (format == "bgra") {
                    options.encoding = CtfEncoder::Encoding::Bgra;
                } else if (format == "dxt1") {
                    options.encoding = CtfEncoder::Encoding::Bc1;
                } else if (format == "dxt5") {
                    options.encoding = CtfEncoder::Encoding::Bc3;
                } else {
                    return usage();
                }
            } else {
                return usage();
            }
        }
        // The output is opened after reading and encoding have succeeded, so a bad picture or a
        // side that is no power of two leaves an existing file as it was.
        writeFile(args[2], CtfEncoder::encode(PngFile::read(args[1]), options));
        return 0;
    }
    if (command == "decode") {
        uint32_t level = 0;
        for (size_t i = 3; i < args.size(); ++i) {
            if (args[i] == "--level" && i + 1 < args.size()) {
                // The range is checked in decode(), which knows how many levels the file has and
                // throws for a level beyond them.
                level = uint32_t(std::strtoul(args[++i].c_str(), nullptr, 10));
            } else {
                return usage();
            }
        }
        PngFile::write(args[2], CtfEncoder::decode(readFile(args[1]), level));
        return 0;
    }
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Skips argv[0]. Errors thrown below end up in one of the handlers, which print them and
        // fall through to the return of 1.
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "ctf: %s\n", e.message().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ctf: %s\n", e.what());
    }
    return 1;
}
