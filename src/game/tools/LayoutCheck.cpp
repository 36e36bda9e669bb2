#include "game/tools/LayoutCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>

#include "engine/animation/Juggler.h"
#include "engine/core/Engine.h"
#include "engine/display/Button.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/QuadBatch.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/events/TouchEvent.h"
#include "engine/text/BitmapChar.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextField.h"
#include "engine/textures/ConcreteTexture.h"
#include "engine/textures/Texture.h"
#include "engine/utils/VertexData.h"
#include "game/Global.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/LayoutCheckFrame.h"
#include "motion/MotionTween.h"
#include "platform/Error.h"
#include "platform/Text16.h"
#include "platform/gpu/textures/TextureBase.h"
#include "toolkit/controls/Scroller.h"
#include "toolkit/controls/text/BitmapFontTextRenderer.h"
#include "toolkit/core/ITextRenderer.h"
#include "toolkit/text/BitmapFontTextFormat.h"

namespace game::tools {
namespace {

using engine::display::DisplayObject;
using engine::display::DisplayObjectContainer;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

// A character counts as hidden when this share of its ink lies under an opaque part of a
// picture drawn after it; a texel or a cover counts as opaque from this alpha on.
constexpr double HIDDEN_SHARE = 0.4;
constexpr double OPAQUE = 0.5;
// Two glyph boxes overlap when they share more than this both ways: a box is its ink's samples
// and half a sample step around them, so boxes of characters set close may touch.
constexpr double OVERLAP = 2;
// Samples across and down one glyph quad, and one em cell of a natively drawn text.
constexpr int GLYPH_SAMPLES = 6;
// Neighbouring texels whose channels differ this much make an edge; a skin shows a mark when
// its inner part (inside this share of its size from each side) has edges both ways.
constexpr int EDGE_STEP = 48;
constexpr double SKIN_BORDER = 0.2;
// A plate is at least this many stage units across and down; thinner pictures are lines.
constexpr double PLATE_SIDE = 24;
// and of at least this area (more than an icon's or a check box's), at most this share of the
// stage's width and of its area.
constexpr double PLATE_LEAST = 3000;
constexpr double PLATE_SPAN = 0.9;
constexpr double PLATE_AREA = 0.125;
// A plate is this many times as wide as high, and opaque this share in from its corners.
constexpr double PLATE_ASPECT_LEAST = 1.5;
constexpr double PLATE_ASPECT_MOST = 3.25;
constexpr double PLATE_CORNER = 0.1;
// A text's ink may run this many units past its background or the stage.
constexpr double OUTSIDE = 2;
// A picture of this share of the stage's area is a veil or a scene's backdrop, no text's panel.
constexpr double VEIL_SHARE = 0.9;
// A picture cuts a glyph when at least this share of the glyph's ink lies on its opaque part
// and as much off it; the glyph is sampled this many times across and down.
constexpr double CUT_SHARE = 0.1;
constexpr int CUT_SAMPLES = 16;
// A picture's art draws a line through a glyph where, between two neighbouring rows (or
// columns) of the glyph's ink samples on it, at least this many pairs and this share of them lie
// on texels that differ by an edge's step.
constexpr int CUT_EDGES = 3;
constexpr double CUT_LINE = 0.7;
// A text's glyph pixels are judged from this much opacity of their texels on (the rest of the
// ink is its anti-aliased edge); the text may colour pixels this many units around its glyphs.
constexpr double SOLID = 0.85;
constexpr double AROUND = 2;

std::string describe(const DisplayObject* object) {
    std::string path;
    for (const DisplayObject* at = object; at && !at->isStage(); at = at->parent()) {
        std::string part = at->className();
        if (const size_t colons = part.rfind("::"); colons != std::string::npos)
            part = part.substr(colons + 2);
        if (!at->name().empty()) part += "\"" + at->name() + "\"";
        path = path.empty() ? part : part + " > " + path;
        if (path.size() > 160) break;
    }
    return path;
}

std::string rectText(const Rectangle& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g x %g)", std::round(r.x * 10) / 10,
                  std::round(r.y * 10) / 10, std::round(r.width * 10) / 10,
                  std::round(r.height * 10) / 10);
    return text;
}

bool insideOf(const DisplayObject* object, const DisplayObject* ancestor) {
    for (const DisplayObject* at = object; at; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

// The axis-aligned bounds of a parallelogram's corners.
Rectangle boundsOf(const Point& a, const Point& b, const Point& c, const Point& d) {
    const double left = std::min({a.x, b.x, c.x, d.x});
    const double top = std::min({a.y, b.y, c.y, d.y});
    return Rectangle(left, top, std::max({a.x, b.x, c.x, d.x}) - left,
                     std::max({a.y, b.y, c.y, d.y}) - top);
}

Rectangle transformed(const Matrix& m, const Rectangle& r) {
    return boundsOf(m.transformPoint(Point(r.x, r.y)), m.transformPoint(Point(r.right(), r.y)),
                    m.transformPoint(Point(r.x, r.bottom())),
                    m.transformPoint(Point(r.right(), r.bottom())));
}

double length(const Point& p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// One quad as drawn, in its object's space: a parallelogram from `origin` along `across` (vertex
// 0 to 1) and `down` (vertex 0 to 2), and the root texture's coordinates of those corners.
struct DrawnQuad {
    Point origin, across, down;
    Point uv, uvAcross, uvDown;
    double alpha = 1;  // the mean of its vertex alphas

    // The quad's own coordinates (0 ... 1 both ways) of a point, if it lies on the quad.
    bool locate(const Point& p, double& s, double& t) const {
        const double det = across.x * down.y - across.y * down.x;
        if (std::abs(det) < 1e-9) return false;
        const double rx = p.x - origin.x, ry = p.y - origin.y;
        s = (rx * down.y - ry * down.x) / det;
        t = (across.x * ry - across.y * rx) / det;
        return s >= 0 && s <= 1 && t >= 0 && t <= 1;
    }
    Point at(double s, double t) const {
        return Point(origin.x + s * across.x + t * down.x, origin.y + s * across.y + t * down.y);
    }
    Point uvAt(double s, double t) const {
        return Point(uv.x + s * uvAcross.x + t * uvDown.x, uv.y + s * uvAcross.y + t * uvDown.y);
    }
};

DrawnQuad quadOf(const engine::utils::VertexData& data, int first) {
    Point p0, p1, p2, t0, t1, t2;
    data.getPosition(first, p0);
    data.getPosition(first + 1, p1);
    data.getPosition(first + 2, p2);
    data.getTexCoords(first, t0);
    data.getTexCoords(first + 1, t1);
    data.getTexCoords(first + 2, t2);
    DrawnQuad quad;
    quad.origin = p0;
    quad.across = Point(p1.x - p0.x, p1.y - p0.y);
    quad.down = Point(p2.x - p0.x, p2.y - p0.y);
    quad.uv = t0;
    quad.uvAcross = Point(t1.x - t0.x, t1.y - t0.y);
    quad.uvDown = Point(t2.x - t0.x, t2.y - t0.y);
    quad.alpha = 0;
    for (int i = 0; i < 4; ++i) quad.alpha += data.getAlpha(first + i) / 4;
    return quad;
}

// The texels of a texture's root as kept for the check (platform::gpu::textures::TextureBase
// keeps them while pictures are kept); a texture without them counts as opaque and unmarked.
class Texels {
public:
    explicit Texels(engine::textures::Texture* texture = nullptr) {
        engine::textures::ConcreteTexture* root = texture ? texture->root() : nullptr;
        mBase = root ? root->base() : nullptr;
        if (mBase && (mBase->disposed() || !mBase->keptTexel(0, 0))) mBase = nullptr;
        if (!mBase) return;
        mWidth = mBase->width();
        mHeight = mBase->height();
        mRepeat = root->repeat();
    }
    bool known() const { return mBase != nullptr; }
    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }
    uint32_t pixel(int32_t x, int32_t y) const {
        if (!mBase) return 0xFFFFFFFF;
        // The samples of one quad mostly fall in one 4 x 4 block of a compressed texture: the
        // block is decoded once for all of them.
        x = std::clamp(x, 0, mWidth - 1);
        y = std::clamp(y, 0, mHeight - 1);
        const int32_t blockX = x & ~3, blockY = y & ~3;
        if (blockX != mBlockX || blockY != mBlockY) {
            mBlockX = blockX;
            mBlockY = blockY;
            if (!mBase->keptTexels(blockX, blockY, 4, 4, mBlock)) mBlock.clear();
        }
        const size_t at = size_t(y - blockY) * size_t(std::min(4, mWidth - blockX)) +
                          size_t(x - blockX);
        return at < mBlock.size() ? mBlock[at] : 0xFFFFFFFF;
    }
    // A rectangle of texels, row by row (cut to the texture).
    bool region(int32_t x, int32_t y, int32_t w, int32_t h, std::vector<uint32_t>& out) const {
        return mBase && mBase->keptTexels(x, y, w, h, out);
    }
    // The texel (0xAARRGGBB) at the root texture's coordinates.
    uint32_t texel(const Point& uv) const {
        double u = uv.x, v = uv.y;
        if (mRepeat) {
            u -= std::floor(u);
            v -= std::floor(v);
        }
        return pixel(int32_t(std::floor(u * mWidth)), int32_t(std::floor(v * mHeight)));
    }
    // The alpha (0 ... 1) at the root texture's coordinates.
    double alpha(const Point& uv) const {
        if (!mBase) return 1;
        double u = uv.x, v = uv.y;
        if (mRepeat) {
            u -= std::floor(u);
            v -= std::floor(v);
        }
        return (pixel(int32_t(std::floor(u * mWidth)), int32_t(std::floor(v * mHeight))) >> 24) /
               255.0;
    }

private:
    platform::gpu::textures::TextureBase* mBase = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mRepeat = false;
    // The block last read, row by row.
    mutable int32_t mBlockX = -1;
    mutable int32_t mBlockY = -1;
    mutable std::vector<uint32_t> mBlock;
};

// A clipping rectangle on the stage, and whether its list scrolls across or down.
struct Clip {
    Rectangle rect;
    bool scrollsX = false;
    bool scrollsY = false;
};

// Something that puts pixels on the screen: an image, a quad or a quad batch, with its place in
// the drawing order and on the stage.
struct Drawn {
    DisplayObject* object = nullptr;
    const DisplayObject* screen = nullptr;
    int order = 0;
    Rectangle bounds;  // on the stage
    Rectangle shown;   // the part of the bounds inside its clips
    Matrix toStage;
    Matrix fromStage;
    double alpha = 1;  // its own times its parents'
    engine::textures::Texture* texture = nullptr;
    Texels texels;  // the texture's
    std::vector<DrawnQuad> quads;
    std::vector<Clip> clips;  // the clips it is drawn within, outermost first

    // How much of what lies below it shows no more at a point of the stage (0 ... 1); without
    // `own`, as if it and its parents were fully opaque (its shape).
    double opacityAt(const Point& stagePoint, bool own = true) const {
        const Point local = fromStage.transformPoint(stagePoint);
        double clear = 1;
        for (const DrawnQuad& quad : quads) {
            double s = 0, t = 0;
            if (!quad.locate(local, s, t)) continue;
            double a = quad.alpha * (own ? alpha : 1.0);
            if (texture) a *= texels.alpha(quad.uvAt(s, t));
            clear *= 1 - std::clamp(a, 0.0, 1.0);
        }
        return 1 - clear;
    }

    // The colour (0xRRGGBB) of its last quad's texel at a stage point; none off its quads or
    // without kept texels (a plain quad draws no mark).
    std::optional<uint32_t> colourAt(const Point& stagePoint) const {
        if (!texture || !texels.known()) return std::nullopt;
        const Point local = fromStage.transformPoint(stagePoint);
        for (size_t i = quads.size(); i-- > 0;) {
            double s = 0, t = 0;
            if (quads[i].locate(local, s, t)) return texels.texel(quads[i].uvAt(s, t)) & 0xFFFFFF;
        }
        return std::nullopt;
    }
};

// One character of a text as the player sees it: the stage points its ink covers and their
// bounds.
struct Glyph {
    std::vector<Point> ink;
    Rectangle box;
    // Where it is drawn: a quad of one of its text's parts (bitmap glyphs), or a cell of the
    // part's one picture (a native text; `quad` -1), on the stage.
    size_t part = 0;
    int32_t quad = -1;
    Rectangle cell;
};

struct Text {
    DisplayObject* object = nullptr;
    std::string text;
    const DisplayObject* screen = nullptr;
    int order = 0;
    Rectangle bounds;  // of the glyph boxes
    std::vector<Glyph> glyphs;
    std::vector<Drawn> parts;
    std::vector<Clip> clips;
    double alpha = 1;     // its own times its parents'
    double size = 0;      // its font's size on the stage; 0 when unknown
    bool hidden = false;  // reported under a picture drawn after it
};

// A button whose face may be blank, decided once everything drawn after it is known.
struct Face {
    engine::display::Button* button = nullptr;
    const DisplayObject* screen = nullptr;
    int last = 0;  // the drawing order of its last part
    Rectangle bounds;
    engine::display::Image* skin = nullptr;
    bool marked = false;  // a text or a picture of its own
};

// A picture that hides what lies below it, kept to learn whether anything is drawn on it.
struct Plate {
    engine::display::Image* image = nullptr;
    size_t drawn = 0;  // its entry among the drawn parts
};

class Walk {
public:
    Walk(const LayoutCheck& check, DisplayObject* screen, std::vector<std::string>& out)
        : mCheck(check), mOut(out), mScreen(screen) {
        mStage = screen->stage();
        if (mCheck.rawTexts) {
            mKeys = check.keys;
            if (mKeys.empty()) tableKeys();
        }
        for (const auto* layer : {&Global::gameLayer, &Global::sceneLayer, &Global::windowLayer,
                                  &Global::duplicationLayer, &Global::systemLayer})
            if (*layer) mLayers.push_back(layer->get());
    }

    // The screen an object belongs to: the object just below the nearest layer (or the stage)
    // above it.
    const DisplayObject* screenOf(const DisplayObject* object) const {
        for (const DisplayObject* at = object; at; at = at->parent())
            if (!at->parent() || isLayer(at->parent())) return at;
        return object;
    }

    void visit(DisplayObject* object, bool touchable, const std::vector<Clip>& clips, double alpha,
               const DisplayObject* screen) {
        if (!object->visible() || object->alpha() <= 0 || object->scaleX() == 0 ||
            object->scaleY() == 0)
            return;
        alpha *= object->alpha();
        const int order = ++mOrder;
        touchable = touchable && object->touchable();
        std::vector<Clip> inner = clips;
        if (auto* sprite = dynamic_cast<engine::display::Sprite*>(object))
            if (auto clip = sprite->getClipRect(mStage)) inner.push_back(clipOf(sprite, *clip));

        if (auto* field = dynamic_cast<engine::text::TextField*>(object)) {
            checkText(field, inner);
            checkShown(object, field->text(), inner, alpha);
            if (mCheck.strict) addText(object, field->text(), screen, order, inner, alpha);
            if (touchable && isTarget(object)) checkTarget(object, inner, screen);
            return;
        }
        if (auto* renderer = dynamic_cast<toolkit::core::ITextRenderer*>(object)) {
            checkRaw(object, renderer->text());
            checkShown(object, renderer->text(), inner, alpha);
            if (mCheck.strict) addText(object, renderer->text(), screen, order, inner, alpha);
            if (touchable && isTarget(object)) checkTarget(object, inner, screen);
            return;
        }
        const size_t drawnBefore = mDrawn.size(), textsBefore = mTexts.size();
        if (mCheck.strict) {
            addDrawn(object, screen, order, alpha, inner);
            if (mDrawn.size() > drawnBefore && mFaceDepth == 0)
                if (auto* image = dynamic_cast<engine::display::Image*>(object))
                    addPlate(image, mDrawn.size() - 1);
        }
        const bool target = touchable && isTarget(object);
        if (target) checkTarget(object, inner, screen);
        auto* button = dynamic_cast<engine::display::Button*>(object);
        if (button) ++mFaceDepth;
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(object))
            for (int32_t i = 0; i < container->numChildren(); ++i) {
                DisplayObject* child = container->getChildAt(i);
                visit(child, touchable, inner, alpha, isLayer(object) ? child : screen);
            }
        if (button) --mFaceDepth;
        if (!mCheck.strict) return;
        if (target) checkCut(object, clips, drawnBefore);
        if (button) addFace(button, screen, drawnBefore, textsBefore, inner);
    }

    // The reports that need the whole screen: what lies over what.
    void finish() {
        if (!mCheck.strict) return;
        checkTextsOverTexts();
        checkTextsUnderPictures();
        checkFaces();
        checkPlates();
        if (mCheck.outside) checkOutside();
        if (mCheck.crossed) checkCrossed();
        if (mCheck.contrast) checkContrast();
    }

private:
    bool isLayer(const DisplayObject* object) const {
        return object->isStage() ||
               std::find(mLayers.begin(), mLayers.end(), object) != mLayers.end();
    }

    void tableKeys() {
        const platform::Json& table = Config::gi().langConfig;
        if (!table.is_object()) return;
        for (const auto& [part, texts] : table.items())
            if (texts.is_object())
                for (const auto& [key, text] : texts.items()) mKeys.insert(key);
    }

    // A list's view port can be scrolled along the axes its list scrolls.
    static Clip clipOf(engine::display::Sprite* sprite, const Rectangle& rect) {
        Clip clip{rect};
        auto* scroller = dynamic_cast<toolkit::controls::Scroller*>(sprite);
        if (!scroller) scroller = dynamic_cast<toolkit::controls::Scroller*>(sprite->parent());
        if (scroller) {
            clip.scrollsX = scroller->maxHorizontalScrollPosition() > 0.5 &&
                            scroller->horizontalScrollPolicy() !=
                                toolkit::controls::Scroller::SCROLL_POLICY_OFF;
            clip.scrollsY =
                scroller->maxVerticalScrollPosition() > 0.5 &&
                scroller->verticalScrollPolicy() != toolkit::controls::Scroller::SCROLL_POLICY_OFF;
        }
        return clip;
    }

    static bool isTarget(DisplayObject* object) {
        if (auto* button = dynamic_cast<engine::display::Button*>(object)) return button->enabled();
        return object->hasEventListener(engine::events::TouchEvent::TOUCH);
    }

    static bool seen(const Point& p, const std::vector<Clip>& clips) {
        for (const Clip& clip : clips)
            if (!clip.rect.containsPoint(p)) return false;
        return true;
    }

    void report(const DisplayObject* object, const std::string& what) {
        mOut.push_back(describe(object) + ": " + what);
    }

    // Whether a screen is one that opens over the others (a popup, a window, a system panel):
    // what lies below it is out of reach while it is up, as it should be.
    bool opensOver(const DisplayObject* screen) const {
        const DisplayObject* layer = screen ? screen->parent() : nullptr;
        return layer && layer != Global::gameLayer.get() && layer != Global::sceneLayer.get() &&
               isLayer(layer) && !layer->isStage();
    }

    void checkTarget(DisplayObject* object, const std::vector<Clip>& clips,
                     const DisplayObject* screen) {
        if (!mStage) return;
        // A scrolled part counts by what its clips let show: the rows of a list below its
        // visible part and its view port's full height are not on the screen.
        Rectangle bounds = object->getBounds(mStage);
        for (const Clip& clip : clips) bounds = bounds.intersection(clip.rect);
        // Nothing to tap (a list's empty view port, whose list takes the touches).
        if (bounds.width <= 0 || bounds.height <= 0) return;
        const Point centre(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        if (!seen(centre, clips)) return;
        auto* stage = dynamic_cast<engine::display::Stage*>(mStage);
        const double w = stage ? stage->stageWidth() : 0;
        const double h = stage ? stage->stageHeight() : 0;
        if (w > 0 && (bounds.x < -0.5 || bounds.y < -0.5 || bounds.right() > w + 0.5 ||
                      bounds.bottom() > h + 0.5))
            report(object, "leaves the stage " + rectText(bounds));
        DisplayObject* hit = mStage->hitTest(centre, true);
        if (!hit || hit == mStage) {
            report(object, "takes no touch at its centre " + rectText(bounds));
        } else if (!insideOf(hit, object) &&
                   // A list takes the touches in the gaps between its rows: a view port whose
                   // centre falls in a gap is its own list's.
                   !(dynamic_cast<toolkit::controls::Scroller*>(hit) && insideOf(object, hit)) &&
                   // A popup opened over the screen takes its touches while it is up.
                   !(screenOf(hit) != screen && opensOver(screenOf(hit)))) {
            report(object, "covered at its centre " + rectText(bounds) + " by " + describe(hit));
        }
    }

    // A control cut in two by a clip that cannot be scrolled to show the rest of it. What the
    // control draws counts, as its own clips (a list's view port) let it show.
    void checkCut(DisplayObject* object, const std::vector<Clip>& clips, size_t drawnFrom) {
        if (clips.empty()) return;
        Rectangle full;
        bool any = false;
        for (size_t i = drawnFrom; i < mDrawn.size(); ++i) {
            Rectangle part = mDrawn[i].bounds;
            for (size_t c = clips.size(); c < mDrawn[i].clips.size(); ++c)
                part = part.intersection(mDrawn[i].clips[c].rect);
            if (part.width <= 0 || part.height <= 0) continue;
            full = any ? full.unionWith(part) : part;
            any = true;
        }
        if (!any) return;
        Rectangle shown = full;
        for (const Clip& clip : clips) shown = shown.intersection(clip.rect);
        if (shown.width <= 0 || shown.height <= 0) return;
        // Each side is cut by its tightest clip, which must scroll along that axis to show the
        // rest (a list's row below its view port, inside a strip of pages).
        const Clip* sides[4] = {nullptr, nullptr, nullptr, nullptr};  // left, top, right, bottom
        for (const Clip& clip : clips) {
            if (full.x < clip.rect.x - 0.5 && (!sides[0] || clip.rect.x > sides[0]->rect.x))
                sides[0] = &clip;
            if (full.y < clip.rect.y - 0.5 && (!sides[1] || clip.rect.y > sides[1]->rect.y))
                sides[1] = &clip;
            if (full.right() > clip.rect.right() + 0.5 &&
                (!sides[2] || clip.rect.right() < sides[2]->rect.right()))
                sides[2] = &clip;
            if (full.bottom() > clip.rect.bottom() + 0.5 &&
                (!sides[3] || clip.rect.bottom() < sides[3]->rect.bottom()))
                sides[3] = &clip;
        }
        for (int side = 0; side < 4; ++side) {
            const Clip* clip = sides[side];
            if (clip && !(side % 2 == 0 ? clip->scrollsX : clip->scrollsY)) {
                report(object, "cut by its clip " + rectText(clip->rect) + ": shows " +
                                   rectText(shown) + " of " + rectText(full));
                return;
            }
        }
    }

    void checkText(engine::text::TextField* field, const std::vector<Clip>& clips) {
        const std::string& text = field->text();
        if (text.empty()) return;
        checkRaw(field, text);
        if (!clips.empty() && mStage) {
            const Rectangle box = field->getBounds(mStage);
            if (!seen(Point(box.x + box.width / 2, box.y + box.height / 2), clips)) return;
        }
        field->redraw();
        if (auto* font = engine::text::TextField::getBitmapFont(field->fontName())) {
            int32_t wanted = 0;
            std::string missing;
            for (char16_t unit : platform::toUtf16(text)) {
                if (unit == u'\n' || unit == u'\r') continue;
                auto* glyph = font->getChar(unit);
                if (!glyph) {
                    if (unit != u' ' && unit != u'\t' && missing.size() < 40)
                        missing += platform::toUtf8(std::u16string(1, unit));
                    continue;
                }
                if (glyph->width() > 0 && glyph->height() > 0) ++wanted;
            }
            if (!missing.empty())
                report(field, "font " + field->fontName() + " lacks \"" + missing + "\" of \"" +
                                  text + "\"");
            int32_t placed = 0;
            for (int32_t i = 0; i < field->numChildren(); ++i)
                if (auto* batch = dynamic_cast<engine::display::QuadBatch*>(field->getChildAt(i)))
                    placed += batch->numQuads();
            if (placed < wanted)
                report(field, "shows " + std::to_string(placed) + " of " + std::to_string(wanted) +
                                  " glyphs of \"" + text + "\" in its box " +
                                  rectText(field->getBounds(field)));
        } else {
            const Rectangle box = field->getBounds(field);
            const Rectangle drawn = field->textBounds();
            if (drawn.width > box.width + 0.5 || drawn.height > box.height + 0.5)
                report(field, "text \"" + text + "\" of " + rectText(drawn) +
                                  " is cut by its box " + rectText(box));
        }
        if (mCheck.strict)
            checkSize(field);
        else
            checkUnderPicture(field);
    }

    // The font's size on the stage: a bitmap font's glyphs give the scale they were placed at
    // (a box that shrinks its text shrinks them), a native text its font size; 0 when unknown.
    double fieldSize(engine::text::TextField* field) const {
        if (!mStage) return 0;
        if (auto* font = engine::text::TextField::getBitmapFont(field->fontName())) {
            engine::text::BitmapChar* first = nullptr;
            for (char16_t unit : platform::toUtf16(field->text())) {
                auto* glyph = font->getChar(unit);
                if (glyph && glyph->width() > 0 && glyph->height() > 0) {
                    first = glyph;
                    break;
                }
            }
            engine::display::QuadBatch* batch = nullptr;
            for (int32_t i = 0; i < field->numChildren() && !batch; ++i)
                batch = dynamic_cast<engine::display::QuadBatch*>(field->getChildAt(i));
            if (!first || !batch || batch->numQuads() == 0) return 0;
            const DrawnQuad quad = quadOf(batch->vertexData(), 0);
            const Matrix toStage = batch->getTransformationMatrix(mStage);
            const double placedHeight = length(toStage.deltaTransformPoint(quad.down));
            return font->size() * placedHeight / first->height();
        }
        const Matrix toStage = field->getTransformationMatrix(mStage);
        double points = field->fontSize();
        // A native text shrunk to its box is no higher than what it drew.
        if (field->autoScale()) points = std::min(points, field->textBounds().height);
        return points * length(toStage.deltaTransformPoint(Point(0, 1)));
    }

    double sizeOnStage(DisplayObject* object) const {
        if (auto* field = dynamic_cast<engine::text::TextField*>(object)) return fieldSize(field);
        auto* renderer = dynamic_cast<toolkit::controls::text::BitmapFontTextRenderer*>(object);
        toolkit::text::BitmapFontTextFormat* format = renderer ? renderer->textFormat() : nullptr;
        if (!format || !format->font || !mStage) return 0;
        const double size = std::isnan(format->size) ? format->font->size() : format->size;
        return size *
               length(renderer->getTransformationMatrix(mStage).deltaTransformPoint(Point(0, 1)));
    }

    void checkSize(engine::text::TextField* field) {
        const double size = fieldSize(field);
        if (size > 0 && size < mCheck.readableSize - 0.05) {
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.1f", size);
            report(field, "text \"" + field->text() + "\" is drawn " + figure +
                              " high, below the readable " +
                              std::to_string(int(mCheck.readableSize)));
        }
    }

    // A picture drawn after the text beside it (an icon on a value plate) must not lie over its
    // characters.
    void checkUnderPicture(engine::text::TextField* field) {
        DisplayObjectContainer* parent = field->parent();
        if (!parent) return;
        Rectangle drawn;
        bool any = false;
        for (int32_t i = 0; i < field->numChildren(); ++i)
            if (auto* batch = dynamic_cast<engine::display::QuadBatch*>(field->getChildAt(i))) {
                if (batch->numQuads() == 0) continue;
                drawn = any ? drawn.unionWith(batch->getBounds(parent)) : batch->getBounds(parent);
                any = true;
            }
        if (!any) {
            if (engine::text::TextField::getBitmapFont(field->fontName())) return;
            Rectangle inner = field->textBounds();
            const auto matrix = field->getTransformationMatrix(parent);
            const Point a = matrix.transformPoint(Point(inner.x, inner.y));
            const Point b = matrix.transformPoint(Point(inner.right(), inner.bottom()));
            drawn = Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                              std::abs(b.y - a.y));
        }
        for (int32_t i = parent->getChildIndex(field) + 1; i < parent->numChildren(); ++i) {
            DisplayObject* sibling = parent->getChildAt(i);
            if (!sibling->visible() || sibling->alpha() <= 0 ||
                !dynamic_cast<engine::display::Image*>(sibling))
                continue;
            const Rectangle over = drawn.intersection(sibling->getBounds(parent));
            if (over.width > 1 && over.height > 1)
                report(field, "text \"" + field->text() + "\" lies under " + describe(sibling) +
                                  " " + rectText(over));
        }
    }

    void checkRaw(const DisplayObject* object, const std::string& text) {
        if (!mCheck.rawTexts || text.empty()) return;
        static const std::regex placeholder(R"(\{\d+\})");
        if (std::regex_search(text, placeholder)) {
            report(object, "shows a placeholder: \"" + text + "\"");
            return;
        }
        if (text == "undefined" || text == "null") {
            report(object, "shows \"" + text + "\"");
            return;
        }
        // A run of ASCII letters that is a key of the texts table ("5oflevelopen" holds one).
        static const std::regex word("[A-Za-z_][A-Za-z0-9_]*");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
             it != std::sregex_iterator(); ++it) {
            std::string run = it->str();
            while (!run.empty() && std::isdigit(static_cast<unsigned char>(run.back())))
                run.pop_back();
            if (run.size() >= 3 && (mKeys.count(run) || mKeys.count(it->str()))) {
                report(object, "shows the raw key \"" + run + "\" in \"" + text + "\"");
                return;
            }
        }
    }

    // The image, quad or batch as drawn; false for anything else or a part of no size.
    bool drawnOf(DisplayObject* object, double alpha, Drawn& drawn) {
        if (!mStage) return false;
        const std::string& blend = object->blendMode();
        // Pictures added onto what lies below (a glow) hide nothing.
        const bool hides = blend == "auto" || blend == "normal" || blend == "none";
        if (auto* quad = dynamic_cast<engine::display::Quad*>(object)) {
            engine::utils::VertexData data(4, quad->premultipliedAlpha());
            quad->copyVertexDataTo(data);
            drawn.quads.push_back(quadOf(data, 0));
            if (auto* image = dynamic_cast<engine::display::Image*>(object))
                drawn.texture = image->texture();
        } else if (auto* batch = dynamic_cast<engine::display::QuadBatch*>(object)) {
            for (int32_t i = 0; i < batch->numQuads(); ++i)
                drawn.quads.push_back(quadOf(batch->vertexData(), i * 4));
            drawn.texture = batch->texture();
        } else {
            return false;
        }
        if (drawn.quads.empty()) return false;
        drawn.texels = Texels(drawn.texture);
        drawn.object = object;
        drawn.alpha = hides ? alpha : 0;
        drawn.toStage = object->getTransformationMatrix(mStage);
        drawn.fromStage = drawn.toStage;
        drawn.fromStage.invert();
        bool any = false;
        for (const DrawnQuad& quad : drawn.quads) {
            const Point a = drawn.toStage.transformPoint(quad.origin);
            const Point b = drawn.toStage.transformPoint(quad.at(1, 0));
            const Point c = drawn.toStage.transformPoint(quad.at(0, 1));
            const Point d = drawn.toStage.transformPoint(quad.at(1, 1));
            const Rectangle box = boundsOf(a, b, c, d);
            drawn.bounds = any ? drawn.bounds.unionWith(box) : box;
            any = true;
        }
        return drawn.bounds.width > 0 && drawn.bounds.height > 0;
    }

    void addDrawn(DisplayObject* object, const DisplayObject* screen, int order, double alpha,
                  const std::vector<Clip>& clips) {
        Drawn drawn;
        if (!drawnOf(object, alpha, drawn)) return;
        drawn.clips = clips;
        drawn.shown = drawn.bounds;
        for (const Clip& clip : clips) drawn.shown = drawn.shown.intersection(clip.rect);
        if (drawn.shown.width <= 0 || drawn.shown.height <= 0) return;
        drawn.screen = screen;
        drawn.order = order;
        mDrawn.push_back(std::move(drawn));
    }

    // The drawn parts of a text: its glyph batch or its images (a native text's one picture).
    void collectParts(DisplayObject* object, double alpha, std::vector<Drawn>& parts) {
        if (!object->visible() || object->alpha() <= 0) return;
        Drawn drawn;
        if (drawnOf(object, alpha * object->alpha(), drawn) && drawn.texture) {
            parts.push_back(std::move(drawn));
            return;
        }
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(object))
            for (int32_t i = 0; i < container->numChildren(); ++i)
                collectParts(container->getChildAt(i), alpha * object->alpha(), parts);
    }

    static void closeGlyph(Glyph& glyph, double step, std::vector<Glyph>& glyphs) {
        if (glyph.ink.empty()) return;
        double left = glyph.ink[0].x, top = glyph.ink[0].y, right = left, bottom = top;
        for (const Point& p : glyph.ink) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        glyph.box =
            Rectangle(left - step / 2, top - step / 2, right - left + step, bottom - top + step);
        glyphs.push_back(std::move(glyph));
    }

    void addText(DisplayObject* object, const std::string& words, const DisplayObject* screen,
                 int order, const std::vector<Clip>& clips, double alpha) {
        if (words.empty() || !mStage) return;
        std::vector<Drawn> parts;
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(object))
            for (int32_t i = 0; i < container->numChildren(); ++i)
                collectParts(container->getChildAt(i), alpha, parts);
        Text text;
        text.object = object;
        text.text = words;
        text.screen = screen;
        text.order = order;
        text.clips = clips;
        text.alpha = alpha;
        text.size = sizeOnStage(object);
        auto* field = dynamic_cast<engine::text::TextField*>(object);
        const bool native = field && !engine::text::TextField::getBitmapFont(field->fontName());
        for (size_t index = 0; index < parts.size(); ++index) {
            const Drawn& part = parts[index];
            if (native) {
                // One picture of the whole text: em-sized cells stand for its characters.
                const Rectangle box =
                    transformed(field->getTransformationMatrix(mStage), field->textBounds());
                const double em = std::max(
                    4.0, field->fontSize() * length(part.toStage.deltaTransformPoint(Point(0, 1))));
                const double step = em / GLYPH_SAMPLES;
                for (double y = box.y; y < box.bottom(); y += em)
                    for (double x = box.x; x < box.right(); x += em) {
                        Glyph glyph;
                        glyph.part = index;
                        glyph.cell = Rectangle(x, y, std::min(em, box.right() - x),
                                               std::min(em, box.bottom() - y));
                        for (int j = 0; j < GLYPH_SAMPLES; ++j)
                            for (int i = 0; i < GLYPH_SAMPLES; ++i) {
                                const Point p(x + (i + 0.5) * step, y + (j + 0.5) * step);
                                if (p.x < box.right() && p.y < box.bottom() && seen(p, clips) &&
                                    part.opacityAt(p) >= OPAQUE)
                                    glyph.ink.push_back(p);
                            }
                        closeGlyph(glyph, step, text.glyphs);
                    }
                continue;
            }
            for (size_t q = 0; q < part.quads.size(); ++q) {
                const DrawnQuad& quad = part.quads[q];
                Glyph glyph;
                glyph.part = index;
                glyph.quad = int32_t(q);
                glyph.cell = boundsOf(part.toStage.transformPoint(quad.at(0, 0)),
                                      part.toStage.transformPoint(quad.at(1, 0)),
                                      part.toStage.transformPoint(quad.at(0, 1)),
                                      part.toStage.transformPoint(quad.at(1, 1)));
                const double across = length(part.toStage.deltaTransformPoint(quad.across));
                const double down = length(part.toStage.deltaTransformPoint(quad.down));
                for (int j = 0; j < GLYPH_SAMPLES; ++j)
                    for (int i = 0; i < GLYPH_SAMPLES; ++i) {
                        const double s = (i + 0.5) / GLYPH_SAMPLES, t = (j + 0.5) / GLYPH_SAMPLES;
                        const Point p = part.toStage.transformPoint(quad.at(s, t));
                        if (seen(p, clips) &&
                            quad.alpha * part.alpha * part.texels.alpha(quad.uvAt(s, t)) >= OPAQUE)
                            glyph.ink.push_back(p);
                    }
                closeGlyph(glyph, std::max(across, down) / GLYPH_SAMPLES, text.glyphs);
            }
        }
        if (text.glyphs.empty()) return;
        text.bounds = text.glyphs[0].box;
        for (const Glyph& glyph : text.glyphs) text.bounds = text.bounds.unionWith(glyph.box);
        text.parts = std::move(parts);
        mTexts.push_back(std::move(text));
    }

    // A button's face: its skin (the background image of its contents) and whether anything
    // but the skin is drawn within it.
    void addFace(engine::display::Button* button, const DisplayObject* screen, size_t drawnBefore,
                 size_t textsBefore, const std::vector<Clip>& clips) {
        Face face;
        face.button = button;
        face.screen = screen;
        face.last = mOrder;
        face.bounds = button->getBounds(mStage);
        if (!seen(Point(face.bounds.x + face.bounds.width / 2,
                        face.bounds.y + face.bounds.height / 2),
                  clips))
            return;
        face.marked = !button->text().empty() || mTexts.size() > textsBefore;
        if (auto* contents = button->mContents.get())
            for (int32_t i = 0; i < contents->numChildren() && !face.skin; ++i)
                face.skin = dynamic_cast<engine::display::Image*>(contents->getChildAt(i));
        for (size_t i = drawnBefore; i < mDrawn.size() && !face.marked; ++i)
            face.marked = mDrawn[i].object != face.skin;
        if (face.skin && !face.marked) mFaces.push_back(face);
    }

    // Whether the skin's inner part shows a mark: sharp edges across and down (a word, a
    // cross, an icon), not just a plain colour, a gradient or the frame along its border.
    bool hasMark(engine::display::Image* skin) {
        const Texels picture(skin->texture());
        if (!picture.known()) return true;
        engine::utils::VertexData data(4, skin->premultipliedAlpha());
        skin->copyVertexDataTo(data);
        const DrawnQuad quad = quadOf(data, 0);
        const Point a = quad.uvAt(0, 0), b = quad.uvAt(1, 1);
        const double left = std::min(a.x, b.x) * picture.width();
        const double right = std::max(a.x, b.x) * picture.width();
        const double top = std::min(a.y, b.y) * picture.height();
        const double bottom = std::max(a.y, b.y) * picture.height();
        const int32_t x0 = int32_t(left + (right - left) * SKIN_BORDER);
        const int32_t x1 = int32_t(right - (right - left) * SKIN_BORDER);
        const int32_t y0 = int32_t(top + (bottom - top) * SKIN_BORDER);
        const int32_t y1 = int32_t(bottom - (bottom - top) * SKIN_BORDER);
        const auto differ = [](uint32_t p, uint32_t q) {
            return LayoutCheckFrame::differ(p, q, EDGE_STEP, 4);
        };
        // The inner part and one texel more across and down, for the neighbours.
        std::vector<uint32_t> texels;
        if (!picture.region(x0, y0, x1 - x0 + 1, y1 - y0 + 1, texels)) return true;
        const int32_t w =
            std::clamp(x1 + 1, 0, picture.width()) - std::clamp(x0, 0, picture.width());
        const int32_t h =
            std::clamp(y1 + 1, 0, picture.height()) - std::clamp(y0, 0, picture.height());
        if (w < 2 || h < 2 || texels.size() != size_t(w) * size_t(h)) return true;
        int across = 0, down = 0;
        for (int32_t y = 0; y + 1 < h; ++y)
            for (int32_t x = 0; x + 1 < w; ++x) {
                const uint32_t p = texels[size_t(y) * size_t(w) + size_t(x)];
                if (differ(p, texels[size_t(y) * size_t(w) + size_t(x + 1)])) ++across;
                if (differ(p, texels[size_t(y + 1) * size_t(w) + size_t(x)])) ++down;
            }
        const double area = double(w - 1) * double(h - 1);
        return across >= 4 && down >= 4 && across + down >= 0.01 * area;
    }

    void checkFaces() {
        for (const Face& face : mFaces) {
            Rectangle onFace = face.bounds;
            onFace.inflate(4, 4);
            auto placedOn = [&](const Rectangle& r) { return onFace.containsRect(r); };
            // A picture or a text drawn over the face by the button's owner marks it too.
            bool marked = false;
            for (const Drawn& drawn : mDrawn)
                if (drawn.order > face.last && drawn.screen == face.screen && drawn.alpha > 0 &&
                    placedOn(drawn.shown))
                    marked = true;
            for (const Text& text : mTexts)
                if (text.order > face.last && text.screen == face.screen && placedOn(text.bounds))
                    marked = true;
            if (marked || hasMark(face.skin)) continue;
            const std::string& skin = face.skin->texture()->name();
            report(face.button, "a blank face: no text or icon on its plain skin" +
                                    (skin.empty() ? std::string() : " \"" + skin + "\"") + " " +
                                    rectText(face.bounds));
        }
    }

    // A picture of some size (not a line or a band) that hides what lies below its centre: a
    // plate, a panel or a slot, which a player reads as meant to hold something.
    void addPlate(engine::display::Image* image, size_t drawn) {
        const Drawn& part = mDrawn[drawn];
        if (part.alpha <= 0 || !part.texels.known()) return;
        // An empty check box or a small mark's place is no plate either.
        if (part.shown.width < PLATE_SIDE || part.shown.height < PLATE_SIDE ||
            part.shown.width * part.shown.height < PLATE_LEAST)
            return;
        // Backgrounds, bands across the stage and a popup's large panels are no plates: what
        // they hold lies elsewhere on them, or nowhere while a list is empty.
        auto* stage = dynamic_cast<engine::display::Stage*>(mStage);
        if (!stage) return;
        const double width = stage->stageWidth(), height = stage->stageHeight();
        if (part.shown.width > PLATE_SPAN * width ||
            part.shown.width * part.shown.height > PLATE_AREA * width * height)
            return;
        // A plate is a panel wider than high: squares are slots and frames awaiting a picture,
        // longer ones bars and strips.
        const double aspect = part.shown.width / part.shown.height;
        if (aspect < PLATE_ASPECT_LEAST || aspect > PLATE_ASPECT_MOST) return;
        // It fills its rectangle (a disc, a capsule or a figure does not): opaque at its centre
        // and near its corners.
        const Rectangle& r = part.shown;
        const double dx = r.width * PLATE_CORNER, dy = r.height * PLATE_CORNER;
        for (const Point& p :
             {Point(r.x + r.width / 2, r.y + r.height / 2), Point(r.x + dx, r.y + dy),
              Point(r.right() - dx, r.y + dy), Point(r.x + dx, r.bottom() - dy),
              Point(r.right() - dx, r.bottom() - dy)})
            if (part.opacityAt(p) < OPAQUE) return;
        mPlates.push_back(Plate{image, drawn});
    }

    // A plate with nothing on it: no text on its inner part or picture drawn over it, and a plain
    // picture (no mark of its own). A button's skin is its face, looked at above.
    void checkPlates() {
        for (const Plate& plate : mPlates) {
            const Drawn& part = mDrawn[plate.drawn];
            Rectangle inner = part.shown;
            inner.inflate(-part.shown.width * SKIN_BORDER, -part.shown.height * SKIN_BORDER);
            auto lands = [&](const Rectangle& r) {
                const Rectangle over = inner.intersection(r);
                return over.width > 1 && over.height > 1;
            };
            bool marked = false;
            for (size_t i = plate.drawn + 1; i < mDrawn.size() && !marked; ++i)
                marked = mDrawn[i].screen == part.screen && mDrawn[i].alpha > 0 &&
                         lands(mDrawn[i].shown);
            // A text counts drawn before it too: it shows through the plate's clear parts, or
            // is reported lying under it.
            for (size_t i = 0; i < mTexts.size() && !marked; ++i)
                marked = mTexts[i].screen == part.screen && lands(mTexts[i].bounds);
            if (marked || hasMark(plate.image)) continue;
            const std::string& name = plate.image->texture()->name();
            report(plate.image, "a blank plate: nothing on its plain picture" +
                                    (name.empty() ? std::string() : " \"" + name + "\"") + " " +
                                    rectText(part.shown));
        }
    }

    void checkTextsOverTexts() {
        for (size_t j = 0; j < mTexts.size(); ++j)
            for (size_t i = 0; i < j; ++i) {
                const Text& below = mTexts[i];
                const Text& above = mTexts[j];
                if (below.screen != above.screen) continue;
                const Rectangle both = below.bounds.intersection(above.bounds);
                if (both.width <= OVERLAP || both.height <= OVERLAP) continue;
                bool overlap = false;
                Rectangle where;
                for (const Glyph& a : above.glyphs)
                    for (const Glyph& b : below.glyphs) {
                        const Rectangle over = a.box.intersection(b.box);
                        if (over.width > OVERLAP && over.height > OVERLAP) {
                            where = overlap ? where.unionWith(over) : over;
                            overlap = true;
                        }
                    }
                if (overlap)
                    report(above.object, "text \"" + above.text + "\" overlaps text \"" +
                                             below.text + "\" of " + describe(below.object) + " " +
                                             rectText(where));
            }
    }

    void checkTextsUnderPictures() {
        for (Text& text : mTexts)
            for (const Drawn& cover : mDrawn) {
                if (cover.order <= text.order || cover.screen != text.screen || cover.alpha <= 0)
                    continue;
                const Rectangle over = text.bounds.intersection(cover.shown);
                if (over.width <= 1 || over.height <= 1) continue;
                bool hidden = false;
                for (const Glyph& glyph : text.glyphs) {
                    if (!glyph.box.intersects(cover.shown)) continue;
                    size_t covered = 0;
                    for (const Point& p : glyph.ink)
                        if (cover.shown.containsPoint(p) && seen(p, cover.clips) &&
                            cover.opacityAt(p) >= OPAQUE)
                            ++covered;
                    if (covered >= HIDDEN_SHARE * double(glyph.ink.size())) {
                        hidden = true;
                        break;
                    }
                }
                if (hidden) {
                    text.hidden = true;
                    report(text.object, "text \"" + text.text + "\" lies under " +
                                            describe(cover.object) + " " + rectText(over));
                }
            }
    }

    // The reports on a shown text that need nothing drawn: its opacity, a sentence of the texts
    // table filled short.
    void checkShown(const DisplayObject* object, const std::string& text,
                    const std::vector<Clip>& clips, double alpha) {
        if (text.empty() || !mStage) return;
        const Rectangle box = object->getBounds(mStage);
        if (!seen(Point(box.x + box.width / 2, box.y + box.height / 2), clips)) return;
        if (mCheck.opacity && alpha < mCheck.leastOpacity && !tweened(object)) {
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.0f%%", alpha * 100);
            report(object, "text \"" + text + "\" is drawn at " + figure + " opacity");
        }
        if (mCheck.droppedPlaceholders)
            if (const Lang* lang = Lang::built()) {
                const auto& shortTexts = lang->filledShort();
                if (const auto found = shortTexts.find(text); found != shortTexts.end())
                    report(object, "text \"" + text + "\" is the texts table's " + found->second +
                                       " with a placeholder dropped unfilled");
            }
    }

    // Whether a tween of either engine runs on the object or a parent: a text fading in or out
    // (a notice that flies up and fades) is on its way, not drawn faint.
    static bool tweened(const DisplayObject* object) {
        auto* juggler = engine::core::Engine::currentJuggler();
        const auto& tweens = motion::MotionTween::masterList();
        for (const DisplayObject* at = object; at; at = at->parent()) {
            auto* target = const_cast<DisplayObject*>(at);
            if (juggler && juggler->containsTweens(target)) return true;
            for (const auto& entry : tweens)
                if (entry.target.get() == target)
                    for (const auto& tween : entry.tweens)
                        if (tween && !tween->gc) return true;
        }
        return false;
    }

    // The opacity of a glyph's own shape at a stage point (its texels times its vertex alpha,
    // not its parents'): what makes its ink, whatever it is drawn at.
    static double shapeAt(const Text& text, const Glyph& glyph, const Point& p) {
        const Drawn& part = text.parts[glyph.part];
        if (glyph.quad < 0) return glyph.cell.containsPoint(p) ? part.opacityAt(p, false) : 0;
        const DrawnQuad& quad = part.quads[size_t(glyph.quad)];
        double s = 0, t = 0;
        if (!quad.locate(part.fromStage.transformPoint(p), s, t)) return 0;
        return quad.alpha * (part.texture ? part.texels.alpha(quad.uvAt(s, t)) : 1.0);
    }

    // Whether an object draws pictures only (an image, a quad, a batch, or a container of
    // them such as a nine-part skin), nothing that a player reads or presses.
    static bool isPicture(const DisplayObject* object, int depth = 0) {
        if (dynamic_cast<const engine::text::TextField*>(object) ||
            dynamic_cast<const toolkit::core::ITextRenderer*>(object) ||
            dynamic_cast<const engine::display::Button*>(object))
            return false;
        if (dynamic_cast<const engine::display::Quad*>(object) ||
            dynamic_cast<const engine::display::QuadBatch*>(object))
            return true;
        const auto* container = dynamic_cast<const DisplayObjectContainer*>(object);
        if (!container || depth > 3 || container->numChildren() == 0) return false;
        for (int32_t i = 0; i < container->numChildren(); ++i) {
            const DisplayObject* child = container->getChildAt(i);
            if (child->visible() && !isPicture(child, depth + 1)) return false;
        }
        return true;
    }

    // The stage points of a text's ink.
    static std::vector<Point> inkOf(const Text& text) {
        std::vector<Point> ink;
        for (const Glyph& glyph : text.glyphs)
            ink.insert(ink.end(), glyph.ink.begin(), glyph.ink.end());
        return ink;
    }
    static Rectangle boundsOfPoints(const std::vector<Point>& points) {
        if (points.empty()) return {};
        double left = points[0].x, top = points[0].y, right = left, bottom = top;
        for (const Point& p : points) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        return Rectangle(left, top, right - left, bottom - top);
    }

    // A text's background: in the nearest ancestor that has one, the picture drawn before the
    // text's branch that holds the most of its ink, at least half of it (the smaller of two that
    // hold as much): shown, normally blended, and no veil over the whole stage (the stage's own
    // edges are looked at apart). A popup's skin, a panel's plate, a button's face, a bar's
    // track rather than its fill; not an icon beside the text or an arrow between its words.
    DisplayObject* backgroundOf(const Text& text, const std::vector<Point>& ink,
                                Rectangle& rect) const {
        auto* stage = dynamic_cast<engine::display::Stage*>(mStage);
        if (!stage || ink.empty()) return nullptr;
        const double stageArea = double(stage->stageWidth()) * stage->stageHeight();
        for (DisplayObject* branch = text.object; branch->parent() && !branch->parent()->isStage();
             branch = branch->parent()) {
            DisplayObjectContainer* parent = branch->parent();
            DisplayObject* best = nullptr;
            size_t bestHeld = 0;
            for (int32_t i = parent->getChildIndex(branch) - 1; i >= 0; --i) {
                DisplayObject* below = parent->getChildAt(i);
                const std::string& blend = below->blendMode();
                if (!below->visible() || below->alpha() <= 0.05 ||
                    !(blend == "auto" || blend == "normal" || blend == "none") || !isPicture(below))
                    continue;
                const Rectangle r = below->getBounds(mStage);
                if (r.width * r.height >= VEIL_SHARE * stageArea) continue;
                size_t held = 0;
                for (const Point& p : ink) held += r.containsPoint(p) ? 1 : 0;
                if (2 * held < ink.size()) continue;
                if (best && (held < bestHeld ||
                             (held == bestHeld && r.width * r.height >= rect.width * rect.height)))
                    continue;
                best = below;
                bestHeld = held;
                rect = r;
            }
            if (best) return best;
        }
        return nullptr;
    }

    static std::string pastText(const Rectangle& ink, const Rectangle& within) {
        std::string sides;
        auto side = [&](const char* name, double by) {
            if (by <= OUTSIDE) return;
            char figure[48];
            std::snprintf(figure, sizeof figure, "%s%s by %.0f", sides.empty() ? "" : ", ", name,
                          by);
            sides += figure;
        };
        side("left", within.x - ink.x);
        side("top", within.y - ink.y);
        side("right", ink.right() - within.right());
        side("bottom", ink.bottom() - within.bottom());
        return sides;
    }

    void checkOutside() {
        auto* stage = dynamic_cast<engine::display::Stage*>(mStage);
        if (!stage) return;
        const Rectangle whole(0, 0, stage->stageWidth(), stage->stageHeight());
        for (const Text& text : mTexts) {
            if (tweened(text.object)) continue;
            const std::vector<Point> ink = inkOf(text);
            const Rectangle inkBounds = boundsOfPoints(ink);
            if (const std::string past = pastText(inkBounds, whole); !past.empty()) {
                report(text.object, "text \"" + text.text + "\" runs past the stage (" + past +
                                        ") " + rectText(text.bounds));
                continue;
            }
            Rectangle rect;
            DisplayObject* background = backgroundOf(text, ink, rect);
            if (!background) continue;
            if (const std::string past = pastText(inkBounds, rect); !past.empty())
                report(text.object, "text \"" + text.text + "\" runs past its background " +
                                        describe(background) + " " + rectText(rect) + " (" + past +
                                        ") " + rectText(text.bounds));
        }
    }

    // A picture drawn before a text that lies through one of its glyphs as a line or a mark:
    // either the picture itself, thinner than the glyph's ink across or down (both its edges
    // inside it) with its opaque part over some of the glyph's ink and not the rest, or a
    // straight sharp-edged line painted in the picture across the glyph's ink (a tab's underline
    // in its skin; not the edges of a figure's art, which rarely run straight). A text that
    // straddles the edge of a larger picture is the outside report's business, and a text on a
    // plain plate or a gradient drawn before it is what plates are for.
    void checkCrossed() {
        std::vector<int8_t> grid(size_t(CUT_SAMPLES) * CUT_SAMPLES);
        std::vector<uint32_t> colours(grid.size());
        for (const Text& text : mTexts) {
            if (tweened(text.object) || underAnotherScreen(text)) continue;
            // What is drawn before the text where it lies, in drawing order: a picture counts
            // where the later ones leave it showing.
            std::vector<const Drawn*> under;
            for (const Drawn& drawn : mDrawn)
                if (drawn.order < text.order && drawn.screen == text.screen && drawn.alpha > 0 &&
                    drawn.shown.intersects(text.bounds))
                    under.push_back(&drawn);
            for (size_t k = 0; k < under.size(); ++k) {
                const Drawn& below = *under[k];
                auto coveredAt = [&](const Point& p) {
                    for (size_t c = k + 1; c < under.size(); ++c)
                        if (under[c]->shown.containsPoint(p) && under[c]->opacityAt(p) >= OPAQUE)
                            return true;
                    return false;
                };
                const Rectangle& r = below.shown;
                const Glyph* cut = nullptr;
                const char* how = "";
                for (const Glyph& glyph : text.glyphs) {
                    if (!glyph.box.intersects(r)) continue;
                    const Rectangle inkBounds = boundsOfPoints(glyph.ink);
                    const bool thinner = (r.y > inkBounds.y && r.bottom() < inkBounds.bottom() &&
                                          r.x < inkBounds.right() && r.right() > inkBounds.x) ||
                                         (r.x > inkBounds.x && r.right() < inkBounds.right() &&
                                          r.y < inkBounds.bottom() && r.bottom() > inkBounds.y);
                    // Each sample: -1 no ink, 0 ink off the picture, 1 ink on it (and its
                    // texel's colour).
                    int on = 0, off = 0;
                    for (int j = 0; j < CUT_SAMPLES; ++j)
                        for (int i = 0; i < CUT_SAMPLES; ++i) {
                            const size_t at = size_t(j) * CUT_SAMPLES + size_t(i);
                            grid[at] = -1;
                            const Point p(glyph.box.x + (i + 0.5) * glyph.box.width / CUT_SAMPLES,
                                          glyph.box.y + (j + 0.5) * glyph.box.height / CUT_SAMPLES);
                            if (!seen(p, text.clips) || shapeAt(text, glyph, p) < OPAQUE ||
                                coveredAt(p))
                                continue;
                            if (below.opacityAt(p) < OPAQUE) {
                                grid[at] = 0;
                                ++off;
                                continue;
                            }
                            const auto colour = below.colourAt(p);
                            grid[at] = colour ? 1 : 2;
                            colours[at] = colour.value_or(0);
                            ++on;
                        }
                    const int ink = on + off;
                    if (thinner && on >= 2 && off >= 2 && on >= CUT_SHARE * ink &&
                        off >= CUT_SHARE * ink) {
                        cut = &glyph;
                        how = "lies through";
                        break;
                    }
                    // A straight line of the art across the glyph: between two neighbouring
                    // rows (or columns) of samples, an edge at most of the places where both
                    // hold ink on the picture.
                    auto lineAcross = [&](bool rows) {
                        for (int a = 0; a + 1 < CUT_SAMPLES; ++a) {
                            int both = 0, edged = 0;
                            for (int b = 0; b < CUT_SAMPLES; ++b) {
                                const size_t first = rows ? size_t(a) * CUT_SAMPLES + size_t(b)
                                                          : size_t(b) * CUT_SAMPLES + size_t(a);
                                const size_t second = rows ? first + CUT_SAMPLES : first + 1;
                                if (grid[first] != 1 || grid[second] != 1) continue;
                                ++both;
                                if (LayoutCheckFrame::differ(colours[first], colours[second],
                                                             EDGE_STEP, 4))
                                    ++edged;
                            }
                            if (edged >= CUT_EDGES && edged >= CUT_LINE * both) return true;
                        }
                        return false;
                    };
                    const bool edges = lineAcross(true) || lineAcross(false);
                    if (edges) {
                        cut = &glyph;
                        how = "has a line of its art through";
                        break;
                    }
                }
                if (cut)
                    report(text.object, "text \"" + text.text + "\" is crossed by " +
                                            describe(below.object) + " " + rectText(r) +
                                            " drawn before it, which " + how + " its glyph at " +
                                            rectText(cut->box));
            }
        }
    }

    static bool insideFlattened(const DisplayObject* object) {
        for (const DisplayObject* at = object->parent(); at; at = at->parent())
            if (auto* sprite = dynamic_cast<const engine::display::Sprite*>(at))
                if (sprite->isFlattened()) return true;
        return false;
    }

    // Whether a text lies under something of another screen drawn after it (a popup, its veil):
    // the player is not meant to read it while that is up.
    bool underAnotherScreen(const Text& text) const {
        auto covers = [&](const Rectangle& shown) {
            const Rectangle over = shown.intersection(text.bounds);
            return over.width > 1 && over.height > 1;
        };
        for (const Drawn& cover : mDrawn)
            if (cover.order > text.order && cover.screen != text.screen && cover.alpha > 0 &&
                covers(cover.shown))
                return true;
        for (const Rectangle& shown : mDrawnOver)
            if (covers(shown)) return true;
        return false;
    }

public:
    // What the stage draws after the screen checked, outside it (a popup opened over a result
    // screen checked alone): the frame read back holds it over the screen's texts.
    void noteDrawnOver(const DisplayObject* screen) {
        if (!mStage) return;
        for (const DisplayObject* at = screen; at && at->parent(); at = at->parent()) {
            const DisplayObjectContainer* parent = at->parent();
            bool after = false;
            for (int32_t i = 0; i < parent->numChildren(); ++i) {
                DisplayObject* child = parent->getChildAt(i);
                if (child == at) {
                    after = true;
                    continue;
                }
                if (after && child->visible() && child->alpha() > 0)
                    mDrawnOver.push_back(child->getBounds(mStage));
            }
        }
    }

private:
    static std::string colourText(uint32_t rgb) {
        char text[16];
        std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
        return text;
    }

    // The texts against what lies behind them in the frame as drawn.
    void checkContrast() {
        std::vector<DisplayObject*> hidden;
        std::vector<const Text*> judged;
        for (const Text& text : mTexts) {
            hidden.push_back(text.object);
            if (!text.hidden && text.alpha >= mCheck.leastOpacity &&
                !insideFlattened(text.object) && !underAnotherScreen(text) && !tweened(text.object))
                judged.push_back(&text);
        }
        if (judged.empty()) return;
        LayoutCheckFrame frame;
        std::string why;
        if (!frame.read(dynamic_cast<engine::display::Stage*>(mStage), hidden, why)) {
            report(mScreen, "the contrast of its texts cannot be judged: " + why);
            return;
        }
        const double sx = frame.scaleX(), sy = frame.scaleY();
        for (const Text* text : judged) {
            std::vector<LayoutCheckFrame::Glyph> glyphs;
            for (const Glyph& glyph : text->glyphs) {
                Rectangle area = glyph.cell;
                area.inflate(AROUND, AROUND);
                LayoutCheckFrame::Glyph solid, edge;
                const int32_t x0 = int32_t(std::floor(area.x * sx)),
                              x1 = int32_t(std::ceil(area.right() * sx));
                const int32_t y0 = int32_t(std::floor(area.y * sy)),
                              y1 = int32_t(std::ceil(area.bottom() * sy));
                for (int32_t y = y0; y < y1; ++y)
                    for (int32_t x = x0; x < x1; ++x) {
                        const int32_t index = frame.indexOf(x, y);
                        const Point p((x + 0.5) / sx, (y + 0.5) / sy);
                        if (index < 0 || !seen(p, text->clips)) continue;
                        const double shape =
                            glyph.cell.containsPoint(p) ? shapeAt(*text, glyph, p) : 0;
                        if (shape >= SOLID)
                            solid.ink.push_back(index);
                        else if (shape >= OPAQUE)
                            edge.ink.push_back(index);
                        else
                            solid.around.push_back(index);
                    }
                // Thin strokes of a small text may have no solid texel: its ink is then all
                // that is half opaque or more.
                if (solid.ink.size() < 4) {
                    solid.ink.insert(solid.ink.end(), edge.ink.begin(), edge.ink.end());
                } else {
                    solid.around.insert(solid.around.end(), edge.ink.begin(), edge.ink.end());
                }
                glyphs.push_back(std::move(solid));
            }
            const LayoutCheckFrame::Contrast measured = frame.measure(glyphs);
            if (!measured.judged) continue;
            const bool large = text->size >= mCheck.largeSize - 0.05;
            const double least = large ? mCheck.leastLargeContrast : mCheck.leastContrast;
            if (measured.ratio >= least) continue;
            char figures[96];
            // Rounded down: a ratio just short of the least must not read as the least.
            std::snprintf(figures, sizeof figures, "%.2f:1, below %.1f:1",
                          std::floor(measured.ratio * 100) / 100, least);
            report(text->object,
                   "text \"" + text->text + "\" stands out " + figures +
                       " from what lies behind it (" + colourText(measured.text) +
                       (measured.rimmed ? " rimmed " + colourText(measured.rim) : std::string()) +
                       " on " + colourText(measured.behind) + ", " +
                       (text->size > 0 ? std::to_string(int(std::lround(text->size))) + " high"
                                       : std::string("size unknown")) +
                       ") " + rectText(text->bounds));
        }
    }

    const LayoutCheck& mCheck;
    DisplayObjectContainer* mStage = nullptr;
    std::set<std::string> mKeys;
    std::vector<std::string>& mOut;
    DisplayObject* mScreen = nullptr;
    std::vector<const DisplayObject*> mLayers;
    int mOrder = 0;
    std::vector<Drawn> mDrawn;
    std::vector<Rectangle> mDrawnOver;  // drawn after the screen, outside it
    std::vector<Text> mTexts;
    std::vector<Face> mFaces;
    std::vector<Plate> mPlates;
    int mFaceDepth = 0;  // buttons around the object visited
};

}  // namespace

std::vector<std::string> LayoutCheck::run(engine::display::DisplayObject* screen) const {
    std::vector<std::string> out;
    if (!screen) {
        out.push_back("no screen");
        return out;
    }
    bool touchable = true;
    double alpha = 1;
    for (const DisplayObject* at = screen->parent(); at; at = at->parent()) {
        if (!at->visible()) {
            out.push_back(describe(screen) + ": is not shown (a hidden parent)");
            return out;
        }
        touchable = touchable && at->touchable();
        alpha *= at->alpha();
    }
    if (!screen->stage()) {
        out.push_back(describe(screen) + ": is not on the stage");
        return out;
    }
    Walk walk(*this, screen, out);
    walk.noteDrawnOver(screen);
    walk.visit(screen, touchable, {}, alpha, walk.screenOf(screen));
    walk.finish();
    return out;
}

LayoutCheck& LayoutCheck::everyReport() {
    strict = true;
    contrast = true;
    opacity = true;
    outside = true;
    droppedPlaceholders = true;
    crossed = true;
    return *this;
}

std::string LayoutCheck::describe(const engine::display::DisplayObject* object) {
    return game::tools::describe(object);
}

}  // namespace game::tools
