#pragma once

#include <map>
#include <string>
#include <vector>

#include "Manifest.h"
#include "json/Json.h"

namespace tools::artgen {

// Writes the whole application folder of placeholder art from the asset list:
//   <out>/assets/embedded/       atlases (CTF + XML, and the PNG), fonts (CTF + FNT + PNG),
//                                sounds (WAV), pictures
//   <out>/assets/animation/anim/ and skill/   animation descriptions with their atlases
//   <out>/assets/<folder>/       pictures by name
class Generator {
public:
    struct Options {
        std::string manifest;                   // docs/assets.md
        std::string out;                        // the application folder
        std::vector<std::string> textFiles;     // UTF-8 files whose characters the fonts cover
        std::vector<std::string> pictureLists;  // lines "<folder> <name> [label]"
        // The generated configuration (<name>.txt files): its rows name pictures, its texts
        // join the fonts' glyphs. Empty for none.
        std::string configDir;
        // Where the local server serves "/cdn/" from: pictures by name are copied there too.
        std::string cdnDir;
    };
    struct Counts {
        int atlases = 0, textures = 0, fonts = 0, glyphs = 0, sounds = 0, animations = 0,
            pictures = 0;
    };

    // Throws std::runtime_error on invalid input (duplicate names, unknown folders, unreadable
    // files) before anything is written.
    static Counts run(const Options& options);

    // Fills the captions of the atlas textures from the texts table (its JSON text): a caption
    // "part:key" takes the text of that key in that part. Throws std::runtime_error naming the
    // texture when the table lacks the key.
    static void resolveCaptions(Manifest& manifest, const std::string& langText);

    struct PictureRequest {
        std::string folder, name, label;
        // A picture drawn from its configuration row: the folder's look and the row.
        std::string look;
        nlohmann::ordered_json record;
    };
    static std::vector<PictureRequest> readPictureList(const std::string& text,
                                                       const Manifest& manifest);
    // One picture per row of each folder's configuration table: name = prefix + id, label =
    // the row's name, and the row itself for a folder with a look. Throws std::runtime_error
    // for a table that is missing or not JSON rows.
    static std::vector<PictureRequest> configPictures(const Manifest& manifest,
                                                      const std::string& configDir);
    // The card rows of the camp leaders by the picture that shows each: the base
    // configuration's "create_user" "choose_camp" entries "<picture>##<card id>", looked up in
    // the cards table. Empty when the configuration has neither.
    static std::map<std::string, nlohmann::ordered_json> leaderRecords(
        const std::string& configDir);
};

}  // namespace tools::artgen
