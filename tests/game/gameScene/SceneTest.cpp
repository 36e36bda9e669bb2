/*
 * Checks a Scene made directly, not opened through the controller: where its children go, what its
 * disposal announces and how it reaches the main frame. Children added normally land in a content
 * layer, others beside it, and disposal covers both.
 */
#include <gtest/gtest.h>

#include "engine/display/Quad.h"
#include "game/gameScene/Scene.h"
#include "game/gameScene/SceneFixture.h"

namespace game_test {
namespace {

using game::gameScene::Scene;

class SceneTest : public SceneFixture {};

// Notes its disposal before passing it on. The log belongs to the test and must outlive this
// object.
class Disposing : public engine::display::Quad {
public:
    explicit Disposing(std::vector<std::string>* log) : Quad(1, 1), mLog(log) {}
    void dispose() override {
        mLog->push_back("child disposed");
        Quad::dispose();
    }

private:
    std::vector<std::string>* mLog;
};

TEST_F(SceneTest, ContentLayerTakesChildrenAndSuperAddChildGoesAbove) {
    auto scene = platform::make<Scene>("a", "b");
    EXPECT_EQ(scene->numChildren(), 1);
    EXPECT_EQ(scene->getChildAt(0), scene->content());
    EXPECT_FALSE(scene->isInit());
    EXPECT_EQ(scene->lastScene(), nullptr);
    auto x = platform::make<engine::display::Quad>(1, 1);
    EXPECT_EQ(scene->addChild(x.get()), x.get());
    EXPECT_EQ(x->parent(), scene->content());
    auto y = platform::make<engine::display::Quad>(1, 1);
    scene->superAddChild(y.get());
    // Content keeps index 0, so index 1 is drawn above it.
    EXPECT_EQ(scene->getChildAt(1), y.get());
}

TEST_F(SceneTest, DisposeAnnouncesOnceAfterItsChildren) {
    std::vector<std::string> log;
    auto scene = platform::make<Scene>();
    // The scene alone keeps each child alive; the temporary reference ends with the statement.
    scene->addChild(platform::make<Disposing>(&log).get());
    scene->superAddChild(platform::make<Disposing>(&log).get());
    scene->addEventListener(Scene::SCENEDISPOSE,
                            platform::Function([&](engine::events::Event*, platform::Value data) {
                                EXPECT_EQ(data.asObject(), scene.get());
                                log.push_back("SCENEDISPOSE");
                            }));
    scene->dispose();
    // Adds nothing to the log, neither a child's entry nor a second SCENEDISPOSE.
    scene->dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"child disposed", "child disposed", "SCENEDISPOSE"}));
    EXPECT_EQ(scene->content(), nullptr);
}

TEST_F(SceneTest, SetMainBgReachesTheFrame) {
    auto scene = platform::make<Scene>();
    scene->setMainBg(false, true);
    EXPECT_EQ(frame.log, std::vector<std::string>{"mainBg FT"});
}

}  // namespace
}  // namespace game_test
