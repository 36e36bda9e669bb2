/*
 * Turns the instruction lists of a vertex and a fragment program into a pair of GLSL 3.30 sources.
 * One Emitter per stage writes a statement for each instruction that has an effect and records the
 * registers it names in a Usage. translate() runs both emitters first, then writes the
 * declarations from those records and places the bodies after them. The emitters share one list of
 * texture units, so that list is complete only once both have finished.
 */
#include "platform/gpu/GlslTranslator.h"

#include <algorithm>

#include "platform/gpu/ShaderOpcode.h"

namespace platform::gpu {

namespace {

constexpr char kComponents[] = "xyzw";

// What one stage's body refers to. Bit i of attributes, temporaries and varyings stands for
// register i. It fills up as a side effect of building operand text, so a register that is never
// named is never declared.
struct Usage {
    uint32_t attributes = 0;
    uint32_t temporaries = 0;
    uint32_t varyings = 0;
    uint32_t constants = 0;  // array length
    bool depth = false;
};

std::string n(uint32_t v) {
    return std::to_string(v);
}

class Emitter {
public:
    Emitter(ShaderKind kind, std::vector<GlslProgram::SamplerUnit>& units)
        : mKind(kind), mUnits(units) {}

    // The opcode must be one that ShaderOpcode::find knows, since the result is dereferenced at
    // once. Operand text is built before the switch, which also records the registers read.
    void emit(const ShaderInstruction& in) {
        const ShaderOpcode& o = *ShaderOpcode::find(in.opcode);
        const std::string a = source(in.a);
        // A texture read keeps its second operand in in.sampler, so in.b is not looked at.
        const std::string b = o.sources == 2 && !o.sampler ? source(in.b) : std::string();
        // Has no destination, so it returns before the mask is used.
        if (in.opcode == op::KIL) {
            mBody += "    if (" + a + ".x < 0.0) discard;\n";
            return;
        }
        uint8_t mask = in.destination.mask;
        std::string e;
        switch (in.opcode) {
            case op::MOV:
                e = a;
                break;
            case op::ADD:
                e = a + " + " + b;
                break;
            case op::SUB:
                e = a + " - " + b;
                break;
            case op::MUL:
                e = a + " * " + b;
                break;
            case op::DIV:
                e = a + " / " + b;
                break;
            case op::RCP:
                e = "1.0 / " + a;
                break;
            case op::MIN:
                e = "min(" + a + ", " + b + ")";
                break;
            case op::MAX:
                e = "max(" + a + ", " + b + ")";
                break;
            case op::FRC:
                e = "fract(" + a + ")";
                break;
            case op::SQT:
                e = "sqrt(" + a + ")";
                break;
            case op::RSQ:
                e = "inversesqrt(" + a + ")";
                break;
            case op::POW:
                e = "pow(" + a + ", " + b + ")";
                break;
            case op::LOG:
                e = "log2(" + a + ")";
                break;
            case op::EXP:
                e = "exp2(" + a + ")";
                break;
            case op::NRM:
                e = "vec4(normalize(" + a + ".xyz), 0.0)";
                // Three-component results never write w; the 0.0 only fills the vec4 so that the
                // common masking below fits.
                mask &= 7;
                break;
            case op::SIN:
                e = "sin(" + a + ")";
                break;
            case op::COS:
                e = "cos(" + a + ")";
                break;
            case op::CRS:
                e = "vec4(cross(" + a + ".xyz, " + b + ".xyz), 0.0)";
                mask &= 7;
                break;
            case op::DP3:
                // The scalar is spread over four components so that whichever ones the mask
                // selects exist.
                e = "vec4(dot(" + a + ".xyz, " + b + ".xyz))";
                break;
            case op::DP4:
                e = "vec4(dot(" + a + ", " + b + "))";
                break;
            case op::ABS:
                e = "abs(" + a + ")";
                break;
            case op::NEG:
                e = "-" + a;
                break;
            case op::SAT:
                e = "clamp(" + a + ", 0.0, 1.0)";
                break;
            case op::M33:
                e = matrix(a + ".xyz", in.b, 3, ".xyz") + ", 0.0)";
                mask &= 7;
                break;
            case op::M34:
                e = matrix(a, in.b, 3, "") + ", 0.0)";
                mask &= 7;
                break;
            case op::M44:
                e = matrix(a, in.b, 4, "") + ")";
                break;
            case op::TEX:
                e = texture(a, in.sampler);
                break;
            case op::SGE:
                // Converting the boolean vector yields 1.0 for true and 0.0 for false in each
                // component.
                e = "vec4(greaterThanEqual(" + a + ", " + b + "))";
                break;
            case op::SLT:
                e = "vec4(lessThan(" + a + ", " + b + "))";
                break;
            case op::SGN:
                e = "sign(" + a + ")";
                break;
            case op::SEQ:
                e = "vec4(equal(" + a + ", " + b + "))";
                break;
            case op::SNE:
                e = "vec4(notEqual(" + a + ", " + b + "))";
                break;
        }
        std::string letters;
        for (int c = 0; c < 4; ++c) {
            // Bit 0 is x and bit 3 is w, so a mask of 5 gives "xz".
            if (mask & 1 << c) letters += kComponents[c];
        }
        // Nothing left to write, as with a cross product masked to w alone. The registers it reads
        // have been recorded all the same.
        if (letters.empty()) return;
        const std::string target = name(in.destination.type, in.destination.number);
        // Both sides carry the same letters: a move of ft1 to ft0 with mask 5 becomes "ft0.xz =
        // (ft1.xyzw).xz;". Without the parentheses the selection would bind to the last operand
        // only.
        mBody += "    " + target + "." + letters + " = (" + e + ")." + letters + ";\n";
    }

    const std::string& body() const { return mBody; }
    const Usage& usage() const { return mUse; }

private:
    // Gives a register its GLSL name and records its use. Operands and destinations both pass
    // through here, which is what keeps the declarations in step with the body.
    std::string name(uint8_t type, uint32_t number) {
        const bool vertex = mKind == ShaderKind::Vertex;
        switch (type) {
            case reg::ATTRIBUTE:
                mUse.attributes |= 1u << number;
                return "va" + n(number);
            case reg::CONSTANT:
                // The array must reach the highest index named: using register 7 alone makes the
                // length 8.
                mUse.constants = std::max(mUse.constants, number + 1);
                // A fragment program's constants are read at an index the driver cannot know
                // (`fcBase` is never set, so 0): the software rasteriser's fast path, which a
                // program of copies and products alone takes, reads every constant as the first.
                return vertex ? "vc[" + n(number) + "]" : "fc[fcBase + " + n(number) + "]";
            case reg::TEMPORARY:
                mUse.temporaries |= 1u << number;
                return (vertex ? "vt" : "ft") + n(number);
            case reg::OUTPUT:
                return vertex ? "vo0" : "fo0";
            case reg::VARYING:
                mUse.varyings |= 1u << number;
                return (vertex ? "vary" : "vi") + n(number);
            default:
                // Types not handled above stand for the depth register; in a fragment program this
                // makes translate() declare fd0 and write gl_FragDepth.
                mUse.depth = true;
                return "fd0";
        }
    }

    // The constant that a relative operand addresses, row rows below it, clamped to the bank.
    std::string relative(const ShaderSource& s, uint32_t row) {
        // The index is known only at run time, so the whole bank is declared, matching the clamp
        // to 0..127.
        mUse.constants = 128;
        const std::string index = name(s.indexType, s.number) + "." + kComponents[s.indexSelect];
        // Adding 0.5 before floor rounds to the nearest index, so a slightly low value does not
        // slip to the register before. An index of 4.98 with offset 2 and row 1 gives 5 + 3, hence
        // vc[8].
        return "vc[clamp(int(floor(" + index + " + 0.5)) + " + n(s.offset + row) + ", 0, 127)]";
    }

    std::string row(const ShaderSource& s, uint32_t i) {
        return s.relative ? relative(s, i) : name(s.type, s.number + i);
    }

    // The swizzle holds two bits per component, x lowest: 0xE4 reads as xyzw and 0 as xxxx. All
    // four letters are written, so operands stay vec4.
    std::string source(const ShaderSource& s) {
        std::string text = row(s, 0) + ".";
        for (int c = 0; c < 4; ++c) text += kComponents[s.swizzle >> (2 * c) & 3];
        return text;
    }

    // One dot product per row, with rows in consecutive registers. The vec4 is left open: callers
    // close it with ")" after four rows or ", 0.0)" after three.
    std::string matrix(const std::string& v, const ShaderSource& m, uint32_t rows,
                       const char* part) {
        std::string e = "vec4(";
        for (uint32_t i = 0; i < rows; ++i) {
            e += (i ? ", dot(" : "dot(") + v + ", " + row(m, i) + part + ")";
        }
        return e;
    }

    // Finds or adds the unit for this sampler number and state. One sampler read with two filters
    // takes two units, because a GL sampler object governs a whole unit. Both stages search the
    // same list, so equal reads share a unit.
    std::string texture(const std::string& coordinates, const ShaderSampler& s) {
        const uint32_t key = s.flags & 0xFFF00000u;  // filter, mipmap and wrap decide the unit
        size_t unit = 0;
        while (unit < mUnits.size() &&
               !(mUnits[unit].sampler == s.number && mUnits[unit].flags == key))
            ++unit;
        if (unit == mUnits.size()) mUnits.push_back({s.number, key});
        std::string e = "texture(tex" + n(uint32_t(unit)) + ", " + coordinates + ".xy";
        // The bias counts eighths of a mipmap level: 4 is written as "4.0 / 8.0", half a level.
        if (s.bias != 0) e += ", " + std::to_string(int(s.bias)) + ".0 / 8.0";
        return e + ")";
    }

    ShaderKind mKind;
    std::vector<GlslProgram::SamplerUnit>& mUnits;
    Usage mUse;
    std::string mBody;
};

// Writes one line per set bit: bits = 5 with "out vec4 vary" declares vary0 and vary2.
void declareEach(std::string& out, uint32_t bits, const std::string& before,
                 const std::string& after) {
    for (uint32_t i = 0; i < 32; ++i) {
        if (bits & 1u << i) out += before + n(i) + after;
    }
}

}  // namespace

GlslProgram GlslTranslator::translate(const ShaderCode& vertex, const ShaderCode& fragment) {
    GlslProgram p;
    Emitter ve(ShaderKind::Vertex, p.units);
    for (const ShaderInstruction& in : vertex.instructions) ve.emit(in);
    Emitter fe(ShaderKind::Fragment, p.units);
    for (const ShaderInstruction& in : fragment.instructions) fe.emit(in);
    const Usage& vu = ve.usage();
    const Usage& fu = fe.usage();
    // Both stages declare the union, since a fragment input without a matching vertex output would
    // not link.
    const uint32_t varyings = vu.varyings | fu.varyings;
    p.attributeMask = vu.attributes;
    p.vertexConstants = vu.constants;
    p.fragmentConstants = fu.constants;

    std::string& vs = p.vertexSource;
    vs = "#version 330 core\n";
    for (uint32_t i = 0; i < 8; ++i) {
        // The location equals the register number, so attribute i is always fed through location
        // i, whichever others are present.
        if (vu.attributes & 1u << i)
            vs += "layout(location = " + n(i) + ") in vec4 va" + n(i) + ";\n";
    }
    // GLSL has no zero-length arrays, so a program without constants gets no declaration.
    if (vu.constants) vs += "uniform vec4 vc[" + n(vu.constants) + "];\n";
    declareEach(vs, varyings, "out vec4 vary", ";\n");
    vs += "void main() {\n    vec4 vo0 = vec4(0.0);\n";
    declareEach(vs, vu.temporaries, "    vec4 vt", " = vec4(0.0);\n");
    // A varying that only the fragment program names still gets a defined value, zero.
    declareEach(vs, varyings, "    vary", " = vec4(0.0);\n");
    vs += ve.body();
    // Flips y and maps depth from 0..w to OpenGL's -w..w: with w = 1, a z of 0.25 becomes -0.5.
    // The flip reverses the winding, which the front-face setting of the context takes into
    // account.
    vs += "    gl_Position = vec4(vo0.x, -vo0.y, vo0.z * 2.0 - vo0.w, vo0.w);\n}\n";

    std::string& fs = p.fragmentSource;
    fs = "#version 330 core\n";
    declareEach(fs, varyings, "in vec4 vary", ";\n");
    if (fu.constants) fs += "uniform vec4 fc[" + n(fu.constants) + "];\nuniform int fcBase;\n";
    for (size_t i = 0; i < p.units.size(); ++i)
        fs += "uniform sampler2D tex" + n(uint32_t(i)) + ";\n";
    fs += "layout(location = 0) out vec4 fragmentColor;\n";
    fs += "void main() {\n    vec4 fo0 = vec4(0.0);\n";
    // Starts at the fragment's own depth, so a program that leaves fd0.x unwritten on some path
    // keeps the normal depth.
    if (fu.depth) fs += "    vec4 fd0 = vec4(gl_FragCoord.z);\n";
    declareEach(fs, fu.temporaries, "    vec4 ft", " = vec4(0.0);\n");
    for (uint32_t i = 0; i < 8; ++i) {
        // The body names varyings vi0, vi1 and so on in this stage; these local copies supply
        // them, as GLSL inputs are read-only.
        if (fu.varyings & 1u << i) fs += "    vec4 vi" + n(i) + " = vary" + n(i) + ";\n";
    }
    fs += fe.body();
    if (fu.depth) fs += "    gl_FragDepth = fd0.x;\n";
    // The colour collects in fo0, so components the program never writes come out as zero.
    fs += "    fragmentColor = fo0;\n}\n";
    return p;
}

}  // namespace platform::gpu
