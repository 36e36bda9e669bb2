/*
 * Checks what one display object works out from its own properties and from its place in a tree:
 * its matrix, bounds, pivot and hit area, its base, root and stage, and its frame and touch
 * listeners. The geometry cases set placement properties and compare with values worked out by
 * hand or by formula, within a small tolerance where sines and cosines round. The tree cases build
 * small groups, sometimes under a TestStage, since matrices between objects and frame events
 * depend on the chain of parents. The current stage and the mouse cursor are shared by the whole
 * program, so the cases that touch them put them back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/display/TreeDoubles.h"
#include "engine/errors/AbstractMethodError.h"
#include "engine/events/Event.h"
#include "engine/events/TouchEvent.h"
#include "engine/events/TouchPhase.h"
#include "platform/Error.h"
#include "platform/PropertyTable.h"
#include "platform/ui/Mouse.h"

using namespace tree_doubles;
using engine::events::Event;
using platform::Function;
using platform::make;
using platform::Ref;
using std::numbers::pi;

namespace {

// Takes the six values in the order of the Matrix constructor. A point maps to (a*x + c*y + tx,
// b*x + d*y + ty), so a and b are the image of the x axis, c and d that of the y axis.
void expectMatrix(const Matrix& m, double a, double b, double c, double d, double tx, double ty) {
    EXPECT_NEAR(m.a, a, 1e-9);
    EXPECT_NEAR(m.b, b, 1e-9);
    EXPECT_NEAR(m.c, c, 1e-9);
    EXPECT_NEAR(m.d, d, 1e-9);
    EXPECT_NEAR(m.tx, tx, 1e-9);
    EXPECT_NEAR(m.ty, ty, 1e-9);
}

void expectPoint(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

TEST(DisplayObject, NewObjectDefaults) {
    auto o = make<Box>();
    EXPECT_EQ(o->x(), 0);
    EXPECT_EQ(o->y(), 0);
    EXPECT_EQ(o->scaleX(), 1);
    EXPECT_EQ(o->scaleY(), 1);
    EXPECT_EQ(o->alpha(), 1);
    EXPECT_TRUE(o->visible());
    EXPECT_TRUE(o->touchable());
    EXPECT_EQ(o->blendMode(), "auto");
    EXPECT_EQ(o->transformationMatrix(), Matrix());
    EXPECT_EQ(o->parent(), nullptr);
}

// The pivot is scaled before it is subtracted: 10 - 2*5 = 0 and 20 - 2*5 = 10. The pivot point
// itself thus lands on (x, y).
TEST(DisplayObject, PlacementMatrix) {
    auto o = make<Box>();
    o->setX(10);
    o->setY(20);
    o->setPivotX(5);
    o->setPivotY(5);
    o->setScaleX(2);
    o->setScaleY(2);
    expectMatrix(o->transformationMatrix(), 2, 0, 0, 2, 0, 10);
}

TEST(DisplayObject, EveryPlacementGivesTheClosedForm) {
    struct Case {
        double x, y, px, py, sx, sy, skx, sky, r;
    };
    // A plain rotation, then pivot, scale and rotation together, then skew without rotation, then
    // all at once.
    for (const Case& k :
         {Case{3, 4, 0, 0, 1, 1, 0, 0, 0.7}, Case{3, 4, 7, -2, 2, 0.5, 0, 0, -1.2},
          Case{-5, 1, 0, 0, 1.5, 3, 0.3, -0.4, 0}, Case{-5, 1, 2, 9, 1.5, 3, 0.3, -0.4, 2.2}}) {
        auto o = make<Box>();
        o->setX(k.x);
        o->setY(k.y);
        o->setPivotX(k.px);
        o->setPivotY(k.py);
        o->setScaleX(k.sx);
        o->setScaleY(k.sy);
        o->setSkewX(k.skx);
        o->setSkewY(k.sky);
        o->setRotation(k.r);
        // Skew adds to the rotation separately for each axis: skewY turns the x axis and skewX the
        // y axis. The transformed pivot is then taken off x and y.
        const double a = k.sx * std::cos(k.r + k.sky), b = k.sx * std::sin(k.r + k.sky);
        const double c = -k.sy * std::sin(k.r + k.skx), d = k.sy * std::cos(k.r + k.skx);
        expectMatrix(o->transformationMatrix(), a, b, c, d, k.x - a * k.px - c * k.py,
                     k.y - b * k.px - d * k.py);
    }
}

TEST(DisplayObject, AnglesAndAlphaAreKeptInRange) {
    auto o = make<Box>();
    // Angles are brought back by whole turns: 3*pi/2 - 2*pi = -pi/2.
    o->setRotation(3 * pi / 2);
    EXPECT_NEAR(o->rotation(), -pi / 2, 1e-12);
    // The lower limit itself is in range and is kept exactly, not turned into +pi.
    o->setRotation(-pi);
    EXPECT_EQ(o->rotation(), -pi);
    o->setSkewX(5 * pi);
    // 5*pi is half a turn, where rounding decides between -pi and +pi, so the sign is left open.
    EXPECT_NEAR(std::abs(o->skewX()), pi, 1e-12);
    o->setAlpha(1.5);
    EXPECT_EQ(o->alpha(), 1);
    o->setAlpha(-0.2);
    EXPECT_EQ(o->alpha(), 0);
}

TEST(DisplayObject, SettingTheMatrixDerivesThePlacement) {
    auto o = make<Box>();
    // Set beforehand to show that taking over a matrix resets the pivot; the position then equals
    // the matrix's translation.
    o->setPivotX(4);
    // Scale (2, 3) first, then the rotation by 0.5.
    const Matrix m(2 * std::cos(0.5), 2 * std::sin(0.5), -3 * std::sin(0.5), 3 * std::cos(0.5), 7,
                   8);
    o->setTransformationMatrix(m);
    EXPECT_NEAR(o->rotation(), 0.5, 1e-9);
    // The two axes are turned by the same angle, so it is reported as rotation and both skews are
    // exactly zero.
    EXPECT_EQ(o->skewX(), 0);
    EXPECT_EQ(o->skewY(), 0);
    EXPECT_NEAR(o->scaleX(), 2, 1e-9);
    EXPECT_NEAR(o->scaleY(), 3, 1e-9);
    EXPECT_EQ(o->pivotX(), 0);
    EXPECT_EQ(o->x(), 7);
    // An exact comparison: the matrix comes back as it was given, not rebuilt from the rounded
    // rotation and scales.
    EXPECT_EQ(o->transformationMatrix(), m);

    // The x axis is unturned but the y axis leans, so the angle becomes skewX and the earlier
    // rotation is cleared. From c = -scaleY*sin(skewX) = 0.3 and d = scaleY*cos(skewX) = 1 follow
    // tan(skewX) = -0.3 and a scaleY of about 1.044.
    o->setTransformationMatrix(Matrix(1, 0, 0.3, 1, 0, 0));
    EXPECT_NEAR(o->skewX(), std::atan(-0.3), 1e-12);
    EXPECT_EQ(o->skewY(), 0);
    EXPECT_EQ(o->rotation(), 0);
    EXPECT_NEAR(o->scaleY(), 1 / std::cos(std::atan(-0.3)), 1e-12);
}

TEST(DisplayObject, WidthSetsTheScale) {
    auto empty = make<Box>();
    // An object of zero width has no scale that would make it 100 wide; the scale stays at 1 and
    // nothing is divided by zero.
    empty->setWidth(100);
    EXPECT_EQ(empty->scaleX(), 1);
    auto box = make<Box>(50, 20);
    box->setScaleX(3);
    // The old scale must not enter the sum: the unscaled width is 50, so the new scale is 100/50 =
    // 2. Dividing by the present width of 150 would be wrong.
    box->setWidth(100);
    EXPECT_EQ(box->scaleX(), 2);
    box->setHeight(10);
    EXPECT_EQ(box->scaleY(), 0.5);
    EXPECT_EQ(box->width(), 100);
    EXPECT_EQ(box->height(), 10);
}

TEST(DisplayObject, MatrixToTheTopIncludesTheTopOnlyForNull) {
    auto top = make<Group>();
    auto child = make<Box>();
    top->addChild(child);
    top->setX(100);
    child->setX(5);
    // With null the walk takes in the top object's own placement, 5 + 100 = 105. With top as the
    // target it ends in top's space, and the 100 stays out.
    expectMatrix(child->getTransformationMatrix(nullptr), 1, 0, 0, 1, 105, 0);
    expectMatrix(child->getTransformationMatrix(top), 1, 0, 0, 1, 5, 0);
    expectMatrix(top->getTransformationMatrix(nullptr), 1, 0, 0, 1, 100, 0);
    // From an ancestor down to a descendant the matrix is the inverse of the way up, hence -5.
    expectMatrix(top->getTransformationMatrix(child), 1, 0, 0, 1, -5, 0);

    // Filled with nines so that an identity matrix that was not written would be noticed.
    Matrix result(9, 9, 9, 9, 9, 9);
    child->getTransformationMatrix(child, &result);
    EXPECT_EQ(result, Matrix());
    // Without a parent the object is its own base: global is local.
    expectPoint(top->localToGlobal(Point(1, 2)), 1, 2);
    // The global space is that of the base object, so top's own x of 100 does not count: 1 + 5 =
    // 6.
    expectPoint(child->localToGlobal(Point(1, 2)), 6, 2);
    expectPoint(child->globalToLocal(Point(6, 2)), 1, 2);
}

TEST(DisplayObject, MatricesBetweenSiblingsAndCousins) {
    auto top = make<Group>();
    auto left = make<Group>();
    auto right = make<Group>();
    auto a = make<Box>();
    auto b = make<Box>();
    auto c = make<Box>();
    top->addChild(left);
    top->addChild(right);
    left->addChild(a);
    left->addChild(b);
    right->addChild(c);
    a->setX(10);
    b->setY(20);
    // Siblings moved only: a's origin lies at (10, -20) in b's space.
    expectMatrix(a->getTransformationMatrix(b), 1, 0, 0, 1, 10, -20);

    // From here on the branches differ in rotation, scale and position, so a wrong order of the
    // steps or a missing inverse changes the result. On the way into right, x becomes (0 - 50)/2 =
    // -25.
    left->setRotation(pi / 2);
    right->setX(50);
    right->setScaleX(2);
    c->setY(3);
    // a's origin: (10, 0) in left -> (0, 10) in top -> (-25, 10) in right -> (-25, 7) in c.
    expectPoint(engine::utils::MatrixUtil::transformCoords(a->getTransformationMatrix(c), 0, 0),
                -25, 7);
    // Every matrix between two objects agrees with a trip through the global space.
    for (DisplayObject* from :
         {(DisplayObject*)a.get(), (DisplayObject*)c.get(), (DisplayObject*)left.get()}) {
        for (DisplayObject* to : {(DisplayObject*)b.get(), (DisplayObject*)c.get(),
                                  (DisplayObject*)right.get(), (DisplayObject*)top.get()}) {
            // A point away from the origin, so that errors in rotation and scale show as well as
            // those in the translation.
            const Point p(3, -4);
            const Point expected = to->globalToLocal(from->localToGlobal(p));
            expectPoint(engine::utils::MatrixUtil::transformCoords(
                            from->getTransformationMatrix(to), p.x, p.y),
                        expected.x, expected.y);
        }
    }
}

TEST(DisplayObject, ObjectsOfTwoTreesAreNotConnected) {
    auto a = make<Group>();
    auto b = make<Group>();
    auto inA = make<Box>();
    a->addChild(inA);
    try {
        // b is the top of another tree, so no common parent exists and there is no matrix between
        // the two.
        inA->getTransformationMatrix(b);
        // FAIL() records the failure and returns from the test; the handler below is for the
        // expected error.
        FAIL() << "expected ArgumentError";
    } catch (const platform::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Object not connected to target");
    }
}

TEST(DisplayObject, HitTestEdgesAndTouchFlags) {
    auto box = make<Box>(10, 10);
    // The left and top edges belong to the box, the right and bottom ones do not: 0 hits, 10
    // misses. Two boxes side by side thus never both claim the shared edge.
    EXPECT_EQ(box->hitTest(Point(0, 0)), box.get());
    EXPECT_EQ(box->hitTest(Point(9.99, 9.99)), box.get());
    EXPECT_EQ(box->hitTest(Point(10, 5)), nullptr);
    EXPECT_EQ(box->hitTest(Point(5, 10)), nullptr);
    box->setVisible(false);
    EXPECT_EQ(box->hitTest(Point(5, 5), true), nullptr);
    // Visibility and touchability count just when the second argument asks for a touch.
    EXPECT_EQ(box->hitTest(Point(5, 5)), box.get());
    box->setVisible(true);
    box->setTouchable(false);
    EXPECT_EQ(box->hitTest(Point(5, 5), true), nullptr);
}

TEST(DisplayObject, AbstractPartsThrow) {
    // Overrides nothing, so the call reaches the base class's own getBounds.
    struct Bare : DisplayObject {};
    auto bare = make<Bare>();
    try {
        bare->getBounds(nullptr);
        FAIL() << "expected AbstractMethodError";
    } catch (const engine::errors::AbstractMethodError& e) {
        EXPECT_STREQ(e.what(), "Method needs to be implemented in subclass");
    }
}

TEST(DisplayObject, AlignPivot) {
    auto box = make<Box>(40, 20);
    // With no arguments the pivot goes to the centre: 40/2 and 20/2.
    box->alignPivot();
    EXPECT_EQ(box->pivotX(), 20);
    EXPECT_EQ(box->pivotY(), 10);
    box->alignPivot("right", "top");
    EXPECT_EQ(box->pivotX(), 40);
    EXPECT_EQ(box->pivotY(), 0);
    EXPECT_THROW(box->alignPivot("middle", "top"), platform::ArgumentError);
    try {
        // The names are case-sensitive. The horizontal part is applied before the vertical one is
        // looked at, so pivotX goes from 40 to 0 although the call throws.
        box->alignPivot("left", "Top");
        FAIL() << "expected ArgumentError";
    } catch (const platform::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Invalid vertical alignment: Top");
    }
    EXPECT_EQ(box->pivotX(), 0);
}

TEST(DisplayObject, BaseRootAndStage) {
    auto stage = make<TestStage>();
    auto layer = make<Group>();
    auto leaf = make<Box>();
    stage->addChild(layer);
    layer->addChild(leaf);
    EXPECT_EQ(leaf->base(), stage.get());
    EXPECT_EQ(leaf->stage(), stage.get());
    // The root is the ancestor directly below the stage, or the object itself if it sits there.
    // The stage has none, nor has a tree that is off the stage.
    EXPECT_EQ(leaf->root(), layer.get());
    EXPECT_EQ(layer->root(), layer.get());
    EXPECT_EQ(stage->root(), nullptr);
    layer->removeFromParent();
    // The base is simply the topmost object, stage or not, so it exists off the stage too.
    EXPECT_EQ(leaf->base(), layer.get());
    EXPECT_EQ(leaf->stage(), nullptr);
    EXPECT_EQ(leaf->root(), nullptr);
}

TEST(DisplayObject, FrameEventsOnlyWhileOnTheStage) {
    auto stage = make<TestStage>();
    auto holder = make<Group>();
    auto o = make<Box>();
    holder->addChild(o);
    int frames = 0;
    // Kept in a variable because the same Function is needed later to take the listener off again.
    const Function onFrame([&] { ++frames; });
    o->addEventListener(Event::ENTER_FRAME, onFrame);
    stage->advanceTime(0.1);
    EXPECT_EQ(frames, 0);

    // The object enters the stage inside holder. Its waiting listener is registered then, and
    // leaving with holder takes it off the frame list again.
    stage->addChild(holder);
    stage->advanceTime(0.1);
    EXPECT_EQ(frames, 1);
    holder->removeFromParent();
    stage->advanceTime(0.1);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(stage->numFrameListeners(), 0u);

    // The listener outlived the absence from the stage, so entering registers it anew. Each way of
    // dropping it while on the stage has to end that registration as well.
    stage->addChild(holder);
    o->removeEventListener(Event::ENTER_FRAME, onFrame);
    EXPECT_EQ(stage->numFrameListeners(), 0u);
    o->addEventListener(Event::ENTER_FRAME, onFrame);
    EXPECT_EQ(stage->numFrameListeners(), 1u);
    // Removing all listeners names no type, yet it has to clear the frame registration too;
    // otherwise the stage would keep a stale entry.
    o->removeEventListeners();
    stage->advanceTime(0.1);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(stage->numFrameListeners(), 0u);
}

TEST(DisplayObject, FrameListenersGoToTheCurrentStage) {
    auto stage = make<TestStage>();
    // A setting shared by all display objects.
    DisplayObject::setCurrentStage(stage);
    auto o = make<Box>();
    o->addEventListener(Event::ENTER_FRAME, Function([] {}));
    // Having a current stage is not enough; the object itself must be on it.
    EXPECT_EQ(stage->numFrameListeners(), 0u);
    stage->addChild(o);
    EXPECT_EQ(stage->numFrameListeners(), 1u);
    // A quick removal sends nothing: the object stays registered until its listener goes.
    stage->removeQuickChild(o);
    EXPECT_EQ(stage->numFrameListeners(), 1u);
    // The object can no longer reach the stage through its parents, so the registration has to be
    // undone through the current stage.
    o->removeEventListeners(Event::ENTER_FRAME);
    EXPECT_EQ(stage->numFrameListeners(), 0u);
    // The setting outlives this test, while the stage made here need not.
    DisplayObject::setCurrentStage(nullptr);
}

TEST(DisplayObject, RemovedFromStageReachesNobodyOffTheStage) {
    auto o = make<Box>();
    int calls = 0;
    o->addEventListener(Event::REMOVED_FROM_STAGE, Function([&] { ++calls; }));
    // Sent by hand to an object that has no stage: the event is dropped before it reaches the
    // listener.
    o->dispatchEventWith(Event::REMOVED_FROM_STAGE);
    EXPECT_EQ(calls, 0);
}

TEST(DisplayObject, HandCursorFollowsTouches) {
    using engine::events::Touch;
    using engine::events::TouchEvent;
    auto stage = make<TestStage>();
    auto button = make<Box>(10, 10);
    stage->addChild(button);
    // Installs a TOUCH listener on the button, which sets the cursor from the phase of the touches
    // on it.
    button->setUseHandCursor(true);
    auto touches = make<engine::events::TouchList>();
    auto touch = make<Touch>(0);
    touch->setTarget(button);
    touch->setPhase(engine::events::TouchPhase::HOVER);
    touches->push_back(touch);
    touch->dispatchEvent(make<TouchEvent>(TouchEvent::TOUCH, touches));
    EXPECT_EQ(platform::ui::Mouse::cursor(), "button");
    // The same Touch is changed in place and sent in a new event; an ended touch no longer hovers,
    // so the cursor goes back.
    touch->setPhase(engine::events::TouchPhase::ENDED);
    touch->dispatchEvent(make<TouchEvent>(TouchEvent::TOUCH, touches));
    EXPECT_EQ(platform::ui::Mouse::cursor(), "auto");
    button->setUseHandCursor(false);
    EXPECT_FALSE(button->hasEventListener(TouchEvent::TOUCH));
}

TEST(DisplayObject, PropertiesByNameCallTheRealSetters) {
    struct Clamped : Box {
        // Caps x at 50, so that a write by name that went past the virtual setter would show as
        // 80.
        void setX(double v) override { Box::setX(std::min(v, 50.0)); }
    };
    auto o = make<Clamped>();
    platform::setProperty(*o, "x", 80);
    EXPECT_EQ(o->x(), 50);
    const platform::Property* alpha = o->properties()->find("alpha");
    // Stops the test here if the entry is missing, since the next line uses the pointer.
    ASSERT_NE(alpha, nullptr);
    alpha->setNumber(*o, 0.25);
    EXPECT_EQ(o->alpha(), 0.25);
    platform::setProperty(*o, "name", "hero");
    EXPECT_EQ(platform::getProperty(*o, "name"), platform::Value("hero"));
    // A boolean property counts as numeric too.
    EXPECT_TRUE(o->properties()->find("visible")->isNumeric());
    EXPECT_FALSE(platform::hasProperty(*o, "colour"));
}

TEST(DisplayObject, DisposeDropsListenersAndIsHarmlessTwice) {
    auto o = make<Box>();
    o->addEventListener("x", Function([] {}));
    o->dispose();
    // Disposal takes the listeners away but leaves the object usable enough for a second
    // dispose(), which must do no harm.
    EXPECT_FALSE(o->hasEventListener("x"));
    o->dispose();
}

}  // namespace
