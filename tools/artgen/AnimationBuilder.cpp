/*
 * Draws the frames of each clip, describes them in ordered JSON as image symbols and looping movie
 * clips, and stores the packed description beside a texture atlas. build() works in memory only,
 * and write() saves what it returns. One picture name serves as image symbol, objCount key, record
 * key and atlas entry, so a change to the naming has to reach all four.
 */
#include "AnimationBuilder.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include "AnimationPacker.h"
#include "TextureArt.h"

namespace tools::artgen {

namespace {
Canvas framePicture(const std::string& label, int frame, Rgba colour, GlyphRenderer& glyphs) {
    const int size = 96;
    Canvas c(size, size);
    double cx = size / 2.0, cy = size / 2.0;
    // One sine wave spans the kFrames frames, so the glow has no jump when the clip wraps: 30 at
    // frame 0, about 37 at frames 1 and 2, about 23 at frames 4 and 5.
    double glow = 30 + 8 * std::sin(frame * 2 * std::numbers::pi / AnimationBuilder::kFrames);
    // The largest radius stays below 48, half the canvas, so the glow is not cut off. The rim
    // keeps the colour and drops only the alpha, so it fades out without darkening.
    c.disc(cx, cy, glow + 10, Rgba{colour.r, colour.g, colour.b, 90},
           Rgba{colour.r, colour.g, colour.b, 0});
    std::vector<double> star;
    // The star turns by 15 degrees a frame.
    double turn = frame * std::numbers::pi / (2 * AnimationBuilder::kFrames);
    for (int k = 0; k < 12; ++k) {
        double a = turn + k * std::numbers::pi / 6;
        // Corners 30 degrees apart alternate between radius 36 and 16, which gives six points.
        double r = k % 2 ? 16 : 36;
        star.push_back(cx + r * std::cos(a));
        star.push_back(cy + r * std::sin(a));
    }
    c.polygon(star, colour.shade(-0.3));
    c.disc(cx, cy, 14, colour.shade(0.7), colour.shade(0.1));
    return c;
}
}  // namespace

AnimationBuilder::Result AnimationBuilder::build(const Manifest::Animation& animation,
                                                 GlyphRenderer& glyphs) {
    Result r;
    // Built apart: an ordered JSON object moves its members when it grows.
    nlohmann::ordered_json img = nlohmann::ordered_json::object();
    nlohmann::ordered_json mc = nlohmann::ordered_json::object();
    Rgba colour = TextureArt::familyColour(animation.name);
    for (const std::string& clip : animation.clips) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The substr(3) below relies on it: "mc_star" becomes "star".
        if (clip.rfind("mc_", 0) != 0)
            throw std::runtime_error("clip names start with mc_: " + clip);
        std::string base = clip.substr(3);
        nlohmann::ordered_json entry;
        entry["objCount"] = nlohmann::ordered_json::object();
        entry["frames"] = nlohmann::ordered_json::array();
        for (int f = 0; f < kFrames; ++f) {
            std::string name = base + "_f" + std::to_string(f);
            Canvas pic = framePicture(base, f, colour, glyphs);
            img[name] = {pic.width() / 2, pic.height() / 2};
            // One pooled object is enough, since each picture appears in one record of one frame.
            entry["objCount"][name] = {"img", 1};
            double pulse = 1.0 + 0.15 * std::sin(f * 2 * std::numbers::pi / kFrames);
            // A frame is an array of records, hence the doubled braces: one record of ten values
            // inside a frame of one.
            entry["frames"].push_back(nlohmann::ordered_json::array(
                {{name, "img", 0, 0, pulse, pulse, 0, 0, 1, nullptr}}));
            r.pictures.emplace_back(name, std::move(pic));
        }
        entry["labels"] = nlohmann::ordered_json::array();
        int count = int(animation.labels.size());
        for (int k = 0; k < count; ++k) {
            // Integer division leaves neither gap nor overlap, as each range ends just before the
            // next begins. Four labels over six frames get 0 to 0, 1 to 2, 3 to 3 and 4 to 5.
            int first = k * kFrames / count, last = (k + 1) * kFrames / count - 1;
            entry["labels"].push_back({animation.labels[size_t(k)], first, last});
        }
        entry["loop"] = true;
        mc[clip] = entry;
    }
    r.description["img"] = std::move(img);
    r.description["mc"] = std::move(mc);
    return r;
}

void AnimationBuilder::write(const Manifest::Animation& animation, GlyphRenderer& glyphs,
                             const std::string& dir) {
    Result r = build(animation, glyphs);
    std::vector<uint8_t> bytes = AnimationPacker::pack(r.description);
    std::string path = dir + "/" + animation.name + ".anim";
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A directory that does not exist also ends up here, because opening the stream does not
    // create it. The atlas is then not written.
    if (!f) throw std::runtime_error("cannot write " + path);
    AtlasBuilder::write(r.pictures, dir, animation.name + "_tex");
}

}  // namespace tools::artgen
