/*
 * Measures where objects land on the stage and fails a test when two of them overlap. The overlap
 * check takes its rectangles from the same measuring function that tests can call themselves, so
 * both agree on what a text field covers.
 */
#include "game/DrawnBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/display/DisplayObject.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/QuadBatch.h"
#include "engine/text/TextField.h"

namespace game_test {
namespace {

using platform::geom::Point;
using platform::geom::Rectangle;

std::string rectangleText(const Rectangle& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g x %g)", r.x, r.y, r.width, r.height);
    return text;
}

}  // namespace

Rectangle drawnBounds(engine::display::DisplayObject* object) {
    auto* field = dynamic_cast<engine::text::TextField*>(object);
    if (!field) return object->getBounds(object->stage());
    const Rectangle inner = field->textBounds();
    // A field without placed glyphs gives an empty rectangle, whatever the size of its box.
    if (inner.width <= 0 || inner.height <= 0) return {};
    const auto matrix = field->getTransformationMatrix(field->stage());
    const Point a = matrix.transformPoint(Point(inner.x, inner.y));
    const Point b = matrix.transformPoint(Point(inner.right(), inner.bottom()));
    // A negative scale swaps the two corners; the minimum and the absolute difference keep the
    // origin at the top left and the size positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

std::vector<engine::display::DisplayObject*> shownTexts(engine::display::DisplayObject* object) {
    std::vector<engine::display::DisplayObject*> texts;
    // A hidden container ends the walk here, so its visible children are left out too.
    if (!object || !object->visible()) return texts;
    if (auto* field = dynamic_cast<engine::text::TextField*>(object)) {
        if (!field->text().empty()) texts.push_back(field);
        return texts;
    }
    if (auto* container = dynamic_cast<engine::display::DisplayObjectContainer*>(object))
        for (int i = 0; i < container->numChildren(); ++i)
            for (auto* text : shownTexts(container->getChildAt(i))) texts.push_back(text);
    return texts;
}

void expectDrawnApart(engine::display::DisplayObject* a, engine::display::DisplayObject* b,
                      const std::string& what) {
    ASSERT_NE(a, nullptr) << what;
    ASSERT_NE(b, nullptr) << what;
    // Both rectangles are in stage coordinates, which needs both objects on a stage.
    ASSERT_NE(a->stage(), nullptr) << what << ": not shown";
    ASSERT_NE(b->stage(), nullptr) << what << ": not shown";
    const Rectangle first = drawnBounds(a), second = drawnBounds(b);
    const Rectangle over = first.intersection(second);
    // Both sides must exceed one unit: an overlap of 30 x 0.8 passes, one of 2 x 2 fails.
    EXPECT_FALSE(over.width > 1 && over.height > 1)
        << what << ": " << rectangleText(first) << " and " << rectangleText(second)
        << " overlap by " << rectangleText(over);
}

}  // namespace game_test
