// Writes the game's configuration files: <out>/package/config_file/<name>.txt (the copy the
// game carries) and <out>/server/config/<name>.txt (the copy the local server hands out).
#include "ConfigBuilder.h"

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
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gamedata OUTPUT_DIR TEXTS_FILE\n";
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        tools::gamedata::ConfigBuilder builder(tools::gamedata::TextsTable::load(argv[2]));
        writeAll(out / "package" / "config_file", builder,
                 tools::gamedata::ConfigBuilder::Copy::Package);
        writeAll(out / "server" / "config", builder, tools::gamedata::ConfigBuilder::Copy::Server);
    } catch (const std::exception& e) {
        std::cerr << "gamedata: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
