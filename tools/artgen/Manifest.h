#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools::artgen {

// The asset list of docs/assets.md: what the generator draws. Rows of its tables have the form
// "| `name` | ... |"; headings say which table a row belongs to.
class Manifest {
public:
    struct Texture {
        std::string name;
        int width = 0, height = 0;
        int grid = 0;      // nine-slice grid, 0 for none
        std::string look;  // up, down, disabled, selected, frame, border, icon, nine, ...
        // The texts-table entry ("part:key") of the caption the picture carries; "" for none.
        std::string captionKey;
        // The caption's text as drawn: a mark given in double quotes as it stands ("+10",
        // "×", "血"), or the generator fills it from the texts table.
        std::string caption;
        // The picture's own colour ("#RRGGBB" in the list) instead of its atlas's family
        // colour; 0 for none.
        uint32_t colour = 0;
        bool hasColour = false;
    };
    struct Atlas {
        std::string name;
        std::vector<Texture> textures;
    };
    struct Picture {  // an embedded picture
        std::string name;
        int width = 0, height = 0;
        std::string kind;  // png or jpg
        std::string look;  // "field" (a battle field), "backdrop" (the login's), else a panel
    };
    struct Sound {
        std::string name;
        double seconds = 0;
        double tone = 0;  // Hz
    };
    struct Font {
        std::string name;  // asset base, e.g. base_font
        std::string face;  // registered name
        int size = 0;
        std::string glyphs;  // ascii or texts
    };
    struct Animation {
        std::string name;
        std::string folder;  // anim or skill
        std::vector<std::string> clips;
        std::vector<std::string> labels;
    };
    struct PictureFolder {
        std::string folder;  // e.g. cards/
        std::string prefix;  // e.g. card_ ("" when names are given whole)
        int width = 0, height = 0;
        std::string from;
        std::vector<std::string> fixedNames;  // the names of a fixed folder
        // How a row of the table is drawn: "face" (a card's portrait), "head" (a card's head),
        // "skill", "equipment", "item" (icons of their kind), "" a framed panel.
        std::string look;
    };

    // Throws std::runtime_error with the line of a malformed row.
    static Manifest parse(const std::string& text);
    static Manifest load(const std::string& path);

    // Throws std::runtime_error on a texture name used twice (in one atlas or across atlases),
    // a texture name that is also a picture name, or a nine-slice grid that leaves no centre.
    void validate() const;

    const Atlas* atlas(const std::string& name) const;
    const PictureFolder* pictureFolder(const std::string& folder) const;

    std::vector<Atlas> atlases;
    std::vector<Picture> pictures;
    std::vector<Sound> sounds;
    std::vector<Font> fonts;
    std::vector<Animation> animations;
    std::vector<PictureFolder> pictureFolders;
};

}  // namespace tools::artgen
