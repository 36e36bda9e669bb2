// Writes the game's configuration files: <out>/package/config_file/<name>.txt (the copy the
// game carries) and <out>/server/config/<name>.txt (the copy the local server hands out).
#include "ConfigBuilder.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

void writeAll(const std::filesystem::path& dir, const tools::gamedata::ConfigBuilder& builder,
              tools::gamedata::ConfigBuilder::Copy copy) {
    std::filesystem::create_directories(dir);
    for (const auto& [name, json] : builder.build(copy)) {
        const auto path = dir / (name + ".txt");
        const std::string text = json.dump(1);
        // Binary mode keeps '\n' as one byte on Windows too, so the files come out the same on
        // each platform.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
}

// Seconds since 1970: SOURCE_DATE_EPOCH when it is set (a reproducible build), else now.
int64_t generationTime() {
    if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        const long long value = std::strtoll(fixed, &end, 10);
        // The whole value must be a positive decimal number; an empty string, "0" or "12x" falls
        // back to the clock.
        if (end != fixed && *end == '\0' && value > 0) return value;
    }
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

// Returns 2 for a wrong argument count, 1 when reading, building or writing throws, and 0 on
// success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gamedata OUTPUT_DIR TEXTS_FILE\n";
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        // The texts are loaded and checked before any directory is created, so a bad texts file
        // leaves the output untouched.
        tools::gamedata::ConfigBuilder builder(tools::gamedata::TextsTable::load(argv[2]));
        // The time is taken once and set before either copy is written, so both are built from one
        // version value even if the clock moves on between them.
        builder.setVersion(generationTime());
        writeAll(out / "package" / "config_file", builder,
                 tools::gamedata::ConfigBuilder::Copy::Package);
        writeAll(out / "server" / "config", builder, tools::gamedata::ConfigBuilder::Copy::Server);
    } catch (const std::exception& e) {
        std::cerr << "gamedata: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
