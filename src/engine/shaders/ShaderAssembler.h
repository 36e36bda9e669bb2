#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/GpuProgram.h"
#include "platform/utils/ByteArray.h"

namespace engine::shaders {

class OpCode;

// Turns shader assembly text, one instruction a line, into the byte code that GPU programs
// upload. Bad source never throws: the first error empties the byte array and is reported by
// `error()` (and traced), so a caller can always upload what it gets.
class ShaderAssembler : public platform::Object {
public:
    static constexpr int32_t MAX_OPCODES = 2048;

    static constexpr const char* FRAGMENT = "fragment";
    static constexpr const char* VERTEX = "vertex";

    static constexpr uint32_t SAMPLER_TYPE_SHIFT = 8;
    static constexpr uint32_t SAMPLER_DIM_SHIFT = 12;
    static constexpr uint32_t SAMPLER_SPECIAL_SHIFT = 16;
    static constexpr uint32_t SAMPLER_REPEAT_SHIFT = 20;
    static constexpr uint32_t SAMPLER_MIPMAP_SHIFT = 24;
    static constexpr uint32_t SAMPLER_FILTER_SHIFT = 28;

    static constexpr uint32_t REG_WRITE = 1;
    static constexpr uint32_t REG_READ = 2;
    static constexpr uint32_t REG_FRAG = 32;
    static constexpr uint32_t REG_VERT = 64;

    static constexpr uint32_t OP_SCALAR = 1;
    static constexpr uint32_t OP_SPECIAL_TEX = 8;
    static constexpr uint32_t OP_SPECIAL_MATRIX = 16;
    static constexpr uint32_t OP_FRAG_ONLY = 32;
    static constexpr uint32_t OP_VERT_ONLY = 64;
    static constexpr uint32_t OP_NO_DEST = 128;
    static constexpr uint32_t OP_VERSION2 = 256;
    static constexpr uint32_t OP_INCNEST = 512;
    static constexpr uint32_t OP_DECNEST = 1024;

    static constexpr const char* MOV = "mov";
    static constexpr const char* ADD = "add";
    static constexpr const char* SUB = "sub";
    static constexpr const char* MUL = "mul";
    static constexpr const char* DIV = "div";
    static constexpr const char* RCP = "rcp";
    static constexpr const char* MIN = "min";
    static constexpr const char* MAX = "max";
    static constexpr const char* FRC = "frc";
    static constexpr const char* SQT = "sqt";
    static constexpr const char* RSQ = "rsq";
    static constexpr const char* POW = "pow";
    static constexpr const char* LOG = "log";
    static constexpr const char* EXP = "exp";
    static constexpr const char* NRM = "nrm";
    static constexpr const char* SIN = "sin";
    static constexpr const char* COS = "cos";
    static constexpr const char* CRS = "crs";
    static constexpr const char* DP3 = "dp3";
    static constexpr const char* DP4 = "dp4";
    static constexpr const char* ABS = "abs";
    static constexpr const char* NEG = "neg";
    static constexpr const char* SAT = "sat";
    static constexpr const char* M33 = "m33";
    static constexpr const char* M44 = "m44";
    static constexpr const char* M34 = "m34";
    static constexpr const char* DDX = "ddx";
    static constexpr const char* DDY = "ddy";
    static constexpr const char* IFE = "ife";
    static constexpr const char* INE = "ine";
    static constexpr const char* IFG = "ifg";
    static constexpr const char* IFL = "ifl";
    static constexpr const char* ELS = "els";
    static constexpr const char* EIF = "eif";
    static constexpr const char* TED = "ted";
    static constexpr const char* KIL = "kil";
    static constexpr const char* TEX = "tex";
    static constexpr const char* SGE = "sge";
    static constexpr const char* SLT = "slt";
    static constexpr const char* SGN = "sgn";
    static constexpr const char* SEQ = "seq";
    static constexpr const char* SNE = "sne";

    static constexpr const char* VA = "va";
    static constexpr const char* VC = "vc";
    static constexpr const char* VT = "vt";
    static constexpr const char* VO = "vo";
    static constexpr const char* VI = "vi";
    static constexpr const char* FC = "fc";
    static constexpr const char* FT = "ft";
    static constexpr const char* FS = "fs";
    static constexpr const char* FO = "fo";
    static constexpr const char* FD = "fd";

    static constexpr const char* D2 = "2d";
    static constexpr const char* D3 = "3d";
    static constexpr const char* CUBE = "cube";
    static constexpr const char* MIPNEAREST = "mipnearest";
    static constexpr const char* MIPLINEAR = "miplinear";
    static constexpr const char* MIPNONE = "mipnone";
    static constexpr const char* NOMIP = "nomip";
    static constexpr const char* NEAREST = "nearest";
    static constexpr const char* LINEAR = "linear";
    static constexpr const char* CENTROID = "centroid";
    static constexpr const char* SINGLE = "single";
    static constexpr const char* IGNORESAMPLER = "ignoresampler";
    static constexpr const char* REPEAT = "repeat";
    static constexpr const char* WRAP = "wrap";
    static constexpr const char* CLAMP = "clamp";
    static constexpr const char* RGBA = "rgba";
    static constexpr const char* DXT1 = "dxt1";
    static constexpr const char* DXT5 = "dxt5";
    static constexpr const char* VIDEO = "video";

    explicit ShaderAssembler(bool debugging = false);
    PLATFORM_CLASS_NAME("engine.shaders::ShaderAssembler")

    // Empty after a successful call, else the first error and the line it stopped at.
    const std::string& error() const { return _error; }
    // The array of the last call (null before the first).
    const platform::Ref<platform::utils::ByteArray>& bytecode() const { return _bytecode; }

    // Assembles both programs and uploads them into a new program of the context. A failed
    // assembly uploads an empty array, which the upload refuses.
    platform::Ref<platform::gpu::GpuProgram> assemble2(platform::gpu::GpuContext* ctx3d,
                                                       uint32_t version, std::string_view vertexsrc,
                                                       std::string_view fragmentsrc);

    // Assembles one program ("vertex" or "fragment") into a new array, which also becomes
    // `bytecode()`. A failed call leaves the array empty.
    platform::Ref<platform::utils::ByteArray> assemble(const std::string& mode,
                                                       std::string_view source,
                                                       uint32_t version = 1,
                                                       bool ignorelimits = false);

    bool verbose() const { return mVerbose; }
    void setVerbose(bool v) { mVerbose = v; }

private:
    static void init();
    void initregmap(uint32_t version, bool ignorelimits);

    void assembleLine(uint32_t i, std::string_view raw, bool isFrag, uint32_t version);
    bool encodeOperand(int k, std::string operand, const OpCode& op, bool isFrag,
                       int& remainingBits);
    void writeSampler(uint32_t number);
    void fail(std::string message) { _error = std::move(message); }
    void traceByteDump() const;

    platform::Ref<platform::utils::ByteArray> _bytecode;
    std::string _error;
    bool debugEnabled = false;
    bool mVerbose = false;

    // State of the running call: the option list of the last line that had one, and the count
    // of instructions written.
    std::vector<std::string> mOptions;
    int32_t mNumOpcodes = 0;
};

}  // namespace engine::shaders
