/*
 * Runs small shader programs on the GPU and compares one pixel they write with values worked out
 * on the processor. The fixture loads known numbers into fragment constants. The opcode test then
 * builds one program per table entry that computes into ft0 and copies it to the output, and a
 * second test does the same for swizzles and write masks. Results pass through an 8-bit colour, so
 * just values from 0 to 1 survive and expectations are clamped before comparing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/gpu/GpuFixture.h"

using namespace gpu_test;

namespace {

using Vec = std::array<double, 4>;

// All components lie between 0 and 1, so mov, frc, abs and sat must hand them back unchanged.
const Vec kA = {0.2, 0.4, 0.6, 0.8};           // fc0
// The first row is larger than kA in x and z and smaller in y and w, so min, max, sge and slt each
// have to choose both ways; sge gives 0, 1, 0, 1.
const Vec kRows[4] = {{0.5, 0.25, 1.0, 0.75},  // fc1: also the second source
                      {0.1, 0.2, 0.3, 0.4},
                      {0.4, 0.3, 0.2, 0.1},
                      {0.25, 0.25, 0.25, 0.25}};

// n is 3 or 4; with 3 the w components are left out, as dp3, nrm, m33 and the like need.
double dot(const Vec& a, const Vec& b, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i) s += a[size_t(i)] * b[size_t(i)];
    return s;
}

// Applies f to fc0 and the first row of kRows, component by component; one-source opcodes ignore
// the second argument.
Vec each(const std::function<double(double, double)>& f) {
    Vec r;
    for (size_t i = 0; i < 4; ++i) r[i] = f(kA[i], kRows[0][i]);
    return r;
}

struct OpCase {
    uint32_t code;
    Vec expected;  // ft0 starts at zero; components an opcode leaves alone stay zero
};

std::vector<OpCase> cases() {
    const Vec& b = kRows[0];
    // Length of xyz alone, sqrt(0.56) or about 0.748, so nrm should give about 0.267, 0.535,
    // 0.802.
    const double n = std::sqrt(dot(kA, kA, 3));
    return {
        {op::MOV, kA},
        {op::ADD, each([](double x, double y) { return x + y; })},
        {op::SUB, each([](double x, double y) { return y - x; })},  // sources swapped below
        {op::MUL, each([](double x, double y) { return x * y; })},
        {op::DIV, each([](double x, double y) { return x / y; })},
        {op::RCP, each([](double x, double) { return 1 / (x * 5); })},
        {op::MIN, each([](double x, double y) { return std::min(x, y); })},
        {op::MAX, each([](double x, double y) { return std::max(x, y); })},
        {op::FRC, kA},
        {op::SQT, each([](double x, double) { return std::sqrt(x); })},
        {op::RSQ, each([](double x, double) { return 1 / std::sqrt(x); })},
        {op::POW, each([](double x, double y) { return std::pow(x, y); })},
        {op::LOG, each([](double x, double) { return std::log2(x); })},
        {op::EXP, each([](double x, double) { return std::exp2(x); })},
        {op::NRM, {kA[0] / n, kA[1] / n, kA[2] / n, 0}},
        {op::SIN, each([](double x, double) { return std::sin(x); })},
        {op::COS, each([](double x, double) { return std::cos(x); })},
        {op::CRS,
         {kA[1] * b[2] - kA[2] * b[1], kA[2] * b[0] - kA[0] * b[2], kA[0] * b[1] - kA[1] * b[0],
          0}},
        {op::DP3, {dot(kA, b, 3), dot(kA, b, 3), dot(kA, b, 3), dot(kA, b, 3)}},
        {op::DP4, {dot(kA, b, 4), dot(kA, b, 4), dot(kA, b, 4), dot(kA, b, 4)}},
        {op::ABS, kA},
        {op::NEG, {0, 0, 0, 0}},
        {op::SAT, kA},
        {op::M33, {dot(kA, kRows[0], 3), dot(kA, kRows[1], 3), dot(kA, kRows[2], 3), 0}},
        {op::M44,
         {dot(kA, kRows[0], 4), dot(kA, kRows[1], 4), dot(kA, kRows[2], 4), dot(kA, kRows[3], 4)}},
        {op::M34, {dot(kA, kRows[0], 4), dot(kA, kRows[1], 4), dot(kA, kRows[2], 4), 0}},
        {op::SGE, each([](double x, double y) { return x >= y ? 1.0 : 0.0; })},
        {op::SLT, each([](double x, double y) { return x < y ? 1.0 : 0.0; })},
        {op::SGN, {1, 1, 1, 1}},
        {op::SEQ, each([](double x, double y) { return x == y ? 1.0 : 0.0; })},
        {op::SNE, each([](double x, double y) { return x != y ? 1.0 : 0.0; })},
    };
}

}  // namespace

class ShaderInstructions : public GpuFixture {
protected:
    // Runs `body` in a fragment program over the whole back buffer and returns the pixel.
    std::array<int, 4> run(Shader fragment) {
        // Starts from zero in all channels, so a draw that covers nothing reads back as 0 rather
        // than as an earlier result.
        context->clear(0, 0, 0, 0);
        context->setProgram(program(Shader::vertex().add(op::M44, out(), va(0), vc(1)), fragment));
        drawQuad(0, 0, 8, 8);
        // The programs here read constants and temporaries alone, so one pixel inside the quad
        // stands for all of it.
        return pixel(3, 3);
    }
    void SetUp() override {
        GpuFixture::SetUp();
        std::vector<double> constants(kA.begin(), kA.end());
        // The rows land in fc1 to fc4 in order; matrix opcodes are given fc1 and read the
        // following registers as further rows.
        for (const Vec& r : kRows) constants.insert(constants.end(), r.begin(), r.end());
        constants.insert(constants.end(), {5, 5, 5, 5});  // fc5: rcp takes 1 / (a * 5)
        context->setProgramConstantsFromVector("fragment", 0, constants);
    }
};

TEST_F(ShaderInstructions, EachOpcodeComputesWhatItNames) {
    for (const OpCase& c : cases()) {
        Shader f = Shader::fragment();
        if (c.code == op::SUB) {
            // Gives fc1 - fc0, which is 0.3, -0.15, 0.4, -0.05 and shows as 0.3, 0, 0.4, 0.
            f.add(c.code, toT(0), fc(1), fc(0));
        } else if (c.code == op::RCP) {
            // 1 / fc0 would exceed 1 everywhere and clamp to white; scaled by 5 the results are 1,
            // 1/2, 1/3 and 1/4.
            f.add(op::MUL, toT(1), fc(0), fc(5)).add(c.code, toT(0), ft(1));
        } else if (platform::gpu::ShaderOpcode::find(c.code)->sources == 2) {
            f.add(c.code, toT(0), fc(0), fc(1));
        } else {
            f.add(c.code, toT(0), fc(0));
        }
        const std::array<int, 4> got = run(f.add(op::MOV, out(), ft(0)));
        for (size_t i = 0; i < 4; ++i) {
            // The target clamps what it stores, so dp4's 1.4 is expected as 255. The tolerance
            // allows one 8-bit step of rounding.
            EXPECT_NEAR(got[i], std::clamp(c.expected[i], 0.0, 1.0) * 255, 1.01)
                << platform::gpu::ShaderOpcode::find(c.code)->name << " component " << i;
        }
    }
}

// A swizzle holds two bits per component with x lowest: 0x1B reads w, z, y, x and 0xC6 reads z, y,
// x, w. In the mask bit 0 is x, so 0b1010 writes y and w and must leave x and z from the first
// move.
TEST_F(ShaderInstructions, SwizzlesAndWriteMasks) {
    // mov ft0, fc1 / mov ft0.yw, fc0.wzyx / mov oc, ft0.zyxw
    const std::array<int, 4> got = run(Shader::fragment()
                                           .add(op::MOV, toT(0), fc(1))
                                           .add(op::MOV, toT(0, 0b1010), fc(0, 0x1B))
                                           .add(op::MOV, out(), ft(0, 0xC6)));
    // ft0 = (0.5, 0.6, 1.0, 0.2) after the masked move; read as z, y, x, w.
    const Vec expected = {1.0, 0.6, 0.5, 0.2};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i] * 255, 1.01) << i;
}
