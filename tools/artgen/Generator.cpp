#include "Generator.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "AnimationBuilder.h"
#include "AtlasBuilder.h"
#include "FontBuilder.h"
#include "GlyphRenderer.h"
#include "ImageFile.h"
#include "SoundSynth.h"
#include "TextureArt.h"

namespace fs = std::filesystem;

namespace tools::artgen {

namespace {
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Names become file names: keep them to one path component of safe characters.
bool safeName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name)
        if (!(std::isalnum(uint8_t(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

Rgba folderColour(const std::string& folder) {
    return TextureArt::familyColour(folder);
}
}  // namespace

std::vector<Generator::PictureRequest> Generator::readPictureList(const std::string& text,
                                                                  const Manifest& manifest) {
    std::vector<PictureRequest> out;
    std::stringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::stringstream ls(line);
        PictureRequest r;
        ls >> r.folder >> r.name;
        std::getline(ls >> std::ws, r.label);
        if (r.label.empty()) r.label = r.name;
        if (!manifest.pictureFolder(r.folder))
            throw std::runtime_error("picture list line " + std::to_string(lineNo) +
                                     ": unknown folder '" + r.folder + "'");
        if (!safeName(r.name))
            throw std::runtime_error("picture list line " + std::to_string(lineNo) +
                                     ": bad picture name '" + r.name + "'");
        out.push_back(r);
    }
    return out;
}

Generator::Counts Generator::run(const Options& o) {
    Manifest m = Manifest::load(o.manifest);
    m.validate();
    std::string texts;
    for (const std::string& f : o.textFiles) texts += readFile(f);
    std::vector<PictureRequest> requests;
    for (const PictureRequest& r : [&] {
             std::vector<PictureRequest> fixed;
             for (const auto& f : m.pictureFolders)
                 for (const auto& n : f.fixedNames) fixed.push_back({f.folder, n, n});
             return fixed;
         }())
        requests.push_back(r);
    for (const std::string& f : o.pictureLists)
        for (PictureRequest& r : readPictureList(readFile(f), m)) requests.push_back(r);

    const fs::path out(o.out);
    const fs::path embedded = out / "assets" / "embedded";
    fs::create_directories(embedded);
    Counts n;
    GlyphRenderer glyphs;

    for (const Manifest::Atlas& atlas : m.atlases) {
        Rgba family = TextureArt::familyColour(atlas.name);
        AtlasBuilder::Pictures pictures;
        for (const Manifest::Texture& t : atlas.textures)
            pictures.emplace_back(t.name, TextureArt::draw(t, family, glyphs));
        AtlasBuilder::write(pictures, embedded.string(), atlas.name);
        ++n.atlases;
        n.textures += int(atlas.textures.size());
    }
    for (const Manifest::Picture& p : m.pictures) {
        Canvas c = TextureArt::picture(p.name, p.width, p.height, folderColour(p.name), glyphs);
        std::string path = (embedded / (p.name + "." + p.kind)).string();
        p.kind == "jpg" ? ImageFile::writeJpeg(c, path) : ImageFile::writePng(c, path);
        ++n.pictures;
    }
    for (const Manifest::Sound& s : m.sounds) {
        SoundSynth::write(s, (embedded / (s.name + ".wav")).string());
        ++n.sounds;
    }
    for (const Manifest::Font& f : m.fonts) {
        std::u32string chars = FontBuilder::glyphSet(f.glyphs, texts, glyphs);
        FontBuilder::write(f, chars, glyphs, embedded.string());
        ++n.fonts;
        n.glyphs += int(chars.size());
    }
    for (const Manifest::Animation& a : m.animations) {
        fs::path dir = out / "assets" / "animation" / a.folder;
        fs::create_directories(dir);
        AnimationBuilder::write(a, glyphs, dir.string());
        ++n.animations;
    }
    std::set<std::string> done;
    for (const PictureRequest& r : requests) {
        if (!done.insert(r.folder + r.name).second) continue;
        const Manifest::PictureFolder* f = m.pictureFolder(r.folder);
        fs::path dir = out / "assets" / r.folder;
        fs::create_directories(dir);
        Canvas c =
            TextureArt::picture(r.label, f->width, f->height, folderColour(r.folder), glyphs);
        ImageFile::writePng(c, (dir / (r.name + ".png")).string());
        ++n.pictures;
    }
    return n;
}

}  // namespace tools::artgen
