#pragma once

#include <string>
#include <vector>

#include "engine/core/RenderSupport.h"
#include "engine/display/QuadBatch.h"
#include "engine/filters/BlurFilter.h"
#include "engine/filters/ColorMatrixFilter.h"
#include "engine/filters/FragmentFilter.h"

// The engine's own shader programs, as the quad batch, the fragment filter and the blur and
// colour-matrix filters register them, read from those classes.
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

inline const std::string STD_VERTEX_SHADER = engine::filters::FragmentFilter::STD_VERTEX_SHADER;
inline const std::string STD_FRAGMENT_SHADER = engine::filters::FragmentFilter::STD_FRAGMENT_SHADER;
inline const std::string BLUR_VERTEX = engine::filters::BlurFilter::VERTEX_SHADER;
inline const std::string BLUR_FRAGMENT_NORMAL = engine::filters::BlurFilter::fragmentShader(false);
inline const std::string BLUR_FRAGMENT_TINTED = engine::filters::BlurFilter::fragmentShader(true);
inline const std::string COLOR_MATRIX_FRAGMENT =
    engine::filters::ColorMatrixFilter::FRAGMENT_SHADER;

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
