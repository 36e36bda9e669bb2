#include "game/tools/LayoutCheckFrame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Stage.h"
#include "platform/display/BitmapData.h"
#include "platform/gpu/GpuContext.h"

namespace game::tools {
namespace {

// A glyph is judged on at least this many pixels of ink.
constexpr size_t LEAST_INK = 4;
// A pixel around a glyph belongs to the text when the text changed one of its channels by this
// much (less is the rounding of blending).
constexpr int CHANGED = 24;
// A glyph has a second tone when at least this share of its pixels (and this many) form it.
constexpr double TONE_SHARE = 0.15;
constexpr size_t TONE_LEAST = 3;
// The text's measure: its glyphs' ratios at this quantile from the lowest (the lowest of up to
// four glyphs), so that a single odd glyph of a long text does not decide alone.
constexpr double GLYPH_QUANTILE = 0.2;

struct Tone {
    double luminance;
    uint32_t colour;
};

// The median of tones by luminance (of a range sorted by it).
Tone medianOf(const Tone* first, size_t count) {
    return first[count / 2];
}

struct GlyphMeasure {
    double ratio = 1;
    uint32_t text = 0, behind = 0, rim = 0;
    bool rimmed = false;
};

}  // namespace

double LayoutCheckFrame::luminance(uint32_t rgb) {
    // Each channel linearised once (a frame's glyphs ask for hundreds of thousands).
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (size_t i = 0; i < table.size(); ++i) {
            const double c = double(i) / 255.0;
            table[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return 0.2126 * linear[(rgb >> 16) & 0xFF] + 0.7152 * linear[(rgb >> 8) & 0xFF] +
           0.0722 * linear[rgb & 0xFF];
}

double LayoutCheckFrame::contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool LayoutCheckFrame::differ(uint32_t a, uint32_t b, int step, int channels) {
    for (int shift = 0; shift < 8 * channels; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (std::abs(d) >= step) return true;
    }
    return false;
}

bool LayoutCheckFrame::read(engine::display::Stage* stage,
                            const std::vector<engine::display::DisplayObject*>& hidden,
                            std::string& why) {
    engine::core::Engine* engine = engine::core::Engine::current();
    platform::gpu::GpuContext* context =
        engine && engine->contextValid() ? engine->context() : nullptr;
    if (!stage || !context) {
        why = "there is no context to draw it";
        return false;
    }
    // The tests' driver that draws nothing names itself so (tests/CMakeLists.txt).
    if (context->driverInfo().find("(NOOP)") != std::string::npos) {
        why = "its driver draws nothing";
        return false;
    }
    mWidth = engine->backBufferWidth();
    mHeight = engine->backBufferHeight();
    if (mWidth < 1 || mHeight < 1 || stage->stageWidth() < 1 || stage->stageHeight() < 1) {
        why = "there is no back buffer yet";
        return false;
    }
    mScaleX = double(mWidth) / stage->stageWidth();
    mScaleY = double(mHeight) / stage->stageHeight();
    auto bitmap = platform::make<platform::display::BitmapData>(mWidth, mHeight, false);
    // Tests that leave most frames undrawn still draw this one.
    const platform::gpu::GpuContext::BackBufferDrawn drawn(context);
    auto draw = [&](std::vector<uint32_t>& into) {
        // As a frame is drawn (engine::core::Engine::render), the stage over the whole buffer.
        auto support = platform::make<engine::core::RenderSupport>();
        struct DisposeAtEnd {
            engine::core::RenderSupport* support;
            ~DisposeAtEnd() { support->dispose(); }
        } disposeAtEnd{support.get()};
        context->setDepthTest(false, "always");
        context->setCulling("none");
        support->setRenderTarget(nullptr);
        support->setOrthographicProjection(0, 0, stage->stageWidth(), stage->stageHeight());
        engine::core::RenderSupport::clear(stage->color(), 1.0);
        stage->render(*support, 1.0);
        support->finishQuadBatch();
        context->drawToBitmapData(bitmap.get());
        const auto pixels = bitmap->pixels();
        into.assign(pixels.begin(), pixels.end());
    };
    draw(mDrawn);
    for (auto* object : hidden) object->setVisible(false);
    struct ShowAgain {
        const std::vector<engine::display::DisplayObject*>& objects;
        ~ShowAgain() {
            for (auto* object : objects) object->setVisible(true);
        }
    } showAgain{hidden};
    draw(mBehind);
    return true;
}

LayoutCheckFrame::Contrast LayoutCheckFrame::measure(const std::vector<Glyph>& glyphs) const {
    std::vector<GlyphMeasure> measures;
    std::vector<double> ratios;
    std::vector<Tone> tones, drawnInk, behindInk;
    for (const Glyph& glyph : glyphs) {
        if (glyph.ink.size() < LEAST_INK) continue;
        ratios.clear();
        tones.clear();
        drawnInk.clear();
        behindInk.clear();
        for (int32_t i : glyph.ink) {
            const uint32_t a = mDrawn[size_t(i)] & 0xFFFFFF, b = mBehind[size_t(i)] & 0xFFFFFF;
            const double la = luminance(a), lb = luminance(b);
            ratios.push_back(contrast(la, lb));
            drawnInk.push_back({la, a});
            behindInk.push_back({lb, b});
            tones.push_back({la, a});
        }
        for (int32_t i : glyph.around) {
            const uint32_t a = mDrawn[size_t(i)] & 0xFFFFFF, b = mBehind[size_t(i)] & 0xFFFFFF;
            if (differ(a, b, CHANGED, 3)) tones.push_back({luminance(a), a});
        }
        const auto byLuminance = [](const Tone& x, const Tone& y) {
            return x.luminance < y.luminance;
        };
        const auto middle = [](auto& values) { return values.begin() + values.size() / 2; };
        std::nth_element(ratios.begin(), middle(ratios), ratios.end());
        std::nth_element(drawnInk.begin(), middle(drawnInk), drawnInk.end(), byLuminance);
        std::nth_element(behindInk.begin(), middle(behindInk), behindInk.end(), byLuminance);
        std::sort(tones.begin(), tones.end(), byLuminance);
        GlyphMeasure m;
        m.ratio = *middle(ratios);
        m.text = middle(drawnInk)->colour;
        m.behind = middle(behindInk)->colour;
        // Two tones of the text itself (a core and its outline or glow): the split of its
        // pixels' luminances (on a log scale, as contrast goes) that separates them best.
        const size_t n = tones.size();
        std::vector<double> logs(n), sums(n + 1, 0);
        for (size_t i = 0; i < n; ++i) {
            logs[i] = std::log(tones[i].luminance + 0.05);
            sums[i + 1] = sums[i] + logs[i];
        }
        size_t best = 0;
        double bestSpread = 0;
        for (size_t k = 1; k < n; ++k) {
            const double lowMean = sums[k] / double(k);
            const double highMean = (sums[n] - sums[k]) / double(n - k);
            const double spread =
                double(k) * double(n - k) * (highMean - lowMean) * (highMean - lowMean);
            if (spread > bestSpread) {
                bestSpread = spread;
                best = k;
            }
        }
        const size_t minority = std::min(best, n - best);
        if (best > 0 && minority >= TONE_LEAST && double(minority) >= TONE_SHARE * double(n)) {
            const Tone low = medianOf(tones.data(), best);
            const Tone high = medianOf(tones.data() + best, n - best);
            const double toneRatio = contrast(low.luminance, high.luminance);
            if (toneRatio > m.ratio) {
                m.ratio = toneRatio;
                m.rimmed = true;
                // The tone nearer the middle of the ink is the text's; the other its rim.
                const double ink = std::log(luminance(m.text) + 0.05);
                const bool inkIsHigh = std::abs(ink - std::log(high.luminance + 0.05)) <=
                                       std::abs(ink - std::log(low.luminance + 0.05));
                m.text = inkIsHigh ? high.colour : low.colour;
                m.rim = inkIsHigh ? low.colour : high.colour;
            }
        }
        measures.push_back(m);
    }
    Contrast result;
    if (measures.empty()) return result;
    std::sort(measures.begin(), measures.end(),
              [](const GlyphMeasure& x, const GlyphMeasure& y) { return x.ratio < y.ratio; });
    const GlyphMeasure& m =
        measures[std::min(measures.size() - 1, size_t(GLYPH_QUANTILE * double(measures.size())))];
    result.judged = true;
    result.ratio = m.ratio;
    result.text = m.text;
    result.behind = m.behind;
    result.rim = m.rim;
    result.rimmed = m.rimmed;
    return result;
}

}  // namespace game::tools
