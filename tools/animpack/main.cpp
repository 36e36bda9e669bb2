// animpack <description.json> <output>
//
// Checks that the input is one JSON object, writes it compactly (keys in their order) and
// compresses it as a zlib stream: the animation-asset description the game loads. The packing is
// the art generator's, so both tools write the same bytes.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "artgen/AnimationPacker.h"
#include "json/Json.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: animpack <description.json> <output>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "animpack: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::ordered_json description;
    try {
        description = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        std::cerr << "animpack: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    if (!description.is_object()) {
        std::cerr << "animpack: " << argv[1] << ": the description must be a JSON object\n";
        return 1;
    }
    std::vector<uint8_t> packed;
    try {
        packed = tools::artgen::AnimationPacker::pack(description);
    } catch (const std::runtime_error&) {
        std::cerr << "animpack: compression failed\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed.data()),
              static_cast<std::streamsize>(packed.size()));
    out.close();
    if (!out) {
        std::cerr << "animpack: cannot write " << argv[2] << "\n";
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
