/*
 * Produces the full set of placeholder assets from the manifest, the picture lists and the
 * configuration tables. The run first gathers its input (captions, the text that decides the
 * glyphs, picture requests), then queues one closure per asset and works through the queue on a
 * few threads. A second queue lays out the atlases, because they need the textures drawn by the
 * first. Closures refer to the manifest and the drawing slots by reference, so neither may be
 * resized or destroyed until the queue that uses them has finished.
 */
#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "AnimationBuilder.h"
#include "AtlasBuilder.h"
#include "CtfExport.h"
#include "FontBuilder.h"
#include "GlyphRenderer.h"
#include "ImageFile.h"
#include "Portraits.h"
#include "SoundSynth.h"
#include "TextureArt.h"
#include "json/Json.h"

namespace fs = std::filesystem;

namespace tools::artgen {

namespace {
// Binary mode hands over the bytes unchanged, with no newline conversion; an empty file gives an
// empty string.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Names become file names: keep them to one path component of safe characters.
bool safeName(const std::string& name) {
    // Refusing a leading dot rules out "." and "..", and the loop below rules out path separators
    // and spaces.
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name)
        if (!(std::isalnum(uint8_t(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

Rgba folderColour(const std::string& folder) {
    return TextureArt::familyColour(folder);
}

// A renderer for questions only (which characters a font can draw).
GlyphRenderer& probe() {
    // Built at the first question and kept. It is used on the calling thread while jobs are being
    // queued; the workers have renderers of their own.
    static GlyphRenderer glyphs;
    return glyphs;
}

// Runs the jobs on up to four threads, each with its renderer; rethrows the first error.
void runJobs(const std::vector<std::function<void(GlyphRenderer&)>>& jobs) {
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here; 16
    // becomes 4.
    unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::unique_ptr<GlyphRenderer>> renderers;
    for (unsigned i = 0; i < workers; ++i) renderers.push_back(std::make_unique<GlyphRenderer>());
    std::atomic<size_t> next{0};
    std::mutex errorLock;
    std::exception_ptr error;
    auto work = [&](GlyphRenderer& glyphs) {
        // The atomic counter hands each index to exactly one worker. A worker stops when its
        // number reaches the job count, so uneven jobs spread themselves out.
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                jobs[i](glyphs);
            } catch (...) {
                // An exception that left a thread's function would end the program, so it is
                // stored instead. The remaining jobs still run, and later errors are dropped.
                std::lock_guard<std::mutex> lock(errorLock);
                if (!error) error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work, std::ref(*renderers[i]));
    // The calling thread is worker 0, so with a single worker no thread is started.
    work(*renderers[0]);
    for (std::thread& t : threads) t.join();
    // Rethrown only after the joins, when no thread can still be using the jobs, the renderers or
    // the stored error.
    if (error) std::rethrow_exception(error);
}
}  // namespace

// A line is a folder, a name and a label that runs to the end of the line and may hold spaces:
// "cards 12 Old Guard" gives folder "cards", name "12", label "Old Guard". Blank lines and lines
// starting with # are skipped but still counted, so errors give the true line number.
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
        // With nothing after the name, the getline above leaves the label empty and the name is
        // shown instead.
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

std::vector<Generator::PictureRequest> Generator::configPictures(const Manifest& manifest,
                                                                 const std::string& configDir) {
    std::vector<PictureRequest> out;
    for (const Manifest::PictureFolder& f : manifest.pictureFolders) {
        // These values of `from` mean that no table is read for the folder.
        if (f.from == "-" || f.from == "fixed" || f.from.empty()) continue;
        std::string path = (fs::path(configDir) / (f.from + ".txt")).string();
        nlohmann::ordered_json table;
        try {
            table = nlohmann::ordered_json::parse(readFile(path));
        } catch (const nlohmann::json::exception& e) {
            // Parser errors do not know the file, so the path is added; a read error already names
            // it and passes through.
            throw std::runtime_error(path + ": " + e.what());
        }
        if (!table.is_object()) throw std::runtime_error(path + ": not a table of rows");
        for (const auto& [key, row] : table.items()) {
            if (!row.is_object() || !row.contains("id")) continue;
            const auto& id = row["id"];
            // An id may be text or a number. dump would put quotes around a string, so strings are
            // taken directly: prefix "card_" with id 101 or "101" gives "card_101" both times.
            std::string text = id.is_string() ? id.get<std::string>() : id.dump();
            std::string name = f.prefix + text;
            if (!safeName(name))
                throw std::runtime_error(path + ": row '" + key + "' names no picture");
            // Pictures carry the row's name, never its id.
            std::string label;
            if (row.contains("name") && row["name"].is_string())
                label = row["name"].get<std::string>();
            // The row travels along only when the folder has a look, since only then is the
            // picture drawn from it.
            out.push_back({f.folder, name, label, f.look, f.look.empty() ? nullptr : row});
        }
    }
    return out;
}

// Maps a leader's name to its card row. Entries read "name##id": "red##12" stores the row with key
// "12" under "red", and a name that occurs twice keeps the later row. Absent files or an
// unexpected structure give fewer or no records, while malformed JSON throws.
std::map<std::string, nlohmann::ordered_json> Generator::leaderRecords(
    const std::string& configDir) {
    std::map<std::string, nlohmann::ordered_json> out;
    const fs::path base = fs::path(configDir) / "baseConfig.txt";
    const fs::path cards = fs::path(configDir) / "cards.txt";
    // The empty check is needed because an empty directory would make both paths relative to the
    // working directory.
    if (configDir.empty() || !fs::exists(base) || !fs::exists(cards)) return out;
    const auto parse = [](const fs::path& path) {
        try {
            return nlohmann::ordered_json::parse(readFile(path.string()));
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(path.string() + ": " + e.what());
        }
    };
    const nlohmann::ordered_json config = parse(base), table = parse(cards);
    if (!config.is_object() || !config.contains("create_user")) return out;
    const auto& user = config["create_user"];
    if (!user.is_object() || !user.contains("choose_camp") || !user["choose_camp"].is_object())
        return out;
    for (const auto& [camp, entries] : user["choose_camp"].items()) {
        if (!entries.is_array()) continue;
        for (const auto& entry : entries) {
            if (!entry.is_string()) continue;
            const std::string text = entry.get<std::string>();
            const size_t mark = text.find("##");
            if (mark == std::string::npos) continue;
            const std::string id = text.substr(mark + 2);
            if (table.is_object() && table.contains(id) && table[id].is_object())
                out[text.substr(0, mark)] = table[id];
        }
    }
    return out;
}

// Replaces each caption key with its text. The key splits at the first colon, so "menu:start" is
// looked up as table["menu"]["start"]. Textures without a key keep what they have; a key that
// finds no string throws, so a missing text stops the run rather than leaving a blank.
void Generator::resolveCaptions(Manifest& manifest, const std::string& langText) {
    nlohmann::ordered_json table;
    try {
        table = nlohmann::ordered_json::parse(langText);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("the texts table: ") + e.what());
    }
    for (Manifest::Atlas& atlas : manifest.atlases)
        for (Manifest::Texture& t : atlas.textures) {
            if (t.captionKey.empty()) continue;
            const size_t colon = t.captionKey.find(':');
            const std::string part = t.captionKey.substr(0, colon);
            const std::string key = t.captionKey.substr(colon + 1);
            if (!table.is_object() || !table.contains(part) || !table[part].is_object() ||
                !table[part].contains(key) || !table[part][key].is_string())
                throw std::runtime_error("texture '" + t.name + "': the caption '" + t.captionKey +
                                         "' is not in the texts table");
            t.caption = table[part][key].get<std::string>();
        }
}

Generator::Counts Generator::run(const Options& o) {
    Manifest m = Manifest::load(o.manifest);
    m.validate();
    // Captions come from the texts table of the configuration; without one, none is drawn.
    if (!o.configDir.empty()) {
        const fs::path lang = fs::path(o.configDir) / "lang.txt";
        if (fs::exists(lang)) resolveCaptions(m, readFile(lang.string()));
    }
    // The raw content of the text files and tables, handed to glyphSet to decide which characters
    // the "texts" fonts must hold.
    std::string texts;
    for (const std::string& f : o.textFiles) texts += readFile(f);
    if (!o.configDir.empty()) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(o.configDir))
            if (e.path().extension() == ".txt") files.push_back(e.path());
        // Directory order is unspecified; sorting makes the text the same on each run, and with it
        // which missing character is reported first.
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) texts += readFile(f.string());
    }
    // Order is priority, because the first request for a picture wins below: fixed names, then the
    // lists, then the configuration. A list can thus replace the label a table row would give.
    std::vector<PictureRequest> requests;
    for (const PictureRequest& r : [&] {
             std::vector<PictureRequest> fixed;
             for (const auto& f : m.pictureFolders)
                 for (const auto& n : f.fixedNames) fixed.push_back({f.folder, n, "", "", nullptr});
             return fixed;
         }())
        requests.push_back(r);
    for (const std::string& f : o.pictureLists)
        for (PictureRequest& r : readPictureList(readFile(f), m)) requests.push_back(r);
    if (!o.configDir.empty())
        for (PictureRequest& r : configPictures(m, o.configDir)) requests.push_back(r);

    const fs::path out(o.out);
    const fs::path embedded = out / "assets" / "embedded";
    fs::create_directories(embedded);
    // Folders are made up front, so that jobs can write without creating them.
    for (const Manifest::Animation& a : m.animations)
        fs::create_directories(out / "assets" / "animation" / a.folder);
    for (const Manifest::PictureFolder& f : m.pictureFolders)
        fs::create_directories(out / "assets" / f.folder);

    // Every asset is drawn on its own: the jobs run on a few threads, each with its own
    // renderer (a font library serves one thread).
    std::vector<std::function<void(GlyphRenderer&)>> jobs;
    Counts n;
    // The fonts take longest: they start first.
    for (const Manifest::Font& f : m.fonts) {
        // The glyph set is worked out here and not in the job, so a character the fonts lack ends
        // the run before anything is drawn.
        std::u32string chars = FontBuilder::glyphSet(f.glyphs, texts, probe());
        jobs.push_back([&f, chars, dir = embedded.string()](GlyphRenderer& glyphs) {
            CtfExport::write(FontBuilder::write(f, chars, glyphs, dir),
                             dir + "/" + f.name + ".ctf");
        });
        ++n.fonts;
        n.glyphs += int(chars.size());
    }
    // Atlas textures are drawn one a job; each atlas is laid out once all are drawn.
    // A leader's figure is drawn from its card's row; without one (no configuration), from a
    // row of its camp's colour alone.
    const std::map<std::string, nlohmann::ordered_json> leaders = leaderRecords(o.configDir);
    // The fallback reads the camp from the colour: 0xC03020 has red 192 above blue 32 and gives
    // camp 1; blue equal or higher gives camp 2.
    const auto leaderRow = [&leaders](const Manifest::Texture& t, Rgba colour) {
        const auto it = leaders.find(t.name);
        if (it != leaders.end()) return it->second;
        return nlohmann::ordered_json{{"id", t.name}, {"camp", colour.r > colour.b ? 1 : 2}};
    };
    std::vector<AtlasBuilder::Pictures> drawn(m.atlases.size());
    for (size_t a = 0; a < m.atlases.size(); ++a) {
        const Manifest::Atlas& atlas = m.atlases[a];
        // Sized before any job takes a reference to a slot, as a later resize could move them.
        // Each job writes its own slot, so no lock is needed.
        drawn[a].resize(atlas.textures.size());
        for (size_t t = 0; t < atlas.textures.size(); ++t)
            jobs.push_back([&atlas, &slot = drawn[a][t], &texture = atlas.textures[t],
                            &leaderRow](GlyphRenderer& glyphs) {
                // A texture's own colour goes first; otherwise it shares the colour of its atlas.
                const Rgba colour = texture.hasColour ? Rgba::hex(texture.colour)
                                                      : TextureArt::familyColour(atlas.name);
                slot = {texture.name, texture.look == "leader"
                                          ? Portraits::leader(leaderRow(texture, colour),
                                                              texture.width, texture.height, glyphs)
                                          : TextureArt::draw(texture, colour, glyphs)};
            });
        ++n.atlases;
        n.textures += int(atlas.textures.size());
    }
    for (const Manifest::Picture& p : m.pictures) {
        jobs.push_back(
            [&p, path = (embedded / (p.name + "." + p.kind)).string()](GlyphRenderer& glyphs) {
                Canvas c =
                    p.look == "field" ? TextureArt::battleField(p.width, p.height)
                    : p.look == "backdrop"
                        ? TextureArt::backdrop(p.width, p.height)
                        : TextureArt::picture("", p.width, p.height, folderColour(p.name), glyphs);
                // The same kind gave the path its extension; anything but "jpg" is encoded as PNG.
                p.kind == "jpg" ? ImageFile::writeJpeg(c, path) : ImageFile::writePng(c, path);
            });
        ++n.pictures;
    }
    for (const Manifest::Sound& s : m.sounds) {
        jobs.push_back([&s, path = (embedded / (s.name + ".wav")).string()](GlyphRenderer&) {
            SoundSynth::write(s, path);
        });
        ++n.sounds;
    }
    for (const Manifest::Animation& a : m.animations) {
        jobs.push_back([&a, dir = (out / "assets" / "animation" / a.folder).string()](
                           GlyphRenderer& glyphs) { AnimationBuilder::write(a, glyphs, dir); });
        ++n.animations;
    }
    std::set<std::string> done;
    for (const PictureRequest& r : requests) {
        if (!done.insert(r.folder + r.name).second) continue;
        // The job uses this pointer without a null check: the folder comes from the manifest
        // itself or was checked while reading the list.
        const Manifest::PictureFolder* f = m.pictureFolder(r.folder);
        fs::path file = fs::path(r.folder) / (r.name + ".png");
        fs::path copy = o.cdnDir.empty() ? fs::path() : fs::path(o.cdnDir) / file;
        // The copy's folders lie outside the tree made above, so they are created here, before the
        // job that copies into them can start.
        if (!copy.empty()) fs::create_directories(copy.parent_path());
        jobs.push_back([f, r, path = out / "assets" / file, copy](GlyphRenderer& glyphs) {
            ImageFile::writePng(
                r.look.empty() ? TextureArt::picture(r.label, f->width, f->height,
                                                     folderColour(r.folder), glyphs)
                               : Portraits::draw(r.look, r.record, f->width, f->height, glyphs),
                path.string());
            // Copied after the picture is written, replacing one from an earlier run.
            if (!copy.empty()) fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        });
        ++n.pictures;
    }
    runJobs(jobs);

    // The first queue has finished, so every slot in drawn is filled and can be read without
    // locking.
    jobs.clear();
    for (size_t a = 0; a < m.atlases.size(); ++a)
        jobs.push_back([&, a](GlyphRenderer&) {
            Canvas sheet = AtlasBuilder::write(drawn[a], embedded.string(), m.atlases[a].name);
            CtfExport::write(sheet, (embedded / (m.atlases[a].name + ".ctf")).string());
        });
    runJobs(jobs);
    // The counts were taken while queueing, but they are returned only if no job threw.
    return n;
}

}  // namespace tools::artgen
