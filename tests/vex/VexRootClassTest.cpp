#include "vex/VexRootClass.h"

#include <gtest/gtest.h>

#include "vex/VexConstant.h"
#include "vex/VexFixture.h"
#include "vex/VexMainClass.h"

using namespace vex_test;

namespace {

// A main class as the game's animation manager is one: a single instance and a callback for
// the end of its loading.
class Main : public vex::VexMainClass {
public:
    static Main* gi() {
        if (!instance) instance = make<Main>();
        return instance.get();
    }
    void setLoadOverFun(platform::Function fn) { loadOverFun = std::move(fn); }

    static inline Ref<Main> instance;
    platform::Function loadOverFun;
};

class GameRoot : public vex::VexRootClass {
public:
    void onLoadOver() override { ++loaded; }
    int loaded = 0;
};

class VexRootClassTest : public VexFixture {
protected:
    void TearDown() override {
        Main::instance = nullptr;
        VexFixture::TearDown();
    }
};

}  // namespace

TEST_F(VexRootClassTest, StartAddsTheMainInstanceAndHandsItTheLoadingCallback) {
    auto root = make<GameRoot>();
    root->start(vex::VexRootClass::MainClass::of<Main>());
    EXPECT_EQ(root->root(), Main::gi());
    EXPECT_EQ(Main::gi()->parent(), root.get());
    EXPECT_EQ(root->loaded, 0);
    Main::gi()->loadOverFun();
    EXPECT_EQ(root->loaded, 1);

    // A root that does not override the callback does nothing; the main object moves to it.
    auto plain = make<vex::VexRootClass>();
    plain->start(vex::VexRootClass::MainClass::of<Main>());
    EXPECT_EQ(Main::gi()->parent(), plain.get());
    Main::gi()->loadOverFun();
    EXPECT_EQ(root->loaded, 1);
    Main::instance->removeFromParent();
}

TEST_F(VexRootClassTest, TheConstantsStartWithTheirSettings) {
    EXPECT_EQ(vex::VexConstant::StageWidth, 480);
    EXPECT_EQ(vex::VexConstant::StageHeight, 320);
    EXPECT_EQ(vex::VexConstant::scale, 1);
    EXPECT_FALSE(vex::VexConstant::useMipMaps);
    EXPECT_EQ(vex::VexConstant::nativeStage, nullptr);
    EXPECT_EQ(vex::VexConstant::currnetAppRoot.lock(), nullptr);
}
