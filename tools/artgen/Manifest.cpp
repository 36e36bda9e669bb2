/*
 * Reads the asset list, a Markdown text, into the vectors of a Manifest. The parser goes line by
 * line: a heading selects the section, and each table row below it becomes one entry after its
 * cells are split, unquoted and checked by the small helpers. A helper that rejects a cell throws
 * a RowError, to which parse adds the line number and load the path. Rules that span several rows
 * are left to validate, which neither parse nor load calls.
 */
#include "Manifest.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace tools::artgen {

namespace {

// Drops carriage returns as well, so a list with Windows line ends reads the same.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Strips one pair of backticks if both are there; other text comes back merely trimmed.
std::string unquote(std::string s) {
    s = trim(s);
    if (s.size() >= 2 && s.front() == '`' && s.back() == '`') s = s.substr(1, s.size() - 2);
    return s;
}

// Starts behind the leading bar and closes a cell at each further one, so text after the last bar
// is dropped. "| `a` | 10 x 20 |" gives "`a`" and "10 x 20".
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            out.push_back(trim(cell));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return out;
}

// "`a`, `b`" -> {a, b}
std::vector<std::string> nameList(const std::string& cell) {
    // Empty items are left out, so a trailing comma or an empty cell adds no name.
    std::vector<std::string> out;
    std::stringstream ss(cell);
    std::string item;
    while (std::getline(ss, item, ','))
        if (auto n = unquote(item); !n.empty()) out.push_back(n);
    return out;
}

// Marks a fault in a row's content, so that parse can catch just these and add the line.
struct RowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Accepts whole numbers from 0 to 8192 with nothing but blanks behind them: "12 " passes, "12px"
// and "-1" do not.
int number(const std::string& s) {
    size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(s, &used);
    } catch (const std::exception&) {
        throw RowError("not a number: '" + s + "'");
    }
    if (v < 0 || v > 8192 || trim(s.substr(used)).size()) throw RowError("bad number: '" + s + "'");
    return v;
}

double decimal(const std::string& s) {
    try {
        return std::stod(s);
    } catch (const std::exception&) {
        throw RowError("not a number: '" + s + "'");
    }
}

void size(const std::string& s, int& w, int& h) {
    // The blanks around the x are required. In "64 x 32" it is found at 2, so the width is read
    // from "64" and the height from position 5, "32".
    size_t x = s.find(" x ");
    if (x == std::string::npos) throw RowError("size is not 'W x H': '" + s + "'");
    w = number(s.substr(0, x));
    h = number(s.substr(x + 3));
    if (w == 0 || h == 0) throw RowError("empty size: '" + s + "'");
}

// "#RRGGBB" (in backticks or not).
uint32_t colour(const std::string& cell) {
    const std::string s = unquote(cell);
    if (s.size() != 7 || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw RowError("colour is not '#RRGGBB': '" + cell + "'");
    // The check above leaves exactly six hex digits, so stoul cannot fail here. "#E8B04A" becomes
    // 0xE8B04A.
    return static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
}

// Must come before the cells are indexed. Optional columns beyond n are tested by size where they
// are read.
void need(const std::vector<std::string>& c, size_t n) {
    if (c.size() < n) throw RowError("expected " + std::to_string(n) + " columns");
}

}  // namespace

Manifest Manifest::parse(const std::string& text) {
    Manifest m;
    enum class Section { None, Atlas, Pictures, Sounds, Fonts, Animations, PictureFolders };
    Section section = Section::None;
    std::stringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.rfind("#", 0) == 0) {
            std::string heading = trim(line.substr(line.find_first_not_of('#')));
            // Any heading ends the running section, so tables under a heading not named here are
            // ignored.
            section = Section::None;
            if (heading.rfind("Atlas ", 0) == 0) {
                section = Section::Atlas;
                // The atlas is created by its heading, even if no row follows. Rows then go to
                // atlases.back(), which this push guarantees to exist.
                m.atlases.push_back({unquote(heading.substr(6)), {}});
            } else if (heading == "Pictures") {
                section = Section::Pictures;
            } else if (heading == "Sounds") {
                section = Section::Sounds;
            } else if (heading == "Bitmap fonts") {
                section = Section::Fonts;
            } else if (heading == "Animations") {
                section = Section::Animations;
            } else if (heading == "Pictures by name") {
                section = Section::PictureFolders;
            }
            continue;
        }
        // Only rows whose first cell starts with a backtick are data; this skips the column titles
        // and the dashes below them.
        if (section == Section::None || line.rfind("| `", 0) != 0) continue;
        try {
            auto c = cells(line);
            switch (section) {
                case Section::Atlas: {
                    need(c, 4);
                    Texture t;
                    t.name = unquote(c[0]);
                    // A dash stands for no grid, stored as 0, which validate skips.
                    t.grid = c[2] == "-" ? 0 : number(c[2]);
                    t.look = c[3];
                    size(c[1], t.width, t.height);
                    if (c.size() > 4 && c[4] != "-" && !c[4].empty()) {
                        // Double quotes mark a caption drawn as it stands; otherwise the cell is a
                        // key such as "part:key", and the caption stays empty until
                        // resolveCaptions fills it.
                        if (c[4].size() >= 2 && c[4].front() == '"' && c[4].back() == '"') {
                            t.caption = c[4].substr(1, c[4].size() - 2);
                            if (t.caption.empty()) throw RowError("empty mark");
                        } else {
                            t.captionKey = unquote(c[4]);
                            if (t.captionKey.find(':') == std::string::npos)
                                throw RowError("caption is not 'part:key' or a \"mark\": '" + c[4] +
                                               "'");
                        }
                    }
                    if (c.size() > 5 && c[5] != "-" && !c[5].empty()) t.colour = colour(c[5]);
                    // Kept apart from the value because "#000000" is a valid colour and equals the
                    // default 0.
                    t.hasColour = c.size() > 5 && c[5] != "-" && !c[5].empty();
                    m.atlases.back().textures.push_back(t);
                    break;
                }
                case Section::Pictures: {
                    need(c, 3);
                    Picture p{unquote(c[0]), 0, 0, c[2], ""};
                    size(c[1], p.width, p.height);
                    if (p.kind != "png" && p.kind != "jpg") throw RowError("kind is png or jpg");
                    // An empty look means the plain panel, so a dash is not stored.
                    if (c.size() > 3 && c[3] != "-") p.look = c[3];
                    if (!p.look.empty() && p.look != "field" && p.look != "backdrop")
                        throw RowError("look is field, backdrop or -");
                    m.pictures.push_back(p);
                    break;
                }
                case Section::Sounds:
                    need(c, 3);
                    m.sounds.push_back({unquote(c[0]), decimal(c[1]), decimal(c[2])});
                    // Checked after the push; the throw discards the whole manifest, so the bad
                    // entry is not seen by a caller.
                    if (m.sounds.back().seconds <= 0 || m.sounds.back().seconds > 60)
                        throw RowError("sound length out of range");
                    break;
                case Section::Fonts:
                    need(c, 4);
                    m.fonts.push_back({unquote(c[0]), c[1], number(c[2]), c[3]});
                    if (m.fonts.back().size < 6) throw RowError("font size below 6");
                    break;
                case Section::Animations:
                    need(c, 4);
                    m.animations.push_back({unquote(c[0]), c[1], nameList(c[2]), nameList(c[3])});
                    break;
                case Section::PictureFolders: {
                    need(c, 4);
                    PictureFolder f;
                    f.folder = unquote(c[0]);
                    f.from = c[3];
                    size(c[2], f.width, f.height);
                    // A fixed folder lists its names in the second column. For other sources that
                    // column may show the form of a name: "`card_<id>`" is cut at the '<' and
                    // leaves the prefix "card_". Without a backtick the prefix stays empty.
                    if (f.from == "fixed") {
                        f.fixedNames = nameList(c[1]);
                    } else if (c[1].rfind("`", 0) == 0) {
                        std::string form = unquote(c[1]);
                        f.prefix = form.substr(0, form.find('<'));
                    }
                    if (c.size() > 4 && c[4] != "-") f.look = c[4];
                    // These are the looks Portraits::draw knows by row; the "leader" look it also
                    // takes cannot be given in the list.
                    if (!f.look.empty() && f.look != "face" && f.look != "head" &&
                        f.look != "skill" && f.look != "equipment" && f.look != "item")
                        throw RowError("look is face, head, skill, equipment, item or -");
                    m.pictureFolders.push_back(f);
                    break;
                }
                case Section::None:
                    break;
            }
        } catch (const RowError& e) {
            throw std::runtime_error("line " + std::to_string(lineNo) + ": " + e.what() + ": " +
                                     line);
        }
    }
    return m;
}

// Opened as binary so that the bytes reach the parser unchanged.
Manifest Manifest::load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::stringstream ss;
    ss << f.rdbuf();
    try {
        return parse(ss.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

// Texture names share one namespace across the atlases, so a single map finds a repeat inside one
// atlas as well as between two. The first problem found is thrown.
void Manifest::validate() const {
    std::map<std::string, std::string> owner;  // texture name -> atlas
    for (const Atlas& a : atlases)
        for (const Texture& t : a.textures) {
            auto [it, fresh] = owner.emplace(t.name, a.name);
            if (!fresh)
                throw std::runtime_error("texture name '" + t.name + "' is in atlas '" +
                                         it->second + "' and in atlas '" + a.name + "'");
            // Both borders take 2 * grid pixels and at least one must remain between them: a grid
            // of 10 needs 21 pixels or more each way.
            if (t.grid > 0 && (t.width <= 2 * t.grid || t.height <= 2 * t.grid))
                throw std::runtime_error("nine-slice texture '" + t.name +
                                         "' leaves no centre for its grid");
        }
    // A folder filled from a table has only a prefix at this point, so among the folders just the
    // fixed names can be compared.
    for (const PictureFolder& f : pictureFolders)
        for (const std::string& n : f.fixedNames)
            if (auto it = owner.find(n); it != owner.end())
                throw std::runtime_error("picture name '" + n + "' is also a texture of atlas '" +
                                         it->second + "'");
}

// Returns null for an unknown name. The pointer leads into the public vector, so adding or
// removing atlases may invalidate it.
const Manifest::Atlas* Manifest::atlas(const std::string& name) const {
    for (const Atlas& a : atlases)
        if (a.name == name) return &a;
    return nullptr;
}

// The name must match as written in the list, including a trailing slash. Null and pointer
// lifetime are as for atlas.
const Manifest::PictureFolder* Manifest::pictureFolder(const std::string& folder) const {
    for (const PictureFolder& f : pictureFolders)
        if (f.folder == folder) return &f;
    return nullptr;
}

}  // namespace tools::artgen
