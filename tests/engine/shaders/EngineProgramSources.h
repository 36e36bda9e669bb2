#pragma once

#include <string>
#include <vector>

#include "engine/core/RenderSupport.h"
#include "engine/display/QuadBatch.h"

// The engine's own shader programs, as the quad batch, the fragment filter and the blur and
// colour-matrix filters register them. The quad batch's texts, names and sampling options are
// read from the class; the filters' stay here until those classes exist.
namespace engine_programs {

struct ProgramSource {
    std::string name;
    std::string vertex;
    std::string fragment;
};

using engine::display::QuadBatch;
inline const std::string QUAD_VERTEX = QuadBatch::QUAD_VERTEX_SHADER;
inline const std::string QUAD_FRAGMENT = QuadBatch::QUAD_FRAGMENT_SHADER;
inline const std::string IMAGE_TINTED_VERTEX = QuadBatch::IMAGE_TINTED_VERTEX_SHADER;
inline const std::string IMAGE_TINTED_FRAGMENT = QuadBatch::IMAGE_TINTED_FRAGMENT_SHADER;
inline const std::string IMAGE_VERTEX = QuadBatch::IMAGE_VERTEX_SHADER;
inline const std::string IMAGE_FRAGMENT = QuadBatch::IMAGE_FRAGMENT_SHADER;

// A textured quad batch program: the state of its texture and the name it is registered under.
struct ImageProgram {
    bool tinted;
    bool mipMapping;
    bool repeat;
    std::string smoothing;  // "none", "bilinear", "trilinear"
    std::string format;     // "bgra", "compressed", "compressedAlpha"
    ProgramSource source;
};

// The sampler options of a texture lookup, in angle brackets.
inline std::string textureLookupFlags(const std::string& format, bool mipMapping, bool repeat,
                                      const std::string& smoothing) {
    return engine::core::RenderSupport::getTextureLookupFlags(format, mipMapping, repeat,
                                                              smoothing);
}

inline std::string imageProgramName(bool tinted, bool mipMap, bool repeat,
                                    const std::string& format, const std::string& smoothing) {
    return QuadBatch::getImageProgramName(tinted, mipMap, repeat, format, smoothing);
}

// Every textured program: tinted or not, mip-mapped or not, repeating or not, each smoothing
// and each texture format.
inline std::vector<ImageProgram> imagePrograms() {
    std::vector<ImageProgram> programs;
    for (bool tinted : {false, true})
        for (bool mip : {false, true})
            for (bool repeat : {false, true})
                for (const char* smoothing : {"none", "bilinear", "trilinear"})
                    for (const char* format : {"bgra", "compressed", "compressedAlpha"}) {
                        std::string fragment = tinted ? IMAGE_TINTED_FRAGMENT : IMAGE_FRAGMENT;
                        fragment.replace(fragment.find("<???>"), 5,
                                         textureLookupFlags(format, mip, repeat, smoothing));
                        programs.push_back(
                            {tinted,
                             mip,
                             repeat,
                             smoothing,
                             format,
                             {imageProgramName(tinted, mip, repeat, format, smoothing),
                              tinted ? IMAGE_TINTED_VERTEX : IMAGE_VERTEX, fragment}});
                    }
    return programs;
}

inline const std::string STD_VERTEX_SHADER =
    "m44 op, va0, vc0  \n"
    "mov v0, va1       \n";
inline const std::string STD_FRAGMENT_SHADER = "tex oc, v0, fs0 <2d, clamp, linear, mipnone>  \n";

inline const std::string BLUR_VERTEX =
    "m44 op, va0, vc0       \n"
    "mov v0, va1            \n"
    "sub v1, va1, vc4.zwxx  \n"
    "sub v2, va1, vc4.xyxx  \n"
    "add v3, va1, vc4.xyxx  \n"
    "add v4, va1, vc4.zwxx  \n";

inline const std::string BLUR_FRAGMENT_COMMON =
    "tex ft0,  v0, fs0 <2d, clamp, linear, mipnone>  \n"
    "mul ft5, ft0, fc0.xxxx                          \n"
    "tex ft1,  v1, fs0 <2d, clamp, linear, mipnone>  \n"
    "mul ft1, ft1, fc0.zzzz                          \n"
    "add ft5, ft5, ft1                               \n"
    "tex ft2,  v2, fs0 <2d, clamp, linear, mipnone>  \n"
    "mul ft2, ft2, fc0.yyyy                          \n"
    "add ft5, ft5, ft2                               \n"
    "tex ft3,  v3, fs0 <2d, clamp, linear, mipnone>  \n"
    "mul ft3, ft3, fc0.yyyy                          \n"
    "add ft5, ft5, ft3                               \n"
    "tex ft4,  v4, fs0 <2d, clamp, linear, mipnone>  \n"
    "mul ft4, ft4, fc0.zzzz                          \n";

inline const std::string BLUR_FRAGMENT_NORMAL =
    BLUR_FRAGMENT_COMMON + "add  oc, ft5, ft4                               \n";
inline const std::string BLUR_FRAGMENT_TINTED =
    BLUR_FRAGMENT_COMMON +
    "add ft5, ft5, ft4                               \n"
    "mul ft5.xyz, fc1.xyz, ft5.www                   \n"
    "mul oc, ft5, fc1.wwww                           \n";

inline const std::string COLOR_MATRIX_FRAGMENT =
    "tex ft0, v0,  fs0 <2d, clamp, linear, mipnone>  \n"
    "max ft0, ft0, fc5                               \n"
    "div ft0.xyz, ft0.xyz, ft0.www                   \n"
    "m44 ft0, ft0, fc0                               \n"
    "add ft0, ft0, fc4                               \n"
    "mul ft0.xyz, ft0.xyz, ft0.www                   \n"
    "mov oc, ft0                                     \n";

// The untextured quad program, the filters' standard programs and the filter programs.
inline std::vector<ProgramSource> fixedPrograms() {
    return {
        {"QB_q", QUAD_VERTEX, QUAD_FRAGMENT},
        {"FragmentFilter standard", STD_VERTEX_SHADER, STD_FRAGMENT_SHADER},
        {"BF_n", BLUR_VERTEX, BLUR_FRAGMENT_NORMAL},
        {"BF_t", BLUR_VERTEX, BLUR_FRAGMENT_TINTED},
        {"CMF", STD_VERTEX_SHADER, COLOR_MATRIX_FRAGMENT},
    };
}

}  // namespace engine_programs
