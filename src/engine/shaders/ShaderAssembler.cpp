/*
 * Translates shader assembly text into binary code: a 7-byte header, then 24 bytes for each
 * instruction, a 4-byte opcode followed by 20 bytes of operands. assemble rebuilds the register
 * table for the requested version, splits the source and gives each line to assembleLine, which
 * strips comments and options, looks up the opcode and passes the operands to encodeOperand. The
 * scanning helpers return positions or views into their input and keep no state. A step that fails
 * stores its message in _error and returns, which ends the loop in assemble. The option list is
 * carried from line to line within a call.
 */
#include "engine/shaders/ShaderAssembler.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/shaders/OpCode.h"
#include "engine/shaders/Register.h"
#include "engine/shaders/Sampler.h"
#include "platform/Convert.h"
#include "platform/Text16.h"
#include "platform/Trace.h"
#include "platform/utils/timers.h"

namespace engine::shaders {

using platform::Ref;
using platform::trace;
using platform::utils::ByteArray;

namespace {

// std::less<> lets find take a string_view without building a std::string for each lookup. Keys
// compare by exact case.
template <class T>
using Dictionary = std::map<std::string, Ref<T>, std::less<>>;

// The tables are shared by every assembler; the register table is rebuilt by each call.
struct Tables {
    Dictionary<OpCode> OPMAP;
    Dictionary<Register> REGMAP;
    Dictionary<Sampler> SAMPLEMAP;
    // Covers OPMAP and SAMPLEMAP only; initregmap fills REGMAP without looking at it.
    bool initialized = false;
};

// Being local to the function, the object is created on first use, so an assembler built during
// the static initialization of another source file still finds it constructed.
Tables& tables() {
    static Tables t;
    return t;
}

// The result is borrowed from the map. A Register pointer must not be kept past the next
// initregmap, which replaces the entries.
template <class T>
T* lookup(const Dictionary<T>& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}

// Operands and their parts are found by hand in one pass each: a line may be very long (a run
// of 20,000 digits is a valid register number), which a backtracking matcher would walk with one
// level of recursion per character. The rules are those of the patterns in the comments, with
// their leftmost, first-alternative, greedy matches.

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// Only c is lowered, so the set has to be given in lower case.
bool isOneOf(char c, std::string_view set) {
    return set.find(lower(c)) != std::string_view::npos;
}
// Returns i itself when no digit stands there, which lets callers treat the digits as optional.
size_t skipDigits(std::string_view s, size_t i, size_t max = std::string_view::npos) {
    size_t n = 0;
    while (i < s.size() && n < max && isDigit(s[i])) ++i, ++n;
    return i;
}
// "(\.[xyzw]{1,4})?" at i (letters in either case when caseless): the end of what it takes.
size_t skipComponents(std::string_view s, size_t i, bool caseless) {
    // Returning i means that nothing was taken, and findComponents tests for exactly that. A dot
    // without a component letter is not consumed, and ".xyzwx" ends after the w because four
    // letters is the limit.
    if (i + 1 >= s.size() || s[i] != '.') return i;
    auto component = [&](char c) {
        return caseless ? isOneOf(c, "xyzw") : isOneOf(c, "xyzw") && c == lower(c);
    };
    size_t j = i + 1, n = 0;
    while (j < s.size() && n < 4 && component(s[j])) ++j, ++n;
    return n == 0 ? i : j;
}
// "[vof][acostdip]?" at i, caseless: the end, or npos.
size_t skipRegisterName(std::string_view s, size_t i) {
    if (i >= s.size() || !isOneOf(s[i], "vof")) return std::string_view::npos;
    ++i;
    if (i < s.size() && isOneOf(s[i], "acostdip")) ++i;
    return i;
}

// "vc\[([vof][acostdip]?)(\d*)?(\.[xyzw](\+\d{1,3})?)?\](\.[xyzw]{1,4})?" at i, caseless.
size_t matchRelativeOperand(std::string_view s, size_t i) {
    if (i + 2 >= s.size() || lower(s[i]) != 'v' || lower(s[i + 1]) != 'c' || s[i + 2] != '[')
        return std::string_view::npos;
    size_t j = skipRegisterName(s, i + 3);
    if (j == std::string_view::npos) return j;
    j = skipDigits(s, j);
    // Each optional part starts with a character of its own, so looking one character ahead
    // decides whether it is present and no earlier choice has to be undone.
    if (j + 1 < s.size() && s[j] == '.' && isOneOf(s[j + 1], "xyzw")) {
        j += 2;
        // At most three digits are taken: in "+1234]" the 4 is left over, the test for "]" below
        // fails and the whole relative form is rejected.
        if (j + 1 < s.size() && s[j] == '+' && isDigit(s[j + 1])) j = skipDigits(s, j + 1, 3);
    }
    if (j >= s.size() || s[j] != ']') return std::string_view::npos;
    return skipComponents(s, j + 1, true);
}

// The operands of an instruction: every leftmost match, in order, of the relative form above or
// else of "([vof][acostdip]?)(\d*)?(\.[xyzw]{1,4})?", caseless.
void findOperands(std::string_view s, std::vector<std::string>& operands) {
    operands.clear();
    for (size_t i = 0; i < s.size();) {
        size_t end = matchRelativeOperand(s, i);
        // When the relative form fails, its pieces can still match as plain operands:
        // "vc[va0.x+1234]" gives "vc" and "va0.x". The count check in assembleLine then sees one
        // operand too many.
        if (end == std::string_view::npos) {
            end = skipRegisterName(s, i);
            if (end != std::string_view::npos) end = skipComponents(s, skipDigits(s, end), true);
        }
        if (end == std::string_view::npos) {
            ++i;
            continue;
        }
        operands.emplace_back(s.substr(i, end - i));
        // Matches do not overlap, and a match takes at least one letter, so the loop moves forward
        // on both paths.
        i = end;
    }
}

// "\[.*\]": from the first "[" to the last "]" after it.
std::optional<std::string_view> findBracket(std::string_view s) {
    const size_t open = s.find('[');
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = s.rfind(']');
    if (close == std::string_view::npos || close < open) return std::nullopt;
    return s.substr(open, close - open + 1);
}
// "[A-Za-z]{1,2}" anywhere, or (atStart) "^\b[A-Za-z]{1,2}".
std::optional<std::string_view> findLetters(std::string_view s, bool atStart) {
    size_t i = 0;
    while (!atStart && i < s.size() && !isLetter(s[i])) ++i;
    if (i >= s.size() || !isLetter(s[i])) return std::nullopt;
    const size_t n = i + 1 < s.size() && isLetter(s[i + 1]) ? 2 : 1;
    return s.substr(i, n);
}
// "\d+": the first run of digits.
std::optional<std::string_view> findDigits(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && !isDigit(s[i])) ++i;
    if (i == s.size()) return std::nullopt;
    return s.substr(i, skipDigits(s, i) - i);
}
// "(\.[xyzw]{1,4})" with at most `max` letters: the first such run.
std::optional<std::string_view> findComponents(std::string_view s, size_t max) {
    for (size_t i = s.find('.'); i != std::string_view::npos; i = s.find('.', i + 1)) {
        size_t end = skipComponents(s, i, false);
        // The extra 1 is for the dot: with max 1, ".xyz" gives ".x".
        if (end != i) return s.substr(i, std::min(end - i, max + 1));
    }
    return std::nullopt;
}
// "\+\d{1,3}": the first "+" followed by a digit, with up to three digits.
std::optional<std::string_view> findOffset(std::string_view s) {
    for (size_t i = s.find('+'); i != std::string_view::npos; i = s.find('+', i + 1)) {
        if (i + 1 < s.size() && isDigit(s[i + 1])) return s.substr(i, skipDigits(s, i + 1, 3) - i);
    }
    return std::nullopt;
}

// Source lines: runs of form feed, line feed, carriage return and vertical tab separate them.
std::vector<std::string_view> splitLines(std::string_view source) {
    auto isBreak = [](char c) { return c == '\f' || c == '\n' || c == '\r' || c == '\v'; };
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < source.size();) {
        if (!isBreak(source[i])) {
            ++i;
            continue;
        }
        // A run of breaks ends one line, so "a\n\n\nb" gives two lines and the indexes in messages
        // do not count the empty ones between. A source that starts with a break gives an empty
        // first line.
        lines.push_back(source.substr(start, i - start));
        while (i < source.size() && isBreak(source[i])) ++i;
        start = i;
    }
    // Added even when it is empty, so the result has at least one element. assemble depends on
    // this when it reads lines[i] for an error found before the first line is assembled. The views
    // point into the source, which must outlive them.
    lines.push_back(source.substr(start));
    return lines;
}

// Where "<.*>" first matches: the first "<" that a ">" follows on the same line (the line and
// paragraph separators end a line for "."). Within each stretch between separators that is its
// first "<" when its last ">" comes later: one pass over the line.
size_t findOptions(std::string_view line) {
    size_t start = 0;
    while (start <= line.size()) {
        // npos is the largest size_t, so min picks whichever separator exists, or npos when
        // neither does.
        size_t end = std::min(line.find("\xE2\x80\xA8", start), line.find("\xE2\x80\xA9", start));
        if (end == std::string_view::npos) end = line.size();
        const std::string_view stretch = line.substr(start, end - start);
        const size_t lt = stretch.find('<');
        if (lt != std::string_view::npos) {
            const size_t gt = stretch.rfind('>');
            if (gt != std::string_view::npos && gt > lt) return start + lt;
        }
        // Both separators take three bytes in UTF-8. After the last stretch this passes
        // line.size() and ends the loop.
        start = end + 3;
    }
    return std::string_view::npos;
}

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The options are the runs of letters, digits, underscores, dots, minus and plus signs.
void readOptions(std::string_view text, std::vector<std::string>& options) {
    // Brackets, commas and spaces all merely separate, so "<2d,linear,-1>" gives "2d", "linear"
    // and "-1". The signs and the dot are included so that a bias such as "-0.5" stays in one
    // piece.
    auto isOptionChar = [](char c) { return isWordChar(c) || c == '.' || c == '-' || c == '+'; };
    options.clear();
    for (size_t i = 0; i < text.size();) {
        if (!isOptionChar(text[i])) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size() && isOptionChar(text[i])) ++i;
        options.emplace_back(text.substr(start, i - start));
    }
}

// x 0, y 1, z 2; w (and anything past z) 3.
uint32_t componentCode(char c) {
    // The subtraction is unsigned: 'w' lies one below 'x' and wraps to 4294967295, which the test
    // below turns into 3.
    uint32_t code = static_cast<uint32_t>(static_cast<unsigned char>(c)) - 'x';
    return code > 2 ? 3 : code;
}

std::string hex2(uint8_t b) {
    static constexpr char kDigitsHex[] = "0123456789abcdef";
    return {kDigitsHex[b >> 4], kDigitsHex[b & 15]};
}

}  // namespace

ShaderAssembler::ShaderAssembler(bool debugging) : debugEnabled(debugging) {
    if (!tables().initialized) init();
}

void ShaderAssembler::init() {
    Tables& t = tables();
    t.initialized = true;
    // numRegister is the exact operand count that assembleLine demands. Of the flags, assembleLine
    // tests OP_VERSION2 and OP_FRAG_ONLY, while encodeOperand tests OP_NO_DEST and OP_SPECIAL_TEX
    // to choose the layout of an operand.
    struct Op {
        const char* name;
        uint32_t numRegister, emitCode, flags;
    };
    static constexpr Op kOpCodes[] = {
        {MOV, 2, 0x00, 0},
        {ADD, 3, 0x01, 0},
        {SUB, 3, 0x02, 0},
        {MUL, 3, 0x03, 0},
        {DIV, 3, 0x04, 0},
        {RCP, 2, 0x05, 0},
        {MIN, 3, 0x06, 0},
        {MAX, 3, 0x07, 0},
        {FRC, 2, 0x08, 0},
        {SQT, 2, 0x09, 0},
        {RSQ, 2, 0x0A, 0},
        {POW, 3, 0x0B, 0},
        {LOG, 2, 0x0C, 0},
        {EXP, 2, 0x0D, 0},
        {NRM, 2, 0x0E, 0},
        {SIN, 2, 0x0F, 0},
        {COS, 2, 0x10, 0},
        {CRS, 3, 0x11, 0},
        {DP3, 3, 0x12, 0},
        {DP4, 3, 0x13, 0},
        {ABS, 2, 0x14, 0},
        {NEG, 2, 0x15, 0},
        {SAT, 2, 0x16, 0},
        {M33, 3, 0x17, OP_SPECIAL_MATRIX},
        {M44, 3, 0x18, OP_SPECIAL_MATRIX},
        {M34, 3, 0x19, OP_SPECIAL_MATRIX},
        {DDX, 2, 0x1A, OP_FRAG_ONLY | OP_VERSION2},
        {DDY, 2, 0x1B, OP_FRAG_ONLY | OP_VERSION2},
        {IFE, 2, 0x1C, OP_SCALAR | OP_NO_DEST | OP_VERSION2 | OP_INCNEST},
        {INE, 2, 0x1D, OP_SCALAR | OP_NO_DEST | OP_VERSION2 | OP_INCNEST},
        {IFG, 2, 0x1E, OP_SCALAR | OP_NO_DEST | OP_VERSION2 | OP_INCNEST},
        {IFL, 2, 0x1F, OP_SCALAR | OP_NO_DEST | OP_VERSION2 | OP_INCNEST},
        {ELS, 0, 0x20, OP_SCALAR | OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_DECNEST},
        {EIF, 0, 0x21, OP_SCALAR | OP_NO_DEST | OP_VERSION2 | OP_DECNEST},
        {TED, 3, 0x26, OP_SPECIAL_TEX | OP_FRAG_ONLY | OP_VERSION2},
        {KIL, 1, 0x27, OP_FRAG_ONLY | OP_NO_DEST},
        {TEX, 3, 0x28, OP_SPECIAL_TEX | OP_FRAG_ONLY},
        {SGE, 3, 0x29, 0},
        {SLT, 3, 0x2A, 0},
        {SGN, 2, 0x2B, 0},
        {SEQ, 3, 0x2C, 0},
        {SNE, 3, 0x2D, 0},
    };
    for (const Op& op : kOpCodes)
        t.OPMAP[op.name] = platform::make<OpCode>(op.name, op.numRegister, op.emitCode, op.flags);

    // flag is the bit position of a field in the sampler word and mask is the value placed there:
    // "cube" contributes 1 << 12. Entries with mask 0 still matter, because writeSampler clears
    // the field first, so "clamp" undoes an earlier "repeat".
    struct Option {
        const char* name;
        uint32_t flag, mask;
    };
    static constexpr Option kSamplers[] = {
        {RGBA, SAMPLER_TYPE_SHIFT, 0},        {DXT1, SAMPLER_TYPE_SHIFT, 1},
        {DXT5, SAMPLER_TYPE_SHIFT, 2},        {VIDEO, SAMPLER_TYPE_SHIFT, 3},
        {D2, SAMPLER_DIM_SHIFT, 0},           {D3, SAMPLER_DIM_SHIFT, 2},
        {CUBE, SAMPLER_DIM_SHIFT, 1},         {MIPNEAREST, SAMPLER_MIPMAP_SHIFT, 1},
        {MIPLINEAR, SAMPLER_MIPMAP_SHIFT, 2}, {MIPNONE, SAMPLER_MIPMAP_SHIFT, 0},
        {NOMIP, SAMPLER_MIPMAP_SHIFT, 0},     {NEAREST, SAMPLER_FILTER_SHIFT, 0},
        {LINEAR, SAMPLER_FILTER_SHIFT, 1},    {CENTROID, SAMPLER_SPECIAL_SHIFT, 1},
        {SINGLE, SAMPLER_SPECIAL_SHIFT, 2},   {IGNORESAMPLER, SAMPLER_SPECIAL_SHIFT, 4},
        {REPEAT, SAMPLER_REPEAT_SHIFT, 1},    {WRAP, SAMPLER_REPEAT_SHIFT, 1},
        {CLAMP, SAMPLER_REPEAT_SHIFT, 0},
    };
    for (const Option& s : kSamplers)
        t.SAMPLEMAP[s.name] = platform::make<Sampler>(s.name, s.flag, s.mask);
}

void ShaderAssembler::initregmap(uint32_t version, bool ignorelimits) {
    struct Reg {
        const char* name;
        const char* longName;
        uint32_t emitCode, rangeV1, range, flags;
    };
    static constexpr Reg kRegisters[] = {
        {VA, "vertex attribute", 0, 7, 7, REG_VERT | REG_READ},
        {VC, "vertex constant", 1, 127, 250, REG_VERT | REG_READ},
        {VT, "vertex temporary", 2, 7, 27, REG_VERT | REG_READ | REG_WRITE},
        {VO, "vertex output", 3, 0, 0, REG_VERT | REG_WRITE},
        {VI, "varying", 4, 7, 11, REG_VERT | REG_FRAG | REG_READ | REG_WRITE},
        {FC, "fragment constant", 1, 27, 63, REG_FRAG | REG_READ},
        {FT, "fragment temporary", 2, 7, 27, REG_FRAG | REG_READ | REG_WRITE},
        {FS, "texture sampler", 5, 7, 7, REG_FRAG | REG_READ},
        {FO, "fragment output", 3, 0, 3, REG_FRAG | REG_WRITE},
        // Version 1 sets no limit on the depth output: its range is the unsigned form of -1.
        {FD, "fragment depth output", 6, 4294967295u, 0, REG_FRAG | REG_WRITE},
    };
    Dictionary<Register>& map = tables().REGMAP;
    for (const Reg& r : kRegisters) {
        // The range is the highest index allowed, not a count, and ignorelimits wins over the
        // version. "vc" ends at 127 in version 1, at 250 in other versions and at 1024 without
        // limits.
        uint32_t range = ignorelimits ? 1024 : version == 1 ? r.rangeV1 : r.range;
        map[r.name] = platform::make<Register>(r.name, r.longName, r.emitCode, range, r.flags);
    }
    static constexpr std::pair<const char*, const char*> kAliases[] = {
        {"op", VO}, {"i", VI}, {"v", VI}, {"oc", FO}, {"od", FD}, {"fi", VI}};
    // An alias shares the Register of its target, so name() returns the target's name, a case
    // encodeOperand has to handle. This must follow the loop above, or map[target] would insert an
    // empty entry or pick up one from an earlier call.
    for (const auto& [alias, target] : kAliases) map[alias] = map[target];
}

platform::Ref<platform::gpu::GpuProgram> ShaderAssembler::assemble2(
    platform::gpu::GpuContext* ctx3d, uint32_t version, std::string_view vertexsrc,
    std::string_view fragmentsrc) {
    // Each call to assemble makes a new array, so this one stays intact while the fragment program
    // is assembled. Afterwards error() and bytecode() describe the fragment program only.
    Ref<ByteArray> vertex = assemble("vertex", vertexsrc, version, false);
    Ref<ByteArray> fragment = assemble("fragment", fragmentsrc, version, false);
    platform::Ref<platform::gpu::GpuProgram> program = ctx3d->createProgram();
    program->upload(vertex.get(), fragment.get());
    return program;
}

Ref<ByteArray> ShaderAssembler::assemble(const std::string& mode, std::string_view source,
                                         uint32_t version, bool ignorelimits) {
    int32_t start = platform::utils::getTimer();
    _bytecode = platform::make<ByteArray>();
    _error.clear();

    bool isFrag = mode == FRAGMENT;
    if (!isFrag && mode != VERTEX)
        _error = "ERROR: mode needs to be \"fragment\" or \"vertex\" but is \"" + mode + "\".";

    ByteArray& out = *_bytecode;
    // Has to come before the version, the first value wider than a byte. A version 1 vertex
    // program then starts with a0 01 00 00 00 a1 00.
    out.setEndian(platform::utils::Endian::LITTLE);
    out.writeByte(0xA0);
    out.writeUnsignedInt(version);
    out.writeByte(0xA1);
    out.writeByte(isFrag ? 1 : 0);

    // Has to run before any line is assembled, since the table still holds the limits of the
    // previous call, whichever assembler made it.
    initregmap(version, ignorelimits);

    std::vector<std::string_view> lines = splitLines(source);
    mNumOpcodes = 0;
    mOptions.clear();
    uint32_t i = 0;
    // With a bad mode the error is already set and no line is read.
    while (i < lines.size() && _error.empty()) {
        assembleLine(i, lines[i], isFrag, version);
        // i stays on the failing line so that the message below can quote it. The index counts
        // from 0.
        if (_error.empty()) ++i;
    }

    if (!_error.empty()) {
        _error += "\n  at line " + std::to_string(i) + " " + std::string(lines[i]);
        // Drops the header and whatever was written so far; the array object itself stays the one
        // returned.
        out.setLength(0);
        trace(_error);
    }
    if (debugEnabled) traceByteDump();
    if (mVerbose) {
        double seconds = (platform::utils::getTimer() - start) / 1000.0;
        trace("ShaderAssembler.assemble time: " + platform::numberToString(seconds) + "s");
    }
    return _bytecode;
}

void ShaderAssembler::assembleLine(uint32_t i, std::string_view raw, bool isFrag,
                                   uint32_t version) {
    std::string_view line = platform::trimWhiteSpace(raw);
    // Comments go first, so a "<...>" inside one is not read as options.
    if (size_t comment = line.find("//"); comment != std::string_view::npos)
        line = line.substr(0, comment);
    // Options are cut off before the operand search, which would otherwise find operands in their
    // letters, such as "vi" and "o" in "video". A line without options leaves mOptions as it was,
    // so a texture instruction on it uses the previous list.
    if (size_t p = findOptions(line); p != std::string_view::npos) {
        readOptions(line.substr(p), mOptions);
        line = line.substr(0, p);
    }

    OpCode* op = nullptr;
    if (line.size() >= 3 && isWordChar(line[0]) && isWordChar(line[1]) && isWordChar(line[2]))
        op = lookup(tables().OPMAP, line.substr(0, 3));
    if (debugEnabled) trace(op ? op->toString() : "null");
    if (!op) {
        // An unknown opcode is a warning, not an error: the line writes nothing and assembly goes
        // on. Blank and comment-only lines are too short to be reported.
        if (platform::length16(line) >= 3)
            trace("warning: bad line " + std::to_string(i) + ": " + std::string(raw));
        return;
    }
    std::string_view rest = line.substr(line.find(op->name()) + op->name().size());

    if ((op->flags() & OP_VERSION2) && version < 2)
        return fail("error: opcode requires version 2.");
    if ((op->flags() & OP_FRAG_ONLY) && !isFrag)
        return fail("error: opcode is only allowed in fragment programs.");

    if (mVerbose) trace("emit opcode=" + op->toString());
    _bytecode->writeUnsignedInt(op->emitCode());

    // The count is raised before the test, so instruction 2048 passes and the next one fails. Its
    // opcode is already written by then, but assemble empties the array on any error.
    if (++mNumOpcodes > MAX_OPCODES)
        return fail("error: too many opcodes. maximum is " + std::to_string(MAX_OPCODES) + ".");

    std::vector<std::string> operands;
    findOperands(rest, operands);
    if (operands.size() != op->numRegister())
        return fail("error: wrong number of operands. found " + std::to_string(operands.size()) +
                    " but expected " + std::to_string(op->numRegister()) + ".");

    // The 20 operand bytes hold a 4-byte destination and two 8-byte sources. encodeOperand
    // subtracts what it writes: "mov" uses 32 + 64 bits and leaves 64, so 8 zero bytes follow.
    // "els" has no operands and gets 20 zero bytes.
    int remainingBits = 160;
    for (size_t k = 0; k < operands.size(); ++k)
        if (!encodeOperand(static_cast<int>(k), operands[k], *op, isFrag, remainingBits)) break;
    for (int bits = 0; bits < remainingBits; bits += 8) _bytecode->writeByte(0);
}

// Writes operand k and lowers remainingBits by its size, or calls fail and returns false before
// writing anything of it. The operand is taken by value because it is cut down step by step: first
// the bracket, then the register name.
bool ShaderAssembler::encodeOperand(int k, std::string operand, const OpCode& op, bool isFrag,
                                    int& remainingBits) {
    const Dictionary<Register>& regmap = tables().REGMAP;
    const std::string index = std::to_string(k);

    std::string bracket;
    bool relative = false;
    if (auto m = findBracket(operand)) {
        // Copied, because the view points into operand, which the next line changes. The index
        // register, its component and the offset are all read from this copy later.
        bracket = *m;
        // "vc[va0.x+3].xy" becomes "vc0.xy". With the bracket gone, the component search below
        // sees only the letters that belong to the operand itself.
        operand.replace(operand.find(bracket), bracket.size(), "0");
        if (mVerbose) trace("IS REL");
        relative = true;
    }

    auto regName = findLetters(operand, true);
    // The lookup must happen before operand is reassigned below, since regName is a view into it.
    Register* reg = regName ? lookup(regmap, *regName) : nullptr;
    if (debugEnabled) trace(reg ? reg->toString() : "null");
    if (!reg) {
        fail("error: could not find register name for operand " + index + " (" + operand + ").");
        return false;
    }
    if (isFrag && !(reg->flags() & REG_FRAG)) {
        fail("error: register operand " + index + " (" + operand +
             ") only allowed in vertex programs.");
        return false;
    }
    if (!isFrag && !(reg->flags() & REG_VERT)) {
        fail("error: register operand " + index + " (" + operand +
             ") only allowed in fragment programs.");
        return false;
    }

    // An alias ("op", "v") does not contain its register's name: the number then starts at the
    // second character, as the name's length would place it.
    size_t at = operand.find(reg->name());
    // "vt3" is cut at 2 and "v3", an alias of "vi", at 2 - 1 = 1; both leave "3".
    size_t cut = at == std::string::npos ? reg->name().size() - 1 : at + reg->name().size();
    operand = cut < operand.size() ? operand.substr(cut) : std::string();

    auto digits = findDigits(relative ? bracket : operand);
    // An operand without a number means register 0. For a relative operand the number is that of
    // the index register: 0 in "[va0.x+3]", where the 3 is read separately as the offset.
    uint32_t number = digits ? platform::toUint32(platform::toNumber(*digits)) : 0;
    if (number > reg->range()) {
        // The limit is shown as a count, so a range of 127 is reported as 128. The sum is made in
        // 64 bits because a range of 4294967295 would wrap to 0.
        fail("error: register operand " + index + " (" + operand + ") index exceeds limit of " +
             std::to_string(uint64_t{reg->range()} + 1) + ".");
        return false;
    }

    auto components = findComponents(operand, 4);
    bool isDest = k == 0 && !(op.flags() & OP_NO_DEST);
    bool isSampler = k == 2 && (op.flags() & OP_SPECIAL_TEX);
    if (relative && isDest) {
        fail("error: relative can not be destination");
        return false;
    }

    // Defaults for an operand without components: a destination writes all four, and a source
    // reads x, y, z, w in order, as 0xE4 is 3, 2, 1, 0 in two-bit fields from the top.
    uint32_t mask = isDest ? 0x0F : 0xE4;
    if (components) {
        mask = 0;
        uint32_t code = 0;
        size_t m = 1;
        for (; m < components->size(); ++m) {
            // A destination sets one bit per letter, so ".xz" gives 1 | 4 = 5 and order is
            // irrelevant. A source puts two bits per letter in the order given, starting at the
            // lowest bits.
            code = componentCode((*components)[m]);
            if (isDest)
                mask |= 1u << code;
            else
                mask |= code << ((m - 1) * 2);
        }
        // A short source selection repeats its last letter up to four: ".xy" is read as x, y, y, y
        // and gives 0x54.
        if (!isDest)
            for (; m <= 4; ++m) mask |= code << ((m - 1) * 2);
    }

    uint32_t indexType = 0, selectorCode = 0;
    double offset = 0;
    if (relative) {
        auto indexName = findLetters(bracket, false);
        Register* indexReg = indexName ? lookup(regmap, *indexName) : nullptr;
        if (!indexReg) {
            fail("error: bad index register");
            return false;
        }
        indexType = indexReg->emitCode();
        // One letter is required here: the address is taken from a single component of the index
        // register.
        auto selector = findComponents(bracket, 1);
        if (!selector) {
            fail("error: bad index register select");
            return false;
        }
        selectorCode = componentCode((*selector)[1]);
        if (auto plus = findOffset(bracket)) offset = platform::toNumber(*plus);
        // The offset is written as one byte below, while three digits can reach 999.
        if (offset < 0 || offset > 255) {
            fail("error: index offset " + platform::numberToString(offset) +
                 " out of bounds. [0..255]");
            return false;
        }
        if (mVerbose)
            trace("RELATIVE: type=" + std::to_string(indexType) + "==" + std::string(*indexName) +
                  " sel=" + std::to_string(selectorCode) + "==" + std::string(*selector) +
                  " idx=" + std::to_string(number) + " offset=" + platform::numberToString(offset));
    }

    if (mVerbose)
        trace("  emit argcode=" + reg->toString() + "[" + std::to_string(number) + "][" +
              std::to_string(mask) + "]");

    ByteArray& out = *_bytecode;
    if (isDest) {
        out.writeShort(static_cast<int32_t>(number));
        out.writeByte(static_cast<int32_t>(mask));
        out.writeByte(static_cast<int32_t>(reg->emitCode()));
        remainingBits -= 32;
    } else if (isSampler) {
        writeSampler(number);
        remainingBits -= 64;
    } else {
        // Without a destination its 4-byte slot is filled with zeros, so the sources start at the
        // same place in every instruction.
        if (k == 0) {
            out.writeUnsignedInt(0);
            remainingBits -= 32;
        }
        out.writeShort(static_cast<int32_t>(number));
        out.writeByte(static_cast<int32_t>(offset));
        out.writeByte(static_cast<int32_t>(mask));
        out.writeByte(static_cast<int32_t>(reg->emitCode()));
        out.writeByte(static_cast<int32_t>(indexType));
        // The top bit marks the operand as relative and the low bits select the component: 0x8002
        // for z. A direct operand writes 0.
        out.writeShort(relative ? static_cast<int32_t>(0x8000 + selectorCode) : 0);
        remainingBits -= 64;
    }
    return true;
}

void ShaderAssembler::writeSampler(uint32_t number) {
    if (mVerbose) trace("  emit sampler");
    // The word is written in little-endian order, so this 5 lands in the byte where a plain source
    // has its register's emit code, and equals the one listed for "fs". The options fill four-bit
    // fields from bit 8 up: "<2d,linear,miplinear>" gives 0x12000005.
    uint32_t flags = 5;
    double bias = 0;
    for (const std::string& option : mOptions) {
        if (mVerbose) trace("    opt: " + option);
        if (Sampler* s = lookup(tables().SAMPLEMAP, option)) {
            // The special flags combine; every other field takes the last option given for it.
            if (s->flag() != SAMPLER_SPECIAL_SHIFT) flags &= ~(0xFu << s->flag());
            flags |= s->mask() << s->flag();
        } else {
            // Any option that is not a known name is taken as the bias, and the last one wins.
            bias = platform::toNumber(std::string_view(option));
            if (mVerbose) trace("    bias: " + platform::numberToString(bias));
        }
    }
    ByteArray& out = *_bytecode;
    out.writeShort(static_cast<int32_t>(number));
    // The bias is stored in eighths: 0.5 becomes 4 and -1 becomes -8.
    out.writeByte(platform::toInt32(bias * 8));
    out.writeByte(0);
    out.writeUnsignedInt(flags);
    if (mVerbose) trace("    bits: " + std::to_string(flags - 5));
}

void ShaderAssembler::traceByteDump() const {
    std::string dump = "generated bytecode:";
    const ByteArray& out = *_bytecode;
    for (uint32_t n = 0; n < out.length(); ++n) {
        // Sixteen bytes a row in groups of four. After a failed assembly the array is empty and
        // only the heading is traced.
        if (n % 16 == 0) dump += "\n";
        if (n % 4 == 0) dump += " ";
        dump += hex2(out[n]);
    }
    trace(dump);
}

}  // namespace engine::shaders
