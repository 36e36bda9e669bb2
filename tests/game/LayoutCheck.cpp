#include "game/LayoutCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <regex>

#include "engine/display/Button.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/QuadBatch.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/events/TouchEvent.h"
#include "engine/text/BitmapChar.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextField.h"
#include "game/tools/Config.h"
#include "platform/Text16.h"
#include "toolkit/controls/Scroller.h"
#include "toolkit/core/ITextRenderer.h"

namespace game_test {
namespace {

using engine::display::DisplayObject;
using engine::display::DisplayObjectContainer;
using platform::geom::Point;
using platform::geom::Rectangle;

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
    std::snprintf(text, sizeof text, "(%g, %g, %g x %g)", r.x, r.y, r.width, r.height);
    return text;
}

bool insideOf(const DisplayObject* object, const DisplayObject* ancestor) {
    for (const DisplayObject* at = object; at; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

class Walk {
public:
    Walk(const LayoutCheck& check, DisplayObject* screen, std::vector<std::string>& out)
        : mCheck(check), mOut(out) {
        mStage = screen->stage();
        if (mCheck.rawTexts) {
            mKeys = check.keys;
            if (mKeys.empty()) tableKeys();
        }
    }

    void visit(DisplayObject* object, bool touchable, const std::vector<Rectangle>& clips) {
        if (!object->visible() || object->alpha() <= 0) return;
        touchable = touchable && object->touchable();
        std::vector<Rectangle> inner = clips;
        if (auto* sprite = dynamic_cast<engine::display::Sprite*>(object))
            if (auto clip = sprite->getClipRect(mStage)) inner.push_back(*clip);

        if (auto* field = dynamic_cast<engine::text::TextField*>(object)) {
            checkText(field, inner);
        } else if (auto* renderer = dynamic_cast<toolkit::core::ITextRenderer*>(object)) {
            checkRaw(object, renderer->text());
        }
        if (touchable && isTarget(object)) checkTarget(object, inner);
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(object))
            for (int32_t i = 0; i < container->numChildren(); ++i)
                visit(container->getChildAt(i), touchable, inner);
    }

private:
    void tableKeys() {
        const platform::Json& table = game::tools::Config::gi().langConfig;
        if (!table.is_object()) return;
        for (const auto& [part, texts] : table.items())
            if (texts.is_object())
                for (const auto& [key, text] : texts.items()) mKeys.insert(key);
    }

    static bool isTarget(DisplayObject* object) {
        if (auto* button = dynamic_cast<engine::display::Button*>(object))
            return button->enabled();
        return object->hasEventListener(engine::events::TouchEvent::TOUCH);
    }

    static bool seen(const Point& p, const std::vector<Rectangle>& clips) {
        for (const Rectangle& clip : clips)
            if (!clip.containsPoint(p)) return false;
        return true;
    }

    void report(const DisplayObject* object, const std::string& what) {
        mOut.push_back(describe(object) + ": " + what);
    }

    void checkTarget(DisplayObject* object, const std::vector<Rectangle>& clips) {
        if (!mStage) return;
        // A scrolled part counts by what its clips let show: the rows of a list below its
        // visible part and its view port's full height are not on the screen.
        Rectangle bounds = object->getBounds(mStage);
        for (const Rectangle& clip : clips) bounds = bounds.intersection(clip);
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
                   !(dynamic_cast<toolkit::controls::Scroller*>(hit) && insideOf(object, hit))) {
            report(object, "covered at its centre " + rectText(bounds) + " by " + describe(hit));
        }
    }

    void checkText(engine::text::TextField* field, const std::vector<Rectangle>& clips) {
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
        checkUnderPicture(field);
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

    const LayoutCheck& mCheck;
    DisplayObjectContainer* mStage = nullptr;
    std::set<std::string> mKeys;
    std::vector<std::string>& mOut;
};

}  // namespace

std::vector<std::string> LayoutCheck::run(engine::display::DisplayObject* screen) const {
    std::vector<std::string> out;
    if (!screen) {
        out.push_back("no screen");
        return out;
    }
    bool touchable = true;
    for (const DisplayObject* at = screen->parent(); at; at = at->parent()) {
        if (!at->visible()) {
            out.push_back(describe(screen) + ": is not shown (a hidden parent)");
            return out;
        }
        touchable = touchable && at->touchable();
    }
    if (!screen->stage()) {
        out.push_back(describe(screen) + ": is not on the stage");
        return out;
    }
    Walk walk(*this, screen, out);
    walk.visit(screen, touchable, {});
    return out;
}

void expectLayoutOk(engine::display::DisplayObject* screen, const std::string& where,
                    const LayoutCheck& check) {
    const std::vector<std::string> reports = check.run(screen);
    if (reports.empty()) return;
    std::string text;
    for (const std::string& line : reports) text += "\n  " + line;
    ADD_FAILURE() << "the layout of " << where << " has " << reports.size() << " fault(s):"
                  << text;
}

}  // namespace game_test
