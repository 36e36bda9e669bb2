#include "TextureArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tools::artgen {

namespace {
const Rgba kInk{255, 255, 255, 255};
const Rgba kShadow{0, 0, 0, 160};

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
        std::vector<double> edge;
        for (size_t k = 0; k < shape.size(); k += 2) {
            edge.push_back(cx + (shape[k] - cx) * 1.15);
            edge.push_back(cy + (shape[k + 1] - cy) * 1.15);
        }
        c.polygon(edge, base.shade(-0.6));
        c.polygon(shape, kInk);
    };
    if (t.look == "up") {
        c.roundRect(0, 0, w, h, r, base.shade(-0.45), base.shade(-0.6));
        c.roundRect(b, b, w - 2 * b, h - 2 * b, r - b, base.shade(0.35), base.shade(-0.2));
        c.roundRect(b * 2, b, w - 4 * b, std::max(1, h / 3), r - b, Rgba{255, 255, 255, 70},
                    Rgba{255, 255, 255, 0});
        label(c, glyphs, t.caption, 2 * b, b, w - 4 * b, h - 2 * b, captionSize(t), kInk);
        arrow(0);
    } else if (t.look == "selected") {
        // Chosen: lit gold, a bright rim and a bar along the bottom edge, dark words.
        c.roundRect(0, 0, w, h, r, base.shade(-0.35), base.shade(-0.55));
        c.roundRect(b, b, w - 2 * b, h - 2 * b, r - b, base.shade(0.55), base.shade(0.05));
        c.frameRect(b, b, w - 2 * b, h - 2 * b, std::max(1, b / 2), Rgba::hex(0xFFF6D0));
        c.fillRect(3 * b, h - 3 * b, w - 6 * b, std::max(2, b), Rgba::hex(0xFFFFFF, 220));
        label(c, glyphs, t.caption, 2 * b, b, w - 4 * b, h - 2 * b, captionSize(t),
              Rgba::hex(0x4A2A08));
    } else if (t.look == "down") {
        // Pressed: darker, lit from below, the label sunk by a few pixels.
        c.roundRect(0, 0, w, h, r, base.shade(-0.65), base.shade(-0.5));
        c.roundRect(b, b, w - 2 * b, h - 2 * b, r - b, base.shade(-0.45), base.shade(0.05));
        c.frameRect(b, b, w - 2 * b, std::max(1, b), 1, Rgba{0, 0, 0, 90});
        label(c, glyphs, t.caption, 2 * b, 2 * b + 2, w - 4 * b, h - 3 * b, captionSize(t),
              Rgba::hex(0xFFF2A8));
        arrow(2);
    } else {
        Rgba g = base.grey();
        c.roundRect(0, 0, w, h, r, g.shade(-0.4), g.shade(-0.5));
        c.roundRect(b, b, w - 2 * b, h - 2 * b, r - b, g.shade(0.1), g.shade(-0.15));
        for (int x = -h; x < w; x += 8)  // faint hatching
            for (int k = 0; k < h; ++k) c.blend(x + k, k, Rgba{0, 0, 0, 30});
        label(c, glyphs, t.caption, 2 * b, b, w - 4 * b, h - 2 * b, captionSize(t),
              Rgba::hex(0xC8C8C8));
    }
}

void TextureArt::panel(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs) {
    int w = t.width, h = t.height;
    int b = std::clamp(std::min(w, h) / 12, 1, 4);
    c.gradientRect(0, 0, w, h, base.shade(0.15), base.shade(-0.25));
    c.frameRect(0, 0, w, h, b, base.shade(-0.55));
    if (w > 4 * b && h > 4 * b) c.frameRect(b, b, w - 2 * b, h - 2 * b, 1, base.shade(0.5));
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
    } else if (2 * w > 3 * h || 2 * h > 3 * w) {  // badges, banners and bars: a shaded capsule
        c.roundRect(1, 1, w - 2, h - 2, std::min(w, h) / 2, base.shade(0.4), base.shade(-0.3));
    } else {
        c.disc(cx, cy, r, base.shade(-0.6), base.shade(-0.6));
        c.disc(cx - r * 0.1, cy - r * 0.1, r * 0.85, base.shade(0.55), base.shade(-0.2));
    }
    // A captioned icon (a title picture, a button drawn as a shape) has its words across it.
    label(c, glyphs, t.caption, 1, 1, w - 2, h - 2, captionSize(t), kInk);
}

void TextureArt::nine(Canvas& c, const Manifest::Texture& t, Rgba base, GlyphRenderer& glyphs) {
    // The centre row and column stretch, so everything drawn there is even along the stretch:
    // a border band along every edge and a flat centre. The corners carry the ornaments.
    int w = t.width, h = t.height, g = std::max(t.grid, 4);
    int band = std::max(2, g / 3);
    c.fillRect(0, 0, w, h, base.shade(-0.1));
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

Canvas TextureArt::picture(const std::string& text, int width, int height, Rgba family,
                           GlyphRenderer& glyphs) {
    Canvas c(width, height);
    int b = std::clamp(std::min(width, height) / 25, 2, 8);
    c.gradientRect(0, 0, width, height, family.shade(0.3), family.shade(-0.45));
    c.disc(width / 2.0, height * 0.42, std::min(width, height) * 0.3, family.shade(0.6),
           family.shade(-0.1));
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
    // The gathering ring in the middle of the field.
    const double cx = width * 0.53, r = std::min(width, height) * 0.16;
    c.disc(cx, half, r, Rgba::hex(0xD9C08C, 60), Rgba::hex(0xD9C08C, 110));
    c.disc(cx, half, r - 4, Rgba::hex(0x3A3230, 210), Rgba::hex(0x4A3F3A, 160));
    // A dark rim, so that the field reads as one picture on any stage colour.
    c.frameRect(0, 0, width, height, std::clamp(std::min(width, height) / 80, 2, 8),
                Rgba::hex(0x120C0A));
    return c;
}

}  // namespace tools::artgen
