/*
 * Draws placeholder portraits and icons from JSON configuration rows, built from plain shapes on a
 * Canvas. The draw method picks a painter by look; the card painters first derive a Figure from
 * the row and paint it with drawFigure, while the icon painters choose a mark by the row's type.
 * Variation comes from hashes of the row's id or name and not from a random source, so the same
 * row gives the same picture on each run. A card's face, head and leader picture therefore show
 * the same person. Painters work from back to front, so the order of their calls is part of the
 * result.
 */
#include "Portraits.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tools::artgen {

namespace {

using Json = nlohmann::ordered_json;

const Rgba kWhite{255, 255, 255, 255};
const Rgba kInkDark = Rgba::hex(0x1E1410);

// A small deterministic generator (splitmix64) for the variations of one picture.
class Dice {
public:
    // Equal seeds give equal sequences, so the order in which numbers are drawn decides what each
    // of them means.
    explicit Dice(uint64_t seed) : _state(seed) {}
    uint64_t next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must be above zero, as it is a divisor. The result lies in 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the power 53,
    // so the result is below 1.
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

private:
    uint64_t _state;
};

// An XOR-and-multiply hash over the bytes. It is spelled out because std::hash may give other
// values with another library; changing it changes the figures and the icon colours.
uint64_t hashOf(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// A number is returned as its JSON digits, so an id of 12 and one of "12" lead to the same seed.
// Missing keys and other types give an empty string.
std::string text(const Json& row, const char* key) {
    if (!row.is_object() || !row.contains(key)) return "";
    const Json& v = row[key];
    return v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : "";
}

// Reads a number or a numeric string. Whatever cannot be read becomes 0, which the painters handle
// in their default cases.
int number(const Json& row, const char* key) {
    if (!row.is_object() || !row.contains(key)) return 0;
    const Json& v = row[key];
    if (v.is_number()) return v.get<int>();
    if (v.is_string()) {
        try {
            return std::stoi(v.get<std::string>());
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

// The row's own seed: its table's kind and its id.
Dice diceOf(const Json& row, const char* kind) {
    // The multiplication binds before the XOR and spreads the id's hash, so kind and id do not
    // play the same part. Rows without an id share one seed per kind.
    return Dice(hashOf(kind) ^ hashOf(text(row, "id")) * 0x9E3779B97F4A7C15ull);
}

// The first `count` characters of a name (its first word: a skill's element, a material).
std::string firstCharacters(const std::string& name, size_t count) {
    // Counts code points, not bytes: a Chinese character mostly takes three bytes in UTF-8, and
    // cutting between them would leave broken text. A shorter name is returned whole.
    const std::u32string chars = GlyphRenderer::decodeUtf8(name);
    std::string out;
    for (size_t k = 0; k < std::min(count, chars.size()); ++k)
        out += GlyphRenderer::encodeUtf8(chars[k]);
    return out;
}

std::string firstCharacter(const std::string& name) {
    return firstCharacters(name, 1);
}

// The number of pips on a card, from 4 for A down to 1 for D or an unknown letter.
int grade(const std::string& rarity) {
    return rarity == "A" ? 4 : rarity == "B" ? 3 : rarity == "C" ? 2 : 1;
}

// A colour of a hue wheel position in [0, 1), at a saturation and value in [0, 1].
Rgba hsv(double h, double s, double v) {
    // The wheel is split into six sectors, i the sector and f the place within it. Positions past
    // 1 wrap round. Example: hsv(0.5, 0.7, 0.72) gives i = 3, f = 0, p = 0.216, q = 0.72, so the
    // colour is 55, 183, 183.
    h = std::fmod(h, 1.0) * 6;
    const int i = static_cast<int>(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (i % 6) {
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        case 5:
            r = v, g = p, b = q;
            break;
        default:
            break;
    }
    return {uint8_t(r * 255), uint8_t(g * 255), uint8_t(b * 255), 255};
}

Rgba withAlpha(Rgba c, uint8_t a) {
    c.a = a;
    return c;
}

std::vector<double> ellipsePoints(double cx, double cy, double rx, double ry, double from = 0,
                                  double to = 2 * std::numbers::pi, int steps = 36) {
    // Returns x and y in turn, steps + 1 points with both ends included. As y grows downwards,
    // angles from pi to 2 pi run over the top from left to right, which the headgear uses for its
    // domes.
    std::vector<double> pts;
    for (int k = 0; k <= steps; ++k) {
        const double a = from + (to - from) * k / steps;
        pts.push_back(cx + rx * std::cos(a));
        pts.push_back(cy + ry * std::sin(a));
    }
    return pts;
}

// A bar from one point to another, `width` across.
void bar(Canvas& c, double x0, double y0, double x1, double y1, double width, Rgba colour) {
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // Two equal points have no direction, and the division by len below would fail.
    if (len <= 0) return;
    // The normal of the line, scaled to half the width. A bar from (0, 0) to (10, 0) of width 4
    // gets ny = 2, so its corners lie at y = 2 and y = -2.
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    c.polygon({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}, colour);
}

// A star of `points` points.
void star(Canvas& c, double cx, double cy, double outer, double inner, int points, Rgba colour) {
    std::vector<double> pts;
    for (int k = 0; k < 2 * points; ++k) {
        // Starts at the top and goes round in half steps, even corners on the outer radius and odd
        // ones on the inner.
        const double a = -std::numbers::pi / 2 + k * std::numbers::pi / points;
        const double r = k % 2 ? inner : outer;
        pts.push_back(cx + r * std::cos(a));
        pts.push_back(cy + r * std::sin(a));
    }
    c.polygon(pts, colour);
}

// The name's first character on a square seal of the colour, white with a dark edge.
void seal(Canvas& c, GlyphRenderer& glyphs, const std::string& ch, double x, double y, double size,
          Rgba colour) {
    // Two nested rounded squares make the dark border. Size 48 gives corner radius 8, border 2, an
    // inner square of 44 with radius 6, and a character of 38 pixels.
    const int s = static_cast<int>(size), r = std::max(2, s / 6);
    c.roundRect(int(x), int(y), s, s, r, colour.shade(-0.55), colour.shade(-0.7));
    const int b = std::max(2, s / 18);
    c.roundRect(int(x) + b, int(y) + b, s - 2 * b, s - 2 * b, r - b, colour.shade(0.15),
                colour.shade(-0.2));
    // A row without a name still gets its blank seal.
    if (ch.empty()) return;
    const int px = std::max(8, s * 4 / 5);
    // Eight dark copies shifted by one pixel form the outline. They must be drawn before the white
    // one, which would otherwise be covered.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy)
                glyphs.drawCentred(c, ch, int(x) + dx, int(y) + dy + s / 40, s, s, px, kInkDark,
                                   true);
    glyphs.drawCentred(c, ch, int(x), int(y) + s / 40, s, s, px, kWhite, true);
}

// One rarity pip: a small diamond.
void pip(Canvas& c, double cx, double cy, double r, Rgba colour) {
    // A dark diamond with a lighter one of 70 percent on top, which leaves a dark edge.
    c.polygon({cx, cy - r, cx + r, cy, cx, cy + r, cx - r, cy}, colour.shade(-0.5));
    const double i = r * 0.7;
    c.polygon({cx, cy - i, cx + i, cy, cx, cy + i, cx - i, cy}, colour.shade(0.35));
}

// A tone of a camp's colour: the red camp's run from crimson to orange, the blue camp's from
// cyan to indigo (t in [0, 1]).
Rgba campTone(int camp, double t, double value = 0.72) {
    // The red range runs from 0.955 to 1.065 and so crosses the end of the wheel; hsv wraps it
    // round.
    return camp == 1 ? hsv(0.955 + 0.11 * t, 0.72, value) : hsv(0.5 + 0.2 * t, 0.7, value);
}

// What varies from one card's figure to another's.
struct Figure {
    // Fixed colours of one person, worked out once by figureOf so that each drawing of the card
    // agrees.
    Rgba robe, trim, armour, skin, hair, halo;
    int headgear = 0;  // helmet, topknot, wide hat, hood, headband
    int weapon = 1;    // the card's kind: 1 sword, 2 spear, 3 fan
    bool mirrored = false;
    double build = 0;  // how broad, -1 to 1
    int cape = 0;      // none, of the trim's colour, of the armour's
    bool hem = false;  // a band of the trim's colour along the robe's hem
};

Figure figureOf(const Json& row) {
    // The seed kind "figure" is used here alone, so changes to the halo's dice leave the person as
    // it is. Within this method each draw moves the sequence on: a new draw in the middle would
    // alter the later traits of existing cards.
    Dice dice = diceOf(row, "figure");
    const int camp = number(row, "camp") == 1 ? 1 : 2;
    const Rgba base = Portraits::campColour(camp);
    static const uint32_t redTrims[] = {0xE8B04A, 0xF2D27A, 0xF08A3C, 0xF4EBD0, 0x5FBF8F};
    static const uint32_t blueTrims[] = {0x9FD3E8, 0xD8E6F0, 0x5FC7B8, 0xC9B6F0, 0xE8C45A};
    static const uint32_t skins[] = {0xF2D3B1, 0xE8C39E, 0xD9A97E, 0xC48E63};
    static const uint32_t hairs[] = {0x2A1F1A, 0x4A3322, 0x1A1A24, 0x6B6B70};
    static const double shades[] = {-0.3, -0.15, 0, 0.12};
    Figure f;
    f.robe = campTone(camp, dice.unit()).shade(shades[dice.below(4)]);
    // The halo's tone reaches further round the wheel than the robe's: gold to pink behind the
    // red camp, teal to violet behind the blue.
    const double t = dice.unit();
    f.halo = camp == 1 ? hsv(0.88 + 0.26 * t, 0.65, 0.88) : hsv(0.42 + 0.36 * t, 0.6, 0.85);
    f.trim = Rgba::hex((camp == 1 ? redTrims : blueTrims)[dice.below(5)]);
    // Takes one number for the darkened camp colour but two for grey steel, so the traits below
    // depend on this choice too.
    f.armour = dice.below(2) ? base.shade(-0.5) : Rgba::hex(0x8C939C).shade(-0.1 * dice.below(3));
    f.skin = Rgba::hex(skins[dice.below(4)]);
    f.hair = Rgba::hex(hairs[dice.below(4)]);
    f.headgear = dice.below(5);
    // A missing or unreadable kind is 0 and becomes a sword; values above 3 become a fan.
    f.weapon = std::clamp(number(row, "cardType"), 1, 3);
    f.mirrored = dice.below(2) == 1;
    // Stretches [0, 1) to [-1, 1), which drawFigure turns into a shoulder half width between 1.65
    // and 2.05 head radii.
    f.build = dice.unit() * 2 - 1;
    f.cape = dice.below(3);
    f.hem = dice.below(2) == 1;
    return f;
}

// The figure around its head's centre (cx, hy) of radius r; the robe runs down to `bottom`.
void drawFigure(Canvas& c, const Figure& f, double cx, double hy, double r, double bottom) {
    // All measures are multiples of the head radius, so the figure scales as one. With r = 10 and
    // build 0 the shoulders lie 14.5 below the head's centre, 18.5 to each side, and the robe
    // widens to 27 at the bottom. The side mirrors the weapon, the plume and the headband's tails.
    const double side = f.mirrored ? -1 : 1;
    const double shoulderY = hy + 1.45 * r, topHalf = (1.85 + 0.2 * f.build) * r;
    const double bottomHalf = (2.7 + 0.35 * f.build) * r;
    // The weapon behind the body: a spear's pole, or the sword's blade.
    if (f.weapon == 2) {
        // The spear stands on the opposite side from the sword and the fan. Its tip reaches 3.2 r
        // above the head's centre, the highest point of the figure, so callers need that much room
        // above it.
        const double x = cx - side * 2.7 * r;
        bar(c, x, hy - 2.2 * r, x, bottom, 0.22 * r, Rgba::hex(0x7A5230));
        c.polygon({x - 0.35 * r, hy - 2.0 * r, x, hy - 3.2 * r, x + 0.35 * r, hy - 2.0 * r},
                  Rgba::hex(0xD8DDE3));
        c.disc(x, hy - 1.9 * r, 0.3 * r, f.trim, f.trim.shade(-0.3));
    }
    // A cape behind the robe.
    if (f.cape)
        c.polygon(
            {cx - topHalf * 1.1, shoulderY, cx + topHalf * 1.1, shoulderY, cx + bottomHalf * 1.3,
             bottom - 0.6 * r, cx - bottomHalf * 1.3, bottom - 0.6 * r},
            f.cape == 1 ? f.trim.shade(-0.35) : f.armour.shade(-0.15));
    // Robe, its sash and belt.
    c.polygon({cx - topHalf, shoulderY, cx + topHalf, shoulderY, cx + bottomHalf, bottom,
               cx - bottomHalf, bottom},
              f.robe);
    // A darker inverted V over the robe, whose notch ends 2 r below the shoulders, suggests the
    // folds.
    c.polygon({cx - 0.55 * topHalf, shoulderY, cx + 0.55 * topHalf, shoulderY,
               cx + 0.7 * bottomHalf, bottom, cx + 0.45 * bottomHalf, bottom, cx, shoulderY + 2 * r,
               cx - 0.45 * bottomHalf, bottom, cx - 0.7 * bottomHalf, bottom},
              f.robe.shade(-0.25));
    bar(c, cx, shoulderY, cx, bottom, 0.45 * r, f.trim);
    if (f.hem) {
        // Lies just above the bottom, but at most 7.5 r below the shoulders.
        const double y = std::min(bottom, shoulderY + 8 * r) - 0.5 * r;
        // Follows the robe's slanted side by interpolation, so the band ends at its edges. With r
        // = 10, shoulders at 50, bottom at 200 and build 0, y is 125 and half is 18.5 + 8.5 * 75 /
        // 150 = 22.75. The bottom must lie below the shoulders, or this divides by zero.
        const double half =
            topHalf + (bottomHalf - topHalf) * (y - shoulderY) / (bottom - shoulderY);
        bar(c, cx - half, y, cx + half, y, 0.7 * r, f.trim);
    }
    // The belt sits at a fixed 2.6 r below the shoulders and takes its width from the same
    // interpolation.
    const double beltY = shoulderY + 2.6 * r;
    const double beltHalf = topHalf + (bottomHalf - topHalf) * (2.6 * r) / (bottom - shoulderY);
    bar(c, cx - beltHalf, beltY, cx + beltHalf, beltY, 0.42 * r, f.armour);
    c.disc(cx, beltY, 0.3 * r, f.trim, f.trim.shade(-0.35));
    // Shoulders, and a warrior's shoulder plates.
    c.polygon({cx - topHalf * 1.25, shoulderY + 0.6 * r, cx + topHalf * 1.25, shoulderY + 0.6 * r,
               cx + topHalf * 0.8, shoulderY - 0.35 * r, cx - topHalf * 0.8, shoulderY - 0.35 * r},
              f.armour);
    if (f.weapon == 1)
        for (double s : {-1.0, 1.0})
            c.disc(cx + s * topHalf * 1.05, shoulderY + 0.25 * r, 0.55 * r, f.trim.shade(0.2),
                   f.trim.shade(-0.35));
    // A hood falls behind the head.
    const double pi = std::numbers::pi;
    // This back part has to be painted before the head; the band over the brow follows with the
    // other headgear.
    if (f.headgear == 3)
        c.polygon(ellipsePoints(cx, hy + 0.15 * r, 1.32 * r, 1.35 * r), f.robe.shade(-0.35));
    // Neck, head, eyes and brows.
    c.fillRect(int(cx - 0.35 * r), int(hy + 0.6 * r), int(0.7 * r) + 1, int(0.9 * r),
               f.skin.shade(-0.12));
    c.disc(cx, hy, r, f.skin, f.skin.shade(-0.15));
    // Eye and brow are drawn once per side. The brow rises outwards, from 0.22 r to 0.3 r above
    // the centre.
    for (double s : {-1.0, 1.0}) {
        c.disc(cx + s * 0.38 * r, hy + 0.08 * r, 0.12 * r, kInkDark, kInkDark);
        bar(c, cx + s * 0.2 * r, hy - 0.22 * r, cx + s * 0.6 * r, hy - 0.3 * r, 0.1 * r, f.hair);
    }
    bar(c, cx - 0.2 * r, hy + 0.5 * r, cx + 0.2 * r, hy + 0.5 * r, 0.08 * r, f.skin.shade(-0.45));
    // Headgear.
    switch (f.headgear) {
        case 0:  // a helmet with a plume
            // The half ellipse is the dome, and the bar after it covers its straight lower edge.
            c.polygon(ellipsePoints(cx, hy - 0.15 * r, 1.12 * r, 1.0 * r, pi, 2 * pi), f.armour);
            bar(c, cx - 1.15 * r, hy - 0.15 * r, cx + 1.15 * r, hy - 0.15 * r, 0.3 * r,
                f.armour.shade(-0.3));
            c.polygon({cx - 0.2 * r, hy - 1.05 * r, cx + side * 0.9 * r, hy - 2.1 * r,
                       cx + 0.25 * r, hy - 0.95 * r},
                      f.trim);
            break;
        case 1:  // a topknot and its pin
            c.polygon(ellipsePoints(cx, hy - 0.1 * r, 1.05 * r, 0.95 * r, pi, 2 * pi), f.hair);
            c.disc(cx, hy - 1.2 * r, 0.42 * r, f.hair, f.hair.shade(-0.2));
            bar(c, cx - 0.7 * r, hy - 1.25 * r, cx + 0.7 * r, hy - 1.1 * r, 0.12 * r, f.trim);
            break;
        case 2:  // a wide hat
            c.polygon(ellipsePoints(cx, hy - 0.55 * r, 1.9 * r, 0.32 * r), f.robe.shade(-0.4));
            c.polygon({cx - 0.75 * r, hy - 0.55 * r, cx + 0.75 * r, hy - 0.55 * r, cx + 0.5 * r,
                       hy - 1.45 * r, cx - 0.5 * r, hy - 1.45 * r},
                      f.robe.shade(-0.3));
            bar(c, cx - 0.75 * r, hy - 0.7 * r, cx + 0.75 * r, hy - 0.7 * r, 0.2 * r, f.trim);
            break;
        case 3: {  // a hood: a band over the brow, open over the face
            std::vector<double> band =
                ellipsePoints(cx, hy + 0.1 * r, 1.3 * r, 1.35 * r, pi, 2 * pi);
            const std::vector<double> inner =
                ellipsePoints(cx, hy + 0.1 * r, 0.95 * r, 0.8 * r, pi, 2 * pi);
            // The inner arc is walked backwards, one x and y pair at a time, so that outline and
            // opening join into one band. Appended forwards, the polygon would cross itself.
            for (size_t k = inner.size(); k >= 2; k -= 2) {
                band.push_back(inner[k - 2]);
                band.push_back(inner[k - 1]);
            }
            c.polygon(band, f.robe.shade(-0.35));
            bar(c, cx - 0.9 * r, hy - 0.62 * r, cx + 0.9 * r, hy - 0.62 * r, 0.14 * r, f.trim);
            break;
        }
        default:  // a headband with its tails
            c.polygon(ellipsePoints(cx, hy - 0.1 * r, 1.05 * r, 0.95 * r, pi, 2 * pi), f.hair);
            bar(c, cx - 1.02 * r, hy - 0.42 * r, cx + 1.02 * r, hy - 0.42 * r, 0.26 * r, f.trim);
            bar(c, cx - side * 0.95 * r, hy - 0.4 * r, cx - side * 1.8 * r, hy + 0.3 * r, 0.18 * r,
                f.trim);
            break;
    }
    // The weapon in front: a sword held across, or a fan.
    if (f.weapon == 1) {
        // The blade runs from a low outer point to a tip above the head, nearer the middle. The
        // parts below are placed along this line: the groove over 90 percent of it, the guard at
        // 12 percent, and the grip 12 percent past the lower end.
        const double x0 = cx + side * 2.4 * r, y0 = shoulderY + 4.2 * r;
        const double x1 = cx + side * 1.1 * r, y1 = hy - 1.8 * r;
        bar(c, x0, y0, x1, y1, 0.28 * r, Rgba::hex(0xD8DDE3));
        bar(c, x0, y0, x0 + (x1 - x0) * 0.9, y0 + (y1 - y0) * 0.9, 0.08 * r, Rgba::hex(0x9AA3AD));
        const double gx = x0 + (x1 - x0) * 0.12, gy = y0 + (y1 - y0) * 0.12;
        bar(c, gx - 0.6 * r, gy - 0.15 * r, gx + 0.6 * r, gy + 0.15 * r, 0.22 * r, f.trim);
        bar(c, x0, y0, x0 - (x1 - x0) * 0.12, y0 - (y1 - y0) * 0.12, 0.24 * r, Rgba::hex(0x4A3020));
    } else if (f.weapon == 3) {
        const double fx = cx + side * 2.3 * r, fy = shoulderY + 2.6 * r;
        // The two ranges mirror each other about the vertical: 3 pi less 1.6 pi is 1.4 pi, and 3
        // pi less 1.1 pi is 1.9 pi.
        const double from = side > 0 ? 1.1 * pi : 1.4 * pi, to = side > 0 ? 1.6 * pi : 1.9 * pi;
        std::vector<double> fan = ellipsePoints(fx, fy, 1.7 * r, 1.7 * r, from, to, 16);
        // The pivot closes the arc to a wedge; the ribs then start from the same point.
        fan.push_back(fx);
        fan.push_back(fy);
        c.polygon(fan, f.trim.shade(0.2));
        for (int k = 0; k <= 4; ++k) {
            const double a = from + (to - from) * k / 4;
            bar(c, fx, fy, fx + 1.65 * r * std::cos(a), fy + 1.65 * r * std::sin(a), 0.07 * r,
                f.trim.shade(-0.4));
        }
    }
}

// The halo behind a figure: a disc of its tone of the camp's colour and rays of the trim's.
void halo(Canvas& c, const Figure& f, Dice& dice, double cx, double cy, double r) {
    c.disc(cx, cy, r, withAlpha(f.halo.shade(0.3), 210), withAlpha(f.halo.shade(-0.15), 130));
    // Takes two numbers from the caller's dice: 6 to 12 rays, and a turn of less than one gap
    // between rays. Both colours are partly transparent, so a ground below shows through.
    const int rays = 6 + dice.below(7);
    const double turn = dice.unit();
    for (int k = 0; k < rays; ++k) {
        const double a = 2 * std::numbers::pi * (k + turn) / rays;
        bar(c, cx + 0.45 * r * std::cos(a), cy + 0.45 * r * std::sin(a),
            cx + 0.95 * r * std::cos(a), cy + 0.95 * r * std::sin(a), 0.08 * r,
            withAlpha(f.trim, 120));
    }
}

// A rim of the rarity's colour around an opaque icon.
void rim(Canvas& c, Rgba colour) {
    // The band is a sixteenth of the shorter side and at least 2 pixels: 4 for an icon of 64. Thin
    // lines, dark outside and light inside, set it off.
    const int w = c.width(), h = c.height(), b = std::max(2, std::min(w, h) / 16);
    c.frameRect(0, 0, w, h, b, colour);
    c.frameRect(0, 0, w, h, 1, colour.shade(-0.6));
    c.frameRect(b, b, w - 2 * b, h - 2 * b, 1, colour.shade(0.5));
}

// An icon's ground: a shaded square of the colour with a lighter disc behind its mark.
Canvas ground(int w, int h, Rgba colour) {
    // The gradient covers the whole canvas, so the icons are opaque where a card's face is not.
    Canvas c(w, h);
    c.gradientRect(0, 0, w, h, colour.shade(0.3), colour.shade(-0.45));
    c.disc(w * 0.55, h * 0.55, std::min(w, h) * 0.36, colour.shade(0.45), colour.shade(0.05));
    return c;
}

// The seal takes 42 percent of the shorter side; the icon painters reduce it a little further to
// leave room for their marks.
double sealSize(int w, int h) {
    return std::min(w, h) * 0.42;
}

}  // namespace

// A camp other than 1 counts as the blue one, the same rule as in figureOf and campTone.
Rgba Portraits::campColour(int camp) {
    return camp == 1 ? Rgba::hex(0xB8322A) : Rgba::hex(0x2F5FB5);
}

// D and unknown letters share the last colour.
Rgba Portraits::rarityColour(const std::string& rarity) {
    if (rarity == "A") return Rgba::hex(0xE8A22E);
    if (rarity == "B") return Rgba::hex(0x9B4FC8);
    if (rarity == "C") return Rgba::hex(0x2E9AD8);
    return Rgba::hex(0x4FA84A);
}

// Brings both notations to a letter: A to D stay, and 4 down to 2 become A to C. Everything else,
// a missing field included, is D. A row with rarity 3 is thus "B" and gets three pips.
std::string Portraits::rarityOf(const Json& row) {
    const std::string r = text(row, "rarity");
    if (r == "A" || r == "B" || r == "C" || r == "D") return r;
    if (r == "4") return "A";
    if (r == "3") return "B";
    if (r == "2") return "C";
    return "D";
}

// "item" and any unknown look end at the item icon, so a picture of the asked size is produced in
// each case.
Canvas Portraits::draw(const std::string& look, const Json& row, int width, int height,
                       GlyphRenderer& glyphs) {
    if (look == "face") return cardFace(row, width, height, glyphs);
    if (look == "head") return cardHead(row, width, height, glyphs);
    if (look == "skill") return skillIcon(row, width, height, glyphs);
    if (look == "equipment") return equipmentIcon(row, width, height, glyphs);
    if (look == "leader") return leader(row, width, height, glyphs);
    return itemIcon(row, width, height, glyphs);
}

Canvas Portraits::cardFace(const Json& row, int w, int h, GlyphRenderer& glyphs) {
    Canvas c(w, h);  // a clear ground: the frame behind the picture shows through
    const Figure f = figureOf(row);
    // These dice serve only the halo; the figure has its own.
    Dice dice = diceOf(row, "face");
    const std::string rarity = rarityOf(row);
    const Rgba rare = rarityColour(rarity);
    // Limited by width and height, so the figure fits wide and tall pictures. At 200 x 300 the
    // radius is min(21, 22.5) = 21 and the spear's tip lies at 111 - 67.2 = 43.8.
    const double r = std::min(w * 0.105, h * 0.075);
    const double cx = w * 0.46, hy = h * 0.37;
    // The halo must be painted before the figure, which stands in front of it.
    halo(c, f, dice, cx, h * 0.41, std::min(w * 0.4, h * 0.29));
    drawFigure(c, f, cx, hy, r, h * 0.985);
    // The seal with the name's first character right of the middle (the home page's line-up
    // shows the picture's right three quarters), clear of the right fifth, where the line-up
    // window hangs the rarity banner; the rarity's letter at the top left, the pips below the
    // seal.
    const double s = std::min(w, h) * 0.32, sx = w * 0.79 - s, top = h * 0.02;
    seal(c, glyphs, firstCharacter(text(row, "name")), sx, top, s, rare);
    const int bw = int(w * 0.15), bh = int(h * 0.1), bx = int(w * 0.03);
    c.roundRect(bx, int(top), bw, bh, bw / 4, rare.shade(-0.5), rare.shade(-0.65));
    c.roundRect(bx + 2, int(top) + 2, bw - 4, bh - 4, bw / 4 - 2, rare.shade(0.2),
                rare.shade(-0.2));
    glyphs.drawCentred(c, rarity, bx, int(top), bw, bh, bh * 4 / 5, kWhite, true);
    const double pr = w * 0.035;
    // Centres the row of pips under the seal: four pips sit at -1.5, -0.5, 0.5 and 1.5 steps, a
    // single one at 0.
    for (int k = 0; k < grade(rarity); ++k)
        pip(c, sx + s / 2 + (k - (grade(rarity) - 1) / 2.0) * pr * 2.3, top + s + pr * 1.6, pr,
            rare);
    return c;
}

Canvas Portraits::leader(const Json& row, int w, int h, GlyphRenderer& glyphs) {
    Canvas c(w, h);
    const Figure f = figureOf(row);
    const double r = std::min(w * 0.12, h * 0.072);
    // The spear's tip needs 3.2 r above the head's centre, so 3.4 r keeps it inside. The bottom
    // leaves 0.6 r, just the lower half of the shadow.
    const double cx = w * 0.5, hy = r * 3.4, bottom = h - r * 0.6;
    // The shadow it stands on, then the figure from the spear's tip to the hem.
    c.polygon(ellipsePoints(cx, bottom, r * 3.2, r * 0.6), withAlpha(kInkDark, 110));
    drawFigure(c, f, cx, hy, r, bottom);
    const std::string name = text(row, "name");
    // Unlike the other pictures, a leader without a name gets no seal at all.
    if (!name.empty()) {
        const double s = w * 0.3;
        seal(c, glyphs, firstCharacter(name), w - s - 2, 2, s, rarityColour(rarityOf(row)));
    }
    return c;
}

Canvas Portraits::cardHead(const Json& row, int w, int h, GlyphRenderer& glyphs) {
    const Figure f = figureOf(row);
    Canvas c(w, h);
    c.gradientRect(0, 0, w, h, f.halo.shade(0.1), f.halo.shade(-0.5));
    // The same seed kind as in cardFace, with the halo as the first to draw from it, so face and
    // head show the same rays.
    Dice dice = diceOf(row, "face");
    const double r = std::min(w, h) * 0.2;
    halo(c, f, dice, w * 0.58, h * 0.5, std::min(w, h) * 0.42);
    // The bottom lies far below the canvas, so the robe runs out of the picture and a bust
    // remains. At 100 x 100 the shoulders are at 46 + 29 = 75.
    drawFigure(c, f, w * 0.58, h * 0.46, r, h * 2.0);
    seal(c, glyphs, firstCharacter(text(row, "name")), w * 0.06, h * 0.06, sealSize(w, h),
         rarityColour(rarityOf(row)));
    // Painted last, so it covers whatever the figure and halo leave at the edges.
    rim(c, rarityColour(rarityOf(row)));
    return c;
}

Canvas Portraits::skillIcon(const Json& row, int w, int h, GlyphRenderer& glyphs) {
    const std::string name = text(row, "name");
    // The element is the name's first two characters.
    const Rgba colour = hsv((hashOf(firstCharacters(name, 2)) % 1000) / 1000.0, 0.62, 0.78);
    Canvas c = ground(w, h, colour);
    // u is a hundredth of the shorter side, so the offsets below read as percentages of a square
    // icon.
    const double cx = w * 0.58, cy = h * 0.58, u = std::min(w, h) / 100.0;
    const Rgba mark = kWhite, edge = colour.shade(-0.65);
    switch (number(row, "type")) {
        case 1:  // a blade striking one target
            c.disc(cx + 14 * u, cy + 14 * u, 12 * u, colour.shade(-0.5), colour.shade(-0.7));
            c.disc(cx + 14 * u, cy + 14 * u, 6 * u, mark, mark);
            // A wide dark bar with a narrower white one on top gives the blade its outline; the
            // other marks use the same pattern of edge and filling.
            bar(c, cx - 26 * u, cy - 26 * u, cx + 8 * u, cy + 8 * u, 9 * u, edge);
            bar(c, cx - 26 * u, cy - 26 * u, cx + 6 * u, cy + 6 * u, 6 * u, mark);
            c.polygon({cx + 4 * u, cy + 12 * u, cx + 16 * u, cy + 16 * u, cx + 12 * u, cy + 4 * u},
                      mark);
            break;
        case 2:  // a burst over a group
            star(c, cx, cy, 34 * u, 14 * u, 8, edge);
            star(c, cx, cy, 30 * u, 11 * u, 8, mark);
            for (double dx : {-18.0, 0.0, 18.0})
                c.disc(cx + dx * u, cy + 26 * u, 6 * u, edge, edge);
            break;
        // Also the mark for a missing type, which number returns as 0.
        default:  // a shield with a rising arrow
            c.polygon({cx - 26 * u, cy - 24 * u, cx + 26 * u, cy - 24 * u, cx + 24 * u, cy + 4 * u,
                       cx, cy + 32 * u, cx - 24 * u, cy + 4 * u},
                      edge);
            c.polygon({cx - 21 * u, cy - 20 * u, cx + 21 * u, cy - 20 * u, cx + 19 * u, cy + 3 * u,
                       cx, cy + 27 * u, cx - 19 * u, cy + 3 * u},
                      mark);
            c.polygon({cx, cy - 16 * u, cx + 12 * u, cy - 2 * u, cx + 5 * u, cy - 2 * u, cx + 5 * u,
                       cy + 16 * u, cx - 5 * u, cy + 16 * u, cx - 5 * u, cy - 2 * u, cx - 12 * u,
                       cy - 2 * u},
                      colour.shade(-0.2));
            break;
    }
    seal(c, glyphs, firstCharacter(name), w * 0.06, h * 0.06, sealSize(w, h) * 0.9,
         colour.shade(-0.2));
    rim(c, rarityColour(rarityOf(row)));
    return c;
}

Canvas Portraits::equipmentIcon(const Json& row, int w, int h, GlyphRenderer& glyphs) {
    const std::string name = text(row, "name");
    // The material is the name's first two characters: metals, woods and stones, muted colours.
    const Rgba colour = hsv((hashOf(firstCharacters(name, 2)) % 1000) / 1000.0, 0.35, 0.7);
    Canvas c = ground(w, h, colour);
    const double cx = w * 0.58, cy = h * 0.58, u = std::min(w, h) / 100.0;
    const Rgba metal = Rgba::hex(0xE4E8EC), edge = Rgba::hex(0x2A2420);
    switch (number(row, "type")) {
        case 1:  // a sword
            // The dark bar reaches past both ends of the metal one, so the outline closes round
            // the tip too. Guard and grip come after it and lie on top.
            bar(c, cx - 24 * u, cy + 24 * u, cx + 26 * u, cy - 26 * u, 11 * u, edge);
            bar(c, cx - 20 * u, cy + 20 * u, cx + 24 * u, cy - 24 * u, 7 * u, metal);
            bar(c, cx - 24 * u, cy + 6 * u, cx - 6 * u, cy + 24 * u, 7 * u, Rgba::hex(0xC9A038));
            bar(c, cx - 32 * u, cy + 32 * u, cx - 18 * u, cy + 18 * u, 6 * u, Rgba::hex(0x5A3A22));
            break;
        case 2:  // a breastplate
            c.polygon({cx - 30 * u, cy - 22 * u, cx - 12 * u, cy - 28 * u, cx, cy - 20 * u,
                       cx + 12 * u, cy - 28 * u, cx + 30 * u, cy - 22 * u, cx + 24 * u, cy + 6 * u,
                       cx + 20 * u, cy + 30 * u, cx - 20 * u, cy + 30 * u, cx - 24 * u, cy + 6 * u},
                      edge);
            c.polygon({cx - 25 * u, cy - 19 * u, cx - 12 * u, cy - 23 * u, cx, cy - 16 * u,
                       cx + 12 * u, cy - 23 * u, cx + 25 * u, cy - 19 * u, cx + 20 * u, cy + 6 * u,
                       cx + 16 * u, cy + 26 * u, cx - 16 * u, cy + 26 * u, cx - 20 * u, cy + 6 * u},
                      metal);
            bar(c, cx, cy - 14 * u, cx, cy + 24 * u, 3 * u, edge);
            bar(c, cx - 18 * u, cy + 8 * u, cx + 18 * u, cy + 8 * u, 3 * u, edge);
            break;
        // The ring is a stack of ever smaller discs. Its hole is not cut out but painted in a
        // light tone of the ground, so the order of the discs matters.
        default:  // a ring with its stone
            c.disc(cx, cy + 6 * u, 26 * u, edge, edge);
            c.disc(cx, cy + 6 * u, 22 * u, Rgba::hex(0xE8C45A), Rgba::hex(0xB08A28));
            c.disc(cx, cy + 6 * u, 14 * u, colour.shade(0.1), colour.shade(0.1));
            c.disc(cx, cy + 6 * u, 13 * u, edge, edge);
            c.disc(cx, cy + 6 * u, 12 * u, colour.shade(0.45), colour.shade(0.45));
            c.polygon({cx, cy - 30 * u, cx + 11 * u, cy - 18 * u, cx, cy - 6 * u, cx - 11 * u,
                       cy - 18 * u},
                      edge);
            c.polygon(
                {cx, cy - 27 * u, cx + 8 * u, cy - 18 * u, cx, cy - 9 * u, cx - 8 * u, cy - 18 * u},
                Rgba::hex(0x4FD0E8));
            break;
    }
    seal(c, glyphs, firstCharacter(name), w * 0.06, h * 0.06, sealSize(w, h) * 0.9,
         colour.shade(-0.3));
    rim(c, rarityColour(rarityOf(row)));
    return c;
}

Canvas Portraits::itemIcon(const Json& row, int w, int h, GlyphRenderer& glyphs) {
    const std::string name = text(row, "name");
    const int type = number(row, "type");
    // Gives neighbouring types hues 0.07 apart and, for types from 0 up, keeps them below 1: type
    // 3 gets 0.29, type 11 gets 0.85, and type 12 starts again at 0.08.
    const Rgba colour = hsv(0.08 + 0.07 * (type % 12), 0.5, 0.72);
    Canvas c = ground(w, h, colour);
    const double cx = w * 0.58, cy = h * 0.6, u = std::min(w, h) / 100.0;
    const Rgba edge = Rgba::hex(0x2A2420), gold = Rgba::hex(0xE8C45A);
    switch (type) {
        case 3:   // a chest
        case 12:  // a gift pack
            // Chest and gift pack share their shape and differ only in the colour of the box.
            c.roundRect(int(cx - 28 * u), int(cy - 18 * u), int(56 * u), int(44 * u), int(6 * u),
                        type == 3 ? Rgba::hex(0x9A6432) : Rgba::hex(0xC8433A), edge);
            bar(c, cx - 28 * u, cy - 2 * u, cx + 28 * u, cy - 2 * u, 5 * u, gold);
            bar(c, cx, cy - 18 * u, cx, cy + 26 * u, 6 * u, gold);
            break;
        case 4:  // a key
            c.disc(cx - 14 * u, cy - 10 * u, 14 * u, gold, gold.shade(-0.4));
            // The key's eye is filled with the icon's base colour to look like a hole.
            c.disc(cx - 14 * u, cy - 10 * u, 6 * u, colour, colour);
            bar(c, cx - 4 * u, cy, cx + 26 * u, cy + 26 * u, 8 * u, gold.shade(-0.1));
            bar(c, cx + 14 * u, cy + 16 * u, cx + 22 * u, cy + 8 * u, 6 * u, gold.shade(-0.1));
            break;
        case 1:  // a coin
            c.disc(cx, cy, 28 * u, gold.shade(-0.3), gold.shade(-0.5));
            c.disc(cx, cy, 22 * u, gold, gold.shade(-0.2));
            c.roundRect(int(cx - 7 * u), int(cy - 7 * u), int(14 * u), int(14 * u), 1, edge, edge);
            break;
        case 9:   // an equipment chapter
        case 10:  // a forge map
            c.roundRect(int(cx - 26 * u), int(cy - 24 * u), int(52 * u), int(48 * u), int(4 * u),
                        Rgba::hex(0xEADBB4), Rgba::hex(0xC9B27E));
            // Four lines of writing, 9 units apart from 12 above the centre to 15 below it, inside
            // the sheet.
            for (int k = 0; k < 4; ++k)
                bar(c, cx - 18 * u, cy - 12 * u + k * 9 * u, cx + 18 * u, cy - 12 * u + k * 9 * u,
                    2.5 * u, edge.shade(0.3));
            bar(c, cx - 30 * u, cy - 24 * u, cx + 30 * u, cy - 24 * u, 7 * u, Rgba::hex(0x7A5230));
            break;
        case 11:  // a bottle
            c.disc(cx, cy + 8 * u, 22 * u, Rgba::hex(0x6FD1C8), Rgba::hex(0x2E8A82));
            c.fillRect(int(cx - 7 * u), int(cy - 26 * u), int(14 * u), int(18 * u),
                       Rgba::hex(0x8FE1D9));
            c.fillRect(int(cx - 9 * u), int(cy - 30 * u), int(18 * u), int(6 * u),
                       Rgba::hex(0x7A5230));
            break;
        // Stands for types not listed above and for a missing one. The hue comes from the whole
        // name, so gems of one type can still be told apart.
        default:  // a gem
            c.polygon({cx, cy - 28 * u, cx + 24 * u, cy - 6 * u, cx, cy + 28 * u, cx - 24 * u,
                       cy - 6 * u},
                      edge);
            c.polygon({cx, cy - 23 * u, cx + 19 * u, cy - 6 * u, cx, cy + 22 * u, cx - 19 * u,
                       cy - 6 * u},
                      hsv((hashOf(name) % 1000) / 1000.0, 0.55, 0.9));
            break;
    }
    seal(c, glyphs, firstCharacter(name), w * 0.06, h * 0.06, sealSize(w, h) * 0.85,
         colour.shade(-0.35));
    // The rim takes the icon's own tone, as an item's rarity is not read here.
    rim(c, colour.shade(-0.2));
    return c;
}

}  // namespace tools::artgen
