#include "game/gameScene/battle/manager/DrawWarmUp.h"

#include <set>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/RenderSupport.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/textures/Texture.h"
#include "platform/Object.h"
#include "vex/anim/display/AnimMovieClip.h"

namespace game::gameScene::battle::manager {

namespace {

using engine::display::DisplayObject;
using engine::display::Image;

struct Picture {
    engine::textures::Texture* texture;
    std::string smoothing;
};

// The pictures below an object once each by texture and smoothing; a clip's pooled objects
// count whether its current frame shows them or not.
void collect(DisplayObject* object, std::set<std::pair<const void*, std::string>>& seen,
             std::vector<Picture>& pictures) {
    if (!object) return;
    if (auto* image = dynamic_cast<Image*>(object)) {
        if (image->texture() && seen.emplace(image->texture(), image->smoothing()).second)
            pictures.push_back({image->texture(), image->smoothing()});
        return;
    }
    if (auto* clip = dynamic_cast<vex::anim::display::AnimMovieClip*>(object)) {
        for (const auto& pool : clip->displayObjects())
            for (const auto& pooled : pool.second) collect(pooled.get(), seen, pictures);
    }
    if (auto* container = dynamic_cast<engine::display::DisplayObjectContainer*>(object)) {
        for (int32_t i = 0; i < container->numChildren(); ++i)
            collect(container->getChildAt(i), seen, pictures);
    }
}

}  // namespace

int DrawWarmUp::warm(const std::vector<DisplayObject*>& roots) {
    auto* engine = engine::core::Engine::current();
    if (!engine || !engine->contextValid() || !engine->stage()) return 0;
    std::set<std::pair<const void*, std::string>> seen;
    std::vector<Picture> pictures;
    for (auto* root : roots) collect(root, seen, pictures);
    if (pictures.empty()) return 0;

    engine->makeCurrent();
    auto support = platform::make<engine::core::RenderSupport>();
    support->setRenderTarget(nullptr);
    support->setOrthographicProjection(0, 0, engine->stage()->stageWidth(),
                                       engine->stage()->stageHeight());
    // Scissored to one pixel, as the battle's own draws are scissored to its field.
    support->pushClipRect(platform::geom::Rectangle(0, 0, 1, 1));
    int draws = 0;
    for (const auto& picture : pictures) {
        auto image = platform::make<Image>(picture.texture);
        image->setSmoothing(picture.smoothing);
        // On whole pixels at its own size (sampled without smoothing), then halved (smoothed);
        // each opaque and faded (the tinted program).
        for (const double scale : {1.0, 0.5}) {
            for (const double alpha : {1.0, 0.5}) {
                support->loadIdentity();
                support->scaleMatrix(scale, scale);
                image->render(*support, alpha);
                support->finishQuadBatch();
                ++draws;
            }
        }
    }
    support->popClipRect();
    support->dispose();
    return draws;
}

}  // namespace game::gameScene::battle::manager
