/*
 * Checks how a container keeps its ordered child list and the parent links in step, and which
 * events come out when either changes. The fixture supplies a group p with three named boxes, and
 * a case adds more groups or a TestStage when it needs depth or a stage. Events are recorded as
 * "name:type" in an EventLog; watch() has to come before the change, and take() hands over the
 * entries and empties the log, so each comparison covers just the steps since the last take().
 * Later cases cover bounds, hit tests, broadcasts, bubbling, and what stays alive when listeners
 * change the tree in the middle of a dispatch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/display/TreeDoubles.h"
#include "engine/events/Event.h"
#include "platform/Error.h"

using namespace tree_doubles;
using engine::events::Event;
using platform::Function;
using platform::make;
using platform::Ref;
using Log = std::vector<std::string>;

namespace {

// Runs f and returns the text of the E it throws, so that the type and the message are checked in
// one comparison. An exception of another type is not caught here and fails the test. With no
// exception the marker text is returned, which then shows up in the failed comparison.
template <class E>
std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// Joins the names in list order without a separator, so "bca" means b at index 0 and a on top. An
// empty container gives an empty string.
std::string childNames(const DisplayObjectContainer& c) {
    std::string names;
    for (int32_t i = 0; i < c.numChildren(); ++i) names += c.getChildAt(i)->name();
    return names;
}

// p holds a, b, c (in that order).
class ContainerTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so p and the three boxes already
    // exist here.
    ContainerTest() {
        for (auto& child : {a, b, c}) p->addChild(child);
    }
    Ref<Group> p = make<Group>("p");
    Ref<Box> a = make<Box>(0, 0, "a");
    Ref<Box> b = make<Box>(0, 0, "b");
    Ref<Box> c = make<Box>(0, 0, "c");
    EventLog log;
};

TEST_F(ContainerTest, EventOrderWhenASubtreeEntersAndLeavesTheStage) {
    auto stage = make<TestStage>();
    auto holder = make<Group>("holder");
    stage->addChild(holder);
    auto child = make<Group>("C");
    auto leaf = make<Box>(0, 0, "leaf");
    child->addChild(leaf);
    // The casts give the list one element type; with the differing pointer types the range loop
    // could not deduce it.
    for (DisplayObject* o : {(DisplayObject*)stage.get(), (DisplayObject*)holder.get(),
                             (DisplayObject*)child.get(), (DisplayObject*)leaf.get()}) {
        for (auto* type :
             {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
            log.watch(o, type);
        }
    }
    // "added" starts at the child and bubbles through holder to the stage. "addedToStage" does not
    // bubble: it goes to the members of the subtree one by one, the parent C before its leaf, once
    // "added" is through.
    holder->addChild(child);
    EXPECT_EQ(log.take(), (Log{"C:added", "holder:added", "stage:added", "C:addedToStage",
                               "leaf:addedToStage"}));

    // Moving the subtree between two parents on the stage: it leaves completely, then enters.
    auto other = make<Group>("other");
    stage->addChild(other);
    // Drops the "added" that other sent up to the stage, which would otherwise lead the next
    // comparison.
    log.take();
    // No explicit removal is needed: adding a child that has a parent takes it out of there first.
    // other is not watched, so it leaves no entry between "C:added" and "stage:added".
    other->addChild(child);
    EXPECT_EQ(log.take(), (Log{"C:removed", "holder:removed", "stage:removed", "C:removedFromStage",
                               "leaf:removedFromStage", "C:added", "stage:added", "C:addedToStage",
                               "leaf:addedToStage"}));

    // The parent link still holds while "removedFromStage" runs.
    const DisplayObjectContainer* parentSeen = nullptr;
    // Listens on the leaf but reads the parent of C, one level up, so it shows that the top of the
    // leaving subtree is still linked while its descendants are told.
    leaf->addEventListener(Event::REMOVED_FROM_STAGE,
                           Function([&] { parentSeen = child->parent(); }));
    other->removeChild(child);
    EXPECT_EQ(log.take(),
              (Log{"C:removed", "stage:removed", "C:removedFromStage", "leaf:removedFromStage"}));
    EXPECT_EQ(parentSeen, other.get());
    EXPECT_EQ(child->parent(), nullptr);

    // Off the stage only "added" and "removed" are sent.
    holder->removeFromParent();
    // Leaving the stage has itself sent events; they are dropped so that the next comparison
    // starts clean.
    log.take();
    holder->addChild(child);
    holder->removeChild(child);
    EXPECT_EQ(log.take(), (Log{"C:added", "holder:added", "C:removed", "holder:removed"}));
}

TEST_F(ContainerTest, ReAddingAChildOnlyMovesIt) {
    log.watch(a, Event::ADDED);
    // A child that is already in p changes its place without "added" or "removed": abc becomes
    // bca.
    p->addChild(a);
    EXPECT_EQ(childNames(*p), "bca");
    // Index 3 equals the number of children and is still valid for an insertion. Taking b out of
    // bca leaves ca, where 3 is past the end, so b goes last: cab.
    p->addChildAt(b, 3);
    EXPECT_EQ(childNames(*p), "cab");
    EXPECT_TRUE(log.take().empty());
}

TEST_F(ContainerTest, BadIndicesThrowBeforeAnythingChanges) {
    auto other = make<Group>();
    auto d = make<Box>(0, 0, "d");
    other->addChild(d);
    // With three children the valid insertion indices are 0 to 3, so these are the nearest bad
    // values on both sides.
    for (int32_t index : {-1, 4}) {
        EXPECT_EQ(messageOf<platform::RangeError>([&] { p->addChildAt(d, index); }),
                  "Invalid child index");
    }
    // d came from another container. Had the index been checked after the detaching, d would have
    // lost its parent here.
    EXPECT_EQ(d->parent(), other.get());
    EXPECT_THROW(p->getChildAt(-1), platform::RangeError);
    // Reading, removing and swapping need an existing child, so 3 is already out of range for
    // them, unlike for addChildAt.
    EXPECT_THROW(p->getChildAt(3), platform::RangeError);
    EXPECT_THROW(p->removeChildAt(3), platform::RangeError);
    // The first index is valid and the second is not; the order checked below shows that no half
    // of the swap was done.
    EXPECT_THROW(p->swapChildrenAt(0, 3), platform::RangeError);
    EXPECT_EQ(childNames(*p), "abc");
    EXPECT_EQ(messageOf<platform::ArgumentError>([&] { p->setChildIndex(d, 0); }),
              "Not a child of this container");
    EXPECT_EQ(messageOf<platform::ArgumentError>([&] { p->swapChildren(a, d); }),
              "Not a child of this container");
}

TEST_F(ContainerTest, ATreeCannotContainItself) {
    auto inner = make<Group>("inner");
    p->addChild(inner);
    const std::string cycle =
        "An object cannot be added as a child to itself or one of its children (or children's "
        "children, etc.)";
    // inner is a child of p, so this would close a loop of parent links, and walks up to the base
    // would never end.
    EXPECT_EQ(messageOf<platform::ArgumentError>([&] { inner->addChild(p); }), cycle);
    EXPECT_EQ(messageOf<platform::ArgumentError>([&] { p->addChild(p); }), cycle);
    EXPECT_EQ(inner->parent(), p.get());
    EXPECT_EQ(p->parent(), nullptr);
    // The three boxes and inner: the refused calls have neither added nor removed an entry.
    EXPECT_EQ(p->numChildren(), 4);
}

TEST_F(ContainerTest, RemovingAStrangerChangesNothing) {
    auto stranger = make<Box>();
    log.watch(stranger, Event::REMOVED);
    // The argument comes back even though it was not a child, so the return value does not tell
    // whether something was removed.
    EXPECT_EQ(p->removeChild(stranger), stranger);
    EXPECT_EQ(p->numChildren(), 3);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(ContainerTest, RemovedHandlersThatReorderTheList) {
    // The handler runs while a is still listed and turns abc into bca. The removal therefore has
    // to look up the index again afterwards: with the old index 0 it would take out b and leave
    // "ca".
    a->addEventListener(Event::REMOVED, Function([&] { p->setChildIndex(a, 2); }));
    p->removeChild(a);
    EXPECT_EQ(childNames(*p), "bc");
    // Here the handler has already taken b out when the removal goes on. The list is then just c,
    // and removing at the old index 0 would lose c as well.
    b->addEventListener(Event::REMOVED, Function([&] { p->removeQuickChild(b); }));
    p->removeChildAt(0);
    EXPECT_EQ(childNames(*p), "c");
    EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(ContainerTest, RemovedHandlerThatMovesTheChildElsewhereKeepsItsNewParent) {
    auto other = make<Group>();
    bool moved = false;
    a->addEventListener(Event::REMOVED, Function([&] {
                            // other->addChild(a) takes a out of p first and so sends "removed"
                            // again, from inside this handler. The flag ends that recursion after
                            // one round.
                            if (!moved) {
                                moved = true;
                                other->addChild(a);
                            }
                        }));
    p->removeChild(a);
    // The outer removeChild resumes after a has its new parent, and must not clear that link or
    // take a out of other.
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(other->getChildIndex(a), 0);
    EXPECT_EQ(childNames(*p), "bc");
}

// Both ends of the range are inclusive: 1..2 takes b and c out of abcde and leaves "ade". A
// negative end means up to the last child, an end past the list is cut to it (2..100 leaves "ab"),
// and a begin after the end removes nothing.
TEST(Container, RemoveChildrenRanges) {
    struct Case {
        int32_t begin, end;
        const char* left;
    };
    for (const Case& k :
         {Case{0, -1, ""}, Case{2, 100, "ab"}, Case{3, 1, "abcde"}, Case{1, 2, "ade"}}) {
        auto p = make<Group>();
        for (const char* n : {"a", "b", "c", "d", "e"}) p->addChild(make<Box>(0, 0, n));
        p->removeChildren(k.begin, k.end);
        EXPECT_EQ(childNames(*p), k.left) << k.begin << ".." << k.end;
    }
}

TEST_F(ContainerTest, SetChildIndexCountsAsASplice) {
    // The child is taken out first and the index is applied to the shorter list. 99 is past the
    // end, so a goes last.
    p->setChildIndex(a, 99);
    EXPECT_EQ(childNames(*p), "bca");
    // A negative index counts from the end of the list without the child: bca without a is bc, and
    // -1 is the place before c, which gives bac.
    p->setChildIndex(a, -1);
    EXPECT_EQ(childNames(*p), "bac");
    p->setChildIndex(c, 0);
    EXPECT_EQ(childNames(*p), "cba");
    p->swapChildren(c, a);
    EXPECT_EQ(childNames(*p), "abc");
}

TEST_F(ContainerTest, SortIsStable) {
    // A comparer returns a negative number, zero or a positive number as a double, for x before,
    // level with or after y.
    auto byName = [](DisplayObject* x, DisplayObject* y) {
        return x->name() < y->name() ? -1.0 : (x->name() > y->name() ? 1.0 : 0.0);
    };
    p->sortChildren([](DisplayObject*, DisplayObject*) { return 0.0; });
    EXPECT_EQ(childNames(*p), "abc");
    // NaN is neither below, equal to nor above zero. Such a result counts as "wrong order" here,
    // in contrast to the 0.0 above, so abc ends up reversed.
    p->sortChildren(
        [](DisplayObject*, DisplayObject*) { return std::numeric_limits<double>::quiet_NaN(); });
    EXPECT_EQ(childNames(*p), "cba");
    p->sortChildren(byName);
    EXPECT_EQ(childNames(*p), "abc");
    // Equal keys keep their order.
    auto q = make<Group>();
    // The sort key is the first letter alone; the digit tells equal keys apart. b2 was added
    // before b1 and stays before it, although its digit is higher.
    for (const char* n : {"b2", "a1", "b1", "a2", "b3"}) q->addChild(make<Box>(0, 0, n));
    q->sortChildren([](DisplayObject* x, DisplayObject* y) {
        return static_cast<double>(x->name()[0] - y->name()[0]);
    });
    EXPECT_EQ(childNames(*q), "a1a2b2b1b3");
}

TEST_F(ContainerTest, BoundsOfEmptySingleAndRotatedSubtrees) {
    auto top = make<Group>();
    auto empty = make<Group>();
    top->addChild(empty);
    empty->setX(10);
    empty->setY(20);
    // With no children there is nothing to measure, but the result still carries the container's
    // position in the target space, with zero size.
    EXPECT_EQ(empty->getBounds(top), Rectangle(10, 20, 0, 0));

    auto one = make<Group>();
    auto box = make<Box>(30, 40);
    box->setX(5);
    one->addChild(box);
    // Measured in its own space the group's placement does not count; the 5 comes from the box
    // inside.
    EXPECT_EQ(one->getBounds(one), Rectangle(5, 0, 30, 40));

    // Two boxes turned by a quarter: (0..10, 0..20) and (20..30, 0..10) become
    // (-20..0, 0..10) and (-10..0, 20..30).
    auto turned = make<Group>();
    auto first = make<Box>(10, 20);
    auto second = make<Box>(10, 10);
    second->setX(20);
    turned->addChild(first);
    turned->addChild(second);
    turned->setRotation(std::numbers::pi / 2);
    turned->setX(100);
    top->addChild(turned);
    Rectangle result;
    // The two turned boxes together span x from -20 to 0 and y from 0 to 30. The shift by 100
    // makes that x from 80 to 100. The rectangle is both returned and written to the one passed
    // in.
    const Rectangle r = turned->getBounds(top, &result);
    EXPECT_EQ(result, r);
    EXPECT_NEAR(r.x, 80, 1e-9);
    EXPECT_NEAR(r.y, 0, 1e-9);
    EXPECT_NEAR(r.width, 20, 1e-9);
    EXPECT_NEAR(r.height, 30, 1e-9);
    // The width is taken in the parent's space, after the turn: 20, while the unturned pair spans
    // 30.
    EXPECT_NEAR(turned->width(), 20, 1e-9);
}

TEST(Container, HitTestFromTheTopDown) {
    auto p = make<Group>();
    auto bottom = make<Box>(100, 100, "bottom");
    auto hidden = make<Box>(100, 100, "hidden");
    auto untouchable = make<Box>(100, 100, "untouchable");
    auto flat = make<Box>(100, 100, "flat");
    // Children added later lie on top and are asked first, so flat is tried before bottom.
    for (auto& o : {(Ref<Box>)bottom, hidden, untouchable, flat}) p->addChild(o);
    hidden->setVisible(false);
    untouchable->setTouchable(false);
    flat->setScaleY(0);
    // A zero-scale object hits nothing; invisible and untouchable ones only without touch.
    EXPECT_EQ(p->hitTest(Point(50, 50), true), bottom.get());
    // Without the touch flag the search passes flat and stops at the next one down, so hidden
    // below it is not reached.
    EXPECT_EQ(p->hitTest(Point(50, 50)), untouchable.get());
    EXPECT_EQ(p->hitTest(Point(150, 50)), nullptr);

    auto group = make<Group>();
    auto inner = make<Group>();
    auto leaf = make<Box>(10, 10);
    // At x = 200 the leaf lies clear of the four large boxes, so a hit at 205 can come from this
    // branch alone.
    leaf->setX(200);
    group->addChild(inner);
    inner->addChild(leaf);
    p->addChild(group);
    group->setTouchGroup(true);
    // A touch group answers touches with itself in place of the descendant that was hit; the plain
    // test still finds the leaf.
    EXPECT_EQ(p->hitTest(Point(205, 5), true), group.get());
    EXPECT_EQ(p->hitTest(Point(205, 5)), leaf.get());
    p->setVisible(false);
    EXPECT_EQ(p->hitTest(Point(205, 5), true), nullptr);
    EXPECT_EQ(p->hitTest(Point(205, 5)), leaf.get());
}

TEST_F(ContainerTest, BroadcastReachesListenersInTreeOrder) {
    auto inner = make<Group>("inner");
    auto deep = make<Box>(0, 0, "deep");
    inner->addChild(deep);
    // The tree order is now p, a, inner, deep, b, c. inner and b are not watched and leave no
    // entries.
    p->addChildAt(inner, 1);
    for (DisplayObject* o : {(DisplayObject*)p.get(), (DisplayObject*)a.get(),
                             (DisplayObject*)deep.get(), (DisplayObject*)c.get()}) {
        log.watch(o, "ping");
    }
    // A receiver that adds an object and broadcasts again does not disturb the outer receivers.
    auto late = make<Box>(0, 0, "late");
    log.watch(late, "ping");
    a->addEventListener("ping", Function([&] {
                            if (late->parent()) return;
                            p->addChild(late);
                            inner->broadcastEventWith("ping");
                        }));
    // The receivers are gathered before the first one is called. a's handler sends the inner
    // broadcast, hence the first "deep:ping"; the second belongs to the outer one, which then goes
    // on to c. late joined after the gathering and gets nothing.
    p->broadcastEventWith("ping");
    EXPECT_EQ(log.take(), (Log{"p:ping", "a:ping", "deep:ping", "deep:ping", "c:ping"}));

    EXPECT_EQ(
        messageOf<platform::ArgumentError>([&] { p->broadcastEvent(make<Event>("ping", true)); }),
        "Broadcast of bubbling events is prohibited");
}

TEST_F(ContainerTest, Contains) {
    auto inner = make<Group>();
    auto deep = make<Box>();
    inner->addChild(deep);
    p->addChild(inner);
    // A container counts as containing itself, which is also the case the loop check in addChild
    // has to refuse.
    EXPECT_TRUE(p->contains(p));
    EXPECT_TRUE(p->contains(deep));
    EXPECT_FALSE(inner->contains(a));
    EXPECT_FALSE(p->contains(nullptr));
    EXPECT_EQ(p->getChildByName("b"), b.get());
    EXPECT_EQ(p->getChildByName("z"), nullptr);
}

TEST_F(ContainerTest, QuickOperationsSendNothing) {
    auto stage = make<TestStage>();
    stage->addChild(p);
    for (DisplayObject* o : {(DisplayObject*)a.get(), (DisplayObject*)b.get()}) {
        for (auto* type : {Event::ADDED, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
            log.watch(o, type);
        }
    }
    auto other = make<Group>();
    // a changes its container, and even leaves the stage, without any of the watched events. The
    // child lists and the parent link are still kept right.
    other->addQuiackChild(a);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(childNames(*p), "bc");
    // b is already in p: it moves to the end, as with addChild.
    p->addQuiackChild(b);
    EXPECT_EQ(childNames(*p), "cb");
    // Besides emptying the list this clears the children's parent links, so none points back at p.
    p->clearChild();
    EXPECT_EQ(p->numChildren(), 0);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(c->parent(), nullptr);
    other->removeQuickChild(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(ContainerTest, BubblingTraceWithSelfRemovalAndStop) {
    auto inner = make<Group>("inner");
    auto leaf = make<Box>(0, 0, "leaf");
    inner->addChild(leaf);
    p->addChild(inner);
    Log trace;
    const Function once([&] { trace.push_back("leaf-once"); });
    // Declared before it is assigned so that the lambda can refer to it: removing a listener takes
    // the Function that was added.
    Function removeSelf;
    removeSelf = Function([&] {
        trace.push_back("leaf-removes-itself");
        leaf->removeEventListener("bang", removeSelf);
    });
    leaf->addEventListener("bang", removeSelf);
    leaf->addEventListener(
        "bang", Function([&](Event* e) {
            trace.push_back("at:" + dynamic_cast<DisplayObject*>(e->currentTarget())->name());
        }));
    inner->addEventListener("bang", Function([&](Event* e) {
                                trace.push_back("inner-stops");
                                // Stops the climb to p, but not the listeners still waiting on
                                // inner: "inner-target-leaf" is traced after it.
                                e->stopPropagation();
                            }));
    inner->addEventListener("bang", Function([&](Event* e) {
                                trace.push_back(std::string("inner-target-") +
                                                (e->target() == leaf.get() ? "leaf" : "?"));
                            }));
    p->addEventListener("bang", Function([&] { trace.push_back("p"); }));

    leaf->dispatchEventWith("bang", true);
    EXPECT_EQ(trace, (Log{"leaf-removes-itself", "at:leaf", "inner-stops", "inner-target-leaf"}));
    trace.clear();
    // The listener that removed itself is gone now, and its removal did not make the first
    // dispatch skip the one after it.
    leaf->dispatchEventWith("bang", true);
    EXPECT_EQ(trace, (Log{"at:leaf", "inner-stops", "inner-target-leaf"}));
}

TEST_F(ContainerTest, BubblingChainIsFixedBeforeTheFirstListener) {
    auto inner = make<Group>("inner");
    auto leaf = make<Box>(0, 0, "leaf");
    inner->addChild(leaf);
    p->addChild(inner);
    auto elsewhere = make<Group>("elsewhere");
    log.watch(elsewhere, "bang");
    log.watch(inner, "bang");
    log.watch(p, "bang");
    // Moves the leaf during the first step of the bubbling. The old parents inner and p still get
    // the event, and the new parent does not.
    leaf->addEventListener("bang", Function([&] { elsewhere->addChild(leaf); }));
    leaf->dispatchEventWith("bang", true);
    EXPECT_EQ(log.take(), (Log{"inner:bang", "p:bang"}));
    EXPECT_EQ(leaf->parent(), elsewhere.get());
}

TEST_F(ContainerTest, ObjectsThatRemoveOrDisposeThemselvesLiveUntilTheDispatchEnds) {
    auto inner = make<Group>("inner");
    auto leaf = make<Box>(0, 0, "leaf");
    inner->addChild(leaf);
    p->addChild(inner);
    Box* rawLeaf = leaf.get();
    // Gives up the test's own references, which leaves the tree as the owner of both objects. The
    // raw pointers keep nothing alive.
    leaf.reset();
    Group* rawInner = inner.get();
    inner.reset();
    // The leaf removes and disposes its parent; the parent is its own only owner then.
    rawLeaf->addEventListener("bang", Function([&] { rawInner->removeFromParent(true); }));
    // By now inner has left p, so neither object is held by p's tree any more; the dispatch has to
    // keep them until it returns.
    rawLeaf->addEventListener("bang", Function([&] { rawLeaf->removeFromParent(true); }));
    rawLeaf->addEventListener("bang", Function([&](Event* e) {
                                  EXPECT_EQ(e->currentTarget(), rawLeaf);
                                  rawLeaf->setX(1);
                              }));
    rawLeaf->dispatchEventWith("bang", true);
    EXPECT_EQ(childNames(*p), "abc");
}

TEST_F(ContainerTest, DisposeGoesToEveryChild) {
    for (auto& child : {a, b, c}) child->addEventListener("x", Function([] {}));
    p->dispose();
    // Disposing drops the listeners down the tree but leaves the children in the list.
    EXPECT_EQ(p->numChildren(), 3);
    EXPECT_FALSE(a->hasEventListener("x"));
    EXPECT_FALSE(c->hasEventListener("x"));
    p->dispose();
}

TEST(Container, ChildrenOutlivingTheirContainerLoseTheirParent) {
    auto child = make<Box>();
    // The temporary group dies at the end of this statement while the box lives on; a parent link
    // left in place would point at a destroyed object.
    make<Group>()->addChild(child);
    EXPECT_EQ(child->parent(), nullptr);
}

}  // namespace
