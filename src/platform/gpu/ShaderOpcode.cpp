/*
 * Describes the operands of each opcode in a constant table and looks rows up by code. The reader
 * of byte code relies on these rows to decide how a token's slots are decoded, so a wrong row
 * changes what is accepted. Lookups hand out pointers into the table itself, which stay valid for
 * the whole run and are not the caller's to free.
 */
#include "platform/gpu/ShaderOpcode.h"

#include <array>

namespace platform::gpu {

namespace {
// code, name, sources, destination, matrix rows, fragment only, sampler
constexpr std::array<ShaderOpcode, 33> kOpcodes{{
    {op::MOV, "mov", 1, true, 0, false, false}, {op::ADD, "add", 2, true, 0, false, false},
    {op::SUB, "sub", 2, true, 0, false, false}, {op::MUL, "mul", 2, true, 0, false, false},
    {op::DIV, "div", 2, true, 0, false, false}, {op::RCP, "rcp", 1, true, 0, false, false},
    {op::MIN, "min", 2, true, 0, false, false}, {op::MAX, "max", 2, true, 0, false, false},
    {op::FRC, "frc", 1, true, 0, false, false}, {op::SQT, "sqt", 1, true, 0, false, false},
    {op::RSQ, "rsq", 1, true, 0, false, false}, {op::POW, "pow", 2, true, 0, false, false},
    {op::LOG, "log", 1, true, 0, false, false}, {op::EXP, "exp", 1, true, 0, false, false},
    {op::NRM, "nrm", 1, true, 0, false, false}, {op::SIN, "sin", 1, true, 0, false, false},
    {op::COS, "cos", 1, true, 0, false, false}, {op::CRS, "crs", 2, true, 0, false, false},
    {op::DP3, "dp3", 2, true, 0, false, false}, {op::DP4, "dp4", 2, true, 0, false, false},
    {op::ABS, "abs", 1, true, 0, false, false}, {op::NEG, "neg", 1, true, 0, false, false},
    {op::SAT, "sat", 1, true, 0, false, false}, {op::M33, "m33", 2, true, 3, false, false},
    {op::M44, "m44", 2, true, 4, false, false}, {op::M34, "m34", 2, true, 3, false, false},
    {op::KIL, "kil", 1, false, 0, true, false}, {op::TEX, "tex", 2, true, 0, true, true},
    {op::SGE, "sge", 2, true, 0, false, false}, {op::SLT, "slt", 2, true, 0, false, false},
    {op::SGN, "sgn", 1, true, 0, false, false}, {op::SEQ, "seq", 2, true, 0, false, false},
    {op::SNE, "sne", 2, true, 0, false, false},
}};
}  // namespace

// Codes are compared one by one because they are not table indexes: they jump from 0x19 to 0x27,
// so kil sits at index 26. A code in the gap, such as 0x1A, gives nullptr.
const ShaderOpcode* ShaderOpcode::find(uint32_t code) {
    for (const ShaderOpcode& o : kOpcodes) {
        if (o.code == code) return &o;
    }
    return nullptr;
}

}  // namespace platform::gpu
