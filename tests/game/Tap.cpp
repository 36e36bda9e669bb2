/*
 * Turns an object into a stage point by cutting its bounds down to what shows, then has the
 * stage's hit test confirm that a touch there reaches it.
 */
#include "game/Tap.h"

#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "game/tools/LayoutCheck.h"

namespace game_test {

using engine::display::DisplayObject;
using game::tools::LayoutCheck;

::testing::AssertionResult tapPoint(DisplayObject* object, platform::geom::Point& at, double fx) {
    if (!object) return ::testing::AssertionFailure() << "a tap on no object";
    auto* stage = dynamic_cast<engine::display::Stage*>(object->stage());
    if (!stage)
        return ::testing::AssertionFailure()
               << "a tap on " << LayoutCheck::describe(object) << ", which is not on the stage";
    platform::geom::Rectangle shown = object->getBounds(stage).intersection(
        platform::geom::Rectangle(0, 0, stage->stageWidth(), stage->stageHeight()));
    // Starts at the object itself, so its own clip counts too; bounds and clips are both in stage
    // coordinates.
    for (DisplayObject* above = object; above; above = above->parent())
        if (auto* sprite = dynamic_cast<engine::display::Sprite*>(above))
            if (auto clip = sprite->getClipRect(stage)) shown = shown.intersection(*clip);
    if (shown.isEmpty())
        return ::testing::AssertionFailure()
               << "a tap on " << LayoutCheck::describe(object)
               << ", of which nothing shows inside its clips and the stage";
    // An object 100 wide at x 600 on a 640-wide stage shows 40, so an fx of 0.5 gives 620, not
    // 650. The caller's point is set even if the hit test then fails.
    at = platform::geom::Point(shown.x + shown.width * fx, shown.y + shown.height / 2);
    DisplayObject* hit = stage->hitTest(at, true);
    // The hit may be a descendant, so its parents are climbed; a null hit skips the loop.
    for (DisplayObject* inside = hit; inside; inside = inside->parent())
        if (inside == object) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "a tap on " << LayoutCheck::describe(object) << " at (" << at.x << ", " << at.y
           << ") reaches " << (hit ? LayoutCheck::describe(hit) : std::string("nothing"));
}

}  // namespace game_test
