/*
 * Pins down how a Juggler walks its list while the list changes under it. A Recorder logs its name
 * at each step and may then run an action that adds, removes, purges or throws; pass() clears the
 * shared log, advances once and returns the names in order. The expectations follow one model:
 * removal empties a slot at once, a walk over the list closes the gap, and additions go to the end
 * and wait for the following pass.
 */
#include "engine/animation/Juggler.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace engine::animation {
namespace {

using platform::make;
using platform::Ref;

// Writes its name into a shared log at each step and then runs its action, if any.
class Recorder : public platform::Object, public IAnimatable {
public:
    Recorder(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void advanceTime(double time) override {
        // Logged before the action, so a recorder that removes itself or throws still shows up as
        // stepped.
        log->push_back(name);
        if (action) action();
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> action;
};

class JugglerPass : public ::testing::Test {
protected:
    // The juggler's reference keeps the recorder alive, so tests may ignore the result.
    Ref<Recorder> recorder(const std::string& name) {
        auto r = make<Recorder>(name, &log);
        juggler->add(r);
        return r;
    }
    std::vector<std::string> pass(double time = 0.1) {
        log.clear();
        juggler->advanceTime(time);
        return log;
    }
    using Names = std::vector<std::string>;

    // Declared before the juggler and so destroyed after it, because recorders hold a plain
    // pointer to this log.
    std::vector<std::string> log;
    Ref<Juggler> juggler = make<Juggler>();
};

TEST_F(JugglerPass, EmptyJugglerStillCountsElapsedTime) {
    juggler->advanceTime(0.25);
    juggler->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(juggler->elapsedTime(), 0.75);
}

TEST_F(JugglerPass, AddsOnceAndIgnoresNull) {
    auto a = recorder("A");
    juggler->add(a);
    juggler->add(nullptr);
    juggler->remove(nullptr);
    EXPECT_EQ(juggler->objects().size(), 1u);
    EXPECT_EQ(pass(), (Names{"A"}));
}

TEST_F(JugglerPass, RemovedIsGoneAtOnceAndItsSlotClosesInTheNextPass) {
    auto a = recorder("A");
    auto b = recorder("B");
    juggler->remove(a);
    EXPECT_FALSE(juggler->contains(a));
    EXPECT_TRUE(juggler->contains(b));
    EXPECT_EQ(juggler->objects().size(), 2u);
    EXPECT_EQ(pass(), (Names{"B"}));
    EXPECT_EQ(juggler->objects(), (std::vector<IAnimatable*>{b.get()}));
}

TEST_F(JugglerPass, RemovingALaterOneDuringAPassSkipsIt) {
    auto a = recorder("A");
    auto b = recorder("B");
    auto c = recorder("C");
    b->action = [&] { juggler->remove(c); };
    EXPECT_EQ(pass(), (Names{"A", "B"}));
    // C's slot was emptied before the walk reached it, so the same pass already closes the gap.
    EXPECT_EQ(juggler->objects(), (std::vector<IAnimatable*>{a.get(), b.get()}));
}

TEST_F(JugglerPass, AddedDuringAPassWaitsForTheNextAndStandsLast) {
    auto a = recorder("A");
    recorder("B");
    recorder("C");
    auto d = make<Recorder>("D", &log);
    a->action = [&] {
        juggler->add(d);
        a->action = nullptr;
    };
    EXPECT_EQ(pass(), (Names{"A", "B", "C"}));
    EXPECT_EQ(pass(), (Names{"A", "B", "C", "D"}));
}

TEST_F(JugglerPass, RemovedAndAddedAgainMovesToTheEnd) {
    recorder("A");
    auto b = recorder("B");
    recorder("C");
    b->action = [&] {
        juggler->remove(b);
        juggler->add(b);
        b->action = nullptr;
    };
    // B's new slot at the end is not reached in this pass, so B steps once and not twice.
    EXPECT_EQ(pass(), (Names{"A", "B", "C"}));
    EXPECT_EQ(pass(), (Names{"A", "C", "B"}));
    EXPECT_EQ(juggler->objects().size(), 3u);
}

TEST_F(JugglerPass, RemovingItselfLeavesAGapThatTheNextPassCloses) {
    recorder("A");
    auto b = recorder("B");
    auto c = recorder("C");
    b->action = [&] { juggler->remove(b); };
    EXPECT_EQ(pass(), (Names{"A", "B", "C"}));
    // B's slot was already passed when B emptied it, so here the gap lasts until the next pass.
    EXPECT_EQ(juggler->objects().size(), 3u);
    EXPECT_EQ(pass(), (Names{"A", "C"}));
    EXPECT_EQ(juggler->objects().size(), 2u);
}

TEST_F(JugglerPass, PurgeDuringAPassStopsItAndEmptiesTheListNextPass) {
    recorder("A");
    auto b = recorder("B");
    recorder("C");
    auto d = make<Recorder>("D", &log);
    b->action = [&] {
        // D goes in first, so that purge also has to clear an entry added during the pass.
        juggler->add(d);
        juggler->purge();
    };
    EXPECT_EQ(pass(), (Names{"A", "B"}));
    EXPECT_EQ(pass(), Names{});
    EXPECT_TRUE(juggler->objects().empty());
}

TEST_F(JugglerPass, HoldsItsAnimatablesAndOneThatDropsItselfSurvivesItsStep) {
    auto a = recorder("A");
    Recorder* raw = a.get();
    // Now the juggler holds the only reference. The write to name after remove() needs the pass to
    // keep the object alive until its step returns.
    a.reset();
    raw->action = [&] {
        juggler->remove(raw);
        raw->name = "A after removal";
    };
    EXPECT_EQ(pass(), (Names{"A"}));
    EXPECT_FALSE(juggler->contains(raw));
}

TEST_F(JugglerPass, AnErrorPassesThroughAndTheNextPassAdvancesEveryone) {
    recorder("A");
    auto b = recorder("B");
    auto c = recorder("C");
    recorder("D");
    b->action = [&] {
        // The throw cuts the pass short with C's slot empty and D not stepped; the next pass must
        // close the gap and still reach D.
        juggler->remove(c);
        b->action = nullptr;
        throw std::runtime_error("step failed");
    };
    EXPECT_THROW(pass(), std::runtime_error);
    EXPECT_EQ(pass(), (Names{"A", "B", "D"}));
    EXPECT_EQ(juggler->objects().size(), 3u);
}

TEST_F(JugglerPass, AJugglerCanBeAnAnimatableOfAnother) {
    auto inner = make<Juggler>();
    auto leaf = make<Recorder>("leaf", &log);
    inner->add(leaf);
    juggler->add(inner);
    EXPECT_EQ(pass(0.5), (Names{"leaf"}));
    // The inner juggler receives the outer one's step in full and counts it as its own elapsed
    // time.
    EXPECT_DOUBLE_EQ(inner->elapsedTime(), 0.5);
}

}  // namespace
}  // namespace engine::animation
