/*
 * Pulls the text out of string literals in C++ sources and reduces it to a sorted run of non-ASCII
 * characters. characters() gathers the files first, then passes each through readFile(),
 * literals() and the UTF-8 decoder into one set. writeIfChanged() stands apart from that path and
 * shares only readFile() with it. No state is kept between calls, and an unreadable file or an
 * absent folder ends in a runtime_error.
 */
#include "SourceTexts.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "GlyphRenderer.h"

namespace tools::artgen {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string SourceTexts::literals(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            if (i == std::string::npos) break;
            // Leaves i on the closing slash, which the loop's own step then passes, so that slash
            // cannot open another comment.
            ++i;
        } else if (s[i] == '\'') {
            // A character literal, or a digit separator (1'000): either way nothing to show.
            const bool separator = i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]));
            if (separator) continue;
            for (++i; i < s.size() && s[i] != '\''; ++i)
                if (s[i] == '\\') ++i;
        } else if (s[i] == '"') {
            size_t end;
            if (i > 0 && s[i - 1] == 'R') {
                const size_t open = s.find('(', i);
                if (open == std::string::npos) break;
                // The end mark is rebuilt from the raw string's delimiter: for R"x(a)x" it is )x",
                // so quotes and backslashes inside count as plain text.
                std::string close(")");
                close.append(s, i + 1, open - i - 1).append("\"");
                end = s.find(close, open);
                if (end == std::string::npos) break;
                out.append(s, open + 1, end - open - 1);
                i = end + close.size() - 1;
            } else {
                for (end = i + 1; end < s.size() && s[end] != '"' && s[end] != '\n'; ++end)
                    if (s[end] == '\\') ++end;
                // A backslash as the source's last character pushes end one past the size, hence
                // the clamp.
                out.append(s, i + 1, std::min(end, s.size()) - i - 1);
                i = end;
            }
            out += '\n';
        }
    }
    return out;
}

std::string SourceTexts::characters(const std::vector<std::string>& folders) {
    std::vector<fs::path> files;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(folder)) throw std::runtime_error("no folder " + folder);
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
        }
    }
    // The ordered set drops repeats and makes the result independent of the order in which folders
    // are walked.
    std::set<char32_t> set;
    for (const fs::path& f : files)
        for (char32_t c : GlyphRenderer::decodeUtf8(literals(readFile(f))))
            if (c >= 0x80) set.insert(c);
    std::string out;
    for (char32_t c : set) out += GlyphRenderer::encodeUtf8(c);
    return out;
}

void SourceTexts::writeIfChanged(const std::string& path, const std::string& text) {
    // Both sides are raw bytes, so differing line endings alone count as a change.
    if (fs::exists(path) && readFile(path) == text) return;
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace tools::artgen
