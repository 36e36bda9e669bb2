#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/textures/TextureAtlas.h"
#include "game/Global.h"
#include "game/WidgetFixture.h"
#include "game/gameScene/battle/BattleMainUI.h"
#include "game/gameScene/battle/item/BattleCardItem.h"
#include "game/managers/BattleManager.h"
#include "game/model/BattleCardVO.h"
#include "game/tools/ImageCache.h"
#include "game/tools/TextureCache.h"
#include "game/ui/PictureLoader.h"
#include "game/ui/WidgetAssets.h"
#include "motion/MotionTween.h"
#include "platform/MainLoop.h"

namespace game_test {

// Card pictures delivered on a later turn of the loop; a card id in `faulty` is reported as a
// fault, one in `never` never answers.
class CardPictureLoader : public game::ui::PictureLoader {
public:
    CardPictureLoader(std::set<std::string>* faulty, std::set<std::string>* never,
                      std::vector<std::string>* asked)
        : mFaulty(faulty), mNever(never), mAsked(asked) {}
    void load(const std::string& name, bool, int) override {
        mAsked->push_back(name);
        if (mNever->count(name)) return;
        platform::Ref<CardPictureLoader> self(this);
        const bool fault = mFaulty->count(name) > 0;
        platform::MainLoop::current().post([self, fault] {
            if (fault) {
                self->dispatchEventWith(LOADFAULT, false, platform::Value("fault"));
            } else {
                auto picture = engine::textures::Texture::fromColor(240, 320, 0xFF336699u);
                self->dispatchEventWith(LOADEDTEXTURE, false, platform::Value(picture.get()));
            }
        });
    }

private:
    std::set<std::string>* mFaulty;
    std::set<std::string>* mNever;
    std::vector<std::string>* mAsked;
};

// A running engine with the battle art served as plain textures of their layout sizes, card
// pictures from `CardPictureLoader`, and the tween engine and battle lists fresh.
class FighterFixture : public WidgetFixture {
protected:
    using Fighter = game::gameScene::battle::item::BattleCardItem;
    using Record = game::model::BattleCardVO;

    void SetUp() override {
        WidgetFixture::SetUp();
        motion::MotionTween::resetClass();
        game::managers::BattleManager::reset();
        game::Global::stageWidth = 640;
        game::Global::stageHeight = 960;
        sizes["b_bgr01"] = sizes["b_bgb01"] = {85, 113};
        sizes["b_bgr02"] = sizes["b_bgb02"] = {118, 54};
        // The battle atlas: a plain page with the regions the field uses.
        auto page = engine::textures::Texture::fromColor(512, 512, 0xFF884422u);
        auto atlas = platform::make<engine::textures::TextureAtlas>(page.get());
        atlas->addRegion("image88", platform::geom::Rectangle(0, 0, 72, 96));
        game::gameScene::battle::BattleMainUI::battleTextureAtlas = atlas;
        game::ui::WidgetAssets::pictureLoader = [this] {
            return platform::Ref<game::ui::PictureLoader>(
                platform::make<CardPictureLoader>(&faulty, &never, &asked));
        };
    }
    void TearDown() override {
        motion::MotionTween::resetClass();
        WidgetFixture::TearDown();
    }

    static platform::Ref<Record> record(int32_t cardId, int32_t hp, int32_t rarity = 1,
                                        int32_t index = 0) {
        auto vo = platform::make<Record>();
        vo->cardId = cardId;
        vo->hp = vo->totalHp = hp;
        vo->rarity = rarity;
        vo->index = index;
        return vo;
    }
    // Advances the manual clock in frame steps, so tweens and intervals both move.
    void run(double ms) {
        for (double t = 0; t < ms; t += 16) loop().advance(16);
    }

    std::set<std::string> faulty;
    std::set<std::string> never;
    std::vector<std::string> asked;
};

}  // namespace game_test
