#include "TextureArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tools::artgen {

namespace {
const Rgba kInk{255, 255, 255, 255};
const Rgba kShadow{0, 0, 0, 160};
// The most luminance behind white words for 4.5:1, with a margin: 1.05 / 4.7 - 0.05.
constexpr double kUnderWhite = 0.173;
// The same for the white of the small fonts (20 units and below) as drawn: their softened
// strokes come out near 0xE2ECEB (luminance 0.82), so a bar whose value they write across stays
// at 0.87 / 4.7 - 0.05.
constexpr double kUnderSmallWhite = 0.135;
// The most a bar that small words are written across may be high.
constexpr int kSmallWordsBar = 24;
// The same for white words at 3:1 (a mark that fills its picture): 1.05 / 3.1 - 0.05.
constexpr double kUnderWhiteLarge = 0.29;
// The most luminance behind the screens' light words for 4.5:1: the creams and yellows
// (luminance 0.6 and up) need 0.09, the bright greens and cyans of the values (0.45) 0.05.
constexpr double kUnderLight = 0.05;
// The least height of a dark sheet that draws a lit line inside its rim.
constexpr int kLitLineHeight = 48;
// The least luminance behind dark words for 4.5:1, with a margin: the reddest of the screens'
// browns (0x71401F, luminance 0.073) needs 0.5.
constexpr double kOverDark = 0.53;

Rgba hue(double h) {  // h in [0, 1): a saturated, mid-bright colour
    auto channel = [&](double offset) {
        double t = std::fmod(h + offset, 1.0) * 6;
        double v = std::clamp(std::fabs(t - 3) - 1, 0.0, 1.0);
        return uint8_t(60 + v * 150);
    };
    return {channel(0), channel(2.0 / 3), channel(1.0 / 3), 255};
}

// Large enough to read, small enough that a caption of a few characters fits across; a mark of
// up to three characters ("+10", "×", "血", "V12") fills most of its picture.
int captionSize(const Manifest::Texture& t) {
    const int count = static_cast<int>(GlyphRenderer::decodeUtf8(t.caption).size());
    if (count > 0 && count <= 3)
        return std::clamp(std::min(t.height * 31 / 50, t.width * 4 / 5 / std::max(count - 1, 1)), 8,
                          56);
    return std::clamp(std::min(t.height * 2 / 5, t.width / 4), 10, 40);
}

// Perceived brightness, 0 to 255.
int luma(Rgba c) {
    return (c.r * 30 + c.g * 59 + c.b * 11) / 100;
}

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// A shape over a copy of itself grown about (cx, cy) in the edge's colour: a sign that keeps its
// outline on any ground.
void edgedShape(Canvas& c, const std::vector<double>& shape, double cx, double cy, double grow,
                Rgba edge, Rgba fill) {
    std::vector<double> outline;
    for (size_t k = 0; k + 1 < shape.size(); k += 2) {
        outline.push_back(cx + (shape[k] - cx) * grow);
        outline.push_back(cy + (shape[k + 1] - cy) * grow);
    }
    c.polygon(outline, edge);
    c.polygon(shape, fill);
}

void label(Canvas& c, GlyphRenderer& glyphs, const std::string& text, int x, int y, int w, int h,
           int size, Rgba colour) {
    if (text.empty() || w < 8 || h < 6) return;
    glyphs.drawCentred(c, text, x + 1, y + 1, w, h, size, kShadow);
    glyphs.drawCentred(c, text, x, y, w, h, size, colour);
}
}  // namespace

Rgba TextureArt::familyColour(const std::string& atlas) {
    if (atlas == "buttonUI") return Rgba::hex(0x3FA34D);
    if (atlas == "iconUI") return Rgba::hex(0xE8912D);
    if (atlas == "bgUI") return Rgba::hex(0x4A6FA5);
    if (atlas == "scale9BgUI") return Rgba::hex(0x8E5BB5);
    if (atlas == "mainScene") return Rgba::hex(0x2A9D8F);
    if (atlas == "battleUI") return Rgba::hex(0xC0392B);
    uint32_t h = 2166136261u;
    for (char ch : atlas) h = (h ^ uint8_t(ch)) * 16777619u;
    return hue((h % 1000) / 1000.0);
}

Canvas TextureArt::draw(const Manifest::Texture& t, Rgba family, GlyphRenderer& glyphs) {
    Canvas c(t.width, t.height);
    if (t.look == "up" || t.look == "down" || t.look == "disabled" || t.look == "selected")
        button(c, t, family, glyphs);
    else if (t.look == "nine" || t.grid > 0)
        nine(c, t, family, glyphs);
    else if (t.look == "icon")
        icon(c, t, family, glyphs);
    else if (t.look == "border")
        border(c, t, family, glyphs);
    else if (t.look == "figure")
        figure(c, t, family);
    else if (t.look == "ring")
        ring(c, t, family);
    else if (t.look == "meal")
        meal(c, t, family);
    else if (t.look == "lock")
        lock(c, t, family);
    else if (t.look == "tick")
        tick(c, t, family);
    else if (t.look == "spinner")
        spinner(c, t, family);
    else if (t.look == "tag")
        tag(c, t, family, glyphs);
    else if (t.look == "gauge")
        gauge(c, t, family);
    else if (t.look == "activity")
        activity(c, t, family);
    else
        panel(c, t, family, glyphs);
    return c;
}

void TextureArt::button(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs) {
    int w = t.width, h = t.height;
    int r = std::max(2, std::min(w, h) / 5);
    int b = std::max(2, std::min(w, h) / 16);
    // A switch arrow points right (the screens mirror it for the other way) on its face.
    const auto arrow = [&](int lift) {
        if (!contains(t.name, "arrow")) return;
        const double cx = w / 2.0, cy = h / 2.0 + lift, s = std::min(w, h) * 0.32;
        const std::vector<double> shape{
            cx - s, cy - s * 0.4, cx + s * 0.1, cy - s * 0.4, cx + s * 0.1, cy - s, cx + s,
            cy,     cx + s * 0.1, cy + s,       cx + s * 0.1, cy + s * 0.4, cx - s, cy + s * 0.4};
        edgedShape(c, shape, cx, cy, 1.15, base.shade(-0.6), kInk);
    };
    // The screens write white words over every face (a tab's caption, a button's label), so the
    // part of a face inside its rim stays dark enough for them: a face's colour sets its hue,
    // the limit its lightness.
    const auto under = [](Rgba c) { return c.darkenedTo(kUnderWhite); };
    if (t.look == "up") {
        c.roundRect(0, 0, w, h, r, base.shade(-0.45), base.shade(-0.6));
        c.roundRect(b, b, w - 2 * b, h - 2 * b, r - b, under(base.shade(0.1)),
                    under(base.shade(-0.3)));
        c.roundRect(b * 2, b, w - 4 * b, std::max(1, h / 8), r - b, Rgba{255, 255, 255, 60},
                    Rgba{255, 255, 255, 0});
        label(c, glyphs, t.caption, 2 * b, b, w - 4 * b, h - 2 * b, captionSize(t), kInk);
        arrow(0);
    } else if (t.look == "selected") {
        // Chosen: deep gold inside a lit rim, a bright bar along the bottom edge.
        c.roundRect(0, 0, w, h, r, base.shade(-0.5), base.shade(-0.65));
        c.roundRect(b, b, w - 2 * b, h - 2 * b, r - b, under(base), under(base.shade(-0.25)));
        c.frameRect(b, b, w - 2 * b, h - 2 * b, std::max(2, b), base.shade(0.45));
        c.fillRect(3 * b, h - 3 * b, w - 6 * b, std::max(2, b), Rgba::hex(0xFFF6D0, 230));
        label(c, glyphs, t.caption, 2 * b, b, w - 4 * b, h - 2 * b, captionSize(t), kInk);
    } else if (t.look == "down") {
        // Pressed: darker, lit from below, the label sunk by a few pixels.
        c.roundRect(0, 0, w, h, r, base.shade(-0.7), base.shade(-0.55));
        c.roundRect(b, b, w - 2 * b, h - 2 * b, r - b, under(base.shade(-0.6)),
                    under(base.shade(-0.35)));
        c.frameRect(b, b, w - 2 * b, std::max(1, b), 1, Rgba{0, 0, 0, 90});
        label(c, glyphs, t.caption, 2 * b, 2 * b + 2, w - 4 * b, h - 3 * b, captionSize(t),
              Rgba::hex(0xFFF2A8));
        arrow(2);
    } else {
        Rgba g = base.grey();
        c.roundRect(0, 0, w, h, r, g.shade(-0.4), g.shade(-0.5));
        c.roundRect(b, b, w - 2 * b, h - 2 * b, r - b, under(g.shade(0.1)), under(g.shade(-0.15)));
        for (int x = -h; x < w; x += 8)  // faint hatching
            for (int k = 0; k < h; ++k) c.blend(x + k, k, Rgba{0, 0, 0, 30});
        label(c, glyphs, t.caption, 2 * b, b, w - 4 * b, h - 2 * b, captionSize(t),
              Rgba::hex(0xD8D8D8));
    }
}

void TextureArt::panel(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs) {
    int w = t.width, h = t.height;
    int b = std::clamp(std::min(w, h) / 12, 1, 4);
    if (t.look == "paper") {
        // A light sheet for dark words: pale inside a dark rim.
        c.gradientRect(0, 0, w, h, base.shade(0.1).lightenedTo(kOverDark),
                       base.shade(-0.08).lightenedTo(kOverDark));
        c.frameRect(0, 0, w, h, b, base.shade(-0.6));
        if (w > 4 * b && h > 4 * b) c.frameRect(b, b, w - 2 * b, h - 2 * b, 1, base.shade(-0.3));
    } else {
        // A dark sheet for light words: the colour's hue, dark enough inside its rim.
        c.gradientRect(0, 0, w, h, base.shade(0.1).darkenedTo(kUnderLight),
                       base.shade(-0.3).darkenedTo(kUnderLight));
        c.frameRect(0, 0, w, h, b, base.shade(-0.55));
        // A strip's words fill its height: a lit line inside its rim would run through them.
        if (w > 4 * b && h >= kLitLineHeight)
            c.frameRect(b, b, w - 2 * b, h - 2 * b, 1, base.shade(0.3));
    }
    label(c, glyphs, t.caption, 2 * b, 2 * b, w - 4 * b, h - 4 * b, captionSize(t), kInk);
}

void TextureArt::border(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs) {
    // A frame laid over a picture: only the rim is drawn, the centre stays clear.
    int w = t.width, h = t.height;
    int b = std::clamp(std::min(w, h) / 20, 2, 8);
    c.frameRect(0, 0, w, h, b, base.shade(0.2));
    c.frameRect(0, 0, w, h, 1, base.shade(-0.55));
    if (w > 2 * b + 2 && h > 2 * b + 2)
        c.frameRect(b, b, w - 2 * b, h - 2 * b, 1, base.shade(-0.55));
    int size = std::clamp(h / 12, 8, 14);
    label(c, glyphs, t.caption, b, h - b - size - 4, w - 2 * b, size + 4, size, kInk);
}

void TextureArt::icon(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs) {
    int w = t.width, h = t.height;
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 1;
    if (contains(t.name, "star")) {
        std::vector<double> pts;
        for (int k = 0; k < 10; ++k) {
            double a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
            double rr = k % 2 ? r * 0.45 : r;
            pts.push_back(cx + rr * std::cos(a));
            pts.push_back(cy + rr * std::sin(a));
        }
        // A bright colour is an earned star, lit and edged; a dull one an empty place.
        const bool lit = luma(base) > 140;
        c.polygon(pts, lit ? base.shade(-0.45) : base.shade(-0.25));
        std::vector<double> inner;
        for (size_t k = 0; k < pts.size(); k += 2) {
            inner.push_back(cx + (pts[k] - cx) * 0.78);
            inner.push_back(cy + (pts[k + 1] - cy) * 0.78);
        }
        c.polygon(inner, lit ? base : base.shade(0.1));
        if (lit)
            c.disc(cx - r * 0.18, cy - r * 0.22, r * 0.22, Rgba{255, 255, 255, 200},
                   Rgba{255, 255, 255, 0});
    } else if (contains(t.name, "jt") || contains(t.name, "arrow")) {
        c.polygon(
            {cx - r, cy - r * 0.35, cx + r * 0.1, cy - r * 0.35, cx + r * 0.1, cy - r * 0.8, cx + r,
             cy, cx + r * 0.1, cy + r * 0.8, cx + r * 0.1, cy + r * 0.35, cx - r, cy + r * 0.35},
            base.shade(-0.2));
    } else if (2 * w > 3 * h || 2 * h > 3 * w) {
        // Badges, banners and bars: a shaded capsule, dark enough for the white words written
        // across it (its caption, or a bar's value: in the small fonts on a low bar).
        const double most =
            t.caption.empty() && h <= kSmallWordsBar ? kUnderSmallWhite : kUnderWhite;
        c.roundRect(1, 1, w - 2, h - 2, std::min(w, h) / 2, base.shade(0.2).darkenedTo(most),
                    base.shade(-0.3).darkenedTo(most));
    } else {
        // A disc; one with a sign keeps its middle dark enough for the sign's white at 3:1.
        const double most = t.caption.empty() ? 1.0 : kUnderWhiteLarge;
        c.disc(cx, cy, r, base.shade(-0.6), base.shade(-0.6));
        c.disc(cx - r * 0.1, cy - r * 0.1, r * 0.85, base.shade(0.55).darkenedTo(most),
               base.shade(-0.2).darkenedTo(most));
    }
    // A captioned icon (a title picture, a button drawn as a shape) has its words across it.
    label(c, glyphs, t.caption, 1, 1, w - 2, h - 2, captionSize(t), kInk);
}

void TextureArt::nine(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs) {
    // The centre row and column stretch, so everything drawn there is even along the stretch:
    // a border band along every edge and a flat centre. The corners carry the ornaments.
    int w = t.width, h = t.height, g = std::max(t.grid, 4);
    int band = std::max(2, g / 3);
    // Dark inside, for the light words laid over it.
    c.fillRect(0, 0, w, h, base.shade(-0.1).darkenedTo(kUnderLight));
    c.frameRect(0, 0, w, h, band, base.shade(-0.55));
    c.frameRect(band, band, w - 2 * band, h - 2 * band, 1, base.shade(0.5));
    int cs = g - 2;  // corner ornament size, inside the fixed corner cells
    for (auto [x, y] :
         {std::pair{1, 1}, {w - cs - 1, 1}, {1, h - cs - 1}, {w - cs - 1, h - cs - 1}}) {
        c.roundRect(x, y, cs, cs, cs / 4, base.shade(0.45), base.shade(-0.35));
        c.disc(x + cs / 2.0, y + cs / 2.0, cs / 5.0, Rgba::hex(0xFFF2A8), base.shade(-0.5));
    }
}

void TextureArt::figure(Canvas& c, const Manifest::Texture& t, Rgba base) {
    const double w = t.width, h = t.height, cx = w / 2;
    // Robe, shoulders and head, bottom to top, all within the texture's bounds.
    c.polygon({cx - w * 0.36, h - 2, cx + w * 0.36, h - 2, cx + w * 0.26, h * 0.42, cx - w * 0.26,
               h * 0.42},
              base.shade(-0.25));
    c.polygon({cx - w * 0.42, h * 0.52, cx + w * 0.42, h * 0.52, cx + w * 0.3, h * 0.36,
               cx - w * 0.3, h * 0.36},
              base.shade(0.15));
    c.fillRect(int(cx - w * 0.05), int(h * 0.36), int(w * 0.1), int(h * 0.6), Rgba::hex(0xFFE9A0));
    const double r = std::min(w * 0.2, h * 0.14);
    c.disc(cx, h * 0.36 - r * 0.9, r, Rgba::hex(0xF5D6B4), Rgba::hex(0xB98E6A));
    c.disc(cx, h * 0.36 - r * 1.5, r * 0.75, base.shade(-0.5), base.shade(-0.5));
}

void TextureArt::meal(Canvas& c, const Manifest::Texture& t, Rgba base) {
    const int w = t.width, h = t.height;
    // The tray: a lacquered board across the picture's lower part, with a rim.
    const int trayTop = h * 2 / 5;
    c.roundRect(0, trayTop, w, h - trayTop, std::max(2, h / 8), Rgba::hex(0x8A3B22),
                Rgba::hex(0x4E1E12));
    c.frameRect(2, trayTop + 2, w - 4, h - trayTop - 4, std::max(1, h / 45),
                Rgba::hex(0xE8B25A, 200));
    // A bowl: a half disc below its rim, its food heaped above the rim.
    const auto bowl = [&](double cx, double r, Rgba glaze, Rgba food, bool heaped) {
        const double rim = h * 0.58;
        std::vector<double> half;
        for (int k = 0; k <= 16; ++k) {
            const double a = std::numbers::pi * k / 16;
            half.push_back(cx + r * std::cos(a));
            half.push_back(rim + r * 0.8 * std::sin(a));
        }
        if (heaped) c.disc(cx, rim, r * 0.86, food.shade(0.3), food.shade(-0.15));
        c.polygon(half, glaze);
        c.fillRect(int(cx - r), int(rim) - 1, int(2 * r), std::max(2, h / 30), glaze.shade(0.45));
        if (!heaped) c.fillRect(int(cx - r * 0.85), int(rim) + 1, int(1.7 * r), 3, food);
        c.fillRect(int(cx - r * 0.3), int(rim + r * 0.8), int(r * 0.6), std::max(2, h / 25),
                   glaze.shade(-0.35));
    };
    const double r = std::min(h * 0.34, w * 0.13);
    bowl(w * 0.24, r, Rgba::hex(0x2F6FB0), Rgba::hex(0xF4F0E6), true);   // rice
    bowl(w * 0.76, r, Rgba::hex(0xB8322A), Rgba::hex(0xC9822E), false);  // soup
    // The dish between: a flat plate with a fish on it.
    const double cx = w * 0.5, cy = h * 0.7;
    c.disc(cx, cy, r * 0.95, Rgba::hex(0xF2EEE2), Rgba::hex(0xBDB6A6));
    c.polygon({cx - r * 0.7, cy, cx - r * 0.1, cy - r * 0.32, cx + r * 0.45, cy, cx - r * 0.1,
               cy + r * 0.32},
              Rgba::hex(0xE08A3C));
    c.polygon({cx + r * 0.4, cy, cx + r * 0.8, cy - r * 0.28, cx + r * 0.8, cy + r * 0.28},
              Rgba::hex(0xC06A2A));
    // Chopsticks across the rice bowl's side.
    const double x0 = w * 0.06, x1 = w * 0.42;
    for (double lift : {0.0, h * 0.07})
        c.polygon({x0, h * 0.9 - lift, x1, h * 0.78 - lift, x1, h * 0.78 - lift + 3, x0,
                   h * 0.9 - lift + 3},
                  Rgba::hex(0xD9B77A));
    // Steam over the bowls: rising wisps.
    for (double sx : {w * 0.2, w * 0.28, w * 0.72, w * 0.8})
        for (int k = 0; k < 5; ++k) {
            const double y = h * 0.16 + k * h * 0.07;
            c.disc(sx + std::sin(k * 1.3 + sx) * r * 0.12, y, std::max(1.5, h * 0.035),
                   Rgba{255, 255, 255, 150}, Rgba{255, 255, 255, 40});
        }
    (void)base;
}

void TextureArt::ring(Canvas& c, const Manifest::Texture& t, Rgba base) {
    const double cx = t.width / 2.0, cy = t.height / 2.0;
    const double outer = std::min(cx, cy) - 2, inner = outer * 0.72;
    // A band of segments around the centre, a gap at the top right; the middle stays clear.
    constexpr int kSegments = 36;
    for (int k = 0; k < kSegments - 4; ++k) {
        const double a0 = 2 * std::numbers::pi * k / kSegments;
        const double a1 = 2 * std::numbers::pi * (k + 1.05) / kSegments;
        c.polygon({cx + outer * std::cos(a0), cy + outer * std::sin(a0), cx + outer * std::cos(a1),
                   cy + outer * std::sin(a1), cx + inner * std::cos(a1), cy + inner * std::sin(a1),
                   cx + inner * std::cos(a0), cy + inner * std::sin(a0)},
                  k % 2 ? Rgba::hex(0xFFE9A0) : base.shade(0.5));
    }
    c.disc(cx, cy, inner * 0.3, Rgba{255, 255, 255, 120}, Rgba{255, 255, 255, 0});
}

void TextureArt::lock(Canvas& c, const Manifest::Texture& t, Rgba base) {
    const double w = t.width, h = t.height, cx = w / 2;
    const double bodyTop = h * 0.44, outer = w * 0.32, inner = w * 0.2;
    // The shackle: a thick arch standing on the body.
    std::vector<double> arch;
    constexpr int kSteps = 24;
    for (int k = 0; k <= kSteps; ++k) {
        const double a = std::numbers::pi * (1 + double(k) / kSteps);
        arch.push_back(cx + outer * std::cos(a));
        arch.push_back(bodyTop + outer * std::sin(a) * 1.1);
    }
    arch.insert(arch.end(), {cx + outer, bodyTop + 4, cx + inner, bodyTop + 4});
    for (int k = kSteps; k >= 0; --k) {
        const double a = std::numbers::pi * (1 + double(k) / kSteps);
        arch.push_back(cx + inner * std::cos(a));
        arch.push_back(bodyTop + inner * std::sin(a) * 1.1);
    }
    arch.insert(arch.end(), {cx - inner, bodyTop + 4, cx - outer, bodyTop + 4});
    c.polygon(arch, Rgba::hex(0xB8BEC8));
    // The body, with a keyhole.
    const int bx = int(w * 0.12), by = int(bodyTop), bw = int(w * 0.76), bh = int(h - 2 - bodyTop);
    c.roundRect(bx, by, bw, bh, std::max(2, bw / 8), Rgba::hex(0x5A4210), Rgba::hex(0x3A2A08));
    c.roundRect(bx + 3, by + 3, bw - 6, bh - 6, std::max(2, bw / 9), Rgba::hex(0xF2C94C),
                Rgba::hex(0xB7862A));
    const double ky = by + bh * 0.42, kr = std::max(2.0, w * 0.08);
    c.disc(cx, ky, kr, Rgba::hex(0x2A1C06), Rgba::hex(0x2A1C06));
    c.polygon(
        {cx - kr * 0.6, ky, cx + kr * 0.6, ky, cx + kr, ky + kr * 2.6, cx - kr, ky + kr * 2.6},
        Rgba::hex(0x2A1C06));
    (void)base;
}

void TextureArt::tick(Canvas& c, const Manifest::Texture& t, Rgba base) {
    const double w = t.width, h = t.height, cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
    c.disc(cx, cy, r, base.shade(-0.55), base.shade(-0.55));
    c.disc(cx, cy, r * 0.86, base.shade(0.25), base.shade(-0.2));
    // A thick tick, dark-edged so that it reads on any card or row.
    const std::vector<double> mark{cx - r * 0.55, cy - r * 0.02, cx - r * 0.32, cy - r * 0.25,
                                   cx - r * 0.1,  cy + r * 0.05, cx + r * 0.4,  cy - r * 0.5,
                                   cx + r * 0.62, cy - r * 0.28, cx - r * 0.1,  cy + r * 0.5};
    edgedShape(c, mark, cx, cy, 1.18, base.shade(-0.7), kInk);
}

void TextureArt::spinner(Canvas& c, const Manifest::Texture& t, Rgba base) {
    const double cx = t.width / 2.0, cy = t.height / 2.0, r = std::min(cx, cy);
    // Twelve dots round the centre, the lead one bright and the trail fading to almost clear:
    // turned about its centre, the bright end leads the way round.
    constexpr int kDots = 12;
    for (int k = 0; k < kDots; ++k) {
        const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * k / kDots;
        const double fade = double(k) / (kDots - 1);
        const auto alpha = uint8_t(255 - 200 * fade);
        const double x = cx + r * 0.7 * std::cos(a), y = cy + r * 0.7 * std::sin(a);
        const double dot = r * (0.19 - 0.08 * fade);
        // A dark rim keeps the dots apart from a light screen behind them as well.
        c.disc(x, y, dot + 1.5, Rgba{30, 36, 48, alpha}, Rgba{30, 36, 48, alpha});
        const Rgba lit = base.shade(0.6 - 0.6 * fade), dim = base.shade(-0.1 - 0.3 * fade);
        c.disc(x, y, dot, Rgba{lit.r, lit.g, lit.b, alpha}, Rgba{dim.r, dim.g, dim.b, alpha});
    }
}

void TextureArt::tag(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs) {
    // A pennant hung from its top edge, a notch cut into its foot: no disc, no plate.
    const double w = t.width, h = t.height, x0 = w * 0.14, x1 = w * 0.86;
    const std::vector<double> outer{x0, 0, x1, 0, x1, h, w / 2, h * 0.78, x0, h};
    c.polygon(outer, base.shade(-0.55));
    const double b = std::max(2.0, w / 16);
    c.polygon(
        {x0 + b, b, x1 - b, b, x1 - b, h - b * 2.2, w / 2, h * 0.78 - b * 1.2, x0 + b, h - b * 2.2},
        base);
    c.fillRect(int(x0 + b), int(b), int(x1 - x0 - 2 * b), int(h * 0.12), base.shade(0.35));
    const int size = std::clamp(int(std::min((x1 - x0) * 0.8, h * 0.55)), 8, 56);
    label(c, glyphs, t.caption, int(x0), int(h * 0.08), int(x1 - x0), int(h * 0.62), size, kInk);
}

void TextureArt::gauge(Canvas& c, const Manifest::Texture& t, Rgba base) {
    const int w = t.width, h = t.height;
    // The head is the left half of a capsule: drawn twice as wide, the picture keeps its half.
    const bool head = w <= h;
    const int span = head ? 2 * w + 2 : w, radius = head ? h / 2 : 0;
    c.roundRect(0, 0, span, h, radius, base.shade(-0.6), base.shade(-0.6));
    c.roundRect(head ? 1 : 0, 1, span, h - 2, std::max(0, radius - 1), base.shade(0.35),
                base.shade(-0.3));
    // The gloss along the top third.
    c.roundRect(head ? 2 : 0, 2, span, std::max(1, h / 3), std::max(0, radius - 2),
                Rgba{255, 255, 255, 110}, Rgba{255, 255, 255, 20});
}

void TextureArt::activity(Canvas& c, const Manifest::Texture& t, Rgba base) {
    const double w = t.width, h = t.height, cx = w / 2, cy = h / 2, s = std::min(w, h);
    const auto tile = [&](Rgba colour) {
        const int r = int(s / 5);
        c.roundRect(0, 0, t.width, t.height, r, colour.shade(-0.5), colour.shade(-0.65));
        c.roundRect(2, 2, t.width - 4, t.height - 4, r - 2, colour.shade(0.3), colour.shade(-0.25));
        c.roundRect(5, 4, t.width - 10, t.height / 3, r - 4, Rgba{255, 255, 255, 60},
                    Rgba{255, 255, 255, 0});
    };
    const Rgba ink = Rgba::hex(0xFFF6E0), gold = Rgba::hex(0xF2C94C), dark = Rgba::hex(0x2A1C10);
    const auto star = [&](double x, double y, double r, Rgba colour) {
        std::vector<double> pts;
        for (int k = 0; k < 10; ++k) {
            const double a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
            pts.push_back(x + (k % 2 ? r * 0.45 : r) * std::cos(a));
            pts.push_back(y + (k % 2 ? r * 0.45 : r) * std::sin(a));
        }
        c.polygon(pts, colour);
    };
    if (contains(t.name, "eat")) {  // a bowl of rice with chopsticks, steaming
        tile(Rgba::hex(0xD9822B));
        const double rim = cy + s * 0.05, r = s * 0.3;
        c.disc(cx, rim, r * 0.85, Rgba::hex(0xFFFFFF), Rgba::hex(0xE6DCC8));
        std::vector<double> half;
        for (int k = 0; k <= 16; ++k) {
            const double a = std::numbers::pi * k / 16;
            half.push_back(cx + r * std::cos(a));
            half.push_back(rim + r * 0.85 * std::sin(a));
        }
        c.polygon(half, Rgba::hex(0x2F6FB0));
        c.fillRect(int(cx - r), int(rim) - 1, int(2 * r), 3, Rgba::hex(0x9CC3EA));
        c.polygon({cx + s * 0.05, rim - s * 0.2, cx + s * 0.4, rim - s * 0.42, cx + s * 0.42,
                   rim - s * 0.38, cx + s * 0.08, rim - s * 0.16},
                  Rgba::hex(0x8A5A2A));
        for (double sx : {cx - s * 0.12, cx + s * 0.0})
            for (int k = 0; k < 3; ++k)
                c.disc(sx + (k % 2) * s * 0.03, rim - s * 0.32 - k * s * 0.08, s * 0.03,
                       Rgba{255, 255, 255, 200}, Rgba{255, 255, 255, 60});
    } else if (contains(t.name, "stealsky")) {  // a crescent moon among stars
        const Rgba sky = Rgba::hex(0x2C3E8C);
        tile(sky);
        c.disc(cx - s * 0.05, cy, s * 0.3, Rgba::hex(0xFFF3B0), Rgba::hex(0xF2C94C));
        c.disc(cx + s * 0.08, cy - s * 0.08, s * 0.26, sky.shade(0.05), sky.shade(-0.1));
        star(cx + s * 0.28, cy + s * 0.2, s * 0.09, ink);
        star(cx + s * 0.2, cy - s * 0.3, s * 0.06, ink);
    } else if (contains(t.name, "clogin")) {  // a calendar page, ticked for a day signed in
        tile(contains(t.name, "2") ? Rgba::hex(0x2E6FB5) : Rgba::hex(0x3A9D5D));
        const int x = int(cx - s * 0.3), y = int(cy - s * 0.26), pw = int(s * 0.6),
                  ph = int(s * 0.58);
        c.roundRect(x, y, pw, ph, 4, ink, Rgba::hex(0xE6DCC8));
        c.roundRect(x, y, pw, int(s * 0.16), 4, Rgba::hex(0xD8453A), Rgba::hex(0xB0302A));
        for (double rx : {x + pw * 0.28, x + pw * 0.72})
            c.fillRect(int(rx) - 2, y - int(s * 0.06), 4, int(s * 0.12), dark);
        if (contains(t.name, "2")) {
            star(cx, y + ph * 0.62, s * 0.17, Rgba::hex(0xE8A22E));
        } else {
            const double by = y + ph * 0.62;
            c.polygon({cx - s * 0.17, by, cx - s * 0.1, by - s * 0.07, cx - s * 0.03, by + s * 0.0,
                       cx + s * 0.14, by - s * 0.17, cx + s * 0.2, by - s * 0.1, cx - s * 0.03,
                       by + s * 0.14},
                      Rgba::hex(0x2E8B3E));
        }
    } else if (contains(t.name, "dash")) {  // steps climbing to a flag
        tile(Rgba::hex(0xC0392B));
        const double x0 = cx - s * 0.34, base0 = cy + s * 0.32, step = s * 0.17;
        std::vector<double> stairs{x0, base0};
        for (int k = 0; k < 4; ++k) {
            stairs.insert(stairs.end(), {x0 + k * step, base0 - (k + 1) * step * 0.7,
                                         x0 + (k + 1) * step, base0 - (k + 1) * step * 0.7});
        }
        stairs.insert(stairs.end(), {x0 + 4 * step, base0});
        c.polygon(stairs, ink);
        const double px = x0 + 3.5 * step, top = base0 - 2.8 * step - s * 0.36;
        c.fillRect(int(px), int(top), 3, int(s * 0.36), dark);
        c.polygon({px + 3, top, px + 3 + s * 0.22, top + s * 0.08, px + 3, top + s * 0.16}, gold);
    } else if (contains(t.name, "lottery")) {  // a wheel of fortune under its pointer
        tile(Rgba::hex(0x8E44AD));
        const double r = s * 0.32, wy = cy + s * 0.04;
        c.disc(cx, wy, r + 2, dark, dark);
        for (int k = 0; k < 8; ++k) {
            const double a0 = 2 * std::numbers::pi * k / 8, a1 = 2 * std::numbers::pi * (k + 1) / 8;
            c.polygon({cx, wy, cx + r * std::cos(a0), wy + r * std::sin(a0), cx + r * std::cos(a1),
                       wy + r * std::sin(a1)},
                      k % 2 ? gold : Rgba::hex(0xE74C3C));
        }
        c.disc(cx, wy, s * 0.06, ink, ink);
        c.polygon({cx - s * 0.08, wy - r - s * 0.1, cx + s * 0.08, wy - r - s * 0.1, cx,
                   wy - r + s * 0.06},
                  ink);
    } else if (contains(t.name, "gow")) {  // a gold coin with a square hole
        tile(Rgba::hex(0x9B2335));
        c.disc(cx, cy, s * 0.34, Rgba::hex(0x8A6512), Rgba::hex(0x8A6512));
        c.disc(cx - 1, cy - 1, s * 0.3, Rgba::hex(0xFFE27A), Rgba::hex(0xD9A22E));
        c.disc(cx, cy, s * 0.22, Rgba{0, 0, 0, 0}, Rgba::hex(0xB7862A, 160));
        const int hole = int(s * 0.14);
        c.fillRect(int(cx) - hole / 2 - 2, int(cy) - hole / 2 - 2, hole + 4, hole + 4,
                   Rgba::hex(0x8A6512));
        c.fillRect(int(cx) - hole / 2, int(cy) - hole / 2, hole, hole, Rgba::hex(0x9B2335));
    } else {  // the forge: a hammer over an anvil
        tile(Rgba::hex(0x5D6D7E));
        const double ay = cy + s * 0.12;
        c.polygon({cx - s * 0.36, ay, cx + s * 0.3, ay, cx + s * 0.18, ay + s * 0.12, cx + s * 0.1,
                   ay + s * 0.12, cx + s * 0.16, ay + s * 0.26, cx - s * 0.22, ay + s * 0.26,
                   cx - s * 0.14, ay + s * 0.12, cx - s * 0.2, ay + s * 0.1},
                  dark);
        c.polygon({cx - s * 0.06, ay - s * 0.04, cx + s * 0.3, ay - s * 0.4, cx + s * 0.35,
                   ay - s * 0.35, cx - s * 0.01, ay + s * 0.01},
                  Rgba::hex(0xA0703A));
        c.polygon({cx + s * 0.08, ay - s * 0.5, cx + s * 0.3, ay - s * 0.28, cx + s * 0.2,
                   ay - s * 0.18, cx - s * 0.02, ay - s * 0.4},
                  Rgba::hex(0xD0D6DE));
        for (int k = 0; k < 3; ++k)
            c.disc(cx - s * 0.2 + k * s * 0.08, ay - s * 0.08 - (k % 2) * s * 0.06, s * 0.025,
                   Rgba::hex(0xFFD27A), Rgba::hex(0xE8912D));
    }
    (void)base;
}

Canvas TextureArt::picture(const std::string& text, int width, int height, Rgba family,
                           GlyphRenderer& glyphs) {
    Canvas c(width, height);
    int b = std::clamp(std::min(width, height) / 25, 2, 8);
    if (text.empty()) {
        // A scene's or a page's ground: the screens lay their light words straight on it.
        c.gradientRect(0, 0, width, height, family.shade(-0.2).darkenedTo(kUnderLight),
                       family.shade(-0.6).darkenedTo(kUnderLight));
        c.disc(width / 2.0, height * 0.42, std::min(width, height) * 0.3,
               family.shade(0.1).darkenedTo(kUnderLight),
               family.shade(-0.4).darkenedTo(kUnderLight));
    } else {
        c.gradientRect(0, 0, width, height, family.shade(0.3), family.shade(-0.45));
        c.disc(width / 2.0, height * 0.42, std::min(width, height) * 0.3, family.shade(0.6),
               family.shade(-0.1));
    }
    c.frameRect(0, 0, width, height, b, family.shade(-0.6));
    c.frameRect(b, b, width - 2 * b, height - 2 * b, 1, Rgba::hex(0xFFE9A0));
    int size = std::clamp(std::min(width, height) / 6, 10, 40);
    label(c, glyphs, text, 2 * b, height - 2 * b - size - 8, width - 4 * b, size + 6, size, kInk);
    return c;
}

Canvas TextureArt::battleField(int width, int height) {
    Canvas c(width, height);
    const int half = height * 43 / 100;  // the two sides meet around y 416
    c.gradientRect(0, 0, width, half, Rgba::hex(0x1B2338), Rgba::hex(0x3A3F4A));
    c.gradientRect(0, half, width, height - half, Rgba::hex(0x4A3F3A), Rgba::hex(0x2A1C18));
    // The sides' tints: blue over the rival's rows, red over the player's.
    c.fillRect(0, height / 12, width, height / 4, Rgba::hex(0x4A6FA5, 40));
    c.fillRect(0, half + height / 12, width, height / 3, Rgba::hex(0xC0392B, 36));
    // Where the sides meet: a trodden band with an edge line on each side.
    const int band = std::max(height / 40, 6);
    c.fillRect(0, half - band, width, 2 * band, Rgba::hex(0x6B5A48, 200));
    c.fillRect(0, half - band, width, 2, Rgba::hex(0xD9C08C, 150));
    c.fillRect(0, half + band - 2, width, 2, Rgba::hex(0xD9C08C, 150));
    // The gathering ring, in the column where a group skill's user stands: a circle on the
    // ground seen at a slant, a faint rim along the band, so that the fighters' plates and
    // frames above and below it read over it rather than against a shape.
    const double cx = width * 0.5375, rx = std::min(width, height) * 0.14, ry = double(band);
    std::vector<double> rim;
    for (double scale : {1.0, 0.94})
        for (int k = 0; k <= 48; ++k) {
            const double a = 2 * std::numbers::pi * k / 48;
            rim.push_back(cx + rx * scale * std::cos(a));
            rim.push_back(half + ry * scale * std::sin(a));
        }
    c.polygon(rim, Rgba::hex(0xD9C08C, 110));
    // A dark rim, so that the field reads as one picture on any stage colour.
    c.frameRect(0, 0, width, height, std::clamp(std::min(width, height) / 80, 2, 8),
                Rgba::hex(0x120C0A));
    return c;
}

Canvas TextureArt::backdrop(int width, int height) {
    Canvas c(width, height);
    const double w = width, h = height, horizon = h * 0.56;
    // The sky reaches below the farthest hills' lowest dip; the hills cover the rest.
    const int skyBottom = int(horizon + h * 0.06);
    c.gradientRect(0, 0, width, skyBottom, Rgba::hex(0x0B1030), Rgba::hex(0x4A2E5E));
    c.gradientRect(0, skyBottom - int(h * 0.18), width, int(h * 0.18), Rgba::hex(0xE8915A, 0),
                   Rgba::hex(0xE8915A, 90));
    // Stars, scattered the same way every time, thinning toward the horizon.
    uint32_t seed = 12345;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    for (int k = 0; k < 140; ++k) {
        const double x = next() / 65535.0 * w, y = next() / 65535.0 * horizon * 0.8;
        const double r = 0.8 + next() / 65535.0 * 1.6;
        const auto a = uint8_t(120 + 135 * (1 - y / horizon) * (next() / 65535.0));
        c.disc(x, y, r, Rgba{255, 250, 230, a}, Rgba{255, 250, 230, 0});
    }
    // Three ranges of hills, each nearer one darker and lower.
    const auto range = [&](double top, double amplitude, double phase, Rgba colour) {
        std::vector<double> pts{0, h};
        for (int x = 0; x <= width; x += 8)
            pts.insert(pts.end(),
                       {double(x), top - amplitude * (0.6 * std::sin(x / w * 7 + phase) +
                                                      0.4 * std::sin(x / w * 17 + phase * 2))});
        pts.insert(pts.end(), {w, h});
        c.polygon(pts, colour);
    };
    range(horizon, h * 0.05, 0.4, Rgba::hex(0x3A2A52));
    range(horizon + h * 0.06, h * 0.04, 2.1, Rgba::hex(0x261B38));
    range(horizon + h * 0.13, h * 0.03, 4.0, Rgba::hex(0x1C1429));
    c.gradientRect(0, int(horizon + h * 0.16), width, height - int(horizon + h * 0.16),
                   Rgba{0, 0, 0, 0}, Rgba{0, 0, 0, 150});
    return c;
}

}  // namespace tools::artgen
