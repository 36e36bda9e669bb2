// artgen: draws the game's placeholder art from docs/assets.md into an application folder.
//   artgen --manifest docs/assets.md --out build/app [--texts FILE]... [--pictures FILE]...
//          [--config DIR] [--cdn DIR]
// or gathers the characters of the string literals of the game's sources into a file (rewritten
// only when they change), which then serves as a --texts file:
//   artgen --collect OUT --sources DIR [--sources DIR]...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "Generator.h"
#include "SourceTexts.h"

int main(int argc, char** argv) {
    tools::artgen::Generator::Options o;
    std::string collect;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "artgen: %s needs a value\n", argv[i]);
                std::exit(2);
            }
            return argv[++i];
        };
        if (!std::strcmp(argv[i], "--manifest"))
            o.manifest = value();
        else if (!std::strcmp(argv[i], "--out"))
            o.out = value();
        else if (!std::strcmp(argv[i], "--texts"))
            o.textFiles.push_back(value());
        else if (!std::strcmp(argv[i], "--pictures"))
            o.pictureLists.push_back(value());
        else if (!std::strcmp(argv[i], "--config"))
            o.configDir = value();
        else if (!std::strcmp(argv[i], "--cdn"))
            o.cdnDir = value();
        else if (!std::strcmp(argv[i], "--collect"))
            collect = value();
        else if (!std::strcmp(argv[i], "--sources"))
            sources.push_back(value());
        else {
            std::fprintf(stderr, "artgen: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (!collect.empty()) {
        try {
            tools::artgen::SourceTexts::writeIfChanged(
                collect, tools::artgen::SourceTexts::characters(sources));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "artgen: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (o.manifest.empty() || o.out.empty()) {
        std::fprintf(stderr,
                     "usage: artgen --manifest FILE --out DIR [--texts FILE]... "
                     "[--pictures FILE]... [--config DIR] [--cdn DIR]\n"
                     "       artgen --collect OUT --sources DIR...\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    try {
        auto n = tools::artgen::Generator::run(o);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "artgen: %d atlases (%d textures), %d fonts (%d glyphs), %d sounds, "
            "%d animations, %d pictures in %.1f s\n",
            n.atlases, n.textures, n.fonts, n.glyphs, n.sounds, n.animations, n.pictures, s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
